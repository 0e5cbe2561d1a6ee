// The home screen's view model: the nine fixed items, one plate per landing-page banner of a
// known type (diffed by key on every state change, so an unchanged list makes no view), the
// tutorial's locks and scroll pins, and the alliance-war plate's view model, made once and
// destroyed with it. The factory delegates turn descriptors into item and plate view models.
#pragma once

#include "UI/Screens/Home/HomeViewModelTypes.h"
#include "UI/Shell/Common/ShellDelegate.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home {

VORN_SHELL_DELEGATE(HomeItemViewModelFactory, ferrox::Ref<IHomeItemViewModel>,
                    ferrox::Ref<HomeItem>)
VORN_SHELL_DELEGATE(HomePlateViewModelFactory, ferrox::Ref<IHomePlateViewModel>,
                    ferrox::Ref<HomePlate>)
VORN_SHELL_DELEGATE(HomeAllianceWarPlateViewModelFactory,
                    ferrox::Ref<IHomeAllianceWarPlateViewModel>)

using WarPlateHolder =
    UIIoC::Common::ViewModels::ValueHolder<ferrox::Ref<IHomeAllianceWarPlateViewModel>>;

// `_playInfo` is the play rules; `_audioManager` an IAudioManager.
#define VORN_HOMEVIEWMODEL_FIELDS(F)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Home::WarPlateHolder>,                            \
      _homeAllianceWarPlateViewModel, ferrox::kFieldPrivate)                                       \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Home::HomeItemViewModelFactory>,                  \
      _itemViewModelFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Home::HomePlateViewModelFactory>,                 \
      _plateViewModelFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Home::HomeItem>>>,                            \
      _itemDescriptors, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Home::HomePlate>>>,                           \
      _plateDescriptors, ferrox::kFieldPrivate)

class HomeViewModel final : public IHomeViewModel {
    FERROX_CLASS(HomeViewModel, IHomeViewModel)
public:
    VORN_HOMEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    HomeViewModel() = default;

    // playInfo: the play rules (ArgumentNullException otherwise); settings: an ISettings whose
    // local settings are loaded; audioManager: an IAudioManager that starts the menu music.
    // The war-plate factory runs once; a missing one leaves the plate's view model null.
    static ferrox::Ref<HomeViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> settings,
        ferrox::Ref<System::Object> audioManager, ferrox::Ref<HomeItemViewModelFactory> items,
        ferrox::Ref<HomePlateViewModelFactory> plates,
        ferrox::Ref<HomeAllianceWarPlateViewModelFactory> warPlate);

    ferrox::Ref<HomeItemCollection> items() override;
    ferrox::Ref<HomePlateCollection> plates() override;
    Readable<bool> isEnabled() override;
    Readable<bool> isMissionsButtonEnabled() override;
    Readable<bool> isConflictButtonEnabled() override;
    Readable<bool> isFacilitiesButtonEnabled() override;
    Readable<bool> isStickToConflictButton() override;
    Readable<bool> isStickToFacilitiesButton() override;
    Readable<bool> isStickToMissionsButton() override;
    Readable<ferrox::Ref<IHomeAllianceWarPlateViewModel>> homeAllianceWarPlateViewModel() override;

    // The sources of the cached values. The item descriptors are made once; the plate
    // descriptors are made again only when the banners they stand for are no longer the same
    // objects in the same order, so a signal that changes nothing makes no descriptor.
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<HomeItem>>> ReadItems();
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<HomePlate>>> ReadPlates();
    ferrox::Ref<IHomeItemViewModel> MakeItem(ferrox::Ref<HomeItem> item);
    ferrox::Ref<IHomePlateViewModel> MakePlate(ferrox::Ref<HomePlate> plate);
    bool ReadEnabled();
    bool ReadMissionsEnabled();
    bool ReadConflictEnabled();
    bool ReadFacilitiesEnabled();
    bool ReadStickToConflict();
    bool ReadStickToFacilities();
    bool ReadStickToMissions();
    // Signals every cached value; the seven flags of one signal come from one read of the
    // tutorial's exclusions.
    void HandleSomeStateChanged();

protected:
    void OnDestroyed() override;

private:
    ferrox::Ref<System::Action<>> StateHandler();
    // The flags as bits (HomeViewModel.cpp), read from the step's exclusions.
    std::uint32_t ReadFlags();
    // During a signal the bits read first in it; otherwise read now.
    std::uint32_t Flags();
    std::int32_t m_SignalDepth = 0;
    bool m_FlagsRead = false;
    std::uint32_t m_Flags = 0;
};

// The descriptors of the nine items, in their fixed order.
ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<HomeItem>>> HomeItems();

void RegisterHomeViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
