// A structure's upgrades list: the next rank of each upgrade grade it holds (the highest when the
// grade is complete), then the specialisations it can be turned into, each as a slot with its
// cost, level, lock and build progress that opens the upgrade screen for that candidate.
#pragma once

#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/StructureDeploymentViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeViewModel.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// The state a slot shows, chosen by ReadStatus. The numbers are fixed explicitly and the enum is
// registered with the runtime, so a new state should get a new number instead of shifting these.
enum class StructureItemStatus : std::int32_t {
    // The candidate was neither a rank nor a specialisation.
    None = 0,
    Specialize = 1,
    // For specialisations only: the alliance already has as many of that structure as allowed.
    MaxCapReached = 2,
    Upgrade = 3,
    // For ranks only: the grade is complete.
    MaxLevelReached = 4,
    // This very candidate is being built, not just something on the same structure.
    Upgrading = 5
};
FERROX_ENUM(StructureItemStatus);

// All that the slot view knows of a slot. Each value is a readable the view can bind to, so a
// different implementation could stand behind the same widgets.
class IStructureUpgradeSlotViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStructureUpgradeSlotViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStructureUpgradeSlotViewModel() = default;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<ferrox::StringRef> upgradeName() = 0;
    virtual Readable<std::int32_t> upgradeCost() = 0;
    // The level already held, one below the candidate rank unless the grade is complete.
    virtual Readable<std::int32_t> upgradeLevel() = 0;
    // 0 when the candidate has no ranks.
    virtual Readable<std::int32_t> upgradeLevelCap() = 0;
    virtual Readable<ferrox::StringRef> upgradeDescription() = 0;
    virtual Readable<StructureItemStatus> status() = 0;
    virtual Readable<ferrox::StringRef> statusDescription() = 0;
    // Zero when there is no alliance to ask.
    virtual Readable<System::TimeSpan> timeLeft() = 0;
    // A fraction for a slider: 0 when nothing is being built, rising towards 1 as the time runs
    // out.
    virtual Readable<float> operationProgress() = 0;
    virtual Readable<LockType> lockType() = 0;
    // Meaningful only together with an alliance-level lock type.
    virtual Readable<std::int32_t> lockLevel() = 0;
    virtual void ShowUpgrade() = 0;
};

// `_playerDigest` the own alliance digest.
#define VORN_STRUCTUREUPGRADESLOTVIEWMODEL_FIELDS(F)                                               \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::UpgradeRankRef,                 \
      _upgradeRankRef, ferrox::kFieldPrivate)                                                      \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureRefRef,                \
      _specializedStructureRef, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Action<>>, _showUpgrade, ferrox::kFieldPrivate)                          \
    F(ferrox::StringRef, _structureId, ferrox::kFieldPrivate)

// One candidate of one structure. Of _upgradeRankRef and _specializedStructureRef at most one is
// set, in New, and no other method here changes them; a different candidate gets a slot of its
// own.
class StructureUpgradeSlotViewModel final : public IStructureUpgradeSlotViewModel {
    FERROX_CLASS(StructureUpgradeSlotViewModel, IStructureUpgradeSlotViewModel)
public:
    VORN_STRUCTUREUPGRADESLOTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StructureUpgradeSlotViewModel() = default;
    // `candidate`: a StructureUpgradeRankRef or a StructureRef.
    static ferrox::Ref<StructureUpgradeSlotViewModel>
    New(ferrox::StringRef structureId, EntityRefRef candidate,
        ferrox::Ref<System::Object> playerDigest, ferrox::Ref<System::Action<>> showUpgrade);

    // The accessors return cached readables, each backed by the Read method of the same name
    // further down.
    Readable<ferrox::StringRef> icon() override;
    Readable<ferrox::StringRef> upgradeName() override;
    Readable<std::int32_t> upgradeCost() override;
    Readable<std::int32_t> upgradeLevel() override;
    Readable<std::int32_t> upgradeLevelCap() override;
    Readable<ferrox::StringRef> upgradeDescription() override;
    Readable<StructureItemStatus> status() override;
    Readable<ferrox::StringRef> statusDescription() override;
    Readable<System::TimeSpan> timeLeft() override;
    Readable<float> operationProgress() override;
    Readable<LockType> lockType() override;
    Readable<std::int32_t> lockLevel() override;
    void ShowUpgrade() override;

    // The Read methods compute their value from the candidate and the current alliance rules on
    // each call and store nothing, so they can call one another in any order.
    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadUpgradeName();
    std::int32_t ReadUpgradeCost();
    std::int32_t ReadUpgradeLevel();
    std::int32_t ReadUpgradeLevelCap();
    ferrox::StringRef ReadUpgradeDescription();
    // Builds on ReadLockType, so a change to the order of the lock tests also changes the status.
    StructureItemStatus ReadStatus();
    ferrox::StringRef ReadStatusDescription();
    System::TimeSpan ReadTimeLeft();
    float ReadOperationProgress();
    LockType ReadLockType();
    std::int32_t ReadLockLevel();
    // The condition given to the volatile readables, which are thus never treated as settled.
    bool Always() { return true; }
    // Signals for any structure, whichever id is passed.
    void HandleStructureUpgradeStatusChanged(ferrox::StringRef structureId, bool started);

protected:
    void OnDestroyed() override;
};

// _structure is the only one of these fields that changes after New; it is looked up again from
// _structureId whenever the bastion changes.
#define VORN_STRUCTUREUPGRADESLISTVIEWMODEL_FIELDS(F)                                              \
    F(ferrox::StringRef, _structureId, ferrox::kFieldPrivate)                                      \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureStateRef, _structure,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      StructureUpgradeSlotViewModelFactory>,                                       \
      _itemsFactory, ferrox::kFieldPrivate)

// Holds the structure's id and current state and derives the candidates from them. It makes its
// slots through the factory, so it needs no knowledge of how a slot opens the upgrade screen.
class StructureUpgradesListViewModel final : public IStructureUpgradesListViewModel {
    FERROX_CLASS(StructureUpgradesListViewModel, IStructureUpgradesListViewModel)
public:
    VORN_STRUCTUREUPGRADESLISTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StructureUpgradesListViewModel() = default;
    // Throws if the factory is null. A null digest is accepted and leaves the list empty.
    static ferrox::Ref<StructureUpgradesListViewModel>
    New(ferrox::StringRef structureId, ferrox::Ref<System::Object> playerDigest,
        ferrox::Ref<StructureUpgradeSlotViewModelFactory> items);
    ferrox::Ref<UpgradeSlotCollection> items() override;

    // The query behind items(); the result is a fresh list the caller may keep.
    ferrox::Ref<System::Collections::Generic::List<EntityRefRef>> ReadCandidates();
    ferrox::Ref<IStructureUpgradeSlotViewModel> MakeSlot(EntityRefRef candidate);
    // Also called once by New to load the structure for the first time.
    void HandleBastionChanged();
    // Ignores the flag, so the start and the end of a build are treated alike.
    void HandleStructureUpgradeStatusChanged(ferrox::StringRef structureId, bool started);

protected:
    // Removes both event subscriptions before the base class finishes.
    void OnDestroyed() override;
};

// Covers the status enum and the view models; the views are registered by a function of their own.
void RegisterUpgradeSlotsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
