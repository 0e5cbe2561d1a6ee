// One soldier slot of the structure-attack screen: the soldier as the war information reads it
// (re-read on every bastion change), how the player sees its class, whether the player can act
// on it, and the last hit shown on it while its result animation runs.
#pragma once

#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

using FlagHolder = UIIoC::Common::ViewModels::ValueHolder<bool>;

// `_playInfo` is the play rules; `_warfareDigest` the IWarfareDigest; `_bastionOrders` is held
// only; `_playerDigest` the war digest's own alliance digest.
#define VORN_STRUCTUREATTACKSLOTVIEWMODEL_FIELDS(F)                                                \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(bool, _isOpponent, ferrox::kFieldPrivate)                                                    \
    F(ferrox::StringRef, _structureId, ferrox::kFieldPrivate)                                      \
    F(ferrox::StringRef, _playerId, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _bastionOrders, ferrox::kFieldPrivate)                          \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::SoldierInfoRef,                 \
      _targetSoldierInfo, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::HitResultRef, _hit,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::FlagHolder>,        \
      _showAttackResult, ferrox::kFieldPrivate)

// The identity of a slot is its side, structure id and player id, set once in New. The soldier
// record behind that identity is replaceable and may be null, so each reader that uses it must
// cope with null.
class StructureAttackSlotViewModel final : public IStructureAttackSlotViewModel {
    FERROX_CLASS(StructureAttackSlotViewModel, IStructureAttackSlotViewModel)
public:
    // Objects from a plain default construction hold empty references here; the methods expect the
    // state that New sets up.
    VORN_STRUCTUREATTACKSLOTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StructureAttackSlotViewModel() = default;
    // playInfo must resolve to play rules, or New throws an argument-null error. warfareDigest
    // must be a usable digest at this point, as New subscribes to it and reads the soldier through
    // it before it returns.
    static ferrox::Ref<StructureAttackSlotViewModel>
    New(ferrox::Ref<System::Object> playInfo, bool isOpponent, ferrox::StringRef structureId,
        ferrox::StringRef playerId, ferrox::Ref<System::Object> warfareDigest,
        ferrox::Ref<System::Object> bastionOrders, ferrox::Ref<System::Object> playerDigest);

    Readable<ferrox::StringRef> playerIcon() override;
    Readable<ferrox::StringRef> playerName() override;
    Readable<ferrox::StringRef> playerClass() override;
    Readable<ferrox::StringRef> playerClassIcon() override;
    Readable<std::int32_t> playerLevel() override;
    Readable<ferrox::StringRef> playerBattleRankIcon() override;
    Readable<std::int32_t> playerHealth() override;
    Readable<std::int32_t> playerHealthMax() override;
    Readable<std::int32_t> playerTrainingLevel() override;
    Readable<bool> canAttack() override;
    Readable<bool> isOpponent() override;
    Readable<SoldierInfoRef> soldier() override;
    // Returns the holder itself, not a cached reader, so a set_value reaches observers without
    // SignalStuffThatChanged.
    Readable<bool> showAttackResult() override { return _showAttackResult; }
    Readable<ferrox::StringRef> attackResult() override;
    Readable<std::int32_t> attackDamage() override;
    Readable<std::int32_t> attackHeal() override;
    Readable<std::int32_t> attackPower() override;
    Readable<std::int32_t> attackPoints() override;
    // The screen passes only non-null results. A null would still raise the flag, with blank text
    // and zeros behind it.
    void ShowAttackResult(HitResultRef result) override;
    // The view has to call this when its animation ends, since nothing else in the class lowers
    // the flag.
    void ResultAnimationFinished() override;

    ferrox::StringRef ReadPlayerIcon();
    ferrox::StringRef ReadPlayerName();
    ferrox::StringRef ReadPlayerClass();
    ferrox::StringRef ReadPlayerClassIcon();
    std::int32_t ReadPlayerLevel();
    ferrox::StringRef ReadPlayerBattleRankIcon();
    std::int32_t ReadPlayerHealth();
    std::int32_t ReadPlayerHealthMax();
    std::int32_t ReadPlayerTrainingLevel();
    bool ReadCanAttack();
    // Fixed at creation, and the same flag selects the side when the soldier is looked up.
    bool ReadIsOpponent() { return _isOpponent; }
    // Hands out the current record, null when the soldier is not found. Callers on the screen test
    // it before they read its health.
    SoldierInfoRef ReadSoldier() { return _targetSoldierInfo; }
    ferrox::StringRef ReadAttackResult();
    std::int32_t ReadAttackDamage();
    std::int32_t ReadAttackHeal();
    std::int32_t ReadAttackPower();
    std::int32_t ReadAttackPoints();
    // The one place that re-reads the soldier; after it the readers work on the new record.
    void HandleBastionChanged();
    // A roster sync does not change which soldier record is held, so the record is kept and just a
    // signal goes out.
    void HandleRosterSynced() { SignalStuffThatChanged(); }

protected:
    // Reached through Destroy, which the screen's collection calls on a slot it removes.
    void OnDestroyed() override;
};

void RegisterStructureAttackSlotViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
