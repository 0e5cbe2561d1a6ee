// The structure deployment screen's view model: the alliance header, one structure of the own
// bastion outside a war and its two tabs (the soldier slots and the upgrade list), each tab's
// list view model made when the tab is shown and destroyed when it changes; it leaves for the
// bastion when a war starts, for the landing page when the alliance changes, and backs out a
// little after the tutorial asks it to close. Also the face of the two tab contents and the
// events and registration of the structure upgrade screen's show and exit.
#pragma once

#include "ClientKit/Timer/ITimer.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"
#include "UI/Shell/Navigation/NavigationEvents.h"

namespace Vorn::Tarnwick::Game::Model::Tutorial::Exclusions {
// A forward declaration is enough, because this header names the type only inside a Ref parameter.
class Exclusion;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// The tabs' contents: the soldier slots by player id (null: an empty place) and the upgrade
// slots by candidate.
using SoldierSlotCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::StringRef,
                                                  ferrox::Ref<ISoldierDeploymentSlotViewModel>>;
// Shares the base IDeploymentListViewModel with the upgrades list, which lets the screen hold
// either one in a single property and destroy it without knowing which it is.
class IStructureSlotsListViewModel : public IDeploymentListViewModel {
    FERROX_CLASS(IStructureSlotsListViewModel, IDeploymentListViewModel)
public:
    IStructureSlotsListViewModel() = default;
    // Declared here and not in the base, because the two lists differ in key and slot type; a user
    // of the common base has to get to this interface first.
    virtual ferrox::Ref<SoldierSlotCollection> items() = 0;
};
using UpgradeSlotCollection =
    UIIoC::Common::ViewModels::DelegateCollection<EntityRefRef,
                                                  ferrox::Ref<IStructureUpgradeSlotViewModel>>;
// Counterpart of the slots list for the Structures mode; its collection is keyed by an entity
// reference instead of a string.
class IStructureUpgradesListViewModel : public IDeploymentListViewModel {
    FERROX_CLASS(IStructureUpgradesListViewModel, IDeploymentListViewModel)
public:
    IStructureUpgradesListViewModel() = default;
    virtual ferrox::Ref<UpgradeSlotCollection> items() = 0;
};

// Opens the structure upgrade screen on one candidate (exactly one of the two set).
#define VORN_EVTSHOWSTRUCTUREUPGRADE_FIELDS(F)                                                     \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::UpgradeRankRef, upgrade,        \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureRefRef,                \
      specializedStructureRef, ferrox::kFieldPublic)
// Carries the arguments of a ShowStructureUpgrade call. The registration fills the three fields
// right after creating the object and then dispatches it.
class EvtShowStructureUpgrade final : public System::Object {
    FERROX_CLASS(EvtShowStructureUpgrade, System::Object)
public:
    // The field list is a macro so that it can be expanded twice, as members here and as runtime
    // records in the .cpp file. Add or change fields in the list, not in the class.
    VORN_EVTSHOWSTRUCTUREUPGRADE_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowStructureUpgrade() = default;
};
// Needs no field list, as leaving the upgrade screen carries no data.
VORN_NAVIGATION_EVENT(EvtExitStructureUpgrade)

using DeploymentModeHolder = UIIoC::Common::ViewModels::ValueHolder<StructureDeploymentMode>;

// The surface the view works with: Readable values, the mode holder and two clicks. Whatever is
// added here must also be overridden in StructureDeploymentViewModel, which is final and the class
// that New creates.
class IStructureDeploymentViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStructureDeploymentViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStructureDeploymentViewModel() = default;
    virtual Readable<ferrox::StringRef> allianceName() = 0;
    virtual Readable<std::int32_t> battleRank() = 0;
    virtual Readable<std::int32_t> xp() = 0;
    virtual Readable<std::int32_t> xpMax() = 0;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> funds() = 0;
    virtual Readable<ferrox::StringRef> structureName() = 0;
    // Current and maximum values are separate Readables here, as with xp and health; a maximum can
    // be 0, so a user must not divide by it unchecked.
    virtual Readable<std::int32_t> playerSlots() = 0;
    virtual Readable<std::int32_t> playerSlotsMax() = 0;
    virtual Readable<std::int32_t> health() = 0;
    virtual Readable<std::int32_t> maxHealth() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    // The three flags reflect tutorial limits and are true when there are no exclusions.
    virtual Readable<bool> isEnabled() = 0;
    virtual Readable<bool> isUpgragesButtonEnabled() = 0;
    virtual Readable<bool> isScrollEnabled() = 0;
    virtual Readable<ferrox::StringRef> allianceBanner() = 0;
    virtual Readable<ferrox::StringRef> allianceRankIcon() = 0;
    // The content of the current tab. It can be null when the factory for that tab was not
    // supplied.
    virtual Readable<ferrox::Ref<IDeploymentListViewModel>> structureDeploymentViewModel() = 0;
    // Gives out the holder itself and not a copy of the mode: setting its value is how a tab is
    // chosen, and that runs HandleStructureDeploymentModeChanged.
    virtual ferrox::Ref<DeploymentModeHolder> structureDeploymentMode() = 0;
    virtual void ClickBack() = 0;
    virtual void ClickProfile() = 0;
};

// `_warfareDigest` the IWarfareDigest; `_playerAllianceDigest` its own alliance digest;
// `_exclusions` the play rules; `_timer` the ITimer.
#define VORN_STRUCTUREDEPLOYMENTVIEWMODEL_FIELDS(F)                                                \
    F(ferrox::StringRef, _structureId, ferrox::kFieldPrivate)                                      \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _playerAllianceDigest, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceLandingPage, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      StructureSlotsListViewModelFactory>,                                         \
      _structureSlotsListViewModelFactory, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      StructureUpgradesListViewModelFactory>,                                      \
      _structureUpgradesListViewModelFactory, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _showBastionScreen, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::StructureInfo>, _structureInfo,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _clickProfile, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Action<>>, _clickBack, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, _exclusions, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _deploymentTimer, ferrox::kFieldPrivate)                        \
    F(bool, _isDelayClose, ferrox::kFieldPrivate)                                                  \
    F(float, _closingTime, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::DeploymentModeHolder>,      \
      _structureDeploymentMode, ferrox::kFieldPrivate)

// Create it through New, not the default constructor, which leaves the subscriptions and the mode
// holder unset; ReadMode and OnDestroyed use the holder without a null test.
class StructureDeploymentViewModel final : public IStructureDeploymentViewModel {
    FERROX_CLASS(StructureDeploymentViewModel, IStructureDeploymentViewModel)
public:
    // Expands to the members listed above. The services among them are typed as plain objects and
    // are cast to their interfaces at each use.
    VORN_STRUCTUREDEPLOYMENTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StructureDeploymentViewModel() = default;
    // The arguments include five System::Action<> callbacks or objects of equal type side by side,
    // so a swapped pair compiles without complaint; check the order at the call.
    static ferrox::Ref<StructureDeploymentViewModel>
    New(ferrox::StringRef structureId, ferrox::Ref<System::Object> warfareDigest,
        ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
        ferrox::Ref<StructureSlotsListViewModelFactory> slots,
        ferrox::Ref<StructureUpgradesListViewModelFactory> upgrades,
        ferrox::Ref<System::Action<>> showBastionScreen, ferrox::Ref<System::Action<>> clickProfile,
        ferrox::Ref<System::Action<>> clickBack, ferrox::Ref<System::Object> exclusions,
        ferrox::Ref<System::Object> timer);

    // The overrides down to allianceRankIcon are generated by one macro in the .cpp file, each
    // tied to the Read method of the matching name below.
    Readable<ferrox::StringRef> allianceName() override;
    Readable<std::int32_t> battleRank() override;
    Readable<std::int32_t> xp() override;
    Readable<std::int32_t> xpMax() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> funds() override;
    Readable<ferrox::StringRef> structureName() override;
    Readable<std::int32_t> playerSlots() override;
    Readable<std::int32_t> playerSlotsMax() override;
    Readable<std::int32_t> health() override;
    Readable<std::int32_t> maxHealth() override;
    Readable<ferrox::StringRef> description() override;
    Readable<bool> isEnabled() override;
    Readable<bool> isUpgragesButtonEnabled() override;
    Readable<bool> isScrollEnabled() override;
    Readable<ferrox::StringRef> allianceBanner() override;
    Readable<ferrox::StringRef> allianceRankIcon() override;
    // Unlike the other values this one is keyed by the mode, because its content is an object that
    // has to be made and destroyed.
    Readable<ferrox::Ref<IDeploymentListViewModel>> structureDeploymentViewModel() override;
    ferrox::Ref<DeploymentModeHolder> structureDeploymentMode() override {
        return _structureDeploymentMode;
    }
    void ClickBack() override;
    void ClickProfile() override;

    // The readers compute a value from the present state and change nothing. Alliance values come
    // from the own alliance digest, structure values from _structureInfo and flags from the
    // exclusions.
    ferrox::StringRef ReadAllianceName();
    std::int32_t ReadBattleRank();
    std::int32_t ReadXp();
    std::int32_t ReadXpMax();
    std::int32_t ReadLevel();
    std::int32_t ReadFunds();
    ferrox::StringRef ReadStructureName();
    std::int32_t ReadPlayerSlots();
    std::int32_t ReadPlayerSlotsMax();
    std::int32_t ReadHealth();
    std::int32_t ReadMaxHealth();
    ferrox::StringRef ReadDescription();
    bool ReadIsEnabled();
    bool ReadIsUpgragesButtonEnabled();
    bool ReadIsScrollEnabled();
    ferrox::StringRef ReadAllianceBanner();
    ferrox::StringRef ReadAllianceRankIcon();
    // Key for the cached tab content; it requires the holder that New creates.
    StructureDeploymentMode ReadMode() { return _structureDeploymentMode->get_value(); }
    // The caller takes over the list and is expected to end it through DestroyList;
    // structureDeploymentViewModel passes both to Cache as a pair.
    ferrox::Ref<IDeploymentListViewModel> MakeList(StructureDeploymentMode mode);
    static void DestroyList(ferrox::Ref<IDeploymentListViewModel> list);

    // The one place where _structureInfo is assigned, so the structure values change only through
    // this method.
    void HandleBastionChanged();
    // Reacts only when started is false and the id matches this structure: for the structure "a",
    // the call ("a", false) reloads, while ("a", true) and ("b", false) do nothing.
    void HandleOnStructureUpgradeStatusChanged(ferrox::StringRef structureId, bool started);
    void HandleAllianceChanged();
    void HandleWarStateChanged();
    // Only marks the close as pending; HandleOnTick carries it out, so the screen is not torn down
    // while the exclusion is still being added.
    void HandleExclusionAdded(
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Tutorial::Exclusions::Exclusion> exclusion);
    // Adds deltaTime to _closingTime while a close is pending and goes back once the sum exceeds
    // 0.2.
    void HandleOnTick(float deltaTime);
    void HandleStructureDeploymentModeChanged();
    // Signalling is enough for a synced summary, because alliance values are not stored here but
    // read from the digest.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // Ends the subscriptions made in New. Their delegates hold references to this object, so a
    // handler left attached would go on being called after the teardown.
    void OnDestroyed() override;
};

// A bar's fraction value / maximum; 0 for a maximum of 0 or less (never a division by zero).
float HealthFraction(std::int32_t value, std::int32_t maximum);

// AllianceStructureDeploymentValidityPredicate, ShowStructureUpgrade and ExitStructureUpgrade.
class StructureDeploymentRegistration final : public System::Object, public DI::IRegistrator {
    // Only the object base is named here; the IRegistrator interface is added in the class
    // description.
    FERROX_CLASS(StructureDeploymentRegistration, System::Object)
public:
    StructureDeploymentRegistration() = default;
    // Only sets up bindings; the services behind them are resolved when a bound delegate is
    // called.
    void Register(DI::Container* container) override;
};

// Makes the classes and the two list factory delegates known to the given image, under the
// namespace shared by the bastion screens.
void RegisterStructureDeploymentClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
