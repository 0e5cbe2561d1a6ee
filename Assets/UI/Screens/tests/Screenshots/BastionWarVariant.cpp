/*
 * Shows the alliance war screens with real view models over a scripted war world, and hands back a
 * cleanup function for each. ScriptedWarScene owns the world and supplies the factories for the
 * map, preparation and war models; their lambdas capture nothing and find the scene again through
 * the log's context pointer. Each Show function builds a scene, wires a view model to it and binds
 * the caller's view, and its closure keeps the scene alive until the view is unbound. Spawned item
 * views go through one static spawner slot, so only one of the variants that use it can be open at
 * a time.
 */
#include "BastionWarVariant.h"

#include "PostAttackDialogHost.h"
#include "ScriptedWarScene.h"
#include "ViewTestModels.h"

#include "MemoryDynamicsStore.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionSubViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentSlotViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/SoldierSlotsViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/UpgradeSlotViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/UpgradeSlotsViewModels.h"
#include "WarDigestTestSupport.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace Vorn::Tarnwick::Game::Operators::Tests {
// Declared by hand here, so the signature and namespace must match the definition or the program
// fails to link.
void RegisterDigestQueue(ferrox::Image& image);
} // namespace Vorn::Tarnwick::Game::Operators::Tests
void RegisterAllianceBastionTestDoubles(ferrox::Image& image);

namespace Screenshots {

namespace Bastion = Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion;
namespace T = Bastion::Tests;
namespace Doubles = Bastion::ViewTests;
using Vorn::Tarnwick::Game::Model::Rules::Tests::S;

// Members are initialised in the order the class declares them, not the order written here, so
// world has to be declared ahead of markers, which reads its digest and rules.
ScriptedWarScene::ScriptedWarScene(bool war)
    : world(war, false, true), markers{ferrox::New<T::ShellLog>(), world.Digest(), world.Rules()},
      markerFactory(ferrox::New<T::MarkerFactory>()), log(ferrox::New<T::ShellLog>()) {
    // Both pointers lead back into this object, so a scene must stay at one address for as long as
    // a factory may run. The Show functions ensure this by creating it with make_shared and never
    // copying it.
    markerFactory->markers = &markers;
    log->context = this;
}

// The lambda has no captures; everything it needs arrives through the bound marker factory, whose
// markers field gives the digest and rules. Each call makes a new map model, with item models
// coming from the same factory.
ferrox::Ref<Bastion::BastionMapViewModelFactory> ScriptedWarScene::Maps() {
    return Bastion::BastionMapViewModelFactory::Bind(markerFactory, [](T::MarkerFactory* f) {
        return ferrox::Ref<Bastion::IBastionMapViewModel>(Bastion::BastionMapViewModel::New(
            f->markers->digest,
            Bastion::BastionMapItemViewModelFactory::Create<&T::MarkerFactory::Make>(
                ferrox::Ref<T::MarkerFactory>(f)),
            f->markers->rules));
    });
}

// Gets the scene back from the log's untyped context, so the log bound here must be one whose
// context was set by the constructor. The two log actions stand in for the screens that the
// buttons would open.
ferrox::Ref<Bastion::BastionPreparationViewModelFactory> ScriptedWarScene::Preparation() {
    return Bastion::BastionPreparationViewModelFactory::Bind(log, [](T::ShellLog* l) {
        auto* scene = static_cast<ScriptedWarScene*>(l->context);
        auto vm = Bastion::BastionPreparationViewModel::New(
            scene->world.Digest(), scene->Maps(), l->Action("schedule"), l->Action("boxes"),
            scene->world.Rules());
        // Setup hands over the world's timer before the model leaves the factory, so the screen
        // receives one that is ready to bind.
        vm->Setup(scene->world.d.timer);
        return ferrox::Ref<Bastion::IBastionPreparationViewModel>(vm);
    });
}

// Works like Preparation, with the war model in its place. The action it is given does nothing,
// since no picture follows it.
ferrox::Ref<Bastion::BastionWarViewModelFactory> ScriptedWarScene::War() {
    return Bastion::BastionWarViewModelFactory::Bind(log, [](T::ShellLog* l) {
        auto* scene = static_cast<ScriptedWarScene*>(l->context);
        auto vm = Bastion::BastionWarViewModel::New(
            scene->world.Rules(), scene->world.Digest(), scene->Maps(),
            System::Action<ferrox::Ref<System::Object>>::Static(
                [](ferrox::Ref<System::Object>) {}));
        vm->Setup(scene->world.d.timer);
        return ferrox::Ref<Bastion::IBastionWarViewModel>(vm);
    });
}

namespace TARNWICK_TEST_UNIT {
namespace {

// The view factories are made from plain functions without state, so the current spawner has to
// live where those functions can reach it. Setting it to null in the cleanup also releases
// whatever the caller's function captured.
SpawnView& Spawner() {
    static SpawnView spawn;
    return spawn;
}

// Passes the prefab name as both arguments and returns null when no spawner is set. The cast to V
// is unchecked: the name and the type must agree, which is why the wrappers below fix them in
// pairs.
template <class V> ferrox::Ref<V> SpawnItem(const char* prefab) {
    System::Object* made = Spawner() ? Spawner()(prefab, prefab) : nullptr;
    return ferrox::Ref<V>(static_cast<V*>(made));
}

ferrox::Ref<Bastion::BastionMapItemView> SpawnMarker() {
    return SpawnItem<Bastion::BastionMapItemView>("BastionMapItemView");
}
ferrox::Ref<Bastion::SoldierDeploymentSlotView> SpawnDeploymentSlot() {
    return SpawnItem<Bastion::SoldierDeploymentSlotView>("SoldierDeploymentSlotView");
}
ferrox::Ref<Bastion::StructureUpgradeSlotView> SpawnUpgradeSlot() {
    return SpawnItem<Bastion::StructureUpgradeSlotView>("StructureUpgradeSlotView");
}
ferrox::Ref<Bastion::StructureAttackSlotView> SpawnAttackSlot() {
    return SpawnItem<Bastion::StructureAttackSlotView>("StructureAttackSlotView");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

void RegisterBastionWarVariantClasses(ferrox::Image& image) {
    using namespace TARNWICK_TEST_UNIT;
    namespace R = Vorn::Tarnwick::Game::Model::Rules::Tests;
    namespace O = Vorn::Tarnwick::Game::Operators::Tests;
    constexpr const char* rules = "Vorn.Tarnwick.Game.Model.Rules.Tests";
    ferrox::RegisterClass<R::TestClock>(image, rules);
    ferrox::RegisterClass<R::EventLog>(image, rules);
    ferrox::RegisterClass<R::TutorialDriver>(image, rules);
    Vorn::Tarnwick::Game::Model::State::Testing::RegisterDynamicsStoreClasses(image);
    constexpr const char* digest = "Vorn.Tarnwick.Game.Operators.Tests";
    ferrox::RegisterClass<O::TestOp>(image, digest);
    ferrox::RegisterClass<O::FakeDigest>(image, digest);
    ferrox::RegisterClass<O::FakeOrders>(image, digest);
    ferrox::RegisterClass<O::SteppedTimer>(image, digest);
    ferrox::RegisterClass<O::Recorder>(image, digest);
    O::RegisterDigestQueue(image);
    ::RegisterAllianceBastionTestDoubles(image);
    T::RegisterPostAttackDialogHost(image);
}

std::function<void()> ShowWarBastionMap(Bastion::AllianceBastionScreenView& view, SpawnView spawn,
                                        bool zoomedIn) {
    using namespace TARNWICK_TEST_UNIT;
    Spawner() = std::move(spawn);
    // A world with the war running, unlike the deployment variant, which passes false. It is
    // shared so that the cleanup closure can hold it at a fixed address.
    auto scene = std::make_shared<ScriptedWarScene>(true);
    auto provider = ferrox::New<Doubles::TestDragProvider>();
    // The screen gets both sub-view factories and takes its rules and digest from the same world
    // they use, so the screen and its sub-views agree on the state of the war.
    auto screen = Bastion::AllianceBastionScreenViewModel::New(
        scene->world.Digest(), nullptr, scene->Preparation(), scene->War(),
        scene->log->EnableScreen(), scene->log->Action("landing page"),
        scene->log->Action("profile"), scene->log->Action("back"), scene->log->Action("help"),
        scene->world.Rules());
    ferrox::Ref<Bastion::AllianceBastionScreenView> self(&view);
    self->Setup(provider, Bastion::BastionMapItemViewFactory::Static(&SpawnMarker), nullptr);
    self->set_viewModel(screen);
    // The map looked for here is the one in the war sub-view, not the preparation one. If it is
    // missing, the test is marked as failed but the function goes on, so the caller still gets a
    // working cleanup.
    ferrox::Ref<Bastion::BastionMapView> mapView =
        self->bastionWarView ? self->bastionWarView->bastionView : nullptr;
    if (!mapView) {
        ADD_FAILURE() << "the screen has no war map";
    } else {
        // Measured now rather than a frame later, so that the pinch starts from the opening zoom.
        if (mapView->delayCall)
            mapView->delayCall->Clear();
        mapView->DefineMoveScaleParams();
        // The pinch needs a handler in the provider's twin field; without one the map stays at its
        // opening zoom.
        if (zoomedIn && provider->twin) {
            namespace Ngui = Vorn::Tarnwick::UIIoC::Common::Views::NguiComponents;
            // The finger gap is 100 at one position and 4900 at the other, far more than a gentle
            // pinch, so the zoom is carried to its upper limit.
            Ngui::TouchDelta a{{100.0f, 100.0f}, {100.0f, 100.0f}};
            Ngui::TouchDelta wide{{5000.0f, 100.0f}, {200.0f, 100.0f}};
            provider->twin->Invoke(a, wide);
        }
    }
    // The scene is not used in the body but must be captured: the view models reach it through raw
    // pointers, and it has to outlast their destruction.
    return [self, screen, scene] {
        self->set_viewModel(nullptr);
        screen->Destroy();
        Spawner() = nullptr;
    };
}

std::function<void()> ShowWarDeployment(Bastion::StructureDeploymentView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    Spawner() = std::move(spawn);
    auto scene = std::make_shared<ScriptedWarScene>(false);
    // Factories nest two deep: the outer one makes the slot list for a structure id, the inner one
    // a slot for each soldier id and player id. Neither lambda captures, so the inner factory is
    // bound to the log again and casts the context a second time.
    auto slots = Bastion::StructureSlotsListViewModelFactory::Bind(
        scene->log, [](T::ShellLog* l, ferrox::StringRef structureId) {
            auto* s = static_cast<ScriptedWarScene*>(l->context);
            auto items = Bastion::SoldierDeploymentSlotViewModelFactory::Bind(
                ferrox::Ref<T::ShellLog>(l),
                [](T::ShellLog* l, ferrox::StringRef id, ferrox::StringRef playerId) {
                    auto* s = static_cast<ScriptedWarScene*>(l->context);
                    return ferrox::Ref<Bastion::ISoldierDeploymentSlotViewModel>(
                        Bastion::SoldierDeploymentSlotViewModel::New(
                            s->world.Rules(), id, playerId, s->world.Digest(),
                            Bastion::AssignSoldier::Static(
                                [](ferrox::StringRef, ferrox::StringRef) {}),
                            Bastion::AssignKeycard::Static(
                                [](ferrox::StringRef, ferrox::StringRef) {})));
                });
            return ferrox::Ref<Bastion::IStructureSlotsListViewModel>(
                Bastion::StructureSlotsListViewModel::New(structureId, s->world.Digest(), items));
        });
    // The same nesting for upgrades, except that the items take the world's player rather than its
    // rules, and a click is recorded by the log's action.
    auto upgrades = Bastion::StructureUpgradesListViewModelFactory::Bind(
        scene->log, [](T::ShellLog* l, ferrox::StringRef structureId) {
            auto* s = static_cast<ScriptedWarScene*>(l->context);
            auto items = Bastion::StructureUpgradeSlotViewModelFactory::Bind(
                ferrox::Ref<T::ShellLog>(l),
                [](T::ShellLog* l, ferrox::StringRef id, Bastion::EntityRefRef candidate) {
                    auto* s = static_cast<ScriptedWarScene*>(l->context);
                    return ferrox::Ref<Bastion::IStructureUpgradeSlotViewModel>(
                        Bastion::StructureUpgradeSlotViewModel::New(
                            id, candidate, s->world.d.player, l->Action("upgrade")));
                });
            return ferrox::Ref<Bastion::IStructureUpgradesListViewModel>(
                Bastion::StructureUpgradesListViewModel::New(structureId, s->world.d.player,
                                                             items));
        });
    // The id names the player's own structure; an id unknown to the scripted digest would leave
    // the screen without its subject.
    auto vm = Bastion::StructureDeploymentViewModel::New(
        S("str_1"), scene->world.Digest(), scene->log->Action("landing page"), slots, upgrades,
        scene->log->Action("bastion"), scene->log->Action("profile"), scene->log->Action("back"),
        scene->world.Rules(), scene->world.d.timer);
    ferrox::Ref<Bastion::StructureDeploymentView> self(&view);
    // The slot factories have to be in place before the view model is set, as binding is what
    // calls for the slots.
    self->Setup(Bastion::SoldierDeploymentSlotViewFactory::Static(&SpawnDeploymentSlot), nullptr,
                Bastion::StructureUpgradeSlotViewFactory::Static(&SpawnUpgradeSlot), nullptr);
    self->set_viewModel(vm);
    return [self, vm, scene] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Spawner() = nullptr;
    };
}

std::function<void()> ShowWarAttack(Bastion::StructureAttackView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    Spawner() = std::move(spawn);
    auto scene = std::make_shared<ScriptedWarScene>(true);
    // Receives the attack command in place of a dialog, so choosing an attack in this variant
    // opens nothing.
    auto picker = ferrox::New<T::AttackPicker>();
    auto vm = Bastion::StructureAttackViewModel::New(
        scene->world.Rules(), S("str_4"), true, scene->world.Digest(),
        T::SlotFactory(scene->world, nullptr), scene->log->MessageDialog(),
        scene->log->Action("landing page"), scene->log->Action("back"),
        Bastion::AttackCommand::Create<&T::AttackPicker::Take>(picker),
        scene->log->Action("bastion"), scene->log->EnableScreen(),
        System::Action<ferrox::Ref<System::Object>>::Static([](ferrox::Ref<System::Object>) {}));
    vm->Setup(scene->world.d.timer);
    ferrox::Ref<Bastion::StructureAttackView> self(&view);
    // Slots are made through the spawner but given back through this disposer, which destroys them
    // and tolerates a null slot, as SpawnItem can return one.
    self->Setup(Bastion::StructureAttackSlotViewFactory::Static(&SpawnAttackSlot),
                Bastion::StructureAttackSlotViewDisposer::Static(
                    [](ferrox::Ref<Bastion::StructureAttackSlotView> slot) {
                        if (slot)
                            slot->Destroy();
                    }),
                nullptr, nullptr);
    self->set_viewModel(vm);
    return [self, vm, scene, picker] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Spawner() = nullptr;
    };
}

// Needs no spawner, as the dialog view comes from the caller. It builds the attack model without a
// view, chooses a soldier and presses the select button, so the dialog is opened by the same path
// as in play.
std::function<void()> ShowWarPostAttack(Bastion::PostAttackDialog& view) {
    using namespace TARNWICK_TEST_UNIT;
    auto scene = std::make_shared<ScriptedWarScene>(true);
    ferrox::Ref<Bastion::PostAttackDialog> shown(&view);
    // The host asks this function for its view and gets the caller's own instead of a new one.
    auto host = T::PostAttackDialogHost::New(scene->world.Rules(), scene->world.Digest(),
                                             scene->log->EnableScreen(), [shown] { return shown; });
    // The view belongs to the caller, so the host must leave it standing when the dialog closes.
    host->destroysViews = false;
    auto vm = Bastion::StructureAttackViewModel::New(
        scene->world.Rules(), S("str_4"), true, scene->world.Digest(),
        T::SlotFactory(scene->world, nullptr), scene->log->MessageDialog(),
        scene->log->Action("landing page"), scene->log->Action("back"), host->Command(),
        scene->log->Action("bastion"), scene->log->EnableScreen(),
        System::Action<ferrox::Ref<System::Object>>::Static([](ferrox::Ref<System::Object>) {}));
    vm->Setup(scene->world.d.timer);
    // The choice has to come before the click, which acts on the selected index. Index 0 is the
    // first slot. The cast is to a reference, so a holder of another type throws std::bad_cast
    // instead of failing silently.
    dynamic_cast<Bastion::IndexHolder&>(*vm->selectedIndex()).set_value(0);
    vm->ClickSelectAction();
    // The click runs straight through to the host, so a model that is still null here means the
    // command never reached it.
    if (!host->model)
        ADD_FAILURE() << "the host opened no dialog";
    // The dialog closes before the attack model that opened it is destroyed, and the scene
    // outlives both.
    return [host, vm, scene] {
        host->CloseDialog();
        vm->Destroy();
    };
}

} // namespace Screenshots
