/*
 * Supplies the region map with the data of a single location: its name, intel counts, help and
 * intro state, and one item for each mission, special mission and operation area. New validates
 * its inputs, subscribes to state changes of the play rules, runs the screen's creation callback
 * and finally offers the intro dialog; OnDestroyed removes the subscription. The getters do not
 * compute anything themselves but wrap a Read method in a cache, and the collection getters add a
 * Make method that turns an area key into an item. Nearly all of them depend on _playInfo and
 * _location, which New sets before anything can call them. MapScaleFor stands apart as a pure
 * calculation on screen and map sizes.
 */
#include "UI/Screens/Map/MapViewModel.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::Map {

namespace {
namespace M = ::Vorn::Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
using M::Tutorial::Enums::UIElement;
using M::Tutorial::Enums::UIScreen;
using VMRef = ferrox::Ref<MapViewModel>;
using AreaList = System::Collections::Generic::List<ferrox::StringRef>;

// Replaces null with an empty string, so that callers can convert or display the result without a
// null test.
ferrox::StringRef RegionText(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("");
}
// Null and empty both count as blank; a string of spaces does not.
bool Blank(const ferrox::StringRef& text) {
    return !text || text->GetLength() == 0;
}
// A null map yields an empty list and never null, so a location without such areas simply produces
// no items.
template <class Map> ferrox::Ref<AreaList> KeysOf(const Map& map) {
    auto list = AreaList::New();
    if (map)
        for (const auto& pair : map->GetKeyValueList())
            list->Add(pair.Key);
    return list;
}
// The decltype expression is never evaluated, so naming the value's type this way is harmless even
// when the map is null. In that case the value-initialised result is returned.
template <class Map> auto ValueAt(const Map& map, const ferrox::StringRef& key) {
    decltype(map->GetKeyValueList().front().Value) value{};
    if (map)
        map->TryGetValue(key, &value);
    return value;
}
// Compares the characters and not the references, so two separate string objects holding the same
// area key count as the same item.
bool SameText(ferrox::StringRef a, ferrox::StringRef b) {
    return ferrox::ToUtf8(a.Get()) == ferrox::ToUtf8(b.Get());
}
} // namespace

// Returns the smallest scale and the opening scale, which is 15% larger. Example: a 640x960
// screen, a 2560x2400 map, top 100 and bottom 140. The visible height is 1280 * 960 / 640 = 1920,
// the width needs 1280 / 2560 = 0.5 and the height needs 1680 / 2400 = 0.7, so the smallest scale
// is 0.7 and the opening one 0.805.
MapScale MapScaleFor(float screenWidth, float screenHeight, float mapWidth, float mapHeight,
                     float top, float bottom) {
    // Written as negated comparisons so that NaN is caught along with zero and negative sizes. All
    // three values are divisors below; the fallback keeps the same 1.15 ratio.
    if (!(screenWidth > 0.0f) || !(mapWidth > 0.0f) || !(mapHeight > 0.0f))
        return {1.0f, 1.15f};
    // The screen is always treated as 1280 units wide, and its height follows from the aspect
    // ratio.
    const float visibleHeight = 1280.0f * screenHeight / screenWidth;
    // The larger of the two ratios is taken so that the map covers the view in both directions.
    // The cap at 1 means the smallest scale never enlarges the map: a map 1000 wide would ask for
    // 1.28 and gets 1.
    const float minScale =
        std::min(1.0f, std::max(1280.0f / mapWidth, (visibleHeight - top - bottom) / mapHeight));
    // The opening zoom is taken in double precision and rounded once.
    return {minScale, static_cast<float>(static_cast<double>(minScale) * 1.15)};
}

FERROX_DESCRIBE(IMapViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// Only the two methods without arguments are described here; ShowNarrativeDialog, which takes the
// forced flag, is not.
FERROX_DESCRIBE(MapViewModel) {
    VORN_MAPVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowNarrative);
    FERROX_METHOD(builder, ShowHelp);
}
MapViewModel::MapViewModel() = default;
MapViewModel::~MapViewModel() = default;

// All checks come before the object is created and subscribed, so a rejected argument leaves
// nothing behind to undo. audioManager, showNarrativeDialog and showHelp are not checked because
// each is tested where it is used.
VMRef MapViewModel::New(ferrox::Ref<System::Object> playInfo,
                        ferrox::Ref<System::Object> audioManager, Pve::LocationRefRef location,
                        ferrox::Ref<MapItemViewModelFactory> missionFactory,
                        ferrox::Ref<MapSecretOperationItemViewModelFactory> secretOperationFactory,
                        ferrox::Ref<Pve::NarrativeDialog::ShowNarrativeDialog> showNarrativeDialog,
                        ferrox::Ref<System::Object> playerPrefs,
                        ferrox::Ref<System::Action<>> showHelp) {
    // dynamic_cast gives null both for a null reference and for an object of another type, so the
    // one test below covers both.
    auto* rules = dynamic_cast<M::Rules::PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!location)
        ferrox::corlib::ThrowArgumentNull("location");
    if (!missionFactory || !secretOperationFactory)
        ferrox::corlib::ThrowArgumentNull("missionFactory");
    // Checking the interface here is what lets ShowNarrativeDialog cast to a reference later
    // without a test of its own.
    if (!dynamic_cast<Services::IPlayerPrefsWrapper*>(playerPrefs.Get()))
        ferrox::corlib::ThrowArgumentNull("playerPrefs");
    VMRef vm = ferrox::New<MapViewModel>();
    vm->_playInfo = PlayRulesRef(rules);
    vm->_location = std::move(location);
    vm->_missionFactory = std::move(missionFactory);
    vm->_secretOperationFactory = std::move(secretOperationFactory);
    vm->_showNarrativeDialog = std::move(showNarrativeDialog);
    vm->_playerPrefs = std::move(playerPrefs);
    vm->_showHelp = std::move(showHelp);
    // Subscribed only after the fields are filled, since a state change may reach the handler from
    // this point on.
    rules->add_OnSomeStateChanged(System::Action<>::Create<&MapViewModel::HandleStateChanged>(vm));
    // Looks for a creation callback meant for this screen; both the exclusion and its callback may
    // be absent. It runs before the intro is offered, so any exclusion it adds or removes is
    // already in effect when ShowNarrativeDialog checks for one.
    if (auto created = rules->GetExclusions()->Get<Ex::UI_OnScreenCreated>(
            [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::RegionMap; }))
        if (created->onCreated)
            created->onCreated->Invoke(UIScreen::RegionMap);
    vm->_audioManager = std::move(audioManager);
    // A missing audio manager, or one of another type, just means the music is not started.
    if (auto* audio = dynamic_cast<UIIoC::Game::Audio::IAudioManager*>(vm->_audioManager.Get()))
        audio->PlayMusic(ferrox::NewString("Gameplay_PVE"));
    // Comes last because it reads the location, the rules and the preferences. Unforced, it opens
    // the intro only if it has not been marked as shown.
    vm->ShowNarrativeDialog(false);
    return vm;
}

void MapViewModel::OnDestroyed() {
    // Holds a reference for the rest of the call, so the object cannot be freed while it is
    // unsubscribing, and serves as the target of the delegate.
    VMRef keep(this);
    // The delegate is built from the same method and the same object as in New, so that it denotes
    // the subscription made there. This happens before the base teardown, so state changes stop
    // arriving first.
    _playInfo->remove_OnSomeStateChanged(
        System::Action<>::Create<&MapViewModel::HandleStateChanged>(keep));
    BaseViewModel::OnDestroyed();
}

// On a first visit the stored value is 0, so it becomes 1 and the dialog opens. On the next visit
// the value is 1 and nothing happens, unless forced is true.
void MapViewModel::ShowNarrativeDialog(bool forced) {
    // Tested before forced is looked at, so this exclusion also blocks a request from the button.
    if (_playInfo->GetExclusions()->Has<Ex::UI_DisableNarrativeDialog>())
        return;
    // Both parts are needed: introId is the key under which the showing is remembered, and intro
    // is what gets shown.
    if (Blank(_location->introId) || !_location->intro)
        return;
    auto& prefs = dynamic_cast<Services::IPlayerPrefsWrapper&>(*_playerPrefs);
    if (!forced && prefs.GetInt(_location->introId) != 0)
        return;
    // Stored before the dialog is invoked, so anything that runs during the call already sees the
    // intro as shown. Forced showings are recorded too.
    prefs.SetInt(_location->introId, 1);
    if (_showNarrativeDialog)
        _showNarrativeDialog->Invoke(_location->intro);
}

void MapViewModel::ShowNarrative() {
    ShowNarrativeDialog(true);
}
void MapViewModel::ShowHelp() {
    if (_showHelp)
        _showHelp->Invoke();
}

// The text is joined as UTF-8 and converted back. A map named "north" gives "Regions/north", and a
// null name gives "Regions/".
ferrox::StringRef MapViewModel::mapPrefabName() {
    return ferrox::NewString(
        ("Regions/" + ferrox::ToUtf8(RegionText(_location->map).Get())).c_str());
}
ferrox::StringRef MapViewModel::ReadLocationName() {
    return RegionText(_location->get_name());
}
std::int32_t MapViewModel::ReadIntelCollected() {
    return _playInfo->GetGatheredIntelForLocation(_location.Get());
}
std::int32_t MapViewModel::ReadIntelMax() {
    return _playInfo->GetTotalIntelForLocation(_location.Get());
}
// Zoom is allowed by default; the presence of the exclusion is what turns it off. Scrolling works
// the same way below.
bool MapViewModel::ReadZoomEnabled() {
    return !_playInfo->GetExclusions()->Has<Ex::UI_DisableMapZoom>();
}
bool MapViewModel::ReadScrollEnabled() {
    return !_playInfo->GetExclusions()->Has<Ex::UI_DisableMapScroll>();
}
// An exclusion that hides some other element does not count: the predicate accepts only the one
// naming the help button.
bool MapViewModel::ReadHelpButtonVisible() {
    return !_playInfo->GetExclusions()->Has<Ex::UI_HideElement>(
        [](const Ex::UI_HideElement& e) { return e.element == UIElement::HelpButton; });
}
// Answers only when the last played mission belongs to this location; otherwise the result is
// null.
Pve::PveMissionRefRef MapViewModel::ReadLastOpenedMission() {
    auto last = _playInfo->GetLastPlayedPveMission();
    if (!last || !last->missionRef)
        return nullptr;
    auto location = _playInfo->GetMissionLocation(last->missionRef.Get());
    // Compares object identity, not ids. A mission with no location gives null here, which cannot
    // match because New rejects a null location.
    return location.Get() == _location.Get() ? last->missionRef : nullptr;
}
// The same condition ShowNarrativeDialog applies to the location, so the two should change
// together; otherwise the flag could promise an intro that the method refuses to open.
bool MapViewModel::ReadHasNarrativeDialog() {
    return !Blank(_location->introId) && _location->intro;
}

// Generates a getter that passes its Read method, bound to this object, to Cache. The type must be
// exactly what the reader returns, because it is also the type of the delegate.
#define VORN_REGION_CACHED(Type_, Getter_, Reader_)                                                \
    Readable<Type_> MapViewModel::Getter_() {                                                      \
        return Cache<Type_>(System::Func<Type_>::Create<&MapViewModel::Reader_>(VMRef(this)));     \
    }
VORN_REGION_CACHED(ferrox::StringRef, locationName, ReadLocationName)
VORN_REGION_CACHED(std::int32_t, intelCollected, ReadIntelCollected)
VORN_REGION_CACHED(std::int32_t, intelMax, ReadIntelMax)
VORN_REGION_CACHED(bool, zoomEnabled, ReadZoomEnabled)
VORN_REGION_CACHED(bool, scrollEnabled, ReadScrollEnabled)
VORN_REGION_CACHED(bool, helpButtonVisible, ReadHelpButtonVisible)
VORN_REGION_CACHED(Pve::PveMissionRefRef, lastOpenedMission, ReadLastOpenedMission)
VORN_REGION_CACHED(bool, hasNarrativeDialog, ReadHasNarrativeDialog)
#undef VORN_REGION_CACHED

ferrox::Ref<AreaList> MapViewModel::ReadMissionAreas() {
    // Only the keys are listed here. The matching mission is looked up by key later, when
    // MakeMission builds the item.
    return KeysOf(_location->pveMissionArea);
}
ferrox::Ref<AreaList> MapViewModel::ReadSpecialAreas() {
    return KeysOf(_location->specialMissionArea);
}
ferrox::Ref<AreaList> MapViewModel::ReadOperationAreas() {
    return KeysOf(_location->secretOperationArea);
}
ferrox::Ref<IMapItemViewModel> MapViewModel::MakeMission(ferrox::StringRef area) {
    auto mission = ValueAt(_location->pveMissionArea, area);
    // The third argument separates the two kinds of mission: false here, true in MakeSpecial. Both
    // go through the same factory.
    return _missionFactory->Invoke(area, mission, false, _location);
}
ferrox::Ref<IMapItemViewModel> MapViewModel::MakeSpecial(ferrox::StringRef area) {
    auto mission = ValueAt(_location->specialMissionArea, area);
    return _missionFactory->Invoke(area, mission, true, _location);
}
ferrox::Ref<IMapSecretOperationItemViewModel> MapViewModel::MakeOperation(ferrox::StringRef area) {
    auto operation = ValueAt(_location->secretOperationArea, area);
    return _secretOperationFactory->Invoke(area, operation, _location);
}

// The four delegates divide the work: the query lists area keys, the comparer matches them by
// text, the factory builds an item for a key, and the remover destroys an item that is dropped.
ferrox::Ref<MapItemCollection> MapViewModel::missionItems() {
    return CacheCollection<ferrox::StringRef, ferrox::Ref<IMapItemViewModel>>(
        MapItemCollection::Query::Create<&MapViewModel::ReadMissionAreas>(VMRef(this)),
        MapItemCollection::Comparer::Static(&SameText),
        MapItemCollection::Factory::Create<&MapViewModel::MakeMission>(VMRef(this)),
        MapItemCollection::Remover::Static([](ferrox::Ref<IMapItemViewModel> item) {
            // The factory's result is stored without a check, so an item may be null here.
            if (item)
                item->Destroy();
        }));
}
// Uses the same item type as missionItems but stays a separate collection, because its keys come
// from another map and one area key could occur in both.
ferrox::Ref<MapItemCollection> MapViewModel::specialMissionItems() {
    return CacheCollection<ferrox::StringRef, ferrox::Ref<IMapItemViewModel>>(
        MapItemCollection::Query::Create<&MapViewModel::ReadSpecialAreas>(VMRef(this)),
        MapItemCollection::Comparer::Static(&SameText),
        MapItemCollection::Factory::Create<&MapViewModel::MakeSpecial>(VMRef(this)),
        MapItemCollection::Remover::Static([](ferrox::Ref<IMapItemViewModel> item) {
            if (item)
                item->Destroy();
        }));
}
// Operations have their own item type and factory, hence the separate collection type, but follow
// the same pattern of query, compare, make and destroy.
ferrox::Ref<MapOperationCollection> MapViewModel::secretOperationItems() {
    return CacheCollection<ferrox::StringRef, ferrox::Ref<IMapSecretOperationItemViewModel>>(
        MapOperationCollection::Query::Create<&MapViewModel::ReadOperationAreas>(VMRef(this)),
        MapOperationCollection::Comparer::Static(&SameText),
        MapOperationCollection::Factory::Create<&MapViewModel::MakeOperation>(VMRef(this)),
        MapOperationCollection::Remover::Static(
            [](ferrox::Ref<IMapSecretOperationItemViewModel> item) {
                if (item)
                    item->Destroy();
            }));
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Map
