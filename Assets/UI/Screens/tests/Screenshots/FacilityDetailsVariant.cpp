/*
 * Builds a facility details dialog that can be pictured without a running game. The sample
 * reference tables are parsed into a reference, play rules are made over it with a default play
 * state, and a view model made from those rules is bound to the caller's view. The callbacks given
 * to the view model have empty bodies, and its timer never ticks, so the dialog keeps the state it
 * was bound with. The function handed back undoes the binding and then ends the shared pictures
 * and texts.
 */
#include "FacilityDetailsVariant.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/ITimer.h"
#include "DialogVariants.h"
#include "EngineApiTest.h"
#include "FacilityListVariant.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SamplePictures.h"
#include "SampleReference.h"
#include "UI/Screens/Common/SpendMoney/SpendMoneyRegistration.h"
#include "UI/Screens/Facilities/Details/DetailsView.h"
#include "UI/Screens/Facilities/Details/DetailsViewModel.h"

#include <span>
#include <string>

namespace Screenshots {

namespace D = Vorn::Tarnwick::UIIoC::Game::Facilities::Details;
namespace M = Vorn::Tarnwick::Game::Model;

std::function<void()> ShowSampleFacilityDetails(D::DetailsView& view) {
    using namespace Vorn;
    InstallScreenshotCatalogues({{"en",
                                  {{{"Reference", "IDS_FACILITY_SAFE"}, "Safe house"},
                                   {{"Reference", "IDS_FACILITY_EFFECT"}, "Keeps the income safe"},
                                   {{"", "IDS_HR"}, "/h"},
                                   {{"", "IDS_LEVEL"}, "Level"},
                                   {{"", "IDS_FIRST_LEVEL_BONUS"}, "First level"},
                                   {{"", "IDS_FIRST_LEVEL_CAPACITY"}, "Capacity"},
                                   {{"", "IDS_UPGRADING"}, "Upgrading {0}"}}}});
    // The span passed to the parser below does not own its bytes, so the text needs a named string
    // that lives through that call.
    const std::string xml = sample_content::ReferenceXmlText();
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    // The configuration is looked up by name in the parsed tables, so this has to follow
    // ParseTablesBytes.
    auto game = reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    auto rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
    rules->AssignGame(game, nullptr);
    rules->AssignDefaultPlayState(); // a new player's
    // The picture presses no button: the spend-money step, the notification and the close do
    // nothing; no preferences take the seen mark.
    auto spend = Tarnwick::UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand::Static(
        [](std::int32_t, M::Enums::Resource, ferrox::Ref<System::Action<>>,
           ferrox::Ref<System::Action<>>, ferrox::Ref<M::Enums::AnalyticSinkInfo>) {});
    auto vm = D::DetailsViewModel::New(
        rules, NewNoOrders(), nullptr, spend,
        reference->Get<M::Reference::Facilities::FacilityRef>(S("facility_safe")),
        D::NotificationRequest::Static([](D::EventType, D::OperationType) {}), nullptr,
        System::Action<>::Static([] {}), nullptr, nullptr);
    vm->Setup(NewStillTimer());
    ferrox::Ref<D::DetailsView> self(&view);
    // The facility's picture, as content delivery gives it.
    StartShownPictures();
    // The view gets its picture factory before it gets a view model, so the factory is already
    // there when binding starts to fill the dialog.
    self->Setup(
        ShownPictureFactory<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>());
    self->set_viewModel(vm);
    // The captures keep the view, view model, rules and reference referenced until the caller
    // drops this function. The view lets go of the view model before that is destroyed, and the
    // pictures and texts end last, when nothing bound still shows them.
    return [self, vm, rules, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        EndShownPictures();
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
