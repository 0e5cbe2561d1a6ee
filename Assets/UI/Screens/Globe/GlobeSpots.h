// A location's spot on the 3D globe, with its two companions in the 2D overlay: the info panel
// (name and lock, shown while the spot faces the camera) and the tag that points at the spot
// from the globe's outline while it is on the far side. The spot shows the location's lock and
// whether it is the player's current one, flashes until the location has been opened from the
// globe, and a tap opens its map or the region-locked dialog.
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Globe/GlobeViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>
#include <string>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

// The tag is never given a view model; its view needs a type all the same.
class IDummyViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IDummyViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IDummyViewModel() = default;
    virtual void Do() = 0;
};

class IGlobeSpotInfo {
    FERROX_INTERFACE(IGlobeSpotInfo)
public:
    virtual ~IGlobeSpotInfo() = default;
    virtual void SetVisibility(bool isVisible) = 0;
    virtual void SetTransparency(float alpha) = 0;
    virtual void SetScaleFactor(float factor) = 0;
    virtual void SetWorldPosition(OndraEngine::Vector3 pos) = 0;
    virtual void Rotate(float angle) = 0;
};

class IGlobeSpot {
    FERROX_INTERFACE(IGlobeSpot)
public:
    virtual ~IGlobeSpot() = default;
    virtual float geoLat() = 0;
    virtual float geoLon() = 0;
    virtual ferrox::Ref<OndraEngine::GameObject> GetGameObject() = 0;
    virtual void UpdatePosition() = 0;
    virtual void SetMapZoomProgress(float progress) = 0;
};

using UIWidgets = ferrox::ArrayRef<ferrox::Ref<UIWidget>>;
using MeshRenderers = ferrox::ArrayRef<ferrox::Ref<OndraEngine::MeshRenderer>>;

// Where an overlay element goes for a point of the 3D scene: screen pixels from the screen's
// centre, in the UI root's units. The screen's size is read once.
#define VORN_GLOBESPOTINFO_FIELDS(F)                                                               \
    F(::Vorn::Tarnwick::UIIoC::Game::Globe::UIWidgets, hideElements, ferrox::kFieldPublic)         \
    F(ferrox::Ref<OndraEngine::Transform>, _transform, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Object>, _cameraSteering, ferrox::kFieldPrivate)                         \
    F(OndraEngine::Vector3, _worldToScreenOffset, ferrox::kFieldPrivate)                           \
    F(OndraEngine::Vector3, _scaleCoef, ferrox::kFieldPrivate)

#define VORN_GLOBESPOTINFO_MEMBERS                                                                 \
    void InitCameraSteering(ferrox::Ref<System::Object> cameraSteering, UIRoot* uiRoot);           \
    void SetVisibility(bool isVisible) override;                                                   \
    void SetTransparency(float alpha) override;                                                    \
    void SetScaleFactor(float factor) override;                                                    \
    void SetWorldPosition(OndraEngine::Vector3 pos) override;                                      \
    void Rotate(float angle) override;

#define VORN_GLOBESPOTINFOEVENT_FIELDS(F)                                                          \
    VORN_GLOBESPOTINFO_FIELDS(F)                                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      eventNameText, ferrox::kFieldPublic)                                                         \
    F(ferrox::Ref<OndraEngine::GameObject>, lockGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, unlockGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, arrowDummy, ferrox::kFieldPublic)

// The info panel of a location: its name (upper-cased) and its lock.
class GlobeSpotInfoEvent final
    : public UIIoC::Common::Views::FerroxBehaviourView<ILocationViewModel>,
      public IGlobeSpotInfo {
    FERROX_CLASS(GlobeSpotInfoEvent, UIIoC::Common::Views::FerroxBehaviourView<ILocationViewModel>)
public:
    VORN_GLOBESPOTINFOEVENT_FIELDS(FERROX_DECLARE_FIELD)
    GlobeSpotInfoEvent() = default;
    void Setup(ferrox::Ref<ILocationViewModel> vm, ferrox::Ref<System::Object> cameraSteering,
               UIRoot* uiRoot);
    VORN_GLOBESPOTINFO_MEMBERS
    void SetLockness(bool locked);
    void ShowLocation(LocationRefRef location);

protected:
    void Wire() override;
};

enum class GlobeSpotInfoTagColor : std::int32_t { Red = 0, Blue = 1, Yellow = 2 };
FERROX_ENUM(GlobeSpotInfoTagColor);

#define VORN_GLOBESPOTINFOTAG_FIELDS(F)                                                            \
    VORN_GLOBESPOTINFO_FIELDS(F)                                                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, redFrame, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<OndraEngine::GameObject>, yelowFrame, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, blueFrame, ferrox::kFieldPublic)

// The edge tag of a spot behind the globe, framed in the colour of its lock.
class GlobeSpotInfoTag final : public UIIoC::Common::Views::FerroxBehaviourView<IDummyViewModel>,
                               public IGlobeSpotInfo {
    FERROX_CLASS(GlobeSpotInfoTag, UIIoC::Common::Views::FerroxBehaviourView<IDummyViewModel>)
public:
    VORN_GLOBESPOTINFOTAG_FIELDS(FERROX_DECLARE_FIELD)
    GlobeSpotInfoTag() = default;
    void Setup(ferrox::Ref<System::Object> cameraSteering, UIRoot* uiRoot);
    VORN_GLOBESPOTINFO_MEMBERS
    // A value outside the three colours leaves the frames as they are.
    void SetType(GlobeSpotInfoTagColor col);

protected:
    void Wire() override {}
};

#define VORN_GLOBESPOT_FIELDS(F)                                                                   \
    F(ferrox::Ref<OndraEngine::Transform>, markerTransform, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<OndraEngine::Transform>, infoTransform, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::Transform>, tagTransform, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::Transform>, edgeTagTransform, ferrox::kFieldPublic)                 \
    F(float, minScale, ferrox::kFieldPublic)                                                       \
    F(float, partVisibleAngle, ferrox::kFieldPublic)                                               \
    F(float, fullVisibleAngle, ferrox::kFieldPublic)                                               \
    F(::Vorn::Tarnwick::UIIoC::Game::Globe::MeshRenderers, tagRenderers, ferrox::kFieldPublic)     \
    F(ferrox::Ref<System::Object>, _tag, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _steering, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<OndraEngine::Transform>, _modelRoot, ferrox::kFieldPrivate)                      \
    F(OndraEngine::Vector3, _initialScaleMain, ferrox::kFieldPrivate)                              \
    F(OndraEngine::Vector3, _initialScaleInvert, ferrox::kFieldPrivate)                            \
    F(float, _zoomScaleCoef, ferrox::kFieldPrivate)                                                \
    F(float, _visibleScaleCoef, ferrox::kFieldPrivate)                                             \
    F(float, _invertScaleCoef, ferrox::kFieldPrivate)                                              \
    F(float, _partVisibleAngleCos, ferrox::kFieldPrivate)                                          \
    F(float, _fullVisibleAngleCos, ferrox::kFieldPrivate)                                          \
    F(float, _flashingCoef, ferrox::kFieldPrivate)                                                 \
    F(float, _geoLat, ferrox::kFieldPrivate)                                                       \
    F(float, _geoLon, ferrox::kFieldPrivate)                                                       \
    F(bool, _isTagVisible, ferrox::kFieldPrivate)

// A marker placed on the globe by latitude and longitude, scaled and faded by how far it faces
// away from the camera and by the zoom.
class GlobeSpot : public OndraEngine::FerroxBehaviour, public IGlobeSpot {
    FERROX_CLASS(GlobeSpot, OndraEngine::FerroxBehaviour)
public:
    VORN_GLOBESPOT_FIELDS(FERROX_DECLARE_FIELD)
    GlobeSpot();
    void Awake();
    float geoLat() override { return _geoLat; }
    float geoLon() override { return _geoLon; }
    ferrox::Ref<OndraEngine::GameObject> GetGameObject() override { return get_gameObject(); }
    void UpdatePosition() override;
    void SetMapZoomProgress(float progress) override;
    float visibleScaleCoef() const { return _visibleScaleCoef; }
    float invertScaleCoef() const { return _invertScaleCoef; }
    bool isTagVisible() const { return _isTagVisible; }

protected:
    // info and tag are IGlobeSpotInfo components; steering an ICameraSteering.
    void SetupImpl(ferrox::Ref<System::Object> steering,
                   ferrox::Ref<OndraEngine::Transform> modelRoot, ferrox::Ref<System::Object> info,
                   ferrox::Ref<System::Object> tag, float geoLat, float geoLon);
    void CalcScaleCoefs(float dot);
    void ScaleImpl();
};

#define VORN_GLOBESPOTEVENT_FIELDS(F)                                                              \
    F(ferrox::Ref<UIButton>, button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<OndraEngine::GameObject>, activeMarkerTransform, ferrox::kFieldPublic)           \
    F(ferrox::Ref<OndraEngine::GameObject>, lockedMarkerTransform, ferrox::kFieldPublic)           \
    F(float, flashingLowBound, ferrox::kFieldPublic)                                               \
    F(float, flashingSpeed, ferrox::kFieldPublic)                                                  \
    F(OndraEngine::Color, flashingColor, ferrox::kFieldPublic)                                     \
    F(::Vorn::Tarnwick::UIIoC::Game::Globe::MeshRenderers, renderers, ferrox::kFieldPublic)        \
    F(ferrox::Ref<UIButton>, _clickArea, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, _region, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Action<>>, _goToMap, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Action<>>, _goToRegionLocked, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(::Vorn::Tarnwick::UIIoC::Game::Globe::LocationRefRef, _location, ferrox::kFieldPrivate)      \
    F(ferrox::StringRef, _currentKey, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)         \
    F(float, _flashTime, ferrox::kFieldPrivate)                                                    \
    F(bool, _isUnlocked, ferrox::kFieldPrivate)                                                    \
    F(bool, _isFlashing, ferrox::kFieldPrivate)                                                    \
    F(bool, _isCurrent, ferrox::kFieldPrivate)

// The spot of a PvE location.
class GlobeSpotEvent final : public GlobeSpot {
    FERROX_CLASS(GlobeSpotEvent, GlobeSpot)
public:
    VORN_GLOBESPOTEVENT_FIELDS(FERROX_DECLARE_FIELD)
    GlobeSpotEvent();
    // playInfo: the play rules; steering: ICameraSteering; info, tag: the overlay's panel and
    // tag (IGlobeSpotInfo components); clickArea: the region's tap area (may be none).
    void Setup(LocationRefRef location, ferrox::Ref<OndraEngine::GameObject> region,
               ferrox::Ref<System::Action<>> goToMap,
               ferrox::Ref<System::Action<>> goToRegionLocked, ferrox::Ref<System::Object> playInfo,
               ferrox::Ref<System::Object> steering, ferrox::Ref<OndraEngine::Transform> modelRoot,
               ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> tag,
               ferrox::Ref<UIButton> clickArea);
    void Update();
    void GoToMap();
    LocationRefRef GetLocation() const { return _location; }
    ferrox::StringRef GetLocationID() const;
    bool IsUnlocked() const { return _isUnlocked; }
    bool IsCurrent() const { return _isCurrent; }
    bool IsFlashing() const { return _isFlashing; }
    float flashingCoef() const { return _flashingCoef; }

    // "LOCATION_OPENING_" + id: present once the location was opened from the globe.
    static std::string GetOpenLocationKey(const std::string& id);
    // "CURRENT_LOCATION": the id of the location opened last from the globe.
    static std::string GetCurrentLocationKey() { return "CURRENT_LOCATION"; }
    // Whether "CURRENT_LOCATION" names the id.
    static bool IsCurrentLocation(const std::string& id);

private:
    bool ReadUnlocked();
    // The current test of every frame, without making strings.
    bool ReadCurrent();
    void SetLockness();
    void UpdateFlashing(float deltaTime);
};

void RegisterGlobeSpotClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
