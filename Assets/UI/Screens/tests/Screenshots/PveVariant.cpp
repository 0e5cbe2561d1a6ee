/*
 * Stands up the mission and objectives screens over the play rules of a new player on the sample
 * catalogue, and dresses a single step card with a made-up outcome. The two screens share one
 * static record, Current(): each fills it first, its factories read the rules, mission and spawner
 * from it whenever they make a row or view, and the returned closure empties it. So one of the two
 * screens can be up at a time, and its closure has to run before the next is shown. The step card
 * uses none of that state and leaves nothing to undo.
 */
#include "PveVariant.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/EntityLinks.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PveRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/Strings.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SamplePictures.h"
#include "SampleReference.h"
#include "UI/Screens/Objectives/ObjectivesViewModels.h"
#include "UI/Screens/Objectives/ObjectivesViews.h"
#include "UI/Screens/Pve/PveDelegates.h"
#include "UI/Screens/Pve/PveView.h"
#include "UI/Screens/Pve/PveViewModel.h"
#include "UI/Screens/Pve/Requirements/RequirementViewModels.h"
#include "UI/Screens/Pve/Requirements/RequirementViews.h"
#include "UI/Screens/Pve/StepCards/StepCardViewModels.h"
#include "UI/Screens/Pve/StepCards/StepCardViews.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/Exception.h"

#include <span>
#include <string>

namespace Screenshots {
namespace Obj = Vorn::Tarnwick::UIIoC::Game::Objectives;
namespace Pve = Vorn::Tarnwick::UIIoC::Game::Pve;

namespace TARNWICK_TEST_UNIT {
namespace {

namespace M = Vorn::Tarnwick::Game::Model;
using ObjectRef = ferrox::Ref<System::Object>;

// What the static factories read while the screen shows.
struct Shown {
    // Filled by NewPlayer() and read by the row factories when they are called, not when they are
    // made.
    ferrox::Ref<M::Rules::PlayRules> rules;
    // Set by ShowSampleMission for its requirement rows; ShowSampleObjectives neither sets nor
    // reads it.
    ferrox::Ref<M::Reference::Pve::PveMissionRef> mission;
    SpawnView spawn;
};
// The lambdas handed to the Static() factories capture nothing, so this record is how they reach
// the running screen. It has to stay filled until the view is unbound.
Shown& Current() {
    static Shown shown;
    return shown;
}

// Makes a view from a sample prefab through the screen's spawner. A missing spawner and a null
// result end alike, in an exception naming the class and the prefab, so no caller sees a null
// view.
template <class View> ferrox::Ref<View> Spawned(const char* prefab, const char* viewClass) {
    System::Object* made = Current().spawn ? Current().spawn(prefab, viewClass) : nullptr;
    if (made == nullptr)
        ferrox::Throw<System::NullReferenceException>(std::string("no ") + viewClass + " in " +
                                                      prefab);
    // The cast is unchecked: `viewClass` has to name the same class as `View`, or the pointer is
    // misread without any error.
    return ferrox::Ref<View>(static_cast<View*>(made));
}

// Stands in for a command that the picture never triggers, so the view model gets a callable
// action instead of null.
ferrox::Ref<System::Action<>> Nothing() {
    return System::Action<>::Static([] {});
}

// A new player's rules on the sample catalogue, with English texts.
ferrox::Ref<Vorn::ClientKit::Reference::Reference> NewPlayer(Shown& shown) {
    using namespace Vorn;
    // The string catalogues are global state, which is why both screens' closures end with
    // Strings::Destroy().
    InstallScreenshotCatalogues({{"en", {}}});
    const std::string xml = sample_content::ReferenceXmlText();
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    // The span views the bytes of `xml` without copying them, so the string has to outlive this
    // call.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    auto game = reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    shown.rules = M::Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
    shown.rules->AssignGame(game, nullptr);
    shown.rules->AssignDefaultPlayState(); // a new player's
    // Handed back so that the screen's closure can hold the catalogue for as long as the view
    // shows data read from it.
    return reference;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

// Throws when the sample lacks the location, the mission or an agent, since a picture without them
// would show nothing useful. The steps build on each other: the rules come first, then the started
// mission, then the view model over its state, and last the view.
std::function<void()> ShowSampleMission(Pve::PveView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    Shown& shown = Current();
    shown.spawn = std::move(spawn);
    auto reference = NewPlayer(shown);
    auto location =
        reference->Get<M::Reference::World::LocationRef>(ferrox::NewString("location_0"));
    if (!location)
        ferrox::Throw<System::NullReferenceException>("the sample has no location_0");
    // The location's operation mission, as its map's marker in area "b" shows it.
    auto agents = shown.rules->GetPlayState()->agents;
    // Kept in Current() as well as used below, because the requirement factory passes it to each
    // row it makes.
    shown.mission =
        reference->Get<M::Reference::Pve::PveMissionRef>(ferrox::NewString("mission_0"));
    if (!shown.mission || !agents || agents->get_Count() == 0)
        ferrox::Throw<System::NullReferenceException>(
            "the sample has no mission_0 or its new player no agent");
    // What the map's marker does for a mission never started: its first agent starts it.
    shown.rules->StartPveMission(shown.mission, agents->get_Item(0)->passport);

    Pve::PveViewModelServices s;
    s.info = shown.rules;
    s.orders = NewNoOrders(); // the picture presses no button
    // Looks up the state of the mission started just above, so it has to come after
    // StartPveMission.
    s.pveInfo = shown.rules->GetPveInfo(shown.rules->GetPveMissionState(shown.mission.Get()));
    // Bind fixes the rules as the first argument, and the mission's rules arrive with each call as
    // a plain object. The dynamic_cast turns them back into PveRules and gives null for an object
    // of another type.
    s.missionCompleteCardViewModelFactory =
        Pve::StepCards::MissionCompleteCardViewModelFactory::Bind(
            shown.rules, [](M::Rules::PlayRules* r, ObjectRef pve) {
                return Pve::StepCards::MissionCompleteCardViewModel::New(
                    ObjectRef(r),
                    Pve::StepCards::PveRulesRef(dynamic_cast<M::Rules::PveRules*>(pve.Get())));
            });
    s.refillEnergy = Nothing();
    s.showRequirementDialog = Nothing();
    s.close = Nothing();
    s.showFieldMissionHelp = Nothing();
    s.showSpecialAssignmentHelp = Nothing();
    s.showAPDistribution =
        Pve::ShowAPDistributionAction::Static([](ferrox::Ref<System::Action<>>) {});
    s.showHealLeaderDialog = Pve::ShowHealLeaderAction::Static([](Pve::AgentStateRef) {});
    // Rules and mission are read afresh for each requirement, so a row made after the closure has
    // emptied Current() would get nulls.
    s.requirementFactory = Pve::RequirementFactory::Static([](ObjectRef requirement) {
        return Pve::Requirements::MakeRequirementRow(Current().rules, std::move(requirement),
                                                     Current().mission);
    });
    auto vm = Pve::PveViewModel::New(s);

    Pve::PveViewServices services;
    services.agentRequirementViewFactory = Pve::AgentRequirementViewFactory::Static([] {
        return Spawned<Pve::AgentRequirementView>("AgentRequirementItem", "AgentRequirementView");
    });
    services.gearRequirementViewFactory = Pve::GearRequirementViewFactory::Static([] {
        return Spawned<Pve::GearRequirementView>("GearRequirementItem", "GearRequirementView");
    });
    services.missionCompleteCardViewFactory =
        Pve::StepCards::MissionCompleteCardViewFactory::Static([](ObjectRef prefab) {
            return Pve::StepCards::MakeMissionCompleteCardView(std::move(prefab), nullptr);
        });
    ferrox::Ref<Pve::PveView> self(&view);
    // The factories go in before the view model, so they are in place when binding it asks for
    // rows or cards.
    self->Setup(services);
    self->set_viewModel(vm);
    // The view lets go of the view model before that is destroyed, and Current() is emptied only
    // after both, so a factory called during unbinding still finds its rules. The captures keep
    // the view, the view model and the catalogue alive until then.
    return [self, vm, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Current() = Shown{};
        Vorn::Localization::Strings::Destroy();
    };
}

// The step card's picture: the missions' location backdrop.
constexpr const char* kStepCardPicture = "opulent_hotel";

// Puts the picture and an outcome on the card first, then overrides its materials and applies
// `shade`, so the factor reaches a card that already has its content.
void ShowShadedStepCard(Pve::StepCards::StepCardView& card, float shade) {
    using namespace TARNWICK_TEST_UNIT;
    // The card shows its step's picture, as the mission's steps do (the location's backdrop):
    // the shade then darkens a picture, not a bare widget.
    const ferrox::Ref<OndraEngine::Texture2D> picture = SamplePictureTexture(kStepCardPicture);
    // A missing picture fails the test without stopping it, so the card is still filled and
    // shaded. A card without a CardTexture widget is passed over silently.
    if (!picture)
        ADD_FAILURE() << "the sample draws no " << kStepCardPicture;
    else if (card.CardTexture)
        card.CardTexture->set_mainTexture(picture);
    auto outcome = ferrox::New<M::Reference::Pve::PveStepOutcome>();
    // The cost is a positive amount: 3 here is the 3 energy the step takes away, while the two
    // rewards below are gains.
    outcome->actionCostNrjActual = 3;
    outcome->rewardForStep = ferrox::New<M::Reference::Prizes::RewardInfo>();
    outcome->rewardForStep->rewardXP = 15;
    outcome->rewardForStep->rewardMON = 40;
    ferrox::Ref<Pve::StepCards::StepCardView> self(&card);
    self->Setup(nullptr);
    self->SetOutcome(outcome);
    self->OverrideMaterials();
    self->SetShadeFactor(shade);
}

std::function<void()> ShowSampleObjectives(Obj::ObjectivesView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    Shown& shown = Current();
    shown.spawn = std::move(spawn);
    auto reference = NewPlayer(shown);
    // The catalogue's first objectives the rules can follow, as they hand them to a player
    // (the generated catalogue leaves some without the value they count to).
    constexpr int kShown = 4;
    using ObjectiveRef = M::Reference::Objectives::ObjectiveRef;
    for (ObjectiveRef* objective :
         Vorn::ClientKit::Reference::AllOf<ObjectiveRef>(reference.Get())) {
        // Counts what the play state holds, not the attempts, so an objective that throws takes no
        // place. Starting from an empty list, if the second one throws, the first, third, fourth
        // and fifth make up the four. Objectives the new player already holds count too.
        if (shown.rules->GetPlayState()->currentObjectives->get_Count() >= kShown)
            break;
        // An objective the rules refuse with a script exception is skipped and the loop goes on;
        // exceptions of other types still escape.
        try {
            shown.rules->AddCurrentObjective(ferrox::Ref<ObjectiveRef>(objective));
        } catch (const ferrox::ScriptException&) {
        }
    }
    auto vm = Obj::ObjectivesViewModel::New(
        shown.rules, Nothing(),
        Obj::ObjectivesItemViewModelFactory::Static([](Pve::ObjectiveRefRef objective) {
            return ferrox::Ref<Obj::IObjectivesItemViewModel>(Obj::ObjectivesItemViewModel::New(
                Current().rules, NewNoOrders(), std::move(objective), nullptr));
        }));
    // Catches the case where every objective was refused, which would otherwise give a picture of
    // an empty list.
    if (vm->ReadItems()->Count() == 0)
        ferrox::Throw<System::NullReferenceException>("a new player has no objective to show");
    ferrox::Ref<Obj::ObjectivesView> self(&view);
    self->Setup(nullptr, nullptr, Obj::ObjectivesItemViewFactory::Static([] {
                    return Spawned<Obj::ObjectivesItemView>("ObjectivesItemView",
                                                            "ObjectivesItemView");
                }));
    self->set_viewModel(vm);
    // Same order as for the mission screen: unbind, destroy, empty the shared record, then drop
    // the strings.
    return [self, vm, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Current() = Shown{};
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
