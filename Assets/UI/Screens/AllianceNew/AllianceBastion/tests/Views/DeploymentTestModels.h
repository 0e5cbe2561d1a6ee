// Faces of the deployment, upgrade, notification and post-attack views whose values a test sets
// by hand (the real view models are tested over the war rules in the view-model tests).
#pragma once

#include "ViewTestModels.h"

#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/HQDeploymentViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/SoldierSlotsViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/PostAttackDialogModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeNotification.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/UpgradeSlotsViewModels.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ViewTests {

// Each use makes a pair: a holder field the test writes and an override that hands the view that
// same holder, so a later set_value reaches whoever reads the property.
// VORN_TEST_VALUE(std::int32_t, power, 0) gives powerValue and power(); the suffix is added
// blindly, so nextEffectValue becomes nextEffectValueValue. Use it in a public section, because it
// brings no access label of its own and the tests write the field. A Type with a comma outside
// parentheses needs an alias, or the preprocessor splits it into two arguments.
#define VORN_TEST_VALUE(Type, Name, Initial)                                                       \
    ferrox::Ref<Holder<Type>> Name##Value = Hold<Type>(Initial);                                   \
    Readable<Type> Name() override {                                                               \
        return Name##Value;                                                                        \
    }

// Starts as an empty place with every button enabled and power at 0 of 1, so a test sets only the
// values its case is about. The values are independent: filling playerName does not clear isEmpty,
// the test must write both.
class TestDeploySlot final : public ISoldierDeploymentSlotViewModel {
    FERROX_CLASS(TestDeploySlot, ISoldierDeploymentSlotViewModel)
public:
    TestDeploySlot() = default;
    VORN_TEST_VALUE(bool, isEmpty, true)
    VORN_TEST_VALUE(ferrox::StringRef, playerIcon, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, playerName, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, playerClassIcon, nullptr)
    VORN_TEST_VALUE(std::int32_t, playerLevel, 1)
    VORN_TEST_VALUE(ferrox::StringRef, playerBattleRankIcon, nullptr)
    VORN_TEST_VALUE(std::int32_t, playerTrainingLevel, 0)
    VORN_TEST_VALUE(bool, isKeycardAssigned, false)
    VORN_TEST_VALUE(bool, canAssignKeycard, true)
    VORN_TEST_VALUE(bool, isButtonsEnabled, true)
    VORN_TEST_VALUE(bool, isAssignCardButtonEnabled, true)
    VORN_TEST_VALUE(std::int32_t, power, 0)
    VORN_TEST_VALUE(std::int32_t, powerMax, 1)
    int soldierTaps = 0;
    int keycardTaps = 0;
    // Counts the tap and changes nothing else, so a test can tell that a button reached this
    // handler and how many times.
    void AssignSoldier() override { ++soldierTaps; }
    void AssignKeycard() override { ++keycardTaps; }
};

// The soldiers tab over player ids the test sets.
class TestSlotsList final : public IStructureSlotsListViewModel {
    FERROX_CLASS(TestSlotsList, IStructureSlotsListViewModel)
public:
    TestSlotsList() = default;
    using Ids = System::Collections::Generic::List<ferrox::StringRef>;
    // One entry makes one slot, and a null entry counts like any other. The tests edit this list
    // in place.
    ferrox::Ref<Ids> ids = Ids::New();
    // Hands out the live list, not a copy, so entries added or cleared later show up at the next
    // read without replacing the list.
    ferrox::Ref<Ids> Read() { return ids; }
    // Grows by one with each Make() and is never trimmed here, so a slot that has left the
    // collection and been destroyed still has its entry. The position tells the order of making,
    // not the place in the list.
    std::vector<ferrox::Ref<TestDeploySlot>> made;
    // The id is ignored: a slot for "p1" and one for a null id both start with the defaults of
    // TestDeploySlot, that is, empty. A list test can therefore rely on count, order and
    // selection, but not on a player's name.
    ferrox::Ref<ISoldierDeploymentSlotViewModel> Make(ferrox::StringRef) {
        made.push_back(ferrox::New<TestDeploySlot>());
        return made.back();
    }
    ferrox::Ref<SoldierSlotCollection> items() override;
    // Adding to or clearing ids tells nobody, as it is a plain list. Call this after such an edit
    // once the view is wired, or the view keeps the slots of the earlier content.
    void Reread() { SignalStuffThatChanged(); }
};

// Starts unlocked, with status Upgrade and level 0 of 0. Status, level, lock and time are not tied
// together, so a test can set pairs the rules might not produce, such as a time left on a slot
// that is not being built.
class TestUpgradeSlot final : public IStructureUpgradeSlotViewModel {
    FERROX_CLASS(TestUpgradeSlot, IStructureUpgradeSlotViewModel)
public:
    TestUpgradeSlot() = default;
    VORN_TEST_VALUE(ferrox::StringRef, icon, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, upgradeName, nullptr)
    VORN_TEST_VALUE(std::int32_t, upgradeCost, 0)
    VORN_TEST_VALUE(std::int32_t, upgradeLevel, 0)
    VORN_TEST_VALUE(std::int32_t, upgradeLevelCap, 0)
    VORN_TEST_VALUE(ferrox::StringRef, upgradeDescription, nullptr)
    VORN_TEST_VALUE(StructureItemStatus, status, StructureItemStatus::Upgrade)
    VORN_TEST_VALUE(ferrox::StringRef, statusDescription, nullptr)
    VORN_TEST_VALUE(System::TimeSpan, timeLeft, System::TimeSpan::Zero())
    VORN_TEST_VALUE(float, operationProgress, 0.0f)
    VORN_TEST_VALUE(LockType, lockType, LockType::None)
    VORN_TEST_VALUE(std::int32_t, lockLevel, 0)
    int taps = 0;
    // Only counts, so tapping never changes the status or the level that the view shows.
    void ShowUpgrade() override { ++taps; }
};

// The upgrades tab over a count of candidates the test sets.
class TestUpgradesList final : public IStructureUpgradesListViewModel {
    FERROX_CLASS(TestUpgradesList, IStructureUpgradesListViewModel)
public:
    TestUpgradesList() = default;
    using Keys = System::Collections::Generic::List<EntityRefRef>;
    // Entries are told apart by address (see SameEntry in the .cpp), so adding the same record
    // twice gives two equal keys; Fill() makes a new record for each.
    ferrox::Ref<Keys> keys = Keys::New();
    // The live list again: a Fill() made before the view is wired is seen by the first read.
    ferrox::Ref<Keys> Read() { return keys; }
    std::vector<ferrox::Ref<TestUpgradeSlot>> made;
    // The key is ignored, so all slots start alike; a test that needs one to differ writes to that
    // slot's holders.
    ferrox::Ref<IStructureUpgradeSlotViewModel> Make(EntityRefRef) {
        made.push_back(ferrox::New<TestUpgradeSlot>());
        return made.back();
    }
    ferrox::Ref<UpgradeSlotCollection> items() override;
    // `count` candidates, each its own reference record.
    void Fill(int count);
};

// The open tab (mode) and the tab's content (structureDeploymentViewModel) are separate values
// here. Writing mode does not swap the content: a test that taps a tab must set the matching list
// itself before it expects the other list to show.
class TestDeployment final : public IStructureDeploymentViewModel {
    FERROX_CLASS(TestDeployment, IStructureDeploymentViewModel)
public:
    TestDeployment() = default;
    VORN_TEST_VALUE(ferrox::StringRef, allianceName, nullptr)
    VORN_TEST_VALUE(std::int32_t, battleRank, 1)
    VORN_TEST_VALUE(std::int32_t, xp, 0)
    VORN_TEST_VALUE(std::int32_t, xpMax, 0)
    VORN_TEST_VALUE(std::int32_t, level, 1)
    VORN_TEST_VALUE(std::int32_t, funds, 0)
    VORN_TEST_VALUE(ferrox::StringRef, structureName, nullptr)
    VORN_TEST_VALUE(std::int32_t, playerSlots, 0)
    VORN_TEST_VALUE(std::int32_t, playerSlotsMax, 0)
    VORN_TEST_VALUE(std::int32_t, health, 0)
    VORN_TEST_VALUE(std::int32_t, maxHealth, 0)
    VORN_TEST_VALUE(ferrox::StringRef, description, nullptr)
    VORN_TEST_VALUE(bool, isEnabled, true)
    VORN_TEST_VALUE(bool, isUpgragesButtonEnabled, true)
    VORN_TEST_VALUE(bool, isScrollEnabled, true)
    VORN_TEST_VALUE(ferrox::StringRef, allianceBanner, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, allianceRankIcon, nullptr)
    VORN_TEST_VALUE(ferrox::Ref<IDeploymentListViewModel>, structureDeploymentViewModel, nullptr)
    ferrox::Ref<DeploymentModeHolder> mode = Hold(StructureDeploymentMode::Soldiers);
    // Returns the holder itself and not a read-only face, because the data goes both ways: the
    // view shows the tab from it and a tap on a toggle writes the new tab into it.
    ferrox::Ref<DeploymentModeHolder> structureDeploymentMode() override { return mode; }
    int backs = 0;
    int profiles = 0;
    // The screen's back and exit buttons both end here, so one tap on each leaves backs at 2.
    void ClickBack() override { ++backs; }
    void ClickProfile() override { ++profiles; }
};

// Opens on Structures where TestDeployment opens on Soldiers. It has no health or slot counts, and
// its content is expected to be a list of upgrades.
class TestHQ final : public IHQDeploymentViewModel {
    FERROX_CLASS(TestHQ, IHQDeploymentViewModel)
public:
    TestHQ() = default;
    VORN_TEST_VALUE(ferrox::StringRef, allianceName, nullptr)
    VORN_TEST_VALUE(std::int32_t, battleRank, 1)
    VORN_TEST_VALUE(std::int32_t, xp, 0)
    VORN_TEST_VALUE(std::int32_t, xpMax, 0)
    VORN_TEST_VALUE(std::int32_t, level, 1)
    VORN_TEST_VALUE(std::int32_t, funds, 0)
    VORN_TEST_VALUE(bool, isEnabled, true)
    VORN_TEST_VALUE(ferrox::StringRef, structureName, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, description, nullptr)
    VORN_TEST_VALUE(ferrox::Ref<IDeploymentListViewModel>, structureDeploymentViewModel, nullptr)
    ferrox::Ref<DeploymentModeHolder> mode = Hold(StructureDeploymentMode::Structures);
    ferrox::Ref<DeploymentModeHolder> structureDeploymentMode() override { return mode; }
    int backs = 0;
    void ClickBack() override { ++backs; }
    // Leaves no trace, so a test on this face cannot tell whether the profile was tapped.
    void ClickProfile() override {}
};

// Starts as an upgrade that can be bought: unlocked and Operating. The lock, the state and the
// time left are set apart from one another, which lets a test change one and see which groups of
// the screen follow it.
class TestUpgradeScreen final : public IStructureUpgradeViewModel {
    FERROX_CLASS(TestUpgradeScreen, IStructureUpgradeViewModel)
public:
    TestUpgradeScreen() = default;
    VORN_TEST_VALUE(bool, isUpgrade, true)
    VORN_TEST_VALUE(ferrox::StringRef, name, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, icon, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, description, nullptr)
    VORN_TEST_VALUE(std::int32_t, level, 0)
    VORN_TEST_VALUE(std::int32_t, maxLevel, 0)
    VORN_TEST_VALUE(StructureMode, state, StructureMode::Operating)
    VORN_TEST_VALUE(std::int32_t, fundsCost, 0)
    VORN_TEST_VALUE(float, operationProgress, 0.0f)
    VORN_TEST_VALUE(System::TimeSpan, timeLeft, System::TimeSpan::Zero())
    VORN_TEST_VALUE(LockType, lockType, LockType::None)
    VORN_TEST_VALUE(ferrox::StringRef, lockDescription, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, shortLockDescription, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, effect, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, nextEffectValue, nullptr)
    int purchases = 0;
    int closes = 0;
    // Counts without checking the lock or the state. If a locked screen let a click through, the
    // count would rise, as nothing here holds it back.
    void Purchase() override { ++purchases; }
    void Close() override { ++closes; }
};

class TestNotice final : public IStructureUpgradeNotificationViewModel {
    FERROX_CLASS(TestNotice, IStructureUpgradeNotificationViewModel)
public:
    TestNotice() = default;
    VORN_TEST_VALUE(EventType, eventType, EventType::Started)
    VORN_TEST_VALUE(ferrox::StringRef, structureName, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, structureIcon, nullptr)
    int closes = 0;
    // Does not take the notice away from its view, so the view stays wired after closing itself
    // and a later click on its button adds a second close.
    void Close() override { ++closes; }
};

// With healthReceived at 0 the dialog speaks of damage; a value above 0, as the test sets, turns
// the dealt line into a heal. No holder derives from another, so damageDealt keeps its number
// meanwhile.
class TestPostAttack final : public IPostAttackDialogModel {
    FERROX_CLASS(TestPostAttack, IPostAttackDialogModel)
public:
    TestPostAttack() = default;
    VORN_TEST_VALUE(ferrox::StringRef, opponentName, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, additionalInfo, nullptr)
    VORN_TEST_VALUE(std::int32_t, healthReceived, 0)
    VORN_TEST_VALUE(std::int32_t, damageDealt, 0)
    VORN_TEST_VALUE(std::int32_t, damageReceived, 0)
    VORN_TEST_VALUE(std::int32_t, points, 0)
    VORN_TEST_VALUE(std::int32_t, opponentCurrentHp, 0)
    VORN_TEST_VALUE(bool, canRepeat, true)
    VORN_TEST_VALUE(std::int32_t, health, 0)
    VORN_TEST_VALUE(std::int32_t, healthMax, 0)
    VORN_TEST_VALUE(std::int32_t, classPowerLevel, 0)
    VORN_TEST_VALUE(ferrox::StringRef, opponentAllianceName, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, playerClassName, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, playerClassDesc, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, classPowerName, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, classPowerDesc, nullptr)
    VORN_TEST_VALUE(ferrox::StringRef, debugText, nullptr)
    int repeats = 0;
    int changes = 0;
    int closes = 0;
    // Three counters for three buttons, so a button wired to the wrong handler shows up as a count
    // in the wrong place.
    void Repeat() override { ++repeats; }
    void ChangeAttack() override { ++changes; }
    void Close() override { ++closes; }
};

#undef VORN_TEST_VALUE

// A sub-screen's state that writes what reaches it into a shared log and, like a dialog's
// state, handles none of it (the machine then applies its own transitions).
class RecordingState final : public System::Object, public UIIoC::Common::Fsm::IState {
    // Names System::Object alone as the base; the IState interface is added in this class's
    // FERROX_DESCRIBE in the .cpp.
    FERROX_CLASS(RecordingState, System::Object)
public:
    RecordingState() = default;
    // Prefixes this state's lines, since several states write to one log and the order between
    // them is what the tests compare.
    std::string name;
    // Borrowed, not owned. It must be set before the state is entered, since the methods below use
    // it without a check, and the vector must outlive the last call to the state.
    std::vector<std::string>* log = nullptr;
    void Enter() override { log->push_back("enter " + name); }
    void Exit() override { log->push_back("exit " + name); }
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind,
                       const ferrox::Ref<System::Object>& evt) override {
        // Keeps the part after the last dot, so the expected lines need no namespace: "A.B.EvtX"
        // gives "EvtX". Without a dot rfind returns npos, npos + 1 wraps to 0 and the whole name
        // stays. A null event is logged as "none".
        const std::string full = evt ? evt->GetClass()->FullName() : std::string("none");
        log->push_back(name + " got " + full.substr(full.rfind('.') + 1));
        return false;
    }
};

// Each class above has a FERROX_DESCRIBE block and a RegisterClass line in the .cpp; a class added
// here needs both as well.
void RegisterDeploymentViewTestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ViewTests
