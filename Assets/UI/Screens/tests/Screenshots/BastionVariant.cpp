/*
 * Fills the alliance base screen with a preparation map of twelve structures made from view-model
 * doubles and, on request, pinches it open. ShowBastionMap stores the caller's spawner in a static
 * slot that the marker factory reads, then binds the screen, measures the map and sends the pinch.
 * The function it returns unbinds the view, destroys the doubles and empties the slot, so one
 * variant has to be closed before the next is shown.
 */
#include "BastionVariant.h"

#include "ViewTestModels.h"

#include "Game/Model/Warfare/WarfareRecords.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionSubViews.h"
#include "ferrox/corlib/System/Strings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace Screenshots {

namespace Bastion = Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion;
namespace Doubles = Bastion::ViewTests;

namespace TARNWICK_TEST_UNIT {
namespace {

SpawnView& MarkerSpawner() {
    static SpawnView spawn;
    return spawn;
}

// An empty slot yields a null marker. The cast is unchecked, so the spawner must return a
// BastionMapItemView for this name.
ferrox::Ref<Bastion::BastionMapItemView> SpawnMarker() {
    System::Object* made =
        MarkerSpawner() ? MarkerSpawner()("BastionMapItemView", "BastionMapItemView") : nullptr;
    return ferrox::Ref<Bastion::BastionMapItemView>(
        static_cast<Bastion::BastionMapItemView*>(made));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

void RegisterBastionVariantClasses(ferrox::Image& image) {
    using namespace TARNWICK_TEST_UNIT;
    Doubles::RegisterBastionViewTestClasses(image);
}

std::function<void()> ShowBastionMap(Bastion::AllianceBastionScreenView& view, SpawnView spawn,
                                     bool zoomedIn) {
    using namespace TARNWICK_TEST_UNIT;
    MarkerSpawner() = std::move(spawn);
    auto provider = ferrox::New<Doubles::TestDragProvider>();
    auto map = ferrox::New<Doubles::TestMap>();
    const char* const own[] = {"HQ", "ARMORY", "LAB", "VAULT", "RADAR", "DOCKS"};
    const char* const theirs[] = {"HQ", "BUNKER", "TOWER", "SILO", "DEPOT", "GATE"};
    // Both sides share the index: i = 2 adds own_2 as LAB and opp_2 as TOWER.
    for (int i = 0; i < 6; ++i) {
        map->Add(false, i, ("own_" + std::to_string(i)).c_str(), own[i]);
        map->Add(true, i, ("opp_" + std::to_string(i)).c_str(), theirs[i]);
    }
    auto preparation = ferrox::New<Doubles::TestPreparation>();
    preparation->allianceNameValue->set_value(ferrox::NewString("NIGHT_OWLS"));
    preparation->fundsValue->set_value(1200);
    preparation->levelValue->set_value(3);
    preparation->remainingTimeValue->set_value(ferrox::NewString("11:59:30"));
    preparation->bastionMapViewModelValue->set_value(map);
    auto screen = ferrox::New<Doubles::TestScreen>();
    screen->sub->set_value(preparation);

    ferrox::Ref<Bastion::AllianceBastionScreenView> self(&view);
    // The marker factory goes in before the view model, so it is there when binding asks for
    // markers.
    self->Setup(provider, Bastion::BastionMapItemViewFactory::Static(&SpawnMarker), nullptr);
    self->set_viewModel(screen);
    ferrox::Ref<Bastion::BastionMapView> mapView =
        self->bastionPreparationView ? self->bastionPreparationView->bastionView : nullptr;
    if (!mapView) {
        ADD_FAILURE() << "the screen has no map";
    } else {
        // Measured now rather than a frame later, so that the pinch starts from the opening zoom.
        if (mapView->delayCall)
            mapView->delayCall->Clear();
        mapView->DefineMoveScaleParams();
        if (zoomedIn && provider->twin) {
            namespace Ngui = Vorn::Tarnwick::UIIoC::Common::Views::NguiComponents;
            // One finger stays at x 100 while the other has x 200 and x 5000, so the gap is 100
            // against 4900, a 49-fold spread.
            Ngui::TouchDelta a{{100.0f, 100.0f}, {100.0f, 100.0f}};
            Ngui::TouchDelta wide{{5000.0f, 100.0f}, {200.0f, 100.0f}};
            provider->twin->Invoke(a, wide);
        }
    }
    // The captured references keep the view and its models alive until this runs. The view lets go
    // first, so it never shows a destroyed model.
    return [self, screen, preparation, map] {
        self->set_viewModel(nullptr);
        screen->Destroy();
        preparation->Destroy();
        map->Destroy();
        MarkerSpawner() = nullptr;
    };
}

} // namespace Screenshots
