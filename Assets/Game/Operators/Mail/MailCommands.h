// The seam between the mailbox and the backend's mail commands (GetMail, GetInboxStatus,
// MarkMailAsRead, MarkMailMessagesAsRead, DeleteMail, DeleteReadMailMessages). Each call makes one
// command (an IOperation object) for the request and its two handlers and returns it without
// enqueuing it: the caller enqueues it. The reply handler gets the backend's response; the fail
// handler runs at most once, when the command ends without a successful reply, and never after
// the reply handler.
//
// The backend command classes answer it through their factories (IFactoryFactory); until they are
// connected here, tests hand in a recording double. See docs/SEAMS.md ("MailCommands").
#pragma once

#include "Vornon/Messages/Generated/MailMessages.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Operators {

using CommandFailed = System::Action<>;
using GetMailReply = System::Action<ferrox::Ref<::Vorn::Vornon::GetMailResponse>>;
using InboxStatusReply = System::Action<ferrox::Ref<::Vorn::Vornon::GetInboxStatusResponse>>;
using MarkMailAsReadReply = System::Action<ferrox::Ref<::Vorn::Vornon::MarkMailAsReadResponse>>;
using MarkMailMessagesAsReadReply =
    System::Action<ferrox::Ref<::Vorn::Vornon::MarkMailMessagesAsReadResponse>>;
using DeleteMailReply = System::Action<ferrox::Ref<::Vorn::Vornon::DeleteMailResponse>>;
using DeleteReadMailMessagesReply =
    System::Action<ferrox::Ref<::Vorn::Vornon::DeleteReadMailMessagesResponse>>;

class IMailCommands {
    FERROX_INTERFACE(IMailCommands)
public:
    virtual ~IMailCommands() = default;
    virtual ferrox::Ref<System::Object> GetMail(ferrox::Ref<::Vorn::Vornon::GetMailRequest> args,
                                                ferrox::Ref<GetMailReply> onResponse,
                                                ferrox::Ref<CommandFailed> onFail) = 0;
    virtual ferrox::Ref<System::Object>
    GetInboxStatus(ferrox::Ref<::Vorn::Vornon::GetInboxStatusRequest> args,
                   ferrox::Ref<InboxStatusReply> onResponse, ferrox::Ref<CommandFailed> onFail) = 0;
    virtual ferrox::Ref<System::Object>
    MarkMailAsRead(ferrox::Ref<::Vorn::Vornon::MarkMailAsReadRequest> args,
                   ferrox::Ref<MarkMailAsReadReply> onResponse,
                   ferrox::Ref<CommandFailed> onFail) = 0;
    virtual ferrox::Ref<System::Object>
    MarkMailMessagesAsRead(ferrox::Ref<::Vorn::Vornon::MarkMailMessagesAsReadRequest> args,
                           ferrox::Ref<MarkMailMessagesAsReadReply> onResponse,
                           ferrox::Ref<CommandFailed> onFail) = 0;
    virtual ferrox::Ref<System::Object>
    DeleteMail(ferrox::Ref<::Vorn::Vornon::DeleteMailRequest> args,
               ferrox::Ref<DeleteMailReply> onResponse, ferrox::Ref<CommandFailed> onFail) = 0;
    virtual ferrox::Ref<System::Object>
    DeleteReadMailMessages(ferrox::Ref<::Vorn::Vornon::DeleteReadMailMessagesRequest> args,
                           ferrox::Ref<DeleteReadMailMessagesReply> onResponse,
                           ferrox::Ref<CommandFailed> onFail) = 0;
};

} // namespace Vorn::Tarnwick::Game::Operators
