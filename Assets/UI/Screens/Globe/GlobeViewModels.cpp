/*
 * Builds what the globe screen shows from the play rules: the location list, the centre, and the
 * scroll and help switches. A state change in the rules reaches HandleChanged, which signals the
 * globe's cached values so that the readers below run again. The list turns locations into spots
 * through the injected factory and is matched by location id. The centre is not cached: it is
 * worked out at each call. New attaches the handler and OnDestroyed takes it off, so a globe has
 * to be destroyed before it is dropped.
 */
#include "UI/Screens/Globe/GlobeViewModels.h"

#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

namespace M = Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
using M::Rules::PlayRules;
using M::Tutorial::Enums::UIElement;
using M::Tutorial::Enums::UIScreen;
using LocationList = System::Collections::Generic::List<LocationRefRef>;
using GlobeRef = ferrox::Ref<GlobeViewModel>;
using SpotRef = ferrox::Ref<LocationViewModel>;

VORN_DESCRIBE_SHELL_DELEGATE(LocationViewModelFactory)

namespace {

// The rules are held as a plain object and cast at each use. A null object and one of another type
// end the same way, in a null-reference error, so callers can use the result unchecked.
PlayRules& Rules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Decides whether a list entry is still the same location. Ids are compared as text, so two
// records with the id "rome" match even if they are different objects. Null matches only null, and
// a record without an id matches only another without one.
bool SameLocation(LocationRefRef a, LocationRefRef b) {
    if (!a || !b)
        return a.Get() == b.Get();
    if (!a->id || !b->id)
        return a->id.Get() == b->id.Get();
    return a->id->ToUtf8() == b->id->ToUtf8();
}

// The location collection calls this for a spot it drops. The factory is a delegate from outside
// and may hand back null, hence the check.
void DestroyLocation(ferrox::Ref<ILocationViewModel> vm) {
    if (vm)
        vm->Destroy();
}

} // namespace

FERROX_DESCRIBE(ILocationViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IGlobeViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
    builder.AddInterface(ferrox::ClassOf<IGlobe>());
}

// Goes through the virtual getter, so a reader that comes in through IGlobe also gets the
// tutorial's centre.
ferrox::Ref<System::Object> IGlobeViewModel::get_centerLocation() {
    return centerLocation();
}

// ---- one location

FERROX_DESCRIBE(LocationViewModel){VORN_LOCATIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

// The cast also refuses a non-null info that is not the play rules, and reports it as a missing
// "info" argument. Both checks come before the object is made.
SpotRef LocationViewModel::New(LocationRefRef location, ferrox::Ref<System::Object> info) {
    if (!location)
        ferrox::corlib::ThrowArgumentNull("location");
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    SpotRef vm = ferrox::New<LocationViewModel>();
    vm->_location = std::move(location);
    vm->_info = std::move(info);
    return vm;
}

// Each getter gives Cache a delegate on the matching Read method, bound to this spot, so nothing
// is read from the record or the rules while the spot is being made.
#define VORN_LOCATION_CACHED(Type_, Getter_, Reader_)                                              \
    Readable<Type_> LocationViewModel::Getter_() {                                                 \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&LocationViewModel::Reader_>(SpotRef(this)));              \
    }
VORN_LOCATION_CACHED(float, latitude, ReadLatitude)
VORN_LOCATION_CACHED(float, longitude, ReadLongitude)
VORN_LOCATION_CACHED(LocationRefRef, location, ReadLocation)
VORN_LOCATION_CACHED(ferrox::StringRef, name, ReadName)
VORN_LOCATION_CACHED(ferrox::StringRef, mapID, ReadMapId)
VORN_LOCATION_CACHED(bool, isLocked, ReadLocked)
#undef VORN_LOCATION_CACHED

float LocationViewModel::ReadLatitude() {
    return _location->latitude;
}
float LocationViewModel::ReadLongitude() {
    return _location->longitude;
}
ferrox::StringRef LocationViewModel::ReadName() {
    return _location->get_name();
}
// The rules answer "unlocked" and the view wants "locked", hence the negation.
bool LocationViewModel::ReadLocked() {
    return !Rules(_info).IsLocationUnlocked(_location);
}

// ---- the globe

FERROX_DESCRIBE(GlobeViewModel) {
    VORN_GLOBEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowHelp);
}

GlobeRef GlobeViewModel::New(ferrox::Ref<System::Object> info,
                             ferrox::Ref<LocationViewModelFactory> locationFactory,
                             ferrox::Ref<System::Action<>> showHelp) {
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!locationFactory)
        ferrox::corlib::ThrowArgumentNull("locationFactory");
    if (!showHelp)
        ferrox::corlib::ThrowArgumentNull("showHelp");
    GlobeRef vm = ferrox::New<GlobeViewModel>();
    vm->_centerLocation = CenterLocation::New();
    vm->_info = std::move(info);
    vm->_locationFactory = std::move(locationFactory);
    vm->_showHelp = std::move(showHelp);
    // All four fields are set by now. That order matters, because the handler and the tutorial
    // callback below can run code that uses this object.
    PlayRules& rules = Rules(vm->_info);
    rules.add_OnSomeStateChanged(System::Action<>::Create<&GlobeViewModel::HandleChanged>(vm));
    vm->_centerLocation->set_value(nullptr);
    // Looked up once, while the globe is being made: an exclusion added later gets no call. The
    // callback runs before the caller of New has the view model.
    ferrox::Ref<Ex::UI_OnScreenCreated> created =
        rules.GetExclusions()->Get<Ex::UI_OnScreenCreated>(
            [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::Globe; });
    if (created && created->onCreated)
        created->onCreated->Invoke(UIScreen::Globe);
    return vm;
}

void GlobeViewModel::OnDestroyed() {
    // Holds a reference to this object until the base class has finished, whatever the removed
    // handler was keeping alive.
    GlobeRef keep(this);
    // Uses a plain cast and not Rules(), so a globe without rules skips this step and is still
    // destroyed. The delegate is built anew from the same method and object as in New, and removal
    // depends on the two comparing equal.
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&GlobeViewModel::HandleChanged>(keep));
    IGlobeViewModel::OnDestroyed();
}

// Makes a new list at each call, in the order the rules give, without null entries, so
// MakeLocation gets no null from here.
ferrox::Ref<LocationList> GlobeViewModel::ReadLocations() {
    ferrox::Ref<LocationList> list = LocationList::New();
    for (const LocationRefRef& location : Rules(_info).GetAllPveLocations())
        if (location)
            list->Add(location);
    return list;
}

ferrox::Ref<ILocationViewModel> GlobeViewModel::MakeLocation(LocationRefRef location) {
    return _locationFactory->Invoke(std::move(location));
}

ferrox::Ref<LocationCollection> GlobeViewModel::maps() {
    // The query lists the locations, the comparer matches them with those already shown, the
    // factory makes a spot for a new one and the remover destroys a spot that is dropped. A
    // location that is matched keeps its spot, and with it the values that spot has read.
    return CacheCollection<LocationRefRef, ferrox::Ref<ILocationViewModel>>(
        LocationCollection::Query::Create<&GlobeViewModel::ReadLocations>(GlobeRef(this)),
        LocationCollection::Comparer::Static(&SameLocation),
        LocationCollection::Factory::Create<&GlobeViewModel::MakeLocation>(GlobeRef(this)),
        LocationCollection::Remover::Static(&DestroyLocation));
}

// When the exclusion ends, the holder keeps the tutorial's last location until someone writes
// another. The same holder is returned at each call, so callers may keep it, but the rewrite
// happens only when they come through this getter.
ferrox::Ref<CenterLocation> GlobeViewModel::centerLocation() {
    if (auto centre = Rules(_info).GetExclusions()->Get<Ex::UI_CenterGlobeOnLocation>())
        _centerLocation->set_value(centre->location);
    return _centerLocation;
}

Readable<bool> GlobeViewModel::isScrollEnabled() {
    return Cache<bool>(
        System::Func<bool>::Create<&GlobeViewModel::ReadScrollEnabled>(GlobeRef(this)));
}

Readable<bool> GlobeViewModel::isHelpButtonVisible() {
    return Cache<bool>(
        System::Func<bool>::Create<&GlobeViewModel::ReadHelpVisible>(GlobeRef(this)));
}

bool GlobeViewModel::ReadScrollEnabled() {
    return !Rules(_info).GetExclusions()->Has<Ex::UI_DisableGlobeScroll>();
}

// Only an exclusion that hides the help button counts; one that hides another element leaves the
// button visible.
bool GlobeViewModel::ReadHelpVisible() {
    return !Rules(_info).GetExclusions()->Has<Ex::UI_HideElement>(
        [](const Ex::UI_HideElement& e) { return e.element == UIElement::HelpButton; });
}

void GlobeViewModel::ShowHelp() {
    _showHelp->Invoke();
}

void RegisterGlobeViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ILocationViewModel>(image, kGlobeNamespace);
    ferrox::RegisterClass<IGlobeViewModel>(image, kGlobeNamespace);
    ferrox::RegisterClass<LocationViewModel>(image, kGlobeNamespace);
    ferrox::RegisterClass<GlobeViewModel>(image, kGlobeNamespace);
    ferrox::RegisterClass<LocationViewModelFactory>(image, kGlobeNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
