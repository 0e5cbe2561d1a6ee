// The alliance screens' test world: the real play rules over the sample reference, real alliance
// rules for the shown and the player's alliance, and digests that hold those rules and keep the
// requests and the orders they are given (with their callbacks) for the test to answer. The
// container holds the digests, the orders, a counting screen blocker, recording dialogs and a
// recording "UINavigation".
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <functional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing {

using AllianceRules = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
using AllyState = ::Vorn::Tarnwick::Game::Model::Alliances::State::AllyState;
using InviteState = ::Vorn::Tarnwick::Game::Model::Alliances::State::InviteState;
using ApplicationState = ::Vorn::Tarnwick::Game::Model::Alliances::State::ApplicationState;
using ValidatedResponse = ::Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse;
using ValidationResult = ::Vorn::Tarnwick::Game::Model::Terms::ValidationResult;
using Answer = ::Vorn::Tarnwick::Game::Operators::ValidationAnswer;
namespace Terms = ::Vorn::Tarnwick::Game::Model::Alliances::Terms;

// A request the digest was asked for: its operation (an IOperation that the test finishes or
// that the screen terminates).
class KeptOperation final : public System::Object,
                            public ::Vorn::ClientKit::Operations::IOperation {
    FERROX_CLASS(KeptOperation, System::Object)
public:
    KeptOperation() = default;
    ::Vorn::ClientKit::Operations::OperationStatus status =
        ::Vorn::ClientKit::Operations::OperationStatus::Executing;
    bool terminated = false;
    void
    add_OnStatusChanged(ferrox::Ref<::Vorn::ClientKit::Operations::StatusChangedHandler>) override {
    }
    void remove_OnStatusChanged(
        ferrox::Ref<::Vorn::ClientKit::Operations::StatusChangedHandler>) override {}
    void Execute() override {}
    void Terminate(ferrox::Ref<::Vorn::ClientKit::Operations::TerminatedHandler>) override {
        terminated = true;
        status = ::Vorn::ClientKit::Operations::OperationStatus::Finalized;
    }
    void Assign(ferrox::Ref<System::Object>) override {}
    ::Vorn::ClientKit::Operations::OperationStatus Status() override { return status; }
    ferrox::StringRef Name() override { return S("invites"); }
    ferrox::StringRef Code() override { return S("invites"); }
    ferrox::Ref<System::Object> Queue() override { return {}; }
    std::int64_t TotalSize() override { return 0; }
    float Progress() override { return 0.0f; }
    ferrox::StringRef ProgressLabelLocalized() override { return S(""); }
};

// Another alliance's cache.
class TestDigest : public System::Object, public virtual Services::IAllianceDigest {
    FERROX_CLASS(TestDigest, System::Object)
public:
    TestDigest() = default;
    ferrox::Ref<AllianceRules> rules;
    bool validSummary = true;
    bool validRoster = false;
    std::int32_t rosterCount = 0;
    std::int32_t summaryRequests = 0;
    std::vector<ferrox::Ref<System::Action<>>> summaryHandlers;

    // The group name a found alliance is known by before its summary; null: none of its own.
    ferrox::StringRef groupName;

    ferrox::Ref<AllianceRules> GetInfo() override { return rules; }
    ferrox::StringRef GetName() override { return groupName; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>> h) override;
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>> h) override;
    bool HasValidSummary() override { return validSummary; }
    bool HasValidRoster() override { return validRoster; }
    std::int32_t GetRosterCount() override { return rosterCount; }
    ferrox::Ref<System::Object> RequestSummary() override;
    bool HasAlliance() override;
    // The summary arrives.
    void SyncSummary();

    std::int32_t rosterRequests = 0;
    std::vector<ferrox::Ref<System::Action<>>> rosterHandlers;
    ferrox::Ref<System::Object> RequestRoster(std::int32_t page) override;
    void add_OnRosterSynced(ferrox::Ref<System::Action<>> h) override;
    void remove_OnRosterSynced(ferrox::Ref<System::Action<>> h) override;
    // The roster arrives (validRoster set, rosterCount its length).
    void SyncRoster();
};

struct SentOrder {
    std::string name;
    std::vector<std::string> args;
    ferrox::Ref<Answer> answer;
    ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ValidationResultCallback> plainAnswer;
    // What runs when the order's command ends unanswered (for the orders that take one).
    ferrox::Ref<System::Action<>> fail;
};

// The player's own cache and the alliance orders.
class TestPlayerDigest final : public TestDigest,
                               public Services::IPlayerAllianceDigest,
                               public ::Vorn::Tarnwick::Game::Operators::IAllianceOrders {
    FERROX_CLASS(TestPlayerDigest, TestDigest)
public:
    TestPlayerDigest() = default;
    bool hasAlliance = false;
    bool validInvites = false;
    bool offline = false;
    ferrox::Ref<AllyState> player;
    ferrox::Ref<KeptOperation> invitesOperation;
    std::vector<ferrox::Ref<System::Action<>>> inviteHandlers, allianceHandlers;
    std::vector<SentOrder> sent;

    // IAllianceDigest through both faces.
    ferrox::Ref<AllianceRules> GetInfo() override { return rules; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        TestDigest::add_OnSummarySynced(std::move(h));
    }
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        TestDigest::remove_OnSummarySynced(std::move(h));
    }
    bool HasValidSummary() override { return validSummary; }
    bool HasValidRoster() override { return validRoster; }
    std::int32_t GetRosterCount() override { return rosterCount; }
    ferrox::Ref<System::Object> RequestSummary() override { return TestDigest::RequestSummary(); }
    bool HasAlliance() override { return hasAlliance; }
    ferrox::Ref<System::Object> RequestRoster(std::int32_t page) override {
        return TestDigest::RequestRoster(page);
    }
    void add_OnRosterSynced(ferrox::Ref<System::Action<>> h) override {
        TestDigest::add_OnRosterSynced(std::move(h));
    }
    void remove_OnRosterSynced(ferrox::Ref<System::Action<>> h) override {
        TestDigest::remove_OnRosterSynced(std::move(h));
    }

    // The alliance's applications.
    bool validApplications = false;
    std::int32_t applicationRequests = 0;
    std::vector<ferrox::Ref<System::Action<>>> applicationHandlers;
    bool HasValidApplications() override { return validApplications; }
    ferrox::Ref<System::Object> RequestApplications() override;
    void add_OnApplicationsChanged(ferrox::Ref<System::Action<>> h) override;
    void remove_OnApplicationsChanged(ferrox::Ref<System::Action<>> h) override;
    // The applications arrive (or change).
    void SyncApplications();
    void AllianceKick(ferrox::StringRef playerId, ferrox::Ref<Answer> answer) override;
    void AllianceChangeRank(ferrox::StringRef playerId, AllyRank rank, bool promote,
                            ferrox::Ref<Answer> answer) override;
    void AllianceAcceptApplication(ferrox::StringRef group, ApplicationRef application,
                                   ferrox::Ref<Answer> answer) override;
    void AllianceRejectApplication(ferrox::StringRef group, ApplicationRef application,
                                   ferrox::Ref<Answer> answer) override;

    void add_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    void remove_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    bool HasValidInvites() override { return validInvites; }
    void ClientCheckDurables() override {}
    bool get_HasAlliance() override { return hasAlliance; }
    ferrox::Ref<AllyState> GetPlayer() override { return player; }
    ferrox::Ref<System::Object> RequestInvites() override;
    void add_OnInvitesChanged(ferrox::Ref<System::Action<>> h) override;
    void remove_OnInvitesChanged(ferrox::Ref<System::Action<>> h) override;
    void add_OnAllianceChanged(ferrox::Ref<System::Action<>> h) override;
    void remove_OnAllianceChanged(ferrox::Ref<System::Action<>> h) override;
    // The invitations arrive.
    void SyncInvites();

    void AllianceRejectInvite(
        ferrox::StringRef allianceId,
        ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ValidationResultCallback> answer) override;
    void AllianceJoin(ferrox::StringRef id, ferrox::Ref<Answer> answer) override;
    void AllianceSendApplication(ferrox::StringRef id, ferrox::Ref<Answer> answer) override;
    void AllianceAcceptInvite(InviteRef invite, ferrox::Ref<Answer> answer) override;
    void AllianceLeave(ferrox::StringRef id, ferrox::Ref<Answer> answer) override;
    void AllianceDisband(ferrox::StringRef id, ferrox::Ref<Answer> answer) override;
    void ChangeAllianceNameOrder(ferrox::StringRef name, ferrox::Ref<Answer> answer) override;
    void AllianceDonate(std::int32_t amount, ferrox::Ref<Answer> answer) override;
    void ChangeAllianceSummaryOrder(ferrox::StringRef banner, ferrox::StringRef description,
                                    ferrox::Ref<Answer> answer) override;
    void AllianceChangeRecruitmentPolicy(RecruitmentStatus status, RecruitmentPolicy policy,
                                         std::int32_t level, std::int32_t battleRank,
                                         ferrox::Ref<Answer> answer) override;
    std::vector<ferrox::Ref<System::Action<>>> kickHandlers;
    void add_OnPlayerKickedFromAlliance(ferrox::Ref<System::Action<>> h) override {
        kickHandlers.push_back(std::move(h));
    }
    void remove_OnPlayerKickedFromAlliance(ferrox::Ref<System::Action<>> h) override;
    // The orders with a failure callback: kept as the plain ones, with the callback.
    void AllianceKickOrFail(ferrox::StringRef playerId, ferrox::Ref<Answer> answer,
                            ferrox::Ref<OrderFailed> onFail) override;
    void AllianceChangeRankOrFail(ferrox::StringRef playerId, AllyRank rank, bool promote,
                                  ferrox::Ref<Answer> answer,
                                  ferrox::Ref<OrderFailed> onFail) override;
    void AllianceAcceptApplicationOrFail(ferrox::StringRef group, ApplicationRef application,
                                         ferrox::Ref<Answer> answer,
                                         ferrox::Ref<OrderFailed> onFail) override;
    void AllianceRejectApplicationOrFail(ferrox::StringRef group, ApplicationRef application,
                                         ferrox::Ref<Answer> answer,
                                         ferrox::Ref<OrderFailed> onFail) override;
    void AllianceDonateOrFail(std::int32_t amount, ferrox::Ref<Answer> answer,
                              ferrox::Ref<OrderFailed> onFail) override;
    void ChangeAllianceNameOrderOrFail(ferrox::StringRef name, ferrox::Ref<Answer> answer,
                                       ferrox::Ref<OrderFailed> onFail) override;
    void ChangeAllianceSummaryOrderOrFail(ferrox::StringRef banner, ferrox::StringRef description,
                                          ferrox::Ref<Answer> answer,
                                          ferrox::Ref<OrderFailed> onFail) override;
    void AllianceChangeRecruitmentPolicyOrFail(RecruitmentStatus status, RecruitmentPolicy policy,
                                               std::int32_t level, std::int32_t battleRank,
                                               ferrox::Ref<Answer> answer,
                                               ferrox::Ref<OrderFailed> onFail) override;
    // The command of the order sent at `index` ends unanswered (its failure callback runs).
    void FailTo(std::size_t index);
    // Answers the order sent at `index` with `result`.
    void ReplyTo(std::size_t index, ValidationResult result);

    // Answers the last order sent with `result` (validationPassed set for Passed).
    void Reply(ValidationResult result);

private:
    void Keep(std::string name, std::vector<std::string> args,
              ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ValidationAnswer> answer);
};

struct ShownDialog {
    std::string caption, message;
    ferrox::Ref<System::Action<>> yes, no;
};

// The rules, the two alliances' rules, the digests and the container.
class AllianceWorld : public EngineApiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // New alliance rules with a summary: id, policy terms, requirements, members.
    ferrox::Ref<AllianceRules> NewAlliance(const std::string& id, Terms::RecruitmentStatus status,
                                           Terms::RecruitmentPolicy policy, std::int32_t level = 0,
                                           std::int32_t battleRank = 0, std::int32_t members = 3);
    // The player as a member of rank `rank` of the player's digest's alliance.
    void JoinPlayer(Terms::AllyRank rank);
    // An invitation from the alliance `id` in the player's rules.
    void Invite(const std::string& id);
    // A member of `rules`' roster (the roster made when missing).
    ferrox::Ref<AllyState> AddAlly(const ferrox::Ref<AllianceRules>& rules, const std::string& id,
                                   Terms::AllyRank rank);
    // An application to `rules`' alliance made `minutesAgo` before the world's clock.
    ferrox::Ref<ApplicationState> AddApplication(const ferrox::Ref<AllianceRules>& rules,
                                                 const std::string& id, std::int32_t minutesAgo);

public:
    ferrox::Ref<DI::Container> container;
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> rules;
    ferrox::Ref<System::Object> reference;
    ferrox::Ref<System::Object> clock;
    ferrox::Ref<TestPlayerDigest> playerDigest;
    ferrox::Ref<TestDigest> otherDigest;
    // Blocks taken minus releases.
    std::int32_t blocks = 0;
    std::vector<ShownDialog> messages, confirmations;
    std::vector<std::string> navigations;
    std::vector<ferrox::Ref<System::Object>> dispatched;
    // The running test's world (delegates capture nothing).
    static inline AllianceWorld* s_world = nullptr;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing
