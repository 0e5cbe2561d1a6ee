/*
 * Shows the home screen by turning its model entries into tile and plate view models. The home
 * view model calls MakeItem and MakePlate, which pick a view model by the runtime class of the
 * entry and give it the shared rules and a tap that does nothing. Being plain functions, they read
 * rules and preferences from a static slot that has to be filled before the home view model is
 * made. The returned function unbinds the view and then resets that slot, the first-entry flag and
 * the texts.
 */
#include "HomeVariant.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SampleReference.h"
#include "Services/Prefs/PlayerPrefsWrapper.h"
#include "UI/Screens/Home/HomeItemViewModels.h"
#include "UI/Screens/Home/HomePlateViewModels.h"
#include "UI/Screens/Home/HomeView.h"
#include "UI/Screens/Home/HomeViewModel.h"

#include <span>
#include <string>

namespace Screenshots {
namespace Home = Vorn::Tarnwick::UIIoC::Game::Home;

namespace TARNWICK_TEST_UNIT {
namespace {

namespace M = Vorn::Tarnwick::Game::Model;
using ObjectRef = ferrox::Ref<System::Object>;

// What the static factories read while home shows.
struct Shown {
    // The slot is what holds the rules while home shows: the returned function captures the
    // reference but not the rules.
    ferrox::Ref<M::Rules::PlayRules> rules;
    // Held as a plain object because the tile view models take it in that form.
    ObjectRef prefs;
};
Shown& Current() {
    static Shown shown;
    return shown;
}

ferrox::Ref<System::Action<>> NoTap() {
    return System::Action<>::Static([] {});
}

// False for a null model, so a null entry falls through every test in the factories below and
// reaches their throw.
bool Is(const ObjectRef& model, const ferrox::Class* cls) {
    return model && ferrox::IsInstanceOf(model.Get(), cls);
}

// The tiles as the registration makes them, their taps doing nothing.
ferrox::Ref<Home::IHomeItemViewModel> MakeItem(ferrox::Ref<Home::HomeItem> item) {
    // Widened to a plain object for the class tests. The first test that matches decides, so a new
    // tile kind needs its own branch before the throw.
    const ObjectRef model = item;
    const ObjectRef rules = Current().rules;
    const ObjectRef prefs = Current().prefs;
    // Agents, facilities, gear and laboratory tiles receive the preferences; the other kinds are
    // given null in that place.
    if (Is(model, ferrox::ClassOf<Home::HomeAgentsItem>()))
        return Home::HomeAgentsItemViewModel::New(rules, prefs, NoTap());
    if (Is(model, ferrox::ClassOf<Home::HomeFacilitiesItem>()))
        return Home::HomeFacilitiesItemViewModel::New(rules, prefs, NoTap());
    if (Is(model, ferrox::ClassOf<Home::HomeMissionsItem>()))
        return Home::HomeMissionsItemViewModel::New(rules, nullptr, NoTap());
    if (Is(model, ferrox::ClassOf<Home::HomePVPItem>()))
        return Home::HomePVPItemViewModel::New(rules, nullptr, NoTap());
    if (Is(model, ferrox::ClassOf<Home::HomeGearItem>()))
        return Home::HomeGearItemViewModel::New(rules, prefs, NoTap());
    if (Is(model, ferrox::ClassOf<Home::HomeReputationItem>()))
        return Home::HomeReputationItemViewModel::New(rules, nullptr, NoTap());
    if (Is(model, ferrox::ClassOf<Home::HomeClassShopItem>()))
        return Home::HomeClassShopItemViewModel::New(rules, nullptr, NoTap());
    if (Is(model, ferrox::ClassOf<Home::HomeLaboratoryItem>()))
        return Home::HomeLaboratoryItemViewModel::New(rules, prefs, NoTap());
    if (Is(model, ferrox::ClassOf<Home::HomeBossItem>()))
        return Home::HomeBossItemViewModel::New(rules, nullptr, NoTap());
    // Reached for an unknown class or a null entry. The message is the full class name or "null",
    // which tells the two cases apart. No value is returned after it, so the function relies on
    // the throw.
    ferrox::Throw<System::NotImplementedException>(model ? model->GetClass()->FullName()
                                                         : std::string("null"));
}

// Works like MakeItem, but also hands each plate's banner on to its view model. Reading
// `bannerRef` is fine inside the branches, because a null plate never passes a class test.
ferrox::Ref<Home::IHomePlateViewModel> MakePlate(ferrox::Ref<Home::HomePlate> plate) {
    const ObjectRef model = plate;
    const ObjectRef rules = Current().rules;
    if (Is(model, ferrox::ClassOf<Home::HomeNewContentPlate>()))
        return Home::HomeNewContentPlateViewModel::New(rules, plate->bannerRef, NoTap());
    if (Is(model, ferrox::ClassOf<Home::HomeEventPlate>()))
        return Home::HomeEventPlateViewModel::New(rules, plate->bannerRef, NoTap());
    // The promo plate takes an action with an argument, so NoTap does not fit and an empty one of
    // the matching type is made.
    if (Is(model, ferrox::ClassOf<Home::HomePromoPlate>()))
        return Home::HomePromoPlateViewModel::New(rules, plate->bannerRef,
                                                  Home::MysteryBoxAction::Static([](ObjectRef) {}));
    ferrox::Throw<System::NotImplementedException>(model ? model->GetClass()->FullName()
                                                         : std::string("null"));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()> ShowSampleHome(Home::HomeView& view) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    // An English catalogue with no entries: the language exists, but no text is supplied for it.
    InstallScreenshotCatalogues({{"en", {}}});
    Shown& shown = Current();
    const std::string xml = sample_content::ReferenceXmlText();
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    // The span borrows from `xml`, so the string stays in scope until the tables are parsed.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    auto game = reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    shown.rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
    // Null stands for the play state, which the next line fills with the default one.
    shown.rules->AssignGame(game, nullptr);
    shown.rules->AssignDefaultPlayState(); // a new player's
    shown.prefs = Tarnwick::Services::PlayerPrefsWrapper::New();

    // The first entry since the start plays the long animation.
    Home::HomeView::_firstTime = true;
    // Rules and preferences have to be in the slot by now, as the two factories given here read
    // them whenever they are called.
    auto vm = Home::HomeViewModel::New(
        shown.rules, nullptr, nullptr, Home::HomeItemViewModelFactory::Static(&MakeItem),
        Home::HomePlateViewModelFactory::Static(&MakePlate), nullptr);
    ferrox::Ref<Home::HomeView> self(&view);
    self->Setup(nullptr, nullptr);
    self->set_viewModel(vm);
    // `reference` is captured to keep it alive with the rules, which were given only a plain
    // pointer to it.
    return [self, vm, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        // This flag is static and outlives the view, so it is put back for whichever home is shown
        // next.
        Home::HomeView::_firstTime = true;
        // Releases the rules and preferences, after the view model that works with them has been
        // destroyed.
        Current() = Shown{};
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
