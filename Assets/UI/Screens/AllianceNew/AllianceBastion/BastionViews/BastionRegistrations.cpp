/*
 * Wires the bastion screens into the container: factories for view models and slot views, two
 * named UI states, and the predicates on alliance and war. Registration binds each maker function
 * to the container as a typed delegate; the maker runs only when that delegate is invoked,
 * resolves the services it needs and returns a new view model. Some makers also pass the
 * container's timer to Setup before they hand the model out. The predicates rest on HasAllianceFor
 * and WarStateFor, which take plain objects and find the interface by cast.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionRegistrations.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionStates.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionSubViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentSlotViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/SoldierSlotsViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackSlotViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/UpgradeSlotViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/UpgradeSlotsViewModels.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

using Tarnwick::Game::Model::Rules::IPlayInfo;
using Tarnwick::Game::Operators::IWarfareDigest;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

// Accepts either of two digest interfaces: the player digest is asked first, the war digest only
// when that cast fails. A null or unrelated object fails both casts and counts as having no
// alliance.
bool HasAllianceFor(System::Object* playerAllianceDigest) {
    if (auto* player = dynamic_cast<Services::IPlayerAllianceDigest*>(playerAllianceDigest))
        return player->get_HasAlliance();
    auto* war = dynamic_cast<Services::IWarAllianceDigest*>(playerAllianceDigest);
    return war && war->HasAlliance();
}

namespace {
// -1: no war information; else whether a war is in progress.
int WarStateFor(System::Object* warfareDigest) {
    // A null digest and one of another type both end as null here and give -1, the same as a
    // digest without information.
    auto* digest = dynamic_cast<IWarfareDigest*>(warfareDigest);
    auto* info = digest ? digest->GetInfo() : nullptr;
    return info ? (info->InWar() ? 1 : 0) : -1;
}
} // namespace

// Not the opposite of PreparingFor: without an alliance, or with war state -1, both are false.
// With an alliance, state 1 makes only this one true and state 0 only the other.
bool InWarFor(System::Object* playerAllianceDigest, System::Object* warfareDigest) {
    return HasAllianceFor(playerAllianceDigest) && WarStateFor(warfareDigest) == 1;
}
bool PreparingFor(System::Object* playerAllianceDigest, System::Object* warfareDigest) {
    return HasAllianceFor(playerAllianceDigest) && WarStateFor(warfareDigest) == 0;
}

namespace {

void ShowScheduleNow(DI::Container* c) {
    c->Resolve<ShowScheduleDialog>()->Invoke();
}
void ShowMysteryBoxesNow(DI::Container* c) {
    c->Resolve<Common::NavigateToShopMysteryBox>()->Invoke(Common::StoreFocusItem::None);
}
void ShowLeaderboardNow(DI::Container* c, ObjectRef digest) {
    c->Resolve<Common::NavigateToAllianceLeaderboard>()->Invoke(std::move(digest));
}

// The schedule and mystery-box actions have the same type, so only their order here ties each to
// its button: schedule first.
ferrox::Ref<IBastionPreparationViewModel> MakePreparation(DI::Container* c) {
    const CRef container(c);
    auto vm = BastionPreparationViewModel::New(
        c->Resolve<IWarfareDigest>(), c->Resolve<BastionMapViewModelFactory>(),
        System::Action<>::Bind(container, &ShowScheduleNow),
        System::Action<>::Bind(container, &ShowMysteryBoxesNow), c->Resolve<IPlayInfo>());
    // Setup comes after New and before the return, so no caller of the factory gets a model
    // without its timer.
    vm->Setup(c->Resolve<ClientKit::Common::ITimer>());
    return vm;
}

ferrox::Ref<IBastionWarViewModel> MakeWar(DI::Container* c) {
    const CRef container(c);
    auto vm =
        BastionWarViewModel::New(c->Resolve<IPlayInfo>(), c->Resolve<IWarfareDigest>(),
                                 c->Resolve<BastionMapViewModelFactory>(),
                                 System::Action<ObjectRef>::Bind(container, &ShowLeaderboardNow));
    vm->Setup(c->Resolve<ClientKit::Common::ITimer>());
    return vm;
}

// The caller supplies the side, the structure and the player, the container supplies the rest.
// Both ids are strings, so the compiler would not notice if they changed places.
ferrox::Ref<IStructureAttackSlotViewModel> MakeAttackSlot(DI::Container* c, bool isOpponent,
                                                          ferrox::StringRef structureId,
                                                          ferrox::StringRef playerId) {
    // Kept in a local because it is passed on and also asked for the player's alliance digest. The
    // reference cast below throws std::bad_cast if the object is no IWarfareDigest, where a
    // pointer cast would give null.
    const ObjectRef digest = c->Resolve<IWarfareDigest>();
    auto vm = StructureAttackSlotViewModel::New(
        c->Resolve<IPlayInfo>(), isOpponent, std::move(structureId), std::move(playerId), digest,
        c->Resolve<Tarnwick::Game::Operators::IBastionOrders>(),
        dynamic_cast<IWarfareDigest&>(*digest).GetPlayerAllianceDigest());
    vm->Setup(c->Resolve<ClientKit::Common::ITimer>());
    return vm;
}

ferrox::Ref<IStructureSlotsListViewModel> MakeSlotsList(DI::Container* c,
                                                        ferrox::StringRef structureId) {
    return StructureSlotsListViewModel::New(std::move(structureId), c->Resolve<IWarfareDigest>(),
                                            c->Resolve<SoldierDeploymentSlotViewModelFactory>());
}

ferrox::Ref<ISoldierDeploymentSlotViewModel>
MakeDeploySlot(DI::Container* c, ferrox::StringRef structureId, ferrox::StringRef playerId) {
    return SoldierDeploymentSlotViewModel::New(
        c->Resolve<IPlayInfo>(), std::move(structureId), std::move(playerId),
        c->Resolve<IWarfareDigest>(), c->Resolve<AssignSoldier>(), c->Resolve<AssignKeycard>());
}

ferrox::Ref<IStructureUpgradesListViewModel> MakeUpgradesList(DI::Container* c,
                                                              ferrox::StringRef structureId) {
    const ObjectRef digest = c->Resolve<IWarfareDigest>();
    return StructureUpgradesListViewModel::New(
        std::move(structureId), dynamic_cast<IWarfareDigest&>(*digest).GetPlayerAllianceDigest(),
        c->Resolve<StructureUpgradeSlotViewModelFactory>());
}

ferrox::Ref<IStructureUpgradeSlotViewModel>
MakeUpgradeSlot(DI::Container* c, ferrox::StringRef structureId, EntityRefRef candidate) {
    const ObjectRef digest = c->Resolve<IWarfareDigest>();
    auto show = ferrox::New<ShowUpgradeAction>();
    show->container = CRef(c);
    // The action keeps its own copies of both values. They have to be taken before the call to New
    // below, which moves the parameters away.
    show->structureId = structureId;
    show->candidate = candidate;
    auto vm = StructureUpgradeSlotViewModel::New(
        std::move(structureId), std::move(candidate),
        dynamic_cast<IWarfareDigest&>(*digest).GetPlayerAllianceDigest(),
        System::Action<>::Create<&ShowUpgradeAction::Run>(show));
    // The countdown and progress follow the container's timer.
    vm->Setup(c->Resolve<ClientKit::Common::ITimer>());
    return vm;
}

} // namespace

// At most one of the last two arguments is set. A rank candidate goes out as a rank with an empty
// structure, a structure candidate as an empty rank with a structure. A candidate that is neither
// leaves both empty, and the command is still invoked with the structure id.
void ShowUpgradeAction::Run() {
    auto* rank =
        dynamic_cast<Tarnwick::Game::Model::Warfare::StructureUpgradeRankRef*>(candidate.Get());
    auto* spec = dynamic_cast<Tarnwick::Game::Model::Warfare::StructureRef*>(candidate.Get());
    container->Resolve<ShowStructureUpgrade>()->Invoke(
        structureId, UpgradeRankRef(rank), rank ? StructureRefRef() : StructureRefRef(spec));
}

void BastionPreparationRegistration::Register(DI::Container* container) {
    container->Register<BastionPreparationViewModelFactory>(
        [](CRef c) { return BastionPreparationViewModelFactory::Bind(c, &MakePreparation); });
}

void AllianceBastionRegistration::Register(DI::Container* container) {
    container->Register<Common::AllianceBastionValidityPredicate>([](CRef c) {
        // Two steps: the outer callback makes the predicate, the inner function answers it and
        // resolves the digest again for each question. The ObjectRef temporary lives until the end
        // of the full expression, so it holds the digest while HasAllianceFor works on the raw
        // pointer.
        return Common::AllianceBastionValidityPredicate::Bind(c, [](DI::Container* c) {
            return HasAllianceFor(ObjectRef(c->Resolve<Services::IPlayerAllianceDigest>()).Get());
        });
    });
    container->Register<Common::AllianceStructureAttackValidityPredicate>([](CRef c) {
        // Stricter than the predicate above: an alliance alone is not enough, a war must also be
        // in progress. Without war information the answer is false.
        return Common::AllianceStructureAttackValidityPredicate::Bind(c, [](DI::Container* c) {
            return InWarFor(ObjectRef(c->Resolve<Services::IPlayerAllianceDigest>()).Get(),
                            ObjectRef(c->Resolve<IWarfareDigest>()).Get());
        });
    });
    // The name tells this IState from the others in the container. Building the state also
    // resolves "ScheduleDialogUIState", so that entry has to be registered by the time this
    // callback runs.
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString("AllianceBastionUIState"),
        [](CRef c) { return BuildAllianceBastionState(c.Get()); });
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString("StructureAttackUIState"),
        [](CRef c) { return BuildStructureAttackState(c.Get()); });
    container->Register<SoldierDeploymentSlotViewFactory>([](CRef c) {
        return SoldierDeploymentSlotViewFactory::Bind(c, [](DI::Container* c) {
            return UIIoC::Game::Common::RegistrationTools::Spawn<SoldierDeploymentSlotView>(
                CRef(c), ferrox::NewString("SoldierDeploymentSlotView"));
        });
    });
    container->Register<SoldierDeploymentSlotViewModelFactory>(
        [](CRef c) { return SoldierDeploymentSlotViewModelFactory::Bind(c, &MakeDeploySlot); });
    container->Register<StructureAttackSlotViewFactory>([](CRef c) {
        return StructureAttackSlotViewFactory::Bind(c, [](DI::Container* c) {
            return UIIoC::Game::Common::RegistrationTools::Spawn<StructureAttackSlotView>(
                CRef(c), ferrox::NewString("StructureAttackSlotView"));
        });
    });
    container->Register<StructureAttackSlotViewModelFactory>(
        [](CRef c) { return StructureAttackSlotViewModelFactory::Bind(c, &MakeAttackSlot); });
    container->Register<BastionWarViewModelFactory>(
        [](CRef c) { return BastionWarViewModelFactory::Bind(c, &MakeWar); });
    container->Register<StructureSlotsListViewModelFactory>(
        [](CRef c) { return StructureSlotsListViewModelFactory::Bind(c, &MakeSlotsList); });
    container->Register<StructureUpgradesListViewModelFactory>(
        [](CRef c) { return StructureUpgradesListViewModelFactory::Bind(c, &MakeUpgradesList); });
    container->Register<StructureUpgradeSlotViewModelFactory>(
        [](CRef c) { return StructureUpgradeSlotViewModelFactory::Bind(c, &MakeUpgradeSlot); });
    container->Register<StructureUpgradeSlotViewFactory>([](CRef c) {
        return StructureUpgradeSlotViewFactory::Bind(c, [](DI::Container* c) {
            return UIIoC::Game::Common::RegistrationTools::Spawn<StructureUpgradeSlotView>(
                CRef(c), ferrox::NewString("StructureUpgradeSlotView"));
        });
    });
}

// The header's field list is expanded a second time to record the fields, so the declared members
// and the type data cannot drift apart.
FERROX_DESCRIBE(ShowUpgradeAction){VORN_SHOWUPGRADEACTION_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(BastionPreparationRegistration) {
    // FERROX_CLASS in the header names only System::Object as the base, so the IRegistrator
    // interface has to be added to the type data by hand.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
FERROX_DESCRIBE(AllianceBastionRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void RegisterBastionRegistrationClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<ShowUpgradeAction>(image, ns);
    ferrox::RegisterClass<BastionPreparationRegistration>(image, ns);
    ferrox::RegisterClass<AllianceBastionRegistration>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
