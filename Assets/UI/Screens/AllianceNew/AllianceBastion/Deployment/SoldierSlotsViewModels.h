// The structure deployment screen's soldiers tab: one slot per soldier place of the structure
// (the soldiers posted there, then empty places up to its soldier cap; none for the
// headquarters), each showing its soldier and opening the soldier and keycard dialogs.
#pragma once

#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/StructureDeploymentViewModel.h"

#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// What a slot widget binds to. An occupied and an empty place share this one type; for an empty
// place the values fall back to blanks and defaults, so a widget should ask isEmpty rather than
// infer it from them.
class ISoldierDeploymentSlotViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ISoldierDeploymentSlotViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ISoldierDeploymentSlotViewModel() = default;
    virtual Readable<bool> isEmpty() = 0;
    virtual Readable<ferrox::StringRef> playerIcon() = 0;
    virtual Readable<ferrox::StringRef> playerName() = 0;
    virtual Readable<ferrox::StringRef> playerClassIcon() = 0;
    // Reads 1 for an empty place, so the number alone does not show that somebody is posted.
    virtual Readable<std::int32_t> playerLevel() = 0;
    virtual Readable<ferrox::StringRef> playerBattleRankIcon() = 0;
    // Reads 0 both for an empty place and for a leader whose stored training level is -1.
    virtual Readable<std::int32_t> playerTrainingLevel() = 0;
    virtual Readable<bool> isKeycardAssigned() = 0;
    // Concerns the local player's rights in the alliance, so it can be true for an empty place.
    virtual Readable<bool> canAssignKeycard() = 0;
    virtual Readable<bool> isButtonsEnabled() = 0;
    virtual Readable<bool> isAssignCardButtonEnabled() = 0;
    virtual Readable<std::int32_t> power() = 0;
    // Reads 1 for an empty place, which keeps it usable as a divisor there.
    virtual Readable<std::int32_t> powerMax() = 0;
    // Both commands pass on the structure id and the slot's player id; they do not check the
    // enabled flags themselves, so the caller has to respect those.
    virtual void AssignSoldier() = 0;
    virtual void AssignKeycard() = 0;
};

// `_playerDigest` the war digest's own alliance digest; `_warfareDigest` the IWarfareDigest;
// `_playInfo` the play rules.
#define VORN_SOLDIERDEPLOYMENTSLOTVIEWMODEL_FIELDS(F)                                              \
    F(ferrox::StringRef, _structureId, ferrox::kFieldPrivate)                                      \
    F(ferrox::StringRef, _playerId, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::AssignSoldier>,     \
      _assignSoldier, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::AssignKeycard>,     \
      _assignKeycard, ferrox::kFieldPrivate)                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::SoldierInfoRef, _soldierInfo,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)

// One place of the list. Its structure and player ids are set once in New; what changes over time
// is `_soldierInfo`, from which most readers take their values.
class SoldierDeploymentSlotViewModel final : public ISoldierDeploymentSlotViewModel {
    FERROX_CLASS(SoldierDeploymentSlotViewModel, ISoldierDeploymentSlotViewModel)
public:
    VORN_SOLDIERDEPLOYMENTSLOTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    SoldierDeploymentSlotViewModel() = default;
    // Throws when `playInfo` does not resolve to play rules. `playerId` may be null and then
    // stands for an empty place, and either callback may be null, which makes its command do
    // nothing.
    static ferrox::Ref<SoldierDeploymentSlotViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::StringRef structureId,
        ferrox::StringRef playerId, ferrox::Ref<System::Object> warfareDigest,
        ferrox::Ref<AllianceBastion::AssignSoldier> assignSoldier,
        ferrox::Ref<AllianceBastion::AssignKeycard> assignKeycard);

    Readable<bool> isEmpty() override;
    Readable<ferrox::StringRef> playerIcon() override;
    Readable<ferrox::StringRef> playerName() override;
    Readable<ferrox::StringRef> playerClassIcon() override;
    Readable<std::int32_t> playerLevel() override;
    Readable<ferrox::StringRef> playerBattleRankIcon() override;
    Readable<std::int32_t> playerTrainingLevel() override;
    Readable<bool> isKeycardAssigned() override;
    Readable<bool> canAssignKeycard() override;
    Readable<bool> isButtonsEnabled() override;
    Readable<bool> isAssignCardButtonEnabled() override;
    Readable<std::int32_t> power() override;
    Readable<std::int32_t> powerMax() override;
    void AssignSoldier() override;
    void AssignKeycard() override;

    // Decided by the soldier record, not by the id: a slot with an id whose soldier was not found
    // is empty too.
    bool ReadIsEmpty() { return !_soldierInfo; }
    // The readers handle a null `_soldierInfo` themselves, so they can run at any time after New.
    ferrox::StringRef ReadPlayerIcon();
    ferrox::StringRef ReadPlayerName();
    ferrox::StringRef ReadPlayerClassIcon();
    std::int32_t ReadPlayerLevel();
    ferrox::StringRef ReadPlayerBattleRankIcon();
    std::int32_t ReadPlayerTrainingLevel();
    // True only when a soldier is present and its record carries a keycard.
    bool ReadIsKeycardAssigned();
    bool ReadCanAssignKeycard();
    bool ReadIsButtonsEnabled();
    // Calls ReadIsButtonsEnabled first, so a change to that rule also changes this button.
    bool ReadIsAssignCardButtonEnabled();
    std::int32_t ReadPower();
    std::int32_t ReadPowerMax();
    // Reads the slot's soldier again, then signals.
    void HandleOnBastionChanged();
    // Only signals: the keycard permission may have changed.
    void HandleOnRosterSynced() { SignalStuffThatChanged(); }

protected:
    // Drops the bastion and roster subscriptions made in New, then runs the base teardown.
    void OnDestroyed() override;
};

// `_warfareDigest` the IWarfareDigest.
#define VORN_STRUCTURESLOTSLISTVIEWMODEL_FIELDS(F)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::StructureInfo>, _structureInfo,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::StringRef, _structureId, ferrox::kFieldPrivate)                                      \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      SoldierDeploymentSlotViewModelFactory>,                                      \
      _itemsFactory, ferrox::kFieldPrivate)

// Owns the soldier places of one structure. It keeps the structure record only to know whether the
// structure exists; the ids are worked out again on each read.
class StructureSlotsListViewModel final : public IStructureSlotsListViewModel {
    FERROX_CLASS(StructureSlotsListViewModel, IStructureSlotsListViewModel)
public:
    VORN_STRUCTURESLOTSLISTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StructureSlotsListViewModel() = default;
    // Throws when `items` is null. The record is loaded here, but the slots are not made until the
    // collection asks for them through MakeSlot.
    static ferrox::Ref<StructureSlotsListViewModel>
    New(ferrox::StringRef structureId, ferrox::Ref<System::Object> warfareDigest,
        ferrox::Ref<SoldierDeploymentSlotViewModelFactory> items);
    // The collection disposes of its slots through the remover it is given, so callers should not
    // destroy them.
    ferrox::Ref<SoldierSlotCollection> items() override;

    // Returns a list in every case; null entries in it are empty places, not errors.
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> ReadSlotIds();
    // Supplies the structure id itself, so the collection has to know only player ids.
    ferrox::Ref<ISoldierDeploymentSlotViewModel> MakeSlot(ferrox::StringRef playerId);
    // Replaces the structure record, then signals. Each slot handles the same event on its own, so
    // this method does not touch them.
    void HandleBastionChanged();

protected:
    // Removes the single bastion subscription; the slots remove theirs when they are destroyed.
    void OnDestroyed() override;
};

// The slots' player ids: the soldiers posted in the structure, then nulls up to `cap` (a list at
// or above the cap stays whole).
std::vector<ferrox::StringRef> SlotIds(System::Object* warfareDigest,
                                       const ferrox::StringRef& structureId);

// Covers the slot interface, the slot, the list and the slot factory delegate; the list's own
// interface is not registered here.
void RegisterSoldierSlotsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
