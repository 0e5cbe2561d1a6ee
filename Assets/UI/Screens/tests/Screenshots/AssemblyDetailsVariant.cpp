/*
 * Shows one craftable item on its assembly details screen with values worked out by the real play
 * rules. The sample tables are parsed into a reference, the rules are built over it for a new
 * player, and a view model over those rules is bound to the given view. The factories for
 * component models and rows capture nothing and read one shared record, so that record must be
 * filled before they are called. The returned closure takes this apart again. It clears that same
 * record, so it has to run before the next call, not after it.
 */
#include "AssemblyDetailsVariant.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/ITimer.h"
#include "EngineApiTest.h"
#include "FacilityListVariant.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "MainBarTestWorld.h"
#include "SamplePictures.h"
#include "SampleReference.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Common/SpendMoney/SpendMoneyRegistration.h"
#include "UI/Screens/Craft/AssemblyDetails/AssemblyDetailsViewModel.h"
#include "UI/Screens/Craft/AssemblyDetails/AssemblyDetailsViews.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Views/Mappers.h"

#include <span>
#include <string>

namespace Screenshots {

namespace A = Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails;
namespace M = Vorn::Tarnwick::Game::Model;
using ItemRefRef = Vorn::Tarnwick::UIIoC::Game::ItemRefRef;

namespace TARNWICK_TEST_UNIT {
namespace {

// What the captureless factory lambdas look up when they are called, which can be long after the
// function that filled it has returned.
struct Shown {
    ferrox::Ref<M::Rules::PlayRules> rules;
    SpawnView spawn;
    ferrox::Ref<Vorn::DI::Container> pictures;
};
// One record for the whole program, built on first use. Being static it would hold its references
// until exit, so the closure empties it.
Shown& Current() {
    static Shown shown;
    return shown;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()> ShowSampleAssemblyDetails(A::AssemblyDetailsView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    namespace Mappers = Tarnwick::UIIoC::Game::Common::Mappers;
    // Every text the picture shows has to be among these ids; a new label on the screen needs its
    // own entry here.
    InstallScreenshotCatalogues({{"en",
                                  {{{"Reference", "IDS_GEAR_SCOPE"}, "Scope"},
                                   {{"Reference", "IDS_ITEM_LENS"}, "Lens"},
                                   {{"", "IDS_CRAFTING_TIME"}, "Crafting time"},
                                   {{"", "IDS_OWNED"}, "Owned"},
                                   {{"", "IDS_NOT_OWNED"}, "Not owned"},
                                   {{"", "IDS_NEED"}, "Need {0}"},
                                   {{"", "IDS_STEALTH"}, "Stealth"},
                                   {{"", "IDS_SPEED"}, "Speed"}}}});
    Shown& shown = Current();
    shown.spawn = std::move(spawn);
    const std::string xml = sample_content::ReferenceXmlText();
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    // The span only points into the string's bytes, so the text is a named local that outlives the
    // parse.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    auto game = reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    shown.rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
    shown.rules->AssignGame(game, nullptr);
    shown.rules->AssignDefaultPlayState(); // a new player's: two lenses held
    // The picture presses no button: the spend-money step, the ribbons and the close do nothing;
    // the seen mark the details write goes to preferences in memory.
    auto components =
        A::RequiredComponentFactory::Static([](ItemRefRef component, ItemRefRef recipe) {
            // The rules are read at the time of the call, so a component model asked for after the
            // closure has run would get null rules.
            return ferrox::Ref<A::IRequiredComponentViewModel>(A::RequiredComponentViewModel::New(
                Current().rules, NewNoOrders(), std::move(component), std::move(recipe)));
        });
    // Neither of the two actions passed in is run, so a spend started here goes no further.
    auto spend = A::SpendMoneyStep::Static(
        [](std::int32_t, M::Enums::Resource, ferrox::Ref<System::Action<>>,
           ferrox::Ref<System::Action<>>, ferrox::Ref<M::Enums::AnalyticSinkInfo>) {});
    auto nothing = System::Action<>::Static([] {});
    auto vm = A::AssemblyDetailsViewModel::New(
        shown.rules, NewNoOrders(),
        ferrox::New<Tarnwick::UIIoC::Game::MainBar::Testing::PrefsDouble>(),
        ItemRefRef(reference->Get<M::Reference::Gear::GearRef>(S("gear_scope")).Get()), components,
        spend, nothing, nothing, nothing, Tarnwick::Services::Analytics::GameEvents::New(),
        Tarnwick::UIIoC::Game::Common::MessageDialogCommand::Static(
            [](ferrox::StringRef, ferrox::StringRef, ferrox::Ref<System::Action<>>) {
                return ferrox::Ref<System::Action<>>();
            }));
    vm->Setup(NewStillTimer());
    ferrox::Ref<A::AssemblyDetailsView> self(&view);
    // The item's and its components' pictures, as content delivery gives them.
    namespace Asset = Tarnwick::UIIoC::Game::Common::Asset;
    shown.pictures = NewSamplePictures();
    self->Setup(
        shown.pictures->Resolve<Asset::TextureBindingFactory>(),
        A::RequiredComponentViewFactory::Static([] {
            // Without a spawner the factory yields null instead of calling it. The cast below is
            // unchecked, so the spawner must return exactly the view class it is asked for.
            System::Object* made =
                Current().spawn ? Current().spawn("RequiredComponentItem", "RequiredComponentView")
                                : nullptr;
            ferrox::Ref<A::RequiredComponentView> row(static_cast<A::RequiredComponentView*>(made));
            if (row)
                row->Setup(Current().pictures->Resolve<Asset::TextureBindingFactory>(),
                           Mappers::RarityToColor::Static(&Mappers::RarityColor));
            return row;
        }),
        Mappers::RarityToColor::Static(&Mappers::RarityColor));
    // Bound last, when the row factory and the picture container it resolves from are both in
    // place.
    self->set_viewModel(vm);
    // The closure owns the view, its model and the reference; the reference is captured just to
    // keep the parsed tables alive while the picture stands.
    return [self, vm, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        // Cleared after the unbinding, since the factories read this record while the view is
        // bound.
        Current() = Shown{};
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
