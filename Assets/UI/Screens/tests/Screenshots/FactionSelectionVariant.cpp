/*
 * Shows the faction selection screen with cards spawned from a sample prefab, over play rules made
 * from the sample tables. The screen's view model makes one card view model per request through a
 * factory, and the view asks a second factory for the matching card views. Neither factory's
 * lambda captures anything, so both read the orders and the spawn function from a shared state
 * that is filled first and emptied after the view is unbound.
 */
#include "FactionSelectionVariant.h"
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
#include "UI/Screens/FactionSelection/FactionSelectionView.h"
#include "UI/Screens/FactionSelection/FactionSelectionViewModel.h"

#include <cstdint>
#include <span>
#include <string>

namespace Screenshots {
namespace Selection = Vorn::Tarnwick::UIIoC::Game::FactionSelection;

namespace TARNWICK_TEST_UNIT {
namespace {

namespace M = Vorn::Tarnwick::Game::Model;

// What the static factories read while the screen shows.
struct Shown {
    // Held as a plain object because that is the type NewNoOrders returns. Every card view model
    // is given this same instance.
    ferrox::Ref<System::Object> orders;
    SpawnView spawn;
};
// This state is private to this file and separate from the one the facilities list uses, so
// resetting one leaves the other as it was.
Shown& Current() {
    static Shown shown;
    return shown;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()> ShowSampleFactionSelection(Selection::FactionSelectionView& view,
                                                 SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    InstallScreenshotCatalogues({{"en",
                                  {{{"Reference", "IDS_FACTION_LOVE"}, "Love"},
                                   {{"Reference", "IDS_FACTION_DUTY"}, "Duty"},
                                   {{"Reference", "IDS_FACTION_TECH"}, "Tech"},
                                   {{"Reference", "IDS_FACTION_DEATH"}, "Death"}}}});
    Shown& shown = Current();
    StartShownPictures(); // the pictures content delivery gives
    shown.spawn = std::move(spawn);
    shown.orders = NewNoOrders();
    const std::string xml = sample_content::ReferenceXmlText();
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    // Needs the tables parsed above, and its result must reach the rules before they are given a
    // default play state.
    auto game = reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    auto rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
    rules->AssignGame(game, nullptr);
    rules->AssignDefaultPlayState(); // a new player's

    auto cards =
        Selection::FactionFactory::Static([](ferrox::Ref<Selection::FactionRef> faction)
                                              -> ferrox::Ref<Selection::IFactionViewModel> {
            return Selection::FactionViewModel::New(Current().orders, std::move(faction), nullptr,
                                                    nullptr);
        });
    auto vm = Selection::FactionSelectionViewModel::New(rules, cards, nullptr, nullptr);
    ferrox::Ref<Selection::FactionSelectionView> self(&view);
    self->Setup(Selection::FactionViewFactory::Static([]() -> ferrox::Ref<Selection::FactionView> {
        // With no spawn function, or no such view in the prefab, the card stays null, skips Setup
        // and is returned as null. The cast below is unchecked, so the class name given here must
        // match FactionView.
        System::Object* made =
            Current().spawn ? Current().spawn("FactionItem", "FactionView") : nullptr;
        ferrox::Ref<Selection::FactionView> card(static_cast<Selection::FactionView*>(made));
        if (card)
            card->Setup(ShownPictureFactory<
                        ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>());
        return card;
    }));
    self->set_viewModel(vm);
    // The rules are captured here because no factory reads them and the shared state does not hold
    // them.
    return [self, vm, rules, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        // Safe to empty only once the view is unbound and the view model destroyed, as a card made
        // after this would get null orders and no view.
        Current() = Shown{};
        EndShownPictures();
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
