// The orders that set an alliance up for war: AssignKeycardOrder hands a keycard to a member's
// soldier (a new one or one taken from another soldier); SetWarTimeslotsOrder chooses the
// alliance's daily war slots (or the debug grid), re-enters it in the war matchmaking tables of
// the chosen slots and tells all members the schedule and the time of the next war.
#pragma once

#include "Game/Model/Orders/Warfare/BastionSlotOrders.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

// playerHolderId receives the card and previousHolderId gives it up. An empty previousHolderId
// means that no member gives one up, while an empty playerHolderId is refused once the alliance
// has a bastion, unless the previous holder has no soldier.
#define VORN_ASSIGNKEYCARDORDERARGS_FIELDS(F)                                                      \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, playerHolderId, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, previousHolderId, ferrox::kFieldPublic)

class AssignKeycardOrderArgs final : public System::Object {
    FERROX_CLASS(AssignKeycardOrderArgs, System::Object)
public:
    VORN_ASSIGNKEYCARDORDERARGS_FIELDS(FERROX_DECLARE_FIELD)
    AssignKeycardOrderArgs() = default;
};

#define VORN_ASSIGNKEYCARDORDER_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::AssignKeycardOrderArgs>, args,   \
      ferrox::kFieldPublic)

// SetMyAllianceId from the interface and the allianceId given to New write the same field of the
// args, so the later call wins.
class AssignKeycardOrder final : public WarfareOrder, public IMyAllianceOrder {
    FERROX_CLASS(AssignKeycardOrder, WarfareOrder)
public:
    VORN_ASSIGNKEYCARDORDER_FIELDS(FERROX_DECLARE_FIELD)
    using Args = AssignKeycardOrderArgs;
    struct States {
        ferrox::StringRef requesterPlayerId;
        // Set from the loaded alliance, whereas the id of the same name in the args comes from the
        // request. Validate compares the request's id with the loaded name before the order goes
        // on.
        ferrox::StringRef allianceId;
        AllyStateRef requesterAllyState;
        AllianceRulesRef allianceRules;
        // Carries the push from Execute to onRegisterTargets. It stays null until Execute has run,
        // and a null push means that nothing is broadcast.
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceBastionChangedPush>
            allianceBastionChangedPush;
    };
    AssignKeycardOrder() = default;
    void Ctor();
    // The default for previousHolderId makes the two-argument call a request for a new card;
    // naming a holder turns it into a transfer.
    static ferrox::Ref<AssignKeycardOrder> New(ferrox::StringRef allianceId,
                                               ferrox::StringRef playerHolderId,
                                               ferrox::StringRef previousHolderId = {});
    void SetMyAllianceId(ferrox::StringRef allianceId) override { args->allianceId = allianceId; }
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    bool Validate() override;
    void Execute() override;
    using WarfareOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
    States states;
};

// slotIds may be empty for the debug grid but must not be null for any grid. Validate refuses
// TimeGrid::None even though it is a defined mode.
#define VORN_SETWARTIMESLOTSORDERARGS_FIELDS(F)                                                    \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(::Vorn::ClientKit::Reference::StringList, slotIds, ferrox::kFieldPublic)                     \
    F(::Vorn::Tarnwick::Game::Model::Warfare::TimeGrid, timeGridMode, ferrox::kFieldPublic)

class SetWarTimeslotsOrderArgs final : public System::Object {
    FERROX_CLASS(SetWarTimeslotsOrderArgs, System::Object)
public:
    VORN_SETWARTIMESLOTSORDERARGS_FIELDS(FERROX_DECLARE_FIELD)
    SetWarTimeslotsOrderArgs() = default;
};

#define VORN_SETWARTIMESLOTSORDER_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::SetWarTimeslotsOrderArgs>, args, \
      ferrox::kFieldPublic)

// Refusals can come from two places, Validate and Execute, so a passed Validate does not yet mean
// that the schedule was changed.
class SetWarTimeslotsOrder final : public WarfareOrder, public IMyAllianceOrder {
    FERROX_CLASS(SetWarTimeslotsOrder, WarfareOrder)
public:
    VORN_SETWARTIMESLOTSORDER_FIELDS(FERROX_DECLARE_FIELD)
    using Args = SetWarTimeslotsOrderArgs;
    struct States {
        ferrox::StringRef requesterPlayerId;
        ferrox::StringRef allianceId;
        // The requester's play rules have no part in Validate; Execute builds the seed provider
        // and the war rules from them.
        PlayRulesRef requesterRules;
        AllianceRulesRef allianceRules;
        AllyStateRef requesterAllyState;
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceTimeslotsChangedPush>
            allianceTimeslotsChangedPush;
        // Names of the matchmaking tables the alliance is taken out of, rebuilt by each successful
        // Execute. It covers all defined slots and the debug table, so stale entries go even if
        // the former schedule is unknown.
        std::vector<ferrox::StringRef> removeIds;
        ClientKit::Reference::IReference* reference = nullptr;
        ferrox::ObjectRef referenceObject;
        // The entries to write after that removal. For the debug grid an empty list also serves as
        // the sign that the request has to be refused.
        ScoreList scores;
        // Comes from the group size of the alliance step and stays 0 until that step has run, so
        // the member count check must not be asked earlier.
        std::int32_t allianceMemberCount = 0;
    };
    SetWarTimeslotsOrder() = default;
    void Ctor();
    // Takes plain strings and copies them into the list type of the args, so the caller's vector
    // need not outlive the call.
    static ferrox::Ref<SetWarTimeslotsOrder> New(ferrox::StringRef allianceId,
                                                 const std::vector<std::string>& slotIds,
                                                 W::TimeGrid timeGridMode);
    void SetMyAllianceId(ferrox::StringRef allianceId) override { args->allianceId = allianceId; }
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    bool Validate() override;
    // A debug grid asked while a debug war runs is refused here (CantSetWarTimeslotDuringWar)
    // and leaves the alliance's schedule as it was.
    void Execute() override;
    using WarfareOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
    States states;
};

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
