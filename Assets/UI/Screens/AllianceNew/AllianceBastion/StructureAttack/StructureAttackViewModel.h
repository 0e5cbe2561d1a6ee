// The structure-attack screen's view model: the soldiers of one structure of the own or the
// opponent's bastion during a war, both alliances' headers, the player's health and tokens,
// and the attack: the select-attack dialog for the selected soldier (or a repeat of the last
// attack), the hit through the war digest, its result played on the slot and told in result
// lines; it leaves for the bastion when the war ends and for the landing page when the
// player's alliance changes, and never leaves the screen blocked.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "ferrox/corlib/System/TimeSpan.h"

#include <optional>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {
// A forward declaration is enough here because the header only names this type inside a
// ferrox::Ref parameter of HandlePacketResponse. Source that reads the response's members needs
// its full definition.
class PacketHitSoldierOrderResponse;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

using StructureInfoHandle = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::StructureInfo>;
using HitResultHolder = UIIoC::Common::ViewModels::ValueHolder<HitResultRef>;
using IndexHolder = UIIoC::Common::ViewModels::ValueHolder<std::int32_t>;
// (soldier, onAttack): opens the select-attack dialog.
using AttackCommand = System::Action<SoldierInfoRef, ferrox::Ref<OnAttackDelegate>>;

using SidebarList = System::Collections::Generic::List<ferrox::Ref<ResultSidebar>>;
using StructureAttackSlotItems = StructureAttackSlotCollection;
using AttackSidebarItems = AttackSidebarCollection;

// The field list is a macro taking another macro, F, which is applied to the type, name and flag
// of each field. The class expands it with FERROX_DECLARE_FIELD, and any other expansion sees the
// same fields in the same order, so a field is added or removed here and not in the class body.
#define VORN_ATTACKRESULTSIDEBARVIEWMODEL_FIELDS(F)                                                \
    F(ferrox::StringRef, _text, ferrox::kFieldPrivate)
// View model of one result line. It holds a single string and declares no setter for it, so a
// different text calls for another object from New.
class AttackResultSidebarViewModel final : public IAttackResultSidebarViewModel {
    // Both names repeat the class head below the macro's own expansion, so a change of class name
    // or base has to be made in the two places together.
    FERROX_CLASS(AttackResultSidebarViewModel, IAttackResultSidebarViewModel)
public:
    // The expansion stands in the public section; kFieldPrivate is only an argument handed to the
    // declaring macro, not a C++ access specifier written here.
    VORN_ATTACKRESULTSIDEBARVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AttackResultSidebarViewModel() = default;
    static ferrox::Ref<AttackResultSidebarViewModel> New(ferrox::StringRef text);
    Readable<ferrox::StringRef> text() override;
    // The plain reader that goes with text(): it returns the stored string as it is, null
    // included, with no formatting or lookup.
    ferrox::StringRef ReadText() { return _text; }
};

// `_playInfo` is the play rules; `_warfareDigest` the IWarfareDigest; `_playerAllianceDigest`
// the digest's own alliance digest (an IWarAllianceDigest).
#define VORN_STRUCTUREATTACKVIEWMODEL_FIELDS(F)                                                    \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureInfoHandle,            \
      _structureInfo, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::StringRef, _structureId, ferrox::kFieldPrivate)                                      \
    F(bool, _isOpponent, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _playerAllianceDigest, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      StructureAttackSlotViewModelFactory>,                                        \
      _itemsFactory, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>,                    \
      _messageDialogCommand, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceLandingPage, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Action<>>, _navigateBack, ferrox::kFieldPrivate)                         \
    F(bool, _allEnemiesDead, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::AttackCommand>,     \
      _attackCommand, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<System::Action<>>, _showBastionScreen, ferrox::kFieldPrivate)                    \
    F(bool, _dialogIsClosed, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<System::Action<ferrox::Ref<System::Object>>>, _showLeaderboard,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _disabledScreen, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<System::Action<>>, _closeOutOfTokensDialog, ferrox::kFieldPrivate)               \
    F(bool, _lastClassPowerSelected, ferrox::kFieldPrivate)                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ClassPowerRef, _lastClassPower, \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::HitResultHolder>,   \
      _hitSoldierResult, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::IndexHolder>,       \
      _selectedIndex, ferrox::kFieldPrivate)

// Each Readable override is paired with a Read method of the same value type, so a new displayed
// value needs both halves. New takes several arguments of identical type: playInfo and
// warfareDigest are both plain objects, and the landing page, back and bastion actions are all
// Action<>. Swapping two of them still compiles, so check their order at the call.
class StructureAttackViewModel final : public IStructureAttackViewModel {
    FERROX_CLASS(StructureAttackViewModel, IStructureAttackViewModel)
public:
    // Types in this list must not contain a bare comma, since the preprocessor would split them
    // into extra macro arguments. AttackCommand, an Action with two type parameters, therefore
    // goes in through its alias. The names are fully qualified, so the list can also be expanded
    // outside this namespace. Fields typed as System::Object have to be cast before their own
    // members can be used.
    VORN_STRUCTUREATTACKVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StructureAttackViewModel() = default;

    // Counts every hit made here and every hit answer; result lines carry it. It wraps instead
    // of overflowing.
    static inline std::int32_t _hitId = 0;

    // showLeaderboard: NavigateToAllianceLeaderboard (given the own alliance digest).
    static ferrox::Ref<StructureAttackViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::StringRef structureId, bool isOpponent,
        ferrox::Ref<System::Object> warfareDigest,
        ferrox::Ref<StructureAttackSlotViewModelFactory> itemsFactory,
        ferrox::Ref<Common::MessageDialogCommand> messageDialogCommand,
        ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
        ferrox::Ref<System::Action<>> navigateBack, ferrox::Ref<AttackCommand> attackCommand,
        ferrox::Ref<System::Action<>> showBastionScreen,
        ferrox::Ref<Common::EnableScreenCommand> enableScreen,
        ferrox::Ref<System::Action<ferrox::Ref<System::Object>>> showLeaderboard);

    // From here to isOpponent, and again for canAttack, the overrides hand out Readable wrappers
    // and not bare values. Code inside the class that needs the current number or string can call
    // the matching Read method directly.
    Readable<ferrox::StringRef> allianceName() override;
    Readable<std::int32_t> battleRank() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> points() override;
    Readable<std::int32_t> health() override;
    Readable<std::int32_t> healthMax() override;
    Readable<std::int32_t> energy() override;
    Readable<std::int32_t> energyMax() override;
    Readable<bool> energyTimerActive() override;
    Readable<float> energyTimer() override;
    Readable<ferrox::StringRef> opponentName() override;
    Readable<std::int32_t> opponentBattleRank() override;
    Readable<std::int32_t> opponentLevel() override;
    Readable<std::int32_t> opponentPoints() override;
    Readable<bool> isButtonsEnabled() override;
    Readable<std::int32_t> keycardsKilled() override;
    Readable<std::int32_t> keycardsKilledOpponent() override;
    Readable<ferrox::StringRef> remainingTime() override;
    Readable<ferrox::StringRef> structureName() override;
    Readable<std::int32_t> playerSlots() override;
    Readable<std::int32_t> playerSlotsMax() override;
    Readable<std::int32_t> healthStructure() override;
    Readable<std::int32_t> healthStructureMax() override;
    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::StringRef> allianceBanner() override;
    Readable<ferrox::StringRef> allianceRankIcon() override;
    Readable<ferrox::StringRef> opponentAllianceBanner() override;
    Readable<ferrox::StringRef> opponentAllianceRankIcon() override;
    Readable<bool> isOpponent() override;
    // Hands out the holder itself and not a copy of the number, so the caller and this model share
    // one selection. It is typed as System::Object, which means the caller has to cast it back to
    // IndexHolder to reach the index.
    ferrox::Ref<System::Object> selectedIndex() override { return _selectedIndex; }
    ferrox::Ref<StructureAttackSlotCollection> items() override;
    ferrox::Ref<AttackSidebarCollection> attackSidebars() override;
    Readable<bool> canAttack() override;
    void ClickExit() override;
    void ClickSelectAction() override;
    void ClickPerformAction() override;
    void ClickLeaderboards() override;

    // The readers behind the values.
    ferrox::StringRef ReadAllianceName();
    std::int32_t ReadBattleRank();
    std::int32_t ReadLevel();
    std::int32_t ReadPoints();
    std::int32_t ReadHealth();
    std::int32_t ReadHealthMax();
    std::int32_t ReadEnergy();
    std::int32_t ReadEnergyMax();
    // The comparison is strict and is worked out anew on each call. With 3 of 5 energy it is true;
    // with 5 of 5, or 6 of 5 when energy stands above the maximum, it is false.
    bool ReadEnergyTimerActive() { return ReadEnergy() < ReadEnergyMax(); }
    float ReadEnergyTimer();
    ferrox::StringRef ReadOpponentName();
    std::int32_t ReadOpponentBattleRank();
    std::int32_t ReadOpponentLevel();
    std::int32_t ReadOpponentPoints();
    bool ReadIsButtonsEnabled();
    std::int32_t ReadKeycardsKilled();
    std::int32_t ReadKeycardsKilledOpponent();
    // FormatRemainingTime, declared below, sets the text form: 2 hours, 5 minutes and 9 seconds
    // become "02H 05M 09S". It gives null and not an empty string when there is no time, so code
    // using such text must accept null.
    ferrox::StringRef ReadRemainingTime();
    ferrox::StringRef ReadStructureName();
    std::int32_t ReadPlayerSlots();
    std::int32_t ReadPlayerSlotsMax();
    std::int32_t ReadHealthStructure();
    std::int32_t ReadHealthStructureMax();
    ferrox::StringRef ReadDescription();
    ferrox::StringRef ReadAllianceBanner();
    ferrox::StringRef ReadAllianceRankIcon();
    ferrox::StringRef ReadOpponentAllianceBanner();
    ferrox::StringRef ReadOpponentAllianceRankIcon();
    bool ReadIsOpponent() { return _isOpponent; }
    bool ReadCanAttack();
    // Has the same shape as the bool readers but ignores all state, so it fits where a condition
    // must be supplied and none applies.
    bool Always() { return true; }
    // The list's element type is what MakeSlot takes, just as the elements of ReadSidebars are
    // what MakeSidebar takes. Each pair splits the work into listing plain keys or records and
    // building one view model for one of them.
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> ReadSoldierIds();
    ferrox::Ref<SidebarList> ReadSidebars();
    ferrox::Ref<IStructureAttackSlotViewModel> MakeSlot(ferrox::StringRef playerId);
    ferrox::Ref<IAttackResultSidebarViewModel> MakeSidebar(ferrox::Ref<ResultSidebar> line);

    // The handlers.
    void HandleAllianceChanged();
    // Like the other handlers without parameters, it is told that something happened but not what,
    // so any detail has to be read again from the state the model holds.
    void HandleBastionChanged();
    void HandleWarStateChanged();
    void HandlePacketHitsStarted();
    // Only the response is passed in, without a soldier or slot index. Anything else needed to
    // handle it must come from the response or the fields, and the shared selected index can have
    // moved since the hit was sent.
    void HandlePacketResponse(
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::PacketHitSoldierOrderResponse>
            response);
    // Forwards to the general change signal and does not say which value is affected. Having no
    // parameters, it suits any notification that carries no data.
    void HandleChanged() { SignalStuffThatChanged(); }
    // Takes the same soldier and class power as the private Attack, and is the publicly reachable
    // one of the two.
    void HandleAttack(SoldierInfoRef soldier, ClassPowerRef classPower);
    // Drops the stored close action once the dialog is gone, so it cannot be run later against a
    // closed dialog and is no longer kept alive from here. The field can therefore be null at any
    // time, and a caller must test it before invoking it.
    void HandleOutOfTokensClosed() { _closeOutOfTokensDialog = nullptr; }

protected:
    // This is the model's last chance to act on what it still holds. A screen block noted in
    // _disabledScreen, or a dialog whose close action is still stored, would otherwise outlast the
    // model.
    void OnDestroyed() override;

private:
    void RefreshStructure();
    void Attack(SoldierInfoRef soldier, ClassPowerRef classPower);
    // Takes neither a result nor an index, so both must already be in the model's state when it is
    // called. SelectedSlot can return null for an index outside the list, and that case has to be
    // handled before the slot is used.
    void ShowResultOnSelectedSlot();
    // Returns nothing, so callers can learn the outcome only through state, such as the
    // _allEnemiesDead flag.
    void CheckEnemiesAlive();
    // The slot at the selected index, or null when the index is outside the list.
    ferrox::Ref<IStructureAttackSlotViewModel> SelectedSlot();
    SoldierInfoRef OwnSoldier();
};

// "{0:00}H {1:00}M {2:00}S" of the whole hours (not days), minutes and seconds; null without a
// time.
ferrox::StringRef FormatRemainingTime(const std::optional<System::TimeSpan>& time);
// The result lines of a hit, in order (keys looked up through the localization); the post-attack
// dialog tells no line for a heal.
std::vector<ferrox::StringRef>
ResultLines(::Vorn::Tarnwick::Game::Model::Warfare::HitSoldierResult* result, bool withHeal = true);

// The image comes in by non-const reference, so registration works on the caller's own image and
// not on a copy.
void RegisterStructureAttackViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
