/*
 * Shows the gear shop with view models and views made on demand by static factories. Rules flow
 * into the screen model, which gets categories from one factory; the categories get their item
 * models from a second one. The view side mirrors this with a category view and an item view
 * factory that spawn prefabs. None of these lambdas captures anything, so they share the rules,
 * item factory and spawner through one static slot, which has to be filled before binding and
 * cleared only after the view model is destroyed.
 */
#include "GearShopVariant.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SamplePictures.h"
#include "SampleReference.h"
#include "Services/Prefs/PlayerPrefsWrapper.h"
#include "UI/Screens/Gear/GearShopViewModels.h"
#include "UI/Screens/Gear/GearShopViews.h"
#include "UI/Shell/Common/AssetFactories.h"

#include <span>
#include <string>

namespace Screenshots {
namespace Gear = Vorn::Tarnwick::UIIoC::Game::Gear;

namespace TARNWICK_TEST_UNIT {
namespace {

namespace M = Vorn::Tarnwick::Game::Model;

// What the static factories read while the shop shows.
struct Shown {
    // Read by both the item and the category factory each time they make a view model.
    ferrox::Ref<M::Rules::PlayRules> rules;
    // Kept here because the category factory passes it on to every category it makes.
    ferrox::Ref<Gear::ItemViewModelFunc> items;
    SpawnView spawn;
};
Shown& Current() {
    static Shown shown;
    return shown;
}

// Answers null when no spawner is set or the spawner makes nothing, so callers test the result
// before setting it up. The cast is unchecked: `viewClass` has to name the same class as the
// template argument.
template <class View> ferrox::Ref<View> Spawned(const char* prefab, const char* viewClass) {
    System::Object* made = Current().spawn ? Current().spawn(prefab, viewClass) : nullptr;
    return ferrox::Ref<View>(static_cast<View*>(made));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()> ShowSampleGearShop(Gear::GearShopScreenView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    InstallScreenshotCatalogues({{"en",
                                  {{{"Reference", "IDS_GEAR_GADGET"}, "Listening bug"},
                                   {{"", "IDS_GEARTYPE_REGULAR"}, "Regular"},
                                   {{"", "IDS_NOT_OWNED"}, "Not owned"},
                                   {{"", "IDS_OWNED"}, "Owned"},
                                   {{"", "IDS_STEALTH"}, "Stealth"},
                                   {{"", "IDS_SPEED"}, "Speed"}}}});
    // A reference to the static slot itself, so what is assigned through `shown` below is what the
    // factories later read.
    Shown& shown = Current();
    StartShownPictures(); // the pictures content delivery gives
    shown.spawn = std::move(spawn);
    const std::string xml = sample_content::ReferenceXmlText();
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    // The bytes are borrowed from `xml`, not owned by the span, so the string has to live through
    // the parse.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    auto game = reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    shown.rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
    // The play state is left null here and given by the default state on the next line.
    shown.rules->AssignGame(game, nullptr);
    shown.rules->AssignDefaultPlayState(); // a new player's

    shown.items = Gear::ItemViewModelFunc::Static([](Vorn::Tarnwick::UIIoC::Game::GearRefRef gear)
                                                      -> ferrox::Ref<Gear::IGearShopItemViewModel> {
        // Each gear piece gets an action that does nothing, so activating it leads nowhere. The
        // rules are read when the factory runs, not when it is created.
        return Gear::GearShopItemViewModel::New(std::move(gear), Current().rules,
                                                System::Action<>::Static([] {}));
    });
    auto categories = Gear::CategoryViewModelFactory::Static(
        [](Gear::UIGearClass tab, Gear::GearType type,
           bool collapsed) -> ferrox::Ref<Gear::IGearShopCategoryViewModel> {
            return Gear::GearShopCategoryViewModel::New(Current().rules, Current().items, tab, type,
                                                        collapsed);
        });
    // The shop remembers the tab's open category: the regular gadgets open as on a return.
    Gear::GearShopScreenViewModel::ResetMemory();
    // This map is static and outlives any one shop. The entry has to be set after ResetMemory, so
    // the reset can't clear it, and before the view model is made below.
    Gear::GearShopScreenViewModel::_expandedCategories[Gear::UIGearClass::Gadgets] =
        Gear::GearType::Regular;
    auto vm = Gear::GearShopScreenViewModel::New(
        shown.rules, Tarnwick::Services::PlayerPrefsWrapper::New(), categories,
        System::Action<>::Static([] {}), nullptr, nullptr);

    ferrox::Ref<Gear::GearShopScreenView> self(&view);
    // Both view factories are handed over before the model is bound, since binding is what gives
    // the view categories and rows to show.
    self->Setup(
        Gear::CategoryFactory::Static(
            [](ferrox::Ref<Gear::ItemPool> pool) -> ferrox::Ref<Gear::GearShopCategoryView> {
                auto category = Spawned<Gear::GearShopCategoryView>("GearShopCategoryView",
                                                                    "GearShopCategoryView");
                // The pool belongs to the screen's side and is passed to the category, which takes
                // its rows from it. A category that could not be made is returned as null without
                // setup.
                if (category)
                    category->Setup(std::move(pool));
                return category;
            }),
        Gear::ItemViewFunc::Static([]() -> ferrox::Ref<Gear::GearShopItemView> {
            auto row = Spawned<Gear::GearShopItemView>("GearShopItemView", "GearShopItemView");
            if (row)
                row->Setup(
                    ShownPictureFactory<
                        ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>(),
                    nullptr);
            return row;
        }));
    self->set_viewModel(vm);
    // The rules are not captured here: the static slot holds them until it is cleared below.
    return [self, vm, reference] {
        self->set_viewModel(nullptr);
        // Destroyed while the slot is still filled, so a factory called up to this point still
        // finds the rules and items.
        vm->Destroy();
        // Drops the open category set above, so a later shop does not start with it.
        Gear::GearShopScreenViewModel::ResetMemory();
        Current() = Shown{};
        EndShownPictures();
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
