// The MailCommands seam answered by the backend command classes: each call resolves the command's
// factory through IFactoryFactory (GetMail.Factory, ...) and makes the command with the request
// and the two handlers; the command is returned, not enqueued.
#pragma once

#include "ClientKit/Timer/FactoryFactory.h"
#include "Game/Operators/Mail/MailCommands.h"

namespace Vorn::Tarnwick::Game::Operators {

#define VORN_FACTORYMAILCOMMANDS_FIELDS(F)                                                         \
    F(ferrox::Ref<System::Object>, _factories, ferrox::kFieldPrivate)

// Can be handed to Mailbox::New as its command factory, since Mailbox::Commands casts that object
// to IMailCommands. It keeps no record of the commands it makes, so one instance can serve any
// number of requests.
class FactoryMailCommands final : public System::Object, public IMailCommands {
    FERROX_CLASS(FactoryMailCommands, System::Object)
public:
    // Held as a plain object and cast to IFactoryFactory by Factories() at each use.
    VORN_FACTORYMAILCOMMANDS_FIELDS(FERROX_DECLARE_FIELD)
    FactoryMailCommands() = default;
    // factories: the IFactoryFactory.
    static ferrox::Ref<FactoryMailCommands> New(ferrox::Ref<System::Object> factories);

    // Like the other overrides, throws an invalid operation error when the command's factory is
    // not registered, in which case neither handler is called here.
    ferrox::Ref<System::Object> GetMail(ferrox::Ref<::Vorn::Vornon::GetMailRequest> args,
                                        ferrox::Ref<GetMailReply> onResponse,
                                        ferrox::Ref<CommandFailed> onFail) override;
    ferrox::Ref<System::Object>
    GetInboxStatus(ferrox::Ref<::Vorn::Vornon::GetInboxStatusRequest> args,
                   ferrox::Ref<InboxStatusReply> onResponse,
                   ferrox::Ref<CommandFailed> onFail) override;
    ferrox::Ref<System::Object>
    MarkMailAsRead(ferrox::Ref<::Vorn::Vornon::MarkMailAsReadRequest> args,
                   ferrox::Ref<MarkMailAsReadReply> onResponse,
                   ferrox::Ref<CommandFailed> onFail) override;
    ferrox::Ref<System::Object>
    MarkMailMessagesAsRead(ferrox::Ref<::Vorn::Vornon::MarkMailMessagesAsReadRequest> args,
                           ferrox::Ref<MarkMailMessagesAsReadReply> onResponse,
                           ferrox::Ref<CommandFailed> onFail) override;
    ferrox::Ref<System::Object> DeleteMail(ferrox::Ref<::Vorn::Vornon::DeleteMailRequest> args,
                                           ferrox::Ref<DeleteMailReply> onResponse,
                                           ferrox::Ref<CommandFailed> onFail) override;
    ferrox::Ref<System::Object>
    DeleteReadMailMessages(ferrox::Ref<::Vorn::Vornon::DeleteReadMailMessagesRequest> args,
                           ferrox::Ref<DeleteReadMailMessagesReply> onResponse,
                           ferrox::Ref<CommandFailed> onFail) override;

private:
    ::Vorn::ClientKit::Common::IFactoryFactory& Factories();
};

// Makes the class known to the given image under the Operators namespace.
void RegisterFactoryMailCommandsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Operators
