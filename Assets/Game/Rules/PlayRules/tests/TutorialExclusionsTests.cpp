// Tutorial exclusions: adding with its two raises, typed queries, removals, sticky exclusions, a
// step run with its change event, and the synchronous step change of the play layer's tutorial
// driver (a double that orders Game_NextTutorialStep through SetTutorialStep, as the real one
// does) nested inside an exclusion raise.
#include "Foundation/Plexa/Exceptions.h"
#include "Game/Rules/State/Exclusions.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

namespace Ex = Tutorial::Exclusions;
using Tutorial::Enums::TutorialStep;
using Tutorial::Enums::UIElement;
using Tutorial::Enums::UIScreen;

// A World with the tutorial driver subscribed to both tutorial events. The driver writes to the
// World's own log, so its entries and the state raises can be compared in one sequence.
struct TutorialWorld : World {
    ferrox::Ref<TutorialDriver> driver = ferrox::New<TutorialDriver>();
    TutorialWorld() {
        // The link back to the rules is weak because the rules' events are bound to the driver
        // below; a strong one could keep the two alive through each other.
        driver->rules = ferrox::WeakRef<PlayRules>(rules.Get());
        driver->log = log;
        rules->add_OnExclusionAdded(
            PlayRulesTypes::ExclusionHandler::Create<&TutorialDriver::Added>(driver));
        rules->add_OnTutorialStepChanged(
            PlayRulesTypes::TutorialStepHandler::Create<&TutorialDriver::StepChanged>(driver));
    }
    // Counts the current step's list. Sticky exclusions are kept elsewhere and do not show up
    // here.
    std::int32_t Count() { return state->tutorialState->exclusions->Count(); }
};

class TutorialExclusionsTest : public RulesTest {};

TEST_F(TutorialExclusionsTest, AddRaisesStateChangedThenExclusionAdded) {
    TutorialWorld w;
    // Drops whatever setup has logged, so the exact comparison below sees the calls of this one
    // add.
    w.log->calls.clear();
    auto disable = Ex::UI_DisableElement::Create(UIElement::MainBar);
    w.rules->GetExclusions()->AddExclusion(disable);
    EXPECT_EQ(w.log->calls, (std::vector<std::string>{"state", "added"}));
    EXPECT_EQ(w.state->tutorialState->exclusions->get_Item(0).Get(), disable.Get());
}

TEST_F(TutorialExclusionsTest, TypedQueriesTakeTheEarliestMatchOfTheExactType) {
    TutorialWorld w;
    Ex::IExclusionInfo* info = w.rules->GetExclusions();
    auto mainBar = Ex::UI_DisableElement::Create(UIElement::MainBar);
    auto homeBar = Ex::UI_DisableElement::Create(UIElement::HomeBar);
    // This entry also names HomeBar but has another type. It stands first in the list so that a
    // query for UI_DisableElement fails the test if it looks at the element without checking the
    // type.
    info->AddExclusion(Ex::UI_EnableElement::Create(UIElement::HomeBar));
    info->AddExclusion(mainBar);
    info->AddExclusion(homeBar);
    const auto isHome = [](const Ex::UI_DisableElement& e) {
        return e.element == UIElement::HomeBar;
    };
    EXPECT_TRUE(info->Has<Ex::UI_DisableElement>());
    EXPECT_TRUE(info->Has<Ex::UI_DisableElement>(isHome));
    EXPECT_FALSE(info->Has<Ex::UI_HideElement>());
    // Type and predicate must hold for the same entry: the MainBar entry is a UI_DisableElement,
    // and the UI_EnableElement entry is for HomeBar.
    EXPECT_FALSE(info->Has<Ex::UI_EnableElement>(
        [](const Ex::UI_EnableElement& e) { return e.element == UIElement::MainBar; }));
    EXPECT_EQ(info->Get<Ex::UI_DisableElement>().Get(), mainBar.Get());
    // The predicate passes over mainBar, the earlier entry of the same type, and reaches homeBar.
    EXPECT_EQ(info->Get<Ex::UI_DisableElement>(isHome).Get(), homeBar.Get());
    // No match gives a null reference, whether the type is absent or, as below, the predicate
    // rejects every entry.
    EXPECT_EQ(info->Get<Ex::UI_HideElement>().Get(), nullptr);
    EXPECT_EQ(info->Get<Ex::UI_DisableElement>(
                      [](const Ex::UI_DisableElement& e) { return e.element == UIElement::None; })
                  .Get(),
              nullptr);
}

TEST_F(TutorialExclusionsTest, RemovalsRaiseTheStateChangedEventOnce) {
    TutorialWorld w;
    Ex::IExclusionInfo* info = w.rules->GetExclusions();
    // MainBar goes in twice so that one predicate can remove two entries. With the hide exclusion
    // the list starts at four.
    for (auto element : {UIElement::MainBar, UIElement::HomeBar, UIElement::MainBar})
        info->AddExclusion(Ex::UI_DisableElement::Create(element));
    auto hide = Ex::UI_HideElement::Create(UIElement::HelpButton);
    info->AddExclusion(hide);
    // The cases run in order on one shared list, and each count builds on the case before: 4, then
    // 2 without both MainBar entries, still 2, then 1 without hide, then 0 without HomeBar. Moving
    // a case changes the numbers after it.
    const struct {
        const char* name;
        std::function<void()> remove;
        std::int32_t left;
    } cases[] = {
        {"predicate matching nothing",
         [&] {
             info->RemoveExclusion<Ex::UI_DisableElement>(
                 [](const Ex::UI_DisableElement& e) { return e.element == UIElement::None; });
         },
         4},
        {"predicate matching two",
         [&] {
             info->RemoveExclusion<Ex::UI_DisableElement>(
                 [](const Ex::UI_DisableElement& e) { return e.element == UIElement::MainBar; });
         },
         2},
        {"an object not present", [&] { info->RemoveExclusion(ferrox::New<Ex::UI_HideChat>()); },
         2},
        {"that object", [&] { info->RemoveExclusion(hide); }, 1},
        {"every one of a type", [&] { info->RemoveExclusions<Ex::UI_DisableElement>(); }, 0},
        {"all of an empty list", [&] { info->RemoveAllExclusions(); }, 0},
    };
    for (const auto& c : cases) {
        const std::int32_t before = w.log->Count("state");
        c.remove();
        // Each removal call raises once however many entries it takes out, even when it takes out
        // none.
        EXPECT_EQ(w.log->Count("state"), before + 1) << c.name;
        EXPECT_EQ(w.Count(), c.left) << c.name;
    }
    EXPECT_FALSE(info->Has<Ex::UI_HideElement>());
}

TEST_F(TutorialExclusionsTest, StickyExclusionsSurviveClearingAndRaiseNothing) {
    TutorialWorld w;
    Ex::IExclusionInfo* info = w.rules->GetExclusions();
    auto sticky = Ex::Sticky_OnAllianceWarStarted::Create(
        System::Action<ferrox::ObjectRef>::Static([](ferrox::ObjectRef) {}));
    // The two raises expected below come from AddExclusion and RemoveAllExclusions;
    // AddStickyExclusion adds nothing to the count.
    const std::int32_t before = w.log->Count("state");
    info->AddStickyExclusion(sticky);
    info->AddExclusion(Ex::UI_DisableElement::Create(UIElement::MainBar));
    info->RemoveAllExclusions();
    EXPECT_FALSE(info->Has<Ex::UI_DisableElement>(
        [](const Ex::UI_DisableElement& e) { return e.element == UIElement::MainBar; }));
    EXPECT_EQ(info->GetSticky<Ex::Sticky_OnAllianceWarStarted>().Get(), sticky.Get());
    EXPECT_EQ(info->GetSticky<Ex::Sticky_OnAllianceWarEnded>().Get(), nullptr);
    // The sticky list is not the step's list.
    EXPECT_FALSE(info->Has<Ex::Sticky_OnAllianceWarStarted>());
    EXPECT_EQ(w.log->Count("state"), before + 2);
    // The driver notes each added exclusion it is told of by type name, so a count of zero shows
    // that the sticky add raised no added event either.
    EXPECT_EQ(std::count(w.driver->seen.begin(), w.driver->seen.end(),
                         "added:Sticky_OnAllianceWarStarted"),
              0);
    w.rules->SetTutorialStep(TutorialStep::Goals);
    // Sticky exclusions have a clearing call of their own; RemoveAllExclusions above left this one
    // in place.
    info->RemoveAllStickyExclusions();
    EXPECT_EQ(info->GetSticky<Ex::Sticky_OnAllianceWarStarted>().Get(), nullptr);
}

TEST_F(TutorialExclusionsTest, StepRunRecordsTheStepClearsOverlaysAndRaisesTheChangeOnce) {
    TutorialWorld w;
    // Gives the step run something to clear; the count of zero below depends on this entry being
    // gone.
    w.rules->GetExclusions()->AddExclusion(ferrox::New<Ex::UI_HideChat>());
    w.driver->seen.clear();
    w.rules->SetTutorialStep(TutorialStep::NavigateToPve);
    EXPECT_EQ(w.rules->GetTutorialStep(), TutorialStep::NavigateToPve);
    EXPECT_EQ(w.rules->GetTutorialRules()->GetStep(), TutorialStep::NavigateToPve);
    // The run announces three overlay exclusions, yet none of them is left in the list when it
    // ends.
    EXPECT_EQ(w.Count(), 0);
    // The overlay resets come before the step event, so a step subscriber runs after the old
    // arrow, blink and textbox have been dealt with.
    EXPECT_EQ(w.driver->seen, (std::vector<std::string>{"added:UI_ShowArrow", "added:UI_ShowBlink",
                                                        "added:UI_HideTextbox", "step:2"}));
    // The same step again runs again but reports no change.
    w.driver->seen.clear();
    w.rules->SetTutorialStep(TutorialStep::NavigateToPve);
    EXPECT_EQ(w.driver->seen, (std::vector<std::string>{"added:UI_ShowArrow", "added:UI_ShowBlink",
                                                        "added:UI_HideTextbox"}));
}

TEST_F(TutorialExclusionsTest, NextStepIsSetUpBeforeAddExclusionReturns) {
    TutorialWorld w;
    w.rules->SetTutorialStep(TutorialStep::Goals2);
    Ex::IExclusionInfo* info = w.rules->GetExclusions();
    // Leaves an entry on the old step's list, to show that the nested step change clears it.
    info->AddExclusion(Ex::UI_DisableElement::Create(UIElement::MainBar));
    w.driver->seen.clear();
    // A callback of the old step ends it, then goes on adding on top of the new step's list.
    info->AddExclusion(Ex::Game_NextTutorialStep::Create(TutorialStep::NavigateToPvp));
    // The driver answers the added event by calling SetTutorialStep inside the raise, so the new
    // step is already current when AddExclusion returns.
    EXPECT_EQ(w.rules->GetTutorialStep(), TutorialStep::NavigateToPvp);
    // Neither the MainBar entry nor the Game_NextTutorialStep that caused the change survives it.
    // The exclusion added next is therefore the single entry of the new list.
    EXPECT_EQ(w.Count(), 0);
    info->AddExclusion(ferrox::New<Ex::UI_HideChat>());
    EXPECT_EQ(w.Count(), 1);
    EXPECT_EQ(w.driver->seen,
              (std::vector<std::string>{"added:Game_NextTutorialStep", "added:UI_ShowArrow",
                                        "added:UI_ShowBlink", "added:UI_HideTextbox", "step:9",
                                        "added:UI_HideChat"}));
}

TEST_F(TutorialExclusionsTest, NestedStepRaisesItsChangeFirstAndTheOuterOneAfter) {
    TutorialWorld w;
    // The nested step raises UI_ShowArrow as well. Without this flag the callback would answer
    // that one too and start steps without end.
    bool nested = false;
    // The first overlay reset of the outer step ends it at once.
    w.driver->onAdded = [&](const ferrox::Ref<Ex::Exclusion>& exclusion) {
        if (!nested && dynamic_cast<Ex::UI_ShowArrow*>(exclusion.Get())) {
            nested = true;
            w.rules->GetExclusions()->AddExclusion(
                Ex::Game_NextTutorialStep::Create(TutorialStep::Goals3));
        }
    };
    w.rules->SetTutorialStep(TutorialStep::PvpBattle);
    // The inner step was set while the outer call was still running, and the outer call does not
    // put its own step back afterwards.
    EXPECT_EQ(w.rules->GetTutorialStep(), TutorialStep::Goals3);
    // Keeps the step entries alone, since the overlay entries of both runs are mixed in between
    // them.
    std::vector<std::string> steps;
    for (const auto& entry : w.driver->seen)
        if (entry.rfind("step:", 0) == 0)
            steps.push_back(entry);
    // The nested change reports first because it completes inside the outer run's overlay raise,
    // and the outer change is raised after those overlays.
    EXPECT_EQ(steps, (std::vector<std::string>{"step:14", "step:12"}));
}

TEST_F(TutorialExclusionsTest, ExclusionOutlivesAStepChangeInsideItsOwnRaise) {
    TutorialWorld w;
    std::int32_t completed = 0;
    auto facility = Ex::Game_OnFacilityUpgradeComplete::Create(
        S("miner"), System::Action<ferrox::StringRef>::Static([](ferrox::StringRef) {}));
    // A weak reference watches the object without keeping it alive, so the check inside the
    // callback depends on what AddExclusion itself holds.
    ferrox::WeakRef<Ex::Exclusion> weak(facility.Get());
    w.driver->onAdded = [&](const ferrox::Ref<Ex::Exclusion>& exclusion) {
        // The nested step raises overlay exclusions through this same callback. Comparing identity
        // lets them pass and keeps the step change from running again.
        if (exclusion.Get() == weak.Lock().Get()) {
            // The step change clears the list that held the only other reference.
            w.rules->SetTutorialStep(TutorialStep::Goals4);
            EXPECT_NE(weak.Lock().Get(), nullptr);
            ++completed;
        }
    };
    // Moving gives up the test's strong reference; a copy would keep the object alive and prove
    // nothing.
    w.rules->GetExclusions()->AddExclusion(std::move(facility));
    // Shows that the callback really ran; otherwise the expectation inside it could be skipped
    // unnoticed.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(w.Count(), 0);
}

TEST_F(TutorialExclusionsTest, SubscriberErrorPropagatesAfterTheExclusionWasStored) {
    TutorialWorld w;
    w.driver->onAdded = [](const ferrox::Ref<Ex::Exclusion>&) {
        ::Vorn::Plexa::Exceptions::ThrowRuntime("screen failed");
    };
    const std::int32_t before = w.log->Count("state");
    EXPECT_EQ(MessageOf([&] { w.rules->AddExclusion(ferrox::New<Ex::UI_HideChat>()); }),
              "RuntimeException: screen failed");
    // The entry is stored before subscribers are called and is not taken back when one throws. The
    // state event comes first as well, so it has already been counted.
    EXPECT_EQ(w.Count(), 1);
    EXPECT_EQ(w.log->Count("state"), before + 1);
}

TEST_F(TutorialExclusionsTest, CreateSetsFieldsInOrderAndListTypesStartEmpty) {
    // No World is built in this test, so the runtime is made ready here before the first exclusion
    // is allocated.
    EnsureRuntime();
    auto dialog =
        Ex::UI_ShowDialog::Create(S("IDS_LABEL"), S("IDS_TEXT"), DialogAgent::M, true, nullptr);
    EXPECT_EQ(U(dialog->label), "IDS_LABEL");
    EXPECT_EQ(U(dialog->text), "IDS_TEXT");
    EXPECT_EQ(dialog->agent, DialogAgent::M);
    EXPECT_TRUE(dialog->isBlock);
    auto move = Ex::UI_MoveFacilityInList::Create(S("miner"), 3);
    EXPECT_EQ(U(move->id), "miner");
    EXPECT_EQ(move->index, 3);
    auto overrideScreen = Ex::UI_OverrideScreen::Create(UIScreen::Home, UIScreen::Globe, S("p"));
    EXPECT_EQ(overrideScreen->fromScreen, UIScreen::Home);
    EXPECT_EQ(overrideScreen->toScreen, UIScreen::Globe);
    // Zero is kept as a real count and not taken for an unset value.
    EXPECT_EQ(Ex::Game_ForcePvpOpponentsCount::Create(0)->count, 0);
    // New hands back an empty list, not null, so the list can be read without a check.
    EXPECT_EQ(Ex::Game_LockAllPveMissions::New()->except->Count(), 0);
    EXPECT_EQ(Ex::Game_LockAllGlobeRegions::New()->except->Count(), 0);
    EXPECT_EQ(Ex::UI_DisableBastionMapItems::New()->except->Count(), 0);
    EXPECT_EQ(Ex::UI_DisableFacilityButtons::New()->exceptions->Count(), 0);
    auto ids = Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
    ids->Add(S("o1"));
    // The given list is used; New on the next line starts an empty one of its own.
    EXPECT_EQ(Ex::Game_LockAllObjectives::Create(ids)->exceptions->Count(), 1);
    EXPECT_EQ(Ex::Game_LockAllObjectives::New()->exceptions->Count(), 0);
    // The misspelt element names are the names.
    EXPECT_EQ(static_cast<int>(UIElement::ExecuionCard), 20);
    EXPECT_EQ(static_cast<int>(UIElement::StrcutureDeployBackButton), 30);
    EXPECT_EQ(static_cast<int>(UIElement::SoldierDeployButtons), 53);
    EXPECT_EQ(static_cast<int>(UIScreen::ObjectiveComplete), 25);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
