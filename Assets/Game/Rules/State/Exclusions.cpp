/*
 * Builds the tutorial's exclusion objects and registers their classes and enums with the ferrox
 * runtime. An exclusion here is plain data: a factory allocates it, fills its fields and returns
 * it, and has no effect on the game until the object is handed to the rules' exclusion list. Code
 * that queries the list or subscribes to its added event then acts on the type and fields. Types
 * without fields to fill have no factory here and are made with ferrox::New. A type appears both
 * in the describe list and in RegisterExclusionClasses, which has to run over the image for the
 * runtime to know it.
 */
#include "Game/Rules/State/Exclusions.h"

#include "Game/Model/Reference/World/LocationRef.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <utility>

namespace Vorn::Tarnwick::Game::Model::Tutorial::Exclusions {

namespace {
// Makes a new list on each call, so that no two exclusions share one and adding an exception to
// one cannot change another.
StringList NewList() {
    return Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
}
} // namespace

// The describe bodies are empty: an exclusion class reports no members of its own here. The list
// runs in the same order as the RegisterClass calls at the end, which makes a type left out of
// either easy to spot. The types down to UI_StickHomeScrollToPvp have no factory below; their
// presence in the list is the whole message.
FERROX_DESCRIBE(Game_DisableAgentIncapacitation) {}
FERROX_DESCRIBE(Game_DisablePveLoyaltyChoice) {}
FERROX_DESCRIBE(Game_ForceExecutionSuccess) {}
FERROX_DESCRIBE(Game_ForceWinPvpBattle) {}
FERROX_DESCRIBE(Game_HideSpecialMissions) {}
FERROX_DESCRIBE(Game_UsePvpBotsOnly) {}
FERROX_DESCRIBE(UI_ClosePveAfterComplete) {}
FERROX_DESCRIBE(UI_DisableFactionListScroll) {}
FERROX_DESCRIBE(UI_DisableGlobeScroll) {}
FERROX_DESCRIBE(UI_DisableMapScroll) {}
FERROX_DESCRIBE(UI_DisableMapZoom) {}
FERROX_DESCRIBE(UI_DisableNarrativeDialog) {}
FERROX_DESCRIBE(UI_DontShowAssignedKeycards) {}
FERROX_DESCRIBE(UI_EnableOnlyOneDuelButton) {}
FERROX_DESCRIBE(UI_FacilitiesShowIncomeTab) {}
FERROX_DESCRIBE(UI_ForceScheduleAllWars) {}
FERROX_DESCRIBE(UI_HideChat) {}
FERROX_DESCRIBE(UI_HideTextbox) {}
FERROX_DESCRIBE(UI_ScrollBastionMapToTop) {}
FERROX_DESCRIBE(UI_ShowChangeNickname) {}
FERROX_DESCRIBE(UI_ShowPveDarkBackground) {}
FERROX_DESCRIBE(UI_StickHomeScrollToFacilities) {}
FERROX_DESCRIBE(UI_StickHomeScrollToMissions) {}
FERROX_DESCRIBE(UI_StickHomeScrollToPvp) {}
// These five carry a list of exceptions and have a New of their own that supplies it.
FERROX_DESCRIBE(Game_LockAllGlobeRegions) {}
FERROX_DESCRIBE(Game_LockAllObjectives) {}
FERROX_DESCRIBE(Game_LockAllPveMissions) {}
FERROX_DESCRIBE(UI_DisableBastionMapItems) {}
FERROX_DESCRIBE(UI_DisableFacilityButtons) {}
// From here on the types carry values or callbacks and are built through Create.
FERROX_DESCRIBE(Game_ForcePvpOpponentsCount) {}
FERROX_DESCRIBE(Game_NextTutorialStep) {}
FERROX_DESCRIBE(Game_OnAWOpponentAttacked) {}
FERROX_DESCRIBE(Game_OnFacilityUpgradeComplete) {}
FERROX_DESCRIBE(Game_OnKeycardAssigned) {}
FERROX_DESCRIBE(Game_OnSoldierAssignedToStructure) {}
FERROX_DESCRIBE(Game_OnStructureUpgradeStarted) {}
FERROX_DESCRIBE(Sticky_OnAllianceSummarySynced) {}
FERROX_DESCRIBE(Sticky_OnAllianceWarStarted) {}
FERROX_DESCRIBE(Sticky_OnAllianceWarEnded) {}
FERROX_DESCRIBE(UI_CenterGlobeOnLocation) {}
FERROX_DESCRIBE(UI_CenterMapOnMission) {}
FERROX_DESCRIBE(UI_CloseScreen) {}
FERROX_DESCRIBE(UI_DisableElement) {}
FERROX_DESCRIBE(UI_EnableElement) {}
FERROX_DESCRIBE(UI_ForceStructureDeployTab) {}
FERROX_DESCRIBE(UI_HideElement) {}
FERROX_DESCRIBE(UI_HideSoldiersInAssignList) {}
FERROX_DESCRIBE(UI_MoveFacilityInList) {}
FERROX_DESCRIBE(UI_OnElementPressed) {}
FERROX_DESCRIBE(UI_OnElementPressedInterceptor) {}
FERROX_DESCRIBE(UI_OnMapSwitchedToWar) {}
FERROX_DESCRIBE(UI_OnPveAttackButtonPressed) {}
FERROX_DESCRIBE(UI_OnPvpCardsAnimationEnded) {}
FERROX_DESCRIBE(UI_OnScreenCreated) {}
FERROX_DESCRIBE(UI_OnScreenDestroyed) {}
FERROX_DESCRIBE(UI_OnWarTimeSlotCapReached) {}
FERROX_DESCRIBE(UI_OverrideScreen) {}
FERROX_DESCRIBE(UI_ScrollTo) {}
FERROX_DESCRIBE(UI_ShowArrow) {}
FERROX_DESCRIBE(UI_ShowBlink) {}
FERROX_DESCRIBE(UI_ShowDialog) {}
FERROX_DESCRIBE(UI_ShowTextbox) {}

// The empty list is assigned here, after allocation, so code that reads except need not test for
// null. Inside this member a bare New would name the function itself, which is why the allocation
// is written as ferrox::New.
ferrox::Ref<Game_LockAllGlobeRegions> Game_LockAllGlobeRegions::New() {
    ferrox::Ref<Game_LockAllGlobeRegions> exclusion = ferrox::New<Game_LockAllGlobeRegions>();
    exclusion->except = NewList();
    return exclusion;
}

// Starts with no exceptions; Create below is the way to pass some. The field is called exceptions
// here but except in the globe region and mission types.
ferrox::Ref<Game_LockAllObjectives> Game_LockAllObjectives::New() {
    ferrox::Ref<Game_LockAllObjectives> exclusion = ferrox::New<Game_LockAllObjectives>();
    exclusion->exceptions = NewList();
    return exclusion;
}

// Accepts null and treats it as no exceptions, so New and Create both leave a list that can be
// read.
ferrox::Ref<Game_LockAllObjectives> Game_LockAllObjectives::Create(StringList exceptions) {
    ferrox::Ref<Game_LockAllObjectives> exclusion = ferrox::New<Game_LockAllObjectives>();
    // A given list is taken over by reference and its entries are not copied, so entries the
    // caller adds later appear in the exclusion too. A null argument gets a fresh list:
    // Create(ids) with one id gives a count of 1, Create(nullptr) a count of 0.
    exclusion->exceptions = exceptions ? std::move(exceptions) : NewList();
    return exclusion;
}

// Exceptions are added to the returned object's list afterwards; this type is given no other way
// here to receive them.
ferrox::Ref<Game_LockAllPveMissions> Game_LockAllPveMissions::New() {
    ferrox::Ref<Game_LockAllPveMissions> exclusion = ferrox::New<Game_LockAllPveMissions>();
    exclusion->except = NewList();
    return exclusion;
}

// Same pattern as the lock types: the list is there from the start and empty, which means no
// exceptions.
ferrox::Ref<UI_DisableBastionMapItems> UI_DisableBastionMapItems::New() {
    ferrox::Ref<UI_DisableBastionMapItems> exclusion = ferrox::New<UI_DisableBastionMapItems>();
    exclusion->except = NewList();
    return exclusion;
}

// Supplies an empty list under the name exceptions, where the bastion map type above uses except.
ferrox::Ref<UI_DisableFacilityButtons> UI_DisableFacilityButtons::New() {
    ferrox::Ref<UI_DisableFacilityButtons> exclusion = ferrox::New<UI_DisableFacilityButtons>();
    exclusion->exceptions = NewList();
    return exclusion;
}

// Stores the count as given, 0 included, so a reader must tell "no such exclusion" from "count 0"
// by whether the object is in the list.
ferrox::Ref<Game_ForcePvpOpponentsCount> Game_ForcePvpOpponentsCount::Create(std::int32_t count) {
    ferrox::Ref<Game_ForcePvpOpponentsCount> exclusion = ferrox::New<Game_ForcePvpOpponentsCount>();
    exclusion->count = count;
    return exclusion;
}

// Creating the request does not change the step. The change happens when the object is added and a
// subscriber to the added event passes nextStep to SetTutorialStep, which also clears the list
// this object was put in.
ferrox::Ref<Game_NextTutorialStep> Game_NextTutorialStep::Create(Enums::TutorialStep nextStep) {
    ferrox::Ref<Game_NextTutorialStep> exclusion = ferrox::New<Game_NextTutorialStep>();
    exclusion->nextStep = nextStep;
    return exclusion;
}

// The callback reference is moved into the field, so the exclusion shares ownership of the action
// and whatever it is bound to stays reachable through it. The other callback types below work the
// same way.
ferrox::Ref<Game_OnAWOpponentAttacked>
Game_OnAWOpponentAttacked::Create(ferrox::Ref<System::Action<>> onAttacked) {
    ferrox::Ref<Game_OnAWOpponentAttacked> exclusion = ferrox::New<Game_OnAWOpponentAttacked>();
    exclusion->onAttacked = std::move(onAttacked);
    return exclusion;
}

// Keeps the facility id next to the callback. Nothing is compared here; the code that finds this
// exclusion has both at hand, and the action takes a string as well.
ferrox::Ref<Game_OnFacilityUpgradeComplete>
Game_OnFacilityUpgradeComplete::Create(ferrox::StringRef id,
                                       ferrox::Ref<System::Action<ferrox::StringRef>> onComplete) {
    ferrox::Ref<Game_OnFacilityUpgradeComplete> exclusion =
        ferrox::New<Game_OnFacilityUpgradeComplete>();
    exclusion->id = std::move(id);
    exclusion->onComplete = std::move(onComplete);
    return exclusion;
}

// The action takes no arguments, so the callback is told that an assignment happened but not which
// one.
ferrox::Ref<Game_OnKeycardAssigned>
Game_OnKeycardAssigned::Create(ferrox::Ref<System::Action<>> onAssigned) {
    ferrox::Ref<Game_OnKeycardAssigned> exclusion = ferrox::New<Game_OnKeycardAssigned>();
    exclusion->onAssigned = std::move(onAssigned);
    return exclusion;
}

// The action takes two strings of the same type, so the compiler cannot catch a callback that
// reads them in the wrong order.
ferrox::Ref<Game_OnSoldierAssignedToStructure> Game_OnSoldierAssignedToStructure::Create(
    ferrox::Ref<System::Action<ferrox::StringRef, ferrox::StringRef>> onAssigned) {
    ferrox::Ref<Game_OnSoldierAssignedToStructure> exclusion =
        ferrox::New<Game_OnSoldierAssignedToStructure>();
    exclusion->onAssigned = std::move(onAssigned);
    return exclusion;
}

// No id is stored with this one, unlike the facility type; a callback interested in one structure
// has to look at the string it is passed.
ferrox::Ref<Game_OnStructureUpgradeStarted>
Game_OnStructureUpgradeStarted::Create(ferrox::Ref<System::Action<ferrox::StringRef>> onStarted) {
    ferrox::Ref<Game_OnStructureUpgradeStarted> exclusion =
        ferrox::New<Game_OnStructureUpgradeStarted>();
    exclusion->onStarted = std::move(onStarted);
    return exclusion;
}

// Nothing in the object marks it as sticky. It outlives a clearing of the step's list because it
// is added through AddStickyExclusion, which keeps a separate list and raises no events.
ferrox::Ref<Sticky_OnAllianceSummarySynced>
Sticky_OnAllianceSummarySynced::Create(ferrox::Ref<System::Action<>> onSynced) {
    ferrox::Ref<Sticky_OnAllianceSummarySynced> exclusion =
        ferrox::New<Sticky_OnAllianceSummarySynced>();
    exclusion->onSynced = std::move(onSynced);
    return exclusion;
}

// The argument is typed as a plain object reference, so the callback has to convert it before
// using anything specific to a war.
ferrox::Ref<Sticky_OnAllianceWarStarted>
Sticky_OnAllianceWarStarted::Create(ferrox::Ref<System::Action<ferrox::ObjectRef>> onStarted) {
    ferrox::Ref<Sticky_OnAllianceWarStarted> exclusion = ferrox::New<Sticky_OnAllianceWarStarted>();
    exclusion->onStarted = std::move(onStarted);
    return exclusion;
}

// Has the same callback signature as the started type but is a class of its own: GetSticky looks
// by type, so a stored start callback is not found when the end one is asked for.
ferrox::Ref<Sticky_OnAllianceWarEnded>
Sticky_OnAllianceWarEnded::Create(ferrox::Ref<System::Action<ferrox::ObjectRef>> onEnded) {
    ferrox::Ref<Sticky_OnAllianceWarEnded> exclusion = ferrox::New<Sticky_OnAllianceWarEnded>();
    exclusion->onEnded = std::move(onEnded);
    return exclusion;
}

// Holds the location object itself, so a reader can use it without a lookup.
ferrox::Ref<UI_CenterGlobeOnLocation>
UI_CenterGlobeOnLocation::Create(ferrox::Ref<R::World::LocationRef> location) {
    ferrox::Ref<UI_CenterGlobeOnLocation> exclusion = ferrox::New<UI_CenterGlobeOnLocation>();
    exclusion->location = std::move(location);
    return exclusion;
}

// Holds an id where the globe type above holds an object. The id is not resolved here, so finding
// the mission is left to the reader.
ferrox::Ref<UI_CenterMapOnMission> UI_CenterMapOnMission::Create(ferrox::StringRef missionId) {
    ferrox::Ref<UI_CenterMapOnMission> exclusion = ferrox::New<UI_CenterMapOnMission>();
    exclusion->missionId = std::move(missionId);
    return exclusion;
}

// Names the screen by its enum value; the factory closes nothing itself.
ferrox::Ref<UI_CloseScreen> UI_CloseScreen::Create(Enums::UIScreen screen) {
    ferrox::Ref<UI_CloseScreen> exclusion = ferrox::New<UI_CloseScreen>();
    exclusion->screen = screen;
    return exclusion;
}

// One object covers one element, so disabling several takes several exclusions. The same element
// may be in the list twice, and a removal by predicate then takes out both.
ferrox::Ref<UI_DisableElement> UI_DisableElement::Create(Enums::UIElement element) {
    ferrox::Ref<UI_DisableElement> exclusion = ferrox::New<UI_DisableElement>();
    exclusion->element = element;
    return exclusion;
}

// Separate from UI_DisableElement and not its undoing: adding one leaves the other in the list,
// and typed queries see them independently. Which of them wins for the same element is up to the
// reader.
ferrox::Ref<UI_EnableElement> UI_EnableElement::Create(Enums::UIElement element) {
    ferrox::Ref<UI_EnableElement> exclusion = ferrox::New<UI_EnableElement>();
    exclusion->element = element;
    return exclusion;
}

// The mode is copied as an enum value, and its type is among the enums registered at the end.
ferrox::Ref<UI_ForceStructureDeployTab>
UI_ForceStructureDeployTab::Create(Enums::StructureDeploymentMode mode) {
    ferrox::Ref<UI_ForceStructureDeployTab> exclusion = ferrox::New<UI_ForceStructureDeployTab>();
    exclusion->mode = mode;
    return exclusion;
}

// Has the same single field as the enable and disable types; the class alone tells them apart,
// since queries match the exact type.
ferrox::Ref<UI_HideElement> UI_HideElement::Create(Enums::UIElement element) {
    ferrox::Ref<UI_HideElement> exclusion = ferrox::New<UI_HideElement>();
    exclusion->element = element;
    return exclusion;
}

// Takes over the caller's list without copying its entries. A null list stays null, unlike in
// Game_LockAllObjectives::Create, so pass an empty list to hide nobody.
ferrox::Ref<UI_HideSoldiersInAssignList>
UI_HideSoldiersInAssignList::Create(StringList soldierIds) {
    ferrox::Ref<UI_HideSoldiersInAssignList> exclusion = ferrox::New<UI_HideSoldiersInAssignList>();
    exclusion->soldierIds = std::move(soldierIds);
    return exclusion;
}

// The index is stored as given and not compared with the length of any list, which this code does
// not know. Create("miner", 3) simply keeps the pair.
ferrox::Ref<UI_MoveFacilityInList> UI_MoveFacilityInList::Create(ferrox::StringRef id,
                                                                 std::int32_t index) {
    ferrox::Ref<UI_MoveFacilityInList> exclusion = ferrox::New<UI_MoveFacilityInList>();
    exclusion->id = std::move(id);
    exclusion->index = index;
    return exclusion;
}

// The element is stored beside the callback and the action also takes one, so a single handler can
// serve several exclusions and still tell the elements apart.
ferrox::Ref<UI_OnElementPressed>
UI_OnElementPressed::Create(Enums::UIElement element,
                            ferrox::Ref<System::Action<Enums::UIElement>> onPressed) {
    ferrox::Ref<UI_OnElementPressed> exclusion = ferrox::New<UI_OnElementPressed>();
    exclusion->element = element;
    exclusion->onPressed = std::move(onPressed);
    return exclusion;
}

// Takes a function that returns a bool instead of an action, so the caller gets an answer back.
// Its argument is the structure's info, not the element, which is kept in the field for matching.
ferrox::Ref<UI_OnElementPressedInterceptor> UI_OnElementPressedInterceptor::Create(
    Enums::UIElement element,
    ferrox::Ref<System::Func<bool, ferrox::Ref<Warfare::StructureInfo>>> isCanBePressed) {
    ferrox::Ref<UI_OnElementPressedInterceptor> exclusion =
        ferrox::New<UI_OnElementPressedInterceptor>();
    exclusion->element = element;
    exclusion->isCanBePressed = std::move(isCanBePressed);
    return exclusion;
}

// Carries a callback and no filter, so there is nothing in the object to narrow down when it
// applies.
ferrox::Ref<UI_OnMapSwitchedToWar>
UI_OnMapSwitchedToWar::Create(ferrox::Ref<System::Action<>> onSwitch) {
    ferrox::Ref<UI_OnMapSwitchedToWar> exclusion = ferrox::New<UI_OnMapSwitchedToWar>();
    exclusion->onSwitch = std::move(onSwitch);
    return exclusion;
}

// Covers one particular button, so no element is stored, in contrast to UI_OnElementPressed.
ferrox::Ref<UI_OnPveAttackButtonPressed>
UI_OnPveAttackButtonPressed::Create(ferrox::Ref<System::Action<>> onPressed) {
    ferrox::Ref<UI_OnPveAttackButtonPressed> exclusion = ferrox::New<UI_OnPveAttackButtonPressed>();
    exclusion->onPressed = std::move(onPressed);
    return exclusion;
}

// Lets the tutorial continue from the end of an animation by callback, without having to know how
// long it lasts.
ferrox::Ref<UI_OnPvpCardsAnimationEnded>
UI_OnPvpCardsAnimationEnded::Create(ferrox::Ref<System::Action<>> onAnimationEnded) {
    ferrox::Ref<UI_OnPvpCardsAnimationEnded> exclusion = ferrox::New<UI_OnPvpCardsAnimationEnded>();
    exclusion->onAnimationEnded = std::move(onAnimationEnded);
    return exclusion;
}

// Stores the screen to wait for together with the callback, which takes a screen value of its own.
ferrox::Ref<UI_OnScreenCreated>
UI_OnScreenCreated::Create(Enums::UIScreen screen,
                           ferrox::Ref<System::Action<Enums::UIScreen>> onCreated) {
    ferrox::Ref<UI_OnScreenCreated> exclusion = ferrox::New<UI_OnScreenCreated>();
    exclusion->screen = screen;
    exclusion->onCreated = std::move(onCreated);
    return exclusion;
}

// Mirrors UI_OnScreenCreated for the other end of a screen's life. They are separate types, so
// watching both events of one screen takes two exclusions.
ferrox::Ref<UI_OnScreenDestroyed>
UI_OnScreenDestroyed::Create(Enums::UIScreen screen,
                             ferrox::Ref<System::Action<Enums::UIScreen>> onDestroyed) {
    ferrox::Ref<UI_OnScreenDestroyed> exclusion = ferrox::New<UI_OnScreenDestroyed>();
    exclusion->screen = screen;
    exclusion->onDestroyed = std::move(onDestroyed);
    return exclusion;
}

// The bool lets one callback hear of a change in either direction, not just of the cap being
// reached.
ferrox::Ref<UI_OnWarTimeSlotCapReached>
UI_OnWarTimeSlotCapReached::Create(ferrox::Ref<System::Action<bool>> onChanged) {
    ferrox::Ref<UI_OnWarTimeSlotCapReached> exclusion = ferrox::New<UI_OnWarTimeSlotCapReached>();
    exclusion->onChanged = std::move(onChanged);
    return exclusion;
}

// Both screens have the same type, so swapping the first two arguments compiles without complaint.
// Create(Home, Globe, "p") stands for Globe in place of Home, with "p" as the parameter.
ferrox::Ref<UI_OverrideScreen> UI_OverrideScreen::Create(Enums::UIScreen fromScreen,
                                                         Enums::UIScreen toScreen,
                                                         ferrox::StringRef param) {
    ferrox::Ref<UI_OverrideScreen> exclusion = ferrox::New<UI_OverrideScreen>();
    exclusion->fromScreen = fromScreen;
    exclusion->toScreen = toScreen;
    exclusion->param = std::move(param);
    return exclusion;
}

// The spelling srollElement is the field's declared name and is used for the parameter too, so
// code reading the field has to spell it the same way.
ferrox::Ref<UI_ScrollTo> UI_ScrollTo::Create(Enums::UIElement srollElement, std::int32_t scrollY) {
    ferrox::Ref<UI_ScrollTo> exclusion = ferrox::New<UI_ScrollTo>();
    exclusion->srollElement = srollElement;
    exclusion->scrollY = scrollY;
    return exclusion;
}

// Each step run also raises an exclusion of this type, followed by a UI_ShowBlink and a
// UI_HideTextbox, to reset the overlays. A subscriber to the added event therefore sees arrows
// that no tutorial script asked for.
ferrox::Ref<UI_ShowArrow> UI_ShowArrow::Create(Enums::UIElement element, ferrox::StringRef id) {
    ferrox::Ref<UI_ShowArrow> exclusion = ferrox::New<UI_ShowArrow>();
    exclusion->element = element;
    exclusion->id = std::move(id);
    return exclusion;
}

// Takes the same arguments as UI_ShowArrow but is a type of its own, so arrow and blink are set
// and reset independently.
ferrox::Ref<UI_ShowBlink> UI_ShowBlink::Create(Enums::UIElement element, ferrox::StringRef id) {
    ferrox::Ref<UI_ShowBlink> exclusion = ferrox::New<UI_ShowBlink>();
    exclusion->element = element;
    exclusion->id = std::move(id);
    return exclusion;
}

// Label comes before text, and both are strings, so a swap would go unnoticed by the compiler. A
// null onClose is allowed and stored as null; whoever closes the dialog has to test for it.
ferrox::Ref<UI_ShowDialog> UI_ShowDialog::Create(ferrox::StringRef label, ferrox::StringRef text,
                                                 Rules::DialogAgent agent, bool isBlock,
                                                 ferrox::Ref<System::Action<>> onClose) {
    ferrox::Ref<UI_ShowDialog> exclusion = ferrox::New<UI_ShowDialog>();
    exclusion->label = std::move(label);
    exclusion->text = std::move(text);
    exclusion->agent = agent;
    exclusion->isBlock = isBlock;
    exclusion->onClose = std::move(onClose);
    return exclusion;
}

// The anchor is given by object name and not by a UIElement value, so it is not limited to the
// elements in that enum. UI_HideTextbox is the matching type without fields.
ferrox::Ref<UI_ShowTextbox> UI_ShowTextbox::Create(ferrox::StringRef text,
                                                   ferrox::StringRef anchorObjectName) {
    ferrox::Ref<UI_ShowTextbox> exclusion = ferrox::New<UI_ShowTextbox>();
    exclusion->text = std::move(text);
    exclusion->anchorObjectName = std::move(anchorObjectName);
    return exclusion;
}

// Makes the enums and exclusion classes of this file known to the runtime under their dotted
// names. The enums go first, each followed at once by its constants, and then the classes.
void RegisterExclusionClasses(ferrox::Image& image) {
// Turns one entry of an enum's list macro into a name and value pair: an entry ExecuionCard with
// value 20 becomes {"ExecuionCard", 20}. The trailing comma lets the entries follow each other
// inside the braces. Taking the names from the same list keeps them in step with it.
#define VORN_EXCLUSION_ENUM_CONSTANT(name_, value_) {#name_, value_},
    const char* enums = "Vorn.Tarnwick.Game.Model.Tutorial.Enums";
    ferrox::RegisterEnum<Enums::UIScreen>(image, enums, "UIScreen");
    // ClassOf returns the class that the constants are attached to, so the RegisterEnum call for
    // the same type stays ahead of it. The three enums below follow the same order.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<Enums::UIScreen>(),
                                     {VORN_ENUM_UIScreen(VORN_EXCLUSION_ENUM_CONSTANT)});
    ferrox::RegisterEnum<Enums::UIElement>(image, enums, "UIElement");
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<Enums::UIElement>(),
                                     {VORN_ENUM_UIElement(VORN_EXCLUSION_ENUM_CONSTANT)});
    ferrox::RegisterEnum<Enums::StructureDeploymentMode>(image, enums, "StructureDeploymentMode");
    ferrox::corlib::SetEnumConstants(
        ferrox::ClassOf<Enums::StructureDeploymentMode>(),
        {VORN_ENUM_StructureDeploymentMode(VORN_EXCLUSION_ENUM_CONSTANT)});
    // DialogAgent belongs to the Rules namespace and not to the tutorial enums, so its name is
    // written out here in place of the shared variable.
    ferrox::RegisterEnum<Rules::DialogAgent>(image, "Vorn.Tarnwick.Game.Model.Rules",
                                             "DialogAgent");
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<Rules::DialogAgent>(),
                                     {VORN_ENUM_DialogAgent(VORN_EXCLUSION_ENUM_CONSTANT)});
#undef VORN_EXCLUSION_ENUM_CONSTANT
    // The dotted form of the C++ namespace the classes live in. It is a plain string that the
    // compiler does not check, so a renamed namespace has to be changed here by hand.
    const char* ns = "Vorn.Tarnwick.Game.Model.Tutorial.Exclusions";
    // One call for each type in the describe list, in the same order. The class is a template
    // argument, so there is no loop to extend: a new exclusion type needs a line of its own here.
    ferrox::RegisterClass<Game_DisableAgentIncapacitation>(image, ns);
    ferrox::RegisterClass<Game_DisablePveLoyaltyChoice>(image, ns);
    ferrox::RegisterClass<Game_ForceExecutionSuccess>(image, ns);
    ferrox::RegisterClass<Game_ForceWinPvpBattle>(image, ns);
    ferrox::RegisterClass<Game_HideSpecialMissions>(image, ns);
    ferrox::RegisterClass<Game_UsePvpBotsOnly>(image, ns);
    ferrox::RegisterClass<UI_ClosePveAfterComplete>(image, ns);
    ferrox::RegisterClass<UI_DisableFactionListScroll>(image, ns);
    ferrox::RegisterClass<UI_DisableGlobeScroll>(image, ns);
    ferrox::RegisterClass<UI_DisableMapScroll>(image, ns);
    ferrox::RegisterClass<UI_DisableMapZoom>(image, ns);
    ferrox::RegisterClass<UI_DisableNarrativeDialog>(image, ns);
    ferrox::RegisterClass<UI_DontShowAssignedKeycards>(image, ns);
    ferrox::RegisterClass<UI_EnableOnlyOneDuelButton>(image, ns);
    ferrox::RegisterClass<UI_FacilitiesShowIncomeTab>(image, ns);
    ferrox::RegisterClass<UI_ForceScheduleAllWars>(image, ns);
    ferrox::RegisterClass<UI_HideChat>(image, ns);
    ferrox::RegisterClass<UI_HideTextbox>(image, ns);
    ferrox::RegisterClass<UI_ScrollBastionMapToTop>(image, ns);
    ferrox::RegisterClass<UI_ShowChangeNickname>(image, ns);
    ferrox::RegisterClass<UI_ShowPveDarkBackground>(image, ns);
    ferrox::RegisterClass<UI_StickHomeScrollToFacilities>(image, ns);
    ferrox::RegisterClass<UI_StickHomeScrollToMissions>(image, ns);
    ferrox::RegisterClass<UI_StickHomeScrollToPvp>(image, ns);
    ferrox::RegisterClass<Game_LockAllGlobeRegions>(image, ns);
    ferrox::RegisterClass<Game_LockAllObjectives>(image, ns);
    ferrox::RegisterClass<Game_LockAllPveMissions>(image, ns);
    ferrox::RegisterClass<UI_DisableBastionMapItems>(image, ns);
    ferrox::RegisterClass<UI_DisableFacilityButtons>(image, ns);
    ferrox::RegisterClass<Game_ForcePvpOpponentsCount>(image, ns);
    ferrox::RegisterClass<Game_NextTutorialStep>(image, ns);
    ferrox::RegisterClass<Game_OnAWOpponentAttacked>(image, ns);
    ferrox::RegisterClass<Game_OnFacilityUpgradeComplete>(image, ns);
    ferrox::RegisterClass<Game_OnKeycardAssigned>(image, ns);
    ferrox::RegisterClass<Game_OnSoldierAssignedToStructure>(image, ns);
    ferrox::RegisterClass<Game_OnStructureUpgradeStarted>(image, ns);
    // The sticky types are registered like the rest; the difference between sticky and ordinary
    // exclusions lies in the list they are added to, not in their class.
    ferrox::RegisterClass<Sticky_OnAllianceSummarySynced>(image, ns);
    ferrox::RegisterClass<Sticky_OnAllianceWarStarted>(image, ns);
    ferrox::RegisterClass<Sticky_OnAllianceWarEnded>(image, ns);
    ferrox::RegisterClass<UI_CenterGlobeOnLocation>(image, ns);
    ferrox::RegisterClass<UI_CenterMapOnMission>(image, ns);
    ferrox::RegisterClass<UI_CloseScreen>(image, ns);
    ferrox::RegisterClass<UI_DisableElement>(image, ns);
    ferrox::RegisterClass<UI_EnableElement>(image, ns);
    ferrox::RegisterClass<UI_ForceStructureDeployTab>(image, ns);
    ferrox::RegisterClass<UI_HideElement>(image, ns);
    ferrox::RegisterClass<UI_HideSoldiersInAssignList>(image, ns);
    ferrox::RegisterClass<UI_MoveFacilityInList>(image, ns);
    ferrox::RegisterClass<UI_OnElementPressed>(image, ns);
    ferrox::RegisterClass<UI_OnElementPressedInterceptor>(image, ns);
    ferrox::RegisterClass<UI_OnMapSwitchedToWar>(image, ns);
    ferrox::RegisterClass<UI_OnPveAttackButtonPressed>(image, ns);
    ferrox::RegisterClass<UI_OnPvpCardsAnimationEnded>(image, ns);
    ferrox::RegisterClass<UI_OnScreenCreated>(image, ns);
    ferrox::RegisterClass<UI_OnScreenDestroyed>(image, ns);
    ferrox::RegisterClass<UI_OnWarTimeSlotCapReached>(image, ns);
    ferrox::RegisterClass<UI_OverrideScreen>(image, ns);
    ferrox::RegisterClass<UI_ScrollTo>(image, ns);
    ferrox::RegisterClass<UI_ShowArrow>(image, ns);
    ferrox::RegisterClass<UI_ShowBlink>(image, ns);
    ferrox::RegisterClass<UI_ShowDialog>(image, ns);
    ferrox::RegisterClass<UI_ShowTextbox>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Exclusions
