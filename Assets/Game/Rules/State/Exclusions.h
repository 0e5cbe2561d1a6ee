// The tutorial's exclusions (Vorn.Tarnwick.Game.Model.Tutorial.Exclusions) and the enumerations
// that name screens, elements, dialog speakers and bastion tabs. An exclusion's meaning is its
// run-time type; readers select by type and by a predicate over the type's fields. Game_ types
// steer the rules and orders, UI_ types the screens, Sticky_ types live across steps. A type with
// fields is made complete through Create (fields in the listed order); the list-holding types are
// made with New (list empty) and filled before they are added. Callbacks are delegates run
// synchronously on the caller's thread.
#pragma once

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/State/TutorialState.h"
#include "ferrox/corlib/System/Delegate.h"

namespace Vorn::Tarnwick::Game::Model::Tutorial::Enums {

// clang-format off
#define VORN_ENUM_UIScreen(E) \
    E(FactionSelection, 0) E(RegionMap, 1) E(PveMission, 2) E(Objectives, 3) E(Home, 4) \
    E(PvpMain, 5) E(ChangeNickname, 6) E(PvpBattle, 7) E(PvpStepCard, 8) E(PvpExecution, 9) \
    E(Facilities, 10) E(FacilityDetails, 11) E(FacilityUpgradeComplete, 12) E(AllianceMenu, 13) \
    E(AllianceBase, 14) E(AllianceStructure, 15) E(WarehouseUpgrade, 16) \
    E(WarehouseUpgradeComplete, 17) E(AssignSoldier, 18) E(AssignKeycard, 19) E(ScheduleWar, 20) \
    E(StructureAttack, 21) E(SelectAttack, 22) E(IngameDistribution, 23) E(Globe, 24) \
    E(ObjectiveComplete, 25)
// Each list macro calls E once per name with its number, so names and values are kept in one
// place: through VORN_EXCLUSION_ENUM_MEMBER, E(HomeButton, 9) becomes HomeButton = 9, inside the
// enum. Since the numbers are written out, moving an entry changes nothing but editing its number
// does. A new element can take 54, the next free value, and leave the others as they are.
#define VORN_ENUM_UIElement(E) \
    E(None, 0) E(PveMapItem, 1) E(MainBar, 2) E(PveLeaveButton, 3) E(PveAttackButton, 4) \
    E(PveInfoButton, 5) E(ObjectivesButton, 6) E(ClaimObjectiveRewardButton, 7) \
    E(MainBackButton, 8) E(HomeButton, 9) E(HomeBar, 10) E(MissionsButton, 11) \
    E(ConflictButton, 12) E(FacilitiesButton, 13) E(PvpDuelButton, 14) \
    E(PvpOpponentListButtons, 15) E(PvpAttackButton, 16) E(PvpLeaveButton, 17) \
    E(PvpInfoButton, 18) E(PvpExecutionButtons, 19) E(ExecuionCard, 20) \
    E(FacilitiesExpandButton, 21) E(FacilityItem, 22) E(FacilityConfirmButton, 23) \
    E(FacilityDetailsCloseButton, 24) E(AllianceBaseButton, 25) E(WarehouseItem, 26) \
    E(AllianceStructureButtons, 27) E(AllianceUpgradesButton, 28) E(StructureUpgradeButton, 29) \
    E(StrcutureDeployBackButton, 30) E(StructureDeployScroll, 31) E(StructureSlotButton, 32) \
    E(AssignKeycardButton, 33) E(ScheduleWarButton, 34) E(AllianceBaseMboxButton, 35) \
    E(ScheduleApplyButton, 36) E(StructureAttackBackButton, 37) \
    E(StructureAttackActionButton, 38) E(SelectAttackActionButton, 39) \
    E(AllianceMenuScroll, 40) E(AllianceWarScreenButtons, 41) E(AssignSoldierBackButton, 42) \
    E(AssignKeycardBackButton, 43) E(WarScheduleCloseButton, 44) E(StructureAttackButtons, 45) \
    E(SelectAttackCloseButton, 46) E(PvpMenuScroll, 47) E(GlobeItem, 48) E(GlobeScroll, 49) \
    E(HelpButton, 50) E(PvpInfluenceButton, 51) E(BastionMapItem, 52) \
    E(SoldierDeployButtons, 53)
// Soldiers is zero, so it is also what an unset mode reads as; there is no value for "no tab
// chosen".
#define VORN_ENUM_StructureDeploymentMode(E) E(Soldiers, 0) E(Structures, 1)
// This list stands with the others, but its enumeration is declared further down in Model::Rules,
// so the member macro has to stay defined until after that declaration.
#define VORN_ENUM_DialogAgent(E) E(SORVANE, 0) E(M, 1)
// clang-format on
#define VORN_EXCLUSION_ENUM_MEMBER(name_, value_) name_ = value_,
// No member stands for "no screen". Zero is FactionSelection, so a screen field left at its
// default names a real screen and can match a predicate that looks for that one.
enum class UIScreen : std::int32_t { VORN_ENUM_UIScreen(VORN_EXCLUSION_ENUM_MEMBER) };
// None is zero, so an element field that was never set reads as None and not as a real control.
enum class UIElement : std::int32_t { VORN_ENUM_UIElement(VORN_EXCLUSION_ENUM_MEMBER) };
enum class StructureDeploymentMode : std::int32_t {
    VORN_ENUM_StructureDeploymentMode(VORN_EXCLUSION_ENUM_MEMBER)
};

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Enums

namespace Vorn::Tarnwick::Game::Model::Rules {
// The character who speaks in a tutorial dialog.
enum class DialogAgent : std::int32_t { VORN_ENUM_DialogAgent(VORN_EXCLUSION_ENUM_MEMBER) };
} // namespace Vorn::Tarnwick::Game::Model::Rules
#undef VORN_EXCLUSION_ENUM_MEMBER

namespace Vorn::Tarnwick::Game::Model::Tutorial::Exclusions {

namespace R = ::Vorn::Tarnwick::Game::Model::Reference;
namespace Rules = ::Vorn::Tarnwick::Game::Model::Rules;
namespace Warfare = ::Vorn::Tarnwick::Game::Model::Warfare;
using StringList = ::Vorn::ClientKit::Reference::StringList;

// Game exclusions without fields, then the list-holding ones, then those made by Create.
class Game_DisableAgentIncapacitation final : public Exclusion {
    // The macro ties the class to its base for the runtime, which is what selection by type rests
    // on. With no fields, presence is the whole setting: there is no flag to turn off, so lifting
    // the exclusion means taking the object away from where readers look.
    FERROX_CLASS(Game_DisableAgentIncapacitation, Exclusion)
public:
    Game_DisableAgentIncapacitation() = default;
};

// Like its siblings the class is final, so a match on this type can't also bring in a derived
// exclusion with another meaning.
class Game_DisablePveLoyaltyChoice final : public Exclusion {
    FERROX_CLASS(Game_DisablePveLoyaltyChoice, Exclusion)
public:
    Game_DisablePveLoyaltyChoice() = default;
};

// Execution and battle outcomes are forced by two unrelated types. A reader that selects one does
// not find the other, so a step that needs both has to add both.
class Game_ForceExecutionSuccess final : public Exclusion {
    FERROX_CLASS(Game_ForceExecutionSuccess, Exclusion)
public:
    Game_ForceExecutionSuccess() = default;
};

class Game_ForceWinPvpBattle final : public Exclusion {
    FERROX_CLASS(Game_ForceWinPvpBattle, Exclusion)
public:
    Game_ForceWinPvpBattle() = default;
};

// Has no list of exceptions, unlike Game_LockAllPveMissions, so it can't spare a single mission by
// id.
class Game_HideSpecialMissions final : public Exclusion {
    FERROX_CLASS(Game_HideSpecialMissions, Exclusion)
public:
    Game_HideSpecialMissions() = default;
};

// Says nothing about how many opponents there are; that number travels separately in
// Game_ForcePvpOpponentsCount.
class Game_UsePvpBotsOnly final : public Exclusion {
    FERROX_CLASS(Game_UsePvpBotsOnly, Exclusion)
public:
    Game_UsePvpBotsOnly() = default;
};

// The field-free screen exclusions run from here to UI_StickHomeScrollToPvp. Two instances of one
// such type have nothing to tell them apart, so a second one adds no information.
class UI_ClosePveAfterComplete final : public Exclusion {
    FERROX_CLASS(UI_ClosePveAfterComplete, Exclusion)
public:
    UI_ClosePveAfterComplete() = default;
};

class UI_DisableFactionListScroll final : public Exclusion {
    FERROX_CLASS(UI_DisableFactionListScroll, Exclusion)
public:
    UI_DisableFactionListScroll() = default;
};

// Separate from the UIElement value GlobeScroll: a reader that selects this type does not find a
// UI_DisableElement or UI_ScrollTo that carries that value.
class UI_DisableGlobeScroll final : public Exclusion {
    FERROX_CLASS(UI_DisableGlobeScroll, Exclusion)
public:
    UI_DisableGlobeScroll() = default;
};

class UI_DisableMapScroll final : public Exclusion {
    FERROX_CLASS(UI_DisableMapScroll, Exclusion)
public:
    UI_DisableMapScroll() = default;
};

// Zoom and scroll are two types, so holding the map still in both ways takes this one together
// with UI_DisableMapScroll.
class UI_DisableMapZoom final : public Exclusion {
    FERROX_CLASS(UI_DisableMapZoom, Exclusion)
public:
    UI_DisableMapZoom() = default;
};

class UI_DisableNarrativeDialog final : public Exclusion {
    FERROX_CLASS(UI_DisableNarrativeDialog, Exclusion)
public:
    UI_DisableNarrativeDialog() = default;
};

class UI_DontShowAssignedKeycards final : public Exclusion {
    FERROX_CLASS(UI_DontShowAssignedKeycards, Exclusion)
public:
    UI_DontShowAssignedKeycards() = default;
};

// Carries no index or id for the button that stays enabled; the choice is left to the code that
// reads it.
class UI_EnableOnlyOneDuelButton final : public Exclusion {
    FERROX_CLASS(UI_EnableOnlyOneDuelButton, Exclusion)
public:
    UI_EnableOnlyOneDuelButton() = default;
};

// The tab is fixed by the type itself, whereas UI_ForceStructureDeployTab carries its tab as a
// value.
class UI_FacilitiesShowIncomeTab final : public Exclusion {
    FERROX_CLASS(UI_FacilitiesShowIncomeTab, Exclusion)
public:
    UI_FacilitiesShowIncomeTab() = default;
};

// Carries no war id, so it can't be narrowed to one war by a predicate.
class UI_ForceScheduleAllWars final : public Exclusion {
    FERROX_CLASS(UI_ForceScheduleAllWars, Exclusion)
public:
    UI_ForceScheduleAllWars() = default;
};

class UI_HideChat final : public Exclusion {
    FERROX_CLASS(UI_HideChat, Exclusion)
public:
    UI_HideChat() = default;
};

// Has no link to UI_ShowTextbox. Nothing in the two types settles which one prevails when both are
// present; that depends on the order in which a reader checks them.
class UI_HideTextbox final : public Exclusion {
    FERROX_CLASS(UI_HideTextbox, Exclusion)
public:
    UI_HideTextbox() = default;
};

// Needs no offset because the target is part of the meaning; UI_ScrollTo is the form that carries
// a position.
class UI_ScrollBastionMapToTop final : public Exclusion {
    FERROX_CLASS(UI_ScrollBastionMapToTop, Exclusion)
public:
    UI_ScrollBastionMapToTop() = default;
};

class UI_ShowChangeNickname final : public Exclusion {
    FERROX_CLASS(UI_ShowChangeNickname, Exclusion)
public:
    UI_ShowChangeNickname() = default;
};

class UI_ShowPveDarkBackground final : public Exclusion {
    FERROX_CLASS(UI_ShowPveDarkBackground, Exclusion)
public:
    UI_ShowPveDarkBackground() = default;
};

class UI_StickHomeScrollToFacilities final : public Exclusion {
    FERROX_CLASS(UI_StickHomeScrollToFacilities, Exclusion)
public:
    UI_StickHomeScrollToFacilities() = default;
};

// The three home scroll targets are three types and not one type with a target field, so the types
// themselves don't stop two of them from being present together.
class UI_StickHomeScrollToMissions final : public Exclusion {
    FERROX_CLASS(UI_StickHomeScrollToMissions, Exclusion)
public:
    UI_StickHomeScrollToMissions() = default;
};

class UI_StickHomeScrollToPvp final : public Exclusion {
    FERROX_CLASS(UI_StickHomeScrollToPvp, Exclusion)
public:
    UI_StickHomeScrollToPvp() = default;
};

class Game_LockAllGlobeRegions final : public Exclusion {
    FERROX_CLASS(Game_LockAllGlobeRegions, Exclusion)
public:
    Game_LockAllGlobeRegions() = default;
    // The list created empty.
    static ferrox::Ref<Game_LockAllGlobeRegions> New();
    // Names what the lock leaves out, so an empty list spares nothing. Make the object with New,
    // which creates the list, before adding ids to it.
    StringList except;
};

// The one lock with two ways in: New gives an empty list to fill, while Create takes a list the
// caller already has.
class Game_LockAllObjectives final : public Exclusion {
    FERROX_CLASS(Game_LockAllObjectives, Exclusion)
public:
    Game_LockAllObjectives() = default;
    // The list created empty.
    static ferrox::Ref<Game_LockAllObjectives> New();
    static ferrox::Ref<Game_LockAllObjectives> Create(StringList exceptions);
    StringList exceptions;
};

class Game_LockAllPveMissions final : public Exclusion {
    FERROX_CLASS(Game_LockAllPveMissions, Exclusion)
public:
    Game_LockAllPveMissions() = default;
    // The list created empty.
    static ferrox::Ref<Game_LockAllPveMissions> New();
    // Has the same sense as the list in Game_LockAllGlobeRegions but is a list of its own; an id
    // added there has no effect on this lock.
    StringList except;
};

class UI_DisableBastionMapItems final : public Exclusion {
    FERROX_CLASS(UI_DisableBastionMapItems, Exclusion)
public:
    UI_DisableBastionMapItems() = default;
    // The list created empty.
    static ferrox::Ref<UI_DisableBastionMapItems> New();
    // There is no Create that takes a ready list here, so ids are added one after another to the
    // list that New made.
    StringList except;
};

class UI_DisableFacilityButtons final : public Exclusion {
    FERROX_CLASS(UI_DisableFacilityButtons, Exclusion)
public:
    UI_DisableFacilityButtons() = default;
    // The list created empty.
    static ferrox::Ref<UI_DisableFacilityButtons> New();
    // Called exceptions here and in Game_LockAllObjectives, but except in the other list-holding
    // types. Code that treats these types alike has to use the right name for each.
    StringList exceptions;
};

class Game_ForcePvpOpponentsCount final : public Exclusion {
    FERROX_CLASS(Game_ForcePvpOpponentsCount, Exclusion)
public:
    Game_ForcePvpOpponentsCount() = default;
    static ferrox::Ref<Game_ForcePvpOpponentsCount> Create(std::int32_t count);
    // Zero is also the default, so a count of zero can't be told from one that was never set. The
    // type is signed and the class states no range.
    std::int32_t count{};
};

// Holds a destination and no callback, so the object does nothing by itself; a reader has to find
// it and make the move.
class Game_NextTutorialStep final : public Exclusion {
    FERROX_CLASS(Game_NextTutorialStep, Exclusion)
public:
    Game_NextTutorialStep() = default;
    static ferrox::Ref<Game_NextTutorialStep> Create(Enums::TutorialStep nextStep);
    // A default-constructed object holds whichever step is numbered zero, which a reader can't
    // tell from a deliberate choice. Create sets the step explicitly.
    Enums::TutorialStep nextStep{};
};

class Game_OnAWOpponentAttacked final : public Exclusion {
    FERROX_CLASS(Game_OnAWOpponentAttacked, Exclusion)
public:
    Game_OnAWOpponentAttacked() = default;
    static ferrox::Ref<Game_OnAWOpponentAttacked> Create(ferrox::Ref<System::Action<>> onAttacked);
    // Takes no argument, so the handler isn't told which opponent was attacked and must get that
    // elsewhere if it matters.
    ferrox::Ref<System::Action<>> onAttacked{};
};

class Game_OnFacilityUpgradeComplete final : public Exclusion {
    FERROX_CLASS(Game_OnFacilityUpgradeComplete, Exclusion)
public:
    Game_OnFacilityUpgradeComplete() = default;
    static ferrox::Ref<Game_OnFacilityUpgradeComplete>
    Create(ferrox::StringRef id, ferrox::Ref<System::Action<ferrox::StringRef>> onComplete);
    // The key for a reader's predicate: it allows several of these exclusions side by side, each
    // with its own id and handler.
    ferrox::StringRef id{};
    ferrox::Ref<System::Action<ferrox::StringRef>> onComplete{};
};

class Game_OnKeycardAssigned final : public Exclusion {
    FERROX_CLASS(Game_OnKeycardAssigned, Exclusion)
public:
    Game_OnKeycardAssigned() = default;
    static ferrox::Ref<Game_OnKeycardAssigned> Create(ferrox::Ref<System::Action<>> onAssigned);
    // The handler gets neither the keycard nor its holder, unlike the one in
    // Game_OnSoldierAssignedToStructure, which is passed two strings.
    ferrox::Ref<System::Action<>> onAssigned{};
};

class Game_OnSoldierAssignedToStructure final : public Exclusion {
    FERROX_CLASS(Game_OnSoldierAssignedToStructure, Exclusion)
public:
    Game_OnSoldierAssignedToStructure() = default;
    static ferrox::Ref<Game_OnSoldierAssignedToStructure>
    Create(ferrox::Ref<System::Action<ferrox::StringRef, ferrox::StringRef>> onAssigned);
    // Both arguments are strings, so the compiler won't notice a handler that takes them in the
    // wrong order. Check the place that invokes the delegate before relying on which is which.
    ferrox::Ref<System::Action<ferrox::StringRef, ferrox::StringRef>> onAssigned{};
};

class Game_OnStructureUpgradeStarted final : public Exclusion {
    FERROX_CLASS(Game_OnStructureUpgradeStarted, Exclusion)
public:
    Game_OnStructureUpgradeStarted() = default;
    static ferrox::Ref<Game_OnStructureUpgradeStarted>
    Create(ferrox::Ref<System::Action<ferrox::StringRef>> onStarted);
    // There is no id field to select on, unlike Game_OnFacilityUpgradeComplete. A handler
    // interested in one case only has to test the string it receives.
    ferrox::Ref<System::Action<ferrox::StringRef>> onStarted{};
};

class Sticky_OnAllianceSummarySynced final : public Exclusion {
    FERROX_CLASS(Sticky_OnAllianceSummarySynced, Exclusion)
public:
    Sticky_OnAllianceSummarySynced() = default;
    static ferrox::Ref<Sticky_OnAllianceSummarySynced>
    Create(ferrox::Ref<System::Action<>> onSynced);
    // Only a signal: no data comes with it, so the handler has to read whatever state it needs for
    // itself.
    ferrox::Ref<System::Action<>> onSynced{};
};

class Sticky_OnAllianceWarStarted final : public Exclusion {
    FERROX_CLASS(Sticky_OnAllianceWarStarted, Exclusion)
public:
    Sticky_OnAllianceWarStarted() = default;
    static ferrox::Ref<Sticky_OnAllianceWarStarted>
    Create(ferrox::Ref<System::Action<ferrox::ObjectRef>> onStarted);
    // The argument is a plain object reference. The handler has to know the run-time type it
    // expects, because the signature doesn't check it.
    ferrox::Ref<System::Action<ferrox::ObjectRef>> onStarted{};
};

class Sticky_OnAllianceWarEnded final : public Exclusion {
    FERROX_CLASS(Sticky_OnAllianceWarEnded, Exclusion)
public:
    Sticky_OnAllianceWarEnded() = default;
    static ferrox::Ref<Sticky_OnAllianceWarEnded>
    Create(ferrox::Ref<System::Action<ferrox::ObjectRef>> onEnded);
    // Has the same untyped signature as onStarted in Sticky_OnAllianceWarStarted, so one delegate
    // fits both, but the two types are selected separately and each needs its own entry.
    ferrox::Ref<System::Action<ferrox::ObjectRef>> onEnded{};
};

class UI_CenterGlobeOnLocation final : public Exclusion {
    FERROX_CLASS(UI_CenterGlobeOnLocation, Exclusion)
public:
    UI_CenterGlobeOnLocation() = default;
    static ferrox::Ref<UI_CenterGlobeOnLocation>
    Create(ferrox::Ref<R::World::LocationRef> location);
    // Holds the reference object itself, so the location must be resolved before Create is called;
    // UI_CenterMapOnMission takes a string id instead.
    ferrox::Ref<R::World::LocationRef> location{};
};

class UI_CenterMapOnMission final : public Exclusion {
    FERROX_CLASS(UI_CenterMapOnMission, Exclusion)
public:
    UI_CenterMapOnMission() = default;
    static ferrox::Ref<UI_CenterMapOnMission> Create(ferrox::StringRef missionId);
    ferrox::StringRef missionId{};
};

class UI_CloseScreen final : public Exclusion {
    FERROX_CLASS(UI_CloseScreen, Exclusion)
public:
    UI_CloseScreen() = default;
    static ferrox::Ref<UI_CloseScreen> Create(Enums::UIScreen screen);
    // One screen per object, so closing two screens takes two exclusions. Left unset it means
    // FactionSelection, the member numbered zero.
    Enums::UIScreen screen{};
};

// Has the same single field as UI_EnableElement and UI_HideElement; the type alone says what
// happens to the element. Copying the value to the wrong type compiles and reverses or alters the
// effect.
class UI_DisableElement final : public Exclusion {
    FERROX_CLASS(UI_DisableElement, Exclusion)
public:
    UI_DisableElement() = default;
    static ferrox::Ref<UI_DisableElement> Create(Enums::UIElement element);
    Enums::UIElement element{};
};

class UI_EnableElement final : public Exclusion {
    FERROX_CLASS(UI_EnableElement, Exclusion)
public:
    UI_EnableElement() = default;
    static ferrox::Ref<UI_EnableElement> Create(Enums::UIElement element);
    // Nothing ties this to a UI_DisableElement with the same element. When both exist, the result
    // depends on how the reader combines them.
    Enums::UIElement element{};
};

class UI_ForceStructureDeployTab final : public Exclusion {
    FERROX_CLASS(UI_ForceStructureDeployTab, Exclusion)
public:
    UI_ForceStructureDeployTab() = default;
    static ferrox::Ref<UI_ForceStructureDeployTab> Create(Enums::StructureDeploymentMode mode);
    Enums::StructureDeploymentMode mode{};
};

class UI_HideElement final : public Exclusion {
    FERROX_CLASS(UI_HideElement, Exclusion)
public:
    UI_HideElement() = default;
    static ferrox::Ref<UI_HideElement> Create(Enums::UIElement element);
    // Takes one element and no id, so it can't single out one row where a single value such as
    // FacilityItem covers a whole kind.
    Enums::UIElement element{};
};

class UI_HideSoldiersInAssignList final : public Exclusion {
    FERROX_CLASS(UI_HideSoldiersInAssignList, Exclusion)
public:
    UI_HideSoldiersInAssignList() = default;
    static ferrox::Ref<UI_HideSoldiersInAssignList> Create(StringList soldierIds);
    // Works the opposite way to the except lists: the ids named here are the ones affected, and an
    // empty list affects nobody. There is no New, so the caller supplies the list through Create.
    StringList soldierIds{};
};

class UI_MoveFacilityInList final : public Exclusion {
    FERROX_CLASS(UI_MoveFacilityInList, Exclusion)
public:
    UI_MoveFacilityInList() = default;
    // Takes the facility and its place as a pair, so moving two facilities takes two objects, and
    // the final order can then depend on the order in which they are applied.
    static ferrox::Ref<UI_MoveFacilityInList> Create(ferrox::StringRef id, std::int32_t index);
    ferrox::StringRef id{};
    // Signed and without a stated range, and zero is the default. The class does no check against
    // the length of the list it will be used on.
    std::int32_t index{};
};

class UI_OnElementPressed final : public Exclusion {
    FERROX_CLASS(UI_OnElementPressed, Exclusion)
public:
    UI_OnElementPressed() = default;
    static ferrox::Ref<UI_OnElementPressed>
    Create(Enums::UIElement element, ferrox::Ref<System::Action<Enums::UIElement>> onPressed);
    Enums::UIElement element{};
    // Receives a UIElement, so one delegate can serve several exclusions with different elements
    // and still tell the presses apart.
    ferrox::Ref<System::Action<Enums::UIElement>> onPressed{};
};

// Differs from UI_OnElementPressed in that its delegate is a Func and gives an answer back, where
// an Action only gets told. Code that handles a press has to look for both types.
class UI_OnElementPressedInterceptor final : public Exclusion {
    FERROX_CLASS(UI_OnElementPressedInterceptor, Exclusion)
public:
    UI_OnElementPressedInterceptor() = default;
    static ferrox::Ref<UI_OnElementPressedInterceptor>
    Create(Enums::UIElement element,
           ferrox::Ref<System::Func<bool, ferrox::Ref<Warfare::StructureInfo>>> isCanBePressed);
    Enums::UIElement element{};
    ferrox::Ref<System::Func<bool, ferrox::Ref<Warfare::StructureInfo>>> isCanBePressed{};
};

class UI_OnMapSwitchedToWar final : public Exclusion {
    FERROX_CLASS(UI_OnMapSwitchedToWar, Exclusion)
public:
    UI_OnMapSwitchedToWar() = default;
    static ferrox::Ref<UI_OnMapSwitchedToWar> Create(ferrox::Ref<System::Action<>> onSwitch);
    // Covers the switch to war only; the signature has no argument that could report a switch the
    // other way.
    ferrox::Ref<System::Action<>> onSwitch{};
};

// A type of its own beside UI_OnElementPressed with PveAttackButton (4). Adding one does not reach
// a reader that selects the other.
class UI_OnPveAttackButtonPressed final : public Exclusion {
    FERROX_CLASS(UI_OnPveAttackButtonPressed, Exclusion)
public:
    UI_OnPveAttackButtonPressed() = default;
    static ferrox::Ref<UI_OnPveAttackButtonPressed> Create(ferrox::Ref<System::Action<>> onPressed);
    ferrox::Ref<System::Action<>> onPressed{};
};

class UI_OnPvpCardsAnimationEnded final : public Exclusion {
    FERROX_CLASS(UI_OnPvpCardsAnimationEnded, Exclusion)
public:
    UI_OnPvpCardsAnimationEnded() = default;
    static ferrox::Ref<UI_OnPvpCardsAnimationEnded>
    Create(ferrox::Ref<System::Action<>> onAnimationEnded);
    // Without an argument or a key field, two of these can't be told apart by a predicate, so a
    // reader can only take the first or run them all.
    ferrox::Ref<System::Action<>> onAnimationEnded{};
};

class UI_OnScreenCreated final : public Exclusion {
    FERROX_CLASS(UI_OnScreenCreated, Exclusion)
public:
    UI_OnScreenCreated() = default;
    static ferrox::Ref<UI_OnScreenCreated>
    Create(Enums::UIScreen screen, ferrox::Ref<System::Action<Enums::UIScreen>> onCreated);
    // The key a reader compares with the screen at hand. FactionSelection is the default, so an
    // object made without Create would match that screen.
    Enums::UIScreen screen{};
    ferrox::Ref<System::Action<Enums::UIScreen>> onCreated{};
};

class UI_OnScreenDestroyed final : public Exclusion {
    FERROX_CLASS(UI_OnScreenDestroyed, Exclusion)
public:
    UI_OnScreenDestroyed() = default;
    static ferrox::Ref<UI_OnScreenDestroyed>
    Create(Enums::UIScreen screen, ferrox::Ref<System::Action<Enums::UIScreen>> onDestroyed);
    Enums::UIScreen screen{};
    // Has the same signature as onCreated in UI_OnScreenCreated, so one handler can watch both
    // ends of a screen's life, but the UIScreen argument doesn't tell it which end it is being
    // called for.
    ferrox::Ref<System::Action<Enums::UIScreen>> onDestroyed{};
};

class UI_OnWarTimeSlotCapReached final : public Exclusion {
    FERROX_CLASS(UI_OnWarTimeSlotCapReached, Exclusion)
public:
    UI_OnWarTimeSlotCapReached() = default;
    static ferrox::Ref<UI_OnWarTimeSlotCapReached>
    Create(ferrox::Ref<System::Action<bool>> onChanged);
    // The bool lets one handler be told of either state, so it shouldn't take every call to mean
    // that the cap has been reached.
    ferrox::Ref<System::Action<bool>> onChanged{};
};

class UI_OverrideScreen final : public Exclusion {
    FERROX_CLASS(UI_OverrideScreen, Exclusion)
public:
    UI_OverrideScreen() = default;
    static ferrox::Ref<UI_OverrideScreen> Create(Enums::UIScreen fromScreen,
                                                 Enums::UIScreen toScreen, ferrox::StringRef param);
    // The screen to match; toScreen is the replacement. Both have the same type, so swapped
    // arguments to Create compile and redirect the wrong way.
    Enums::UIScreen fromScreen{};
    Enums::UIScreen toScreen{};
    ferrox::StringRef param{};
};

class UI_ScrollTo final : public Exclusion {
    FERROX_CLASS(UI_ScrollTo, Exclusion)
public:
    UI_ScrollTo() = default;
    static ferrox::Ref<UI_ScrollTo> Create(Enums::UIElement srollElement, std::int32_t scrollY);
    // Any UIElement is accepted, though only some of them name scrolls, such as
    // StructureDeployScroll (31) or PvpMenuScroll (47). Choosing one that can scroll is up to the
    // caller.
    Enums::UIElement srollElement{};
    std::int32_t scrollY{};
};

class UI_ShowArrow final : public Exclusion {
    FERROX_CLASS(UI_ShowArrow, Exclusion)
public:
    UI_ShowArrow() = default;
    static ferrox::Ref<UI_ShowArrow> Create(Enums::UIElement element, ferrox::StringRef id);
    Enums::UIElement element{};
    // A second key beside the element: FacilityItem, for instance, is one value whichever facility
    // is meant, so the element alone can't point at a particular one.
    ferrox::StringRef id{};
};

// Has the same fields as UI_ShowArrow, but the two are selected separately; marking one element
// both ways takes one object of each type.
class UI_ShowBlink final : public Exclusion {
    FERROX_CLASS(UI_ShowBlink, Exclusion)
public:
    UI_ShowBlink() = default;
    static ferrox::Ref<UI_ShowBlink> Create(Enums::UIElement element, ferrox::StringRef id);
    Enums::UIElement element{};
    ferrox::StringRef id{};
};

class UI_ShowDialog final : public Exclusion {
    FERROX_CLASS(UI_ShowDialog, Exclusion)
public:
    UI_ShowDialog() = default;
    static ferrox::Ref<UI_ShowDialog> Create(ferrox::StringRef label, ferrox::StringRef text,
                                             Rules::DialogAgent agent, bool isBlock,
                                             ferrox::Ref<System::Action<>> onClose);
    // The label and the text are both strings and stand next to each other in Create, so the
    // compiler won't catch a swap.
    ferrox::StringRef label{};
    ferrox::StringRef text{};
    // Defaults to SORVANE, the member numbered zero; there is no value for a dialog without a
    // speaker.
    Rules::DialogAgent agent{};
    bool isBlock{};
    ferrox::Ref<System::Action<>> onClose{};
};

class UI_ShowTextbox final : public Exclusion {
    FERROX_CLASS(UI_ShowTextbox, Exclusion)
public:
    UI_ShowTextbox() = default;
    static ferrox::Ref<UI_ShowTextbox> Create(ferrox::StringRef text,
                                              ferrox::StringRef anchorObjectName);
    ferrox::StringRef text{};
    // Finds its place by an object's name and not by a UIElement value, so renaming that object
    // breaks the link without any compile error.
    ferrox::StringRef anchorObjectName{};
};

// Registers the exclusion types and the tutorial's enumerations.
void RegisterExclusionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Exclusions
