// The headquarters deployment screen's view model: the alliance header, the headquarters'
// name and description and its upgrade list (the one tab it has); it leaves for the bastion
// when a war starts and for the landing page when the alliance changes.
#pragma once

#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/StructureDeploymentViewModel.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// The contract the screen binds to. Values are exposed as Readables rather than plain values, so a
// change reaches the screen through the view model's signal; the two click methods carry input the
// other way.
class IHQDeploymentViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IHQDeploymentViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IHQDeploymentViewModel() = default;
    virtual Readable<ferrox::StringRef> allianceName() = 0;
    virtual Readable<std::int32_t> battleRank() = 0;
    virtual Readable<std::int32_t> xp() = 0;
    // Can be 0 when the player has no valid alliance side, so it must not be used as a divisor
    // unchecked.
    virtual Readable<std::int32_t> xpMax() = 0;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> funds() = 0;
    // False while a tutorial exclusion disables the structure buttons.
    virtual Readable<bool> isEnabled() = 0;
    // This value and the description may hold a null reference, which happens while no structure
    // record is available.
    virtual Readable<ferrox::StringRef> structureName() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    // May hold null: there is no list in the Soldiers mode or without a list factory.
    virtual Readable<ferrox::Ref<IDeploymentListViewModel>> structureDeploymentViewModel() = 0;
    // Hands out the holder itself, not a copy of the mode, so a caller that changes its value
    // changes the key from which the list is chosen.
    virtual ferrox::Ref<DeploymentModeHolder> structureDeploymentMode() = 0;
    virtual void ClickBack() = 0;
    virtual void ClickProfile() = 0;
};

// `_warfareDigest` the IWarfareDigest; `_playerAllianceDigest` its own alliance digest;
// `_exclusions` the play rules.
#define VORN_HQDEPLOYMENTVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::StringRef, _structureId, ferrox::kFieldPrivate)                                      \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _playerAllianceDigest, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceLandingPage, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      StructureUpgradesListViewModelFactory>,                                      \
      _structureUpgradesListViewModelFactory, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _showBastionScreen, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::StructureInfo>, _structureInfo,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _clickProfile, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Action<>>, _clickBack, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, _exclusions, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::DeploymentModeHolder>,      \
      _structureDeploymentMode, ferrox::kFieldPrivate)

// Instances must come from New. A default-constructed object has no mode holder, no digests and no
// subscriptions, and ReadMode dereferences the holder without a test.
class HQDeploymentViewModel final : public IHQDeploymentViewModel {
    FERROX_CLASS(HQDeploymentViewModel, IHQDeploymentViewModel)
public:
    // Expands the field list above into member declarations; the description in the source file
    // expands the same list to record them.
    VORN_HQDEPLOYMENTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    HQDeploymentViewModel() = default;
    // Takes over the given references and returns a view model that is already subscribed and
    // loaded. The callbacks and the list factory may be null, since each is tested before use.
    // `warfareDigest` has to give a usable digest, because it is resolved without a test.
    static ferrox::Ref<HQDeploymentViewModel>
    New(ferrox::StringRef structureId, ferrox::Ref<System::Object> warfareDigest,
        ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
        ferrox::Ref<StructureUpgradesListViewModelFactory> structureUpgradesListViewModelFactory,
        ferrox::Ref<System::Action<>> showBastionScreen, ferrox::Ref<System::Action<>> clickProfile,
        ferrox::Ref<System::Action<>> clickBack, ferrox::Ref<System::Object> exclusions);

    Readable<ferrox::StringRef> allianceName() override;
    Readable<std::int32_t> battleRank() override;
    Readable<std::int32_t> xp() override;
    Readable<std::int32_t> xpMax() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> funds() override;
    Readable<bool> isEnabled() override;
    Readable<ferrox::StringRef> structureName() override;
    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::Ref<IDeploymentListViewModel>> structureDeploymentViewModel() override;
    ferrox::Ref<DeploymentModeHolder> structureDeploymentMode() override {
        return _structureDeploymentMode;
    }
    void ClickBack() override;
    void ClickProfile() override;

    // The Read methods compute the current values for the cached accessors above. They are bound
    // by name as delegates and change no state.
    ferrox::StringRef ReadAllianceName();
    std::int32_t ReadBattleRank();
    std::int32_t ReadXp();
    std::int32_t ReadXpMax();
    std::int32_t ReadLevel();
    std::int32_t ReadFunds();
    bool ReadIsEnabled();
    ferrox::StringRef ReadStructureName();
    ferrox::StringRef ReadDescription();
    // Relies on New having set the holder, which is not replaced afterwards by this class's own
    // methods.
    StructureDeploymentMode ReadMode() { return _structureDeploymentMode->get_value(); }
    // Builds the list for one mode; ownership passes to the cache, which disposes of it through
    // the remover given there.
    ferrox::Ref<IDeploymentListViewModel> MakeList(StructureDeploymentMode mode);
    // Bound directly to the bastion event and also called by New and HandleStatusChanged, so it
    // has to keep its empty parameter list.
    void RefreshStructure();
    // `started` true is ignored; only a finished change for this view model's own structure id
    // causes a new read.
    void HandleStatusChanged(ferrox::StringRef structureId, bool started);
    void HandleAllianceChanged();
    void HandleWarStateChanged();
    // Signals without reading the structure again, so name and description keep coming from the
    // stored record.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // Removes what New subscribed; a new subscription has to be added in both places.
    void OnDestroyed() override;
};

void RegisterHQDeploymentClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
