// The first chapter's goals and facility steps: the claim of the first goal (and its resume from
// the region map), the hand-over from the second mission to the duel, the claim of the duel's goal,
// the way to the facilities, the upgrade of the universal facility, and the claim
// of its goal before the final dialog.
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/Tutorial/TutorialCallback.h"
#include "Game/Rules/Tutorial/TutorialSteps.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Tutorial::Steps {

namespace Ex = Exclusions;
using AT = Model::Enums::AnalyticTutorialStep;

namespace {
// BuildFacility finds the facility by this id, and the list move, the arrow and the button
// exceptions use the same text, so they all follow a change made here. Goals4 uses it too, to keep
// the entry at index 0.
constexpr const char* kFacilityId = "facility_universal";

::Vorn::ClientKit::Reference::StringList Ids(std::initializer_list<const char*> ids) {
    // Each call builds a new list, so two objective locks never share one and a later change to
    // one cannot reach the other.
    auto list = Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
    for (const char* id : ids)
        list->Add(ferrox::NewString(id));
    return list;
}
} // namespace

// Takes the player from the objectives button to the claim of obj030, then through the reward
// screen and the back button to Pve2. It clears the list first, so it can be entered from
// GoalsRestart with that step's locks still in place.
void TutorialSteps::Goals() {
    Play().RemoveAllExclusions();
    // With the reward already claimed there is nothing left to wait for. The return matters:
    // without it this step's locks would be added on top of those Pve2 has just set up.
    if (Play().IsObjectiveRewardClaimed(ferrox::NewString("obj030"))) {
        Next(TutorialStep::Pve2);
        return;
    }
    // Every handler copies this counted reference, which keeps the object alive for as long as a
    // stored callback may still run after the method has returned.
    ferrox::Ref<TutorialSteps> self(this);
    Add(ferrox::New<Ex::Game_HideSpecialMissions>());
    LockAllPveMissions("");
    Disable(UIElement::MainBar);
    Disable(UIElement::HomeBar);
    Add(Ex::UI_HideElement::Create(UIElement::HelpButton));
    // The bars are disabled as a whole, so the one button the player needs to go on is enabled by
    // name.
    Add(Ex::UI_EnableElement::Create(UIElement::ObjectivesButton));
    Add(Ex::UI_CenterMapOnMission::Create(ferrox::NewString("pve_1_2")));
    Add(ferrox::New<Ex::UI_DisableNarrativeDialog>());
    // The arrow waits for the dialog's close callback, so it does not point at the button while
    // the text is still up.
    ShowDialog("IDS_TUTORIAL_STEP_GOALS", [self] { self->ShowArrow(UIElement::ObjectivesButton); });
    // The id here must match the one the arrow uses on the objectives screen below.
    Add(Ex::Game_LockAllObjectives::Create(Ids({"obj030"})));
    OnCreated(UIScreen::Objectives,
              [self] { self->ShowArrow(UIElement::ClaimObjectiveRewardButton, "obj030"); });
    // The back button's press handler is added only once the reward screen has gone, so a press
    // before that cannot advance the tutorial.
    OnDestroyed(UIScreen::ObjectiveComplete, [self] {
        self->ShowArrow(UIElement::MainBackButton);
        self->Add(Ex::UI_EnableElement::Create(UIElement::MainBackButton));
        self->Add(Ex::UI_OnElementPressed::Create(
            UIElement::MainBackButton, OnElement([self] { self->Next(TutorialStep::Pve2); })));
    });
    Add(Ex::UI_OnElementPressed::Create(UIElement::ClaimObjectiveRewardButton,
                                        OnElement([self] { self->ShowArrow(UIElement::None); })));
}

// Leads back to the claim by way of the missions button, the globe and its kingston item. Nothing
// is claimed here: opening the region map starts Goals, which drops these locks as its first act.
void TutorialSteps::GoalsRestart() {
    ferrox::Ref<TutorialSteps> self(this);
    Disable(UIElement::MainBar);
    Disable(UIElement::HomeBar);
    Add(Ex::UI_EnableElement::Create(UIElement::MissionsButton));
    Add(Ex::UI_HideElement::Create(UIElement::HelpButton));
    Add(ferrox::New<Ex::UI_DisableNarrativeDialog>());
    ShowArrow(UIElement::MissionsButton);
    CenterGlobeOnKingston();
    OnCreated(UIScreen::Globe, [self] { self->ShowArrow(UIElement::GlobeItem, "kingston"); });
    Add(ferrox::New<Ex::UI_DisableGlobeScroll>());
    OnCreated(UIScreen::RegionMap, [self] { self->Next(TutorialStep::Goals); });
}

// Waits for nothing itself: it moves straight on to NavigateToPvp and then points the player at
// the home button.
void TutorialSteps::Goals2() {
    Play().RemoveAllExclusions();
    Add(ferrox::New<Ex::Game_HideSpecialMissions>());
    Hide(UIElement::HelpButton);
    LockAllPveMissions("");
    Disable(UIElement::MainBar);
    // Sets NavigateToPvp up at once (and records it); the rest goes on top of its list.
    Next(TutorialStep::NavigateToPvp);
    // Steps such as Goals, Goals3 and NavigateToFacilities clear the list on entry, so what must
    // hold during the next step is added after Next has returned.
    Add(ferrox::New<Ex::Game_HideSpecialMissions>());
    LockAllPveMissions("");
    ShowArrow(UIElement::HomeButton);
    Enable(UIElement::HomeButton);
    Add(ferrox::New<Ex::UI_DisableNarrativeDialog>());
}

void TutorialSteps::Goals3() {
    Play().RemoveAllExclusions();
    Hide(UIElement::HelpButton);
    Disable(UIElement::PvpInfluenceButton);
    // The two exclusions added above do not last on this path, because NavigateToFacilities clears
    // the list when it is set up.
    if (Play().IsObjectiveRewardClaimed(ferrox::NewString("obj011"))) {
        Next(TutorialStep::NavigateToFacilities);
        return;
    }
    ferrox::Ref<TutorialSteps> self(this);
    // Completes the objective whatever the duel's progress, so that its reward can be claimed
    // below. It comes after the claimed check, so an objective already claimed is not forced
    // again.
    Play().ForceCompleteObjective(ferrox::NewString("obj011"));
    Add(Ex::Game_LockAllObjectives::Create(Ids({"obj030", "obj011", "obj031"})));
    Disable(UIElement::PvpOpponentListButtons);
    Disable(UIElement::MainBar);
    Disable(UIElement::HomeBar);
    Enable(UIElement::ObjectivesButton);
    Add(Ex::Game_ForcePvpOpponentsCount::Create(0));
    ShowArrow(UIElement::ObjectivesButton);
    OnCreated(UIScreen::Objectives,
              [self] { self->ShowArrow(UIElement::ClaimObjectiveRewardButton, "obj011"); });
    // The way out is a chain in which each press adds the next handler: reward screen closed, back
    // button, home button, NavigateToFacilities. Pressing home before back therefore does not
    // advance the step.
    OnDestroyed(UIScreen::ObjectiveComplete, [self] {
        self->Enable(UIElement::MainBackButton);
        self->ShowArrow(UIElement::MainBackButton);
        self->Add(Ex::UI_OnElementPressed::Create(
            UIElement::MainBackButton, OnElement([self] {
                self->ShowArrow(UIElement::HomeButton);
                self->Enable(UIElement::HomeButton);
                self->Add(Ex::UI_OnElementPressed::Create(
                    UIElement::HomeButton,
                    OnElement([self] { self->Next(TutorialStep::NavigateToFacilities); })));
            })));
    });
    // The event goes out on the press of the claim button, not when the reward screen closes.
    Add(Ex::UI_OnElementPressed::Create(UIElement::ClaimObjectiveRewardButton, OnElement([self] {
                                            self->Event(AT::PVP_GOAL_COLLECTED);
                                            self->ShowArrow(UIElement::None);
                                        })));
}

// Clears the previous step's list, including the home button that Goals3 enabled, and leaves the
// facilities button as the way on. BuildFacility starts when the dialog on the facilities screen
// is closed, not when the screen opens.
void TutorialSteps::NavigateToFacilities() {
    ferrox::Ref<TutorialSteps> self(this);
    Event(AT::FACILITY_STARTED);
    Play().RemoveAllExclusions();
    Disable(UIElement::MainBar);
    Disable(UIElement::HomeBar);
    Add(Ex::UI_HideElement::Create(UIElement::HelpButton));
    Play().RemoveExclusion<Ex::UI_EnableElement>(
        [](const Ex::UI_EnableElement& e) { return e.element == UIElement::HomeButton; });
    Add(Ex::UI_EnableElement::Create(UIElement::FacilitiesButton));
    ShowArrow(UIElement::FacilitiesButton);
    Add(ferrox::New<Ex::UI_StickHomeScrollToFacilities>());
    Add(ferrox::New<Ex::UI_FacilitiesShowIncomeTab>());
    OnCreated(UIScreen::Facilities, [self] {
        self->ShowDialog("IDS_TUTORIAL_STEP_NAVIGATE_TO_FACILITIES",
                         [self] { self->Next(TutorialStep::BuildFacility); });
    });
}

// Has three outcomes: it throws if the reference data lacks the facility, goes straight to Goals4
// if the player's facility is found, and otherwise guides the player through the upgrade.
void TutorialSteps::BuildFacility() {
    Model::Rules::PlayRules& play = Play();
    ferrox::Ref<Model::Reference::Facilities::FacilityRef> facility;
    // Entries with a null id are passed over before the text is converted, and the first match
    // ends the search.
    for (const auto& candidate : play.GetAllFacilities())
        if (candidate->id && ferrox::ToUtf8(candidate->id.Get()) == kFacilityId) {
            facility = candidate;
            break;
        }
    // Fails here with the id in the message, since the code below would otherwise go on with a
    // null facility.
    if (!facility)
        Plexa::Exceptions::ThrowRuntime(std::string("TutorialSteps::BuildFacility() -> the "
                                                    "reference data has no facility ") +
                                        kFacilityId);
    if (play.FindFacility(facility.Get())) {
        Next(TutorialStep::Goals4);
        return;
    }
    ferrox::Ref<TutorialSteps> self(this);
    Disable(UIElement::MainBar);
    Disable(UIElement::FacilitiesExpandButton);
    Add(Ex::UI_MoveFacilityInList::Create(ferrox::NewString(kFacilityId), 0));
    Add(ferrox::New<Ex::UI_DisableFactionListScroll>());
    Add(Ex::UI_HideElement::Create(UIElement::HelpButton));
    ferrox::Ref<Ex::UI_DisableFacilityButtons> buttons = Ex::UI_DisableFacilityButtons::New();
    // The listed id is the exception, so its buttons stay usable while those of the other
    // facilities are disabled.
    buttons->exceptions->Add(ferrox::NewString(kFacilityId));
    Add(buttons);
    ShowArrow(UIElement::FacilityItem, kFacilityId);
    Add(Ex::UI_OnElementPressed::Create(UIElement::FacilityConfirmButton, OnElement([self] {
                                            self->Event(AT::FACILITY_UPGRADED);
                                            // The handler removes its own exclusion after
                                            // reporting, so a second press of the confirm button
                                            // does not send FACILITY_UPGRADED again.
                                            self->Play().RemoveExclusion<Ex::UI_OnElementPressed>(
                                                [](const Ex::UI_OnElementPressed& e) {
                                                    return e.element ==
                                                           UIElement::FacilityConfirmButton;
                                                });
                                        })));
    // With the close button disabled, the arrow's confirm button is the way forward from this
    // screen.
    OnCreated(UIScreen::FacilityDetails, [self] {
        self->Event(AT::FACILITY_SELECTED);
        self->Disable(UIElement::FacilityDetailsCloseButton);
        self->ShowArrow(UIElement::FacilityConfirmButton);
    });
    // The step ends when the completion screen closes, not on the confirm press, so the player
    // sees the result first.
    OnDestroyed(UIScreen::FacilityUpgradeComplete, [self] {
        self->Event(AT::FACILITY_COMPLETED);
        self->Next(TutorialStep::Goals4);
    });
}

// Guides the claim of obj031 and then hands over to FinalDialog. The facility list is set up as in
// BuildFacility, but with no exception for its buttons.
void TutorialSteps::Goals4() {
    ferrox::Ref<TutorialSteps> self(this);
    if (Play().IsObjectiveRewardClaimed(ferrox::NewString("obj031"))) {
        // Unlike the other claim steps, this one does not move on at once when the reward is
        // already claimed: the final dialog waits until the home screen is created.
        OnCreated(UIScreen::Home, [self] { self->Next(TutorialStep::FinalDialog); });
        return;
    }
    ShowArrow(UIElement::ObjectivesButton);
    Disable(UIElement::MainBar);
    Disable(UIElement::HomeBar);
    Disable(UIElement::FacilitiesExpandButton);
    Add(Ex::UI_MoveFacilityInList::Create(ferrox::NewString(kFacilityId), 0));
    Add(ferrox::New<Ex::UI_DisableFactionListScroll>());
    Add(Ex::UI_HideElement::Create(UIElement::HelpButton));
    Add(Ex::UI_EnableElement::Create(UIElement::ObjectivesButton));
    Add(Ex::UI_CloseScreen::Create(UIScreen::FacilityDetails));
    Add(Ex::UI_DisableFacilityButtons::New()); // empty: every facility's buttons
    Add(Ex::Game_LockAllObjectives::Create(Ids({"obj030", "obj011", "obj031"})));
    OnCreated(UIScreen::Objectives,
              [self] { self->ShowArrow(UIElement::ClaimObjectiveRewardButton, "obj031"); });
    OnDestroyed(UIScreen::ObjectiveComplete, [self] {
        self->Add(Ex::UI_EnableElement::Create(UIElement::MainBackButton));
        self->ShowArrow(UIElement::MainBackButton);
        // Lifts the objectives lock as soon as the reward screen closes, before the back press
        // that starts the final dialog.
        self->Play().RemoveExclusions<Ex::Game_LockAllObjectives>();
        self->Add(Ex::UI_OnElementPressed::Create(UIElement::MainBackButton, OnElement([self] {
                                                      self->Next(TutorialStep::FinalDialog);
                                                  })));
    });
    Add(Ex::UI_OnElementPressed::Create(UIElement::ClaimObjectiveRewardButton, OnElement([self] {
                                            self->Event(AT::FACILITY_GOAL_COLLECTED);
                                            self->ShowArrow(UIElement::None);
                                        })));
}

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Steps
