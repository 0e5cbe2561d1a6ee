/*
 * Turns map areas and marker data into widget changes. When a map wakes it indexes each area's
 * button, frame and object by area id, and its lookups give out the frame and button that a
 * marker's Setup takes. Each marker's Wire then binds its view model's readable values to handlers
 * that write texts, positions, sizes and visibility, so data runs one way, from view model to
 * widgets. Setup has to come before those bindings deliver values, because the availability
 * handlers enable and colour the stored frame and button.
 */
#include "UI/Screens/Map/MapViews.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Screens/Pve/PveViewHelpers.h"
#include "engine-api/Values/Color.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <cmath>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Map {

namespace {
namespace Bindings = UIIoC::Common::Views::Bindings;
using namespace Pve::ViewHelpers;
using Localization::Strings;

// Moves an object relative to its parent and sets z to 0, so a depth offset from the prefab is
// lost.
void Place(const ferrox::Ref<OndraEngine::GameObject>& go, float x, float y) {
    if (go)
        go->get_transform()->set_localPosition(OndraEngine::Vector3(x, y, 0.0f));
}

// Switches only the bar's foreground, so the rest of an empty bar stays visible;
// MapItemView::ShowSteps hides the whole bar instead.
void ShowFill(const ferrox::Ref<UIProgressBar>& bar, bool shown) {
    if (bar)
        if (ferrox::Ref<UIWidget> fg = bar->get_foregroundWidget())
            fg->get_gameObject()->SetActive(shown);
}

// The frame lit and the building tinted, as every change of a marker's availability does.
void Tint(const ferrox::Ref<UISprite>& frame, const ferrox::Ref<UIButton>& button) {
    if (frame)
        frame->set_color(
            OndraEngine::Color(kFrameColor[0], kFrameColor[1], kFrameColor[2], kFrameColor[3]));
    // The sprite coloured here sits on the button's own object and is separate from the highlight
    // frame; a button object without one is left alone.
    if (button)
        if (ferrox::Ref<UISprite> own = button->get_gameObject()->GetComponent<UISprite>())
            own->set_color(OndraEngine::Color(kBuildingColor[0], kBuildingColor[1],
                                              kBuildingColor[2], kBuildingColor[3]));
}
} // namespace

// ---- the region map

FERROX_DESCRIBE(MapArea) {
    builder.AddFlags(ferrox::kClassSerializable);
    VORN_MAPAREA_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(MapBuilding) {
    VORN_MAPBUILDING_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&MapBuilding::Awake>("Awake");
}
FERROX_DESCRIBE(Map) {
    VORN_MAP_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&Map::Awake>("Awake");
}

// Only the button's enabled state changes, so its object stays active. This has to run before a
// marker lights the area, as it would hide the frame again.
void MapBuilding::Awake() {
    if (sprite)
        sprite->get_gameObject()->SetActive(false);
    if (button)
        button->set_isEnabled(false);
}

// Called by Awake and by each lookup, so a lookup made before Awake meets an empty dictionary and
// fails as it would for an unknown area. Existing dictionaries are kept.
void Map::EnsureDictionaries() {
    if (!_buttonDict)
        _buttonDict = ButtonDict::New();
    if (!_spriteDict)
        _spriteDict = SpriteDict::New();
    if (!_objectDict)
        _objectDict = ObjectDict::New();
}

void Map::Awake() {
    EnsureDictionaries();
    if (!areas)
        return;
    for (std::int32_t i = 0; i < areas.Length(); ++i) {
        const ferrox::Ref<MapArea>& area = areas[i];
        // An area skipped here is in none of the dictionaries, so a later lookup of its id throws.
        if (!area || !area->obj)
            continue;
        ferrox::Ref<MapBuilding> building = area->obj->GetComponentInChildren<MapBuilding>();
        // The throw ends the loop: areas before this one stay registered, those after it do not.
        if (!building)
            ferrox::Throw<System::NullReferenceException>(
                "Map area '" + ferrox::ToUtf8(area->id.Get()) + "' has no MapBuilding");
        // A repeated id already throws at this first Add, before the other two dictionaries
        // change, so all three hold the same ids. A building's missing button or sprite is stored
        // as null.
        _buttonDict->Add(area->id, building->button);
        _spriteDict->Add(area->id, building->sprite);
        _objectDict->Add(area->id, area->obj);
    }
}

ferrox::Ref<UISprite> Map::GetFrame(ferrox::StringRef area) {
    EnsureDictionaries();
    return _spriteDict->get_Item(std::move(area));
}
ferrox::Ref<UIButton> Map::GetButton(ferrox::StringRef area) {
    EnsureDictionaries();
    return _buttonDict->get_Item(std::move(area));
}
// The object needs no null check: Awake stores only areas that have one, and an unknown id throws
// in get_Item.
ferrox::Ref<OndraEngine::Transform> Map::GetAreaTransform(ferrox::StringRef area) {
    EnsureDictionaries();
    ferrox::Ref<OndraEngine::GameObject> go = _objectDict->get_Item(std::move(area));
    return go->get_transform();
}

// ---- a mission marker

FERROX_DESCRIBE(MapItemView){VORN_MAPITEMVIEW_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<MapItemView> MapItemView::Setup(ferrox::Ref<UISprite> frame,
                                            ferrox::Ref<UIButton> button) {
    _frame = std::move(frame);
    _button = std::move(button);
    return ferrox::Ref<MapItemView>(this);
}

// Both labels get the name because ShowGroups decides which group is visible, so a marker that
// turns special needs no new text.
void MapItemView::ShowName(ferrox::StringRef name) {
    SetText(missionName, Upper(name));
    SetText(specialMissionName, Upper(name));
}

// With step 0 the bar is hidden and the intel group moves up to y 153; from step 1 the bar shows
// and the group sits below it at y 81.
void MapItemView::ShowSteps(std::int32_t s, std::int32_t m) {
    if (missionProgressBar)
        missionProgressBar->set_value(SafeFraction(s, m));
    ShowObjectOf(progressFill.Get(), s > 0);
    ShowObjectOf(missionProgressBar.Get(), s >= 1);
    if (s >= 1)
        Place(intelGroup, -251.0f, 81.0f);
    else
        Place(intelGroup, -251.0f, 153.0f);
}

// With 2 of 5 collected on a started mission, the intel group shows, the bar stands at y 158 and
// its fill is 466 by 32. With 5 of 5 the "no intel left" object replaces the group, the bar moves
// to y 173 and the fill becomes 480 by 12. A maximum of 0 counts as nothing left. An unstarted
// mission with intel left shows neither object.
void MapItemView::ShowIntel(std::int32_t c, std::int32_t x, bool started) {
    SetText(intel, Decimal(c));
    SetText(intelMax, Signed("/", x));
    SetActive(intelGroup, started && c < x);
    SetActive(noIntelLeft, c >= x);
    const bool left = c < x;
    if (missionProgressBar)
        missionProgressBar->get_transform()->set_localPosition(
            OndraEngine::Vector3(-264.0f, left ? 158.0f : 173.0f, 0.0f));
    if (progressBack)
        progressBack->set_height(left ? 65 : 33);
    if (progressFill) {
        progressFill->get_transform()->set_localPosition(
            OndraEngine::Vector3(left ? 18.0f : 11.0f, 0.0f, 0.0f));
        progressFill->set_height(left ? 32 : 12);
        progressFill->set_width(left ? 466 : 480);
    }
}

// At most one group is active: available, special, or not available. An unavailable mission whose
// arrow is shown gets none of the three. Tint follows SetEnabled, so the lit colour is written
// last.
void MapItemView::ShowGroups(bool a, bool s, bool w) {
    SetEnabled(_button, a);
    Tint(_frame, _button);
    SetActive(availableGroup, a && !s);
    SetActive(specialGroup, a && s);
    SetActive(notAvailableGroup, !a && !w);
}

// Uses the same two heights as ShowSteps: 81 below a visible bar, 153 when the chance is 0 and the
// bar is hidden.
void MapItemView::ShowSpecialChance(float p) {
    const bool some = p > 0.0f;
    ShowObjectOf(specialProgressBar.Get(), some);
    Place(specialChanceGroup, -251.0f, some ? 81.0f : 153.0f);
    SetText(specialChance, ferrox::NewString((std::to_string(ChancePercent(p)) + "%").c_str()));
    // NaN fails the comparison above and hides the bar, while infinity passes it; both put 0 into
    // the bar.
    if (specialProgressBar)
        specialProgressBar->set_value(std::isfinite(p) ? p : 0.0f);
}

// Needs the view model to be set. The unary plus turns each lambda into a plain function pointer,
// so these handlers cannot capture and reach the view through their first argument.
void MapItemView::Wire() {
    using V = MapItemView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IMapItemViewModel> vm = get_viewModel();
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef name) { v->ShowName(std::move(name)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->requiredMissionName(), +[](V* v, ferrox::StringRef required) {
            SetText(v->lockReason,
                    Strings::GetStringFormat("IDS_COMPLETE_MORE_MISSIONS_TO_UNLOCK_THIS_MISSION",
                                             {ferrox::ToUtf8(Upper(required).Get())}));
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->statusIconName(), +[](V* v, ferrox::StringRef icon) {
            if (v->statusIcon)
                v->statusIcon->set_spriteName(icon);
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->specialStatusIconName(), +[](V* v, ferrox::StringRef icon) {
            if (v->specialStatusIcon)
                v->specialStatusIcon->set_spriteName(icon);
        });
    // The tutorial's arrow finds its target by this name.
    Bind<V, ferrox::StringRef>(
        *this, vm->id(), +[](V* v, ferrox::StringRef id) {
            // For the id "a1" the object is named "a1PveMapItem_ArrowDummy"; changing the suffix
            // breaks the tutorial's lookup.
            if (v->arrow)
                v->arrow->set_name(
                    ferrox::NewString((ferrox::ToUtf8(id.Get()) + "PveMapItem_ArrowDummy").c_str())
                        .Get());
        });
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowSteps>(self), vm->curStep(),
        vm->maxStep()));
    // The values must be listed in the handler's parameter order. Current and maximum share a
    // type, so swapping them would still compile.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t, bool>::New(
        System::Action<std::int32_t, std::int32_t, bool>::Create<&V::ShowIntel>(self),
        vm->curIntel(), vm->maxIntel(), vm->isStarted()));
    AddBinding(Bindings::ReadableBinding<bool, bool, bool>::New(
        System::Action<bool, bool, bool>::Create<&V::ShowGroups>(self), vm->isAvailable(),
        vm->isSpecialMission(), vm->showArrow()));
    Bind<V, float>(
        *this, vm->specialRewardChance(), +[](V* v, float p) { v->ShowSpecialChance(p); });
}

// ---- a secret-operation marker

FERROX_DESCRIBE(MapSecretOperationItemView){
    VORN_MAPSECRETOPERATIONITEMVIEW_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<MapSecretOperationItemView> MapSecretOperationItemView::Setup(
    ferrox::Ref<UISprite> frame, ferrox::Ref<UIButton> button) {
    _frame = std::move(frame);
    _button = std::move(button);
    return ferrox::Ref<MapSecretOperationItemView>(this);
}

// Equality decides between the two objects, so 3 of 3 shows NoIntelLeft, and so does 0 of 0.
void MapSecretOperationItemView::ShowCompleted(std::int32_t completed, std::int32_t count) {
    SetText(CompletedCountLabel, Decimal(completed));
    SetText(CompletedTotalCountLabel, Signed("/", count));
    if (Progress)
        Progress->set_value(SafeFraction(completed, count));
    ShowFill(Progress, completed > 0);
    SetActive(IntelLeft, count != completed);
    SetActive(NoIntelLeft, count == completed);
}

// An unavailable operation disappears with its frame and button objects, whereas an unavailable
// mission marker can still show its locked group. Showing the frame and enabling the button undoes
// what MapBuilding::Awake did.
void MapSecretOperationItemView::ShowAvailable(bool available) {
    get_gameObject()->SetActive(available);
    ShowObjectOf(_frame.Get(), available);
    ShowObjectOf(_button.Get(), available);
    SetEnabled(_button, available);
    Tint(_frame, _button);
}

void MapSecretOperationItemView::Wire() {
    using V = MapSecretOperationItemView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IMapSecretOperationItemViewModel> vm = get_viewModel();
    Bind<V, ferrox::StringRef>(
        *this, vm->name(),
        +[](V* v, ferrox::StringRef name) { SetText(v->OperationName, Upper(name)); });
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowCompleted>(self),
        vm->completedMissions(), vm->missionCount()));
    Bind<V, bool>(
        *this, vm->isAvailable(), +[](V* v, bool available) { v->ShowAvailable(available); });
    Bind<V, ferrox::StringRef>(
        *this, vm->statusIconName(), +[](V* v, ferrox::StringRef icon) {
            if (v->StatusIcon)
                v->StatusIcon->set_spriteName(icon);
        });
}

// A class added to these views needs its own line here as well as its FERROX_DESCRIBE block.
void RegisterMapViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MapArea>(image, kMapNamespace);
    ferrox::RegisterClass<MapBuilding>(image, kMapNamespace);
    ferrox::RegisterClass<Map>(image, kMapNamespace);
    ferrox::RegisterClass<MapItemView>(image, kMapNamespace);
    ferrox::RegisterClass<MapSecretOperationItemView>(image, kMapNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Map
