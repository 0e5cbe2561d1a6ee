// What the alliance war screens' tests share: the war digest's world (the real digest over the
// real war, alliance and play rules of alliances "abc" and "xyz", with recording alliance
// digests and orders and a stepped timer), recording shell commands (screen block, message
// dialog, plain actions) and a soldier slot that reads its soldier from the digest.
#pragma once

#include "WarDigestTestSupport.h"

#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/StructureDeploymentViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackSlotViewModel.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {

using Tarnwick::Game::Model::Rules::Tests::RulesTest;
using Tarnwick::Game::Model::Rules::Tests::S;
using Tarnwick::Game::Model::Rules::Tests::U;
using Tarnwick::Game::Operators::Tests::DigestWorld;

std::string Text(const ferrox::StringRef& s);

// Every call of the shell's commands, in order, and the block count they leave.
class ShellLog final : public System::Object {
    FERROX_CLASS(ShellLog, System::Object)
public:
    ShellLog() = default;
    std::vector<std::string> calls;
    // Blocks taken minus blocks released.
    int blocks = 0;
    int closedDialogs = 0;
    // The on-closed action of the last message dialog.
    ferrox::Ref<System::Action<>> lastOnClosed;
    // What a test's factories bound to this log need to reach.
    void* context = nullptr;

    ferrox::Ref<Common::EnableScreenCommand> EnableScreen();
    ferrox::Ref<Common::MessageDialogCommand> MessageDialog();
    // An action that logs `name` when run.
    ferrox::Ref<System::Action<>> Action(const std::string& name);
};

// The war world with p1 in str_1, e1 in str_4 and e2 in str_5 (equal soldiers, fixed damage),
// the digest watching; `war` starts the war; `crowded` also posts p2 in the own and e3 in the
// opponent's str_2.
struct BastionWorld {
    DigestWorld d;
    explicit BastionWorld(bool war = true, bool offline = false, bool crowded = false,
                          const std::string& attributes = "");
    ferrox::Ref<System::Object> Digest() { return d.digest; }
    ferrox::Ref<System::Object> Rules() { return d.war.world.player.rules; }
    void SetTokens(std::int32_t tokens);
    // Puts a member of that rank (without a soldier) on the own alliance's roster.
    void Enlist(const char* playerId, Tarnwick::Game::Model::Alliances::Terms::AllyRank rank);
};

// A slot factory making the screen's slots over the world, keeping each slot made.
ferrox::Ref<StructureAttackSlotViewModelFactory>
SlotFactory(BastionWorld& w, std::vector<ferrox::Ref<StructureAttackSlotViewModel>>* made);

// The bastion orders the screens send, recorded with their answers; `sendNothing` makes every
// order come back unsent (null), as offline.
class RecordingBastionOrders final : public System::Object,
                                     public Tarnwick::Game::Operators::IBastionOrders {
    FERROX_CLASS(RecordingBastionOrders, System::Object)
public:
    RecordingBastionOrders() = default;
    bool sendNothing = false;
    std::vector<std::string> sent;
    std::vector<ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer>> answers;
    // The failure actions of the orders sent with one, in sending order.
    std::vector<ferrox::Ref<System::Action<>>> failures;
    ferrox::Ref<System::Object>
    SyncWarState(ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object>
    GetBastionSlots(ferrox::StringRef,
                    ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object>
    SetupBastionSlot(ferrox::StringRef replacementPlayerId, ferrox::StringRef targetPlayerId,
                     ferrox::StringRef structureId,
                     ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer) override;
    ferrox::Ref<System::Object>
    AssignKeycard(ferrox::StringRef playerHolderId, ferrox::StringRef previousHolderId,
                  ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer) override;
    ferrox::Ref<System::Object>
    SetupBastionSlotOrFail(ferrox::StringRef replacementPlayerId, ferrox::StringRef targetPlayerId,
                           ferrox::StringRef structureId,
                           ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer,
                           ferrox::Ref<System::Action<>> onFailure) override {
        auto made = SetupBastionSlot(std::move(replacementPlayerId), std::move(targetPlayerId),
                                     std::move(structureId), std::move(answer));
        if (made)
            failures.push_back(std::move(onFailure));
        return made;
    }
    ferrox::Ref<System::Object>
    AssignKeycardOrFail(ferrox::StringRef playerHolderId, ferrox::StringRef previousHolderId,
                        ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer,
                        ferrox::Ref<System::Action<>> onFailure) override {
        auto made = AssignKeycard(std::move(playerHolderId), std::move(previousHolderId),
                                  std::move(answer));
        if (made)
            failures.push_back(std::move(onFailure));
        return made;
    }
    ferrox::Ref<System::Object>
    UpgradeStructure(ferrox::StringRef structureId, ferrox::StringRef upgradeId,
                     ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer) override;
    ferrox::Ref<System::Object>
    SpecializeStructure(ferrox::StringRef structureId, ferrox::StringRef specializedStructureId,
                        ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer) override;
    ferrox::Ref<System::Object>
    UpgradeStructureOrFail(ferrox::StringRef structureId, ferrox::StringRef upgradeId,
                           ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer,
                           ferrox::Ref<System::Action<>> onFailure) override {
        auto made =
            UpgradeStructure(std::move(structureId), std::move(upgradeId), std::move(answer));
        if (made)
            failures.push_back(std::move(onFailure));
        return made;
    }
    ferrox::Ref<System::Object>
    SpecializeStructureOrFail(ferrox::StringRef structureId,
                              ferrox::StringRef specializedStructureId,
                              ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer,
                              ferrox::Ref<System::Action<>> onFailure) override {
        auto made = SpecializeStructure(std::move(structureId), std::move(specializedStructureId),
                                        std::move(answer));
        if (made)
            failures.push_back(std::move(onFailure));
        return made;
    }
    ferrox::Ref<System::Object>
    SetWarTimeslots(::Vorn::ClientKit::Reference::StringList slotIds,
                    Tarnwick::Game::Model::Warfare::TimeGrid timeGridMode,
                    ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer) override;
    ferrox::Ref<System::Object>
    SetWarTimeslotsOrFail(::Vorn::ClientKit::Reference::StringList slotIds,
                          Tarnwick::Game::Model::Warfare::TimeGrid timeGridMode,
                          ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer,
                          ferrox::Ref<System::Action<>> onFailure) override {
        auto made = SetWarTimeslots(std::move(slotIds), timeGridMode, std::move(answer));
        if (made)
            failures.push_back(std::move(onFailure));
        return made;
    }
    // Answers order `index` (passed or refused with `result`).
    void Answer(std::size_t index, bool passed,
                Tarnwick::Game::Model::Terms::ValidationResult result =
                    Tarnwick::Game::Model::Terms::ValidationResult::Passed);
};

// Tab contents that note their structure and their end.
class TestSlotsList final : public IStructureSlotsListViewModel {
    FERROX_CLASS(TestSlotsList, IStructureSlotsListViewModel)
public:
    TestSlotsList() = default;
    std::string structureId;
    ferrox::Ref<SoldierSlotCollection> items() override { return nullptr; }
};
class TestUpgradesList final : public IStructureUpgradesListViewModel {
    FERROX_CLASS(TestUpgradesList, IStructureUpgradesListViewModel)
public:
    TestUpgradesList() = default;
    std::string structureId;
    ferrox::Ref<UpgradeSlotCollection> items() override { return nullptr; }
};

// The select-attack command's stand-in: the soldiers it was opened for and the last callback.
class AttackPicker final : public System::Object {
    FERROX_CLASS(AttackPicker, System::Object)
public:
    AttackPicker() = default;
    std::vector<std::string> soldiers;
    ferrox::Ref<OnAttackDelegate> onAttack;
    void Take(SoldierInfoRef soldier, ferrox::Ref<OnAttackDelegate> callback) {
        soldiers.push_back(Text(soldier ? soldier->playerId : nullptr));
        onAttack = callback;
    }
};

// Makes markers as the map registration does, with a tap that logs its target.
struct Markers {
    ferrox::Ref<ShellLog> log;
    ferrox::Ref<System::Object> digest;
    ferrox::Ref<System::Object> rules;
    ferrox::Ref<BastionMapItemViewModel> Make(const char* id, bool inWar, bool isOpponent);
};

// A marker factory over Markers that notes each marker it makes.
class MarkerFactory final : public System::Object {
    FERROX_CLASS(MarkerFactory, System::Object)
public:
    MarkerFactory() = default;
    Markers* markers = nullptr;
    std::vector<std::string> made;
    ferrox::Ref<IBastionMapItemViewModel> Make(ferrox::StringRef id, bool inWar, bool isOpponent);
};

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests
