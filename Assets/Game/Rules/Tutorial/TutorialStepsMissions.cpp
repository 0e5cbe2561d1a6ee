// The first chapter's missions and duel: the way to the first PvE mission in "kingston" and its
// scripted attacks, the second mission, the way to the PvP screen with the nickname dialog, the
// search for the tutorial bot and the scripted duel. The steps that must not resume in the middle
// record their restart step first (Pve2's mission records Goals2, the search
// PvpFindOpponentRestart, the duel Goals3) and then lay their own list over it.
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/Tutorial/TutorialCallback.h"
#include "Game/Rules/Tutorial/TutorialSteps.h"

namespace Vorn::Tarnwick::Game::Model::Tutorial::Steps {

namespace Ex = Exclusions;
using AT = Model::Enums::AnalyticTutorialStep;
using Model::Rules::DialogAgent;

namespace {
// Adds a handler for the PvE mission screen's attack button.
void OnPveAttack(Model::Rules::PlayRules& rules, std::function<void()> fn) {
    // Handlers add up: nothing here replaces one already in the list, so a caller that wants the
    // next press answered by a new handler has to drop the old one first.
    rules.AddExclusion(Ex::UI_OnPveAttackButtonPressed::Create(Act(std::move(fn))));
}
// Removes all attack handlers at once, the running one included. That is how a handler makes
// itself fire once.
void DropPveAttackHandlers(Model::Rules::PlayRules& rules) {
    rules.RemoveExclusions<Ex::UI_OnPveAttackButtonPressed>();
}
} // namespace

// Lays the list for the way to "pve_1_1" at once and leaves the progress to screen callbacks:
// globe, region map, mission screen, region map again. The recorded step stays the same until the
// last of them calls Next with Goals.
void TutorialSteps::NavigateToPve() {
    // The callbacks are stored in the exclusions and run after this call has returned, so they
    // capture a Ref and not the bare this.
    ferrox::Ref<TutorialSteps> self(this);
    Play().RemoveAllExclusions();
    Disable(UIElement::MainBar);
    Disable(UIElement::HomeBar);
    Enable(UIElement::MissionsButton);
    Hide(UIElement::HelpButton);
    Add(ferrox::New<Ex::UI_DisableNarrativeDialog>());
    ShowArrow(UIElement::MissionsButton);
    CenterGlobeOnKingston();
    OnCreated(UIScreen::Globe, [self] {
        self->Event(AT::INITIAL_STORY_STARTED);
        self->ShowDialog("IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_1",
                         [self] { self->ShowArrow(UIElement::GlobeItem, "kingston"); });
    });
    Add(ferrox::New<Ex::UI_DisableGlobeScroll>());
    // The two locks leave one way open: region "kingston" and mission "pve_1_1". The ids have to
    // match the ones the arrows below point at, or the player is led to a locked item.
    LockAllRegions("kingston");
    LockAllPveMissions("pve_1_1");
    Add(Ex::UI_CenterMapOnMission::Create(ferrox::NewString("pve_1_1")));
    Disable(UIElement::MainBar);
    Disable(UIElement::HomeBar);
    Add(ferrox::New<Ex::UI_DisableMapScroll>());
    Add(ferrox::New<Ex::UI_DisableMapZoom>());
    Add(ferrox::New<Ex::Game_HideSpecialMissions>());
    Disable(UIElement::PveLeaveButton);
    Disable(UIElement::PveInfoButton);
    Add(ferrox::New<Ex::UI_ClosePveAfterComplete>());
    Add(ferrox::New<Ex::Game_DisablePveLoyaltyChoice>());
    Add(ferrox::New<Ex::Game_DisableAgentIncapacitation>());
    Add(ferrox::New<Ex::UI_StickHomeScrollToMissions>());
    Hide(UIElement::HelpButton);
    OnCreated(UIScreen::RegionMap, [self] {
        self->Event(AT::INITIAL_STORY_COMLPLETED);
        self->Event(AT::MISSION_1_STARTED);
        self->ShowDialog(DialogAgent::M, "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_2", true, [self] {
            self->ShowArrow(UIElement::PveMapItem, "pve_1_1");
            // Takes away the globe's callback and this region map's own. Without it, coming back
            // from the mission would show the briefing again. It has to run before the two
            // OnCreated calls below, which would otherwise be removed with the rest.
            self->Play().RemoveExclusions<Ex::UI_OnScreenCreated>();
            // The region map again: the mission screen closed itself after the mission.
            self->OnCreated(UIScreen::RegionMap, [self] {
                self->Event(AT::MISSION_1_COMPLETED);
                self->Next(TutorialStep::Goals);
            });
            self->OnCreated(UIScreen::PveMission, [self] {
                self->Event(AT::MISSION_1_SELECTED);
                self->ShowDialog(DialogAgent::M, "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_3", false,
                                 [] {});
                self->ShowArrow(UIElement::PveAttackButton);
                self->ShowBlink(UIElement::PveAttackButton);
                self->Add(ferrox::New<Ex::UI_ShowPveDarkBackground>());
                // The first three attacks show texts 4, 5 and 6; every later one shows 6 again.
                OnPveAttack(self->Play(), [self] {
                    // Recorded by the first attack's handler alone; the handlers for the second
                    // and third attacks raise no event.
                    self->Event(AT::MISSION_1_ACTION);
                    self->ShowDialog(DialogAgent::M, "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_4", false,
                                     [] {});
                    // Drop before add: the other order would remove the new handler too. The third
                    // handler drops nothing and so stays for the rest of the mission.
                    DropPveAttackHandlers(self->Play());
                    OnPveAttack(self->Play(), [self] {
                        self->ShowDialog(DialogAgent::M, "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_5",
                                         false, [] {});
                        DropPveAttackHandlers(self->Play());
                        OnPveAttack(self->Play(), [self] {
                            self->ShowDialog(DialogAgent::SORVANE,
                                             "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_6", false, [] {});
                        });
                    });
                });
            });
        });
    });
}

// Serves two starting points. On the region map the arrow on "pve_1_2" is there at once; from the
// home screen the nested callbacks lead over the missions button and the globe to the same arrow.
void TutorialSteps::Pve2() {
    ferrox::Ref<TutorialSteps> self(this);
    Event(AT::MISSION_2_STARTED);
    Play().RemoveAllExclusions();
    Disable(UIElement::MainBar);
    Add(ferrox::New<Ex::UI_DisableNarrativeDialog>());
    Hide(UIElement::HelpButton);
    // Each inner callback is added only when the screen before it has been created, so the globe
    // and the region map lead on only for a player who came through the home screen.
    OnCreated(UIScreen::Home, [self] {
        self->Disable(UIElement::HomeBar);
        self->Enable(UIElement::MissionsButton);
        self->Add(ferrox::New<Ex::UI_DisableNarrativeDialog>());
        self->ShowArrow(UIElement::MissionsButton);
        self->CenterGlobeOnKingston();
        self->OnCreated(UIScreen::Globe, [self] {
            self->ShowArrow(UIElement::GlobeItem, "kingston");
            self->OnCreated(UIScreen::RegionMap,
                            [self] { self->ShowArrow(UIElement::PveMapItem, "pve_1_2"); });
        });
    });
    Add(ferrox::New<Ex::Game_HideSpecialMissions>());
    LockAllPveMissions("pve_1_2");
    Add(Ex::UI_CenterMapOnMission::Create(ferrox::NewString("pve_1_2")));
    ShowArrow(UIElement::PveMapItem, "pve_1_2");
    OnCreated(UIScreen::PveMission, [self] {
        // Records Goals2 (and through it NavigateToPvp) as the step to resume at; the mission's
        // own list replaces what those steps added.
        self->Next(TutorialStep::Goals2);
        // Has to follow Next: Next runs the set-up of Goals2 and through it NavigateToPvp, and
        // their exclusions, such as Game_UsePvpBotsOnly, must not act during the mission. It also
        // removes the callbacks of the way here, this one included.
        self->Play().RemoveAllExclusions();
        self->Disable(UIElement::MainBar);
        self->Add(ferrox::New<Ex::UI_DisableNarrativeDialog>());
        self->Hide(UIElement::HelpButton);
        self->Add(ferrox::New<Ex::UI_ClosePveAfterComplete>());
        self->Add(ferrox::New<Ex::Game_DisablePveLoyaltyChoice>());
        self->Add(ferrox::New<Ex::Game_DisableAgentIncapacitation>());
        // The attribute-point screen after a level-up.
        self->OnCreated(UIScreen::IngameDistribution, [self] {
            self->Event(AT::MISSION_2_LEVELUP);
            self->ShowArrow(UIElement::None);
            self->ShowBlink(UIElement::None);
        });
        self->OnDestroyed(UIScreen::IngameDistribution,
                          [self] { self->ShowBlink(UIElement::PveAttackButton); });
        self->Event(AT::MISSION_2_SELECTED);
        self->ShowArrow(UIElement::PveAttackButton);
        self->ShowBlink(UIElement::PveAttackButton);
        self->Disable(UIElement::PveLeaveButton);
        self->Disable(UIElement::PveInfoButton);
        // After the first attack the arrow goes and the blink stays. The handler then drops
        // itself, so MISSION_2_ACTION is recorded once.
        OnPveAttack(self->Play(), [self] {
            self->Event(AT::MISSION_2_ACTION);
            self->ShowArrow(UIElement::None);
            self->ShowBlink(UIElement::PveAttackButton);
            DropPveAttackHandlers(self->Play());
        });
        self->OnCreated(UIScreen::RegionMap, [self] {
            self->Event(AT::MISSION_2_COMPLETED);
            // The second call for Goals2. This time nothing clears the list afterwards, so the way
            // to the duel that it sets up takes effect.
            self->Next(TutorialStep::Goals2);
        });
    });
}

void TutorialSteps::NavigateToPvp() {
    ferrox::Ref<TutorialSteps> self(this);
    Play().RemoveAllExclusions();
    Add(ferrox::New<Ex::Game_UsePvpBotsOnly>());
    Disable(UIElement::MainBar);
    Disable(UIElement::HomeBar);
    RemoveEnable(UIElement::HomeButton);
    Enable(UIElement::ConflictButton);
    Hide(UIElement::HelpButton);
    Disable(UIElement::PvpInfluenceButton);
    OnCreated(UIScreen::Home, [self] {
        self->ShowArrow(UIElement::None);
        self->ShowDialog("IDS_TUTORIAL_STEP_NAVIGATE_TO_PVP_1", [self] {
            self->Event(AT::PVP_STARTED);
            self->ShowArrow(UIElement::ConflictButton);
        });
        self->Add(ferrox::New<Ex::UI_StickHomeScrollToPvp>());
        // Goals2 runs this step and then enables the home button with an arrow on it, so that the
        // player can leave the region map. On the home screen both are out of place: the arrow was
        // cleared above, the permission goes here.
        self->RemoveEnable(UIElement::HomeButton);
    });
    OnCreated(UIScreen::PvpMain, [self] {
        self->ShowArrow(UIElement::None);
        self->Disable(UIElement::PvpMenuScroll);
        self->ChangeNickname();
        // The step moves on when the nickname screen closes; the callback doesn't look at what was
        // entered there.
        self->OnDestroyed(UIScreen::ChangeNickname,
                          [self] { self->Next(TutorialStep::PvpFindOpponent); });
    });
}

// The same route to the PvP screen as NavigateToPvp, for a player who stopped during the search:
// no opening dialog and no nickname dialog. PvpFindOpponent also runs it through Next, just to
// have it recorded.
void TutorialSteps::PvpFindOpponentRestart() {
    ferrox::Ref<TutorialSteps> self(this);
    Add(ferrox::New<Ex::Game_UsePvpBotsOnly>());
    Disable(UIElement::MainBar);
    Disable(UIElement::HomeBar);
    RemoveEnable(UIElement::HomeButton);
    Enable(UIElement::ConflictButton);
    Hide(UIElement::HelpButton);
    Disable(UIElement::PvpInfluenceButton);
    OnCreated(UIScreen::Home, [self] {
        self->ShowArrow(UIElement::ConflictButton);
        self->Add(ferrox::New<Ex::UI_StickHomeScrollToPvp>());
        self->RemoveEnable(UIElement::HomeButton);
    });
    OnCreated(UIScreen::PvpMain, [self] { self->Next(TutorialStep::PvpFindOpponent); });
}

void TutorialSteps::PvpFindOpponent() {
    ferrox::Ref<TutorialSteps> self(this);
    // Records the restart step; the search's own list replaces what it added.
    Next(TutorialStep::PvpFindOpponentRestart);
    // Must come after Next, or the restart step's PvpMain callback would stay in the list and
    // could begin the search a second time.
    Play().RemoveAllExclusions();
    Hide(UIElement::HelpButton);
    Disable(UIElement::PvpInfluenceButton);
    Disable(UIElement::PvpMenuScroll);
    ShowDialog("IDS_TUTORIAL_STEP_PVP_FIND_OPPONENT", [self] {
        self->Add(ferrox::New<Ex::UI_EnableOnlyOneDuelButton>());
        self->ShowArrow(UIElement::PvpDuelButton, "00");
    });
    Disable(UIElement::MainBar);
    OnCreated(UIScreen::PvpBattle, [self] {
        self->Event(AT::PVP_SELECTED);
        // Until now the recorded step is PvpFindOpponentRestart, so a player who stops during the
        // search resumes on the way to the PvP screen and not in a battle.
        self->Next(TutorialStep::PvpBattle);
    });
}

// Runs Goals3 twice: at the start to have it recorded, with its list thrown away, and at the end
// to be played. A player who stops during the duel therefore has Goals3 saved, with the goal
// already complete.
void TutorialSteps::PvpBattle() {
    ferrox::Ref<TutorialSteps> self(this);
    // Records Goals3, whose set-up force-completes the duel's goal before the duel is fought.
    Next(TutorialStep::Goals3);
    Play().RemoveAllExclusions();
    // Goals3's set-up showed its arrow on the goals button, which the battle disables: the
    // battle shows no arrow until its first dialog has closed.
    ShowArrow(UIElement::None);
    Disable(UIElement::MainBar);
    Disable(UIElement::PvpLeaveButton);
    Disable(UIElement::PvpInfoButton);
    Disable(UIElement::PvpExecutionButtons);
    Hide(UIElement::HelpButton);
    Add(Ex::UI_OnElementPressed::Create(UIElement::PvpAttackButton, OnElement([self] {
                                            self->Event(AT::PVP_ACTION);
                                            // Fires once.
                                            self->Play().RemoveExclusion<Ex::UI_OnElementPressed>(
                                                [](const Ex::UI_OnElementPressed& e) {
                                                    // The predicate limits the removal to the attack
                                                    // button's handler; handlers for other elements
                                                    // would stay.
                                                    return e.element == UIElement::PvpAttackButton;
                                                });
                                        })));
    Add(ferrox::New<Ex::Game_ForceWinPvpBattle>());
    Add(Ex::UI_OnPvpCardsAnimationEnded::Create(Act([self] {
        // Removed first, so that a later cards animation doesn't bring the dialog back.
        self->Play().RemoveExclusions<Ex::UI_OnPvpCardsAnimationEnded>();
        self->ShowDialog("IDS_TUTORIAL_STEP_PVP_BATTLE_1",
                         [self] { self->ShowArrow(UIElement::PvpAttackButton); });
    })));
    Add(ferrox::New<Ex::Game_ForceExecutionSuccess>());
    OnCreated(UIScreen::PvpExecution, [self] {
        self->Event(AT::PVP_FINISHING_MOVE);
        self->ShowArrow(UIElement::None);
        self->ShowDialog("IDS_TUTORIAL_STEP_PVP_BATTLE_2",
                         [self] { self->ShowArrow(UIElement::ExecuionCard, "00"); });
    });
    OnDestroyed(UIScreen::PvpExecution, [self] {
        self->Event(AT::PVP_COMPLETED);
        // Goals3 again, now with its list left in place. If the goal has been claimed already, it
        // moves straight on to NavigateToFacilities.
        self->Next(TutorialStep::Goals3);
    });
}

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Steps
