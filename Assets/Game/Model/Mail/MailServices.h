// The services the mail model calls, as far as it uses them: the mailbox's read marking
// (Vorn.Tarnwick.Game.Operators.IMailbox), the alliance orders' invitation refusal
// (Vorn.Tarnwick.Game.Operators.IAllianceOrders) and the player's alliance digest
// (Vorn.Tarnwick.Services.IAllianceDigest / IPlayerAllianceDigest). The play operators and game
// services that implement them are later libraries; until then tests supply doubles. Each
// interface grows to its full form with its implementation.
#pragma once

#include "ClientKit/Orders/Order.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {
class AllianceRules;
}

namespace Vorn::ClientKit::Mail {
class Mail;
}

namespace Vorn::Tarnwick::Game::Operators {

using MailFinished = System::Action<>;
using MailFailed = System::Action<ferrox::Ref<System::Exception>>;
using ValidationResultCallback =
    System::Action<ferrox::Ref<::Vorn::ClientKit::Orders::OrderResponse>>;

class IMailbox {
    FERROX_INTERFACE(IMailbox)
public:
    virtual ~IMailbox() = default;
    // Marks the mail read through the backend; `manual` is a marking the player asked for.
    virtual void MarkAsRead(ferrox::Ref<::Vorn::ClientKit::Mail::Mail> mail, bool manual,
                            ferrox::Ref<MailFinished> onFinished,
                            ferrox::Ref<MailFailed> onFail) = 0;
};

class IAllianceOrders {
    FERROX_INTERFACE(IAllianceOrders)
public:
    virtual ~IAllianceOrders() = default;
    // Sends the order that declines the player's invitation from that alliance; the callback
    // gets the validated response.
    virtual void AllianceRejectInvite(ferrox::StringRef allianceId,
                                      ferrox::Ref<ValidationResultCallback> onValidationResult) = 0;
};

} // namespace Vorn::Tarnwick::Game::Operators

namespace Vorn::Tarnwick::Services {

using AllianceInfo = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
using InviteRemovedHandler = System::Action<ferrox::StringRef>;

// An alliance cache. Its alliance information is the alliance rules' read side.
class IAllianceDigest {
    FERROX_INTERFACE(IAllianceDigest)
public:
    virtual ~IAllianceDigest() = default;
    // The current alliance information, or null without an alliance.
    virtual ferrox::Ref<AllianceInfo> GetInfo() = 0;
    virtual void add_OnSummarySynced(ferrox::Ref<System::Action<>> handler) = 0;
    virtual void remove_OnSummarySynced(ferrox::Ref<System::Action<>> handler) = 0;
};

// The player's own alliance cache.
class IPlayerAllianceDigest : public IAllianceDigest {
    FERROX_INTERFACE(IPlayerAllianceDigest)
public:
    // Raised with the alliance id of an invitation that went away (accepted or refused).
    virtual void add_OnInviteRemoved(ferrox::Ref<InviteRemovedHandler> handler) = 0;
    virtual void remove_OnInviteRemoved(ferrox::Ref<InviteRemovedHandler> handler) = 0;
    // True when the player's received invitations are known.
    virtual bool HasValidInvites() = 0;
};

} // namespace Vorn::Tarnwick::Services
