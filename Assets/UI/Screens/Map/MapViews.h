// A region map prefab and its markers: `Map` on the prefab's root lists the areas (an id and the
// area's object), finds each area's building (the tappable picture and its highlight frame) and
// answers lookups by area id; `MapBuilding` starts hidden and untappable until the screen gives
// the area a marker. `MapItemView` shows a mission marker (name, status icons, step and intel
// bars, the special chance, the lock reason) and `MapSecretOperationItemView` an operation's
// (its completed missions); both own their entry curves, which the screen plays.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Animation/UIAnimationTextPlayers.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Map/MapItemViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough, since this header only passes the image by reference.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Map {

// Short names for the field lists below. They are spelled from the global namespace, so an entry
// means the same type wherever the list is expanded. They are not undefined at the end, so
// including files see them too.
#define VORN_MAP_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
#define VORN_MAP_CURVES ::UIAnimationCurvesBase
#define VORN_MAP_TYPING ::Vorn::UIAnimation::UIAnimationTypingText
#define VORN_MAP_SHUFFLE ::Vorn::UIAnimation::UIAnimationTypingTextShuffle

// Each field list is expanded twice: with FERROX_DECLARE_FIELD inside the class and with
// FERROX_RECORD_FIELD in its FERROX_DESCRIBE block. A field added here therefore reaches both,
// while one declared directly in the class would be missing from the description. Keep comments
// out of the list: a line comment before a continued line end swallows all the entries after it.
#define VORN_MAPAREA_FIELDS(F)                                                                     \
    F(ferrox::StringRef, id, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<OndraEngine::GameObject>, obj, ferrox::kFieldPublic)

// One area of a region map: its id (the location's area dictionaries use it) and its object,
// whose local position under the map's area root is where the marker stands.
class MapArea final : public System::Object {
    // A plain object, not a behaviour: it lives as an element of Map's areas array and is not a
    // component of its own. It is the only class here that is described as serializable.
    FERROX_CLASS(MapArea, System::Object)
public:
    VORN_MAPAREA_FIELDS(FERROX_DECLARE_FIELD)
    MapArea() = default;
};

// The sprite is the area's highlight frame. Either field may be empty: Awake checks both, and Map
// then hands out null for the empty one.
#define VORN_MAPBUILDING_FIELDS(F)                                                                 \
    F(ferrox::Ref<UIButton>, button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UISprite>, sprite, ferrox::kFieldPublic)

// Map finds this component through the area's object and copies its two references into the
// dictionaries. Because it reads the fields and not their state, it does not matter whether Map or
// the building wakes first.
class MapBuilding final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(MapBuilding, OndraEngine::FerroxBehaviour)
public:
    VORN_MAPBUILDING_FIELDS(FERROX_DECLARE_FIELD)
    MapBuilding() = default;
    // The frame hidden and the button disabled.
    void Awake();
};

using ButtonDict =
    System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::Ref<UIButton>>;
using SpriteDict =
    System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::Ref<UISprite>>;
using ObjectDict = System::Collections::Generic::Dictionary<ferrox::StringRef,
                                                            ferrox::Ref<OndraEngine::GameObject>>;

// The areas come from the prefab, while the three dictionaries are built at run time and start out
// null. The dictionary types need the aliases above, because the comma between key and value type
// would otherwise split the macro argument in two.
#define VORN_MAP_FIELDS(F)                                                                         \
    F(ferrox::ArrayRef<ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::MapArea>>, areas,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UITexture>, mapTexture, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::Transform>, areaRoot, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::ButtonDict>, _buttonDict,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::SpriteDict>, _spriteDict,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::ObjectDict>, _objectDict,                    \
      ferrox::kFieldPrivate)

// Map's own methods use only the areas and the dictionaries; mapTexture and areaRoot are there for
// the code that shows the map. The index is filled once, in Awake, so areas changed later are not
// found by the lookups. A second Awake on the same object would throw on the first id it had
// already added.
class Map final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(Map, OndraEngine::FerroxBehaviour)
public:
    VORN_MAP_FIELDS(FERROX_DECLARE_FIELD)
    Map() = default;
    // Fills the dictionaries from the areas that have an object: ArgumentException on a
    // repeated id, NullReferenceException for an area object without a building.
    void Awake();
    // KeyNotFoundException for an area the map does not hold.
    ferrox::Ref<UISprite> GetFrame(ferrox::StringRef area);
    // Throws like GetFrame for an unknown area, but returns null when the area is known and its
    // building has no button.
    ferrox::Ref<UIButton> GetButton(ferrox::StringRef area);
    // Gives the transform of the area's own object, not the building's; its local position is
    // where the marker belongs.
    ferrox::Ref<OndraEngine::Transform> GetAreaTransform(ferrox::StringRef area);

private:
    // Creates whichever dictionaries are still null, and must precede any access to them.
    void EnsureDictionaries();
};

// Apart from the curves and the typing and shuffle players, these are the widgets that the Show
// methods and Wire write to. This class never starts the players itself. Many widgets are checked
// for null before use, so keep such a check when adding a direct call on one.
#define VORN_MAPITEMVIEW_WIDGETS(F)                                                                \
    F(ferrox::Ref<VORN_MAP_LABEL>, missionName, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UISprite>, statusIcon, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<OndraEngine::GameObject>, intelGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_MAP_LABEL>, intel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_MAP_LABEL>, intelMax, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIProgressBar>, missionProgressBar, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<OndraEngine::GameObject>, noIntelLeft, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UISprite>, progressBack, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UISprite>, progressFill, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<VORN_MAP_LABEL>, lockReason, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<OndraEngine::GameObject>, availableGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_MAP_CURVES>, AG_CaptionAlphaCurve, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_MAP_TYPING>, AG_CaptionTypingText, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_MAP_CURVES>, AG_CaptionBrightnessCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_MAP_CURVES>, AG_IntelAlphaCurve, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_MAP_CURVES>, AG_NoIntelAlphaCurve, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_MAP_CURVES>, AG_ProgressFrameScaleCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_MAP_CURVES>, AG_ProgressForegroundScaleCurve, ferrox::kFieldPublic)         \
    F(ferrox::Ref<VORN_MAP_CURVES>, AG_NameAlphaCurve, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_MAP_SHUFFLE>, AG_NameTextShuffle, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_MAP_CURVES>, AG_NameBrightnessCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<OndraEngine::GameObject>, notAvailableGroup, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_MAP_CURVES>, NA_NameAlphaCurve, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_MAP_CURVES>, NA_BrightnessCurve, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_MAP_TYPING>, NA_TypingText, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UISprite>, specialStatusIcon, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_MAP_LABEL>, specialMissionName, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, specialGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_MAP_TYPING>, SG_CaptionTypingText, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_MAP_CURVES>, SG_CaptionAlphaCurve, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_MAP_CURVES>, SG_CaptionBrightnessCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_MAP_CURVES>, SG_NameAlphaCurve, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_MAP_SHUFFLE>, SG_NameTextShuffle, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_MAP_CURVES>, SG_NameBrightnessCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_MAP_CURVES>, SG_ProgressFrameScaleCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_MAP_CURVES>, SG_ProgressForegroundScaleCurve, ferrox::kFieldPublic)         \
    F(ferrox::Ref<VORN_MAP_CURVES>, SG_ProgressBackScaleCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_MAP_CURVES>, SG_WinChanceAlphaCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIProgressBar>, specialProgressBar, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_MAP_LABEL>, specialChance, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<OndraEngine::GameObject>, specialChanceGroup, ferrox::kFieldPublic)              \
    F(ferrox::Ref<OndraEngine::GameObject>, arrow, ferrox::kFieldPublic)

// Passes the same F on to the widget list and then adds the two private references. Those belong
// to the area's building on the map and arrive through Setup, not from the marker's own prefab.
#define VORN_MAPITEMVIEW_FIELDS(F)                                                                 \
    VORN_MAPITEMVIEW_WIDGETS(F)                                                                    \
    F(ferrox::Ref<UISprite>, _frame, ferrox::kFieldPrivate)                                        \
    F(ferrox::Ref<UIButton>, _button, ferrox::kFieldPrivate)

// The marker has three alternative groups (available, special, not available) and writes to all of
// them whichever is visible. Steps and intel arrive through separate bindings but shape the same
// bar: ShowSteps sets its value and visibility and places the intel group, while ShowIntel sets
// the bar's position and sizes and the group's visibility. A layout change usually has to be made
// in both.
class MapItemView final : public UIIoC::Common::Views::FerroxBehaviourView<IMapItemViewModel> {
    FERROX_CLASS(MapItemView, UIIoC::Common::Views::FerroxBehaviourView<IMapItemViewModel>)
public:
    VORN_MAPITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MapItemView() = default;
    // The area's frame sprite and building button, before the view model is set.
    ferrox::Ref<MapItemView> Setup(ferrox::Ref<UISprite> frame, ferrox::Ref<UIButton> button);
    // Null until Setup has run.
    ferrox::Ref<UISprite> Frame() { return _frame; }
    ferrox::Ref<UIButton> Button() { return _button; }

    // Writes the name in capitals to the normal and the special label.
    void ShowName(ferrox::StringRef name);
    // A curStep below 1 hides the bar, whatever maxStep is.
    void ShowSteps(std::int32_t curStep, std::int32_t maxStep);
    // The started flag affects only the intel group; the bar's layout and the "no intel left"
    // object depend on the two counts alone.
    void ShowIntel(std::int32_t curIntel, std::int32_t maxIntel, bool started);
    // The button follows the available flag alone, so a special mission can be tapped only while
    // it is available. The frame is coloured but not made visible here.
    void ShowGroups(bool available, bool special, bool arrowShown);
    // The chance is a fraction: 0.25 fills a quarter of the bar. The label is written even when
    // the bar is hidden.
    void ShowSpecialChance(float chance);

protected:
    // Binds each value to its Show method or to a small handler, and combines values that must be
    // judged together, such as both intel counts and the started flag, into one binding.
    void Wire() override;
};

// The curves, typing and shuffle players are not touched by this class's own methods. Progress is
// the bar whose foreground alone is hidden while nothing is completed.
#define VORN_MAPSECRETOPERATIONITEMVIEW_WIDGETS(F)                                                 \
    F(ferrox::Ref<VORN_MAP_LABEL>, OperationName, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UISprite>, StatusIcon, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<VORN_MAP_LABEL>, CompletedCountLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_MAP_LABEL>, CompletedTotalCountLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, IntelLeft, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, NoIntelLeft, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_MAP_CURVES>, CaptionAlphaCurve, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_MAP_TYPING>, CaptionTypingText, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_MAP_CURVES>, CaptionBrightnessCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_MAP_CURVES>, IntelAlphaCurve, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_MAP_CURVES>, NoIntelAlphaCurve, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_MAP_CURVES>, ProgressFrameScaleCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_MAP_CURVES>, ProgressForegroundScaleCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<VORN_MAP_CURVES>, NameAlphaCurve, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_MAP_SHUFFLE>, NameTextShuffle, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIProgressBar>, Progress, ferrox::kFieldPublic)

// The frame and button come from the area's building, as for a mission marker, but here their
// objects are also switched on and off with the operation's availability.
#define VORN_MAPSECRETOPERATIONITEMVIEW_FIELDS(F)                                                  \
    VORN_MAPSECRETOPERATIONITEMVIEW_WIDGETS(F)                                                     \
    F(ferrox::Ref<UISprite>, _frame, ferrox::kFieldPrivate)                                        \
    F(ferrox::Ref<UIButton>, _button, ferrox::kFieldPrivate)

// A simpler marker than MapItemView: it has no groups to choose from, so one availability flag
// shows or hides all of it, and one pair of counts drives the labels, the bar and the two intel
// objects.
class MapSecretOperationItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMapSecretOperationItemViewModel> {
    FERROX_CLASS(MapSecretOperationItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IMapSecretOperationItemViewModel>)
public:
    VORN_MAPSECRETOPERATIONITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MapSecretOperationItemView() = default;
    // Call this before the view model is set, since ShowAvailable works on both references. It
    // returns this view so that calls can be chained, and a second call replaces both references.
    ferrox::Ref<MapSecretOperationItemView> Setup(ferrox::Ref<UISprite> frame,
                                                  ferrox::Ref<UIButton> button);
    ferrox::Ref<UISprite> Frame() { return _frame; }
    ferrox::Ref<UIButton> Button() { return _button; }

    // With 0 of 4 the bar's frame stays but its fill is hidden; from 1 of 4 the fill shows as
    // well.
    void ShowCompleted(std::int32_t completed, std::int32_t count);
    // Switches this view's own object too, so everything placed under it goes with it.
    void ShowAvailable(bool available);

protected:
    // The two mission counts share one binding because the labels, the bar and the finished test
    // need both.
    void Wire() override;
};

// The lit colours of a marker's frame and of its building's own sprite.
inline constexpr float kFrameColor[4] = {0.0f, 1.0f, 1.0f, 1.0f};
// Red, green, blue and alpha, like the frame's colour but with green and blue at half strength, so
// the building looks darker than its frame. Tint applies both colours whether the marker is
// available or not.
inline constexpr float kBuildingColor[4] = {0.0f, 0.5f, 0.5f, 1.0f};

// Registers the five classes declared in this header with the image, all under kMapNamespace.
void RegisterMapViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Map
