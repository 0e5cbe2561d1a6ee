/*
 * Drives a turnable, zoomable globe from a view model. Awake indexes the regions by id, Setup
 * stores the services, assigns the view model and prepares camera, light and sound, and Wire binds
 * the view model's locations to CreateMap and RemoveSpot, which maintain _spots. Drags and pinches
 * feed m_Motion; Update steps it, ApplyOrientation writes its angles to the joints, and
 * PlaceCamera derives the camera position from its zoom and refreshes the spots. Awake has to fill
 * the region table before the first location arrives. Unwire puts back the camera and input
 * settings that Setup changed, and OnDestroying saves the angles.
 */
#include "UI/Screens/Globe/Globe3DView.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "Game/Model/Play/QualityManager.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Scene/CameraSteering.h"
#include "engine-api/Physics/Physics.h"
#include "engine-api/Prefs/PlayerPrefs.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Utilities/Time.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector4.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <limits>

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

namespace {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Ngui = UIIoC::Common::Views::NguiComponents;
using OndraEngine::GameObject;
using OndraEngine::Quaternion;
using OndraEngine::Vector3;
using Steering = UIIoC::Game::Common::ICameraSteering;
using ViewRef = ferrox::Ref<Globe3DView>;
using GlobeSpotRef = ferrox::Ref<System::Object>;

class GlobeLogger : public Diagnostics::LoggerSingleton<GlobeLogger> {
public:
    static constexpr std::string_view kClassName = "Globe3DView";
    GlobeLogger() { SetLoggerName("Vorn.Tarnwick.UIIoC.Game.Globe.Globe3DView"); }
};

// A dynamic_cast of a null pointer gives null, so one test of the result covers both a service
// that was not passed and an object of another type. The two casts below work the same way. The
// pointer owns nothing: the Ref it came from has to outlive its use.
Steering* CameraOf(const ferrox::Ref<System::Object>& o) {
    return dynamic_cast<Steering*>(o.Get());
}

Ngui::IDragEventProvider* DragsOf(const ferrox::Ref<System::Object>& o) {
    return dynamic_cast<Ngui::IDragEventProvider*>(o.Get());
}

Audio::IAudioManager* AudioOf(const ferrox::Ref<System::Object>& o) {
    return dynamic_cast<Audio::IAudioManager*>(o.Get());
}

// Makes a new string on each call. In Str(...).Get() the temporary lives until the end of the full
// expression, so the raw pointer holds for that call and must not be stored.
ferrox::StringRef Str(const char* s) {
    return ferrox::NewString(s);
}

// A null string becomes an empty one, so a null id and an empty id meet under the same key in
// _regionDict.
std::string Utf8Of(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string();
}

void SetBehaviour(const ferrox::Ref<OndraEngine::Behaviour>& b, bool on) {
    if (b)
        b->set_enabled(on);
}

// The first button on an active object of the hierarchy, depth first.
ferrox::Ref<UIButton> FirstActiveButton(const ferrox::Ref<GameObject>& go) {
    // An inactive object ends the search for its whole subtree, so an active button under a hidden
    // parent is not found.
    if (!go || !go->get_activeSelf())
        return nullptr;
    // An object's own button wins over those of its children, which are tried in sibling order.
    if (auto button = go->GetComponent<UIButton>())
        return button;
    const auto t = go->get_transform();
    for (std::int32_t i = 0; i < t->get_childCount(); ++i)
        if (auto button = FirstActiveButton(t->GetChild(i)->get_gameObject()))
            return button;
    return nullptr;
}

void Turn(const ferrox::Ref<OndraEngine::Transform>& joint, Vector3 axis, float angle) {
    if (!joint)
        return;
    // The joint goes back to identity before it is rotated, which makes the angle absolute: two
    // calls with 30 leave it at 30, not at 60.
    joint->set_localRotation(Quaternion::identity());
    joint->RotateAxis(axis, angle);
}

} // namespace

// Stored in the globe's prefab as records of its region list.
FERROX_DESCRIBE(Region) {
    builder.AddFlags(ferrox::kClassSerializable);
    // The list that declares the fields in the header also records them here, so a field added
    // there needs no second entry.
    VORN_GLOBEREGION_FIELDS(FERROX_RECORD_FIELD)
}

VORN_DESCRIBE_SHELL_DELEGATE(SpotEventFactory)
VORN_DESCRIBE_SHELL_DELEGATE(SpotNamePanelFactory)

FERROX_DESCRIBE(Globe3DView) {
    VORN_GLOBE3DVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&Globe3DView::Awake>("Awake");
    builder.Def<&Globe3DView::Update>("Update");
}

// Defaults for the tunable fields. Setup copies the damping and the latitude limits into m_Motion,
// so changing these three fields after Setup does not alter the motion.
Globe3DView::Globe3DView()
    : lightCol(1.0f, 1.0f, 1.0f, 1.0f), fov(60.0f), dampingCoef(0.9f), maxLatitude(60.0f),
      minLatitude(-60.0f) {}

std::int32_t Globe3DView::SpotCount() const {
    return _spots ? _spots->get_Count() : 0;
}

// Makes no check of its own: _spots must exist and i must lie between 0 and SpotCount() - 1.
GlobeSpotRef Globe3DView::Spot(std::int32_t i) const {
    return _spots->get_Item(i);
}

void Globe3DView::Awake() {
    // Cleared first, so a further run rebuilds the table instead of reporting every region as a
    // duplicate. Without a region list the table stays empty, and CreateMap then turns down every
    // location.
    _regionDict.clear();
    if (!regions)
        return;
    for (std::int32_t i = 0; i < regions.Length(); ++i) {
        const ferrox::Ref<Region> region = regions[i];
        // A region without a highlight object is left out of the table; one without a button still
        // goes in, with a null but.
        if (!region || !region->obj)
            continue;
        const std::string id = Utf8Of(region->id);
        // A second region under one id is a fault of the content: the first one stays (both
        // hidden until a spot shows its region).
        if (!_regionDict.emplace(id, RegionDictEntity{region->obj, region->but}).second)
            VORN_LOG_ERROR(GlobeLogger, "A second region with the id '{0}' is left out.", id);
        region->obj->SetActive(false);
    }
}

void Globe3DView::Setup(ferrox::Ref<IGlobeViewModel> globe,
                        ferrox::Ref<System::Object> audioManager,
                        ferrox::Ref<System::Object> qualityManager,
                        ferrox::Ref<OndraEngine::Behaviour> colorCorrectionSettings,
                        ferrox::Ref<OndraEngine::Behaviour> bloomSettings,
                        ferrox::Ref<System::Object> cameraSteering,
                        ferrox::Ref<System::Object> dragEventProvider,
                        ferrox::Ref<UICamera> uiCamera,
                        ferrox::Ref<SpotNamePanelFactory> spotNamePanelFactory,
                        ferrox::Ref<SpotEventFactory> spotEventFactory) {
    // The services are stored before set_viewModel, because Wire reads _dragEventProvider and
    // _view2D, and CreateMap reads _spotEventFactory and _cameraSteering.
    _audioManager = std::move(audioManager);
    _colorCorrectionSettings = std::move(colorCorrectionSettings);
    _bloomSettings = std::move(bloomSettings);
    _cameraSteering = std::move(cameraSteering);
    _dragEventProvider = std::move(dragEventProvider);
    _uiCamera = std::move(uiCamera);
    _spotEventFactory = std::move(spotEventFactory);
    if (!_spots)
        _spots = SpotList::New();
    m_Motion.dampingCoef = dampingCoef;
    m_Motion.maxLatitude = maxLatitude;
    m_Motion.minLatitude = minLatitude;
    if (spotNamePanelFactory)
        _view2D = spotNamePanelFactory->Invoke();
    set_viewModel(std::move(globe));
    if (_uiCamera) {
        // The old thresholds are read before they are overwritten, so that Unwire can put them
        // back. A threshold of 1 lets a very small movement count as a drag.
        _mouseDragThreshold = _uiCamera->mouseDragThreshold;
        _touchDragThreshold = _uiCamera->touchDragThreshold;
        _uiCamera->mouseDragThreshold = 1.0f;
        _uiCamera->touchDragThreshold = 1.0f;
    }
    if (Ngui::IDragEventProvider* drags = DragsOf(_dragEventProvider))
        drags->EnableGenericEventProcessing();
    // The camera, then the sun.
    if (tranCameraZoomIn && tranCameraZoomOut)
        _cameraZoomDelta = tranCameraZoomIn->get_position() - tranCameraZoomOut->get_position();
    if (Steering* camera = CameraOf(_cameraSteering)) {
        camera->Reset();
        // The near plane is set before it is read, so the value kept for Unwire is 0.1, while the
        // field of view and the far plane are kept as Reset left them.
        camera->SetNearPlane(0.1f);
        _cameraVFov = camera->GetVFov();
        _cameraNear = camera->GetNearPlane();
        _cameraFar = camera->GetFarPlane();
        // Allows Unwire to write the three values back; without the flag it could write values
        // that were never read from a camera.
        _cameraRemembered = true;
        camera->SetVFov(fov);
        camera->SetNearPlane(0.001f);
        camera->SetFarPlane(10.0f);
    }
    if (lightPos && tranModelRoot) {
        // The direction points from the globe to the light: a light at (0, 3, 4) and a globe at
        // the origin give (0, 0.6, 0.8). It is worked out once, so moving lightPos later does not
        // change _LightDir.
        const Vector3 d =
            Vector3::Normalize(lightPos->get_position() - tranModelRoot->get_position());
        OndraEngine::Shader::SetGlobalVector(Str("_LightDir").Get(),
                                             OndraEngine::Vector4{d.x, d.y, d.z, 0.0f});
        OndraEngine::Shader::SetGlobalVector(
            Str("_LightCol").Get(),
            OndraEngine::Vector4{lightCol.r, lightCol.g, lightCol.b, lightCol.a});
    }
    // Tilts the globe by the angle m_Motion holds now. The saved angles are read further down and
    // reach the joints with the next ApplyOrientation.
    if (tranJointV && tranModelRoot)
        Turn(tranJointV, tranModelRoot->get_right(), m_Motion.angleV);
    PlaceCamera();
    // HasKey tells a missing entry from a saved 0; when nothing was saved, m_Motion keeps its own
    // angle.
    if (OndraEngine::PlayerPrefs::HasKey(Str(GLOBE_ANGLE_H).Get()))
        m_Motion.angleH = OndraEngine::PlayerPrefs::GetFloat(Str(GLOBE_ANGLE_H).Get());
    if (OndraEngine::PlayerPrefs::HasKey(Str(GLOBE_ANGLE_V).Get()))
        m_Motion.angleV = OndraEngine::PlayerPrefs::GetFloat(Str(GLOBE_ANGLE_V).Get());
    auto* quality = dynamic_cast<Tarnwick::Game::Play::IQualityManager*>(qualityManager.Get());
    // When the quality manager is missing or refuses, both effects are left as they are, not
    // switched off.
    if (quality && quality->CanUsePostProcess()) {
        SetBehaviour(_colorCorrectionSettings, true);
        SetBehaviour(_bloomSettings, true);
    }
    if (Audio::IAudioManager* audio = AudioOf(_audioManager)) {
        audio->PlayMusic(Str("Gameplay_PVE"));
        audio->PlayAmbientSound(Str("MapNoiseloop"));
        audio->PlaySound(Str("MapOpenButton"));
    }
}

void Globe3DView::Wire() {
    // The view model is used below without a null test, so it has to be set before Wire runs.
    const ferrox::Ref<IGlobeViewModel> vm = get_viewModel();
    const ViewRef self(this);
    // CreateMap adds to _spots without testing it, so the list has to exist before the collection
    // binding is made.
    if (!_spots)
        _spots = SpotList::New();
    if (Ngui::IDragEventProvider* drags = DragsOf(_dragEventProvider)) {
        drags->add_onSingleMove(
            Ngui::SingleMoveEvent::Create<&Globe3DView::HandleSingleMove>(self));
        drags->add_onDoubleMove(
            Ngui::DoubleMoveEvent::Create<&Globe3DView::HandleDoubleMove>(self));
    }
    using LocationVM = ferrox::Ref<ILocationViewModel>;
    // The placement and the last delegate do nothing: CreateMap itself adds the spot to _spots and
    // redraws the path, and RemoveSpot undoes both.
    AddBinding(Bindings::CreateCollectionBinding(
        vm->maps(),
        Bindings::ItemFactoryDelegate<LocationVM, GlobeSpotRef>::Create<&Globe3DView::CreateMap>(
            self),
        Bindings::ItemPlacementDelegate<GlobeSpotRef>::Static([](GlobeSpotRef, std::int32_t) {}),
        Bindings::ItemRemovalDelegate<GlobeSpotRef>::Create<&Globe3DView::RemoveSpot>(self),
        System::Action<>::Static([] {})));
    // The search sees active objects only, so the help button has to be active at this moment;
    // afterwards isHelpButtonVisible shows and hides it. If none is found, neither help binding is
    // made.
    _helpButton = FirstActiveButton(_view2D);
    if (_helpButton) {
        AddBinding(Bindings::UIButtonBinding::Create(
            _helpButton, System::Action<>::Create<&IGlobeViewModel::ShowHelp>(vm)));
        AddBinding(Bindings::ReadableBinding<bool>::New(
            System::Action<bool>::Bind(self,
                                       [](Globe3DView* v, bool on) {
                                           if (v->_helpButton)
                                               v->_helpButton->get_gameObject()->SetActive(on);
                                       }),
            vm->isHelpButtonVisible()));
    }
    // The delivered value is ignored: CentreOnLocation reads centerLocation again when it runs and
    // so works with the latest target.
    AddBinding(Bindings::ReadableBinding<LocationRefRef>::New(
        System::Action<LocationRefRef>::Bind(
            self, [](Globe3DView* v, LocationRefRef) { v->ScheduleCentring(); }),
        Readable<LocationRefRef>(vm->centerLocation())));
}

void Globe3DView::ScheduleCentring() {
    // Run at once, the centring would miss a target whose spot CreateMap has not added yet, as it
    // searches only _spots.
    Schedule(10, System::Action<>::Create<&Globe3DView::CentreOnLocation>(ViewRef(this)));
}

void Globe3DView::Unwire() {
    // Both effects go off here whether or not Setup turned them on.
    SetBehaviour(_colorCorrectionSettings, false);
    SetBehaviour(_bloomSettings, false);
    if (Steering* camera = CameraOf(_cameraSteering); camera && _cameraRemembered) {
        camera->SetVFov(_cameraVFov);
        camera->SetNearPlane(_cameraNear);
        camera->SetFarPlane(_cameraFar);
    }
    if (_view2D) {
        OndraEngine::Object::Destroy(_view2D.Get());
        // Dropping the reference keeps a second Unwire from destroying the overlay again and
        // CreateMap from handing out its transform.
        _view2D = nullptr;
    }
    const ViewRef self(this);
    if (Ngui::IDragEventProvider* drags = DragsOf(_dragEventProvider)) {
        drags->DisableGenericEventProcessing();
        // These delegates are new objects, so the removal relies on matching the added ones by
        // target and method. Both sides have to name the same view and handler.
        drags->remove_onSingleMove(
            Ngui::SingleMoveEvent::Create<&Globe3DView::HandleSingleMove>(self));
        drags->remove_onDoubleMove(
            Ngui::DoubleMoveEvent::Create<&Globe3DView::HandleDoubleMove>(self));
    }
    if (_uiCamera) {
        _uiCamera->mouseDragThreshold = _mouseDragThreshold;
        _uiCamera->touchDragThreshold = _touchDragThreshold;
    }
}

void Globe3DView::OnDestroying() {
    // Only the two angles are kept between visits; the zoom is not written.
    OndraEngine::PlayerPrefs::SetFloat(Str(GLOBE_ANGLE_H).Get(), m_Motion.angleH);
    OndraEngine::PlayerPrefs::SetFloat(Str(GLOBE_ANGLE_V).Get(), m_Motion.angleV);
    OndraEngine::PlayerPrefs::Save();
    UIIoC::Common::Views::FerroxBehaviourView<IGlobeViewModel>::OnDestroying();
    if (Audio::IAudioManager* audio = AudioOf(_audioManager))
        audio->StopAmbientSound();
}

void Globe3DView::ApplyOrientation() {
    // The tilt axis comes from tranModelRoot. Without it the vertical joint keeps its last
    // rotation, while the horizontal one still turns.
    if (tranModelRoot)
        Turn(tranJointV, tranModelRoot->get_right(), m_Motion.angleV);
    Turn(tranJointH, Vector3::up(), m_Motion.angleH);
}

void Globe3DView::Update() {
    // The order matters: PlaceCamera tells the spots to update their positions, and by then the
    // joints have to hold this frame's angles.
    m_Motion.Step(OndraEngine::Time::get_deltaTime());
    ApplyOrientation();
    PlaceCamera();
}

void Globe3DView::PlaceCamera() {
    // Clamped before any use, so a zoom changed by a pinch or through motion() is brought into
    // range first.
    m_Motion.ClampZoom();
    Steering* camera = CameraOf(_cameraSteering);
    if (camera && tranCameraZoomOut) {
        // A progress of 0 gives the zoomed-out position and 1 the zoomed-in one. With these at z =
        // -4 and z = -2 the delta is 2, so a progress of 0.5 puts the camera at z = -3.
        const Vector3 c =
            tranCameraZoomOut->get_position() + _cameraZoomDelta * m_Motion.zoomProgress;
        camera->SetWorldPosition(c);
        if (tranCameraTarget) {
            const Vector3 f = tranCameraTarget->get_position() - c;
            // The up vector is perpendicular to both the view direction and the world's x axis: a
            // view along (0, 0, 1) gives (0, 1, 0). A view along x itself would give a zero
            // vector, so the target must not lie in that direction from the camera.
            camera->SetWorldRotation(
                Quaternion::LookRotation(f, Vector3::Cross(f, Vector3{1.0f, 0.0f, 0.0f})));
        }
    }
    if (_spots)
        for (std::int32_t i = 0; i < _spots->get_Count(); ++i)
            if (auto* spot = dynamic_cast<IGlobeSpot*>(_spots->get_Item(i).Get())) {
                // The spots are refreshed even when there is no camera to place.
                spot->UpdatePosition();
                spot->SetMapZoomProgress(m_Motion.zoomProgress);
            }
    // Aiming at its own position plus the camera's forward direction turns tranLimbo parallel to
    // the view. This comes after the camera was rotated and so uses the new direction.
    if (tranLimbo && camera)
        tranLimbo->LookAt(tranLimbo->get_position() + camera->GetForwardDirection(), Vector3::up());
}

void Globe3DView::HandleSingleMove(Ngui::TouchDelta delta) {
    const ferrox::Ref<IGlobeViewModel> vm = get_viewModel();
    Steering* camera = CameraOf(_cameraSteering);
    // With scrolling disabled the move is dropped, but Update still steps whatever motion is under
    // way.
    if (!vm || !camera || !vm->isScrollEnabled()->get_value())
        return;
    // The touched points on the near plane: at no distance from the camera every screen point
    // would be the camera's own position, and no ray would leave it.
    const Vector3 c = camera->GetWorldPosition();
    const float near = camera->GetNearPlane();
    const Vector3 prevDir =
        camera->ScreenToWorldPosition(Vector3{delta.prevPos.x, delta.prevPos.y, near}) - c;
    const Vector3 thisDir =
        camera->ScreenToWorldPosition(Vector3{delta.thisPos.x, delta.thisPos.y, near}) - c;
    RotateGlobe(c, prevDir, thisDir, OndraEngine::Time::get_deltaTime());
}

bool Globe3DView::RotateGlobe(Vector3 c, Vector3 prevDir, Vector3 thisDir, float deltaTime) {
    if (!tranJointH)
        return false;
    // Only bit 31 is set, so the rays can hit nothing but colliders on that layer.
    const std::int32_t mask = 1 << LAYER_ID;
    const float far = std::numeric_limits<float>::infinity();
    OndraEngine::RaycastHit first{}, second{};
    // Both rays have to hit: if either touch point lies off the globe, the step is dropped and
    // m_Motion stays as it was.
    if (!OndraEngine::Physics::RaycastFrom(c, prevDir, &first, far, mask) ||
        !OndraEngine::Physics::RaycastFrom(c, thisDir, &second, far, mask))
        return false;
    const Vector3 joint = tranJointH->get_position();
    // Both hits are taken relative to the joint and turned into its own frame, so Drag compares
    // them in the same terms at whatever angle the joint stands.
    const Vector3 la = tranJointH->InverseTransformDirection(first.get_point() - joint);
    const Vector3 lb = tranJointH->InverseTransformDirection(second.get_point() - joint);
    // Feeds the motion only; the joints turn at the next ApplyOrientation.
    m_Motion.Drag(la, lb, deltaTime);
    return true;
}

void Globe3DView::HandleDoubleMove(Ngui::TouchDelta a, Ngui::TouchDelta b) {
    // Unlike a drag, a pinch does not depend on isScrollEnabled. The camera moves at once, without
    // waiting for Update.
    m_Motion.Pinch(TouchStep{a.thisPos, a.prevPos}, TouchStep{b.thisPos, b.prevPos});
    PlaceCamera();
}

void Globe3DView::CentreOnLocation() {
    const ferrox::Ref<IGlobeViewModel> vm = get_viewModel();
    if (!vm || !_spots)
        return;
    const LocationRefRef target = vm->centerLocation()->get_value();
    if (!target)
        return;
    // The target is matched by object identity, so another LocationRef with an equal id does not
    // count. The first match ends the search; with none, the globe keeps its orientation.
    for (std::int32_t i = 0; i < _spots->get_Count(); ++i)
        if (auto* spot = dynamic_cast<GlobeSpotEvent*>(_spots->get_Item(i).Get()))
            if (spot->GetLocation().Get() == target.Get()) {
                m_Motion.CentreOn(spot->geoLat(), spot->geoLon());
                ApplyOrientation();
                return;
            }
}

GlobeSpotRef Globe3DView::CreateMap(ferrox::Ref<ILocationViewModel> location) {
    // A null location or an empty readable leaves l null. The lookup then runs with an empty id,
    // and the test of l below rejects the location whatever was found.
    const LocationRefRef l = location ? location->location()->get_value() : LocationRefRef();
    const std::string regionId = l ? Utf8Of(l->regionId) : std::string();
    const auto found = _regionDict.find(regionId);
    // A location whose region the globe lacks gets no spot; the others still show.
    if (!l || found == _regionDict.end() || !_spotEventFactory) {
        VORN_LOG_ERROR(GlobeLogger,
                       "No region '{0}' on the globe for the location '{1}': it has no spot.",
                       regionId, l ? Utf8Of(l->id) : std::string());
        return nullptr;
    }
    GlobeSpotRef spot = _spotEventFactory->Invoke(
        location, found->second.obj, globeSpotsRoot, tranModelRoot,
        _view2D ? _view2D->get_transform() : ferrox::Ref<OndraEngine::Transform>(), _cameraSteering,
        ferrox::Ref<System::Object>(get_viewModel()), found->second.but);
    if (spot)
        _spots->Add(spot);
    UpdateTrajectory();
    return spot;
}

// The index goes unused because _spots has no entry for a location that got no spot. If B of the
// maps A, B, C has no region, C is at 2 in maps but at 1 in _spots, so the spot is removed by
// reference.
void Globe3DView::RemoveSpot(GlobeSpotRef spot, std::int32_t) {
    if (!spot)
        return;
    // Taken out of the list before its object is destroyed, so UpdateTrajectory and PlaceCamera no
    // longer reach it.
    _spots->Remove(spot);
    if (auto* s = dynamic_cast<IGlobeSpot*>(spot.Get()))
        if (auto go = s->GetGameObject())
            OndraEngine::Object::Destroy(go.Get());
    UpdateTrajectory();
}

// Looks for two ends among the unlocked spots: the current location, which must have its
// open-location key in PlayerPrefs, and one that lacks such a key. The first complete pair is
// drawn, so list order decides. With A current and B and C lacking the key, the order A, B, C
// draws A to B and never reaches C; the order B, C, A draws A to C, since C has replaced B by the
// time A is found.
void Globe3DView::UpdateTrajectory() {
    if (!trajectory || !_spots)
        return;
    GlobeSpotEvent* current = nullptr;
    GlobeSpotEvent* newest = nullptr;
    for (std::int32_t i = 0; i < _spots->get_Count(); ++i) {
        auto* spot = dynamic_cast<GlobeSpotEvent*>(_spots->get_Item(i).Get());
        // A destroyed object can still be referenced by the list, so it is tested before its state
        // is read.
        if (!spot || !OndraEngine::IsAlive(ferrox::Ref<GlobeSpotEvent>(spot)) ||
            !spot->IsUnlocked())
            continue;
        const std::string id = Utf8Of(spot->GetLocationID());
        if (OndraEngine::PlayerPrefs::HasKey(
                ferrox::NewString(GlobeSpotEvent::GetOpenLocationKey(id)).Get())) {
            // A spot that has its key but is not the current location serves as neither end.
            if (GlobeSpotEvent::IsCurrentLocation(id))
                current = spot;
        } else {
            newest = spot;
        }
        // If a marker is missing the loop goes on, as a later spot may still complete a pair.
        if (current && newest && current != newest && current->lockedMarkerTransform &&
            newest->lockedMarkerTransform) {
            // The mesh is drawn in the path's own frame, which turns with the globe: the ends go
            // in as seen from there (the path's own position its origin), so a path rebuilt while
            // the globe is turned still meets its markers. Unturned and unscaled, these are the
            // world positions relative to the path's position.
            const auto path = trajectory->get_transform();
            trajectory->Build(path->InverseTransformPoint(
                                  current->lockedMarkerTransform->get_transform()->get_position()),
                              path->InverseTransformPoint(
                                  newest->lockedMarkerTransform->get_transform()->get_position()),
                              Vector3{0.0f, 0.0f, 0.0f});
            return;
        }
    }
    // Without a complete pair a path drawn earlier is removed, so it does not stay behind after a
    // spot has gone.
    trajectory->Clear();
}

void RegisterGlobe3DViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Region>(image, kGlobeNamespace);
    ferrox::RegisterClass<SpotEventFactory>(image, kGlobeNamespace);
    ferrox::RegisterClass<SpotNamePanelFactory>(image, kGlobeNamespace);
    ferrox::RegisterClass<Globe3DView>(image, kGlobeNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
