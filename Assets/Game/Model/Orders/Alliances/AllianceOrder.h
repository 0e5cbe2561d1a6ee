// Vorn.Tarnwick.Game.Model.Orders.Alliances.AllianceOrder: the base of the orders that create,
// change and dissolve an alliance and its membership. They run on the game server only: the
// steps load the states (each step's context action copies values into the order's states),
// then Validate, Execute after a passing validation, and the targets carry out the lasting
// effects (group and ally records, leaderboards, matchmaking tables, notifications, mail) and
// return the response. The base supplies the default result, the leaderboard target builders
// and the war descheduling used by the leave and kick orders, and the small helpers every
// alliance order uses to register its steps and targets.
#pragma once

#include "ClientKit/Orders/Order.h"
#include "ClientKit/Orders/Pipeline.h"
#include "Game/Model/Orders/Alliances/MyAllianceOrder.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "ferrox/corlib/System/ObjectOps.h"

#include <functional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Orders {

namespace AllianceOrderTypes {
using ::Vorn::Tarnwick::Game::Model::Alliances::State::AllianceOperationEntry;
using RevisionList = ferrox::Ref<Plexa::Collections::Generic::LinqList<std::int64_t>>;
using HistoryList =
    ferrox::Ref<Plexa::Collections::Generic::LinqList<ferrox::Ref<AllianceOperationEntry>>>;
} // namespace AllianceOrderTypes

#define VORN_ALLIANCEORDERRESPONSE_FIELDS(F)                                                       \
    F(::Vorn::Tarnwick::Game::Model::Orders::AllianceOrderTypes::RevisionList, pushRevisions,      \
      ferrox::kFieldPublic)

// The result of an alliance order: the revisions of the pushes Execute created (null when the
// order does not fill them).
class AllianceOrderResponse : public ValidatedResponse {
    FERROX_CLASS(AllianceOrderResponse, ValidatedResponse)
public:
    VORN_ALLIANCEORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    AllianceOrderResponse() = default;
    void Ctor() { ValidatedResponse::Ctor(); }
    static ferrox::Ref<AllianceOrderResponse> New();
};

namespace Alliances {

using AllianceRules = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
using AllyState = ::Vorn::Tarnwick::Game::Model::Alliances::State::AllyState;
using AllianceOperationEntry =
    ::Vorn::Tarnwick::Game::Model::Alliances::State::AllianceOperationEntry;
using PlayRules = ::Vorn::Tarnwick::Game::Model::Rules::PlayRules;
using ClientKit::Orders::AbstractPipelineStepsFactory;
using ClientKit::Orders::AbstractTargetsFactory;
using ::Vorn::Tarnwick::Game::Model::Terms::ValidationResult;
using ContextRef = ferrox::Ref<ClientKit::Orders::DynamicProcessorContext>;

// A parameter a step or target puts: its key and its value, worked out when the action runs.
struct Put {
    const char* key;
    std::function<ferrox::ObjectRef()> value;
};

// Boxed values for Put.
ferrox::ObjectRef Value(const ferrox::StringRef& text);
ferrox::ObjectRef Value(const char* text);
ferrox::ObjectRef Value(std::int64_t number);
ferrox::ObjectRef Value(std::int32_t number);
ferrox::ObjectRef Value(bool flag);
template <class T> ferrox::ObjectRef Value(const ferrox::Ref<T>& object) {
    return ferrox::ObjectRef(object.Get());
}

// Two ids with the same characters (none equals nothing).
bool SameId(const ferrox::StringRef& a, const ferrox::StringRef& b);

// "AllianceNotifications@" followed by the alliance id.
ferrox::StringRef AllianceChannel(const ferrox::StringRef& allianceId);

class AllianceOrder : public ClientKit::Orders::Order {
    FERROX_CLASS(AllianceOrder, ClientKit::Orders::Order)
public:
    AllianceOrder() = default;
    // The result is an AllianceOrderResponse.
    void Ctor();
    void Ctor(ferrox::Ref<ClientKit::Orders::ResponseFactory> responseFactory);

    // Six SetLeaderboardEntry targets with score 0, one per contribution leaderboard.
    void AddPlayerLeaderboardEntries(AllianceRules* allianceInfo, ferrox::StringRef playerId,
                                     ClientKit::Orders::TargetsRegister& targets,
                                     AbstractTargetsFactory& factory);
    // Six RemoveLeaderboardEntry targets for the same leaderboards.
    void RemovePlayerLeaderboardEntries(AllianceRules* allianceInfo, ferrox::StringRef playerId,
                                        ClientKit::Orders::TargetsRegister& targets,
                                        AbstractTargetsFactory& factory);
    void AddGroupLeaderboardEntry(ferrox::StringRef leaderboardName, ferrox::StringRef playerId,
                                  ferrox::StringRef groupId, std::int64_t score,
                                  ClientKit::Orders::TargetsRegister& targets,
                                  AbstractTargetsFactory& factory);
    void RemoveGroupLeaderboardEntry(ferrox::StringRef leaderboardName, ferrox::StringRef playerId,
                                     ferrox::StringRef groupId,
                                     ClientKit::Orders::TargetsRegister& targets,
                                     AbstractTargetsFactory& factory);
    void ApplyDeltaToPlayersLeaderboardEntry(ferrox::StringRef leaderboardName,
                                             ferrox::StringRef playerId, std::int32_t delta,
                                             ClientKit::Orders::TargetsRegister& targets,
                                             AbstractTargetsFactory& factory);

    // Registers a step of the manifest with its parameters and its context action.
    void Step(ClientKit::Orders::PipelineBuilder& pipeline, AbstractPipelineStepsFactory& factory,
              const ferrox::Class* manifest, std::vector<Put> parameters,
              std::function<void(const ContextRef&)> read);
    // Registers a target of the manifest with its parameters.
    static void Target(ClientKit::Orders::TargetsRegister& targets, AbstractTargetsFactory& factory,
                       const ferrox::Class* manifest, std::vector<Put> parameters);
    // An AddHistoryEntry target.
    static void History(ClientKit::Orders::TargetsRegister& targets,
                        AbstractTargetsFactory& factory, ferrox::StringRef groupId,
                        ferrox::Ref<AllianceOperationEntry> entry);
    // A mail target to `recipient`, expiring at `expires`. The game server's mail travels as the
    // game's own mail: from the recipient to the recipient, the form the backend delivers as
    // the player's own (game) mail. Sent from the requesting player it would reach the
    // recipient's mailbox as another player's mail, which may only be a private chat mail, and
    // be dropped there.
    static void Mail(ClientKit::Orders::TargetsRegister& targets, AbstractTargetsFactory& factory,
                     ferrox::StringRef recipient, const char* subject, ferrox::ObjectRef body,
                     ferrox::ObjectRef tags, System::DateTime expires);

    bool Validate() override { return Refuse(ValidationResult::Passed); }
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;

protected:
    // Whether the order names an alliance (the group id its own-alliance step was given) other
    // than the requester's own, which that step found by his membership: the step acts on his
    // own, so an order naming another one is refused (RequesterIsNotInAlliance) rather than
    // carried out on a different alliance than it names.
    bool NamesAnotherAlliance() const;

    // Clears the war schedule (a timeslots push broadcast on the channel, the alliance's slots
    // emptied) and leaves every war matchmaking table, "timeslot_debug" last.
    void DescheduleWar(ferrox::StringRef allianceId, ferrox::StringRef playerId,
                       ClientKit::Reference::IReference* reference, AllianceRules* allainceRules,
                       ClientKit::Orders::TargetsRegister& targets,
                       AbstractTargetsFactory& factory);

    // The order's own steps, in order (the alliance orders override this).
    virtual void BuildSteps(ClientKit::Orders::PipelineBuilder& pipeline,
                            AbstractPipelineStepsFactory& factory) {
        (void)pipeline;
        (void)factory;
    }
    // The order's own targets; called only after a passing validation.
    virtual void RegisterOwnTargets(ClientKit::Orders::TargetsRegister& targets,
                                    AbstractTargetsFactory& factory) {
        (void)targets;
        (void)factory;
    }
    // Whether the own targets follow (the order's validationPassed).
    virtual bool OwnTargetsFollow();

    // A broadcast of each client push on the channel (and, when asked, a direct notification
    // before or after it).
    enum class Direct { None, Before, After };
    void BroadcastPushes(ClientKit::Orders::TargetsRegister& targets,
                         AbstractTargetsFactory& factory, const ferrox::StringRef& allianceId,
                         Direct direct = Direct::None);
    // Leaves `code` in the result; true exactly when it is Passed.
    bool Refuse(ValidationResult code);
    // Adds the push under the player's id.
    void AddPush(const ferrox::StringRef& playerId,
                 ferrox::Ref<ClientKit::Pushes::ClientPush> push);
    // The result's pushRevisions becomes a list with the push's revision.
    void RecordRevision(std::int64_t revision);

private:
    // What the own-alliance step was asked for and found.
    ferrox::StringRef m_NamedAllianceId;
    ferrox::StringRef m_OwnAllianceId;
};

} // namespace Alliances
} // namespace Vorn::Tarnwick::Game::Model::Orders
