/*
 * Shows a region's map, creates a marker for each mission and operation, and lets the player drag
 * and zoom. Wiring instantiates the map prefab, computes sizes and limits, binds the widgets and
 * collections, picks a camera position and starts the opening animation. Gestures do not move the
 * map directly: they change a speed and a scale, which the per-frame step clamps and applies to
 * the area root. Marker creation fills parallel lists of views, frames and buildings, and the
 * animation later walks these by a common index.
 */
#include "UI/Screens/Map/MapView.h"

#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Pve/PveViewHelpers.h"
#include "UI/Widgets/EventDelegate.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Utilities/Time.h"
#include "engine-api/Values/Mathf.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Map {

namespace {
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = ::Vorn::UI::GameActions;
namespace Nav = UIIoC::Common::Views::NguiComponents;
using namespace Pve::ViewHelpers;
using Localization::Strings;
using BehaviourRef = ferrox::Ref<OndraEngine::FerroxBehaviour>;
using CurvesRef = ferrox::Ref<::UIAnimationCurvesBase>;
using TypingRef = ferrox::Ref<::Vorn::UIAnimation::UIAnimationTypingText>;

// Gives null when there is no provider or the object does not implement the interface. Callers
// test for that and go without gestures.
Nav::IDragEventProvider* Provider(const ferrox::Ref<System::Object>& o) {
    return dynamic_cast<Nav::IDragEventProvider*>(o.Get());
}

// Prepared from its start, waiting `delay`, then played forward in the accord.
void AddCurve(GA::ActionAccord& accord, const CurvesRef& curve, float delay) {
    // Curves are optional on a prefab, so a missing one is skipped and the rest of the animation
    // still plays.
    if (!curve)
        return;
    // The elements are collected before the time is set, so that the start pose reaches them. It
    // is applied now and not when the delay runs out, so an element still waiting its turn already
    // shows its first frame.
    curve->CollectElements();
    curve->SetRelativeTime(0.0f);
    curve->Delay = delay;
    accord.Add(GA::ActionCurves::New(curve, 1));
}
// Typing and shuffling texts keep their state; only their delays are set.
void AddText(GA::ActionAccord& accord, const TypingRef& text, float before, float after) {
    if (!text)
        return;
    text->delayBeforeStart = before;
    text->delayAfterStart = after;
    accord.Add(GA::ActionUIAnimation::New(text));
}
// Compiles just for types derived from the typing text, since it is an implicit pointer
// conversion; null stays null and AddText then skips it.
template <class T> TypingRef AsTyping(const ferrox::Ref<T>& text) {
    return TypingRef(text.Get());
}

// The collection bindings require a placement callback, but a marker already gets its position
// from its factory, so there is nothing left to place.
void PlaceNothing(BehaviourRef, std::int32_t) {}
void RemoveNothing(BehaviourRef, std::int32_t) {}

} // namespace

FERROX_DESCRIBE(MapView) {
    VORN_MAPVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&MapView::Update>("Update");
    builder.Def<&MapView::FixedUpdate>("FixedUpdate");
}

// Creates just the lists that are missing, so it can be called from several entry points without
// losing content. Position i in the views, the frames and the buildings belongs to the same
// marker; code that adds to one list must add to the other two.
void MapView::EnsureLists() {
    if (!_mapItems)
        _mapItems = MapItemViewList::New();
    if (!_mapSecretItems)
        _mapSecretItems = MapOperationViewList::New();
    for (ferrox::Ref<SpriteList>* list : {&_frames, &_buildings, &_sFrames, &_sBuildings})
        if (!*list)
            *list = SpriteList::New();
}

// Has to run before the view is wired, since Wire uses the map factory and the heights. It also
// switches the provider's event processing on, which Unwire switches off again.
void MapView::Setup(ferrox::Ref<System::Object> dragEventProvider,
                    ferrox::Ref<MapItemViewFactory> itemFactory,
                    ferrox::Ref<MapSecretOperationItemViewFactory> secretOperationViewFactory,
                    ferrox::Ref<MapFactory> mapFactory, std::int32_t mainBarTopH,
                    std::int32_t mainBarBottomH, std::int32_t pveHeaderHeight) {
    _dragEventProvider = std::move(dragEventProvider);
    _itemFactory = std::move(itemFactory);
    _secretOperationViewFactory = std::move(secretOperationViewFactory);
    _mapFactory = std::move(mapFactory);
    _mainBarTopH = mainBarTopH;
    _mainBarBottomH = mainBarBottomH;
    _pveHearerHeight = pveHeaderHeight;
    if (auto* provider = Provider(_dragEventProvider))
        provider->EnableGenericEventProcessing();
}

// Works out everything Step needs from the screen, the map texture and the margins; `top` and
// `bottom` are the heights covered by bars. It reads the map's texture, so the map must have been
// created first.
void MapView::DefineMoveScaleParams(float top, float bottom) {
    const float w = static_cast<float>(OndraEngine::Screen::get_width());
    const float h = static_cast<float>(OndraEngine::Screen::get_height());
    // The view is 1280 units wide whatever the device, and its height follows the aspect ratio:
    // 1920 by 1080 pixels gives 720 units, 2048 by 1536 gives 960. A zero width gives 0 instead of
    // a division by zero.
    const float visible = w > 0.0f ? 1280.0f * h / w : 0.0f;
    // The vectors hold one value per side: x and y serve the two horizontal limits, z the top and
    // w the bottom. Width and height therefore appear twice, and Step can treat the four sides
    // alike.
    _screenSize = OndraEngine::Vector4(1280.0f, 1280.0f, visible, visible);
    float mapW = 0.0f, mapH = 0.0f;
    if (_map && _map->mapTexture) {
        mapW = static_cast<float>(_map->mapTexture->get_width());
        mapH = static_cast<float>(_map->mapTexture->get_height());
    }
    _mapSize = OndraEngine::Vector4(mapW, mapW, mapH, mapH);
    // Doubled because Step halves the whole sum: a top bar of 100 units goes in as 200 and extends
    // the travel by exactly 100, enough to pull the map's edge out from under the bar.
    _border = OndraEngine::Vector4(0.0f, 0.0f, 2.0f * top, 2.0f * bottom);
    const struct MapScale scale = MapScaleFor(w, h, mapW, mapH, top, bottom);
    _minScale = scale.minScale;
    _mapScale = scale.openingScale;
}

// Receives both values together, because the total and the gathered amount feed the same bar and
// percentage.
void MapView::ShowIntel(std::int32_t c, std::int32_t m) {
    SetText(IntelCollected, Decimal(c));
    SetText(IntelMax, Signed("/", m));
    // No intel in the region reads as none gathered, never as a division by zero.
    const float x = SafeFraction(c, m);
    if (IntelProgress) {
        // At zero the filled part is switched off altogether and not just drawn empty; it comes
        // back as soon as the fraction is above zero.
        if (ferrox::Ref<UIWidget> fg = IntelProgress->get_foregroundWidget())
            fg->get_gameObject()->SetActive(x > 0.0f);
        IntelProgress->set_value(x);
    }
    // The percentage is passed on unrounded: 3 of 8 gives a fraction of 0.375 and hands 37.5 to
    // the localized text.
    SetText(RegionProgressLabel, Strings::GetStringFormat("IDS_REGION_COMPLETE", {x * 100.0f}));
}

// Item factory for both the regular and the special missions. It ties the click to the map's own
// building button, records the area's sprites, may move the camera and then has the marker made.
BehaviourRef MapView::CreateItemView(ferrox::Ref<IMapItemViewModel> item) {
    if (!item || !_map || !_itemFactory)
        ferrox::RaiseNullReference();
    EnsureLists();
    const ferrox::StringRef area = item->area()->get_value();
    ferrox::Ref<UISprite> frame = _map->GetFrame(area);
    ferrox::Ref<UIButton> button = _map->GetButton(area);
    ferrox::Ref<OndraEngine::Transform> where = _map->GetAreaTransform(area);
    // Checked before the lists or the button are touched, so an area unknown to the map fails with
    // its name and leaves no half-registered marker.
    if (!frame || !button)
        ferrox::Throw<System::NullReferenceException>("Map area '" + ferrox::ToUtf8(area.Get()) +
                                                      "' has no frame or building button");
    // The action holds a reference to the item, so the view model stays alive as long as the
    // button keeps the handler.
    EventDelegate::Add(
        button->OnClickList().Get(),
        EventDelegate::New(System::Action<>::Create<&IMapItemViewModel::Click>(item)));
    frame->get_gameObject()->SetActive(true);
    _frames->Add(frame);
    // The sprite is added even if the button's object has none, because a null entry keeps the
    // lists aligned; the animation skips it.
    _buildings->Add(button->get_gameObject()->GetComponent<UISprite>());
    button->set_isEnabled(true);
    // Centres on a regular mission that is open but not yet started. If several qualify, each one
    // moves the camera again and the last created wins. The flag then keeps Wire from going to the
    // last opened mission instead.
    if (!item->isSpecialMission()->get_value() && !item->isStarted()->get_value() &&
        item->isAvailable()->get_value()) {
        CenterCameraOnMissionArea(area);
        _wasCameraMovedToNewMission = true;
    }
    ferrox::Ref<MapItemView> view = _itemFactory->Invoke(
        item, ferrox::Ref<System::Object>(_map->areaRoot.Get()),
        ferrox::Ref<System::Object>(where.Get()), ferrox::Ref<System::Object>(frame.Get()),
        ferrox::Ref<System::Object>(button.Get()));
    if (!view)
        ferrox::RaiseNullReference();
    _mapItems->Add(view);
    return view;
}

// Works like CreateItemView but fills the operations' own lists and leaves the camera alone.
BehaviourRef
MapView::CreateSecretOperationView(ferrox::Ref<IMapSecretOperationItemViewModel> item) {
    if (!item || !_map || !_secretOperationViewFactory)
        ferrox::RaiseNullReference();
    EnsureLists();
    const ferrox::StringRef area = item->area()->get_value();
    ferrox::Ref<UISprite> frame = _map->GetFrame(area);
    ferrox::Ref<UIButton> button = _map->GetButton(area);
    ferrox::Ref<OndraEngine::Transform> where = _map->GetAreaTransform(area);
    if (!frame || !button)
        ferrox::Throw<System::NullReferenceException>("Map area '" + ferrox::ToUtf8(area.Get()) +
                                                      "' has no frame or building button");
    EventDelegate::Add(
        button->OnClickList().Get(),
        EventDelegate::New(
            System::Action<>::Create<&IMapSecretOperationItemViewModel::Click>(item)));
    frame->get_gameObject()->SetActive(true);
    _sFrames->Add(frame);
    _sBuildings->Add(button->get_gameObject()->GetComponent<UISprite>());
    button->set_isEnabled(true);
    ferrox::Ref<MapSecretOperationItemView> view = _secretOperationViewFactory->Invoke(
        item, ferrox::Ref<System::Object>(_map->areaRoot.Get()),
        ferrox::Ref<System::Object>(where.Get()), ferrox::Ref<System::Object>(frame.Get()),
        ferrox::Ref<System::Object>(button.Get()));
    if (!view)
        ferrox::RaiseNullReference();
    _mapSecretItems->Add(view);
    return view;
}

// Moves the root by the area's scaled offset with the sign reversed, which brings the area to the
// middle. An area at (200, -100) at scale 1.5 puts the root at (-300, 150). The limits are not
// applied here: the next Step pulls the root back if an area near the edge asks for too much.
void MapView::CenterCameraOnMissionArea(ferrox::StringRef areaId) {
    if (!_map || !_map->areaRoot)
        ferrox::RaiseNullReference();
    const OndraEngine::Vector3 p = _map->GetAreaTransform(std::move(areaId))->get_localPosition();
    // The area root is drawn at the zoom the next Update applies: the area stands s times its
    // distance from the root's origin.
    const float s = OndraEngine::Mathf::Clamp(_mapScale, _minScale, maxScale);
    _map->areaRoot->set_localPosition(OndraEngine::Vector3(-p.x * s, -p.y * s, p.z));
}

// Searches the regular missions alone and compares ids as text. With no view model or no match,
// the camera stays where it is.
void MapView::CenterCameraOnMission(ferrox::StringRef missionId) {
    const ferrox::Ref<IMapViewModel> vm = get_viewModel();
    if (!vm)
        return;
    ferrox::Ref<MapItemCollection> items = vm->missionItems();
    const std::string wanted = ferrox::ToUtf8(missionId.Get());
    for (std::int32_t i = 0; i < items->get_Count(); ++i) {
        ferrox::Ref<IMapItemViewModel> item = items->get_Item(i);
        Pve::PveMissionRefRef mission = item ? item->pveMission()->get_value() : nullptr;
        if (mission && ferrox::ToUtf8(mission->id.Get()) == wanted) {
            CenterCameraOnMissionArea(item->area()->get_value());
            return;
        }
    }
}

void MapView::Pan(TouchDelta delta, float deltaTime) {
    const ferrox::Ref<IMapViewModel> vm = get_viewModel();
    if (!vm || !vm->scrollEnabled()->get_value() || !(deltaTime > 0.0f))
        return;
    _mapSpeed = (delta.thisPos - delta.prevPos) / deltaTime;
}

// Zooms by the change in finger distance, a thousandth per unit: fingers going from 300 to 400
// apart add 0.1 to the scale. The result may leave the allowed range for a moment, until Step
// clamps it.
void MapView::Pinch(TouchDelta a, TouchDelta b) {
    const ferrox::Ref<IMapViewModel> vm = get_viewModel();
    if (!vm || !vm->zoomEnabled()->get_value())
        return;
    _mapScale += (OndraEngine::Vector2::Distance(a.thisPos, b.thisPos) -
                  OndraEngine::Vector2::Distance(a.prevPos, b.prevPos)) *
                 0.001f;
}

void MapView::HandleSingleMove(TouchDelta delta) {
    Pan(delta, OndraEngine::Time::get_deltaTime());
}

void MapView::HandleDoubleMove(TouchDelta a, TouchDelta b) {
    Pinch(a, b);
}

// Applies one frame of scale and movement. The scale is clamped first, because the limits computed
// after it depend on it.
void MapView::Step(float dt) {
    using OndraEngine::Mathf;
    _mapScale = Mathf::Clamp(_mapScale, _minScale, maxScale);
    const float s = _mapScale;
    // Half of what the scaled map exceeds the screen by, per side. A 2048-unit map at scale 1 on
    // the 1280-unit view may move 384 units either way. With a height of 1024, a visible 720 and a
    // border of 200, the vertical limit is 252.
    _moveLimit = OndraEngine::Vector4((s * _mapSize.x - _screenSize.x + _border.x) * 0.5f,
                                      (s * _mapSize.y - _screenSize.y + _border.y) * 0.5f,
                                      (s * _mapSize.z - _screenSize.z + _border.z) * 0.5f,
                                      (s * _mapSize.w - _screenSize.w + _border.w) * 0.5f);
    // Without a map the scale and limits are still brought up to date; there is just nothing to
    // move.
    if (!_map || !_map->areaRoot)
        return;
    const OndraEngine::Vector3 p = _map->areaRoot->get_localPosition();
    const float x = Mathf::Clamp(p.x + _mapSpeed.x * dt, -_moveLimit.x, _moveLimit.y);
    // The top limit bounds the movement towards negative y, since the map has to go down to reveal
    // its upper edge; the bottom limit bounds the opposite direction.
    const float y = Mathf::Clamp(p.y + _mapSpeed.y * dt, -_moveLimit.z, _moveLimit.w);
    _map->areaRoot->set_localPosition(OndraEngine::Vector3(x, y, p.z));
    // Written in the same step as the position, because that position was clamped for exactly this
    // scale.
    _map->areaRoot->set_localScale(OndraEngine::Vector3(s, s, s));
}

void MapView::Update() {
    // Holds a reference to the view for the duration of the step, so it cannot be released halfway
    // through.
    const ferrox::Ref<MapView> keep(this);
    Step(OndraEngine::Time::get_deltaTime());
}

// Lets the map glide to a halt after a drag. The speed shrinks by a constant factor per fixed
// step, so the glide does not depend on the frame rate; a factor of 0.9 would take 1000 to 900 and
// then 810.
void MapView::FixedUpdate() {
    _mapSpeed = _mapSpeed * dampCoef;
}

// Builds the whole opening animation as one group whose parts are told apart by their delays:
// backgrounds at 0.1 and 0.2, the intel display at 0.3 and 0.4, then the markers from 0.5 on. It
// needs the markers to exist and their groups to be switched on or off already.
void MapView::BuildAnimationIn() {
    ferrox::Ref<GA::ActionAccord> accord = GA::ActionAccord::New();
    for (const CurvesRef* c : {&Background2BrightnessCurve, &Background2ScaleCurve})
        AddCurve(*accord, *c, 0.1f);
    for (const CurvesRef* c : {&Background1BrightnessCurve, &Background1ScaleCurve,
                               &GlobeAlphaCurve, &LocationNameAlphaCurve})
        AddCurve(*accord, *c, 0.2f);
    for (const CurvesRef* c : {&IntelAlphaCurve, &ProgressBarBackScaleCurve})
        AddCurve(*accord, *c, 0.3f);
    for (const CurvesRef* c :
         {&IntelValueAlphaCurve, &ProgressBarForegroundScaleCurve, &ProgressBarTextAlphaCurve})
        AddCurve(*accord, *c, 0.4f);
    AddText(*accord, ProgressBarTextShuffle, 0.4f, 0.2f);

    EnsureLists();
    // One running delay for both loops, so the missions continue where the operations stop: with
    // two operations at 0.5 and 0.6, the first mission starts at 0.7.
    float d = 0.5f;
    // The frame's curves and the building's colour curve start with the marker.
    auto areaCurves = [&](const ferrox::Ref<UISprite>& frame,
                          const ferrox::Ref<UISprite>& building) {
        if (frame)
            AddCurve(*accord, frame->get_gameObject()->GetComponent<::UIAnimationCurvesBase>(), d);
        if (building)
            AddCurve(
                *accord,
                CurvesRef(
                    building->get_gameObject()->GetComponent<::UIAnimationCurvesColor>().Get()),
                d);
    };
    // The delay advances in the loop header, so a missing marker still uses up its turn and the
    // later ones keep their times.
    for (std::int32_t i = 0; i < _mapSecretItems->Count(); ++i, d += 0.1f) {
        ferrox::Ref<MapSecretOperationItemView> m = (*_mapSecretItems)[i];
        areaCurves((*_sFrames)[i], (*_sBuildings)[i]);
        if (!m)
            continue;
        AddCurve(*accord, m->CaptionAlphaCurve, d);
        AddCurve(*accord, m->CaptionBrightnessCurve, d);
        AddText(*accord, m->CaptionTypingText, d, 0.5f);
        // Inside a marker the parts follow at 0.07 intervals. The first marker has its caption at
        // 0.5, name at 0.57, frame at 0.64 and bar at 0.71, by which time the next marker has
        // already begun at 0.6.
        AddCurve(*accord, m->NameAlphaCurve, d + 0.07f);
        AddText(*accord, AsTyping(m->NameTextShuffle), d + 0.07f, 0.5f);
        AddCurve(*accord, m->ProgressFrameScaleCurve, d + 0.14f);
        AddCurve(*accord, m->ProgressForegroundScaleCurve, d + 0.21f);
        AddCurve(*accord, m->IntelAlphaCurve, d + 0.21f);
        AddCurve(*accord, m->NoIntelAlphaCurve, d + 0.21f);
    }
    for (std::int32_t i = 0; i < _mapItems->Count(); ++i, d += 0.1f) {
        ferrox::Ref<MapItemView> m = (*_mapItems)[i];
        areaCurves((*_frames)[i], (*_buildings)[i]);
        if (!m)
            continue;
        // The three groups are tested independently, and a group that is switched off contributes
        // nothing, so its curves are not reset or played.
        if (m->availableGroup && m->availableGroup->get_activeSelf()) {
            AddCurve(*accord, m->AG_CaptionAlphaCurve, d);
            AddCurve(*accord, m->AG_CaptionBrightnessCurve, d);
            AddText(*accord, m->AG_CaptionTypingText, d, 0.5f);
            AddCurve(*accord, m->AG_NameAlphaCurve, d + 0.07f);
            AddCurve(*accord, m->AG_NameBrightnessCurve, d + 0.07f);
            AddText(*accord, AsTyping(m->AG_NameTextShuffle), d + 0.07f, 0.5f);
            AddCurve(*accord, m->AG_ProgressFrameScaleCurve, d + 0.14f);
            AddCurve(*accord, m->AG_ProgressForegroundScaleCurve, d + 0.21f);
            AddCurve(*accord, m->AG_IntelAlphaCurve, d + 0.21f);
            AddCurve(*accord, m->AG_NoIntelAlphaCurve, d + 0.21f);
        }
        if (m->specialGroup && m->specialGroup->get_activeSelf()) {
            AddCurve(*accord, m->SG_CaptionAlphaCurve, d);
            AddCurve(*accord, m->SG_CaptionBrightnessCurve, d);
            AddText(*accord, m->SG_CaptionTypingText, d, 0.5f);
            AddCurve(*accord, m->SG_NameAlphaCurve, d + 0.07f);
            AddCurve(*accord, m->SG_NameBrightnessCurve, d + 0.07f);
            AddText(*accord, AsTyping(m->SG_NameTextShuffle), d + 0.07f, 0.5f);
            AddCurve(*accord, m->SG_ProgressFrameScaleCurve, d + 0.14f);
            AddCurve(*accord, m->SG_ProgressForegroundScaleCurve, d + 0.21f);
            AddCurve(*accord, m->SG_ProgressBackScaleCurve, d + 0.21f);
            AddCurve(*accord, m->SG_WinChanceAlphaCurve, d + 0.21f);
        }
        // A locked mission shows little, so both of its curves start together with the marker.
        if (m->notAvailableGroup && m->notAvailableGroup->get_activeSelf()) {
            AddCurve(*accord, m->NA_NameAlphaCurve, d);
            AddCurve(*accord, m->NA_BrightnessCurve, d);
        }
    }
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    sequence->Add(accord);
    // Kept in a field so that AnimationIn can hand out the running animation; wiring again
    // replaces it.
    _animationIn = sequence;
    sequence->Start();
}

// The order is binding: the map comes first, then the sizes taken from it, then the bindings that
// create markers on it, then the camera, which depends on what the markers did, and the animation
// at the end.
void MapView::Wire() {
    using V = MapView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IMapViewModel> vm = get_viewModel();
    EnsureLists();
    // Reset on each wiring, so neither an earlier camera decision nor leftover drag speed carries
    // over to a new view model.
    _wasCameraMovedToNewMission = false;
    _mapSpeed = OndraEngine::Vector2(0.0f, 0.0f);
    if (!_mapFactory)
        ferrox::RaiseNullReference();
    // Must precede the collection bindings, because the marker factories raise a null reference
    // without a map. The prefab becomes a child of this view.
    _map = _mapFactory->Invoke(vm->mapPrefabName(),
                               ferrox::Ref<System::Object>(get_transform().Get()));
    if (!_map)
        ferrox::Throw<System::NullReferenceException>("Prefab '" +
                                                      ferrox::ToUtf8(vm->mapPrefabName().Get()) +
                                                      "' does not contain component of type 'Map'");
    // At the top both the main bar and the mission header cover the map, so their heights add up;
    // at the bottom there is just the main bar.
    DefineMoveScaleParams(static_cast<float>(_mainBarTopH + _pveHearerHeight),
                          static_cast<float>(_mainBarBottomH));
    if (NarrativeButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            NarrativeButton, System::Action<>::Create<&IMapViewModel::ShowNarrative>(vm)));
    // The callback captures nothing and receives the view as its first argument, as do the other
    // property bindings below.
    Bind<V, bool>(
        *this, vm->hasNarrativeDialog(),
        +[](V* v, bool shown) { ShowObjectOf(v->NarrativeButton.Get(), shown); });
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IMapViewModel::ShowHelp>(vm)));
    Bind<V, bool>(
        *this, vm->helpButtonVisible(),
        +[](V* v, bool shown) { ShowObjectOf(v->HelpButton.Get(), shown); });
    Bind<V, ferrox::StringRef>(
        *this, vm->locationName(),
        +[](V* v, ferrox::StringRef name) { SetText(v->LocationName, Upper(name)); });
    // One binding over two sources, so that ShowIntel gets the gathered amount and the total as a
    // pair.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowIntel>(self),
        vm->intelCollected(), vm->intelMax()));
    auto nothing = System::Action<>::Static([] {});
    // Both collections use the same factory and so share the marker lists; MarkerAt and the
    // animation see regular and special missions as one run.
    for (ferrox::Ref<MapItemCollection> items : {vm->missionItems(), vm->specialMissionItems()})
        AddBinding(Bindings::CreateCollectionBinding(
            items,
            Bindings::ItemFactoryDelegate<ferrox::Ref<IMapItemViewModel>,
                                          BehaviourRef>::Create<&V::CreateItemView>(self),
            Bindings::ItemPlacementDelegate<BehaviourRef>::Static(&PlaceNothing),
            Bindings::ItemRemovalDelegate<BehaviourRef>::Static(&RemoveNothing), nothing));
    // Operations go through their own factory into separate lists, which the animation plays ahead
    // of the missions.
    AddBinding(Bindings::CreateCollectionBinding(
        vm->secretOperationItems(),
        Bindings::ItemFactoryDelegate<ferrox::Ref<IMapSecretOperationItemViewModel>,
                                      BehaviourRef>::Create<&V::CreateSecretOperationView>(self),
        Bindings::ItemPlacementDelegate<BehaviourRef>::Static(&PlaceNothing),
        Bindings::ItemRemovalDelegate<BehaviourRef>::Static(&RemoveNothing), nothing));
    if (auto* provider = Provider(_dragEventProvider)) {
        provider->add_onSingleMove(Nav::SingleMoveEvent::Create<&V::HandleSingleMove>(self));
        provider->add_onDoubleMove(Nav::DoubleMoveEvent::Create<&V::HandleDoubleMove>(self));
    }
    // The last opened mission is the fallback, used when no new mission claimed the camera. It is
    // looked up among the regular missions, so a special one leaves the camera unmoved.
    if (!_wasCameraMovedToNewMission)
        if (Pve::PveMissionRefRef last = vm->lastOpenedMission()->get_value())
            CenterCameraOnMission(last->id);
    // Stays last: it reads the marker lists and which groups are active, and both are settled by
    // the steps above.
    BuildAnimationIn();
}

// Undoes what Setup and Wire did on the provider. The delegates are built anew, so removal relies
// on their comparing equal by target and method; they must name the same handlers as in Wire. The
// base class's part follows once gestures can no longer arrive.
void MapView::Unwire() {
    const ferrox::Ref<MapView> self(this);
    if (auto* provider = Provider(_dragEventProvider)) {
        provider->DisableGenericEventProcessing();
        provider->remove_onSingleMove(
            Nav::SingleMoveEvent::Create<&MapView::HandleSingleMove>(self));
        provider->remove_onDoubleMove(
            Nav::DoubleMoveEvent::Create<&MapView::HandleDoubleMove>(self));
    }
    FerroxBehaviourView::Unwire();
}

// Zero before the lists exist, so it can be asked of a view that was never wired.
std::int32_t MapView::MarkerCount() {
    return _mapItems ? _mapItems->Count() : 0;
}
std::int32_t MapView::OperationMarkerCount() {
    return _mapSecretItems ? _mapSecretItems->Count() : 0;
}
// Indexes follow creation order, and valid ones run from 0 to MarkerCount() - 1. The list is
// created if needed, so an early call does not meet a null list.
ferrox::Ref<MapItemView> MapView::MarkerAt(std::int32_t index) {
    EnsureLists();
    return (*_mapItems)[index];
}
ferrox::Ref<MapSecretOperationItemView> MapView::OperationMarkerAt(std::int32_t index) {
    EnsureLists();
    return (*_mapSecretItems)[index];
}
// Null until the animation has been built, and also if the stored object is not a game action.
ferrox::Ref<GA::GameAction> MapView::AnimationIn() {
    return ferrox::Ref<GA::GameAction>(dynamic_cast<GA::GameAction*>(_animationIn.Get()));
}

void RegisterMapViewScreenClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MapView>(image, kMapNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Map
