// View models of the bastion screen's faces whose values a test sets by hand: the views are
// checked on a booted engine, apart from the war rules their real view models read (those are
// tested over the real digest in the view-model tests).
#pragma once

#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierViewModel.h"

#include <string>
#include <vector>

class UIScrollView;

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ViewTests {

template <class T> using Holder = UIIoC::Common::ViewModels::ValueHolder<T>;
// The type can be deduced from a bool, but must be spelled out where the initial value is nullptr:
// Hold(nullptr) would make a holder of the null pointer type, not of a string reference.
template <class T> ferrox::Ref<Holder<T>> Hold(T value) {
    return Holder<T>::New(std::move(value));
}

// A marker over a structure record: its number, name and id from the record.
class TestMapItem final : public IBastionMapItemViewModel {
    FERROX_CLASS(TestMapItem, IBastionMapItemViewModel)
public:
    TestMapItem() = default;
    // Write through set_value and leave the reference itself alone. A view that has already taken
    // the property keeps the old holder, so assigning a new one here would go unnoticed.
    ferrox::Ref<Holder<std::int32_t>> number = Hold<std::int32_t>(0);
    ferrox::Ref<Holder<ferrox::StringRef>> title = Hold<ferrox::StringRef>(nullptr);
    ferrox::Ref<Holder<ferrox::StringRef>> structure = Hold<ferrox::StringRef>(nullptr);
    // Make fills just the number, title and structure id, so this stays at -1, and the fields
    // below at their defaults, until the test sets them.
    ferrox::Ref<Holder<std::int32_t>> count = Hold<std::int32_t>(-1);
    ferrox::Ref<Holder<std::int32_t>> category = Hold<std::int32_t>(0);
    ferrox::Ref<Holder<bool>> active = Hold(true);
    ferrox::Ref<Holder<bool>> opponent = Hold(false);
    ferrox::Ref<Holder<bool>> inside = Hold(false);
    ferrox::Ref<Holder<ferrox::StringRef>> icon = Hold<ferrox::StringRef>(nullptr);
    int clicks = 0;
    Readable<std::int32_t> structureNumber() override { return number; }
    Readable<ferrox::StringRef> name() override { return title; }
    Readable<ferrox::StringRef> id() override { return structure; }
    Readable<std::int32_t> agentCount() override { return count; }
    Readable<std::int32_t> structureCategory() override { return category; }
    Readable<bool> isActive() override { return active; }
    Readable<bool> isOpponent() override { return opponent; }
    Readable<bool> isPlayerInside() override { return inside; }
    Readable<ferrox::StringRef> iconId() override { return icon; }
    // Shares one holder with iconId, so a test cannot give the icon and its frame different ids.
    Readable<ferrox::StringRef> iconFrameId() override { return icon; }
    // Counted whatever the active flag says; the marker itself does not refuse a click.
    void Click() override { ++clicks; }
};

// The map's two lists over structure records the test fills; Reread re-queries them.
class TestMap final : public IBastionMapViewModel {
    FERROX_CLASS(TestMap, IBastionMapViewModel)
public:
    TestMap() = default;
    using Records = System::Collections::Generic::List<StructureInfoRef>;
    // Filled through Add, which signals nothing. Add as many records as needed, then call Reread
    // once.
    ferrox::Ref<Records> own = Records::New();
    ferrox::Ref<Records> opponents = Records::New();
    ferrox::Ref<Holder<bool>> pinTop = Hold(false);
    // Markers of both sides in the order they were made, not in map order. Removing a marker from
    // a collection destroys it but leaves its entry here, so after a Reread an index may point at
    // a marker no longer shown.
    std::vector<ferrox::Ref<TestMapItem>> made;
    // Adds a record of the side with that number, id and name.
    void Add(bool opponent, std::int32_t number, const char* id, const char* name);
    ferrox::Ref<BastionMapItemCollection> mapItems() override;
    ferrox::Ref<BastionMapItemCollection> opponentMapItems() override;
    Readable<bool> scrollToTop() override { return pinTop; }
    // Returns the list itself, not a copy. It is a method because the collection's query is bound
    // to a member function.
    ferrox::Ref<Records> Own() { return own; }
    ferrox::Ref<Records> Opponents() { return opponents; }
    ferrox::Ref<IBastionMapItemViewModel> Make(StructureInfoRef info);
    // Goes through Make and then sets the opponent flag, so the marker is recorded once.
    ferrox::Ref<IBastionMapItemViewModel> MakeOpponent(StructureInfoRef info);
    void Reread() { SignalStuffThatChanged(); }
};

// A drag provider whose touches the test raises.
class TestDragProvider final : public System::Object,
                               public UIIoC::Common::Views::NguiComponents::IDragEventProvider {
    FERROX_CLASS(TestDragProvider, System::Object)
public:
    TestDragProvider() = default;
    using N = UIIoC::Common::Views::NguiComponents::IDragEventProvider;
    // A plain flag, not a counter: two enables followed by one disable leave it false.
    bool generic = false;
    // The handler a test invokes to play a one-finger move. It is null before a view subscribes
    // and again after that view unsubscribes.
    ferrox::Ref<System::Action<UIIoC::Common::Views::NguiComponents::TouchDelta>> single;
    ferrox::Ref<System::Action<UIIoC::Common::Views::NguiComponents::TouchDelta,
                               UIIoC::Common::Views::NguiComponents::TouchDelta>>
        twin;
// Satisfies the interface for events the tests do not raise: handlers are accepted and dropped. An
// event a test wants to raise needs a stored handler instead, as the two move events have.
#define VORN_TEST_IGNORED_EVENT(Type, Name)                                                        \
    void add_##Name(ferrox::Ref<UIIoC::Common::Views::NguiComponents::Type>) override {}           \
    void remove_##Name(ferrox::Ref<UIIoC::Common::Views::NguiComponents::Type>) override {}
    VORN_TEST_IGNORED_EVENT(DragEvent, onDragStarted)
    VORN_TEST_IGNORED_EVENT(DragDeltaEvent, onDrag)
    VORN_TEST_IGNORED_EVENT(DragEvent, onDragOver)
    VORN_TEST_IGNORED_EVENT(DragEvent, onDragEnded)
    VORN_TEST_IGNORED_EVENT(LongTapEvent, onLongTap)
    VORN_TEST_IGNORED_EVENT(LongTapEvent, onLongTapLate)
    VORN_TEST_IGNORED_EVENT(DragEvent, onClick)
    VORN_TEST_IGNORED_EVENT(PressEvent, onPress)
#undef VORN_TEST_IGNORED_EVENT
    void add_onSingleMove(
        ferrox::Ref<UIIoC::Common::Views::NguiComponents::SingleMoveEvent> h) override {
        // Holds a single handler and replaces the earlier one: after adding A and then B, just B
        // is called.
        single = h;
    }
    void remove_onSingleMove(
        ferrox::Ref<UIIoC::Common::Views::NguiComponents::SingleMoveEvent> h) override {
        // Clears the slot just for the very delegate object that is stored. If B has replaced A, a
        // late removal of A leaves B in place.
        if (single.Get() == h.Get())
            single = nullptr;
    }
    void add_onDoubleMove(
        ferrox::Ref<UIIoC::Common::Views::NguiComponents::DoubleMoveEvent> h) override {
        twin = h;
    }
    void remove_onDoubleMove(
        ferrox::Ref<UIIoC::Common::Views::NguiComponents::DoubleMoveEvent> h) override {
        // The same identity test as for the single move; the two slots are independent, so
        // removing one handler leaves the other subscribed.
        if (twin.Get() == h.Get())
            twin = nullptr;
    }
    void EnableGenericEventProcessing() override {
        generic = true;
    }
    void DisableGenericEventProcessing() override {
        generic = false;
    }
};

// The base screen's face: the sub-view holder and the buttons' state.
class TestScreen final : public IAllianceBastionScreenViewModel {
    FERROX_CLASS(TestScreen, IAllianceBastionScreenViewModel)
public:
    TestScreen() = default;
    // Null at first, meaning no sub-view. The test puts a TestPreparation or TestWar here to
    // switch what the screen shows.
    ferrox::Ref<Holder<ferrox::Ref<IBastionViewModel>>> sub =
        Hold<ferrox::Ref<IBastionViewModel>>(nullptr);
    // Reported to the view but not checked by the click methods, so a click that gets through
    // while this is false is still recorded.
    ferrox::Ref<Holder<bool>> buttons = Hold(true);
    // One short name per command, in call order: ClickBack followed by ShowHelp leaves "back",
    // "help". This lets a test check the order as well as the number of clicks.
    std::vector<std::string> clicks;
    Readable<ferrox::Ref<IBastionViewModel>> bastionViewModel() override { return sub; }
    Readable<bool> buttonsEnabled() override { return buttons; }
    void ClickBack() override { clicks.push_back("back"); }
    void ClickProfile() override { clicks.push_back("profile"); }
    void ShowHelp() override { clicks.push_back("help"); }
};

// Declares a holder and the property that returns it. With the name xp and the initial value 0 it
// gives a field xpValue and an override xp(), so a test writes xpValue->set_value(50). The type is
// passed on to Hold explicitly, which is why nullptr works as an initial value. A type with a bare
// comma in it would be split into two macro arguments.
#define VORN_TEST_VALUE(Type, Name, Initial)                                                       \
    ferrox::Ref<Holder<Type>> Name##Value = Hold<Type>(Initial);                                   \
    Readable<Type> Name() override {                                                               \
        return Name##Value;                                                                        \
    }

// The preparation phase with every value set by hand. The map starts out null, so a test that
// needs markers sets bastionMapViewModelValue to a TestMap first.
class TestPreparation final : public IBastionPreparationViewModel {
    FERROX_CLASS(TestPreparation, IBastionPreparationViewModel)
public:
    TestPreparation() = default;
    VORN_TEST_VALUE(ferrox::StringRef, allianceName, nullptr)
    VORN_TEST_VALUE(std::int32_t, battleRank, 1)
    VORN_TEST_VALUE(std::int32_t, xp, 0)
    VORN_TEST_VALUE(std::int32_t, xpMax, 0)
    VORN_TEST_VALUE(std::int32_t, level, 1)
    VORN_TEST_VALUE(std::int32_t, funds, 0)
    VORN_TEST_VALUE(ferrox::Ref<IBastionMapViewModel>, bastionMapViewModel, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, remainingTime, nullptr)
    VORN_TEST_VALUE(bool, isEnabled, true)
    VORN_TEST_VALUE(bool, isMboxButtonEnabled, true)
    VORN_TEST_VALUE(ferrox::StringRef, allianceBanner, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, allianceRankIcon, nullptr)
    int schedules = 0;
    void ShowSchedule() override { ++schedules; }
    // Leaves no trace, unlike ShowSchedule; a test that has to see this call needs a counter
    // added.
    void ShowMysteryBox() override {}
};

// The war phase for both sides. Nothing is derived: the two sides' points, ranks and keycard
// counts are separate holders, a value is not held to its maximum, and energyTimer does not run
// down by itself. The test moves each one.
class TestWar final : public IBastionWarViewModel {
    FERROX_CLASS(TestWar, IBastionWarViewModel)
public:
    TestWar() = default;
    VORN_TEST_VALUE(ferrox::StringRef, allianceName, nullptr)
    VORN_TEST_VALUE(std::int32_t, battleRank, 1)
    VORN_TEST_VALUE(std::int32_t, level, 1)
    VORN_TEST_VALUE(std::int32_t, points, 0)
    VORN_TEST_VALUE(std::int32_t, energy, 0)
    VORN_TEST_VALUE(std::int32_t, energyMax, 0)
    VORN_TEST_VALUE(bool, energyTimerActive, false)
    VORN_TEST_VALUE(float, energyTimer, 0.0f)
    VORN_TEST_VALUE(std::int32_t, health, 0)
    VORN_TEST_VALUE(std::int32_t, healthMax, 0)
    VORN_TEST_VALUE(std::int32_t, keycardsKilled, 0)
    VORN_TEST_VALUE(std::int32_t, keycardsMax, 0)
    VORN_TEST_VALUE(ferrox::StringRef, allianceBanner, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, allianceRankIcon, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, opponentAllianceBanner, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, opponentAllianceRankIcon, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, opponentName, nullptr)
    VORN_TEST_VALUE(std::int32_t, opponentBattleRank, 1)
    VORN_TEST_VALUE(std::int32_t, opponentLevel, 1)
    VORN_TEST_VALUE(std::int32_t, opponentPoints, 0)
    VORN_TEST_VALUE(std::int32_t, keycardsKilledOpponent, 0)
    VORN_TEST_VALUE(std::int32_t, keycardsMaxOpponent, 0)
    VORN_TEST_VALUE(ferrox::Ref<IBastionMapViewModel>, bastionMapViewModel, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, getRemainingTime, nullptr)
    void ShowLeaderboards() override {}
};

// One soldier's row. Values stay as the test left them, and the assigned flag and the placement
// are separate holders, so a test showing an assigned soldier sets both.
class TestSoldierRow final : public ISoldierSlotViewModel {
    FERROX_CLASS(TestSoldierRow, ISoldierSlotViewModel)
public:
    TestSoldierRow() = default;
    // The handler is dropped, so this row never reports a finished assignment.
    void add_OnAssignComplete(ferrox::Ref<System::Action<>>) override {}
    void remove_OnAssignComplete(ferrox::Ref<System::Action<>>) override {}
    VORN_TEST_VALUE(ferrox::StringRef, currentPlacement, nullptr)
    VORN_TEST_VALUE(bool, isPlayerAssigned, false)
    VORN_TEST_VALUE(ferrox::StringRef, playerClassIcon, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, playerName, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, playerIcon, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, playerBackIcon, nullptr)
    VORN_TEST_VALUE(std::int32_t, playerLevel, 1)
    VORN_TEST_VALUE(ferrox::StringRef, playerBattleRankIcon, nullptr)
    VORN_TEST_VALUE(std::int32_t, playerTrainingLevel, 0)
    VORN_TEST_VALUE(::Vorn::Tarnwick::Game::Model::Enums::Rarity, rarity,
                    ::Vorn::Tarnwick::Game::Model::Enums::Rarity::Common)
    int placed = 0;
    // Counts the request without carrying it out: isPlayerAssigned and currentPlacement do not
    // change.
    void PlaceHere() override { ++placed; }
};

// Starts out unassigned and open to assignment. PlaceHere does nothing and is not counted, unlike
// the soldier row's.
class TestKeycardRow final : public IKeycardSlotViewModel {
    FERROX_CLASS(TestKeycardRow, IKeycardSlotViewModel)
public:
    TestKeycardRow() = default;
    VORN_TEST_VALUE(ferrox::StringRef, currentPlacement, nullptr)
    VORN_TEST_VALUE(bool, isAssigned, false)
    VORN_TEST_VALUE(bool, canBeAssigned, true)
    void PlaceHere() override {}
};

// The keycard dialog over holder keys the test sets; one row per key.
class TestKeycardDialog final : public IAssignKeycardViewModel {
    FERROX_CLASS(TestKeycardDialog, IAssignKeycardViewModel)
public:
    TestKeycardDialog() = default;
    using Keys = System::Collections::Generic::List<ferrox::StringRef>;
    // Source list for items. There is no Reread on this double, so fill the list before the view
    // asks for its rows.
    ferrox::Ref<Keys> keys = Keys::New();
    ferrox::Ref<Keys> Read() { return keys; }
    // The key decides just how many rows there are. It is not copied into the row, whose
    // currentPlacement stays null, and the row is not kept here, so a test reaches it through the
    // collection.
    ferrox::Ref<IKeycardSlotViewModel> Make(ferrox::StringRef) {
        return ferrox::New<TestKeycardRow>();
    }
    ferrox::Ref<KeycardSlotCollection> items() override;
    Readable<bool> isCloseButtonEnabled() override { return closeable; }
    ferrox::Ref<Holder<bool>> closeable = Hold(true);
    void Exit() override {}
};

// Makes each prefab as a bare object carrying its view ("BastionMapItemView", "SoldierSlotView",
// else an `AttackItemView`), and notes the parent asked for.
class TestEntryPrefabs final : public System::Object,
                               public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(TestEntryPrefabs, System::Object)
public:
    TestEntryPrefabs() = default;
    // Used by CreateInstance as well, but adds nothing to made when called directly.
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override;
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override;
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject* prefab,
                                                           OndraEngine::Transform* parent) override;
    // Names in the order instances were asked for, including those that came through
    // InstantiatePrefab.
    std::vector<std::string> made;
    // Tells that at least one instance was given a parent, not that all of them were.
    bool parentGiven = false;
};

// One attack choice. It starts as the default attack at a cost of 1, and Perform counts without
// spending anything.
class TestAttackEntry final : public IAttackItemViewModel {
    FERROX_CLASS(TestAttackEntry, IAttackItemViewModel)
public:
    TestAttackEntry() = default;
    VORN_TEST_VALUE(bool, isDefault, true)
    VORN_TEST_VALUE(std::int32_t, eawCost, 1)
    VORN_TEST_VALUE(ferrox::StringRef, name, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, description, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, icon, nullptr)
    int performed = 0;
    void Perform() override { ++performed; }
};

// The attack selection over powers the test sets (null: the plain attack); one entry per power.
class TestSelectAttackDialog final : public ISelectAttackViewModel {
    FERROX_CLASS(TestSelectAttackDialog, ISelectAttackViewModel)
public:
    TestSelectAttackDialog() = default;
    using Powers = System::Collections::Generic::List<ClassPowerRef>;
    // A null element is a valid key and gives an entry like any other.
    ferrox::Ref<Powers> powers = Powers::New();
    ferrox::Ref<Powers> Read() { return powers; }
    // Ignores the power: an entry made for a real power also starts with isDefault true and no
    // name, so the test has to set what tells the entries apart.
    ferrox::Ref<IAttackItemViewModel> Make(ClassPowerRef) { return ferrox::New<TestAttackEntry>(); }
    Readable<bool> isAttack() override { return attack; }
    Readable<bool> isCloseButtonEnabled() override { return closeable; }
    Readable<ferrox::StringRef> playerClassName() override { return className; }
    ferrox::Ref<AttackItemCollection> items() override;
    // Counts the request; the dialog's values do not change, and closeable is not consulted.
    void Close() override { ++closed; }
    ferrox::Ref<Holder<bool>> attack = Hold(true);
    ferrox::Ref<Holder<bool>> closeable = Hold(true);
    ferrox::Ref<Holder<ferrox::StringRef>> className = Hold(ferrox::NewString(""));
    int closed = 0;
};

// One soldier's slot, at full health of 10 out of 10 and open to attack. The result figures are
// not taken from a hit: ShowAttackResult ignores its argument and just raises showAttackResult, so
// the test sets damage, heal or points beforehand.
class TestAttackSlot final : public IStructureAttackSlotViewModel {
    FERROX_CLASS(TestAttackSlot, IStructureAttackSlotViewModel)
public:
    TestAttackSlot() = default;
    VORN_TEST_VALUE(ferrox::StringRef, playerIcon, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, playerName, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, playerClass, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, playerClassIcon, nullptr)
    VORN_TEST_VALUE(std::int32_t, playerLevel, 1)
    VORN_TEST_VALUE(ferrox::StringRef, playerBattleRankIcon, nullptr)
    VORN_TEST_VALUE(std::int32_t, playerHealth, 10)
    VORN_TEST_VALUE(std::int32_t, playerHealthMax, 10)
    VORN_TEST_VALUE(std::int32_t, playerTrainingLevel, 0)
    VORN_TEST_VALUE(bool, canAttack, true)
    VORN_TEST_VALUE(bool, isOpponent, true)
    VORN_TEST_VALUE(SoldierInfoRef, soldier, nullptr)
    VORN_TEST_VALUE(bool, showAttackResult, false)
    VORN_TEST_VALUE(ferrox::StringRef, attackResult, nullptr)
    VORN_TEST_VALUE(std::int32_t, attackDamage, 0)
    VORN_TEST_VALUE(std::int32_t, attackHeal, 0)
    VORN_TEST_VALUE(std::int32_t, attackPower, 0)
    VORN_TEST_VALUE(std::int32_t, attackPoints, 0)
    void ShowAttackResult(HitResultRef) override { showAttackResultValue->set_value(true); }
    // Lowers the flag that ShowAttackResult raised, so a view that reports the end of its
    // animation completes the cycle and a second result can raise it again.
    void ResultAnimationFinished() override { showAttackResultValue->set_value(false); }
};

// The structure attack screen's face over slot ids the test sets.
class TestAttackScreen final : public IStructureAttackViewModel {
    FERROX_CLASS(TestAttackScreen, IStructureAttackViewModel)
public:
    TestAttackScreen() = default;
    VORN_TEST_VALUE(ferrox::StringRef, allianceName, nullptr)
    VORN_TEST_VALUE(std::int32_t, battleRank, 1)
    VORN_TEST_VALUE(std::int32_t, level, 1)
    VORN_TEST_VALUE(std::int32_t, points, 0)
    VORN_TEST_VALUE(std::int32_t, health, 0)
    VORN_TEST_VALUE(std::int32_t, healthMax, 0)
    VORN_TEST_VALUE(std::int32_t, energy, 0)
    VORN_TEST_VALUE(std::int32_t, energyMax, 0)
    VORN_TEST_VALUE(bool, energyTimerActive, false)
    VORN_TEST_VALUE(float, energyTimer, 0.0f)
    VORN_TEST_VALUE(ferrox::StringRef, opponentName, nullptr)
    VORN_TEST_VALUE(std::int32_t, opponentBattleRank, 1)
    VORN_TEST_VALUE(std::int32_t, opponentLevel, 1)
    VORN_TEST_VALUE(std::int32_t, opponentPoints, 0)
    VORN_TEST_VALUE(bool, isButtonsEnabled, true)
    VORN_TEST_VALUE(std::int32_t, keycardsKilled, 0)
    VORN_TEST_VALUE(std::int32_t, keycardsKilledOpponent, 0)
    VORN_TEST_VALUE(ferrox::StringRef, remainingTime, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, structureName, nullptr)
    VORN_TEST_VALUE(std::int32_t, playerSlots, 0)
    VORN_TEST_VALUE(std::int32_t, playerSlotsMax, 0)
    VORN_TEST_VALUE(std::int32_t, healthStructure, 0)
    VORN_TEST_VALUE(std::int32_t, healthStructureMax, 1)
    VORN_TEST_VALUE(ferrox::StringRef, description, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, allianceBanner, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, allianceRankIcon, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, opponentAllianceBanner, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, opponentAllianceRankIcon, nullptr)
    VORN_TEST_VALUE(bool, isOpponent, true)
    VORN_TEST_VALUE(bool, canAttack, true)
    ferrox::Ref<Holder<std::int32_t>> selected = Hold<std::int32_t>(0);
    // The interface types this property as a plain object, so the integer holder is handed over as
    // one. The test moves the selection through selected.
    ferrox::Ref<System::Object> selectedIndex() override { return selected; }
    using Ids = System::Collections::Generic::List<ferrox::StringRef>;
    // Slot ids are matched as string objects, so keep the same object in the list across a Reread
    // if its slot is to count as the same one.
    ferrox::Ref<Ids> ids = Ids::New();
    ferrox::Ref<Ids> Read() { return ids; }
    // Slots in the order they were made, kept by concrete type so that a test can reach their
    // holders. The vector is not trimmed when a slot is dropped.
    std::vector<ferrox::Ref<TestAttackSlot>> made;
    // Does not look at the id; the slot starts with its default values whichever id it was made
    // for.
    ferrox::Ref<IStructureAttackSlotViewModel> Make(ferrox::StringRef) {
        made.push_back(ferrox::New<TestAttackSlot>());
        return made.back();
    }
    ferrox::Ref<StructureAttackSlotCollection> items() override;
    ferrox::Ref<AttackSidebarCollection> attackSidebars() override;
    using Lines = System::Collections::Generic::List<ferrox::Ref<ResultSidebar>>;
    // A new, empty list on each call, so the sidebar collection has no lines to build.
    ferrox::Ref<Lines> ReadLines() { return Lines::New(); }
    // Present because the collection needs a factory. With no lines to read there is nothing to
    // make, and the matching remover accepts the null.
    ferrox::Ref<IAttackResultSidebarViewModel> MakeLine(ferrox::Ref<ResultSidebar>) {
        return nullptr;
    }
    void ClickExit() override {}
    void ClickSelectAction() override {}
    void ClickPerformAction() override {}
    void ClickLeaderboards() override {}
    // Call after changing ids. The sidebars stay empty, since their query does not depend on
    // anything a test can set.
    void Reread() { SignalStuffThatChanged(); }
};

#undef VORN_TEST_VALUE

// Adds the doubles' runtime classes to the given image, under a namespace name of their own.
void RegisterBastionViewTestClasses(ferrox::Image& image);

// A slot row's horizontal scroll view on `scroll`: over a panel whose 300 x 300 window does not
// clip, its contents free to leave it, as the slot carousels' tests lay them out.
ferrox::Ref<UIScrollView> HorizontalSlotScroll(const ferrox::Ref<OndraEngine::GameObject>& scroll);
// Runs frames (`frame`, at most 200) until the spring a centring started on `scroll` has ended,
// past the few frames the delayed layout takes to start it.
void SettleSlotScroll(const ferrox::Ref<OndraEngine::GameObject>& scroll, void (*frame)());

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ViewTests
