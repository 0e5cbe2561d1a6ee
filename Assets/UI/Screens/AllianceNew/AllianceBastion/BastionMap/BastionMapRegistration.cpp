/*
 * Binds the bastion map's factories to the container and decides where a tap on a marker leads.
 * Each registration lambda binds a free function to the container, so view models and views are
 * built only when a factory is invoked. MakeItem builds a marker together with a MapTapAction that
 * stores the target picked by ChooseMapTapTarget and travels inside the marker's System::Action.
 * On a tap the marker invokes that action, and Run switches on the stored target and invokes the
 * matching navigation command.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapRegistration.h"

#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace W = Tarnwick::Game::Model::Warfare;
using Tarnwick::Game::Operators::IWarfareDigest;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

// Only the attack command is told the side, because ChooseMapTapTarget sends every opponent
// structure there and the two deployment targets are left for own structures. A target outside the
// three cases does nothing.
void MapTapAction::Run() {
    switch (target) {
    case MapTapTarget::Attack:
        container->Resolve<Common::NavigateToStructureAttack>()->Invoke(isOpponent, structureId);
        break;
    case MapTapTarget::HQDeployment:
        container->Resolve<Common::NavigateToHQDeployment>()->Invoke(structureId);
        break;
    case MapTapTarget::StructureDeployment:
        container->Resolve<Common::NavigateToStructureDeployment>()->Invoke(structureId);
        break;
    }
}

MapTapTarget ChooseMapTapTarget(System::Object* warfareDigest, ferrox::StringRef structureId,
                                bool inWar, bool isOpponent) {
    if (inWar || isOpponent)
        return MapTapTarget::Attack;
    // Reached only for an own structure outside a war, hence the fixed false for the side. Missing
    // war info and a missing record both end up as a null record and so in StructureDeployment.
    W::IWarfareInfo* info = WarDigestOf(warfareDigest).GetInfo();
    auto record = info ? info->GetStructureInfo(false, structureId) : nullptr;
    return record && record->structureCategory == W::StructureCategory::HQ
               ? MapTapTarget::HQDeployment
               : MapTapTarget::StructureDeployment;
}

namespace {

ferrox::Ref<IBastionMapItemViewModel> MakeItem(DI::Container* c, ferrox::StringRef structureId,
                                               bool inWar, bool isOpponent) {
    const ObjectRef digest = c->Resolve<IWarfareDigest>();
    // The action is an object of its own because the delegate made from it is used long after this
    // function has returned.
    auto tap = ferrox::New<MapTapAction>();
    tap->container = CRef(c);
    // The target is worked out once, when the marker is made, and Run does not look at the war
    // state again.
    tap->target = ChooseMapTapTarget(digest.Get(), structureId, inWar, isOpponent);
    tap->isOpponent = isOpponent;
    // This copy has to be taken before structureId is moved into the view model below.
    tap->structureId = structureId;
    const ferrox::StringRef player = OwnPlayerId(WarDigestOf(digest.Get()));
    return BastionMapItemViewModel::New(digest, std::move(structureId), isOpponent,
                                        System::Action<>::Create<&MapTapAction::Run>(tap),
                                        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
                                        player);
}

// The map gets the marker factory rather than finished markers, since it makes them itself from
// the structure records it reads.
ferrox::Ref<IBastionMapViewModel> MakeMap(DI::Container* c) {
    return BastionMapViewModel::New(c->Resolve<IWarfareDigest>(),
                                    c->Resolve<BastionMapItemViewModelFactory>(),
                                    c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>());
}

// Made with no parent: the map puts each marker under its structure's anchor.
ferrox::Ref<BastionMapItemView> MakeItemView(DI::Container* c) {
    return WarViews::SpawnWithoutParent<BastionMapItemView>(*c, "BastionMapItemView");
}

} // namespace

// MakeMap resolves the marker factory when a map is made, not here, so these three registrations
// do not depend on each other's order.
void BastionMapRegistration::Register(DI::Container* container) {
    container->Register<BastionMapItemViewModelFactory>(
        [](CRef c) { return BastionMapItemViewModelFactory::Bind(c, &MakeItem); });
    container->Register<BastionMapViewModelFactory>(
        [](CRef c) { return BastionMapViewModelFactory::Bind(c, &MakeMap); });
    container->Register<BastionMapItemViewFactory>(
        [](CRef c) { return BastionMapItemViewFactory::Bind(c, &MakeItemView); });
}

FERROX_DESCRIBE(MapTapAction){
    VORN_MAPTAPACTION_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(BastionMapRegistration) {
    // FERROX_CLASS names only System::Object as the base, so the registrator interface is added to
    // the description by hand.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void RegisterBastionMapRegistrationClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    // MapTapAction has a field of this enum type, so the enum is listed first.
    ferrox::RegisterEnum<MapTapTarget>(image, ns);
    ferrox::RegisterClass<MapTapAction>(image, ns);
    ferrox::RegisterClass<BastionMapRegistration>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
