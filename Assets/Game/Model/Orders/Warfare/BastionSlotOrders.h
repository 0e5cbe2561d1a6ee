// The orders on the soldiers of a bastion: GetBastionSlotsOrder reads the live counters of an
// alliance's bastion and of its war opponent's; SetupBastionSlotOrder posts a member's soldier
// in a structure (in a free place or in place of another member's soldier); UpdateSlotOrder
// refreshes the requester's own soldier from his player state outside a war.
#pragma once

#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"

namespace Vorn::Tarnwick::Game::Model::State::Dynamics {
// PrepareRequest takes this type by pointer and BastionDynamics by reference, so forward
// declarations are enough here. A member held by value would need the full headers.
class RedisDynamicsProvider;
}
namespace Vorn::Tarnwick::Game::Model::Warfare {
class BastionDynamics;
}

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

// One field list serves both GetBastionSlotsOrderArgs and UpdateSlotOrderArgs, so a field added
// here appears in both orders. The macro receives another macro as F: FERROX_DECLARE_FIELD turns
// each entry into a member, and a second F can describe the same entries without a second list to
// keep in step.
#define VORN_WARFARE_ALLIANCEID_ARGS_FIELDS(F)                                                     \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)

// ---- GetBastionSlotsOrder ----

class GetBastionSlotsOrderArgs final : public System::Object {
    FERROX_CLASS(GetBastionSlotsOrderArgs, System::Object)
public:
    VORN_WARFARE_ALLIANCEID_ARGS_FIELDS(FERROX_DECLARE_FIELD)
    GetBastionSlotsOrderArgs() = default;
};

// The two sides are kept in separate maps, so a key that occurs for both bastions cannot overwrite
// its counterpart.
#define VORN_GETBASTIONSLOTSORDERRESPONSE_FIELDS(F)                                                \
    F(::Vorn::ClientKit::Reference::StringMap, values, ferrox::kFieldPublic)                       \
    F(::Vorn::ClientKit::Reference::StringMap, valuesOpponent, ferrox::kFieldPublic)

class GetBastionSlotsOrderResponse final : public WarfareOrderResponse {
    FERROX_CLASS(GetBastionSlotsOrderResponse, WarfareOrderResponse)
public:
    VORN_GETBASTIONSLOTSORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    GetBastionSlotsOrderResponse() = default;
    // Runs the base setup and nothing more. Neither map is created here, so code that reads the
    // response has to expect both of them unset.
    void Ctor() { WarfareOrderResponse::Ctor(); }
    static ferrox::Ref<GetBastionSlotsOrderResponse> New();
};

#define VORN_GETBASTIONSLOTSORDER_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::GetBastionSlotsOrderArgs>, args, \
      ferrox::kFieldPublic)

// This is the one order of the header that does not implement IMyAllianceOrder. It has no
// SetMyAllianceId, so the alliance is the one named in the args.
class GetBastionSlotsOrder final : public WarfareOrder {
    FERROX_CLASS(GetBastionSlotsOrder, WarfareOrder)
public:
    VORN_GETBASTIONSLOTSORDER_FIELDS(FERROX_DECLARE_FIELD)
    using Args = GetBastionSlotsOrderArgs;
    // Working data of one run, as opposed to args, which carry the request. States is not part of
    // the FIELDS list above, so it does not become a described field of the class.
    struct States {
        ferrox::StringRef requesterPlayerId;
        AllianceRulesRef allianceRules;
        AllianceRulesRef opponentAllianceRules;
        // A plain pointer that owns nothing. The ObjectRef beside it can hold the same object as a
        // handle; SetWarTimeslotsOrder fills the two together in one callback, and a change to one
        // should be matched in the other.
        ClientKit::Reference::IReference* reference = nullptr;
        ferrox::ObjectRef referenceObject;
    };
    GetBastionSlotsOrder() = default;
    void Ctor();
    static ferrox::Ref<GetBastionSlotsOrder> New(ferrox::StringRef allianceId);
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    // Decides on the loaded states before Execute works on them, and its boolean result goes with
    // the validation code stored for the response.
    bool Validate() override;
    // Without a loaded alliance the result's values stay absent.
    void Execute(ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> executor,
                 ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory) override;
    using WarfareOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
    // Adds the bastion's keys to the counter set's read batch (the provider is not used).
    static void PrepareRequest(Model::State::Dynamics::RedisDynamicsProvider* provider,
                               Model::Warfare::BastionDynamics& bastionDynamics,
                               W::BastionState* bastion);
    // Public, because the pipeline callbacks of these orders are free-standing lambdas that
    // receive the order as an argument and write into its states.
    States states;
};

// ---- SetupBastionSlotOrder ----

#define VORN_SETUPBASTIONSLOTORDERARGS_FIELDS(F)                                                   \
    F(ferrox::StringRef, requesterPlayerId, ferrox::kFieldPublic)                                  \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, replacementPlayerId, ferrox::kFieldPublic)                                \
    F(ferrox::StringRef, targetPlayerId, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)

class SetupBastionSlotOrderArgs final : public System::Object {
    FERROX_CLASS(SetupBastionSlotOrderArgs, System::Object)
public:
    // The requesterPlayerId declared here is the value named in the request. States has a field of
    // the same name, and the two are separate: assigning one does not change the other.
    VORN_SETUPBASTIONSLOTORDERARGS_FIELDS(FERROX_DECLARE_FIELD)
    SetupBastionSlotOrderArgs() = default;
};

#define VORN_SETUPBASTIONSLOTORDER_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::SetupBastionSlotOrderArgs>,      \
      args, ferrox::kFieldPublic)

// FERROX_CLASS names only WarfareOrder as the base. The interface is a second C++ base that the
// runtime description has to be told about separately, as AssignKeycardOrder does with
// AddInterface.
class SetupBastionSlotOrder final : public WarfareOrder, public IMyAllianceOrder {
    FERROX_CLASS(SetupBastionSlotOrder, WarfareOrder)
public:
    VORN_SETUPBASTIONSLOTORDER_FIELDS(FERROX_DECLARE_FIELD)
    using Args = SetupBastionSlotOrderArgs;
    // The replacement player and the target player each have a pair of entries, play rules and
    // ally state. Code that handles one of them must take both entries from the same pair, or it
    // would judge one member by the other's data.
    struct States {
        ferrox::StringRef requesterPlayerId;
        ClientKit::Reference::IReference* reference = nullptr;
        ferrox::ObjectRef referenceObject;
        ferrox::StringRef allianceId;
        AllyStateRef requesterAllyState;
        AllianceRulesRef allianceRules;
        PlayRulesRef replacementPlayerRules;
        PlayRulesRef targetPlayerRules;
        AllyStateRef replacementAllyState;
        AllyStateRef targetAllyState;
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceBastionChangedPush>
            allianceBastionChangedPush;
    };
    SetupBastionSlotOrder() = default;
    void Ctor();
    static ferrox::Ref<SetupBastionSlotOrder> New(ferrox::StringRef requesterPlayerId,
                                                  ferrox::StringRef allianceId,
                                                  ferrox::StringRef replacementPlayerId,
                                                  ferrox::StringRef targetPlayerId,
                                                  ferrox::StringRef structureId);
    // Overwrites the alliance id already in the args. It dereferences args, so it can only be
    // called once the args object has been created.
    void SetMyAllianceId(ferrox::StringRef allianceId) override { args->allianceId = allianceId; }
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    bool Validate() override;
    // Declaring an Execute here hides the base overloads of that name. The using line below brings
    // them back, so the overload with executor and factory can still be called through this type.
    void Execute() override;
    using WarfareOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
    States states;
};

// ---- UpdateSlotOrder ----

class UpdateSlotOrderArgs final : public System::Object {
    FERROX_CLASS(UpdateSlotOrderArgs, System::Object)
public:
    VORN_WARFARE_ALLIANCEID_ARGS_FIELDS(FERROX_DECLARE_FIELD)
    UpdateSlotOrderArgs() = default;
};

#define VORN_UPDATESLOTORDER_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::UpdateSlotOrderArgs>, args,      \
      ferrox::kFieldPublic)

// The args carry an alliance id but no player id, so a caller cannot point this order at another
// member's soldier. The player comes from the requester's state.
class UpdateSlotOrder final : public WarfareOrder, public IMyAllianceOrder {
    FERROX_CLASS(UpdateSlotOrder, WarfareOrder)
public:
    VORN_UPDATESLOTORDER_FIELDS(FERROX_DECLARE_FIELD)
    using Args = UpdateSlotOrderArgs;
    // Unlike the States of the two orders above, this one keeps no pointer to the reference data.
    // A step that needs it has to reach it in another way or add the pointer together with its
    // handle.
    struct States {
        ferrox::StringRef requesterPlayerId;
        ferrox::StringRef allianceId;
        PlayRulesRef requesterRules;
        AllianceRulesRef allianceRules;
        AllyStateRef requesterAllyState;
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceBastionChangedPush>
            allianceBastionChangedPush;
    };
    UpdateSlotOrder() = default;
    void Ctor();
    static ferrox::Ref<UpdateSlotOrder> New(ferrox::StringRef allianceId);
    // Replaces the id in the args, not the one in states. The two can differ until the pipeline
    // has loaded the alliance.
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

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
