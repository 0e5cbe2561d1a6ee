/*
 * Builds the details of one gear piece, `gear_gadget`, over freshly made play rules and binds them
 * to the caller's view. Data goes from the sample reference into the rules and the gear record,
 * from both into the view model, and from there to the view. Outward actions are replaced with
 * stubs, so nothing leaves the dialog. The texts and shown pictures it sets up are shared state,
 * which the returned function drops after the view is unbound.
 */
#include "GearDetailsVariant.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "DialogVariants.h"
#include "EngineApiTest.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "MainBarTestWorld.h"
#include "SamplePictures.h"
#include "SampleReference.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/Gear/Details/GearDetailsView.h"
#include "UI/Screens/Gear/Details/GearDetailsViewModel.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Views/Mappers.h"

#include <span>
#include <string>

namespace Screenshots {

namespace GD = Vorn::Tarnwick::UIIoC::Game::Gear::Details;
namespace M = Vorn::Tarnwick::Game::Model;

std::function<void()> ShowSampleGearDetails(GD::GearDetailsView& view) {
    using namespace Vorn;
    namespace Mappers = Tarnwick::UIIoC::Game::Common::Mappers;
    // Gear names are looked up under the "Reference" category, while the dialog's own labels use
    // the empty one, so a new text needs the category its reader asks for.
    InstallScreenshotCatalogues({{"en",
                                  {{{"Reference", "IDS_GEAR_GADGET"}, "Listening bug"},
                                   {{"", "IDS_NOT_OWNED"}, "Not owned"},
                                   {{"", "IDS_OWNED"}, "Owned"},
                                   {{"", "IDS_STEALTH"}, "Stealth"},
                                   {{"", "IDS_SPEED"}, "Speed"}}}});
    const std::string xml = sample_content::ReferenceXmlText();
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    // The span only points into `xml`, which therefore has to outlive this call.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    auto game = reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    auto rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
    // No play state is passed yet; the default one assigned next fills that place.
    rules->AssignGame(game, nullptr);
    rules->AssignDefaultPlayState(); // a new player's

    // The picture presses no button: the actions and the spend-money step do nothing; the seen
    // mark the details write goes to preferences in memory.
    auto vm = GD::GearDetailsViewModel::New(
        reference->Get<M::Reference::Gear::GearRef>(S("gear_gadget")), rules, NewNoOrders(),
        System::Action<>::Static([] {}), System::Action<>::Static([] {}),
        GD::ShowDeliveredDelegate::Static([](std::int32_t) {}),
        ferrox::New<Tarnwick::UIIoC::Game::MainBar::Testing::PrefsDouble>(),
        Tarnwick::Services::Analytics::GameEvents::New(),
        GD::SpendMoneyStep::Static([](std::int32_t, M::Enums::Resource,
                                      ferrox::Ref<System::Action<>>, ferrox::Ref<System::Action<>>,
                                      ferrox::Ref<M::Enums::AnalyticSinkInfo>) {}));
    // Raised before the view is bound, so the first drawn state already has the higher amount.
    vm->IncreaseAmount();
    ferrox::Ref<GD::GearDetailsView> self(&view);
    // The icon, as content delivery gives it.
    StartShownPictures();
    // Setup hands over the colour mapping and the icon factory before the model is bound, so both
    // are in place when the view starts to show the gear.
    self->Setup(Mappers::RarityToColor::Static(&Mappers::RarityColor),
                ShownPictureFactory<Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>());
    self->set_viewModel(vm);
    // The captures keep the objects referenced for as long as the caller holds the function, since
    // the locals above end with this call.
    return [self, vm, rules, reference] {
        // Unbinding comes first, so the view no longer has the model when it is destroyed; the
        // pictures and texts go after both.
        self->set_viewModel(nullptr);
        vm->Destroy();
        EndShownPictures();
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
