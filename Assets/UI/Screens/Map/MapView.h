// The mission map screen's view: the region map instantiated under it with a marker on every
// mission and operation area, the header (name, intel, help and intro buttons), one-finger pan
// with a glide that slows every fixed step, two-finger zoom between the smallest scale that fills
// the view and `maxScale`, and the entry accord in which the header and then every marker (each
// 0.1 s after the one before) play their curves.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Animation/UIAnimationTextPlayers.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "UI/Screens/Map/MapViewModel.h"
#include "UI/Screens/Map/MapViews.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector4.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace ferrox {
// Only a reference to Image is used below, so this forward declaration is enough and the header
// need not include the class itself.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Map {

// Each entry is F(type, name, flags), and whoever expands the list supplies F, so one list can
// serve several purposes. The preprocessor splits arguments at commas outside parentheses, so a
// type such as a template with two arguments needs an alias first, like the ones declared further
// down for the lists.
#define VORN_MAPVIEW_WIDGETS(F)                                                                    \
    F(ferrox::Ref<VORN_MAP_LABEL>, LocationName, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_MAP_LABEL>, IntelCollected, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_MAP_LABEL>, IntelMax, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIProgressBar>, IntelProgress, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_MAP_LABEL>, RegionProgressLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, NarrativeButton, ferrox::kFieldPublic)

// maxScale is a tunable field, but its counterpart, the smallest scale, is not: that one is kept
// in _minScale among the plain members at the end of the class.
#define VORN_MAPVIEW_TUNING(F)                                                                     \
    F(float, maxScale, ferrox::kFieldPublic)                                                       \
    F(float, dampCoef, ferrox::kFieldPublic)

// These curves belong to the backgrounds and the header parts, one per animated property. Nothing
// here concerns the markers. The last entry is the only one of type VORN_MAP_TYPING; the others
// are all VORN_MAP_CURVES.
#define VORN_MAPVIEW_ENTRY(F)                                                                      \
    F(ferrox::Ref<VORN_MAP_CURVES>, Background1ScaleCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_MAP_CURVES>, Background1BrightnessCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_MAP_CURVES>, Background2ScaleCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_MAP_CURVES>, Background2BrightnessCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_MAP_CURVES>, GlobeAlphaCurve, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_MAP_CURVES>, LocationNameAlphaCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_MAP_CURVES>, IntelAlphaCurve, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_MAP_CURVES>, IntelValueAlphaCurve, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_MAP_CURVES>, ProgressBarBackScaleCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_MAP_CURVES>, ProgressBarForegroundScaleCurve, ferrox::kFieldPublic)         \
    F(ferrox::Ref<VORN_MAP_CURVES>, ProgressBarTextAlphaCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_MAP_TYPING>, ProgressBarTextShuffle, ferrox::kFieldPublic)

using MapItemViewList = System::Collections::Generic::List<ferrox::Ref<MapItemView>>;
using MapOperationViewList =
    System::Collections::Generic::List<ferrox::Ref<MapSecretOperationItemView>>;
using SpriteList = System::Collections::Generic::List<ferrox::Ref<UISprite>>;

// Types are spelled out from the global namespace so that the expansion names the same ones
// wherever the list is used. Missions and secret operations are kept in separate lists, and so are
// their frames and buildings (the `_s` pair). _dragEventProvider and _animationIn are held as
// plain System::Object, so code that needs their real interface has to cast first.
#define VORN_MAPVIEW_STATE(F)                                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::MapItemViewList>, _mapItems,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::MapOperationViewList>, _mapSecretItems,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::SpriteList>, _frames, ferrox::kFieldPrivate) \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::SpriteList>, _buildings,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::SpriteList>, _sFrames,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::SpriteList>, _sBuildings,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::Map>, _map, ferrox::kFieldPrivate)           \
    F(ferrox::Ref<System::Object>, _dragEventProvider, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::MapItemViewFactory>, _itemFactory,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::MapSecretOperationItemViewFactory>,          \
      _secretOperationViewFactory, ferrox::kFieldPrivate)                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::MapFactory>, _mapFactory,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _mainBarTopH, ferrox::kFieldPrivate)                                           \
    F(std::int32_t, _mainBarBottomH, ferrox::kFieldPrivate)                                        \
    F(std::int32_t, _pveHearerHeight, ferrox::kFieldPrivate)                                       \
    F(bool, _wasCameraMovedToNewMission, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<System::Object>, _animationIn, ferrox::kFieldPrivate)

// Joins the four groups into the one list the class expands. A new field belongs in one of the
// groups, and the order here is the order in which the expansion visits them.
#define VORN_MAPVIEW_FIELDS(F)                                                                     \
    VORN_MAPVIEW_WIDGETS(F) VORN_MAPVIEW_TUNING(F) VORN_MAPVIEW_ENTRY(F) VORN_MAPVIEW_STATE(F)

// The view knows its view model only through IMapViewModel. Its state comes in two kinds: the
// fields from the macro lists, and the plain members at the end, which hold the pan and zoom
// geometry and appear in none of those lists.
class MapView final : public UIIoC::Common::Views::FerroxBehaviourView<IMapViewModel> {
    // The base class named here repeats the one in the class head, so the two have to be changed
    // together.
    FERROX_CLASS(MapView, UIIoC::Common::Views::FerroxBehaviourView<IMapViewModel>)
    using TouchDelta = UIIoC::Common::Views::NguiComponents::TouchDelta;

public:
    // The whole list is expanded in the public section. The kFieldPrivate flag on an entry is an
    // argument to the macro, not a C++ access specifier written here.
    VORN_MAPVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MapView() = default;
    // dragEventProvider: an IDragEventProvider (its generic processing is switched on here);
    // the heights of the main bar's top and bottom and of the PvE header in UI units.
    void Setup(ferrox::Ref<System::Object> dragEventProvider,
               ferrox::Ref<MapItemViewFactory> itemFactory,
               ferrox::Ref<MapSecretOperationItemViewFactory> secretOperationViewFactory,
               ferrox::Ref<MapFactory> mapFactory, std::int32_t mainBarTopH,
               std::int32_t mainBarBottomH, std::int32_t pveHeaderHeight);
    // This and the next method both take a plain string, so the compiler cannot catch a mission id
    // passed where an area id is expected, or the reverse.
    void CenterCameraOnMission(ferrox::StringRef missionId);
    void CenterCameraOnMissionArea(ferrox::StringRef areaId);
    void Update();
    // Takes no time argument because fixed steps are evenly spaced. Slowing the glide here ties
    // its decay to the number of fixed steps and not to the frame rate, while the movement itself
    // goes through Step with a frame time.
    void FixedUpdate();
    // One frame's pan and zoom with the given frame time (Update passes the engine's).
    void Step(float deltaTime);
    // Receives no frame time, whereas Pan needs one passed in explicitly.
    void HandleSingleMove(TouchDelta delta);
    void HandleDoubleMove(TouchDelta a, TouchDelta b);
    // The two-finger and one-finger effects with an explicit frame time (tests and gestures).
    void Pan(TouchDelta delta, float deltaTime);
    // Unlike Pan, this has no time parameter: the movements of the two fingers are all it is
    // given.
    void Pinch(TouchDelta a, TouchDelta b);

    ferrox::Ref<Map> RegionMap() { return _map; }
    // This and the three accessors after it return copies, so changing a returned vector has no
    // effect on the view.
    float MapScale() const { return _mapScale; }
    float MinScale() const { return _minScale; }
    OndraEngine::Vector2 MapSpeed() const { return _mapSpeed; }
    OndraEngine::Vector4 MoveLimit() const { return _moveLimit; }
    // Mission markers and operation markers are counted and indexed separately. An index valid for
    // MarkerAt says nothing about OperationMarkerAt, so each loop must use its own count.
    std::int32_t MarkerCount();
    std::int32_t OperationMarkerCount();
    ferrox::Ref<MapItemView> MarkerAt(std::int32_t index);
    ferrox::Ref<MapSecretOperationItemView> OperationMarkerAt(std::int32_t index);
    // Gives the entry animation its GameAction type, which the _animationIn field does not carry.
    ferrox::Ref<::Vorn::UI::GameActions::GameAction> AnimationIn();

    // Collection binding items.
    ferrox::Ref<OndraEngine::FerroxBehaviour> CreateItemView(ferrox::Ref<IMapItemViewModel> item);
    // Returns the general FerroxBehaviour, as CreateItemView does, so both kinds of marker have
    // the same type for the collection bindings.
    ferrox::Ref<OndraEngine::FerroxBehaviour>
    CreateSecretOperationView(ferrox::Ref<IMapSecretOperationItemViewModel> item);
    // Both arguments are integers, so their order matters: ShowIntel(3, 10) means 3 collected out
    // of 10.
    void ShowIntel(std::int32_t collected, std::int32_t max);

protected:
    void Wire() override;
    void Unwire() override;

private:
    void DefineMoveScaleParams(float top, float bottom);
    void BuildAnimationIn();
    void EnsureLists();

    // The braces start all the geometry as empty values, so these members hold nothing meaningful
    // until the limits and sizes have been worked out.
    OndraEngine::Vector4 _moveLimit{}, _screenSize{}, _mapSize{}, _border{};
    OndraEngine::Vector2 _mapSpeed{};
    float _mapScale = 1.0f;
    // 1 is also the cap that MapScaleFor puts on the smallest scale, so this default is the
    // largest value that function can return for it.
    float _minScale = 1.0f;
};

void RegisterMapViewScreenClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Map
