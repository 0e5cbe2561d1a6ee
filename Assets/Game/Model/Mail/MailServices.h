// The services the mail model calls, as far as it uses them: the mailbox's read marking
// (Vorn.Tarnwick.Game.Operators.IMailbox), the alliance orders' invitation refusal
// (Vorn.Tarnwick.Game.Operators.IAllianceOrders) and the player's alliance digest
// (Vorn.Tarnwick.Services.IAllianceDigest / IPlayerAllianceDigest). The play operators and game
// services that implement them are later libraries; until then tests supply doubles. Each
// interface grows to its full form with its implementation.
#pragma once

#include "ClientKit/Orders/Order.h"
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {
class AllianceRules;
}

namespace Vorn::Tarnwick::Game::Model::Alliances::State {
class AllyState;
class ApplicationState;
class InviteState;
} // namespace Vorn::Tarnwick::Game::Model::Alliances::State

namespace Vorn::Tarnwick::Game::Model::Orders {
class ValidatedResponse;
}

namespace Vorn::ClientKit::Mail {
class Mail;
}

namespace Vorn::Tarnwick::Game::Model::Mailing {
class GameMail;
class PrivateChatMail;
enum class MailCategory : std::int32_t;
} // namespace Vorn::Tarnwick::Game::Model::Mailing

namespace Vorn::Tarnwick::Game::Operators {

using MailFinished = System::Action<>;
using MailFailed = System::Action<ferrox::Ref<System::Exception>>;
using ValidationResultCallback =
    System::Action<ferrox::Ref<::Vorn::ClientKit::Orders::OrderResponse>>;
using ValidationAnswer =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse>>;

using MailList = System::Collections::Generic::List<
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::GameMail>>;
using MailStatusHandler =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::GameMail>>;
using MailChangedHandler = System::Action<>;
using PrivateChatMailHandler =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::PrivateChatMail>>;
using PrivateMailFetched = System::Action<ferrox::Ref<MailList>>;

// The mailbox (Vorn.Tarnwick.Game.Operators.Mailbox, Assets/Game/Operators/Mail). Operations that
// return a command (an IOperation object) leave it to the caller to enqueue.
class IMailbox {
    FERROX_INTERFACE(IMailbox)
public:
    using Category = ::Vorn::Tarnwick::Game::Model::Mailing::MailCategory;
    using GameMailRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::GameMail>;
    virtual ~IMailbox() = default;
    virtual void add_OnMailStatusChanged(ferrox::Ref<MailStatusHandler> value) = 0;
    virtual void remove_OnMailStatusChanged(ferrox::Ref<MailStatusHandler> value) = 0;
    virtual void add_OnMailChanged(ferrox::Ref<MailChangedHandler> value) = 0;
    virtual void remove_OnMailChanged(ferrox::Ref<MailChangedHandler> value) = 0;
    virtual void add_OnPrivateChatMailRecieved(ferrox::Ref<PrivateChatMailHandler> value) = 0;
    virtual void remove_OnPrivateChatMailRecieved(ferrox::Ref<PrivateChatMailHandler> value) = 0;
    virtual void add_OnNewMail(ferrox::Ref<MailChangedHandler> value) = 0;
    virtual void remove_OnNewMail(ferrox::Ref<MailChangedHandler> value) = 0;
    virtual std::int32_t GetInboxFetched() = 0;
    virtual ferrox::Ref<MailList> GetInbox() = 0;
    virtual ferrox::Ref<MailList> GetInboxByCategory(Category category) = 0;
    virtual std::int32_t GetInboxUnread() = 0;
    virtual std::int32_t GetInboxUnreadByCategory(Category category) = 0;
    virtual ferrox::Ref<System::Object> FetchInboxNext(Category category,
                                                       ferrox::Ref<MailFinished> onFinished,
                                                       ferrox::Ref<MailFailed> onFailed) = 0;
    virtual ferrox::Ref<System::Object> FetchInboxStatus(Category category,
                                                         ferrox::Ref<MailFinished> onFinished,
                                                         ferrox::Ref<MailFailed> onFailed) = 0;
    virtual ferrox::Ref<System::Object> FetchHead(Category category,
                                                  ferrox::Ref<MailFinished> onFinished,
                                                  ferrox::Ref<MailFailed> onFailed) = 0;
    virtual void ResetFetching() = 0;
    // Marks the mail read through the backend; `manual` is a marking the player asked for.
    virtual void MarkAsRead(ferrox::Ref<::Vorn::ClientKit::Mail::Mail> mail, bool manual,
                            ferrox::Ref<MailFinished> onFinished,
                            ferrox::Ref<MailFailed> onFail) = 0;
    virtual void MarkAllAsRead(Category category, ferrox::Ref<MailFinished> onFinished,
                               ferrox::Ref<MailFailed> onFail) = 0;
    virtual void Delete(GameMailRef mail, ferrox::Ref<MailFinished> onFinished,
                        ferrox::Ref<MailFailed> onFail) = 0;
    virtual void DeleteAllRead(Category category, ferrox::Ref<MailFinished> onFinished,
                               ferrox::Ref<MailFailed> onFail) = 0;
    virtual ferrox::Ref<System::Object>
    FetchPrivateMail(ferrox::Ref<PrivateMailFetched> onFinished) = 0;
};

// Answers every mailbox member with nothing (no mail, no counts, no commands); test doubles derive
// from it and override what they need.
class NullMailboxMembers : public IMailbox {
public:
    void add_OnMailStatusChanged(ferrox::Ref<MailStatusHandler>) override {}
    void remove_OnMailStatusChanged(ferrox::Ref<MailStatusHandler>) override {}
    void add_OnMailChanged(ferrox::Ref<MailChangedHandler>) override {}
    void remove_OnMailChanged(ferrox::Ref<MailChangedHandler>) override {}
    void add_OnPrivateChatMailRecieved(ferrox::Ref<PrivateChatMailHandler>) override {}
    void remove_OnPrivateChatMailRecieved(ferrox::Ref<PrivateChatMailHandler>) override {}
    void add_OnNewMail(ferrox::Ref<MailChangedHandler>) override {}
    void remove_OnNewMail(ferrox::Ref<MailChangedHandler>) override {}
    std::int32_t GetInboxFetched() override { return 0; }
    ferrox::Ref<MailList> GetInbox() override { return nullptr; }
    ferrox::Ref<MailList> GetInboxByCategory(Category) override { return nullptr; }
    std::int32_t GetInboxUnread() override { return 0; }
    std::int32_t GetInboxUnreadByCategory(Category) override { return 0; }
    ferrox::Ref<System::Object> FetchInboxNext(Category, ferrox::Ref<MailFinished>,
                                               ferrox::Ref<MailFailed>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> FetchInboxStatus(Category, ferrox::Ref<MailFinished>,
                                                 ferrox::Ref<MailFailed>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> FetchHead(Category, ferrox::Ref<MailFinished>,
                                          ferrox::Ref<MailFailed>) override {
        return nullptr;
    }
    void ResetFetching() override {}
    void MarkAsRead(ferrox::Ref<::Vorn::ClientKit::Mail::Mail>, bool, ferrox::Ref<MailFinished>,
                    ferrox::Ref<MailFailed>) override {}
    void MarkAllAsRead(Category, ferrox::Ref<MailFinished>, ferrox::Ref<MailFailed>) override {}
    void Delete(GameMailRef, ferrox::Ref<MailFinished>, ferrox::Ref<MailFailed>) override {}
    void DeleteAllRead(Category, ferrox::Ref<MailFinished>, ferrox::Ref<MailFailed>) override {}
    ferrox::Ref<System::Object> FetchPrivateMail(ferrox::Ref<PrivateMailFetched>) override {
        return nullptr;
    }
};

class IAllianceOrders {
    FERROX_INTERFACE(IAllianceOrders)
public:
    virtual ~IAllianceOrders() = default;
    // Sends the order that declines the player's invitation from that alliance; the callback
    // gets the validated response.
    virtual void AllianceRejectInvite(ferrox::StringRef allianceId,
                                      ferrox::Ref<ValidationResultCallback> onValidationResult) = 0;
    // The other alliance orders of the screens. Each sends its order and hands the validated
    // response to the callback; offline emulation refuses them by raising before anything is
    // sent. A sender that does not carry them (the mail model's doubles) raises NotSupported.
    using AllyRank = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank;
    using RecruitmentStatus = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentStatus;
    using RecruitmentPolicy = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentPolicy;
    using ApplicationRef =
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::ApplicationState>;
    using InviteRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::InviteState>;
    virtual void AllianceJoin(ferrox::StringRef, ferrox::Ref<ValidationAnswer>) { Unsupported(); }
    virtual void AllianceSendApplication(ferrox::StringRef, ferrox::Ref<ValidationAnswer>) {
        Unsupported();
    }
    virtual void AllianceSendInvite(ferrox::StringRef, ferrox::StringRef,
                                    ferrox::Ref<ValidationAnswer>) {
        Unsupported();
    }
    virtual void AllianceAcceptInvite(InviteRef, ferrox::Ref<ValidationAnswer>) { Unsupported(); }
    virtual void AllianceLeave(ferrox::StringRef, ferrox::Ref<ValidationAnswer>) { Unsupported(); }
    virtual void AllianceDisband(ferrox::StringRef, ferrox::Ref<ValidationAnswer>) {
        Unsupported();
    }
    virtual void AllianceDonate(std::int32_t, ferrox::Ref<ValidationAnswer>) { Unsupported(); }
    virtual void ChangeAllianceNameOrder(ferrox::StringRef, ferrox::Ref<ValidationAnswer>) {
        Unsupported();
    }
    virtual void ChangeAllianceSummaryOrder(ferrox::StringRef, ferrox::StringRef,
                                            ferrox::Ref<ValidationAnswer>) {
        Unsupported();
    }
    virtual void AllianceChangeRecruitmentPolicy(RecruitmentStatus, RecruitmentPolicy, std::int32_t,
                                                 std::int32_t, ferrox::Ref<ValidationAnswer>) {
        Unsupported();
    }
    virtual void AllianceKick(ferrox::StringRef, ferrox::Ref<ValidationAnswer>) { Unsupported(); }
    virtual void AllianceChangeRank(ferrox::StringRef, AllyRank, bool,
                                    ferrox::Ref<ValidationAnswer>) {
        Unsupported();
    }
    virtual void AllianceAcceptApplication(ferrox::StringRef, ApplicationRef,
                                           ferrox::Ref<ValidationAnswer>) {
        Unsupported();
    }
    virtual void AllianceRejectApplication(ferrox::StringRef, ApplicationRef,
                                           ferrox::Ref<ValidationAnswer>) {
        Unsupported();
    }
    // The same orders with a failure callback (may be null) that runs once when the order's
    // command ends without an answer, so that a screen waiting for the answer is released. A
    // sender without a backend of its own never calls it: these default to the plain orders.
    using OrderFailed = System::Action<>;
    virtual void AllianceKickOrFail(ferrox::StringRef targetAllyId,
                                    ferrox::Ref<ValidationAnswer> answer,
                                    ferrox::Ref<OrderFailed>) {
        AllianceKick(std::move(targetAllyId), std::move(answer));
    }
    virtual void AllianceChangeRankOrFail(ferrox::StringRef targetAllyId, AllyRank rank,
                                          bool promotion, ferrox::Ref<ValidationAnswer> answer,
                                          ferrox::Ref<OrderFailed>) {
        AllianceChangeRank(std::move(targetAllyId), rank, promotion, std::move(answer));
    }
    virtual void AllianceAcceptApplicationOrFail(ferrox::StringRef allianceId,
                                                 ApplicationRef application,
                                                 ferrox::Ref<ValidationAnswer> answer,
                                                 ferrox::Ref<OrderFailed>) {
        AllianceAcceptApplication(std::move(allianceId), std::move(application), std::move(answer));
    }
    virtual void AllianceRejectApplicationOrFail(ferrox::StringRef allianceId,
                                                 ApplicationRef application,
                                                 ferrox::Ref<ValidationAnswer> answer,
                                                 ferrox::Ref<OrderFailed>) {
        AllianceRejectApplication(std::move(allianceId), std::move(application), std::move(answer));
    }
    virtual void AllianceSendInviteOrFail(ferrox::StringRef allianceId,
                                          ferrox::StringRef targetPlayerId,
                                          ferrox::Ref<ValidationAnswer> answer,
                                          ferrox::Ref<OrderFailed>) {
        AllianceSendInvite(std::move(allianceId), std::move(targetPlayerId), std::move(answer));
    }
    virtual void AllianceDonateOrFail(std::int32_t donationSC, ferrox::Ref<ValidationAnswer> answer,
                                      ferrox::Ref<OrderFailed>) {
        AllianceDonate(donationSC, std::move(answer));
    }
    virtual void ChangeAllianceNameOrderOrFail(ferrox::StringRef displayName,
                                               ferrox::Ref<ValidationAnswer> answer,
                                               ferrox::Ref<OrderFailed>) {
        ChangeAllianceNameOrder(std::move(displayName), std::move(answer));
    }
    virtual void ChangeAllianceSummaryOrderOrFail(ferrox::StringRef banner,
                                                  ferrox::StringRef description,
                                                  ferrox::Ref<ValidationAnswer> answer,
                                                  ferrox::Ref<OrderFailed>) {
        ChangeAllianceSummaryOrder(std::move(banner), std::move(description), std::move(answer));
    }
    virtual void AllianceChangeRecruitmentPolicyOrFail(RecruitmentStatus status,
                                                       RecruitmentPolicy policy,
                                                       std::int32_t playerLevelRequired,
                                                       std::int32_t playerBattleRankRequired,
                                                       ferrox::Ref<ValidationAnswer> answer,
                                                       ferrox::Ref<OrderFailed>) {
        AllianceChangeRecruitmentPolicy(status, policy, playerLevelRequired,
                                        playerBattleRankRequired, std::move(answer));
    }

private:
    [[noreturn]] static void Unsupported() {
        ferrox::corlib::ThrowNotSupported("This alliance order sender does not carry the order.");
    }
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
    // The alliance's group name, its key, known before its summary arrives (the alliance digest
    // overrides it); a cache that keeps no name of its own answers null.
    virtual ferrox::StringRef GetName() { return {}; }
    virtual void add_OnSummarySynced(ferrox::Ref<System::Action<>> handler) = 0;
    virtual void remove_OnSummarySynced(ferrox::Ref<System::Action<>> handler) = 0;
    // The roster and summary as the home screen's war plate reads them. A cache that keeps
    // neither (the doubles of readers that never look) answers "nothing held" and asks for
    // nothing; the alliance digest overrides every one of them.
    virtual bool HasValidSummary() { return false; }
    virtual bool HasValidRoster() { return false; }
    virtual std::int32_t GetRosterCount() { return 0; }
    // The request's operation (an IOperation object), or null when nothing was sent.
    virtual ferrox::Ref<System::Object> RequestRoster(std::int32_t) { return nullptr; }
    virtual ferrox::Ref<System::Object> RequestSummary() { return nullptr; }
    virtual void add_OnRosterSynced(ferrox::Ref<System::Action<>>) {}
    virtual void remove_OnRosterSynced(ferrox::Ref<System::Action<>>) {}
    // True when the cache names an alliance (the alliance digest overrides it).
    virtual bool HasAlliance() { return GetInfo() != nullptr; }
};

// The player's own alliance cache.
class IPlayerAllianceDigest : public virtual IAllianceDigest {
    FERROX_INTERFACE(IPlayerAllianceDigest)
public:
    // Raised with the alliance id of an invitation that went away (accepted or refused).
    virtual void add_OnInviteRemoved(ferrox::Ref<InviteRemovedHandler> handler) = 0;
    virtual void remove_OnInviteRemoved(ferrox::Ref<InviteRemovedHandler> handler) = 0;
    // True when the player's received invitations are known.
    virtual bool HasValidInvites() = 0;
    // Finishes the alliance's timed state that has run out on the client's clock.
    virtual void ClientCheckDurables() = 0;
    // True while the player belongs to an alliance.
    virtual bool get_HasAlliance() = 0;
    // The player's own ally state in the alliance (its rank), or null while it is not known.
    virtual ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::AllyState> GetPlayer() {
        return nullptr;
    }
    // The screens' side of the player's standing (the player's alliance digest overrides them):
    // the invitations' request (its operation, or null when nothing was sent) and event, the
    // alliance's applications, and the change of the player's alliance.
    virtual ferrox::Ref<System::Object> RequestInvites() { return nullptr; }
    virtual void add_OnInvitesChanged(ferrox::Ref<System::Action<>>) {}
    virtual void remove_OnInvitesChanged(ferrox::Ref<System::Action<>>) {}
    virtual bool HasValidApplications() { return false; }
    virtual ferrox::Ref<System::Object> RequestApplications() { return nullptr; }
    virtual void add_OnApplicationsChanged(ferrox::Ref<System::Action<>>) {}
    virtual void remove_OnApplicationsChanged(ferrox::Ref<System::Action<>>) {}
    virtual void add_OnPlayerKickedFromAlliance(ferrox::Ref<System::Action<>>) {}
    virtual void remove_OnPlayerKickedFromAlliance(ferrox::Ref<System::Action<>>) {}
    virtual void add_OnAllianceChanged(ferrox::Ref<System::Action<>>) {}
    virtual void remove_OnAllianceChanged(ferrox::Ref<System::Action<>>) {}
    // Switches the cache to the named alliance (a founded one), requesting it when asked to.
    virtual void SetAlliance(ferrox::StringRef, bool) {}
};

} // namespace Vorn::Tarnwick::Services
