// The soldier assignment dialog's view model: one row per alliance member who could go into the
// dialog's place (every member but those already in its structure, and those the tutorial
// hides), rebuilt as the roster and the bastion change; a row's passed order closes the dialog.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/SoldierSlotViewModel.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

using SoldierCandidateCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::StringRef,
                                                  ferrox::Ref<ISoldierSlotViewModel>>;

class IAssignSoldierViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAssignSoldierViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAssignSoldierViewModel() = default;
    // Raised after a roster synchronisation has re-signalled the rows.
    virtual void add_OnRosterSynced(ferrox::Ref<System::Action<>> handler) = 0;
    virtual void remove_OnRosterSynced(ferrox::Ref<System::Action<>> handler) = 0;
    virtual ferrox::Ref<SoldierCandidateCollection> items() = 0;
    virtual Readable<bool> isCloseButtonEnabled() = 0;
    virtual void Exit() = 0;
};

// `_playerDigest` is the player's alliance digest (an IWarAllianceDigest, and an IAllianceDigest
// where it keeps a roster); `_exclusions` the play rules.
#define VORN_ASSIGNSOLDIERVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::StringRef, _structureId, ferrox::kFieldPrivate)                                      \
    F(ferrox::StringRef, _playerId, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      SoldierSlotViewModelFactory>,                                                \
      _itemsFactory, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceLandingPage, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Action<>>, _onExit, ferrox::kFieldPrivate)                               \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureStateRef,              \
      _structureState, ferrox::kFieldPrivate)                                                      \
    F(ferrox::Ref<System::Object>, _exclusions, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, OnRosterSynced, ferrox::kFieldPrivate)

class AssignSoldierViewModel final : public IAssignSoldierViewModel {
    FERROX_CLASS(AssignSoldierViewModel, IAssignSoldierViewModel)
public:
    VORN_ASSIGNSOLDIERVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AssignSoldierViewModel() = default;
    // Asks for the roster when none is held, follows the digest and calls the tutorial's hook.
    static ferrox::Ref<AssignSoldierViewModel>
    New(ferrox::StringRef structureId, ferrox::StringRef playerId,
        ferrox::Ref<System::Object> playerDigest, ferrox::Ref<SoldierSlotViewModelFactory> items,
        ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
        ferrox::Ref<System::Action<>> onExit, ferrox::Ref<System::Object> exclusions);

    void add_OnRosterSynced(ferrox::Ref<System::Action<>> handler) override;
    void remove_OnRosterSynced(ferrox::Ref<System::Action<>> handler) override;
    ferrox::Ref<SoldierCandidateCollection> items() override;
    Readable<bool> isCloseButtonEnabled() override;
    void Exit() override;

    // The candidates' ids in roster order; none without a roster.
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> GetItems();
    ferrox::Ref<ISoldierSlotViewModel> MakeRow(ferrox::StringRef candidateId);
    void DropRow(ferrox::Ref<ISoldierSlotViewModel> row);
    bool ReadIsCloseButtonEnabled();
    void HandleAllianceChanged();
    void HandleOnBastionChanged();
    void HandleOnRosterSynced();
    static void Nothing() {}

protected:
    void OnDestroyed() override;
};

class AssignSoldierViewModelRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AssignSoldierViewModelRegistration, System::Object)
public:
    AssignSoldierViewModelRegistration() = default;
    // The dialog's and the rows' view-model factories.
    void Register(DI::Container* container) override;
};

void RegisterAssignSoldierViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
