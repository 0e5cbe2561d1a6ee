/*
 * Shows each location on the globe as a marker with an info panel, a tag on the globe and a tag at
 * the outline. Two paths drive a spot: Update polls the rules and the stored preferences, switches
 * markers and advances the flashing, while UpdatePosition compares the spot's direction with the
 * camera and places, fades and scales the parts. They share the visibility and flashing
 * coefficients, so what one computes the other shows. Awake and Setup must come before both, since
 * they supply the angle limits, the services and the original scales. A tap ends in GoToMap, which
 * opens the map or the region-locked dialog.
 */
#include "UI/Screens/Globe/GlobeSpots.h"

#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Screens/Globe/GlobeMotion.h"
#include "UI/Shell/Scene/CameraSteering.h"
#include "UI/Widgets/EventDelegate.h"
#include "engine-api/Prefs/PlayerPrefs.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

namespace {

namespace M = Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
using OndraEngine::GameObject;
using OndraEngine::Quaternion;
using OndraEngine::Vector3;
using Steering = UIIoC::Game::Common::ICameraSteering;

// The steering is stored as a plain object and cast on each use. Null or an object of another type
// gives null, which the callers take as having no camera and skip their work.
Steering* SteeringOf(const ferrox::Ref<System::Object>& o) {
    return dynamic_cast<Steering*>(o.Get());
}

IGlobeSpotInfo* InfoOf(const ferrox::Ref<System::Object>& o) {
    return dynamic_cast<IGlobeSpotInfo*>(o.Get());
}

// A missing location or id gives an empty string, so names and keys can be built without a check.
std::string IdOf(const LocationRefRef& location) {
    return location && location->id ? location->id->ToUtf8() : std::string();
}

ferrox::StringRef Key(const std::string& key) {
    return ferrox::NewString(key);
}

void SetOn(const ferrox::Ref<GameObject>& go, bool on) {
    if (go)
        go->SetActive(on);
}

// The placement of an overlay element over the 3D camera (shared by the panel and the tag).
template <class Info>
void InitSteering(Info& info, ferrox::Ref<System::Object> steering, UIRoot* root) {
    info._transform = info.get_transform();
    info._cameraSteering = std::move(steering);
    Steering* s = SteeringOf(info._cameraSteering);
    // Without a steering the offset and scale are left as they were; PlaceAt makes the same test
    // and then does not use them.
    if (!s)
        return;
    const float w = s->GetPixelW(), h = s->GetPixelH(), a = s->GetAspect();
    // Overlay units come from the root's manual height; without a root the pixel height stands in,
    // which makes the vertical scale 1.
    const float H = root ? static_cast<float>(root->manualHeight) : h;
    info._worldToScreenOffset = Vector3{-w / 2.0f, -h / 2.0f, 0.0f};
    // On a 1920 by 1080 screen with a manual height of 720 both factors are 640 / 960 = 360 / 540
    // = 0.667.
    info._scaleCoef = Vector3{(H / 2.0f) * a / (w / 2.0f), (H / 2.0f) / (h / 2.0f), 0.0f};
}

// World position to screen pixels, then to an origin at the screen's middle, then to overlay
// units. In the 1920 by 1080 example the pixel (1920, 1080) becomes (960, 540) and ends at (640,
// 360). Depth is dropped, so the element stays in the overlay's plane.
template <class Info> void PlaceAt(Info& info, Vector3 pos) {
    Steering* s = SteeringOf(info._cameraSteering);
    if (!s || !info._transform)
        return;
    const Vector3 p = s->WorldToScreenPosition(pos) + info._worldToScreenOffset;
    info._transform->set_localPosition(
        Vector3{p.x * info._scaleCoef.x, p.y * info._scaleCoef.y, 0.0f});
}

// Empty entries of the prefab's list are skipped.
void SetAlphas(const UIWidgets& widgets, float alpha) {
    if (!widgets)
        return;
    for (std::int32_t i = 0; i < widgets.Length(); ++i)
        if (widgets[i])
            widgets[i]->set_alpha(alpha);
}

// The rotation is reset first, which makes the angle absolute. Without the reset, calls on
// successive frames would add up and the element would spin.
template <class Info> void TurnTo(Info& info, float angle) {
    const ferrox::Ref<OndraEngine::Transform> t = info.get_transform();
    t->set_localRotation(Quaternion::identity());
    t->Rotate(Vector3{0.0f, 0.0f, angle});
}

M::Rules::PlayRules* RulesOf(const ferrox::Ref<System::Object>& o) {
    return dynamic_cast<M::Rules::PlayRules*>(o.Get());
}

// A missing list, an empty entry or a renderer without a material is passed over, so a partly
// filled prefab still colours the rest.
void ColourRenderers(const MeshRenderers& list, const char* property, OndraEngine::Color colour) {
    if (!list)
        return;
    for (std::int32_t i = 0; i < list.Length(); ++i)
        if (list[i])
            if (auto material = list[i]->get_material())
                material->SetColor(ferrox::NewString(property).Get(), colour);
}

} // namespace

FERROX_DESCRIBE(IDummyViewModel) {}
FERROX_DESCRIBE(IGlobeSpotInfo) {}
FERROX_DESCRIBE(IGlobeSpot) {}

// ---- the info panel

FERROX_DESCRIBE(GlobeSpotInfoEvent) {
    builder.AddInterface(ferrox::ClassOf<IGlobeSpotInfo>());
    VORN_GLOBESPOTINFOEVENT_FIELDS(FERROX_RECORD_FIELD)
}

// The panel and the tag forward to the same templates, so a change to the placement rule reaches
// both.
void GlobeSpotInfoEvent::InitCameraSteering(ferrox::Ref<System::Object> steering, UIRoot* root) {
    InitSteering(*this, std::move(steering), root);
}
void GlobeSpotInfoEvent::SetVisibility(bool isVisible) {
    get_gameObject()->SetActive(isVisible);
}
// The value is an opacity, despite the method's name: UpdatePosition passes 1 for a spot that
// faces the camera fully.
void GlobeSpotInfoEvent::SetTransparency(float alpha) {
    SetAlphas(hideElements, alpha);
}
void GlobeSpotInfoEvent::SetScaleFactor(float f) {
    get_transform()->set_localScale(Vector3{f, f, f});
}
void GlobeSpotInfoEvent::SetWorldPosition(Vector3 pos) {
    PlaceAt(*this, pos);
}
void GlobeSpotInfoEvent::Rotate(float angle) {
    TurnTo(*this, angle);
}

// The name is written once, in capitals, and is not bound: a later change of the view model's name
// does not reach the text, whereas the lock state and the location follow through the bindings in
// Wire.
void GlobeSpotInfoEvent::Setup(ferrox::Ref<ILocationViewModel> vm,
                               ferrox::Ref<System::Object> cameraSteering, UIRoot* uiRoot) {
    InitCameraSteering(std::move(cameraSteering), uiRoot);
    if (eventNameText && vm) {
        const ferrox::StringRef name = vm->name()->get_value();
        eventNameText->set_nonLocalizedText(name ? System::Strings::ToUpperInvariant(name.Get())
                                                 : ferrox::NewString(""));
    }
}

// Binds the two values that may change while the panel lives. The lambdas get the panel as their
// bound target, so they need no captured state.
void GlobeSpotInfoEvent::Wire() {
    namespace Bindings = UIIoC::Common::Views::Bindings;
    const ferrox::Ref<ILocationViewModel> vm = get_viewModel();
    const ferrox::Ref<GlobeSpotInfoEvent> self(this);
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Bind(self, [](GlobeSpotInfoEvent* v, bool l) { v->SetLockness(l); }),
        vm->isLocked()));
    AddBinding(Bindings::ReadableBinding<LocationRefRef>::New(
        System::Action<LocationRefRef>::Bind(
            self, [](GlobeSpotInfoEvent* v, LocationRefRef l) { v->ShowLocation(std::move(l)); }),
        vm->location()));
}

// One of the two groups is on at a time; a group the prefab lacks is skipped.
void GlobeSpotInfoEvent::SetLockness(bool locked) {
    SetOn(lockGroup, locked);
    SetOn(unlockGroup, !locked);
}

void GlobeSpotInfoEvent::ShowLocation(LocationRefRef location) {
    // The tutorial's arrow finds a location's panel by this name.
    if (arrowDummy)
        arrowDummy->set_name(Key(IdOf(location) + "GlobeItem_ArrowDummy").Get());
}

// ---- the edge tag

FERROX_DESCRIBE(GlobeSpotInfoTag) {
    builder.AddInterface(ferrox::ClassOf<IGlobeSpotInfo>());
    VORN_GLOBESPOTINFOTAG_FIELDS(FERROX_RECORD_FIELD)
}

void GlobeSpotInfoTag::InitCameraSteering(ferrox::Ref<System::Object> steering, UIRoot* root) {
    InitSteering(*this, std::move(steering), root);
}
void GlobeSpotInfoTag::SetVisibility(bool isVisible) {
    get_gameObject()->SetActive(isVisible);
}
void GlobeSpotInfoTag::SetTransparency(float alpha) {
    SetAlphas(hideElements, alpha);
}
void GlobeSpotInfoTag::SetScaleFactor(float f) {
    get_transform()->set_localScale(Vector3{f, f, f});
}
void GlobeSpotInfoTag::SetWorldPosition(Vector3 pos) {
    PlaceAt(*this, pos);
}
void GlobeSpotInfoTag::Rotate(float angle) {
    TurnTo(*this, angle);
}

// The tag has no view model. Its colour comes from GlobeSpotEvent::SetLockness, which calls
// SetType on it.
void GlobeSpotInfoTag::Setup(ferrox::Ref<System::Object> cameraSteering, UIRoot* uiRoot) {
    InitCameraSteering(std::move(cameraSteering), uiRoot);
}

// One frame is switched on and the other two off in the same call, so the order of earlier calls
// does not matter. A value outside the three leaves the frames as they are.
void GlobeSpotInfoTag::SetType(GlobeSpotInfoTagColor col) {
    switch (col) {
    case GlobeSpotInfoTagColor::Red:
    case GlobeSpotInfoTagColor::Blue:
    case GlobeSpotInfoTagColor::Yellow:
        SetOn(redFrame, col == GlobeSpotInfoTagColor::Red);
        SetOn(blueFrame, col == GlobeSpotInfoTagColor::Blue);
        SetOn(yelowFrame, col == GlobeSpotInfoTagColor::Yellow);
        return;
    }
}

// ---- a spot

FERROX_DESCRIBE(GlobeSpot) {
    builder.AddInterface(ferrox::ClassOf<IGlobeSpot>());
    VORN_GLOBESPOT_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&GlobeSpot::Awake>("Awake");
}

GlobeSpot::GlobeSpot()
    : minScale(0.3f), partVisibleAngle(80.0f), fullVisibleAngle(60.0f), _zoomScaleCoef(1.0f),
      _visibleScaleCoef(1.0f), _invertScaleCoef(0.0f), _flashingCoef(1.0f) {}

// The limits are turned into cosines once, because UpdatePosition compares them with a dot
// product. The defaults of 80 and 60 degrees give 0.174 and 0.5; the larger angle has the smaller
// cosine. A later change of the angles has no effect until this runs again.
void GlobeSpot::Awake() {
    _partVisibleAngleCos = CosDegrees(partVisibleAngle);
    _fullVisibleAngleCos = CosDegrees(fullVisibleAngle);
}

void GlobeSpot::SetupImpl(ferrox::Ref<System::Object> steering,
                          ferrox::Ref<OndraEngine::Transform> modelRoot,
                          ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> tag,
                          float geoLat, float geoLon) {
    _steering = std::move(steering);
    _modelRoot = std::move(modelRoot);
    _info = std::move(info);
    _tag = std::move(tag);
    _geoLat = geoLat;
    _geoLon = geoLon;
    // Rotate adds to the rotation the spot already has, so this must run once per spot; a second
    // run would move it away from its coordinates.
    get_transform()->Rotate(Vector3{0.0f, -geoLon, geoLat});
    // The original scales are taken before ScaleImpl first overwrites them, as later scaling
    // starts from these values.
    if (markerTransform)
        _initialScaleMain = markerTransform->get_localScale();
    if (tagTransform)
        _initialScaleInvert = tagTransform->get_localScale();
}

void GlobeSpot::CalcScaleCoefs(float dot) {
    const SpotVisibility v = SpotVisibility::For(dot, _partVisibleAngleCos, _fullVisibleAngleCos);
    _visibleScaleCoef = v.visibleScaleCoef;
    _invertScaleCoef = v.invertScaleCoef;
    _isTagVisible = v.isTagVisible;
}

// Going by the angle between the spot's outward direction and the camera, with the default limits:
// up to 60 degrees the panel is full, from there to 80 it fades and shrinks, from 80 to 90 just
// the tag on the globe is left, and from 90 on the tag at the outline takes over. Without a
// steering or an infoTransform nothing is updated, scaling included.
void GlobeSpot::UpdatePosition() {
    Steering* steering = SteeringOf(_steering);
    if (!steering || !infoTransform)
        return;
    const Vector3 c = steering->GetWorldPosition();
    const Vector3 at = infoTransform->get_position();
    // The right axis of infoTransform serves as the outward direction. At 70 degrees the dot is
    // 0.342 and the visible coefficient (0.342 - 0.174) / 0.326, about 0.52.
    const float dot = Vector3::Dot(infoTransform->get_right(), Vector3::Normalize(c - at));
    CalcScaleCoefs(dot);
    if (IGlobeSpotInfo* info = InfoOf(_info)) {
        if (dot > _partVisibleAngleCos) {
            // The position is set before the panel is switched on, so it does not appear at its
            // former place.
            info->SetWorldPosition(at);
            info->SetVisibility(true);
            info->SetTransparency(_visibleScaleCoef);
            info->SetScaleFactor(_visibleScaleCoef);
        } else {
            info->SetVisibility(false);
        }
    }
    if (IGlobeSpotInfo* tag = InfoOf(_tag)) {
        tag->SetTransparency(_flashingCoef);
        // _isTagVisible speaks of the tag on the globe. The tag at the outline is its opposite, so
        // the two are not shown together.
        if (_isTagVisible) {
            tag->SetVisibility(false);
        } else if (_modelRoot && edgeTagTransform) {
            const Vector3 centre = _modelRoot->get_position();
            const Vector3 w = edgeTagTransform->get_position() - centre;
            const EdgeTag edge = EdgeTagOf(c - centre, w, steering->GetForwardDirection());
            tag->SetVisibility(true);
            // Keeps the distance that edgeTagTransform has from the centre and changes just the
            // direction, which moves the tag from behind the globe onto its outline.
            tag->SetWorldPosition(centre + edge.direction * w.magnitude());
            tag->Rotate(edge.angle);
        }
    }
    // Comes last because it uses the coefficients computed above.
    ScaleImpl();
}

void GlobeSpot::SetMapZoomProgress(float progress) {
    // Progress 0 gives 1 and progress 1 gives minScale; with the default of 0.3, half way gives
    // 0.65.
    _zoomScaleCoef = 1.0f - progress * (1.0f - minScale);
    ScaleImpl();
}

// Scales from the stored originals and not from the current scale, so repeated calls do not
// compound. The marker shrinks as the spot turns away while the tag on the globe grows, since the
// two use opposite coefficients.
void GlobeSpot::ScaleImpl() {
    if (markerTransform)
        markerTransform->set_localScale(_initialScaleMain * (_zoomScaleCoef * _visibleScaleCoef));
    if (!tagTransform)
        return;
    if (!_isTagVisible) {
        tagTransform->get_gameObject()->SetActive(false);
        return;
    }
    tagTransform->get_gameObject()->SetActive(true);
    tagTransform->set_localScale(_initialScaleInvert * (_zoomScaleCoef * _invertScaleCoef));
    if (Steering* steering = SteeringOf(_steering)) {
        // The line from the camera to the tag, in the tag's own space. Its x part is dropped
        // because a turn about x cannot change it. The signed angle from up to that line is 90 for
        // (0, 0, 1) and -90 for (0, 0, -1). As the space is the tag's current one, a tag that is
        // already aligned gets an angle of 0.
        Vector3 l = tagTransform->InverseTransformDirection(tagTransform->get_position() -
                                                            steering->GetWorldPosition());
        l.x = 0.0f;
        l = Vector3::Normalize(l);
        const Vector3 up = Vector3::up();
        float a = Vector3::Angle(l, up);
        if (Vector3::Dot(Vector3::Cross(l, up), Vector3{1.0f, 0.0f, 0.0f}) > 0.0f)
            a = -a;
        tagTransform->RotateAxis(Vector3{1.0f, 0.0f, 0.0f}, a);
    }
    // Empty entries of the prefab's list are skipped.
    if (tagRenderers)
        for (std::int32_t i = 0; i < tagRenderers.Length(); ++i)
            if (tagRenderers[i])
                if (auto material = tagRenderers[i]->get_material())
                    material->SetFloat(ferrox::NewString("_Alpha").Get(), _flashingCoef);
}

// ---- a location's spot

FERROX_DESCRIBE(GlobeSpotEvent) {
    VORN_GLOBESPOTEVENT_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&GlobeSpotEvent::Update>("Update");
}

// The speed is in radians per second, so a default wave lasts 2π / 4, about 1.57 seconds. The
// colour's own alpha is not used: the wave replaces it.
GlobeSpotEvent::GlobeSpotEvent()
    : flashingLowBound(0.2f), flashingSpeed(4.0f), flashingColor(1.0f, 1.0f, 1.0f, 1.0f) {}

// What counts is whether this key exists, not its value: Setup takes a location without it as
// never opened.
std::string GlobeSpotEvent::GetOpenLocationKey(const std::string& id) {
    return "LOCATION_OPENING_" + id;
}

// Answers for an id without needing a spot; with no stored location the answer is false.
bool GlobeSpotEvent::IsCurrentLocation(const std::string& id) {
    const ferrox::StringRef key = Key(GetCurrentLocationKey());
    if (!OndraEngine::PlayerPrefs::HasKey(key.Get()))
        return false;
    const ferrox::StringRef current = OndraEngine::PlayerPrefs::GetStringOrEmpty(key.Get());
    return current && current->ToUtf8() == id;
}

ferrox::StringRef GlobeSpotEvent::GetLocationID() const {
    return _location ? ferrox::StringRef(_location->id) : ferrox::StringRef();
}

// The same question for this spot, asked on each Update. The key is therefore kept after its first
// use and the ids are compared as views, without building strings.
bool GlobeSpotEvent::ReadCurrent() {
    if (!_currentKey)
        _currentKey = Key(GetCurrentLocationKey());
    if (!_location || !_location->id || !OndraEngine::PlayerPrefs::HasKey(_currentKey.Get()))
        return false;
    const ferrox::StringRef current = OndraEngine::PlayerPrefs::GetStringOrEmpty(_currentKey.Get());
    return current && current->View() == _location->id->View();
}

// Without rules or a location the spot counts as locked.
bool GlobeSpotEvent::ReadUnlocked() {
    M::Rules::PlayRules* rules = RulesOf(_playInfo);
    return rules && _location && rules->IsLocationUnlocked(_location);
}

// The order matters: the fields are stored first because SetupImpl reads the location's
// coordinates and SetLockness needs the tag that SetupImpl stores. A missing location is put at
// latitude and longitude 0.
void GlobeSpotEvent::Setup(LocationRefRef location, ferrox::Ref<GameObject> region,
                           ferrox::Ref<System::Action<>> goToMap,
                           ferrox::Ref<System::Action<>> goToRegionLocked,
                           ferrox::Ref<System::Object> playInfo,
                           ferrox::Ref<System::Object> steering,
                           ferrox::Ref<OndraEngine::Transform> modelRoot,
                           ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> tag,
                           ferrox::Ref<UIButton> clickArea) {
    _clickArea = std::move(clickArea);
    _region = std::move(region);
    _goToMap = std::move(goToMap);
    _goToRegionLocked = std::move(goToRegionLocked);
    _playInfo = std::move(playInfo);
    _location = std::move(location);
    SetupImpl(std::move(steering), std::move(modelRoot), std::move(info), std::move(tag),
              _location ? _location->latitude : 0.0f, _location ? _location->longitude : 0.0f);
    const ferrox::Ref<GlobeSpotEvent> self(this);
    // The spot's button on the globe and the click area passed in both lead to GoToMap; either may
    // be absent.
    for (const auto& b : {button, _clickArea})
        if (b)
            EventDelegate::Add(b->OnClickList().Get(),
                               System::Action<>::Create<&GlobeSpotEvent::GoToMap>(self));
    // Both states are read before SetLockness, which works from the stored flags and asks neither
    // the rules nor the preferences.
    _isUnlocked = ReadUnlocked();
    _isCurrent = ReadCurrent();
    SetLockness();
    _isFlashing = !OndraEngine::PlayerPrefs::HasKey(Key(GetOpenLocationKey(IdOf(_location))).Get());
    // Named after its location, as the info panel's arrow point is: a player's tap (and a test's)
    // finds the spot of a place by its name.
    get_gameObject()->set_name(Key(IdOf(_location) + "GlobeSpot").Get());
}

// Locked shows the locked marker and a red tag, unlocked and current the active marker and a blue
// tag, otherwise unlocked the plain marker and a yellow tag. Being current counts only together
// with being unlocked, so a stored location that is locked still looks locked. The region is shown
// for unlocked locations alone.
void GlobeSpotEvent::SetLockness() {
    auto* tag = dynamic_cast<GlobeSpotInfoTag*>(_tag.Get());
    const bool current = _isUnlocked && _isCurrent;
    SetOn(lockedMarkerTransform, !_isUnlocked);
    if (markerTransform)
        markerTransform->get_gameObject()->SetActive(_isUnlocked && !current);
    SetOn(activeMarkerTransform, current);
    if (tag)
        tag->SetType(!_isUnlocked ? GlobeSpotInfoTagColor::Red
                     : current    ? GlobeSpotInfoTagColor::Blue
                                  : GlobeSpotInfoTagColor::Yellow);
    SetOn(_region, _isUnlocked);
}

// While the exclusion for globe regions is set, a tap does nothing unless the location's id is in
// its except list; with no list each location is blocked. This comes before the lock test, so the
// region-locked dialog is held back too.
void GlobeSpotEvent::GoToMap() {
    const std::string id = IdOf(_location);
    if (M::Rules::PlayRules* rules = RulesOf(_playInfo))
        if (auto lock = rules->GetExclusions()->Get<Ex::Game_LockAllGlobeRegions>()) {
            bool excepted = false;
            if (lock->except)
                for (std::int32_t i = 0; i < lock->except->get_Count(); ++i) {
                    const ferrox::StringRef e = lock->except->get_Item(i);
                    excepted = excepted || (e && e->ToUtf8() == id);
                }
            if (!excepted)
                return;
        }
    if (_isUnlocked) {
        // Marks the location as opened and as the current one, and saves before the map is opened,
        // so both are stored whatever the navigation does next. A tap on a locked location writes
        // nothing.
        OndraEngine::PlayerPrefs::SetInt(Key(GetOpenLocationKey(id)).Get(), 0);
        OndraEngine::PlayerPrefs::SetString(Key(GetCurrentLocationKey()).Get(), Key(id).Get());
        OndraEngine::PlayerPrefs::Save();
        if (_goToMap)
            _goToMap->Invoke();
    } else if (_goToRegionLocked) {
        _goToRegionLocked->Invoke();
    }
}

// Polls the rules and the preferences each time but touches the markers only when an answer has
// changed, so an unlock or a new current location shows without an event.
void GlobeSpotEvent::Update() {
    const bool unlocked = ReadUnlocked();
    const bool current = ReadCurrent();
    if (unlocked != _isUnlocked || current != _isCurrent) {
        _isUnlocked = unlocked;
        _isCurrent = current;
        SetLockness();
    }
    UpdateFlashing(OndraEngine::Time::get_deltaTime());
    // The spot's own tap area answers only while the spot faces the camera: a spot on the far
    // side lies under the globe, where a finger turns the globe.
    if (button && button->get_gameObject().Get() != get_gameObject().Get()) {
        // The test above leaves out a button that sits on the spot's own object: switching that
        // off would hide the whole spot and not just its tap area.
        const ferrox::Ref<GameObject> area = button->get_gameObject();
        const bool facing = visibleScaleCoef() > 0.0f;
        // SetActive is called on a change alone, not on each frame.
        if (area->get_activeSelf() != facing)
            area->SetActive(facing);
    }
}

// The coefficient goes into the renderers' alpha and into _flashingCoef, from which UpdatePosition
// and ScaleImpl fade both tags in the same rhythm. With the low bound of 0.2 it is 0.24 at the
// start of the wave and 0.64 at its peak. Without a renderer list neither the wave nor the
// coefficient moves.
void GlobeSpotEvent::UpdateFlashing(float deltaTime) {
    if (!renderers)
        return;
    if (_isUnlocked && _isFlashing) {
        _flashTime += deltaTime * flashingSpeed;
        const float k = FlashingCoef(_flashTime, flashingLowBound);
        ColourRenderers(renderers, "_Color",
                        OndraEngine::Color(flashingColor.r, flashingColor.g, flashingColor.b, k));
        _flashingCoef = k;
    } else {
        // A spot that does not flash gets a fully transparent colour on these renderers, while the
        // coefficient of 1 keeps its tags at full opacity.
        ColourRenderers(renderers, "_Color", OndraEngine::Color(0.0f, 0.0f, 0.0f, 0.0f));
        _flashingCoef = 1.0f;
    }
}

// The interfaces and GlobeSpot are entered ahead of the classes that build on them.
// IDummyViewModel goes in as a class, the two spot interfaces through RegisterInterface.
void RegisterGlobeSpotClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IDummyViewModel>(image, kGlobeNamespace);
    ferrox::RegisterInterface<IGlobeSpotInfo>(image, kGlobeNamespace);
    ferrox::RegisterInterface<IGlobeSpot>(image, kGlobeNamespace);
    ferrox::RegisterClass<GlobeSpotInfoEvent>(image, kGlobeNamespace);
    ferrox::RegisterClass<GlobeSpotInfoTag>(image, kGlobeNamespace);
    ferrox::RegisterClass<GlobeSpot>(image, kGlobeNamespace);
    ferrox::RegisterClass<GlobeSpotEvent>(image, kGlobeNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
