/*
 * Shows a facilities list over play rules made from the sample tables, held at one moment by a
 * timer that ignores its subscribers. The list view model asks for groups, groups ask for items,
 * and the view asks for category views and rows; each request goes through a factory made from a
 * lambda without captures. Those lambdas therefore find the rules, timer, item factory and spawn
 * function in one shared state, which has to be filled before the view is bound. The returned
 * function unbinds the view first and only then clears that state.
 */
#include "FacilityListVariant.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/ITimer.h"
#include "EngineApiTest.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SamplePictures.h"
#include "SampleReference.h"
#include "UI/Screens/Facilities/FacilityItemViewModel.h"
#include "UI/Screens/Facilities/FacilityListViewModels.h"
#include "UI/Screens/Facilities/FacilityListViews.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <span>
#include <string>

namespace Screenshots {
namespace F = Vorn::Tarnwick::UIIoC::Game::Facilities;

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Vorn;
namespace M = Vorn::Tarnwick::Game::Model;

// Orders that do nothing: the picture presses no button.
class FacilityListNoOrders final : public System::Object,
                                   public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(FacilityListNoOrders, System::Object)
public:
    FacilityListNoOrders() = default;
};

// A timer that never ticks: a picture is one still moment.
class StillTimer final : public System::Object, public ClientKit::Common::ITimer {
    FERROX_CLASS(StillTimer, System::Object)
    using TickHandler = ClientKit::Common::TickHandler;
    using UpdateHandler = ClientKit::Common::UpdateHandler;
    using PauseHandler = ClientKit::Common::PauseHandler;

public:
    StillTimer() = default;
    // None of the add methods keeps its handler, so no handler is ever called through this timer,
    // and the remove methods have nothing to take out.
    void add_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void add_OnTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnTick(ferrox::Ref<TickHandler>) override {}
    void add_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnPause(ferrox::Ref<PauseHandler>) override {}
    void remove_OnPause(ferrox::Ref<PauseHandler>) override {}
};

// What the static factories read while the list shows.
struct Shown {
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<StillTimer> timer;
    // The group factory hands this on to each group it makes, so it has to be set before the first
    // group is asked for.
    ferrox::Ref<F::FacilityItemFactory> items;
    SpawnView spawn;
};
// One state serves the whole file, so one list can show at a time: a second call to
// ShowSampleFacilityList would replace what the first list's factories read. The static lives
// until the program ends, which is why the teardown has to empty it to release its references.
Shown& Current() {
    static Shown shown;
    return shown;
}

// Gives a null reference when no spawn function is set or when the spawn finds no such view, so
// callers test the result before using it. The cast is unchecked: viewClass must name the same
// class as View, as in Spawned<F::FacilityItemView>("FacilityItem", "FacilityItemView").
template <class View> ferrox::Ref<View> Spawned(const char* prefab, const char* viewClass) {
    System::Object* made = Current().spawn ? Current().spawn(prefab, viewClass) : nullptr;
    return ferrox::Ref<View>(static_cast<View*>(made));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

// The runtime description lists the interface separately from the C++ base that supplies its
// members; the same holds for the timer below.
FERROX_DESCRIBE(TARNWICK_TEST_UNIT::FacilityListNoOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}
FERROX_DESCRIBE(TARNWICK_TEST_UNIT::StillTimer) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimer>());
}

void RegisterFacilityListVariantClasses(ferrox::Image& image) {
    using namespace TARNWICK_TEST_UNIT;
    ferrox::RegisterClass<FacilityListNoOrders>(image, "ScreenshotTests");
    ferrox::RegisterClass<StillTimer>(image, "ScreenshotTests");
}

ferrox::Ref<System::Object> NewStillTimer() {
    using namespace TARNWICK_TEST_UNIT;
    return ferrox::New<StillTimer>();
}

std::function<void()> ShowSampleFacilityList(F::FacilityListView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    InstallScreenshotCatalogues({{"en",
                                  {{{"Reference", "IDS_FACILITY_SAFE"}, "Safe house"},
                                   {{"Reference", "IDS_FACILITY_BONUS"}, "Signals room"},
                                   {{"", "IDS_HR"}, "/h"},
                                   {{"", "IDS_NOT_OWNED"}, "Not owned"},
                                   {{"", "IDS_OWNED"}, "Owned"},
                                   {{"", "IDS_LEVEL"}, "Level"},
                                   {{"", "IDS_BUILDING"}, "Building {0}"}}}});
    Shown& shown = Current();
    StartShownPictures(); // the pictures content delivery gives
    // Stored before the view is set up, because the view's factories reach the prefabs only
    // through this shared copy.
    shown.spawn = std::move(spawn);
    shown.timer = ferrox::New<StillTimer>();
    const std::string xml = sample_content::ReferenceXmlText();
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    auto game = reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    shown.rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
    shown.rules->AssignGame(game, nullptr);
    shown.rules->AssignDefaultPlayState(); // a new player's

    // The rules and timer are read when an item is made, not when the factory is, so both must
    // still be in the shared state whenever the list asks for a row. Each item gets its timer
    // before it is handed out.
    shown.items =
        F::FacilityItemFactory::Static([](Vorn::Tarnwick::UIIoC::Game::FacilityRefRef facility) {
            auto item = F::FacilityItemViewModel::New(Current().rules, std::move(facility),
                                                      System::Action<>::Static([] {}));
            item->Setup(Current().timer);
            return ferrox::Ref<F::IFacilityItemViewModel>(item);
        });
    // Passes the shared item factory into the group, which is how a group comes to make its own
    // rows. The expanded flag comes from the caller and goes through unchanged.
    auto groups = F::GroupViewModelFactory::Static(
        [](ferrox::StringRef name, F::FacilityType type, bool expanded) {
            auto group = F::FacilityGroupViewModel::New(std::move(name), type, Current().items,
                                                        Current().rules, expanded);
            group->Setup(Current().timer);
            return ferrox::Ref<F::IFacilityGroupViewModel>(group);
        });
    // A first visit: nothing remembered, so the safe category opens.
    F::FacilityListViewModel::_currentCategoryIndex = -1;
    auto vm = F::FacilityListViewModel::New(shown.rules, ferrox::New<FacilityListNoOrders>(),
                                            groups, System::Action<>::Static([] {}));
    vm->Setup(shown.timer);

    ferrox::Ref<F::FacilityListView> self(&view);
    self->Setup(
        F::CategoryFactory::Static([](ferrox::Ref<F::FacilityItemPool> pool) {
            // A missing prefab gives a null category, which skips Setup and is returned as null;
            // the row factory below does the same.
            auto category = Spawned<F::FacilityGroupView>("FacilityGroup", "FacilityGroupView");
            if (category)
                category->Setup(std::move(pool));
            return category;
        }),
        F::FacilityItemViewCreator::Static([] {
            auto item = Spawned<F::FacilityItemView>("FacilityItem", "FacilityItemView");
            if (item)
                item->Setup(ShownPictureFactory<
                            ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>());
            return item;
        }));
    // Binding comes last, after the view has its factories and the view model its timer.
    self->set_viewModel(vm);
    // The rules and timer are not captured here because the shared state holds them until it is
    // reset below.
    return [self, vm, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        // The index is a static member and outlives this view model, so it goes back to -1 here
        // too; otherwise a category opened in this list could carry over to the next one.
        F::FacilityListViewModel::_currentCategoryIndex = -1;
        // Replacing the state drops the spawn function, rules, timer and item factory together. It
        // has to follow the unbinding, since from here Spawned gives null and the item factory
        // would read null rules.
        Current() = Shown{};
        EndShownPictures();
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
