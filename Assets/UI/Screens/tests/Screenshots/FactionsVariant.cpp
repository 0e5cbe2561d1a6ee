/*
 * Parses the sample reference, starts play rules on it with a default play state, and binds the
 * resulting view model to the view the caller hands in. The item factories are lambdas without
 * captures, so the spawner they need sits in one static slot that is filled before the view is set
 * up. The returned function unbinds the view and clears that slot, the shown pictures and the
 * texts. These are shared, so it has to run before the screen is shown again.
 */
#include "FactionsVariant.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SamplePictures.h"
#include "SampleReference.h"
#include "UI/Screens/Factions/FactionsView.h"
#include "UI/Screens/Factions/FactionsViewModel.h"

#include <cstdint>
#include <span>
#include <string>

namespace Screenshots {
namespace Factions = Vorn::Tarnwick::UIIoC::Game::Factions;

namespace TARNWICK_TEST_UNIT {
namespace {

namespace M = Vorn::Tarnwick::Game::Model;

// What the static factories read while the screen shows.
struct Shown {
    SpawnView spawn;
};
Shown& Current() {
    static Shown shown;
    return shown;
}

// The crests' bindings, as the factions' registration resolves them.
ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::Common::Asset::IconBindingFactory> FactionIcons() {
    return ShownPictureFactory<Vorn::Tarnwick::UIIoC::Game::Common::Asset::IconBindingFactory>(
        "Factions");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()> ShowSampleFactions(Factions::FactionsView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    InstallScreenshotCatalogues({{"en",
                                  {{{"Reference", "IDS_FACTION_LOVE"}, "Love"},
                                   {{"Reference", "IDS_FACTION_DUTY"}, "Duty"},
                                   {{"Reference", "IDS_FACTION_TECH"}, "Tech"},
                                   {{"Reference", "IDS_FACTION_DEATH"}, "Death"}}}});
    // Stored before Setup and the binding below, because the item factory finds the spawner only
    // through this slot.
    Current().spawn = std::move(spawn);
    StartShownPictures(); // the crests content delivery gives
    const std::string xml = sample_content::ReferenceXmlText();
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    // The span doesn't own the bytes: `xml` is a named local so that they stay alive while the
    // tables are parsed.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    auto game = reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    auto rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
    // The second argument is the play state; it is null here because the next call supplies a
    // default one.
    rules->AssignGame(game, nullptr);
    rules->AssignDefaultPlayState(); // a new player's

    auto items = Factions::FactionFactory::Static([](ferrox::Ref<Factions::FactionRef> faction) {
        return ferrox::Ref<Factions::IFactionItemViewModel>(
            Factions::FactionItemViewModel::New(std::move(faction)));
    });
    auto vm = Factions::FactionsViewModel::New(rules, NewNoOrders(), items, nullptr, nullptr,
                                               nullptr, nullptr);
    ferrox::Ref<Factions::FactionsView> self(&view);
    self->Setup(
        FactionIcons(),
        Factions::FactionItemViewFactory::Static([]() -> ferrox::Ref<Factions::FactionItemView> {
            System::Object* made =
                Current().spawn ? Current().spawn("FactionItemView", "FactionItemView") : nullptr;
            // The cast is unchecked, so `spawn` has to answer a FactionItemView or null for this
            // name.
            ferrox::Ref<Factions::FactionItemView> item(
                static_cast<Factions::FactionItemView*>(made));
            // With no spawner or no prefab the item stays null, and null is passed on to the
            // screen.
            if (item)
                item->Setup(FactionIcons());
            return item;
        }));
    self->set_viewModel(vm);
    // The captures hold the view, the view model and the rules with their reference until the
    // caller drops the function. The view lets go of its model before that model is destroyed.
    return [self, vm, rules, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Current() = Shown{};
        EndShownPictures();
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
