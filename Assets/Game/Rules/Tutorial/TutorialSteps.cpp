// The tutorial machine's start-up, its bastion operations and the alliance chapter's steps.
#include "Game/Rules/Tutorial/TutorialSteps.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/Tutorial/TutorialCallback.h"
#include "Localization/Strings.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Tutorial::Steps {

namespace Ex = Exclusions;
using AT = Model::Enums::AnalyticTutorialStep;
using Model::Rules::DialogAgent;
using Plexa::Collections::Generic::LinqList;

// Declares ITutorialSteps on the class, because Install passes the object on as a plain ObjectRef
// that carries no static type.
FERROX_DESCRIBE(TutorialSteps) {
    builder.AddInterface(ferrox::ClassOf<Model::Rules::ITutorialSteps>());
}

namespace {
// The dialog texts looked up once, when the steps are made.
constexpr const char* kTextKeys[] = {
    "IDS_TUTORIAL_M",
    "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_1",
    "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_2",
    "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_3",
    "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_4",
    "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_5",
    "IDS_TUTORIAL_TAVIS_SORVANE",
    "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_6",
    "IDS_TUTORIAL_STEP_GOALS",
    "IDS_TUTORIAL_STEP_NAVIGATE_TO_PVP_1",
    "IDS_TUTORIAL_STEP_PVP_FIND_OPPONENT",
    "IDS_TUTORIAL_STEP_PVP_BATTLE_1",
    "IDS_TUTORIAL_STEP_PVP_BATTLE_2",
    "IDS_TUTORIAL_STEP_NAVIGATE_TO_FACILITIES",
    "IDS_TUTORIAL_STEP_ALLIANCE_BASE_EXPLAIN_1",
    "IDS_TUTORIAL_STEP_ALLIANCE_BASE_EXPLAIN_2",
    "IDS_TUTORIAL_STEP_ALLIANCE_HQ_EXPLAIN",
    "IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN",
    "IDS_TUTORIAL_STEP_SCHEDULE_AW_1",
    "IDS_TUTORIAL_STEP_SCHEDULE_AW_2",
    "IDS_TUTORIAL_STEP_SCHEDULE_AW_3",
    "IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN_ATTACK_1",
    "IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN_ATTACK_2",
    "IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN_ATTACK_3",
    "IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN_ATTACK_4",
    "IDS_TUTORIAL_STEP_ALLIANCE_WAR_FINAL_EXPLAIN_1",
    "IDS_TUTORIAL_STEP_ALLIANCE_WAR_FINAL_EXPLAIN_2",
    "IDS_TUTORIAL_STEP_ALLIANCE_WAR_FINAL_EXPLAIN_3",
    "IDS_TUTORIAL_STEP_ALLIANCE_WAR_FINAL_EXPLAIN_4",
    "IDS_TUTORIAL_STEP_FINAL_DIALOG",
    "IDS_TUTORIAL_STEP_CARDS_EXPLAIN_1",
    "IDS_TUTORIAL_STEP_CARDS_EXPLAIN_3",
    "IDS_TUTORIAL_STEP_CHECK_COLUMN",
};
// Keeps the table's length deliberate: adding or removing a key means changing this number too. A
// key left out of the table still works, since Text falls back to a direct lookup.
static_assert(std::size(kTextKeys) == 33);

// Compares by content, with the pointer test first. Two null strings count as equal, and a null
// never equals a non-null one.
bool SameText(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    return a.Get() == b.Get() || (a && b && a->Equals(b.Get()));
}
} // namespace

ferrox::Ref<TutorialSteps>
TutorialSteps::Install(Model::Rules::PlayRules* rules,
                       ferrox::Ref<System::Action<>> playHavenTutorialEnd) {
    ferrox::Ref<TutorialSteps> steps = ferrox::New<TutorialSteps>();
    // The rules' tutorial part is handed this object below, so the link back to the rules is weak;
    // a strong one could make the two keep each other alive.
    steps->m_Rules = ferrox::WeakRef<Model::Rules::PlayRules>(rules);
    steps->_playHavenTutorialEnd = std::move(playHavenTutorialEnd);
    // The texts are stored as they read at this moment; later calls to Text return the stored
    // string and do not look the key up again.
    for (const char* key : kTextKeys)
        steps->m_Texts[key] = Localization::Strings::GetString(key);
    rules->GetTutorialRules()->SetSteps(ferrox::ObjectRef(steps.Get()));
    return steps;
}

// Turns the weak link into a reference, throwing if the rules have been released, so callers can
// use the result without a test of their own.
Model::Rules::PlayRules& TutorialSteps::Play() {
    ferrox::Ref<Model::Rules::PlayRules> rules = m_Rules.Lock();
    if (!rules)
        ferrox::Throw<System::NullReferenceException>("TutorialSteps: the play rules are gone");
    return *rules;
}

// Returns null when there are no alliance rules of the expected type or when they hold no state.
// Callers treat null as "the player has no alliance", so each of them tests it before use.
Alliances::Rules::AllianceRules* TutorialSteps::Alliance() {
    auto* alliance = dynamic_cast<Alliances::Rules::AllianceRules*>(
        Play().GetTutorialRules()->GetAllianceRules().Get());
    return alliance && alliance->GetState() ? alliance : nullptr;
}

void TutorialSteps::SetStep(TutorialStep step) {
    Play().GetTutorialRules()->SetStep(step);
}

void TutorialSteps::Add(ferrox::Ref<Ex::Exclusion> exclusion) {
    Play().AddExclusion(std::move(exclusion));
}

// Asks for a step by adding an exclusion that carries it, where SetStep calls the tutorial rules
// directly. Most callbacks below use this form to move forward, and use SetStep to run the present
// step again.
void TutorialSteps::Next(TutorialStep step) {
    Add(Ex::Game_NextTutorialStep::Create(step));
}

void TutorialSteps::Event(AnalyticTutorialStep step) {
    // The local reference keeps the handlers alive through the call even if a handler changes the
    // member. Null means nobody is listening.
    ferrox::Ref<System::Action<AnalyticTutorialStep>> handlers = m_OnTutorialStepCompleted;
    if (handlers)
        handlers->Invoke(step);
}

ferrox::StringRef TutorialSteps::Text(const char* key) {
    auto found = m_Texts.find(key);
    return found != m_Texts.end() ? found->second : Localization::Strings::GetString(key);
}

ferrox::StringRef TutorialSteps::GetString(const char* key) {
    return Localization::Strings::GetString(key);
}

void TutorialSteps::ShowDialog(const char* key, std::function<void()> onClose) {
    ShowDialog(DialogAgent::SORVANE, key, true, std::move(onClose));
}

void TutorialSteps::ShowDialog(DialogAgent agent, const char* key, bool isBlock,
                               std::function<void()> onClose) {
    // Only M has a label of its own; any other agent is shown under the Sorvane label.
    const char* label = agent == DialogAgent::M ? "IDS_TUTORIAL_M" : "IDS_TUTORIAL_TAVIS_SORVANE";
    Add(Ex::UI_ShowDialog::Create(Text(label), Text(key), agent, isBlock, Act(std::move(onClose))));
}

void TutorialSteps::ShowArrow(UIElement element, const char* id) {
    Add(Ex::UI_ShowArrow::Create(element, ferrox::NewString(id)));
}
void TutorialSteps::ShowArrow(UIElement element, ferrox::StringRef id) {
    Add(Ex::UI_ShowArrow::Create(element, std::move(id)));
}
void TutorialSteps::ShowBlink(UIElement element, const char* id) {
    Add(Ex::UI_ShowBlink::Create(element, ferrox::NewString(id)));
}
void TutorialSteps::ChangeNickname() {
    Add(ferrox::New<Ex::UI_ShowChangeNickname>());
}
void TutorialSteps::Disable(UIElement element) {
    Add(Ex::UI_DisableElement::Create(element));
}
void TutorialSteps::Enable(UIElement element) {
    Add(Ex::UI_EnableElement::Create(element));
}
void TutorialSteps::Hide(UIElement element) {
    Add(Ex::UI_HideElement::Create(element));
}
// Matches on the element, so an enable exclusion for a different element stays in place.
void TutorialSteps::RemoveEnable(UIElement element) {
    Play().RemoveExclusion<Ex::UI_EnableElement>(
        [element](const Ex::UI_EnableElement& e) { return e.element == element; });
}
// Here and in LockAllPveMissions the id goes into the except list before the exclusion is added,
// so the exclusion is complete by the time the rules receive it.
void TutorialSteps::LockAllRegions(const char* except) {
    ferrox::Ref<Ex::Game_LockAllGlobeRegions> regions = Ex::Game_LockAllGlobeRegions::New();
    regions->except->Add(ferrox::NewString(except));
    Add(regions);
}
void TutorialSteps::LockAllPveMissions(const char* except) {
    ferrox::Ref<Ex::Game_LockAllPveMissions> missions = Ex::Game_LockAllPveMissions::New();
    missions->except->Add(ferrox::NewString(except));
    Add(missions);
}
void TutorialSteps::CenterGlobeOnKingston() {
    Add(Ex::UI_CenterGlobeOnLocation::Create(
        Play().GetLocationById(ferrox::NewString("kingston"))));
}
void TutorialSteps::OnCreated(UIScreen screen, std::function<void()> fn) {
    Add(Ex::UI_OnScreenCreated::Create(screen, OnScreen(std::move(fn))));
}
void TutorialSteps::OnDestroyed(UIScreen screen, std::function<void()> fn) {
    Add(Ex::UI_OnScreenDestroyed::Create(screen, OnScreen(std::move(fn))));
}
// The ids name the items left usable. An empty list excepts nothing, which is how ScheduleAW
// blocks the whole map.
void TutorialSteps::DisableMapItems(std::vector<ferrox::StringRef> except) {
    ferrox::Ref<Ex::UI_DisableBastionMapItems> items = Ex::UI_DisableBastionMapItems::New();
    for (auto& id : except)
        items->except->Add(std::move(id));
    Add(items);
}
void TutorialSteps::HideChat() {
    Add(ferrox::New<Ex::UI_HideChat>());
}

// Numbers the bastion grid row by row, three columns to a row, with x and y starting at 1: (1, 1)
// gives 1 + 3 - 3 = "1", (3, 1) gives "3" and (2, 2) gives 2 + 6 - 3 = "5". Column 0 is a special
// case and gives "0" whatever y is.
ferrox::StringRef TutorialSteps::MapItemId(std::int32_t x, std::int32_t y) {
    return ferrox::NewString(x == 0 ? std::string("0") : std::to_string(x + 3 * y - 3));
}

// ---- Start-up ----

void TutorialSteps::StartUp(Model::Rules::TutorialRules&) {
    auto& state = *Play().GetTutorialState();
    // The sticky handlers go in before any step is set, so alliance and war events are already
    // covered when the first step starts.
    SetStickyExclusions();
    // Reads the step through the state reference at each call, so every test below sees what an
    // earlier SetStep left there and not a stale copy.
    const auto current = [&state] { return static_cast<std::int32_t>(state.currentStep); };
    // Some steps cannot be resumed halfway, so a saved one is moved to a step that can be entered
    // afresh. The range test depends on the enum order: CheckColumn1 to CardsExplain are 23 to 26,
    // so a player saved at CheckColumn2 (24) goes back to PreAllianceWarExplain (21). ScheduleAW
    // (27) lies outside the range and is handled on its own below.
    if (current() >= static_cast<std::int32_t>(TutorialStep::CheckColumn1) &&
        current() <= static_cast<std::int32_t>(TutorialStep::CardsExplain))
        SetStep(TutorialStep::PreAllianceWarExplain);
    if (state.currentStep == TutorialStep::BuildFacility)
        SetStep(TutorialStep::NavigateToFacilities);
    if (state.currentStep == TutorialStep::ScheduleAW)
        SetStep(TutorialStep::PreAllianceWarExplain);
    if (state.currentStep == TutorialStep::Goals)
        SetStep(TutorialStep::GoalsRestart);
    // Sets the resulting step once more even if it was just changed above. A new state starts as
    // Undefined, which sends a first-time player to NavigateToPve.
    SetStep(state.currentStep == TutorialStep::Undefined ? TutorialStep::NavigateToPve
                                                         : state.currentStep);
}

void TutorialSteps::SetStickyExclusions() {
    // The closures capture a strong reference, so this object lives as long as an exclusion
    // holding one of them does. The other methods that register callbacks follow the same pattern;
    // capturing a bare this would leave the callback with no such hold.
    ferrox::Ref<TutorialSteps> self(this);
    // Clearing first keeps a repeated start-up from leaving two handlers for the same event.
    Play().RemoveAllStickyExclusions();
    Play().AddStickyExclusion(Ex::Sticky_OnAllianceSummarySynced::Create(
        Act([self] { self->OnAllianceStateChanged(); })));
    Play().AddStickyExclusion(Ex::Sticky_OnAllianceWarStarted::Create(OnObject(
        [self](ferrox::ObjectRef warfareInfo) { self->OnAllianceWarStarted(warfareInfo); })));
    Play().AddStickyExclusion(Ex::Sticky_OnAllianceWarEnded::Create(OnObject(
        [self](ferrox::ObjectRef warfareInfo) { self->OnAllianceWarEnded(warfareInfo); })));
}

// Sets the recorded step again without advancing. Several alliance steps add nothing when the
// player fails their leader or member test, so what they add depends on the alliance at the moment
// the step is set.
void TutorialSteps::OnAllianceStateChanged() {
    SetStep(Play().GetTutorialStep());
}

void TutorialSteps::OnAllianceWarStarted(ferrox::ObjectRef warfareInfo) {
    // The interface pointer does not own the object; m_WarfareObject holds the reference that
    // keeps it alive. The cast has to come before the move below, which empties the parameter. If
    // the object is of another type both members are cleared, and the war queries then report no
    // war.
    _warfareInfo = dynamic_cast<Warfare::IWarfareInfo*>(warfareInfo.Get());
    m_WarfareObject = _warfareInfo ? std::move(warfareInfo) : ferrox::ObjectRef();
    // A player who has finished the tutorial is left alone; anyone else is sent to the attack
    // lesson from whatever step they are on.
    if (Play().GetTutorialStep() != TutorialStep::Complete)
        Next(TutorialStep::PreAllianceWarExplainAttack);
}

void TutorialSteps::OnAllianceWarEnded(ferrox::ObjectRef) {
    const TutorialStep step = Play().GetTutorialStep();
    // Only the steps that explain the war itself are sent back to wait for the next one. Other
    // steps do not depend on a running war and carry on.
    if (step == TutorialStep::AllianceWarExplain ||
        step == TutorialStep::AllianceWarExplainAttack ||
        step == TutorialStep::AllianceWarFinalExplain)
        Next(TutorialStep::PreAllianceWarExplainAttack);
}

// ---- Eligibility and bastion queries ----

bool TutorialSteps::IsEligibleToShowAllianceBaseTutorial() {
    // The leader is recognised by name: the alliance's leader name must equal the player's
    // nickname.
    Alliances::Rules::AllianceRules* alliance = Alliance();
    return alliance && SameText(alliance->GetLeaderName(), Play().GetPlayerNickname());
}

bool TutorialSteps::IsEligibleToShowAllianceWarTutorialForLeader() {
    // Needs at least three members, the leader included. The second Alliance() call can be
    // dereferenced because the first test already fails when there is no alliance, so the order of
    // the two conditions matters.
    return IsEligibleToShowAllianceBaseTutorial() && Alliance()->GetMembersCount() > 2;
}

bool TutorialSteps::IsEligibleToShowAllianceWarTutorial() {
    // The pointer stays set after a war ends, so InWar() is what tells a running war from a
    // finished one.
    return _warfareInfo && _warfareInfo->InWar();
}

// Adds up the soldiers of each structure in the column. With structures holding 2 and 1 soldiers
// the result is 3; without an alliance or a structure list it is 0, which CheckColumn reads as an
// empty column.
std::int32_t TutorialSteps::GetPlayerCountInColumn(std::int32_t column) {
    Alliances::Rules::AllianceRules* alliance = Alliance();
    if (!alliance || !alliance->GetStructures())
        return 0;
    std::int32_t count = 0;
    // Kept for the loop: a list the call makes would go before the loop ends.
    const auto structures = alliance->GetStructures();
    for (const auto& structure : *structures)
        if (structure->posX == column)
            count += structure->soldiers->Count();
    return count;
}

ferrox::Ref<Warfare::StructureState> TutorialSteps::GetFirstStructureInColumn(std::int32_t column) {
    // A player who left the alliance, or a bastion without that structure, has none.
    Alliances::Rules::AllianceRules* alliance = Alliance();
    if (!alliance || !alliance->GetStructures())
        return nullptr;
    const auto structures = alliance->GetStructures();
    // The first row is posY 1, not 0, in line with MapItemId's numbering.
    for (const auto& structure : *structures)
        if (structure->posX == column && structure->posY == 1)
            return structure;
    return nullptr;
}

::Vorn::ClientKit::Reference::StringList TutorialSteps::GetAssignedSoldiers() {
    auto ids = LinqList<ferrox::StringRef>::New();
    Alliances::Rules::AllianceRules* alliance = Alliance();
    if (!alliance || !alliance->GetStructures())
        return ids;
    // Kept for the loop: a list the call makes would go before the loop ends.
    const auto structures = alliance->GetStructures();
    for (const auto& structure : *structures)
        if (structure->soldiers->Count() > 0 && structure->posX != 0 && structure->posY != 0)
            ids->Add(structure->soldiers->get_Item(0)->playerId);
    return ids;
}

bool TutorialSteps::IsAnyKeycardAssignedInColumn(std::int32_t column) {
    Alliances::Rules::AllianceRules* alliance = Alliance();
    if (!alliance)
        return false;
    // Works from the card holders back to the map: for each holder's id it finds the structure
    // that holds the soldier and compares its column. A holder who is in no structure is passed
    // over.
    const auto holders = alliance->GetBastionSoldiersIdsWithKeycards();
    if (!holders)
        return false;
    for (const auto& id : *holders) {
        ferrox::Ref<Warfare::StructureState> structure = alliance->GetStructureWithSoldier(id);
        if (structure && structure->posX == column)
            return true;
    }
    return false;
}

std::vector<ferrox::Ref<Warfare::StructureInfo>>
TutorialSteps::GetOpponentStructuresWithSoldiers() {
    std::vector<ferrox::Ref<Warfare::StructureInfo>> list;
    // Needs _warfareInfo to be set, so callers check IsEligibleToShowAllianceWarTutorial first.
    // The list keeps the order of the ids, and structureIdx is an index into that order.
    const auto ids = _warfareInfo->GetStructureIds(true, true);
    if (!ids)
        return list;
    for (const auto& id : *ids) {
        ferrox::Ref<Warfare::StructureInfo> info = _warfareInfo->GetStructureInfo(true, id);
        // Counts soldiers present, dead or alive; whether one is still alive is tested separately
        // when the player presses the structure.
        if (info && info->soldiersCount >= 1)
            list.push_back(info);
    }
    return list;
}

bool TutorialSteps::IsStrcutreHasAliveOpponentSolders(
    const ferrox::Ref<Warfare::StructureInfo>& structure) {
    // Both the war object and the structure are dereferenced at once, so neither may be null. One
    // soldier with more than 0 HP is enough for a true result; a missing list gives false.
    const auto soldiers = _warfareInfo->GetSoldierIds(true, structure->structureId);
    if (!soldiers)
        return false;
    for (const auto& id : *soldiers) {
        ferrox::Ref<Warfare::SoldierInfo> soldier =
            _warfareInfo->GetSoldier(true, structure->structureId, id);
        if (soldier && soldier->currentHp > 0)
            return true;
    }
    return false;
}

// ---- Column and keycard steps ----

void TutorialSteps::CheckColumn(std::int32_t column, std::function<void()> onComplete) {
    // A column that already has a soldier needs no lesson, so the step completes at once and adds
    // nothing. With all three columns filled, the steps run straight through from CheckColumn1 to
    // CardsExplain.
    if (GetPlayerCountInColumn(column) != 0) {
        onComplete();
        return;
    }
    ferrox::Ref<TutorialSteps> self(this);
    for (UIElement element :
         {UIElement::MainBar, UIElement::AllianceStructureButtons,
          UIElement::AllianceWarScreenButtons, UIElement::ScheduleWarButton,
          UIElement::AssignSoldierBackButton, UIElement::AllianceBaseMboxButton})
        Disable(element);
    Add(ferrox::New<Ex::UI_ScrollBastionMapToTop>());
    HideChat();
    // Without a structure at the column's first row there is nothing to point at.
    if (ferrox::Ref<Warfare::StructureState> first = GetFirstStructureInColumn(column)) {
        const ferrox::StringRef id = MapItemId(first->posX, first->posY);
        DisableMapItems({id});
        ShowArrow(UIElement::WarehouseItem, id);
    }
    OnCreated(UIScreen::AllianceStructure, [self] {
        // The arrow is set before the leader test; if the player no longer qualifies, the request
        // for PreAllianceWarExplain follows it.
        self->ShowArrow(UIElement::StructureSlotButton);
        if (!self->IsEligibleToShowAllianceWarTutorialForLeader())
            self->Next(TutorialStep::PreAllianceWarExplain);
    });
    OnCreated(UIScreen::AssignSoldier, [self, onComplete] {
        // The player may have lost the leadership, or members may have left, since the step was
        // set, so the test is repeated when the screen opens.
        if (!self->IsEligibleToShowAllianceWarTutorialForLeader()) {
            self->Next(TutorialStep::PreAllianceWarExplain);
            return;
        }
        // The list is built when the screen opens, so it reflects the soldiers assigned by then
        // and not those present when the step began.
        self->Add(Ex::UI_HideSoldiersInAssignList::Create(self->GetAssignedSoldiers()));
        self->Add(Ex::UI_ShowTextbox::Create(self->Text("IDS_TUTORIAL_STEP_CHECK_COLUMN"),
                                             ferrox::NewString("AssignSolder_TextDummy")));
        self->ShowArrow(UIElement::None);
        // Completion waits for two events in turn: the assignment, and then the closing of the
        // structure screen that the assignment requests. Only after that does onComplete ask for
        // the next step, so the lesson does not move on over an open screen.
        self->Add(Ex::Game_OnSoldierAssignedToStructure::Create(OnTwoTexts([self, onComplete] {
            self->Add(ferrox::New<Ex::UI_HideTextbox>());
            self->Add(Ex::UI_CloseScreen::Create(UIScreen::AllianceStructure));
            self->OnDestroyed(UIScreen::AllianceStructure, onComplete);
        })));
    });
}

void TutorialSteps::AssignKeycardsStep() {
    ferrox::Ref<TutorialSteps> self(this);
    // Runs the first-row structures of columns 1, 2 and 3 as a chain inside the single step
    // CardsExplain, each column starting from the completion callback of the one before. The flag
    // passed to each callback is ignored, so a column that already has a card moves the chain on
    // just like a newly placed one.
    ShowDialog("IDS_TUTORIAL_STEP_CARDS_EXPLAIN_1", [self] {
        self->AssignKeycard(1, 1, [self](bool) {
            self->Event(AT::CONT6_AL_LEAD_KEYCARDS_1);
            // There is no step change between columns, so the previous column's arrows, blocks and
            // screen handlers are cleared by hand before the next column adds its own. This can
            // drop the exclusion whose callback is running; the callback object holds itself and a
            // copy of its closure until the call returns.
            self->Play().RemoveAllExclusions();
            self->AssignKeycard(2, 1, [self](bool) {
                self->Play().RemoveAllExclusions();
                self->AssignKeycard(3, 1, [self](bool) {
                    self->Event(AT::CONT6_AL_LEAD_KEYCARDS_3);
                    // No clearing is done after the last column, as the chain ends by asking for a
                    // new step.
                    self->Next(TutorialStep::ScheduleAW);
                    self->HideChat();
                });
            });
        });
    });
}

void TutorialSteps::AssignKeycard(std::int32_t structureX, std::int32_t structureY,
                                  std::function<void(bool)> onComplete) {
    // The next card of the step may come after the player left the alliance: the leader's war
    // tutorial then starts over, as its screens' callbacks do when the leader test fails.
    if (!Alliance()) {
        Next(TutorialStep::PreAllianceWarExplain);
        return;
    }
    // False means that the column already had a card; true, further down, means that the player
    // has just placed one.
    if (IsAnyKeycardAssignedInColumn(structureX)) {
        onComplete(false);
        return;
    }
    ferrox::Ref<TutorialSteps> self(this);
    for (UIElement element : {UIElement::MainBar, UIElement::AllianceStructureButtons,
                              UIElement::AllianceWarScreenButtons, UIElement::ScheduleWarButton,
                              UIElement::AssignKeycardBackButton, UIElement::AllianceBaseMboxButton,
                              UIElement::SoldierDeployButtons})
        Disable(element);
    // Added after the group of disabled elements, so the one button this lesson needs is named as
    // usable.
    Add(Ex::UI_EnableElement::Create(UIElement::AssignKeycardButton));
    Add(ferrox::New<Ex::UI_ScrollBastionMapToTop>());
    HideChat();
    Add(Ex::UI_ForceStructureDeployTab::Create(Enums::StructureDeploymentMode::Soldiers));
    // Passing y = 1 gives the first row, so the three calls of the step point at items "1", "2"
    // and "3".
    const ferrox::StringRef id = MapItemId(structureX, structureY);
    DisableMapItems({id});
    ShowArrow(UIElement::WarehouseItem, id);
    OnCreated(UIScreen::AllianceStructure, [self] {
        if (self->IsEligibleToShowAllianceWarTutorialForLeader())
            self->ShowArrow(UIElement::AssignKeycardButton);
        else
            self->Next(TutorialStep::PreAllianceWarExplain);
    });
    Add(ferrox::New<Ex::UI_DontShowAssignedKeycards>());
    OnCreated(UIScreen::AssignKeycard, [self, onComplete] {
        if (!self->IsEligibleToShowAllianceWarTutorialForLeader()) {
            self->Next(TutorialStep::PreAllianceWarExplain);
            return;
        }
        // This text is not among the stored ones, so it is looked up directly when the screen
        // opens.
        self->Add(Ex::UI_ShowTextbox::Create(self->GetString("IDS_TUTORIAL_STEP_CARDS_EXPLAIN_2"),
                                             ferrox::NewString("AssignKeycard_TextboxDummy")));
        self->ShowArrow(UIElement::None);
        self->Add(Ex::Game_OnKeycardAssigned::Create(Act([self, onComplete] {
            self->Add(Ex::UI_CloseScreen::Create(UIScreen::AllianceStructure));
            self->OnDestroyed(UIScreen::AllianceStructure, [self, onComplete] {
                // The counter is a member, so it carries over from one column to the next. The
                // first card placed reads 0 and shows an extra dialog, whose closing completes the
                // column; the second and third read 1 and 2 and complete at once. A column skipped
                // because it already had a card does not count.
                const std::int32_t placed = self->_cardsAssigned++;
                if (placed == 0)
                    self->ShowDialog("IDS_TUTORIAL_STEP_CARDS_EXPLAIN_3",
                                     [onComplete] { onComplete(true); });
                else
                    onComplete(true);
            });
        })));
    });
}

// ---- The alliance chapter ----

void TutorialSteps::AddStepExclusions(Model::Rules::TutorialRules&, TutorialStep step) {
    ferrox::Ref<TutorialSteps> self(this);
    switch (step) {
    case TutorialStep::AllianceBaseExplain:
        return AllianceBaseExplain();
    case TutorialStep::AllianceHqExplain:
        return AllianceHqExplain();
    case TutorialStep::PreAllianceWarExplain:
        return PreAllianceWarExplain();
    case TutorialStep::AllianceWarExplain:
        return AllianceWarExplain();
    case TutorialStep::CheckColumn1:
    case TutorialStep::CheckColumn2:
    case TutorialStep::CheckColumn3: {
        // An ineligible player gets no exclusions for this step, and the recorded step stays as it
        // is.
        if (!IsEligibleToShowAllianceWarTutorialForLeader())
            return;
        // Derives both the column and the following step from the enum value: CheckColumn2 is 24,
        // so the column is 24 - 23 + 1 = 2 and the next step is 25, CheckColumn3. For CheckColumn3
        // the next value is 26, CardsExplain. These four entries must keep consecutive values in
        // this order.
        const std::int32_t column = static_cast<std::int32_t>(step) -
                                    static_cast<std::int32_t>(TutorialStep::CheckColumn1) + 1;
        const TutorialStep next = static_cast<TutorialStep>(static_cast<std::int32_t>(step) + 1);
        return CheckColumn(column, [self, next] { self->Next(next); });
    }
    case TutorialStep::CardsExplain:
        if (IsEligibleToShowAllianceWarTutorialForLeader())
            AssignKeycardsStep();
        return;
    case TutorialStep::ScheduleAW:
        return ScheduleAW();
    case TutorialStep::PreAllianceWarExplainAttack:
        return PreAllianceWarExplainAttack();
    case TutorialStep::AllianceWarExplainAttack:
        return AllianceWarExplainAttack();
    case TutorialStep::AllianceWarFinalExplain:
        return AllianceWarFinalExplain();
    case TutorialStep::NavigateToPve:
        return NavigateToPve();
    case TutorialStep::Goals:
        return Goals();
    case TutorialStep::GoalsRestart:
        return GoalsRestart();
    case TutorialStep::Goals2:
        return Goals2();
    case TutorialStep::Pve2:
        return Pve2();
    case TutorialStep::NavigateToPvp:
        return NavigateToPvp();
    case TutorialStep::PvpFindOpponentRestart:
        return PvpFindOpponentRestart();
    case TutorialStep::PvpFindOpponent:
        return PvpFindOpponent();
    case TutorialStep::PvpBattle:
        return PvpBattle();
    case TutorialStep::Goals3:
        return Goals3();
    case TutorialStep::NavigateToFacilities:
        return NavigateToFacilities();
    case TutorialStep::BuildFacility:
        return BuildFacility();
    case TutorialStep::Goals4:
        return Goals4();
    case TutorialStep::FinalDialog:
        return ShowFinalDialog();
    default:
        // Undefined, AgentSelection, Intro, Pve1, PvpBattleRestart and Complete add nothing.
        return;
    }
}

void TutorialSteps::ShowFinalDialog() {
    ferrox::Ref<TutorialSteps> self(this);
    Add(Ex::UI_ShowDialog::Create(Text("IDS_TUTORIAL_M"), Text("IDS_TUTORIAL_STEP_FINAL_DIALOG"),
                                  DialogAgent::M, true, Act([self] {
                                      self->Event(AT::TUTORIAL_COMPLETED);
                                      self->Next(TutorialStep::AllianceBaseExplain);
                                      // The end callback is optional. It is copied to a local
                                      // first and runs last, after the event has been sent and the
                                      // next step requested.
                                      ferrox::Ref<System::Action<>> end =
                                          self->_playHavenTutorialEnd;
                                      if (end)
                                          end->Invoke();
                                  })));
}

void TutorialSteps::AllianceBaseExplain() {
    if (!IsEligibleToShowAllianceBaseTutorial())
        return;
    ferrox::Ref<TutorialSteps> self(this);
    // The button blinks at once and again each time the alliance menu opens, since the menu may be
    // open or closed when the step is set. Closing the menu turns the blink off.
    ShowBlink(UIElement::AllianceBaseButton, "004");
    OnCreated(UIScreen::AllianceMenu,
              [self] { self->ShowBlink(UIElement::AllianceBaseButton, "004"); });
    OnDestroyed(UIScreen::AllianceMenu, [self] { self->ShowBlink(UIElement::None); });
    Add(Ex::UI_ScrollTo::Create(UIElement::AllianceMenuScroll, -500));
    Disable(UIElement::AllianceBaseMboxButton);
    OnCreated(UIScreen::AllianceBase, [self] {
        self->ShowBlink(UIElement::None);
        self->Event(AT::CONT5_AL_BASE_STARTED);
        self->Disable(UIElement::MainBar);
        self->Disable(UIElement::AllianceWarScreenButtons);
        self->Disable(UIElement::ScheduleWarButton);
        self->Disable(UIElement::StructureDeployScroll);
        self->HideChat();
        // Item "5" is the structure at column 2, row 2 by MapItemId's numbering. The map is
        // blocked except for this item before the dialog opens, and the arrow appears only once
        // the dialog is closed.
        self->DisableMapItems({ferrox::NewString("5")});
        self->ShowDialog("IDS_TUTORIAL_STEP_ALLIANCE_BASE_EXPLAIN_1",
                         [self] { self->ShowArrow(UIElement::WarehouseItem, "5"); });
    });
    OnCreated(UIScreen::AllianceStructure, [self] {
        self->Event(AT::CONT5_AL_BASE_STRUCTURE);
        self->ShowArrow(UIElement::AllianceUpgradesButton);
        self->ShowBlink(UIElement::AllianceUpgradesButton);
    });
    Disable(UIElement::AllianceStructureButtons);
    Add(Ex::UI_OnElementPressed::Create(
        UIElement::AllianceUpgradesButton, OnElement([self] {
            self->ShowArrow(UIElement::None);
            self->ShowBlink(UIElement::None);
            // Lifts the scroll block that was set when the base screen opened, and only that one.
            // The other disabled elements stay blocked while the player picks an upgrade.
            self->Play().RemoveExclusion<Ex::UI_DisableElement>([](const Ex::UI_DisableElement& e) {
                return e.element == UIElement::StructureDeployScroll;
            });
            self->Add(
                Ex::UI_ForceStructureDeployTab::Create(Enums::StructureDeploymentMode::Structures));
            self->Add(
                Ex::UI_ShowTextbox::Create(self->Text("IDS_TUTORIAL_STEP_ALLIANCE_BASE_EXPLAIN_2"),
                                           ferrox::NewString("UpgradeTextBoxDummy")));
        })));
    Add(Ex::Game_OnStructureUpgradeStarted::Create(OnText([self] {
        self->Event(AT::CONT5_AL_BASE_UPGRADE);
        // The next step is requested as soon as the upgrade starts, and again when the structure
        // screen closes. The handlers between the two close the open screens in order: upgrade
        // result, then upgrade, then structure.
        self->Next(TutorialStep::AllianceHqExplain);
        self->OnDestroyed(UIScreen::WarehouseUpgradeComplete, [self] {
            self->Add(ferrox::New<Ex::UI_HideTextbox>());
            // This handler is registered before the close request below, so it is in place when
            // the upgrade screen goes away. It sends the completion event and then closes the
            // structure screen behind it.
            self->OnDestroyed(UIScreen::WarehouseUpgrade, [self] {
                self->Event(AT::CONT5_AL_BASE_UPGRADE_CMPL);
                self->Add(Ex::UI_CloseScreen::Create(UIScreen::AllianceStructure));
            });
            self->Add(Ex::UI_CloseScreen::Create(UIScreen::WarehouseUpgrade));
        });
        self->OnDestroyed(UIScreen::AllianceStructure,
                          [self] { self->Next(TutorialStep::AllianceHqExplain); });
    })));
}

void TutorialSteps::AllianceHqExplain() {
    if (!IsEligibleToShowAllianceBaseTutorial())
        return;
    ferrox::Ref<TutorialSteps> self(this);
    for (UIElement element : {UIElement::AllianceStructureButtons,
                              UIElement::AllianceWarScreenButtons, UIElement::ScheduleWarButton,
                              UIElement::StructureDeployScroll, UIElement::AllianceBaseMboxButton})
        Disable(element);
    // Item "0" is what MapItemId gives for column 0. It is also the only item left usable below.
    ShowArrow(UIElement::WarehouseItem, "0");
    Add(ferrox::New<Ex::UI_ScrollBastionMapToTop>());
    OnCreated(UIScreen::AllianceBase, [self] {
        self->Disable(UIElement::MainBar);
        self->HideChat();
    });
    DisableMapItems({ferrox::NewString("0")});
    OnCreated(UIScreen::AllianceStructure, [self] {
        self->Event(AT::CONT5_AL_BASE_HQ);
        self->ShowDialog("IDS_TUTORIAL_STEP_ALLIANCE_HQ_EXPLAIN", [self] {
            self->ShowArrow(UIElement::StrcutureDeployBackButton);
            self->ShowBlink(UIElement::StrcutureDeployBackButton);
            // Drops the screen handlers added earlier in this step before registering a new one
            // for the base screen. Otherwise the return to the base would also run the first
            // handler, which disables the main bar and hides the chat again.
            self->Play().RemoveExclusions<Ex::UI_OnScreenCreated>();
            self->OnCreated(UIScreen::AllianceBase, [self] {
                self->Event(AT::CONT5_AL_BASE_COMPLETED);
                self->Next(TutorialStep::PreAllianceWarExplain);
            });
        });
    });
}

void TutorialSteps::PreAllianceWarExplain() {
    ferrox::Ref<TutorialSteps> self(this);
    OnCreated(UIScreen::AllianceBase, [self] {
        // Tested each time the base screen opens, not when the step is set, so a leader whose
        // alliance reaches three members later still gets the lesson on a later visit. Until then
        // the step just waits.
        if (self->IsEligibleToShowAllianceWarTutorialForLeader())
            self->Next(TutorialStep::AllianceWarExplain);
    });
}

void TutorialSteps::AllianceWarExplain() {
    if (!IsEligibleToShowAllianceWarTutorialForLeader())
        return;
    ferrox::Ref<TutorialSteps> self(this);
    Event(AT::CONT6_AL_LEAD_STARTED);
    Event(AT::CONT6_AL_LEAD_STRUCT);
    // The column checks start only when the player closes the dialog.
    ShowDialog("IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN",
               [self] { self->Next(TutorialStep::CheckColumn1); });
}

void TutorialSteps::ScheduleAW() {
    if (!IsEligibleToShowAllianceWarTutorialForLeader())
        return;
    ferrox::Ref<TutorialSteps> self(this);
    Disable(UIElement::MainBar);
    Disable(UIElement::AllianceWarScreenButtons);
    Disable(UIElement::WarScheduleCloseButton);
    Disable(UIElement::AllianceBaseMboxButton);
    OnCreated(UIScreen::AllianceBase, [self] { self->HideChat(); });
    // No item is excepted, which leaves the schedule button as the thing to press.
    DisableMapItems({});
    ShowArrow(UIElement::ScheduleWarButton);
    Add(ferrox::New<Ex::UI_ForceScheduleAllWars>());
    Add(Ex::UI_OnWarTimeSlotCapReached::Create(OnFlag([self](bool reached) {
        // The arrow follows the state of the slots: it points at the apply button while the cap is
        // reached and is taken away when the flag comes back false.
        self->ShowArrow(reached ? UIElement::ScheduleApplyButton : UIElement::None);
    })));
    OnCreated(UIScreen::ScheduleWar, [self] {
        self->ShowArrow(UIElement::None);
        // The text box appears only after the dialog is closed, so the two hints do not overlap.
        self->ShowDialog("IDS_TUTORIAL_STEP_SCHEDULE_AW_1", [self] {
            self->Add(Ex::UI_ShowTextbox::Create(self->Text("IDS_TUTORIAL_STEP_SCHEDULE_AW_2"),
                                                 ferrox::NewString("ScheduleDialog_TextboxDummy")));
        });
    });
    OnDestroyed(UIScreen::ScheduleWar, [self] {
        self->Event(AT::CONT6_AL_LEAD_COMPLETED);
        self->ShowArrow(UIElement::None);
        self->Add(ferrox::New<Ex::UI_HideTextbox>());
        // This dialog has nothing to do on closing, and the next step is requested without waiting
        // for it.
        self->ShowDialog("IDS_TUTORIAL_STEP_SCHEDULE_AW_3", [] {});
        self->Next(TutorialStep::PreAllianceWarExplainAttack);
    });
}

void TutorialSteps::PreAllianceWarExplainAttack() {
    ferrox::Ref<TutorialSteps> self(this);
    // Either switching the map to the war or opening the base screen leads on. There is no war
    // test here, because AllianceWarExplainAttack makes its own and adds nothing when no war is
    // running.
    const auto next = [self] { self->Next(TutorialStep::AllianceWarExplainAttack); };
    Add(Ex::UI_OnMapSwitchedToWar::Create(Act(next)));
    OnCreated(UIScreen::AllianceBase, next);
}

namespace {
// Builds the map id of an enemy structure from its number, so structure 4 becomes "opponent4". Own
// structures use the bare number from MapItemId.
ferrox::StringRef OpponentItem(const ferrox::Ref<Warfare::StructureInfo>& info) {
    return ferrox::NewString("opponent" + std::to_string(info->structureNumber));
}
} // namespace

void TutorialSteps::AllianceWarExplainAttack() {
    if (!IsEligibleToShowAllianceWarTutorial())
        return;
    ferrox::Ref<TutorialSteps> self(this);
    Event(AT::CONT7_AL_ALL_STARTED);
    for (UIElement element :
         {UIElement::MainBar, UIElement::AllianceWarScreenButtons, UIElement::ScheduleWarButton,
          UIElement::StructureAttackButtons, UIElement::SelectAttackCloseButton,
          UIElement::AllianceBaseMboxButton})
        Disable(element);
    // Runs when the player presses a structure on the map. If nobody there is alive, structureIdx
    // moves on by one; in both cases the step is set again, so the arrow is worked out from the
    // current index. With three structures and index 0, pressing a defeated one makes the index 1
    // and the hint moves to the second.
    Add(Ex::UI_OnElementPressedInterceptor::Create(
        UIElement::WarehouseItem, Predicate([self](ferrox::Ref<Warfare::StructureInfo> info) {
            const bool alive = self->IsStrcutreHasAliveOpponentSolders(info);
            if (!alive)
                self->structureIdx += 1;
            self->SetStep(TutorialStep::AllianceWarExplainAttack);
            return alive;
        })));
    const auto list = GetOpponentStructuresWithSoldiers();
    // Tested before the list size, so an empty list at index 0 takes this branch and not the
    // wrap-around below. The dialog is then shown, but no arrow follows it.
    if (structureIdx < 1) {
        ShowDialog("IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN_ATTACK_2", [self] {
            // The war may have ended while the dialog was open, so this is asked again before the
            // war data is read.
            if (!self->IsEligibleToShowAllianceWarTutorial()) {
                self->SetStep(TutorialStep::AllianceWarExplainAttack);
                return;
            }
            // The list is fetched again because the enemy's structures may have changed while the
            // dialog was showing. The range test must come before the cast to an unsigned index,
            // where a negative value would turn into a huge one.
            const auto fresh = self->GetOpponentStructuresWithSoldiers();
            if (self->structureIdx < 0 ||
                self->structureIdx >= static_cast<std::int32_t>(fresh.size()))
                return;
            const ferrox::StringRef id =
                OpponentItem(fresh[static_cast<std::size_t>(self->structureIdx)]);
            self->ShowArrow(UIElement::WarehouseItem, id);
            self->DisableMapItems({id});
        });
    } else if (structureIdx >= static_cast<std::int32_t>(list.size())) {
        ShowDialog("IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN_ATTACK_1", [self] {
            self->structureIdx = 0;
            self->SetStep(TutorialStep::AllianceWarExplainAttack);
        });
        return;
    } else {
        const ferrox::StringRef id = OpponentItem(list[static_cast<std::size_t>(structureIdx)]);
        ShowArrow(UIElement::WarehouseItem, id);
        // Removes earlier map blocks first, since one of them may still except the previous
        // structure instead of this one.
        Play().RemoveExclusions<Ex::UI_DisableBastionMapItems>();
        DisableMapItems({id});
    }
    OnCreated(UIScreen::StructureAttack, [self] {
        self->Event(AT::CONT7_AL_ALL_ENEMY_STRUCT);
        self->ShowDialog("IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN_ATTACK_3", [self] {
            // Each dialog leaves time for the war to end, so its closing handler asks again. If
            // the war is over, setting this same step goes through the test at the top of the
            // method, which then adds nothing.
            if (self->IsEligibleToShowAllianceWarTutorial())
                self->ShowArrow(UIElement::StructureAttackActionButton);
            else
                self->SetStep(TutorialStep::AllianceWarExplainAttack);
        });
    });
    OnCreated(UIScreen::SelectAttack,
              [self] { self->ShowArrow(UIElement::SelectAttackActionButton); });
    Add(Ex::Game_OnAWOpponentAttacked::Create(Act([self] {
        self->Event(AT::CONT7_AL_ALL_ATTACK);
        self->ShowDialog("IDS_TUTORIAL_STEP_ALLIANCE_WAR_EXPLAIN_ATTACK_4", [self] {
            if (self->IsEligibleToShowAllianceWarTutorial())
                self->Next(TutorialStep::AllianceWarFinalExplain);
            else
                self->SetStep(TutorialStep::AllianceWarExplainAttack);
        });
    })));
}

void TutorialSteps::AllianceWarFinalExplain() {
    ferrox::Ref<TutorialSteps> self(this);
    // Shared ending for both triggers below: one dialog, then the second when the first is closed,
    // then the final event and the Complete step. The keys are captured as bare pointers, which
    // works because string literals last for the whole program; a temporary string would not.
    const auto finish = [self](const char* first, const char* second) {
        self->Event(AT::CONT7_AL_ALL_RETURN);
        self->ShowDialog(first, [self, second] {
            self->ShowDialog(second, [self] {
                self->Event(AT::CONT7_AL_ALL_COMPLETED);
                self->Next(TutorialStep::Complete);
            });
        });
    };
    Add(Ex::Game_OnAWOpponentAttacked::Create(Act([self, finish] {
        // While the EAW stat is above 0 the player can go on, so this attack is ignored and the
        // handler waits for another. The first pair of texts is used only once it has reached 0.
        if (self->Play().GetEffectiveCoreCurStat(Model::Enums::CoreStat::EAW) > 0)
            return;
        finish("IDS_TUTORIAL_STEP_ALLIANCE_WAR_FINAL_EXPLAIN_1",
               "IDS_TUTORIAL_STEP_ALLIANCE_WAR_FINAL_EXPLAIN_2");
    })));
    // Pressing the back button ends the lesson whatever the EAW stat is, with a different pair of
    // texts.
    Add(Ex::UI_OnElementPressed::Create(UIElement::StructureAttackBackButton, OnElement([finish] {
                                            finish(
                                                "IDS_TUTORIAL_STEP_ALLIANCE_WAR_FINAL_EXPLAIN_3",
                                                "IDS_TUTORIAL_STEP_ALLIANCE_WAR_FINAL_EXPLAIN_4");
                                        })));
}

void RegisterTutorialStepClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Rules";
    // The interface is registered ahead of TutorialSteps, whose class description refers to it.
    ferrox::RegisterInterface<Model::Rules::ITutorialSteps>(image, ns);
#define VORN_TUTORIAL_ENUM_CONSTANT(name_, value_) {#name_, value_},
    ferrox::RegisterEnum<Model::Enums::AnalyticTutorialStep>(
        image, "Vorn.Tarnwick.Game.Model.Enums", "AnalyticTutorialStep");
    // Names and values come from the same list, so an entry added there is registered here without
    // another edit.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<Model::Enums::AnalyticTutorialStep>(),
                                     {VORN_ENUM_AnalyticTutorialStep(VORN_TUTORIAL_ENUM_CONSTANT)});
#undef VORN_TUTORIAL_ENUM_CONSTANT
    ferrox::RegisterClass<TutorialCallback>(image, "Vorn.Tarnwick.Game.Model.Tutorial");
    ferrox::RegisterClass<TutorialSteps>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Steps
