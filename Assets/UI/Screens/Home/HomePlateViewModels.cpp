/*
 * Builds the view models of three banner plates and keeps their texts in step with the play rules.
 * Each New checks its arguments through MakePlate, fills in what the plate needs and subscribes
 * last, so a plate that fails to build leaves no handler behind. When the rules raise their state
 * change, HandleChanged signals the view model, and the title and subtitle readers go back to the
 * banner. A tap runs the stored action, which for the promo plate also receives the mystery box.
 * OnDestroyed takes the handler off again.
 */
#include "UI/Screens/Home/HomePlateViewModels.h"

#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Game/ScreenRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home {

using Tarnwick::Game::Model::Reference::Agents::AgentRef;
using Tarnwick::Game::Model::Reference::Game::BannerRef;
using Tarnwick::Game::Model::Reference::Prizes::MysteryBoxRef;
using Tarnwick::Game::Model::Rules::PlayRules;

namespace {

// For callers that cannot go on without the rules: a null or differently typed object raises a
// null reference error instead of returning.
PlayRules& PlateRules(const ferrox::Ref<System::Object>& playInfo) {
    auto* rules = dynamic_cast<PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// The lenient counterpart of PlateRules: missing rules, a missing banner or missing reference data
// give null, so CanShow can answer false without an exception. The box is looked up by the
// banner's contentId.
ferrox::Ref<MysteryBoxRef> BoxOf(System::Object* playInfo, BannerRef* banner) {
    auto* rules = dynamic_cast<PlayRules*>(playInfo);
    if (!rules || !banner || !rules->GetReference())
        return nullptr;
    return rules->GetReference()->Get<MysteryBoxRef>(banner->contentId);
}

// The common first half of each New. All checks come before the view model is created, so a bad
// argument leaves nothing half built. It does not subscribe, because the promo plate still has
// work to do that can fail.
template <class VM>
ferrox::Ref<VM> MakePlate(ferrox::Ref<System::Object> playInfo, ferrox::Ref<BannerRef> banner,
                          ferrox::Ref<System::Object> onClick) {
    // An object that is not the play rules is reported just like a null one, because the cast
    // gives null for both.
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!banner)
        ferrox::corlib::ThrowArgumentNull("bannerRef");
    if (!onClick)
        ferrox::corlib::ThrowArgumentNull("onClick");
    ferrox::Ref<VM> vm = ferrox::New<VM>();
    vm->_playInfo = std::move(playInfo);
    vm->_bannerRef = std::move(banner);
    vm->_onClick = std::move(onClick);
    return vm;
}

// Expects a finished view model, since the rules may call HandleChanged from here on. Each call
// needs its counterpart in OnDestroyed.
template <class VM> void Subscribe(const ferrox::Ref<VM>& vm) {
    PlateRules(vm->_playInfo)
        .add_OnSomeStateChanged(System::Action<>::Create<&VM::HandleChanged>(vm));
}

} // namespace

// Writes the members the plates have in common. The getters cache a reader bound to this object,
// and the readers ask the banner each time they run. OnDestroyed builds a new delegate with the
// same target and method as the one in Subscribe, and removal depends on the two comparing equal.
// It holds a reference to itself meanwhile, so dropping the handler cannot free the object before
// the base class has finished. Its cast tolerates missing rules, unlike PlateRules.
#define VORN_HOME_PLATE_DEFINE(Name_, Fields_)                                                     \
    FERROX_DESCRIBE(Name_) {                                                                       \
        FERROX_METHOD(builder, Click);                                                             \
        Fields_(FERROX_RECORD_FIELD)                                                               \
    }                                                                                              \
    Readable<ferrox::StringRef> Name_::title() {                                                   \
        return Cache<ferrox::StringRef>(                                                           \
            System::Func<ferrox::StringRef>::Create<&Name_::ReadTitle>(ferrox::Ref<Name_>(this))); \
    }                                                                                              \
    Readable<ferrox::StringRef> Name_::subtitle() {                                                \
        return Cache<ferrox::StringRef>(                                                           \
            System::Func<ferrox::StringRef>::Create<&Name_::ReadSubtitle>(                         \
                ferrox::Ref<Name_>(this)));                                                        \
    }                                                                                              \
    ferrox::StringRef Name_::ReadTitle() {                                                         \
        return _bannerRef->get_title();                                                            \
    }                                                                                              \
    ferrox::StringRef Name_::ReadSubtitle() {                                                      \
        return _bannerRef->get_subtitle();                                                         \
    }                                                                                              \
    void Name_::OnDestroyed() {                                                                    \
        ferrox::Ref<Name_> keep(this);                                                             \
        if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))                               \
            rules->remove_OnSomeStateChanged(                                                      \
                System::Action<>::Create<&Name_::HandleChanged>(keep));                            \
        BaseViewModel::OnDestroyed();                                                              \
    }
// The field list must be the one the class was declared with. The promo plate's list includes the
// common one and adds the box and the icons.
VORN_HOME_PLATE_DEFINE(HomeEventPlateViewModel, VORN_HOMEPLATEVM_FIELDS)
VORN_HOME_PLATE_DEFINE(HomeNewContentPlateViewModel, VORN_HOMEPLATEVM_FIELDS)
VORN_HOME_PLATE_DEFINE(HomePromoPlateViewModel, VORN_HOMEPROMOPLATEVM_FIELDS)
#undef VORN_HOME_PLATE_DEFINE

ferrox::Ref<HomeEventPlateViewModel>
HomeEventPlateViewModel::New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<BannerRef> banner,
                             ferrox::Ref<System::Action<>> onClick) {
    // The action is stored as a plain object here, which lets MakePlate serve plates with
    // different action types.
    auto vm = MakePlate<HomeEventPlateViewModel>(std::move(playInfo), std::move(banner),
                                                 std::move(onClick));
    Subscribe(vm);
    return vm;
}

ferrox::Ref<HomeNewContentPlateViewModel>
HomeNewContentPlateViewModel::New(ferrox::Ref<System::Object> playInfo,
                                  ferrox::Ref<BannerRef> banner,
                                  ferrox::Ref<System::Action<>> onClick) {
    auto vm = MakePlate<HomeNewContentPlateViewModel>(std::move(playInfo), std::move(banner),
                                                      std::move(onClick));
    Subscribe(vm);
    return vm;
}

// The unchecked cast holds because New accepts nothing but an Action without arguments, and
// MakePlate has already refused null.
void HomeEventPlateViewModel::Click() {
    static_cast<System::Action<>*>(_onClick.Get())->Invoke();
}

void HomeNewContentPlateViewModel::Click() {
    static_cast<System::Action<>*>(_onClick.Get())->Invoke();
}

// Makes the same test that New enforces with an exception, so asking here first tells whether New
// would accept the banner's box.
bool HomePromoPlateViewModel::CanShow(System::Object* playInfo, BannerRef* banner) {
    ferrox::Ref<MysteryBoxRef> box = BoxOf(playInfo, banner);
    return box && box->itemsPackage;
}

ferrox::Ref<HomePromoPlateViewModel>
HomePromoPlateViewModel::New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<BannerRef> banner,
                             ferrox::Ref<MysteryBoxAction> onClick) {
    auto vm = MakePlate<HomePromoPlateViewModel>(std::move(playInfo), std::move(banner),
                                                 std::move(onClick));
    // Each place starts with a string of its own, so a box with fewer than three agents leaves no
    // null for the icon readers.
    vm->_icons = ferrox::ArrayRef<ferrox::StringRef>::New(3);
    for (std::int32_t i = 0; i < 3; ++i)
        vm->_icons[i] = ferrox::NewString("");
    // Reads the rules and the banner back from the view model because the parameters were moved
    // from above.
    ferrox::Ref<MysteryBoxRef> box = BoxOf(vm->_playInfo.Get(), vm->_bannerRef.Get());
    if (!box || !box->itemsPackage)
        ferrox::corlib::ThrowInvalidOperation("The banner's mystery box has no package list.");
    vm->_mysteryBoxRef = box;
    auto package = box->itemsPackage;
    // Agents in package order take the free places, then display orders 1 to 3 place theirs.
    std::int32_t next = 0;
    // Entries that are null or not agents use up no place: agent A, an item, then agent B put A's
    // icon in place 0 and B's in place 1. An agent without an icon does take a place.
    for (std::int32_t i = 0; i < package->Count() && next < 3; ++i)
        if (auto entry = (*package)[i])
            if (auto* agent = dynamic_cast<AgentRef*>(entry->item.Get()))
                vm->_icons[next++] = agent->icon ? agent->icon : ferrox::NewString("");
    // Goes through the whole package, not just the agents placed above. With A, B and C unordered
    // and a fourth agent D of display order 2, D replaces B and the result is A, D, C. If two
    // agents share an order, the later one stays.
    for (std::int32_t i = 0; i < package->Count(); ++i)
        if (auto entry = (*package)[i])
            if (auto* agent = dynamic_cast<AgentRef*>(entry->item.Get()))
                if (entry->displayOrder >= 1 && entry->displayOrder <= 3)
                    vm->_icons[entry->displayOrder - 1] =
                        agent->icon ? agent->icon : ferrox::NewString("");
    // Left until the icons are in place, and past the exception above, so the rules do not hold a
    // handler of a plate that was never returned.
    Subscribe(vm);
    return vm;
}

// New takes a MysteryBoxAction, so this cast matches what was stored. The action receives the box
// found when the plate was made, without a new lookup.
void HomePromoPlateViewModel::Click() {
    static_cast<MysteryBoxAction*>(_onClick.Get())->Invoke(_mysteryBoxRef);
}

#define VORN_HOME_ICON(Getter_, Reader_)                                                           \
    Readable<ferrox::StringRef> HomePromoPlateViewModel::Getter_() {                               \
        return Cache<ferrox::StringRef>(                                                           \
            System::Func<ferrox::StringRef>::Create<&HomePromoPlateViewModel::Reader_>(            \
                ferrox::Ref<HomePromoPlateViewModel>(this)));                                      \
    }
// These readers return entries of the array filled in New, so a state change signal does not alter
// the pictures, unlike the title and subtitle.
VORN_HOME_ICON(iconLeft, ReadLeft)
VORN_HOME_ICON(iconCenter, ReadCenter)
VORN_HOME_ICON(iconRight, ReadRight)
#undef VORN_HOME_ICON

void RegisterHomePlateViewModelClasses(ferrox::Image& image) {
    // Each plate class defined here is registered under the same namespace; a new one needs its
    // own line.
    ferrox::RegisterClass<HomeEventPlateViewModel>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeNewContentPlateViewModel>(image, kHomeNamespace);
    ferrox::RegisterClass<HomePromoPlateViewModel>(image, kHomeNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
