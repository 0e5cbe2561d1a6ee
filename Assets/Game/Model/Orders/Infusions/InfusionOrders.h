// Vorn.Tarnwick.Game.Model.Orders.Infusions: the orders of cooperative boss events (infusions):
// finding, fetching, creating, joining, clearing, fighting, sharing (with the alliance's help
// mail), the fight log with the boss's leaderboard, the shared counters and the reward. Only the
// fight refuses in Validate, and only forged hits (PerformInfusionOrder::Validate); an action
// that cannot be done leaves the result's flag false or its lists empty. The server-only orders do
// their work in the host entry Execute (executor, factory), reaching the boss's shared counters
// through a RedisDynamicsProvider.
#pragma once

#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Orders/Pipeline.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/State/Infusions/InfusionDynamics.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/Infusions/BossPushes.h"
#include "Game/Rules/Infusions/InfusionOutcome.h"
#include "Game/Rules/Infusions/InfusionRules.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
// Declares the boss-event orders together with the records that go into them and come out of them.
// New puts the request into args; the own-alliance pipeline step fills _info; Execute does the
// work and leaves what it found in private fields; onRegisterTargets passes changes on to places
// outside the player's own state, such as a broadcast group or a leaderboard. Player orders answer
// with a PlayerResponse subclass, while the directive orders have none here. The data of a class
// is written once, in a field list macro that both the class body and the runtime description
// expand.
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {
// RewardInfusionInfo holds this type through a Ref, so a declaration is enough here.
// InfusionOrderSupport.cpp, which creates and describes that record, includes the full header.
class AllianceRules;
}
namespace Vorn::Tarnwick::Game::Model::Mailing {
// Used here as the target of a Ref in the mail info record and as the result of ShareMail(). Code
// that touches the mail's members needs its full definition.
class ShareInfusionMail;
}

// ---- Results (Vorn.Tarnwick.Game.Model.Infusions) ----
namespace Vorn::Tarnwick::Game::Model::Infusions {

namespace OrderTypes {
namespace SI = ::Vorn::Tarnwick::Game::Model::State::Infusions;
using ActiveList = ::Vorn::ClientKit::Reference::EntityList<SI::InfusionActiveState>;
using LocalList = ::Vorn::ClientKit::Reference::EntityList<SI::InfusionLocalState>;
using InfoList = ::Vorn::ClientKit::Reference::EntityList<SI::InfusionInfo>;
using RefList = ::Vorn::ClientKit::Reference::EntityList<
    ::Vorn::Tarnwick::Game::Model::Reference::Infusions::InfusionRef>;
using BestTimes = ::Vorn::ClientKit::Reference::EntityIntMap<
    ::Vorn::Tarnwick::Game::Model::Reference::Infusions::InfusionRef>;
using Outcomes = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Infusions::OutcomeList>;
using StatMap =
    ::Vorn::ClientKit::Reference::EnumIntMap<::Vorn::Tarnwick::Game::Model::Enums::CoreStat>;
using StringMap = ::Vorn::ClientKit::Reference::StringMap;
using StringList = ::Vorn::ClientKit::Reference::StringList;
using LeaderboardList = ::Vorn::ClientKit::Reference::EntityList<
    ::Vorn::ClientKit::Leaderboards::PlayerLeaderboardEntry>;
} // namespace OrderTypes

// One F(type, name, access) entry per field. FERROX_DECLARE_FIELD turns the list into members
// here, and FERROX_RECORD_FIELD turns it into the runtime description in InfusionOrderSupport.cpp,
// so a field added or renamed in the list changes in both. The types are spelled from the global
// namespace because the describe blocks stand outside the namespaces of this header.
#define VORN_FETCHACTIVEBOSSESORDERRESPONSE_FIELDS(F)                                              \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::ActiveList, activeInfusions,           \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::LocalList, personalInfusions,          \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::InfoList, activeInfusionInfo,          \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::BestTimes, bestInfusionTimeMS,         \
      ferrox::kFieldPublic)

// Keeps active and personal events in separate lists because they are different state classes,
// InfusionActiveState and InfusionLocalState. The best times are keyed by reference entry and not
// by a single boss event, so a later event of the same entry shares the record.
class FetchActiveBossesOrderResponse final : public Orders::PlayerResponse {
    // Repeats the class and its base for the runtime, so both names have to change together with
    // the declaration above.
    FERROX_CLASS(FetchActiveBossesOrderResponse, Orders::PlayerResponse)
public:
    VORN_FETCHACTIVEBOSSESORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    FetchActiveBossesOrderResponse() = default;
};

// Alliance and public events stay in two lists, so a reader can tell where an entry came from
// without looking into it.
#define VORN_FINDBOSSORDERRESPONSE_FIELDS(F)                                                       \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::InfoList, allianceInfusionInfo,        \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::InfoList, publicInfusionInfo,          \
      ferrox::kFieldPublic)

// Carries InfusionInfo entries and not full states, as these are events the player may join and
// does not have yet.
class FindBossOrderResponse final : public Orders::PlayerResponse {
    FERROX_CLASS(FindBossOrderResponse, Orders::PlayerResponse)
public:
    VORN_FINDBOSSORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    FindBossOrderResponse() = default;
};

#define VORN_DEFINEINFUSIONSCREATEDBYPLAYERORDERRESPONSE_FIELDS(F)                                 \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::RefList, lockedInfusionRefs,           \
      ferrox::kFieldPublic)

// Returns reference entries instead of events: an entry listed here is one the player cannot start
// again while his shared event of it runs.
class DefineInfusionsCreatedByPlayerOrderResponse final : public Orders::PlayerResponse {
    FERROX_CLASS(DefineInfusionsCreatedByPlayerOrderResponse, Orders::PlayerResponse)
public:
    VORN_DEFINEINFUSIONSCREATEDBYPLAYERORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    DefineInfusionsCreatedByPlayerOrderResponse() = default;
};

// wasJoined is what tells a join that went through from one that could not be done; the list by
// itself does not say which happened.
#define VORN_JOININFUSIONORDERRESPONSE_FIELDS(F)                                                   \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::ActiveList, activeInfusions,           \
      ferrox::kFieldPublic)                                                                        \
    F(bool, wasJoined, ferrox::kFieldPublic)

// The factory made in JoinInfusionOrder::Ctor creates this object. It runs the inherited Ctor and
// sets no field, so the list and the flag are for Execute to fill.
class JoinInfusionOrderResponse final : public Orders::PlayerResponse {
    FERROX_CLASS(JoinInfusionOrderResponse, Orders::PlayerResponse)
public:
    VORN_JOININFUSIONORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    JoinInfusionOrderResponse() = default;
};

// dict holds counters as strings, as in the answer of RequestInfusionDynamicsOrder, so a client
// can read the boss's state the same way after a fight and after a plain request.
#define VORN_PERFORMINFUSIONORDERRESPONSE_FIELDS(F)                                                \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::Outcomes, outcomeList,                 \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::StringMap, dict, ferrox::kFieldPublic) \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::StatMap, curStats,                     \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, points, ferrox::kFieldPublic)                                                  \
    F(bool, wasHit, ferrox::kFieldPublic)

// Reports a fight in two ways: the outcomes of the hits, and the state afterwards in dict,
// curStats and points. wasHit is the flag to test before the rest is used.
class PerformInfusionOrderResponse final : public Orders::PlayerResponse {
    FERROX_CLASS(PerformInfusionOrderResponse, Orders::PlayerResponse)
public:
    VORN_PERFORMINFUSIONORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    PerformInfusionOrderResponse() = default;
};

// Unlike the lists, sharedState is a single reference to the event after sharing. Test wasShared
// first, since an event that could not be shared leaves the flag false.
#define VORN_SHAREINFUSIONORDERRESPONSE_FIELDS(F)                                                  \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::ActiveList, activeInfusions,           \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::LocalList, personalInfusions,          \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionState>, sharedState,    \
      ferrox::kFieldPublic)                                                                        \
    F(bool, wasShared, ferrox::kFieldPublic)

// Carries both the active and the personal list because sharing moves an event from one kind to
// the other, and a client that took over just one list would show it twice or not at all.
class ShareInfusionOrderResponse final : public Orders::PlayerResponse {
    FERROX_CLASS(ShareInfusionOrderResponse, Orders::PlayerResponse)
public:
    VORN_SHAREINFUSIONORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    ShareInfusionOrderResponse() = default;
};

// A map of strings instead of typed fields: the counter keys depend on the boss, its stage targets
// included, so they cannot be fixed as members.
#define VORN_REQUESTINFUSIONDYNAMICSORDERRESPONSE_FIELDS(F)                                        \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::StringMap, dict, ferrox::kFieldPublic)

class RequestInfusionDynamicsOrderResponse final : public Orders::PlayerResponse {
    FERROX_CLASS(RequestInfusionDynamicsOrderResponse, Orders::PlayerResponse)
public:
    VORN_REQUESTINFUSIONDYNAMICSORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    RequestInfusionDynamicsOrderResponse() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::Infusions

// ---- Orders (Vorn.Tarnwick.Game.Model.Orders.Infusions) ----
namespace Vorn::Tarnwick::Game::Model::Orders::Infusions {

namespace SI = ::Vorn::Tarnwick::Game::Model::State::Infusions;
using ClientKit::Orders::AbstractOperationsFactory;
using ClientKit::Orders::AbstractPipelineStepsFactory;
using ClientKit::Orders::AbstractTargetsFactory;
using ClientKit::Orders::InstantOperationExecutor;
using InfusionStateRef = ferrox::Ref<SI::InfusionState>;
using ActiveStateList = Model::Infusions::OrderTypes::ActiveList;
using InfoList = Model::Infusions::OrderTypes::InfoList;

// A list with one field still goes through the macro, so that the member and its runtime
// description keep the same source.
#define VORN_INFUSIONSTATEARGS_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionState>, infState,       \
      ferrox::kFieldPublic)

// The `Args` of the orders that name one boss event.
class InfusionStateArgs final : public System::Object {
    FERROX_CLASS(InfusionStateArgs, System::Object)
public:
    VORN_INFUSIONSTATEARGS_FIELDS(FERROX_DECLARE_FIELD)
    InfusionStateArgs() = default;
    // Takes the state by value and moves it into the record. A null state is stored as it is, so
    // checking the event is up to the order that receives the args.
    static ferrox::Ref<InfusionStateArgs> New(InfusionStateRef state);
};

#define VORN_ALLIANCEIDINFO_FIELDS(F) F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)

// The `Info` filled by the own-alliance step: the alliance's id (its group name).
class AllianceIdInfo final : public System::Object {
    // Shared by the find, join, share and counter orders. The log and reward orders have info
    // records of their own, because they carry more than the alliance id.
    FERROX_CLASS(AllianceIdInfo, System::Object)
public:
    VORN_ALLIANCEIDINFO_FIELDS(FERROX_DECLARE_FIELD)
    AllianceIdInfo() = default;
};

// ---- Finding (server only) ----

#define VORN_FETCHACTIVEBOSSESORDER_FIELDS(F)                                                      \
    F(::Vorn::Tarnwick::Game::Model::Orders::Infusions::ActiveStateList, _sharedStateToRemove,     \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::Game::Model::Orders::Infusions::ActiveStateList,                           \
      _sharedStateToUnsubscribeBroadcast, ferrox::kFieldPrivate)

// The player's boss events with their live counters and the best kill times; drops those whose
// time is over (and, for shared ones, their matchmaking entry, broadcast group and leaderboard
// entry through targets).
class FetchActiveBossesOrder final : public PlayerOrder {
    FERROX_CLASS(FetchActiveBossesOrder, PlayerOrder)
public:
    // Two lists, because leaving the broadcast group and removing an event's other entries are
    // separate jobs that need not cover the same events.
    VORN_FETCHACTIVEBOSSESORDER_FIELDS(FERROX_DECLARE_FIELD)
    FetchActiveBossesOrder() = default;
    // Has to run before the order is used, since it creates both lists and registers the response
    // factory. New does this for the caller.
    void Ctor();
    static ferrox::Ref<FetchActiveBossesOrder> New();
    // The overload that does the work. It needs the executor and factory because the live counters
    // of shared events lie outside the player's state.
    void Execute(ferrox::Ref<InstantOperationExecutor> executor,
                 ferrox::Ref<AbstractOperationsFactory> factory) override;
    // Empty on purpose: without an executor the shared counters cannot be reached, so a plain run
    // changes nothing instead of giving half a result.
    void Execute() override {}
    // The register arrives as a plain System::Object. Detail::AsTargets gives back its real type
    // and throws if it is null or something else.
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
};

// _sharedInfoToRemove is made in Ctor, while the two id lists are not, so code that reads the ids
// has to allow for lists that were not assigned.
#define VORN_FINDBOSSORDER_FIELDS(F)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Infusions::AllianceIdInfo>, _info,        \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::ClientKit::Reference::StringList, _allianceBossesIds, ferrox::kFieldPrivate)         \
    F(::Vorn::ClientKit::Reference::StringList, _publicBossesIds, ferrox::kFieldPrivate)           \
    F(::Vorn::Tarnwick::Game::Model::Orders::Infusions::InfoList, _sharedInfoToRemove,             \
      ferrox::kFieldPrivate)

// The shared boss events the player may join: his alliance's and public ones up to his level.
class FindBossOrder final : public PlayerOrder {
    FERROX_CLASS(FindBossOrder, PlayerOrder)
public:
    using Info = AllianceIdInfo;
    VORN_FINDBOSSORDER_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr std::int32_t PUBLIC_BOSS_COUNT = 10;
    static constexpr std::int32_t ALLIANCE_BOSS_COUNT = 50;
    FindBossOrder() = default;
    void Ctor();
    // Takes no arguments: what can be found follows from the requesting player alone, by his
    // alliance and his level.
    static ferrox::Ref<FindBossOrder> New();
    // Adds the steps that fetch data before the order works on it. The builder comes untyped, and
    // Detail::AsPipeline recovers its class.
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    void Execute(ferrox::Ref<InstantOperationExecutor> executor,
                 ferrox::Ref<AbstractOperationsFactory> factory) override;
    void Execute() override {}
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
    // Returns an empty string reference when there is no info record, so a caller cannot tell a
    // missing record from an unset id. The result is by value; assigning to it does not change the
    // order, in contrast to the RequesterAllianceId methods further down.
    ferrox::StringRef AllianceId() const { return _info ? _info->allianceId : ferrox::StringRef(); }
};

// The reference entries of which the player runs a shared boss event of his own.
class DefineInfusionsCreatedByPlayerOrder final : public PlayerOrder {
    FERROX_CLASS(DefineInfusionsCreatedByPlayerOrder, PlayerOrder)
public:
    DefineInfusionsCreatedByPlayerOrder() = default;
    // Sets nothing but the response factory, as the order keeps no state between its steps.
    void Ctor();
    static ferrox::Ref<DefineInfusionsCreatedByPlayerOrder> New();
    // Puts its whole result into the response; the class has no private fields and registers no
    // targets.
    void Execute(ferrox::Ref<InstantOperationExecutor> executor,
                 ferrox::Ref<AbstractOperationsFactory> factory) override;
    void Execute() override {}
};

// ---- Creating, joining, clearing ----

#define VORN_CREATEINFUSIONARGS_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Infusions::InfusionRef>, infusion,     \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(std::int64_t, creationTimeMS, ferrox::kFieldPublic)

// The time is 64-bit because milliseconds outgrow an int32 after less than 25 days (2147483647
// ms). The player id travels in the args, so it is part of the request and not looked up from a
// requester.
class CreateInfusionArgs final : public System::Object {
    FERROX_CLASS(CreateInfusionArgs, System::Object)
public:
    VORN_CREATEINFUSIONARGS_FIELDS(FERROX_DECLARE_FIELD)
    CreateInfusionArgs() = default;
};

// The one field is args, and Ctor creates it, so an order that has been constructed can be filled
// in place.
#define VORN_CREATEINFUSIONORDER_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Infusions::CreateInfusionArgs>, args,     \
      ferrox::kFieldPublic)

// A new personal boss event of a reference entry (nothing when one runs or it is locked).
class CreateInfusionOrder final : public DirectiveOrder {
    FERROX_CLASS(CreateInfusionOrder, DirectiveOrder)
public:
    using Args = CreateInfusionArgs;
    VORN_CREATEINFUSIONORDER_FIELDS(FERROX_DECLARE_FIELD)
    CreateInfusionOrder() = default;
    void Ctor();
    bool Validate() override;
    // Moves its arguments into the args object that Ctor has just made. Nothing is checked at this
    // point, so a null entry or an odd time gets as far as Validate.
    static ferrox::Ref<CreateInfusionOrder>
    New(ferrox::Ref<Reference::Infusions::InfusionRef> infusion, ferrox::StringRef playerId,
        std::int64_t creationTimeMS);
    // Works without an executor, because a personal event lies in the player's own state.
    // Overriding this one overload would hide the base class's two-argument Execute; the using
    // line after it keeps that one callable.
    void Execute() override;
    using DirectiveOrder::Execute;
};

// _wasJoined belongs to the order, apart from the response's wasJoined, so steps that do not see
// the response can still tell how the join ended. _push is made in Ctor and _info gets its
// alliance id from the pipeline.
#define VORN_JOININFUSIONORDER_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Infusions::InfusionStateArgs>, args,      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Infusions::Pushes::BossInfoPush>, _push,          \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _wasJoined, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Infusions::AllianceIdInfo>, _info,        \
      ferrox::kFieldPrivate)

// Joins a shared boss event found in the lobby (server only).
class JoinInfusionOrder final : public PlayerOrder {
    FERROX_CLASS(JoinInfusionOrder, PlayerOrder)
public:
    using Args = InfusionStateArgs;
    VORN_JOININFUSIONORDER_FIELDS(FERROX_DECLARE_FIELD)
    JoinInfusionOrder() = default;
    // Creates the push and the alliance record but no args; those come from New or from whatever
    // else fills the order.
    void Ctor();
    // Refuses (RequesterIsNotInAlliance) an alliance boss event of another alliance than the
    // requester's own, found by his membership.
    bool Validate() override;
    static ferrox::Ref<JoinInfusionOrder> New(InfusionStateRef state);
    // The place for the own-alliance step, whose result RequesterAllianceId() exposes.
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    // Joining changes an event that other players share, so the work needs the host's executor;
    // the plain overload below does nothing.
    void Execute(ferrox::Ref<InstantOperationExecutor> executor,
                 ferrox::Ref<AbstractOperationsFactory> factory) override;
    void Execute() override {}
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
    // Returns a reference to the order's own push, not a copy, so what is set through it is what
    // the order carries.
    ferrox::Ref<Model::Infusions::Pushes::BossInfoPush> Push() const { return _push; }
    // The requester's alliance, as the own-alliance step found it.
    ferrox::StringRef& RequesterAllianceId() {
        // The method returns a reference, so there has to be a record behind it. An order whose
        // _info was not made or has been cleared gets a new one here, with an id that is still
        // unset.
        if (!_info)
            _info = ferrox::New<AllianceIdInfo>();
        // Writing through this reference changes the order. It is valid as long as _info is not
        // replaced, so do not hold on to it across steps.
        return _info->allianceId;
    }
};

// Empties the player's boss lists (no server-side resource is left).
class ClearActiveInfusionsOrder final : public DirectiveOrder {
    FERROX_CLASS(ClearActiveInfusionsOrder, DirectiveOrder)
public:
    // There are no fields and no Ctor of its own; the inherited DirectiveOrder::Ctor is the one
    // that is registered and that New calls.
    ClearActiveInfusionsOrder() = default;
    static ferrox::Ref<ClearActiveInfusionsOrder> New();
    // Needs no executor, as it touches the player's lists alone. Shared counters, broadcast groups
    // and leaderboards of the events are not cleaned up through it, since the class registers no
    // targets.
    void Execute() override;
    using DirectiveOrder::Execute;
};

// ---- Fighting (server only) ----

#define VORN_PERFORMINFUSIONARGS_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionState>, infState,       \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassRef>,        \
      playerClass, ferrox::kFieldPublic)                                                           \
    F(std::int32_t, attemptCount, ferrox::kFieldPublic)                                            \
    F(std::int32_t, infusionTargetId, ferrox::kFieldPublic)                                        \
    F(std::int32_t, powerCount, ferrox::kFieldPublic)                                              \
    F(bool, killTargetAnyway, ferrox::kFieldPublic)

// These numbers come from the sender and prove nothing until Validate has compared them with the
// requester's state. Zero attempts lie within the accepted range while a power of zero does not,
// so an order without hits is possible. Even both limits multiplied, 1000 taps at power 1000, make
// 1000000 and fit an int32.
class PerformInfusionArgs final : public System::Object {
    FERROX_CLASS(PerformInfusionArgs, System::Object)
public:
    VORN_PERFORMINFUSIONARGS_FIELDS(FERROX_DECLARE_FIELD)
    PerformInfusionArgs() = default;
};

// What the fight leaves for the steps after it: the loaded counters, the outcomes, the log lines,
// the score and whether the boss fell. In spite of its singular name _logString is a list. Ctor
// makes the two lists, while _dynamics stays unset until the counters of the event are loaded.
#define VORN_PERFORMINFUSIONORDER_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Infusions::PerformInfusionArgs>, args,    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionDynamics>, _dynamics,   \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::Outcomes, _outcomeList,                \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::ClientKit::Reference::StringList, _logString, ferrox::kFieldPrivate)                 \
    F(std::int32_t, _cachedScore, ferrox::kFieldPrivate)                                           \
    F(bool, _wasDefeated, ferrox::kFieldPrivate)

// The player's gathered hits on one target of a boss event.
class PerformInfusionOrder final : public PlayerOrder {
    FERROX_CLASS(PerformInfusionOrder, PlayerOrder)
public:
    VORN_PERFORMINFUSIONORDER_FIELDS(FERROX_DECLARE_FIELD)
    PerformInfusionOrder() = default;
    // Gives the fight empty outcome and log lists to add to, so MakeHits need not test for null
    // lists on an order that was constructed this way.
    void Ctor();
    // Has no parameter for killTargetAnyway; New sets it to false. Setting it later has an effect
    // only where KillTargetAnywayHonoured() is true.
    static ferrox::Ref<PerformInfusionOrder>
    New(InfusionStateRef state, ferrox::Ref<Reference::PlayerClasses::PlayerClassRef> playerClass,
        std::int32_t attemptCount, std::int32_t infusionTargetId, std::int32_t powerCount);
    // The most taps one order may carry.
    static constexpr std::int32_t kMaxAttempts = 1000;
    // The largest power one hit may carry (the game offers 1, 5 and 10).
    static constexpr std::int32_t kMaxPower = 1000;
    // Refuses (InvalidArgs) a boss event the requester is not in, a class that is not his active
    // one, a negative target index, taps below 0 or past kMaxAttempts, a power below 1 or past
    // kMaxPower, a power whose energy the requester does not hold, and a requester without the
    // hit points to fight. Execute refuses the same way once the counters show that no hit
    // could be made (the boss out of its fight window, a target not of the current stage).
    bool Validate() override;
    // Can still refuse an order that passed Validate, because the fight window and the current
    // stage are known only after the counters are read. MakeHits returns false in that case; zero
    // requested hits do not count as a failure.
    void Execute(ferrox::Ref<InstantOperationExecutor> executor,
                 ferrox::Ref<AbstractOperationsFactory> factory) override;
    // Does nothing, so a run without the host's executor deals no damage that the shared counters
    // would not know of.
    void Execute() override {}
    // Sends on what the fight left in the private fields, so it makes sense only after Execute.
    // The broadcast gets its push from MakeProgressPush when the parameters are put, so the push
    // shows the state at that moment.
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
    // The push the broadcast target carries (made when the target's parameters are put).
    ferrox::Ref<Model::Infusions::Pushes::BossProgressPush> MakeProgressPush();
    // Whether `killTargetAnyway` is honoured: only in builds with cheats.
    static bool KillTargetAnywayHonoured();

private:
    // The personal counters have no provider: the best kill time goes through the host's.
    // False (and the order refused) when hits were asked for and none was made.
    bool MakeHits(const ferrox::Ref<SI::InfusionDynamics>& dynamics,
                  const ferrox::Ref<InstantOperationExecutor>& executor,
                  const ferrox::Ref<AbstractOperationsFactory>& factory);
};

// ---- Sharing (server only) ----

#define VORN_SHAREINFUSIONARGS_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionState>, infState,       \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionScope, infScope,                    \
      ferrox::kFieldPublic)

// infState names the event to share, and infScope says what it is to become, not what it is now.
class ShareInfusionArgs final : public System::Object {
    FERROX_CLASS(ShareInfusionArgs, System::Object)
public:
    VORN_SHAREINFUSIONARGS_FIELDS(FERROX_DECLARE_FIELD)
    ShareInfusionArgs() = default;
};

// These fields carry the outcome of Execute to the target step: where the shared event is listed,
// under which id, with which score and log, and until when. The expiry is in milliseconds and
// therefore 64-bit. _wasShared tells whether the other values mean anything.
#define VORN_SHAREINFUSIONORDER_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Infusions::ShareInfusionArgs>, args,      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Infusions::AllianceIdInfo>, _info,        \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int64_t, _logExpirationTimeMS, ferrox::kFieldPrivate)                                   \
    F(std::int32_t, _score, ferrox::kFieldPrivate)                                                 \
    F(::Vorn::ClientKit::Reference::StringList, _log, ferrox::kFieldPrivate)                       \
    F(ferrox::StringRef, _fullBossId, ferrox::kFieldPrivate)                                       \
    F(ferrox::StringRef, _matchMakingTableId, ferrox::kFieldPrivate)                               \
    F(bool, _wasShared, ferrox::kFieldPrivate)

// Turns a personal boss event into an alliance or public one.
class ShareInfusionOrder final : public PlayerOrder {
    FERROX_CLASS(ShareInfusionOrder, PlayerOrder)
public:
    VORN_SHAREINFUSIONORDER_FIELDS(FERROX_DECLARE_FIELD)
    ShareInfusionOrder() = default;
    // Makes _info and _log. The ids, the score and the expiry time get their values only while the
    // order runs.
    void Ctor();
    bool Validate() override;
    // Records the wanted scope as given; whether the event can take it is not decided here.
    static ferrox::Ref<ShareInfusionOrder> New(InfusionStateRef state, SI::InfusionScope scope);
    // Sharing with the alliance needs the alliance's id, which the own-alliance step puts into
    // _info.
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    // A personal event's counters have no provider and a shared one's do, so turning one into the
    // other has to reach the shared store through the executor.
    void Execute(ferrox::Ref<InstantOperationExecutor> executor,
                 ferrox::Ref<AbstractOperationsFactory> factory) override;
    void Execute() override {}
    // Should add entries only for an event that was really shared; otherwise others would find a
    // boss they cannot join. _wasShared holds that answer.
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
    // Unset until the order has run, as Ctor does not assign it.
    ferrox::StringRef FullBossId() const { return _fullBossId; }
    std::int64_t LogExpirationTimeMS() const { return _logExpirationTimeMS; }
};

// ---- Log, counters, reward ----

#define VORN_LOGANDLEADERBOARDINFO_FIELDS(F)                                                       \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::LeaderboardList, members,              \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::ClientKit::Reference::StringList, log, ferrox::kFieldPublic)                         \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)

// Gathers what the pipeline brings: the leaderboard members, the log lines and the alliance id.
// Both lists start unset, because Ctor makes the record and not its contents, and a personal event
// has no leaderboard to fill members with.
class LogAndLeaderboardInfo final : public System::Object {
    FERROX_CLASS(LogAndLeaderboardInfo, System::Object)
public:
    VORN_LOGANDLEADERBOARDINFO_FIELDS(FERROX_DECLARE_FIELD)
    LogAndLeaderboardInfo() = default;
};

// The names differ from those in the info record: members there corresponds to leaderboard here,
// and log to operationLog.
#define VORN_REQUESTINFUSIONLOGANDLEADERBOARDORDERRESPONSE_FIELDS(F)                               \
    F(::Vorn::Tarnwick::Game::Model::Infusions::OrderTypes::LeaderboardList, leaderboard,          \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::ClientKit::Reference::StringList, operationLog, ferrox::kFieldPublic)

// Stands in the orders' namespace, while the other responses are in Model.Infusions. The
// registered name follows this, so moving the class would change the name the runtime knows it by.
class RequestInfusionLogAndLeaderboardOrderResponse final : public PlayerResponse {
    FERROX_CLASS(RequestInfusionLogAndLeaderboardOrderResponse, PlayerResponse)
public:
    VORN_REQUESTINFUSIONLOGANDLEADERBOARDORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    RequestInfusionLogAndLeaderboardOrderResponse() = default;
};

// args names the event and _info receives what was read for it. Ctor makes only _info; args comes
// from New.
#define VORN_REQUESTINFUSIONLOGANDLEADERBOARDORDER_FIELDS(F)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Infusions::InfusionStateArgs>, args,      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Infusions::LogAndLeaderboardInfo>, _info, \
      ferrox::kFieldPrivate)

// The boss's damage log (at most 50 lines) and, for a shared boss event, its leaderboard.
class RequestInfusionLogAndLeaderboardOrder final : public PlayerOrder {
    FERROX_CLASS(RequestInfusionLogAndLeaderboardOrder, PlayerOrder)
public:
    VORN_REQUESTINFUSIONLOGANDLEADERBOARDORDER_FIELDS(FERROX_DECLARE_FIELD)
    using Info = LogAndLeaderboardInfo;
    // The upper bound for the log: with 70 lines stored a reader gets 50, with 20 stored he gets
    // 20.
    static constexpr std::int32_t LOG_LINES_COUNT = 50;
    RequestInfusionLogAndLeaderboardOrder() = default;
    // Uses an info type of its own, so the alliance id sits beside the lists instead of in an
    // AllianceIdInfo.
    void Ctor();
    bool Validate() override;
    static ferrox::Ref<RequestInfusionLogAndLeaderboardOrder> New(InfusionStateRef state);
    // Does the reading for this order. Execute gets no executor, so whatever comes from outside
    // the player's state has to be in _info by then.
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    // Overrides the plain overload, unlike the other player orders here, which leave it empty. The
    // using line after it keeps the base's two-argument form visible.
    void Execute() override;
    using PlayerOrder::Execute;
    // The requester's alliance, as the own-alliance step found it.
    ferrox::StringRef& RequesterAllianceId() {
        // Makes the record on demand as JoinInfusionOrder does, but of this order's own type, so
        // the members and log lists come along unset.
        if (!_info)
            _info = ferrox::New<LogAndLeaderboardInfo>();
        return _info->allianceId;
    }
};

// The same two fields as the log order, but with the smaller info record, as the counters go
// straight into the response.
#define VORN_REQUESTINFUSIONDYNAMICSORDER_FIELDS(F)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Infusions::InfusionStateArgs>, args,      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Infusions::AllianceIdInfo>, _info,        \
      ferrox::kFieldPrivate)

// The current counter values of a shared boss event.
class RequestInfusionDynamicsOrder final : public PlayerOrder {
    FERROX_CLASS(RequestInfusionDynamicsOrder, PlayerOrder)
public:
    VORN_REQUESTINFUSIONDYNAMICSORDER_FIELDS(FERROX_DECLARE_FIELD)
    RequestInfusionDynamicsOrder() = default;
    // Makes the alliance record and names the response type. There is no counter field, so nothing
    // loaded stays on the order afterwards.
    void Ctor();
    bool Validate() override;
    static ferrox::Ref<RequestInfusionDynamicsOrder> New(InfusionStateRef state);
    // Brings in the requester's alliance, which decides whether an alliance event is his to look
    // at.
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    // Reads live values from the shared store, so two requests in a row may give different answers
    // while others are fighting.
    void Execute(ferrox::Ref<InstantOperationExecutor> executor,
                 ferrox::Ref<AbstractOperationsFactory> factory) override;
    // Left empty because without an executor there are no current values to report.
    void Execute() override {}
    // The requester's alliance, as the own-alliance step found it.
    ferrox::StringRef& RequesterAllianceId() {
        // Guards against a missing record in the same way as the join order, so callers can assign
        // the id without testing first.
        if (!_info)
            _info = ferrox::New<AllianceIdInfo>();
        return _info->allianceId;
    }
};

// Besides the id this holds the alliance's rules, which are needed to find the season that the
// leaderboard entry belongs to.
#define VORN_REWARDINFUSIONINFO_FIELDS(F)                                                          \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules>, allianceRules,  \
      ferrox::kFieldPublic)

// allianceRules may well be unset, for instance for a player without an alliance, so test it
// before use.
class RewardInfusionInfo final : public System::Object {
    FERROX_CLASS(RewardInfusionInfo, System::Object)
public:
    VORN_REWARDINFUSIONINFO_FIELDS(FERROX_DECLARE_FIELD)
    RewardInfusionInfo() = default;
};

// _cachedScore and _alreadyCollected outlive Execute, so the target step can learn what to add and
// whether to add anything. Neither is set by Ctor.
#define VORN_REWARDINFUSIONORDER_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Infusions::InfusionStateArgs>, args,      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Infusions::RewardInfusionInfo>, _info,    \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _cachedScore, ferrox::kFieldPrivate)                                           \
    F(bool, _alreadyCollected, ferrox::kFieldPrivate)

// Collects the reward for the player's damage points and adds the threshold to his alliance's
// current season leaderboard. A reward already collected grants nothing and adds nothing.
class RewardInfusionOrder final : public DirectiveOrder {
    FERROX_CLASS(RewardInfusionOrder, DirectiveOrder)
public:
    VORN_REWARDINFUSIONORDER_FIELDS(FERROX_DECLARE_FIELD)
    using Info = RewardInfusionInfo;
    RewardInfusionOrder() = default;
    // Makes the info record and leaves args to New. As a directive order it names no response
    // type.
    void Ctor();
    bool Validate() override;
    // Names the event and nothing else; the points are not a parameter, so a sender cannot state
    // how much he has earned.
    static ferrox::Ref<RewardInfusionOrder> New(InfusionStateRef state);
    // Loads the alliance id and rules into _info ahead of Execute, whose plain form has no means
    // to fetch them.
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    // Grants the reward but does not ask whether a shared boss has been beaten; that test sits in
    // the overload below, which then calls this one. A new condition that needs the shared
    // counters belongs there.
    void Execute() override;
    // The server's: a shared boss not beaten yet is refused (InvalidArgs, validation not
    // passed) before the reward; otherwise the plain Execute.
    void Execute(ferrox::Ref<InstantOperationExecutor> executor,
                 ferrox::Ref<AbstractOperationsFactory> factory) override;
    // Runs on what Execute left behind. For a reward already collected it must add nothing, or a
    // repeated order would raise the alliance's score again.
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
    // Lets other code read the score to be added without access to the private field. It has no
    // meaning before Execute has run.
    std::int32_t CachedScore() const { return _cachedScore; }
};

// Also registers the three alliance mail classes, although they are declared further down in the
// outer Orders namespace. Until it has run for an image, the runtime does not find these classes
// there.
void RegisterInfusionOrderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions

// ---- The alliance help mail (Vorn.Tarnwick.Game.Model.Orders) ----
namespace Vorn::Tarnwick::Game::Model::Orders {

// The first field is recorded with the runtime as allinceId, while the info record below has
// allianceId. Code and data that go by field name must use the spelling of the record they
// address.
#define VORN_SENDSHAREINFUSIONMAILARGS_FIELDS(F)                                                   \
    F(ferrox::StringRef, allinceId, ferrox::kFieldPublic)                                          \
    F(float, progress, ferrox::kFieldPublic)                                                       \
    F(std::int32_t, timeLeft, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Infusions::InfusionRef>, infusionRef,  \
      ferrox::kFieldPublic)

// Progress and remaining time are values handed in by the sender, so the mail shows the event as
// it was when the order was made and does not follow the fight.
class SendShareInfusionMailArgs final : public System::Object {
    FERROX_CLASS(SendShareInfusionMailArgs, System::Object)
public:
    VORN_SENDSHAREINFUSIONMAILARGS_FIELDS(FERROX_DECLARE_FIELD)
    SendShareInfusionMailArgs() = default;
};

// Holds what the order finds or makes itself, in contrast to args: the sender and his rules, the
// finished mail and the alliance id.
#define VORN_SENDSHAREINFUSIONMAILINFO_FIELDS(F)                                                   \
    F(ferrox::StringRef, senderId, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, senderRules,                   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::ShareInfusionMail>, shareMail,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)

// Holds PlayRules and ShareInfusionMail through Ref, so the forward declarations at the top of the
// header are enough for it.
class SendShareInfusionMailInfo final : public System::Object {
    FERROX_CLASS(SendShareInfusionMailInfo, System::Object)
public:
    VORN_SENDSHAREINFUSIONMAILINFO_FIELDS(FERROX_DECLARE_FIELD)
    SendShareInfusionMailInfo() = default;
};

// args is what the sender asks for and _info is working state; the latter is private, so outside
// code reaches the mail through ShareMail().
#define VORN_SENDSHAREINFUSIONMAILORDER_FIELDS(F)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::SendShareInfusionMailArgs>, args,         \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::SendShareInfusionMailInfo>, _info,        \
      ferrox::kFieldPrivate)

// Mails the alliance a call for help with a shared boss event.
class SendShareInfusionMailOrder final : public DirectiveOrder {
    FERROX_CLASS(SendShareInfusionMailOrder, DirectiveOrder)
public:
    VORN_SENDSHAREINFUSIONMAILORDER_FIELDS(FERROX_DECLARE_FIELD)
    SendShareInfusionMailOrder() = default;
    // Has to run before the order is used, and is the function recorded for construction through
    // the runtime as well.
    void Ctor();
    bool Validate() override;
    // Takes the values one by one instead of a finished args record. progress and timeLeft are
    // both numeric, so swapping them compiles with a silent conversion; the fraction comes first.
    static ferrox::Ref<SendShareInfusionMailOrder>
    New(ferrox::StringRef allianceId, float progress, std::int32_t timeLeft,
        ferrox::Ref<Reference::Infusions::InfusionRef> infusionRef);
    // Names the factory type in full, because the short aliases for it exist in the Infusions
    // namespace and not in this one.
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;
    // Works without an executor, so what it needs must be in args or _info already. The using line
    // after it keeps the base's two-argument Execute from being hidden.
    void Execute() override;
    using DirectiveOrder::Execute;
    // The mail is for other players, so it leaves the order through a target and not through the
    // sender's own state.
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) override;
    // Only declared here, since the mail class is incomplete in this header; the definition
    // belongs in a source file that includes it.
    ferrox::Ref<Mailing::ShareInfusionMail> ShareMail() const;
};

} // namespace Vorn::Tarnwick::Game::Model::Orders
