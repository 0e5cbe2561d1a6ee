// The orders on the structures of a bastion: UpgradeStructureOrder buys the next rank of a
// structure's upgrade and SpecializeStructureOrder turns a warehouse into a specialised
// structure, both paid with the alliance's funds as a timed activity and told to all members;
// CheckDurablesOrder tells the members that the bastion changed when an activity finished.
#pragma once

#include "Game/Model/Orders/Warfare/BastionSlotOrders.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

// One list, expanded twice: FERROX_DECLARE_FIELD makes the members in the class, and
// FERROX_RECORD_FIELD describes them to the runtime in the source file. Change fields here only,
// so that the two cannot differ.
#define VORN_UPGRADESTRUCTUREORDERARGS_FIELDS(F)                                                   \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)                                        \
    F(ferrox::StringRef, upgradeId, ferrox::kFieldPublic)

// upgradeId names the wanted rank itself, not the upgrade in general: Validate looks it up as a
// StructureUpgradeRankRef.
class UpgradeStructureOrderArgs final : public System::Object {
    FERROX_CLASS(UpgradeStructureOrderArgs, System::Object)
public:
    VORN_UPGRADESTRUCTUREORDERARGS_FIELDS(FERROX_DECLARE_FIELD)
    UpgradeStructureOrderArgs() = default;
};

// structureId is the structure to be changed, specializedStructureId an entry of the reference
// data whose category has to be Specialized.
#define VORN_SPECIALIZESTRUCTUREORDERARGS_FIELDS(F)                                                \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)                                        \
    F(ferrox::StringRef, specializedStructureId, ferrox::kFieldPublic)

class SpecializeStructureOrderArgs final : public System::Object {
    FERROX_CLASS(SpecializeStructureOrderArgs, System::Object)
public:
    VORN_SPECIALIZESTRUCTUREORDERARGS_FIELDS(FERROX_DECLARE_FIELD)
    SpecializeStructureOrderArgs() = default;
};

// What both purchase orders load and make.
struct StructurePurchaseStates {
    // Filled by the requester step; the push is made with this id.
    ferrox::StringRef requesterPlayerId;
    ferrox::StringRef allianceId;
    // Null is answered with AllianceDoesNotExist in Validate; Execute reads it only after that
    // test.
    AllianceRulesRef allianceRules;
    // Null stands for a requester who is no member, and both orders refuse him.
    AllyStateRef requesterAllyState;
    // Made by Execute and empty before it; onRegisterTargets broadcasts only when it is there.
    ferrox::Ref<
        ::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceBastionStructureUpgradeStartPush>
        upgradeStartPush;
};

#define VORN_UPGRADESTRUCTUREORDER_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::UpgradeStructureOrderArgs>,      \
      args, ferrox::kFieldPublic)

// The upgrade id has to name a rank with a grade in the reference data before the alliance rules
// judge the purchase.
class UpgradeStructureOrder final : public WarfareOrder, public IMyAllianceOrder {
    FERROX_CLASS(UpgradeStructureOrder, WarfareOrder)
public:
    VORN_UPGRADESTRUCTUREORDER_FIELDS(FERROX_DECLARE_FIELD)
    using Args = UpgradeStructureOrderArgs;
    using States = StructurePurchaseStates;
    UpgradeStructureOrder() = default;
    // Makes args, so it must run before an argument is set, SetMyAllianceId included; New takes
    // care of that.
    void Ctor();
    static ferrox::Ref<UpgradeStructureOrder>
    New(ferrox::StringRef allianceId, ferrox::StringRef structureId, ferrox::StringRef upgradeId);
    // Replaces the id given to New. It has to come before the pipeline runs, or states would hold
    // another alliance than args names.
    void SetMyAllianceId(ferrox::StringRef allianceId) override { args->allianceId = allianceId; }
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    // Must have passed before Execute, which uses the alliance rules without a null test.
    bool Validate() override;
    // Declaring this form would hide the base's other Execute overloads; the using line below
    // keeps them callable.
    void Execute() override;
    using WarfareOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
    States states;
};

#define VORN_SPECIALIZESTRUCTUREORDER_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::SpecializeStructureOrderArgs>,   \
      args, ferrox::kFieldPublic)

// Shares StructurePurchaseStates with the upgrade order, so one template loads both and one helper
// makes their push.
class SpecializeStructureOrder final : public WarfareOrder, public IMyAllianceOrder {
    FERROX_CLASS(SpecializeStructureOrder, WarfareOrder)
public:
    VORN_SPECIALIZESTRUCTUREORDER_FIELDS(FERROX_DECLARE_FIELD)
    using Args = SpecializeStructureOrderArgs;
    using States = StructurePurchaseStates;
    SpecializeStructureOrder() = default;
    void Ctor();
    static ferrox::Ref<SpecializeStructureOrder> New(ferrox::StringRef allianceId,
                                                     ferrox::StringRef structureId,
                                                     ferrox::StringRef specializedStructureId);
    void SetMyAllianceId(ferrox::StringRef allianceId) override { args->allianceId = allianceId; }
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    // After the member and eligibility tests it answers InvalidArgs for a target that is not of
    // the category Specialized, before the rules are asked about the structure.
    bool Validate() override;
    // Changes the structure first and makes the push after it, as the push reports the funds and
    // durables that are left.
    void Execute() override;
    using WarfareOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
    States states;
};

// Carries the alliance id alone, since the push concerns the bastion as a whole and names no
// structure.
class CheckDurablesOrderArgs final : public System::Object {
    FERROX_CLASS(CheckDurablesOrderArgs, System::Object)
public:
    VORN_WARFARE_ALLIANCEID_ARGS_FIELDS(FERROX_DECLARE_FIELD)
    CheckDurablesOrderArgs() = default;
};

#define VORN_CHECKDURABLESORDER_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::CheckDurablesOrderArgs>, args,   \
      ferrox::kFieldPublic)

class CheckDurablesOrder final : public WarfareOrder, public IMyAllianceOrder {
    FERROX_CLASS(CheckDurablesOrder, WarfareOrder)
public:
    VORN_CHECKDURABLESORDER_FIELDS(FERROX_DECLARE_FIELD)
    using Args = CheckDurablesOrderArgs;
    // A set of its own instead of the purchase one: it has no ally state, as membership is looked
    // up through the alliance rules.
    struct States {
        ferrox::StringRef requesterPlayerId;
        // The name that the group step reports, used for the broadcast and written into the push.
        ferrox::StringRef allianceId;
        PlayRulesRef requesterRules;
        AllianceRulesRef allianceRules;
        bool isSoftLocked = false;
        // Stays empty when Execute makes no push, and then nothing is broadcast.
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceBastionChangedPush>
            allianceBastionChangedPush;
    };
    CheckDurablesOrder() = default;
    void Ctor();
    static ferrox::Ref<CheckDurablesOrder> New(ferrox::StringRef allianceId);
    void SetMyAllianceId(ferrox::StringRef allianceId) override { args->allianceId = allianceId; }
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    // The alliance named must exist and hold the requester: the check broadcasts on that
    // alliance's channel.
    bool Validate() override;
    void Execute() override;
    using WarfareOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;
    States states;
};

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
