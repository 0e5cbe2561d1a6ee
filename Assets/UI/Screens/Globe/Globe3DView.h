// The globe screen's view ("Globe3D"): the globe with one spot per PvE location. It turns under
// one-finger drags with inertia and zooms with pinches, places the 3D camera, lights the globe's
// shaders, remembers its orientation between visits, centres on a location when asked and draws
// the path from the player's current location to the newest one. It owns the 2D overlay
// ("Globe2D") with the help button and the spots' panels.
#pragma once

#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "UI/Screens/Globe/GlobeMotion.h"
#include "UI/Screens/Globe/GlobeSpots.h"
#include "UI/Screens/Globe/GlobeTrajectory.h"
#include "UI/Screens/Globe/GlobeViewModels.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Color.h"
#include "ferrox/runtime/Array.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace ferrox {
// Image is used by reference only, so a forward declaration is enough.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

// (location, region, parent, modelRoot, infoRoot, steering, globe, button) → an IGlobeSpot.
VORN_SHELL_DELEGATE(SpotEventFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Globe::ILocationViewModel>,
                    ferrox::Ref<OndraEngine::GameObject>, ferrox::Ref<OndraEngine::Transform>,
                    ferrox::Ref<OndraEngine::Transform>, ferrox::Ref<OndraEngine::Transform>,
                    ferrox::Ref<System::Object>, ferrox::Ref<System::Object>,
                    ferrox::Ref<::UIButton>)
// The 2D overlay panel.
VORN_SHELL_DELEGATE(SpotNamePanelFactory, ferrox::Ref<OndraEngine::GameObject>)

// A region of the globe model: its id (a location's regionId), its highlight and its tap area.
#define VORN_GLOBEREGION_FIELDS(F)                                                                 \
    F(ferrox::StringRef, id, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<OndraEngine::GameObject>, obj, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIButton>, but, ferrox::kFieldPublic)
class Region final : public System::Object {
    FERROX_CLASS(Region, System::Object)
public:
    VORN_GLOBEREGION_FIELDS(FERROX_DECLARE_FIELD)
    Region() = default;
};
using Regions = ferrox::ArrayRef<ferrox::Ref<Region>>;
using SpotList = System::Collections::Generic::List<ferrox::Ref<System::Object>>;

// One list serves two macros: FERROX_DECLARE_FIELD makes the members in the class below and
// FERROX_RECORD_FIELD records them in its description, so neither can miss a field the other has.
// Setup and Wire fill the private entries. _regionDict and m_Motion stand outside the list and are
// therefore not recorded.
#define VORN_GLOBE3DVIEW_FIELDS(F)                                                                 \
    F(ferrox::Ref<OndraEngine::Transform>, globeSpotsRoot, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::Transform>, lightPos, ferrox::kFieldPublic)                         \
    F(OndraEngine::Color, lightCol, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<OndraEngine::Transform>, tranModelRoot, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::Transform>, tranJointV, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::Transform>, tranJointH, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::Transform>, tranLimbo, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Globe::GlobeTrajectory>, trajectory,              \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::Transform>, tranCameraTarget, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::Transform>, tranCameraZoomOut, ferrox::kFieldPublic)                \
    F(ferrox::Ref<OndraEngine::Transform>, tranCameraZoomIn, ferrox::kFieldPublic)                 \
    F(float, fov, ferrox::kFieldPublic)                                                            \
    F(float, dampingCoef, ferrox::kFieldPublic)                                                    \
    F(float, maxLatitude, ferrox::kFieldPublic)                                                    \
    F(float, minLatitude, ferrox::kFieldPublic)                                                    \
    F(::Vorn::Tarnwick::UIIoC::Game::Globe::Regions, regions, ferrox::kFieldPublic)                \
    F(ferrox::Ref<OndraEngine::Behaviour>, _colorCorrectionSettings, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<OndraEngine::Behaviour>, _bloomSettings, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Globe::SpotEventFactory>, _spotEventFactory,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Globe::SpotList>, _spots, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _cameraSteering, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Object>, _dragEventProvider, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<UICamera>, _uiCamera, ferrox::kFieldPrivate)                                     \
    F(float, _mouseDragThreshold, ferrox::kFieldPrivate)                                           \
    F(float, _touchDragThreshold, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(float, _cameraVFov, ferrox::kFieldPrivate)                                                   \
    F(float, _cameraNear, ferrox::kFieldPrivate)                                                   \
    F(float, _cameraFar, ferrox::kFieldPrivate)                                                    \
    F(bool, _cameraRemembered, ferrox::kFieldPrivate)                                              \
    F(OndraEngine::Vector3, _cameraZoomDelta, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<OndraEngine::GameObject>, _view2D, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<UIButton>, _helpButton, ferrox::kFieldPrivate)

// The view works on services it is handed, such as the camera steering, the drag provider and the
// UI camera, and changes settings on them that outlast it. A new change of that kind in Setup or
// Wire therefore needs its counterpart in Unwire or OnDestroying. What the two factories make for
// it, the view destroys itself: the overlay in Unwire, a spot's game object in RemoveSpot.
class Globe3DView final : public UIIoC::Common::Views::FerroxBehaviourView<IGlobeViewModel> {
    FERROX_CLASS(Globe3DView, UIIoC::Common::Views::FerroxBehaviourView<IGlobeViewModel>)
public:
    VORN_GLOBE3DVIEW_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr const char* GLOBE_ANGLE_H = "globeAngleH";
    // OnDestroying writes and Setup reads under these two keys. Renaming one leaves the angle
    // saved so far unread, and the globe then starts from m_Motion's own value.
    static constexpr const char* GLOBE_ANGLE_V = "globeAngleV";
    // Taken from GlobeMotion, so the two values cannot drift apart.
    static constexpr float ANGLE_THRESHOLD = GlobeMotion::ANGLE_THRESHOLD;
    // A layer number and not a mask: RotateGlobe shifts 1 by it. The globe's collider has to be on
    // this layer, or no drag will find it.
    static constexpr std::int32_t LAYER_ID = 31;

    Globe3DView();
    // The only method that fills the region table. It also hides the highlight of each region it
    // accepts.
    void Awake();
    void Update();
    // audioManager: IAudioManager; qualityManager: IQualityManager; steering: ICameraSteering;
    // dragEventProvider: IDragEventProvider. Any of them may be none except the steering.
    void Setup(ferrox::Ref<IGlobeViewModel> globe, ferrox::Ref<System::Object> audioManager,
               ferrox::Ref<System::Object> qualityManager,
               ferrox::Ref<OndraEngine::Behaviour> colorCorrectionSettings,
               ferrox::Ref<OndraEngine::Behaviour> bloomSettings,
               ferrox::Ref<System::Object> cameraSteering,
               ferrox::Ref<System::Object> dragEventProvider, ferrox::Ref<UICamera> uiCamera,
               ferrox::Ref<SpotNamePanelFactory> spotNamePanelFactory,
               ferrox::Ref<SpotEventFactory> spotEventFactory);

    // Returns null after logging an error when the location has no value, its region is not in the
    // table or there is no spot factory. A null that comes from the factory itself is passed on
    // without a log entry and is not added to the list.
    ferrox::Ref<System::Object> CreateMap(ferrox::Ref<ILocationViewModel> location);
    // Accepts a null spot, which CreateMap may have returned for the same location.
    void RemoveSpot(ferrox::Ref<System::Object> spot, std::int32_t index);
    void HandleSingleMove(UIIoC::Common::Views::NguiComponents::TouchDelta delta);
    void HandleDoubleMove(UIIoC::Common::Views::NguiComponents::TouchDelta a,
                          UIIoC::Common::Views::NguiComponents::TouchDelta b);
    // Turns the globe by a drag from prevDir to thisDir as seen from c; true when both rays hit.
    bool RotateGlobe(OndraEngine::Vector3 c, OndraEngine::Vector3 prevDir,
                     OndraEngine::Vector3 thisDir, float deltaTime);
    void ScheduleCentring();
    // Considers only spots that are a GlobeSpotEvent; other kinds in the list are passed over.
    // Does nothing without a view model or a target.
    void CentreOnLocation();
    // Works out both ends afresh on each call and keeps no result. CreateMap and RemoveSpot call
    // it after changing the list.
    void UpdateTrajectory();
    // Besides Update, Setup calls this for the first view and HandleDoubleMove after a pinch, so
    // it must not depend on a motion step having run just before.
    void PlaceCamera();
    // Writes absolute rotations, so a repeated call with the same angles does not turn the globe
    // further.
    void ApplyOrientation();

    const GlobeMotion& motion() const { return m_Motion; }
    // Gives write access to the live state: changed angles reach the joints at the next
    // ApplyOrientation, and a changed zoom is clamped at the next PlaceCamera.
    GlobeMotion& motion() { return m_Motion; }
    // Gives 0 before the list exists. The count can be lower than the number of maps, since a
    // location whose region is unknown has no spot.
    std::int32_t SpotCount() const;
    ferrox::Ref<System::Object> Spot(std::int32_t i) const;
    // Null until Wire has run, and also afterwards if the overlay is missing or held no active
    // button.
    ferrox::Ref<UIButton> helpButton() const { return _helpButton; }
    // The regions by id, as Awake kept them (the first of a duplicate id).
    std::size_t RegionCount() const { return _regionDict.size(); }

protected:
    // Each drag handler added here needs a matching removal in Unwire, or the provider would go on
    // calling the view.
    void Wire() override;
    // Tests each service before using it, so it also works for a view that was given only some of
    // them.
    void Unwire() override;
    // Runs the base version between saving the angles and stopping the ambient sound. The music
    // started by Setup is not stopped here.
    void OnDestroying() override;

private:
    // In a stored entry obj is not null, because Awake skips regions without one. The button may
    // be null and goes to the spot factory as it is.
    struct RegionDictEntity {
        ferrox::Ref<OndraEngine::GameObject> obj;
        ferrox::Ref<UIButton> but;
    };
    // Keyed by the UTF-8 text of the region id, so a lookup compares contents and not string
    // objects.
    std::unordered_map<std::string, RegionDictEntity> _regionDict;
    // The source of the globe's angles and zoom. The joints and the camera are written from it,
    // and their rotations are not read back as angles, so a turn applied directly to the
    // horizontal joint is overwritten at the next Update.
    GlobeMotion m_Motion;
};

void RegisterGlobe3DViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
