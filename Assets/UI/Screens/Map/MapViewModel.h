// The mission map screen's view model: one region with its name and intel, a marker per
// mission, special mission and secret-operation area, the last mission played there, and the
// region's intro dialog (shown once on the first entry, again on demand). Also the map's pan
// and zoom limits for a screen and a map picture.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Screens/Map/MapItemViewModels.h"

namespace Vorn::Tarnwick::UIIoC::Game::Map {

// The smallest zoom (never above 1) at which the map fills the visible width (1280 units) or
// the height between the bars, whichever needs more, and the opening zoom, 15 % above it.
struct MapScale {
    float minScale;
    float openingScale;
};
// top, bottom: the bars' heights in UI units; a map or screen without size gives 1 and 1.15.
MapScale MapScaleFor(float screenWidth, float screenHeight, float mapWidth, float mapHeight,
                     float top, float bottom);

using MapItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::StringRef,
                                                  ferrox::Ref<IMapItemViewModel>>;
using MapOperationCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::StringRef,
                                                  ferrox::Ref<IMapSecretOperationItemViewModel>>;

// What the map screen's view reads: the region's header, its markers, where to centre and the
// intro; the prefab name is a plain text, the rest readable values.
class IMapViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMapViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMapViewModel() = default;
    virtual ferrox::StringRef mapPrefabName() = 0;
    virtual Readable<ferrox::StringRef> locationName() = 0;
    virtual Readable<std::int32_t> intelCollected() = 0;
    virtual Readable<std::int32_t> intelMax() = 0;
    virtual Readable<bool> zoomEnabled() = 0;
    virtual Readable<bool> scrollEnabled() = 0;
    virtual Readable<bool> helpButtonVisible() = 0;
    virtual ferrox::Ref<MapItemCollection> missionItems() = 0;
    virtual ferrox::Ref<MapItemCollection> specialMissionItems() = 0;
    virtual ferrox::Ref<MapOperationCollection> secretOperationItems() = 0;
    virtual Readable<Pve::PveMissionRefRef> lastOpenedMission() = 0;
    virtual Readable<bool> hasNarrativeDialog() = 0;
    virtual void ShowNarrative() = 0;
    virtual void ShowHelp() = 0;
};

#define VORN_MAPVIEWMODEL_FIELDS(F)                                                                \
    F(::Vorn::Tarnwick::UIIoC::Game::Map::PlayRulesRef, _playInfo, ferrox::kFieldPrivate)          \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::LocationRefRef, _location, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::MapItemViewModelFactory>, _missionFactory,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::MapSecretOperationItemViewModelFactory>,     \
      _secretOperationFactory, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog::ShowNarrativeDialog>,       \
      _showNarrativeDialog, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<System::Object>, _playerPrefs, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)

class MapViewModel final : public IMapViewModel {
    FERROX_CLASS(MapViewModel, IMapViewModel)
public:
    VORN_MAPVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MapViewModel();
    ~MapViewModel() override;
    // playInfo, location, both factories and playerPrefs (an IPlayerPrefsWrapper) are required;
    // audioManager, showNarrativeDialog and showHelp may be null.
    static ferrox::Ref<MapViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> audioManager,
        Pve::LocationRefRef location, ferrox::Ref<MapItemViewModelFactory> missionFactory,
        ferrox::Ref<MapSecretOperationItemViewModelFactory> secretOperationFactory,
        ferrox::Ref<Pve::NarrativeDialog::ShowNarrativeDialog> showNarrativeDialog,
        ferrox::Ref<System::Object> playerPrefs, ferrox::Ref<System::Action<>> showHelp);
    // "Regions/" and the location's map.
    ferrox::StringRef mapPrefabName() override;
    Readable<ferrox::StringRef> locationName() override;
    Readable<std::int32_t> intelCollected() override;
    Readable<std::int32_t> intelMax() override;
    Readable<bool> zoomEnabled() override;
    Readable<bool> scrollEnabled() override;
    Readable<bool> helpButtonVisible() override;
    ferrox::Ref<MapItemCollection> missionItems() override;
    ferrox::Ref<MapItemCollection> specialMissionItems() override;
    ferrox::Ref<MapOperationCollection> secretOperationItems() override;
    Readable<Pve::PveMissionRefRef> lastOpenedMission() override;
    Readable<bool> hasNarrativeDialog() override;
    // The intro even when already seen.
    void ShowNarrative() override;
    void ShowHelp() override;

    ferrox::StringRef ReadLocationName();
    std::int32_t ReadIntelCollected();
    std::int32_t ReadIntelMax();
    bool ReadZoomEnabled();
    bool ReadScrollEnabled();
    bool ReadHelpButtonVisible();
    Pve::PveMissionRefRef ReadLastOpenedMission();
    bool ReadHasNarrativeDialog();
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> ReadMissionAreas();
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> ReadSpecialAreas();
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> ReadOperationAreas();
    ferrox::Ref<IMapItemViewModel> MakeMission(ferrox::StringRef area);
    ferrox::Ref<IMapItemViewModel> MakeSpecial(ferrox::StringRef area);
    ferrox::Ref<IMapSecretOperationItemViewModel> MakeOperation(ferrox::StringRef area);
    void HandleStateChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;

private:
    // The intro rule: shown once per intro id unless forced, never while the tutorial forbids it.
    void ShowNarrativeDialog(bool forced);
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Map
