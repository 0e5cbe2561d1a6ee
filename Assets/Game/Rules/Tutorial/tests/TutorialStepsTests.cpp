// The tutorial machine and the alliance chapter, run over the real play and alliance rules with
// a scripted war and a play layer that records what it is shown and fires the screens' callbacks.
#include "AllianceTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/Warfare/Rules/WarfareRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/Tutorial/TutorialSteps.h"
#include "Localization/Strings.h"
#include "Localization/testing/CatalogueDouble.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Tutorial::Tests {

using Alliances::Tests::AllianceWorld;
using Enums::TutorialStep;
using Enums::UIElement;
using Enums::UIScreen;
using Model::Rules::Tests::S;
using Model::Rules::Tests::TutorialDriver;
using Model::Rules::Tests::U;
using Steps::TutorialSteps;
namespace Ex = Exclusions;
namespace W = Model::Warfare;
using AT = Model::Enums::AnalyticTutorialStep;

// The opponent's bastion as the war digest reports it.
class ScriptedWar final : public System::Object, public W::IWarfareInfo {
    // Takes the place of the real war digest. The description below lists IWarfareInfo in addition
    // to the C++ base, since the sticky war notifications are handed this object as a plain
    // ObjectRef.
    FERROX_CLASS(ScriptedWar, System::Object)
public:
    ScriptedWar() = default;
    // The answer of InWar(). A test that ends the war sets it to false before it fires the
    // war-ended notification; starting a war needs no change, since a new double is at war.
    bool inWar = true;
    // structure id -> (number, soldier hit points)
    std::vector<std::pair<std::string, std::pair<int, std::vector<int>>>> structures;
    bool InWar() override { return inWar; }
    ferrox::Ref<W::WarState> GetWarState() override { return nullptr; }
    ferrox::StringRef GetOpponentId() override { return nullptr; }
    ferrox::Ref<Alliances::Rules::AllianceRules> GetAllianceInfo() override { return nullptr; }
    ferrox::Ref<Alliances::Rules::AllianceRules> GetOpponentAllianceInfo() override {
        return nullptr;
    }
    // Only the opponent's side is scripted.
    ::Vorn::ClientKit::Reference::StringList GetStructureIds(bool isOpponent, bool) override {
        // The player's own side gives null here, while GetSoldierIds gives an empty list for it.
        if (!isOpponent)
            return nullptr;
        auto ids = Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
        for (const auto& s : structures)
            ids->Add(S(s.first.c_str()));
        return ids;
    }
    ferrox::Ref<W::StructureInfo> GetStructureInfo(bool isOpponent, ferrox::StringRef id) override {
        for (const auto& s : structures)
            if (isOpponent && s.first == U(id)) {
                auto info = ferrox::New<W::StructureInfo>();
                info->structureId = id;
                // An entry {"o2", {2, {0, 0}}} gives number 2 and a soldiersCount of 2: the count
                // includes soldiers with no hit points left, so a count above zero doesn't mean
                // that somebody is still standing.
                info->structureNumber = s.second.first;
                info->soldiersCount = static_cast<std::int32_t>(s.second.second.size());
                return info;
            }
        return nullptr;
    }
    ::Vorn::ClientKit::Reference::StringList GetSoldierIds(bool isOpponent,
                                                           ferrox::StringRef id) override {
        // Soldier ids are made from the structure id and the position: "o2" with two soldiers
        // gives "o2:0" and "o2:1". GetSoldier takes them apart again, so the two have to keep the
        // same format.
        auto ids = Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
        for (const auto& s : structures)
            if (isOpponent && s.first == U(id))
                for (std::size_t i = 0; i < s.second.second.size(); ++i)
                    ids->Add(S((s.first + ":" + std::to_string(i)).c_str()));
        return ids;
    }
    ferrox::Ref<W::SoldierInfo> GetSoldier(bool isOpponent, ferrox::StringRef structureId,
                                           ferrox::StringRef playerId) override {
        const std::string id = U(playerId);
        const auto colon = id.find(':');
        // The part of the soldier id before the colon has to name the same structure as
        // structureId, otherwise the answer is null.
        for (const auto& s : structures)
            if (isOpponent && s.first == U(structureId) && s.first == id.substr(0, colon)) {
                auto soldier = W::SoldierInfo::New();
                // For "o3:0" over {"o3", {3, {5}}} the part after the colon is 0 and the hit
                // points are 5. Neither the colon nor the range is checked, so pass only ids that
                // GetSoldierIds has made.
                soldier->currentHp = s.second.second[std::stoul(id.substr(colon + 1))];
                return soldier;
            }
        return nullptr;
    }
    ferrox::Ref<W::SoldierInfo> GetSoldier(bool isOpponent, ferrox::StringRef playerId) override {
        const std::string id = U(playerId);
        // Takes the structure from the soldier id itself: "o3:0" is looked up in "o3".
        return GetSoldier(isOpponent, S(id.substr(0, id.find(':')).c_str()), playerId);
    }
    // From here on the answers are fixed: zero points, zero keycards and no player class.
    std::int32_t GetAWPoints(bool) override { return 0; }
    std::int32_t GetKeycardsLeft(bool) override { return 0; }
    std::pair<W::PlayerClassRefHandle, bool>
    GetTargetSoldierVisiblePlayerClass(W::SoldierInfo*, W::SoldierInfo*) override {
        return {nullptr, false};
    }
    W::PlayerClassRefHandle GetOurSoldierPlayerClass(ferrox::StringRef) override { return nullptr; }
};
FERROX_DESCRIBE(ScriptedWar) {
    builder.AddInterface(ferrox::ClassOf<W::IWarfareInfo>());
}

// Records the analytics events.
class EventRecorder final : public System::Object {
    // A runtime object, so that System::Action can bind its methods: Completed to the step event,
    // End to the action that Install takes.
    FERROX_CLASS(EventRecorder, System::Object)
public:
    EventRecorder() = default;
    // In the order raised, duplicates included, so a comparison with a whole list also proves that
    // no event came twice.
    std::vector<AT> events;
    int ends = 0;
    void Completed(AT step) { events.push_back(step); }
    void End() { ++ends; }
};
FERROX_DESCRIBE(EventRecorder) {}

namespace {

// A player who leads "abc" (nickname "boss") with its tutorial steps installed and a play layer
// that orders every Game_NextTutorialStep at once.
struct TutorialWorld {
    // Declared first because rules is bound to something w owns in the initializer list, and
    // members are initialised in the order of their declaration.
    AllianceWorld w;
    ferrox::Ref<TutorialDriver> driver;
    ferrox::Ref<TutorialSteps> steps;
    ferrox::Ref<EventRecorder> recorder;
    Model::Rules::PlayRules& rules;

    // The leader argument decides the player's part: the player is "boss", so the default makes
    // them the alliance's leader and another name makes them an ordinary member. Three members are
    // what the leader's war tutorial asks for. extraRecords adds reference data records in XML
    // form.
    explicit TutorialWorld(TutorialStep saved, int members = 3, const char* leader = "boss",
                           const std::string& extraRecords = "")
        : w(extraRecords), rules(*w.player.rules) {
        Localization::Testing::InstallCatalogues(
            {{"en", {{{"", "IDS_TUTORIAL_TAVIS_SORVANE"}, "Sorvane"}}}});
        w.player.state->nickname = S("boss");
        w.A().leaderNickname = S(leader);
        w.A().membersCount = members;
        driver = ferrox::New<TutorialDriver>();
        // The rules' event gets the driver and the driver points back weakly, so the two don't
        // keep each other alive.
        driver->rules = ferrox::WeakRef<Model::Rules::PlayRules>(&rules);
        // Subscribed before Install, so that Count also covers what the resumed step adds during
        // Install.
        rules.add_OnExclusionAdded(
            Model::Rules::PlayRulesTypes::ExclusionHandler::Create<&TutorialDriver::Added>(driver));
        rules.AssignAlliance(w.alliance);
        // The alliance and the saved step have to be in place before Install, because Install
        // resumes the tutorial from them at once.
        w.player.state->tutorialState->currentStep = saved;
        recorder = ferrox::New<EventRecorder>();
        steps =
            TutorialSteps::Install(&rules, System::Action<>::Create<&EventRecorder::End>(recorder));
        // Too late for events raised by the resume itself. A test that needs a step's first event
        // enters the step afterwards with SetTutorialStep.
        steps->add_OnTutorialStepCompleted(
            System::Action<AT>::Create<&EventRecorder::Completed>(recorder));
    }
    TutorialStep Step() { return rules.GetTutorialStep(); }
    // Counts over the driver's whole history, so exclusions that have been removed since still
    // count. Get and Has on the rules look at what is in the list now.
    int Count(const char* cls) {
        int n = 0;
        for (const auto& seen : driver->seen)
            n += seen == std::string("added:") + cls ? 1 : 0;
        return n;
    }
    // The last arrow the play layer was shown: "Element:id".
    std::string LastArrow() {
        std::string last;
        // Later arrows follow earlier ones in the list, so the last match is the one that counts.
        // The result is "" when there is no arrow, and an arrow without an id ends in the bare
        // colon.
        for (const auto& e : *rules.GetTutorialState()->exclusions)
            if (auto* arrow = dynamic_cast<Ex::UI_ShowArrow*>(e.Get()))
                last = std::to_string(static_cast<int>(arrow->element)) + ":" + U(arrow->id);
        return last;
    }
    void Created(UIScreen screen) {
        auto e = rules.Get<Ex::UI_OnScreenCreated>(
            [screen](const Ex::UI_OnScreenCreated& x) { return x.screen == screen; });
        // ASSERT_TRUE leaves only this helper. The test is marked as failed but its body runs on,
        // so the first failure in the output is the one to look at.
        ASSERT_TRUE(e) << "no created callback for screen " << static_cast<int>(screen);
        e->onCreated->Invoke(screen);
    }
    void Destroyed(UIScreen screen) {
        auto e = rules.Get<Ex::UI_OnScreenDestroyed>(
            [screen](const Ex::UI_OnScreenDestroyed& x) { return x.screen == screen; });
        ASSERT_TRUE(e) << "no destroyed callback for screen " << static_cast<int>(screen);
        e->onDestroyed->Invoke(screen);
    }
    // Closes the last dialog shown; returns its text.
    std::string CloseDialog() {
        ferrox::Ref<Ex::UI_ShowDialog> last;
        // Several dialogs can be in the list at the same time; the loop keeps the last one.
        for (const auto& e : *rules.GetTutorialState()->exclusions)
            if (auto* dialog = dynamic_cast<Ex::UI_ShowDialog*>(e.Get()))
                last = ferrox::Ref<Ex::UI_ShowDialog>(dialog);
        if (!last)
            return "<no dialog>";
        const std::string text = U(last->text);
        // The order matters: onClose may show the next dialog or clear the list, so the closed one
        // is removed first, found by identity and not by text. The Ref in last keeps it alive
        // until onClose has run.
        rules.RemoveExclusion<Ex::UI_ShowDialog>(
            [&last](const Ex::UI_ShowDialog& d) { return &d == last.Get(); });
        last->onClose->Invoke();
        return text;
    }
};

// Adds nothing to RulesTest; it gives the suite its own name.
class TutorialTest : public Model::Rules::Tests::RulesTest {};

TEST_F(TutorialTest, ResumeTable) {
    struct Case {
        TutorialStep saved;
        TutorialStep resumed;
        // How many step set-ups ran while resuming: 1 when the first one stays, 2 when a second
        // one follows. BuildFacility, for example, ends in NavigateToFacilities after two.
        int setUps;
    };
    const Case cases[] = {
        {TutorialStep::Undefined, TutorialStep::NavigateToPve, 1},
        {TutorialStep::Goals, TutorialStep::GoalsRestart, 2},
        {TutorialStep::BuildFacility, TutorialStep::NavigateToFacilities, 2},
        {TutorialStep::CheckColumn1, TutorialStep::PreAllianceWarExplain, 2},
        {TutorialStep::CardsExplain, TutorialStep::PreAllianceWarExplain, 2},
        {TutorialStep::ScheduleAW, TutorialStep::PreAllianceWarExplain, 2},
        {TutorialStep::AllianceHqExplain, TutorialStep::AllianceHqExplain, 1},
        {TutorialStep::Complete, TutorialStep::Complete, 1},
    };
    // A new world for each case, since Count runs over the whole history of a driver.
    for (const Case& c : cases) {
        TutorialWorld t(c.saved);
        EXPECT_EQ(t.Step(), c.resumed) << static_cast<int>(c.saved);
        // Every set-up starts with the overlay resets: one hidden text box per set-up.
        EXPECT_EQ(t.Count("UI_HideTextbox"), c.setUps) << static_cast<int>(c.saved);
        // The same three whichever step was resumed. The tests below fire sticky notifications for
        // a war's start, a war's end and an alliance sync.
        EXPECT_EQ(t.rules.GetTutorialState()->stickyExclusions->Count(), 3);
    }
}

TEST_F(TutorialTest, FinalDialogOpensTheAllianceChapter) {
    // With a leader other than the player, AllianceBaseExplain adds nothing of its own, so the
    // tutorial rests there once the dialog is closed.
    TutorialWorld t(TutorialStep::FinalDialog, 3, "someone");
    auto dialog = t.rules.Get<Ex::UI_ShowDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->agent, Model::Rules::DialogAgent::M);
    EXPECT_TRUE(dialog->isBlock);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_FINAL_DIALOG");
    EXPECT_EQ(t.Step(), TutorialStep::AllianceBaseExplain);
    EXPECT_EQ(t.recorder->events, std::vector<AT>{AT::TUTORIAL_COMPLETED});
    // The end action runs here, although the alliance steps still follow.
    EXPECT_EQ(t.recorder->ends, 1);
}

// The universal facility with two levels.
const char* kUniversalFacility =
    R"(<r refClass="FacilityRef" id="facility_universal" effectIds="" facilityType="Bonus" tag="uni"/>
    <r refClass="FacilityUpgradeRef" id="uni1" tag="uni" level="1" upgCost="5"/>
    <r refClass="FacilityUpgradeRef" id="uni2" tag="uni" level="2" upgCost="5"/>)";

// Calls the element's pressed callback and nothing else. The game action behind the button, such
// as claiming a reward, isn't carried out; a test that depends on it does that itself.
void Press(Model::Rules::PlayRules& rules, UIElement element) {
    auto e = rules.Get<Ex::UI_OnElementPressed>(
        [element](const Ex::UI_OnElementPressed& x) { return x.element == element; });
    ASSERT_TRUE(e) << "no pressed callback for element " << static_cast<int>(element);
    e->onPressed->Invoke(element);
}

// Has to keep the format of LastArrow. Without an id it ends in the colon, as LastArrow does for
// an arrow without one.
std::string ArrowAt(UIElement element, const char* id = "") {
    return std::to_string(static_cast<int>(element)) + ":" + id;
}

TEST_F(TutorialTest, FacilityStepsUpgradeTheUniversalFacilityAndClaimItsGoal) {
    // Follows the chain from the facilities button to the alliance chapter: NavigateToFacilities,
    // BuildFacility, Goals4, FinalDialog. The extra records are needed because BuildFacility looks
    // the universal facility up in the reference data.
    TutorialWorld t(TutorialStep::NavigateToFacilities, 3, "someone", kUniversalFacility);
    EXPECT_EQ(t.Step(), TutorialStep::NavigateToFacilities);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::FacilitiesButton));
    t.Created(UIScreen::Facilities);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_NAVIGATE_TO_FACILITIES");
    EXPECT_EQ(t.Step(), TutorialStep::BuildFacility);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::FacilityItem, "facility_universal"));
    auto buttons = t.rules.Get<Ex::UI_DisableFacilityButtons>();
    ASSERT_TRUE(buttons);
    ASSERT_EQ(buttons->exceptions->Count(), 1);
    EXPECT_EQ(U(buttons->exceptions->get_Item(0)), "facility_universal");

    t.Created(UIScreen::FacilityDetails);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::FacilityConfirmButton));
    Press(t.rules, UIElement::FacilityConfirmButton);
    // The confirm callback fires once.
    EXPECT_FALSE(t.rules.Get<Ex::UI_OnElementPressed>([](const Ex::UI_OnElementPressed& x) {
        return x.element == UIElement::FacilityConfirmButton;
    }));
    // The closing of the upgrade-complete screen ends BuildFacility, not the press on the confirm
    // button.
    t.Destroyed(UIScreen::FacilityUpgradeComplete);
    EXPECT_EQ(t.Step(), TutorialStep::Goals4);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::ObjectivesButton));
    EXPECT_TRUE(t.rules.Get<Ex::Game_LockAllObjectives>());

    t.Created(UIScreen::Objectives);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::ClaimObjectiveRewardButton, "obj031"));
    Press(t.rules, UIElement::ClaimObjectiveRewardButton);
    t.Destroyed(UIScreen::ObjectiveComplete);
    EXPECT_FALSE(t.rules.Get<Ex::Game_LockAllObjectives>());
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::MainBackButton));
    Press(t.rules, UIElement::MainBackButton);
    EXPECT_EQ(t.Step(), TutorialStep::FinalDialog);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_FINAL_DIALOG");
    EXPECT_EQ(t.Step(), TutorialStep::AllianceBaseExplain);
    // FACILITY_STARTED was raised by the resume, before the recorder subscribed.
    EXPECT_EQ(t.recorder->events,
              (std::vector<AT>{AT::FACILITY_SELECTED, AT::FACILITY_UPGRADED, AT::FACILITY_COMPLETED,
                               AT::FACILITY_GOAL_COLLECTED, AT::TUTORIAL_COMPLETED}));
}

TEST_F(TutorialTest, OwnedFacilityAndClaimedGoalSkipToTheFinalDialogAtHome) {
    TutorialWorld t(TutorialStep::NavigateToFacilities, 3, "someone", kUniversalFacility);
    // Added after the resume, which is early enough: ownership matters when BuildFacility is
    // entered, and that happens when the dialog closes.
    t.rules.AddFacility(t.w.Get<Model::Reference::Facilities::FacilityRef>("facility_universal"));
    t.w.player.state->completedObjectives->Add(S("obj031"));
    t.Created(UIScreen::Facilities);
    t.CloseDialog();
    // BuildFacility moves on at once; Goals4 waits for the home screen.
    EXPECT_EQ(t.Step(), TutorialStep::Goals4);
    // No lock is laid when obj031 has been claimed already; the test above sees it while the goal
    // is still open.
    EXPECT_FALSE(t.rules.Get<Ex::Game_LockAllObjectives>());
    t.Created(UIScreen::Home);
    EXPECT_EQ(t.Step(), TutorialStep::FinalDialog);
}

TEST_F(TutorialTest, BuildFacilityNeedsTheUniversalFacility) {
    TutorialWorld t(TutorialStep::NavigateToFacilities, 3, "someone");
    t.Created(UIScreen::Facilities);
    // The step is entered from the dialog's close callback, so the exception comes out of
    // CloseDialog. MessageOf turns it into text with the exception type in front.
    EXPECT_EQ(Model::Rules::Tests::MessageOf([&] { t.CloseDialog(); }),
              "RuntimeException: TutorialSteps::BuildFacility() -> the reference data has no "
              "facility facility_universal");
}

TEST_F(TutorialTest, GoalsClaimTheFirstGoalThenLeadToTheSecondMission) {
    // The record for "kingston" gives the globe a real location to centre on, which is checked
    // through centre->location below.
    TutorialWorld t(TutorialStep::Goals, 3, "someone",
                    R"(<r refClass="LocationRef" id="kingston"/>)");
    // A resumed Goals starts again from the region map.
    EXPECT_EQ(t.Step(), TutorialStep::GoalsRestart);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::MissionsButton));
    auto centre = t.rules.Get<Ex::UI_CenterGlobeOnLocation>();
    ASSERT_TRUE(centre && centre->location);
    EXPECT_EQ(U(centre->location->id), "kingston");
    t.Created(UIScreen::Globe);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::GlobeItem, "kingston"));
    t.Created(UIScreen::RegionMap);
    EXPECT_EQ(t.Step(), TutorialStep::Goals);
    auto locked = t.rules.Get<Ex::Game_LockAllObjectives>();
    ASSERT_TRUE(locked);
    // The goal left out of the lock is also the target of the claim arrow further down; the two
    // have to agree, or the arrow would point at a locked goal.
    EXPECT_EQ(U(locked->exceptions->get_Item(0)), "obj030");
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_GOALS");
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::ObjectivesButton));
    t.Created(UIScreen::Objectives);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::ClaimObjectiveRewardButton, "obj030"));
    Press(t.rules, UIElement::ClaimObjectiveRewardButton);
    t.Destroyed(UIScreen::ObjectiveComplete);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::MainBackButton));
    // Claiming alone doesn't end Goals: the step moves on with the press on the back button.
    Press(t.rules, UIElement::MainBackButton);
    EXPECT_EQ(t.Step(), TutorialStep::Pve2);
}

TEST_F(TutorialTest, ClaimedFirstGoalMovesOnFromTheRegionMap) {
    TutorialWorld t(TutorialStep::Goals, 3, "someone",
                    R"(<r refClass="LocationRef" id="kingston"/>)");
    // Goals has been resumed before this line, so the claimed goal is noticed only when the region
    // map leads back into Goals, which then passes on to Pve2 at once.
    t.w.player.state->completedObjectives->Add(S("obj030"));
    EXPECT_EQ(t.Step(), TutorialStep::GoalsRestart);
    t.Created(UIScreen::RegionMap);
    EXPECT_EQ(t.Step(), TutorialStep::Pve2);
    EXPECT_FALSE(t.rules.Get<Ex::Game_LockAllObjectives>());
}

TEST_F(TutorialTest, LeaderRunsTheBastionChapterToTheWarSchedule) {
    TutorialWorld t(TutorialStep::AllianceBaseExplain);
    // One member for each of the three columns; an empty column would hold the chapter at its
    // column check, before the keycards.
    for (const char* id : {"p1", "p2", "p3"})
        t.w.Member(id, Model::Alliances::Terms::AllyRank::Member);
    EXPECT_EQ(t.Count("UI_ShowBlink"), 2); // the reset, then the alliance button
    t.Created(UIScreen::AllianceBase);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_ALLIANCE_BASE_EXPLAIN_1");
    EXPECT_EQ(t.LastArrow(), std::to_string(static_cast<int>(UIElement::WarehouseItem)) + ":5");
    t.Created(UIScreen::AllianceStructure);
    auto press = t.rules.Get<Ex::UI_OnElementPressed>();
    ASSERT_TRUE(press);
    press->onPressed->Invoke(UIElement::AllianceUpgradesButton);
    // The press on the upgrades button has lifted the block on the deploy scroll.
    EXPECT_FALSE(t.rules.Has<Ex::UI_DisableElement>([](const Ex::UI_DisableElement& e) {
        return e.element == UIElement::StructureDeployScroll;
    }));
    // The step moves on as soon as the upgrade has started, so the list of AllianceHqExplain is
    // already laid when the upgrade's screens close.
    t.rules.Get<Ex::Game_OnStructureUpgradeStarted>()->onStarted->Invoke(S("str_5"));
    EXPECT_EQ(t.Step(), TutorialStep::AllianceHqExplain);
    // The upgrade's own callbacks sit on top of the next step's list.
    t.Destroyed(UIScreen::WarehouseUpgradeComplete);
    t.Destroyed(UIScreen::WarehouseUpgrade);
    EXPECT_TRUE(t.rules.Has<Ex::UI_CloseScreen>());
    t.Created(UIScreen::AllianceStructure);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_ALLIANCE_HQ_EXPLAIN");
    t.Created(UIScreen::AllianceBase);
    EXPECT_EQ(t.Step(), TutorialStep::PreAllianceWarExplain);
    // Three members: the war tutorial for the leader. Every column already holds a soldier, so
    // the column checks pass at once and the keycards step begins.
    t.Created(UIScreen::AllianceBase);
    EXPECT_EQ(t.Step(), TutorialStep::AllianceWarExplain);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN");
    EXPECT_EQ(t.Step(), TutorialStep::CardsExplain);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_CARDS_EXPLAIN_1");
    const char* holders[] = {"p1", "p2", "p3"};
    for (int column = 1; column <= 3; ++column) {
        EXPECT_EQ(t.LastArrow(), std::to_string(static_cast<int>(UIElement::WarehouseItem)) + ":" +
                                     std::to_string(column));
        t.Created(UIScreen::AllianceStructure);
        t.Created(UIScreen::AssignKeycard);
        // Assigned in the alliance before the notification is fired: the step asks the alliance
        // which columns have a card, and the notification carries no argument that could tell it.
        // The holders p1, p2 and p3 stand in columns 1, 2 and 3.
        t.w.alliance->AssignKeycardToPlayer(S(holders[column - 1]), S(""));
        t.rules.Get<Ex::Game_OnKeycardAssigned>()->onAssigned->Invoke();
        t.Destroyed(UIScreen::AllianceStructure);
        // The first card alone is followed by a dialog, and closing it moves the arrow to column
        // 2. After the second card the arrow goes to column 3 without one.
        if (column == 1) {
            EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_CARDS_EXPLAIN_3");
        }
    }
    EXPECT_EQ(t.Step(), TutorialStep::ScheduleAW);
    // The apply button gets its arrow once the cap on time slots is reported as reached, here with
    // true.
    t.rules.Get<Ex::UI_OnWarTimeSlotCapReached>()->onChanged->Invoke(true);
    EXPECT_EQ(t.LastArrow(),
              std::to_string(static_cast<int>(UIElement::ScheduleApplyButton)) + ":");
    t.Created(UIScreen::ScheduleWar);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_SCHEDULE_AW_1");
    t.Destroyed(UIScreen::ScheduleWar);
    EXPECT_EQ(t.Step(), TutorialStep::PreAllianceWarExplainAttack);
    const std::vector<AT> expected = {
        AT::CONT5_AL_BASE_STARTED,      AT::CONT5_AL_BASE_STRUCTURE, AT::CONT5_AL_BASE_UPGRADE,
        AT::CONT5_AL_BASE_UPGRADE_CMPL, AT::CONT5_AL_BASE_HQ,        AT::CONT5_AL_BASE_COMPLETED,
        AT::CONT6_AL_LEAD_STARTED,      AT::CONT6_AL_LEAD_STRUCT,    AT::CONT6_AL_LEAD_KEYCARDS_1,
        AT::CONT6_AL_LEAD_KEYCARDS_3,   AT::CONT6_AL_LEAD_COMPLETED};
    EXPECT_EQ(t.recorder->events, expected);
}

TEST_F(TutorialTest, WarAttackChapterPointsAtLivingStructuresAndCompletes) {
    TutorialWorld t(TutorialStep::PreAllianceWarExplainAttack);
    auto war = ferrox::New<ScriptedWar>();
    // Three kinds of structure: "o1" has no soldiers, "o2" has two without hit points and "o3" has
    // one with 5. Of these only "o3" accepts a tap.
    war->structures = {{"o1", {1, {}}}, {"o2", {2, {0, 0}}}, {"o3", {3, {5}}}};
    // The war starts: the sticky notification moves the tutorial (it is there already).
    t.rules.GetSticky<Ex::Sticky_OnAllianceWarStarted>()->onStarted->Invoke(
        ferrox::ObjectRef(war.Get()));
    EXPECT_EQ(t.Step(), TutorialStep::PreAllianceWarExplainAttack);
    t.rules.Get<Ex::UI_OnMapSwitchedToWar>()->onSwitch->Invoke();
    EXPECT_EQ(t.Step(), TutorialStep::AllianceWarExplainAttack);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN_ATTACK_2");
    const std::string item = std::to_string(static_cast<int>(UIElement::WarehouseItem)) + ":";
    // A structure without soldiers is passed over, so the first arrow goes to "o2" and not to
    // "o1". That the soldiers of "o2" are down comes into play only when it is tapped.
    EXPECT_EQ(t.LastArrow(), item + "opponent2");
    // Tapping a structure whose soldiers are all down: refused, the arrow moves on.
    auto tap = [&](const char* id, int number) {
        auto info = ferrox::New<W::StructureInfo>();
        info->structureId = S(id);
        info->structureNumber = number;
        return t.rules.Get<Ex::UI_OnElementPressedInterceptor>()->isCanBePressed->Invoke(info);
    };
    EXPECT_FALSE(tap("o2", 2));
    // The index counts only structures with soldiers: 0 stands for "o2", 1 for "o3", and 2 is past
    // the end.
    EXPECT_EQ(t.steps->structureIdx, 1);
    EXPECT_EQ(t.LastArrow(), item + "opponent3");
    EXPECT_TRUE(tap("o3", 3));
    // Past the last structure with soldiers the pointer starts over.
    EXPECT_FALSE(tap("o2", 2));
    // Set by hand to the position past the end, so that the next refused tap has to bring the
    // index back to 0.
    t.steps->structureIdx = 2;
    tap("o2", 2);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN_ATTACK_1");
    EXPECT_EQ(t.steps->structureIdx, 0);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN_ATTACK_2");
    t.Created(UIScreen::StructureAttack);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN_ATTACK_3");
    t.rules.Get<Ex::Game_OnAWOpponentAttacked>()->onAttacked->Invoke();
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN_ATTACK_4");
    EXPECT_EQ(t.Step(), TutorialStep::AllianceWarFinalExplain);
    // Attacks with energy left change nothing; the one that uses the last energy finishes.
    t.rules.Get<Ex::Game_OnAWOpponentAttacked>()->onAttacked->Invoke();
    EXPECT_EQ(t.CloseDialog(), "<no dialog>");
    // Lowered before the notification, because the step looks at the stat at the moment it is told
    // of an attack.
    t.w.player.state->curStats->set_Item(Model::Enums::CoreStat::EAW, 0);
    t.rules.Get<Ex::Game_OnAWOpponentAttacked>()->onAttacked->Invoke();
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_ALLIANCE_WAR_FINAL_EXPLAIN_1");
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_ALLIANCE_WAR_FINAL_EXPLAIN_2");
    EXPECT_EQ(t.Step(), TutorialStep::Complete);
    // A war that starts at Complete changes nothing.
    t.rules.GetSticky<Ex::Sticky_OnAllianceWarStarted>()->onStarted->Invoke(
        ferrox::ObjectRef(war.Get()));
    EXPECT_EQ(t.Step(), TutorialStep::Complete);
    EXPECT_EQ(t.recorder->events.back(), AT::CONT7_AL_ALL_COMPLETED);
}

TEST_F(TutorialTest, ConditionsHoldTheChapterBack) {
    {
        // Not the leader: nothing is added, and a war moves the tutorial on.
        TutorialWorld t(TutorialStep::AllianceBaseExplain, 3, "someone");
        // Only the blink reset. The leader's test above counts 2, with the blink on the alliance
        // button.
        EXPECT_EQ(t.Count("UI_ShowBlink"), 1);
        auto war = ferrox::New<ScriptedWar>();
        t.rules.GetSticky<Ex::Sticky_OnAllianceWarStarted>()->onStarted->Invoke(
            ferrox::ObjectRef(war.Get()));
        EXPECT_EQ(t.Step(), TutorialStep::PreAllianceWarExplainAttack);
        // Opening the bastion starts the attack explanation, just as switching the map to war does
        // in the test above.
        t.Created(UIScreen::AllianceBase);
        EXPECT_EQ(t.Step(), TutorialStep::AllianceWarExplainAttack);
        // The war ends during the attack step: back to waiting for the war view.
        war->inWar = false;
        t.rules.GetSticky<Ex::Sticky_OnAllianceWarEnded>()->onEnded->Invoke(
            ferrox::ObjectRef(war.Get()));
        EXPECT_EQ(t.Step(), TutorialStep::PreAllianceWarExplainAttack);
    }
    {
        // Two members: the leader waits at the bastion until a third joins.
        TutorialWorld t(TutorialStep::PreAllianceWarExplain, 2);
        t.Created(UIScreen::AllianceBase);
        EXPECT_EQ(t.Step(), TutorialStep::PreAllianceWarExplain);
        // The new count comes first, then the sync notification, then the bastion again: by the
        // last of them the tutorial has moved on to the war explanation.
        t.w.A().membersCount = 3;
        t.rules.GetSticky<Ex::Sticky_OnAllianceSummarySynced>()->onSynced->Invoke();
        t.Created(UIScreen::AllianceBase);
        EXPECT_EQ(t.Step(), TutorialStep::AllianceWarExplain);
    }
    {
        // An empty column: the leader is led to its first structure.
        TutorialWorld t(TutorialStep::CheckColumn2, 3);
        // A saved column check resumes at PreAllianceWarExplain, as ResumeTable shows for
        // CheckColumn1, so the check has to be entered by hand.
        t.rules.SetTutorialStep(TutorialStep::CheckColumn2);
        EXPECT_EQ(t.LastArrow(), std::to_string(static_cast<int>(UIElement::WarehouseItem)) + ":2");
        t.Created(UIScreen::AssignSoldier);
        t.w.Member("p1", Model::Alliances::Terms::AllyRank::Member); // lands in str_1, column 1
        // Fills column 2 in the alliance before the notification is fired. The ids "a" and "b" in
        // the notification name nobody in this world, so the step's progress has to come from the
        // alliance itself.
        t.w.alliance->PutSoldierIntoStructure(S("p1"), S("p1"), t.w.player.rules.Get(),
                                              t.w.Str("str_2").Get());
        t.rules.Get<Ex::Game_OnSoldierAssignedToStructure>()->onAssigned->Invoke(S("a"), S("b"));
        t.Destroyed(UIScreen::AllianceStructure);
        // Column 3 is empty too: the next check waits there.
        EXPECT_EQ(t.Step(), TutorialStep::CheckColumn3);
        EXPECT_EQ(t.steps->MapItemId(2, 2).Get()->GetLength(), 1);
        EXPECT_EQ(U(TutorialSteps::MapItemId(2, 2)), "5");
        EXPECT_EQ(U(TutorialSteps::MapItemId(0, 0)), "0");
    }
}

// A player who leaves the alliance while the keycards step waits for its next card: the step
// starts the leader's war tutorial over instead of asking an alliance that is gone, and the
// bastion queries answer that there is nothing.
TEST_F(TutorialTest, LeavingTheAllianceMidKeycardsStartsTheWarTutorialOver) {
    TutorialWorld t(TutorialStep::PreAllianceWarExplain, 3);
    t.w.Member("p1", Model::Alliances::Terms::AllyRank::Member); // lands in str_1, column 1
    // Entered directly, since a saved CardsExplain resumes at PreAllianceWarExplain.
    t.rules.SetTutorialStep(TutorialStep::CardsExplain);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_CARDS_EXPLAIN_1");
    EXPECT_EQ(t.LastArrow(), std::to_string(static_cast<int>(UIElement::WarehouseItem)) + ":1");
    t.Created(UIScreen::AllianceStructure);
    t.Created(UIScreen::AssignKeycard);
    t.w.alliance->AssignKeycardToPlayer(S("p1"), S(""));
    t.rules.Get<Ex::Game_OnKeycardAssigned>()->onAssigned->Invoke();
    // Placed between the assigned card and the closing of the structure screen: the callback that
    // leads on to the next column is already waiting and now finds no alliance.
    t.rules.AssignAlliance(nullptr);
    t.Destroyed(UIScreen::AllianceStructure);
    // The dialog for the first card is still shown; the tutorial has started over once it is
    // closed.
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_CARDS_EXPLAIN_3");
    EXPECT_EQ(t.Step(), TutorialStep::PreAllianceWarExplain);

    for (std::int32_t column = 1; column <= 3; ++column) {
        // Without an alliance the queries give 0, a null structure and false instead of throwing.
        // The soldiers' list checked below is empty and not null, so a caller can count it without
        // a check.
        EXPECT_EQ(t.steps->GetPlayerCountInColumn(column), 0) << column;
        EXPECT_FALSE(t.steps->GetFirstStructureInColumn(column)) << column;
        EXPECT_FALSE(t.steps->IsAnyKeycardAssignedInColumn(column)) << column;
    }
    EXPECT_EQ(t.steps->GetAssignedSoldiers()->Count(), 0);
}

// ---- The first chapter's missions and duel ----

const char* kKingston = R"(<r refClass="LocationRef" id="kingston"/>)";
const char* kDuelGoal =
    R"(<r refClass="LocationRef" id="kingston"/>
    <r refClass="ObjectiveRef" id="obj011" enabled="true" objectiveType="Player" value="10"/>)";

// The last dialog the play layer was shown.
ferrox::Ref<Ex::UI_ShowDialog> LastDialog(Model::Rules::PlayRules& rules) {
    // Unlike CloseDialog this leaves the dialog in the list and doesn't run onClose, which lets a
    // test read the agent, the text and isBlock first. The result is null when there is no dialog.
    ferrox::Ref<Ex::UI_ShowDialog> last;
    for (const auto& e : *rules.GetTutorialState()->exclusions)
        if (auto* dialog = dynamic_cast<Ex::UI_ShowDialog*>(e.Get()))
            last = ferrox::Ref<Ex::UI_ShowDialog>(dialog);
    return last;
}

void PveAttack(Model::Rules::PlayRules& rules) {
    auto e = rules.Get<Ex::UI_OnPveAttackButtonPressed>();
    ASSERT_TRUE(e) << "no attack handler";
    e->onPressed->Invoke();
}

std::string ExceptOf(const ::Vorn::ClientKit::Reference::StringList& list) {
    // Null and a wrong count come into the result as a marker, so one comparison proves both that
    // there is exactly one exception and which one it is.
    return list && list->Count() == 1 ? U(list->get_Item(0)) : "<not one id>";
}

TEST_F(TutorialTest, FirstMissionScriptsItsAttacksAndLeadsToTheGoals) {
    TutorialWorld t(TutorialStep::Undefined, 3, "someone", kKingston);
    ASSERT_EQ(t.Step(), TutorialStep::NavigateToPve);
    auto regions = t.rules.Get<Ex::Game_LockAllGlobeRegions>();
    auto missions = t.rules.Get<Ex::Game_LockAllPveMissions>();
    ASSERT_TRUE(regions && missions);
    EXPECT_EQ(ExceptOf(regions->except), "kingston");
    EXPECT_EQ(ExceptOf(missions->except), "pve_1_1");
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::MissionsButton));
    t.Created(UIScreen::Globe);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_1");
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::GlobeItem, "kingston"));
    t.Created(UIScreen::RegionMap);
    auto briefing = LastDialog(t.rules);
    ASSERT_TRUE(briefing);
    EXPECT_EQ(briefing->agent, Model::Rules::DialogAgent::M);
    EXPECT_TRUE(briefing->isBlock);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_2");
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::PveMapItem, "pve_1_1"));
    // The globe's and the first region map's callbacks are gone.
    EXPECT_FALSE(t.rules.Has<Ex::UI_OnScreenCreated>(
        [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::Globe; }));
    t.Created(UIScreen::PveMission);
    EXPECT_FALSE(LastDialog(t.rules)->isBlock);
    // Read and left open: this dialog doesn't block, and the attacks below run while it is still
    // showing.
    EXPECT_EQ(U(LastDialog(t.rules)->text), "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_3");
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::PveAttackButton));
    EXPECT_TRUE(t.rules.Has<Ex::UI_ShowPveDarkBackground>());
    // Texts 4, 5 and 6 for the first three attacks, then 6 on every later one.
    const char* expected[] = {
        "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_4", "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_5",
        "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_6", "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_6",
        "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_6"};
    const Model::Rules::DialogAgent agents[] = {
        Model::Rules::DialogAgent::M, Model::Rules::DialogAgent::M,
        Model::Rules::DialogAgent::SORVANE, Model::Rules::DialogAgent::SORVANE,
        Model::Rules::DialogAgent::SORVANE};
    // Five attacks are two more than there are different texts, so the third handler is shown to
    // stay and repeat itself.
    for (int attack = 0; attack < 5; ++attack) {
        const int before = t.Count("UI_ShowDialog");
        PveAttack(t.rules);
        // The count proves that this press showed a dialog of its own. On the fourth and fifth
        // attacks the text equals the one before, so comparing texts alone would also pass if
        // nothing new had been shown.
        EXPECT_EQ(t.Count("UI_ShowDialog"), before + 1) << attack;
        EXPECT_EQ(U(LastDialog(t.rules)->text), expected[attack]) << attack;
        EXPECT_EQ(LastDialog(t.rules)->agent, agents[attack]) << attack;
        EXPECT_FALSE(LastDialog(t.rules)->isBlock) << attack;
        EXPECT_EQ(t.rules.GetTutorialState()->exclusions->Count() > 0, true);
    }
    int handlers = 0;
    for (const auto& e : *t.rules.GetTutorialState()->exclusions)
        handlers += dynamic_cast<Ex::UI_OnPveAttackButtonPressed*>(e.Get()) ? 1 : 0;
    // One handler is left after five attacks: the first two dropped themselves when they added
    // their successors, and the third added none.
    EXPECT_EQ(handlers, 1);
    // The mission screen closed itself: the region map again ends the step.
    t.Created(UIScreen::RegionMap);
    EXPECT_EQ(t.Step(), TutorialStep::Goals);
    EXPECT_EQ(t.recorder->events,
              (std::vector<AT>{AT::INITIAL_STORY_STARTED, AT::INITIAL_STORY_COMLPLETED,
                               AT::MISSION_1_STARTED, AT::MISSION_1_SELECTED, AT::MISSION_1_ACTION,
                               AT::MISSION_1_COMPLETED}));
}

TEST_F(TutorialTest, SecondMissionRecordsTheWayToTheDuelAsItsResumePoint) {
    TutorialWorld t(TutorialStep::Pve2, 3, "someone", kKingston);
    // Enters the step with the recorder already subscribed, so that MISSION_2_STARTED is in the
    // list of events at the end.
    t.rules.SetTutorialStep(TutorialStep::Pve2);
    EXPECT_EQ(ExceptOf(t.rules.Get<Ex::Game_LockAllPveMissions>()->except), "pve_1_2");
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::PveMapItem, "pve_1_2"));
    // From here the way from the home screen is tested; the arrow checked above is the one for a
    // player who is already on the region map.
    t.Created(UIScreen::Home);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::MissionsButton));
    t.Created(UIScreen::Globe);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::GlobeItem, "kingston"));
    t.Created(UIScreen::RegionMap);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::PveMapItem, "pve_1_2"));
    t.Created(UIScreen::PveMission);
    // Recorded through Goals2, which chains to NavigateToPvp; the mission's list replaced theirs.
    EXPECT_EQ(t.Step(), TutorialStep::NavigateToPvp);
    // Game_UsePvpBotsOnly stands for what NavigateToPvp adds: its absence shows that the list was
    // cleared after the step was recorded. It is back once the mission is over.
    EXPECT_FALSE(t.rules.Has<Ex::Game_UsePvpBotsOnly>());
    EXPECT_TRUE(t.rules.Has<Ex::UI_ClosePveAfterComplete>());
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::PveAttackButton));
    t.Created(UIScreen::IngameDistribution);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::None));
    t.Destroyed(UIScreen::IngameDistribution);
    PveAttack(t.rules);
    EXPECT_FALSE(t.rules.Has<Ex::UI_OnPveAttackButtonPressed>());
    t.Created(UIScreen::RegionMap);
    // Goals2 set NavigateToPvp up and laid the home button's arrow over it.
    EXPECT_EQ(t.Step(), TutorialStep::NavigateToPvp);
    EXPECT_TRUE(t.rules.Has<Ex::Game_UsePvpBotsOnly>());
    EXPECT_TRUE(t.rules.Has<Ex::UI_EnableElement>(
        [](const Ex::UI_EnableElement& e) { return e.element == UIElement::HomeButton; }));
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::HomeButton));
    EXPECT_EQ(t.recorder->events,
              (std::vector<AT>{AT::MISSION_2_STARTED, AT::MISSION_2_SELECTED, AT::MISSION_2_LEVELUP,
                               AT::MISSION_2_ACTION, AT::MISSION_2_COMPLETED}));
}

TEST_F(TutorialTest, DuelRecordsItsRestartPointsAndForceCompletesItsGoalFirst) {
    TutorialWorld t(TutorialStep::NavigateToPvp, 3, "someone", kDuelGoal);
    auto goal = t.w.Get<Model::Reference::Objectives::ObjectiveRef>("obj011");
    // Goals3 needs obj011 to be current in order to complete it. Without this line the battle's
    // set-up would run into the error that the last block of ResumedDuelStepsWaitForTheirScreens
    // expects.
    t.rules.AddCurrentObjective(goal);
    t.Created(UIScreen::Home);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVP_1");
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::ConflictButton));
    t.Created(UIScreen::PvpMain);
    EXPECT_TRUE(t.rules.Has<Ex::UI_ShowChangeNickname>());
    t.Destroyed(UIScreen::ChangeNickname);
    // The search records its restart step; the restart step's own callbacks are gone.
    EXPECT_EQ(t.Step(), TutorialStep::PvpFindOpponentRestart);
    EXPECT_FALSE(t.rules.Has<Ex::UI_OnScreenCreated>(
        [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::PvpMain; }));
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_PVP_FIND_OPPONENT");
    EXPECT_TRUE(t.rules.Has<Ex::UI_EnableOnlyOneDuelButton>());
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::PvpDuelButton, "00"));
    EXPECT_FALSE(t.rules.IsObjectiveComplete(goal.Get()));
    t.Created(UIScreen::PvpBattle);
    // The battle records Goals3, whose set-up completed the duel's goal before the fight.
    EXPECT_EQ(t.Step(), TutorialStep::Goals3);
    EXPECT_TRUE(t.rules.IsObjectiveComplete(goal.Get()));
    // Goals3's arrow on the goals button does not stay over the battle.
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::None));
    EXPECT_TRUE(t.rules.Has<Ex::Game_ForceWinPvpBattle>());
    EXPECT_TRUE(t.rules.Has<Ex::Game_ForceExecutionSuccess>());
    // The lock that Goals3 laid went with its list when the battle began. It is expected again
    // after the fight, when Goals3 is set up for good.
    EXPECT_FALSE(t.rules.Has<Ex::Game_LockAllObjectives>());
    Press(t.rules, UIElement::PvpAttackButton);
    EXPECT_FALSE(t.rules.Has<Ex::UI_OnElementPressed>(
        [](const Ex::UI_OnElementPressed& e) { return e.element == UIElement::PvpAttackButton; }));
    t.rules.Get<Ex::UI_OnPvpCardsAnimationEnded>()->onAnimationEnded->Invoke();
    EXPECT_FALSE(t.rules.Has<Ex::UI_OnPvpCardsAnimationEnded>());
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_PVP_BATTLE_1");
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::PvpAttackButton));
    t.Created(UIScreen::PvpExecution);
    EXPECT_EQ(t.CloseDialog(), "IDS_TUTORIAL_STEP_PVP_BATTLE_2");
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::ExecuionCard, "00"));
    t.Destroyed(UIScreen::PvpExecution);
    // The same step as during the fight, so this line alone proves little. The lock, the opponents
    // count and the arrow below show that the set-up of Goals3 ran again and was left in place.
    EXPECT_EQ(t.Step(), TutorialStep::Goals3);
    auto locked = t.rules.Get<Ex::Game_LockAllObjectives>();
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->exceptions->Count(), 3);
    auto count = t.rules.Get<Ex::Game_ForcePvpOpponentsCount>();
    ASSERT_TRUE(count);
    EXPECT_EQ(count->count, 0);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::ObjectivesButton));
    t.Created(UIScreen::Objectives);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::ClaimObjectiveRewardButton, "obj011"));
    Press(t.rules, UIElement::ClaimObjectiveRewardButton);
    // Press has only run the callback; the reward itself is claimed here, before the screen that
    // reports it closes.
    t.rules.ClaimObjectiveReward(goal.Get());
    t.Destroyed(UIScreen::ObjectiveComplete);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::MainBackButton));
    Press(t.rules, UIElement::MainBackButton);
    EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::HomeButton));
    Press(t.rules, UIElement::HomeButton);
    EXPECT_EQ(t.Step(), TutorialStep::NavigateToFacilities);
    // FACILITY_STARTED is in the list here because NavigateToFacilities is reached during the
    // test. In the facility test the same event is raised by the resume and missed.
    EXPECT_EQ(
        t.recorder->events,
        (std::vector<AT>{AT::PVP_STARTED, AT::PVP_SELECTED, AT::PVP_ACTION, AT::PVP_FINISHING_MOVE,
                         AT::PVP_COMPLETED, AT::PVP_GOAL_COLLECTED, AT::FACILITY_STARTED}));
}

TEST_F(TutorialTest, ResumedDuelStepsWaitForTheirScreens) {
    {
        // Saved during the search: back to the PvP screen, without the nickname dialog.
        TutorialWorld t(TutorialStep::PvpFindOpponentRestart, 3, "someone", kKingston);
        EXPECT_FALSE(t.rules.Has<Ex::UI_ShowDialog>());
        t.Created(UIScreen::Home);
        EXPECT_EQ(t.LastArrow(), ArrowAt(UIElement::ConflictButton));
        EXPECT_TRUE(t.rules.Has<Ex::UI_StickHomeScrollToPvp>());
        t.Created(UIScreen::PvpMain);
        EXPECT_FALSE(t.rules.Has<Ex::UI_ShowChangeNickname>());
        // The recorded step is unchanged although the search has begun, because PvpFindOpponent
        // records its restart step. The dialog checked below shows that the search is running.
        EXPECT_EQ(t.Step(), TutorialStep::PvpFindOpponentRestart);
        EXPECT_EQ(U(LastDialog(t.rules)->text), "IDS_TUTORIAL_STEP_PVP_FIND_OPPONENT");
    }
    {
        // Saved during the battle with the duel's goal already claimed: on to the facilities.
        TutorialWorld t(TutorialStep::Undefined, 3, "someone", kDuelGoal);
        t.w.player.state->completedObjectives->Add(S("obj011"));
        // The claimed goal has to be in the player's state before this call, since Goals3 decides
        // during its set-up whether to move on.
        t.rules.SetTutorialStep(TutorialStep::Goals3);
        EXPECT_EQ(t.Step(), TutorialStep::NavigateToFacilities);
        EXPECT_FALSE(t.rules.Has<Ex::Game_LockAllObjectives>());
    }
    {
        // Goals3 with the duel's goal neither current nor claimed: the objective error reaches
        // the caller.
        TutorialWorld t(TutorialStep::Undefined, 3, "someone", kDuelGoal);
        // The reference data has obj011, but it was never added as a current objective. The
        // wording of the error isn't fixed here, only that one comes out of SetTutorialStep.
        EXPECT_NE(
            Model::Rules::Tests::MessageOf([&] { t.rules.SetTutorialStep(TutorialStep::Goals3); }),
            "");
    }
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Tests

void RegisterTutorialTestClasses(ferrox::Image& image) {
    using namespace Vorn::Tarnwick::Game::Model;
    // The tests run the steps over the real alliance and war rules, so the classes of those are
    // registered along with the steps.
    Alliances::Rules::RegisterAllianceRulesClasses(image);
    Warfare::Rules::RegisterWarfareRulesClasses(image);
    Tutorial::Steps::RegisterTutorialStepClasses(image);
    // A further test double declared with FERROX_CLASS in this file belongs in this list as well.
    ferrox::RegisterClass<Tutorial::Tests::ScriptedWar>(image,
                                                        "Vorn.Tarnwick.Game.Model.Tutorial.Tests");
    ferrox::RegisterClass<Tutorial::Tests::EventRecorder>(
        image, "Vorn.Tarnwick.Game.Model.Tutorial.Tests");
}
