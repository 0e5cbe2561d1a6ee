/*
 * Builds the view model of the home screen from the play rules: the fixed list of items, the
 * plates made from the landing page banners, and seven yes/no values read from the tutorial
 * exclusions. Reads go in two stages: a reader returns light descriptors, and a cached collection
 * compares them with the previous ones and has a factory make view models for them. New subscribes
 * to the rules' state change and OnDestroyed unsubscribes; in between, each change runs a signal
 * through HandleSomeStateChanged. The kept descriptor lists and the flags stored during a signal
 * spare the readers from repeating work.
 */
#include "UI/Screens/Home/HomeViewModel.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "Game/Model/Reference/Game/ScreenRefs.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/Home/HomePlateViewModels.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Enums::LPBannerType;
using Tarnwick::Game::Model::Reference::Game::BannerRef;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using ItemList = System::Collections::Generic::List<ferrox::Ref<HomeItem>>;
using PlateList = System::Collections::Generic::List<ferrox::Ref<HomePlate>>;
using HomeVMRef = ferrox::Ref<HomeViewModel>;

VORN_DESCRIBE_SHELL_DELEGATE(HomeItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(HomePlateViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(HomeAllianceWarPlateViewModelFactory)

namespace {

// Gives the warning logged in ReadPlates its own logger name, set once when the singleton is
// constructed.
class HomeLogger : public Diagnostics::LoggerSingleton<HomeLogger> {
public:
    static constexpr std::string_view kClassName = "HomeViewModel";
    HomeLogger() { SetLoggerName("Vorn.Tarnwick.UIIoC.Game.Home.HomeViewModel"); }
};

// `_playInfo` is set once, by New, to an object New has checked to be the play rules: the
// signal's reads need no cast check.
PlayRules& HomeRules(const ferrox::Ref<System::Object>& playInfo) {
    if (!playInfo)
        ferrox::RaiseNullReference();
    return static_cast<PlayRules&>(*playInfo);
}

// The id is the item's key: SameItem matches descriptors by it and does not look at their class.
template <class T> ferrox::Ref<HomeItem> Item(const char* id) {
    ferrox::Ref<T> item = ferrox::New<T>();
    item->id = ferrox::NewString(id);
    return item;
}

template <class T>
ferrox::Ref<HomePlate> Plate(ferrox::Ref<Tarnwick::Game::Model::Reference::Game::BannerRef> b) {
    // The banner reference is what identifies a plate: ReadPlates checks it by object, SamePlate
    // by the banner's id.
    ferrox::Ref<T> plate = ferrox::New<T>();
    plate->bannerRef = std::move(b);
    return plate;
}

// Compared in place: the edit comparison calls this for every pair on every signal.
bool SameText(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    // With a null on either side the pointers decide: null and null are equal, null and "pvp" are
    // not. Past this test both strings can be dereferenced.
    if (!a || !b)
        return a.Get() == b.Get();
    return a->Equals(b.Get());
}

// A kept descriptor met again is the same item at once; others are compared by key.
bool SameItem(ferrox::Ref<HomeItem> a, ferrox::Ref<HomeItem> b) {
    // Two nulls are the same pointer but not an item, so they compare as different.
    if (a.Get() == b.Get())
        return a.Get() != nullptr;
    return a && b && SameText(a->id, b->id);
}

// Matching by banner id lets a plate built from a new banner object still count as the old one
// when the ids agree. A plate without a banner matches nothing, not even itself.
bool SamePlate(ferrox::Ref<HomePlate> a, ferrox::Ref<HomePlate> b) {
    if (a.Get() == b.Get())
        return a && a->bannerRef;
    return a && b && a->bannerRef && b->bannerRef && SameText(a->bannerRef->id, b->bannerRef->id);
}

// The descriptor class a banner becomes, or null for a type the screen does not know.
const ferrox::Class* PlateClassOf(LPBannerType type) {
    // Must agree with the switch in ReadPlates. If a type were added to only one of the two, the
    // count of kept plates would never fit the list while such a banner is present, and the list
    // would be rebuilt on each read.
    switch (type) {
    case LPBannerType::MBox:
        return ferrox::ClassOf<HomePromoPlate>();
    case LPBannerType::Boss:
        return ferrox::ClassOf<HomeNewContentPlate>();
    case LPBannerType::QLab:
        return ferrox::ClassOf<HomeEventPlate>();
    default:
        return nullptr;
    }
}

template <class VM> void DestroyViewModel(VM viewModel) {
    // Null gives null from the cast, so an absent view model is accepted, and one that does not
    // implement the interface is left alone. Both collections use this as their remover, and
    // OnDestroyed calls it for the alliance-war plate.
    if (auto* destructible =
            dynamic_cast<UIIoC::Common::ViewModels::IDestructible*>(viewModel.Get()))
        destructible->Destroy();
}

} // namespace

// The ids must stay unique, since SameItem takes two descriptors with equal ids for the same item.
// The order of the Add calls is the order the collection receives.
ferrox::Ref<ItemList> HomeItems() {
    ferrox::Ref<ItemList> items = ItemList::New();
    items->Add(Item<HomeMissionsItem>("missions"));
    items->Add(Item<HomePVPItem>("pvp"));
    items->Add(Item<HomeFacilitiesItem>("facilities"));
    items->Add(Item<HomeAgentsItem>("agents"));
    items->Add(Item<HomeGearItem>("gear"));
    items->Add(Item<HomeBossItem>("boss"));
    items->Add(Item<HomeClassShopItem>("class_shop"));
    items->Add(Item<HomeReputationItem>("reputation"));
    items->Add(Item<HomeLaboratoryItem>("laboratory"));
    return items;
}

FERROX_DESCRIBE(HomeViewModel){VORN_HOMEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

HomeVMRef HomeViewModel::New(ferrox::Ref<System::Object> playInfo,
                             ferrox::Ref<System::Object> settings,
                             ferrox::Ref<System::Object> audioManager,
                             ferrox::Ref<HomeItemViewModelFactory> items,
                             ferrox::Ref<HomePlateViewModelFactory> plates,
                             ferrox::Ref<HomeAllianceWarPlateViewModelFactory> warPlate) {
    // The cast fails for null as well as for another type, so both raise the same error. HomeRules
    // relies on this check for its unchecked cast.
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!items)
        ferrox::corlib::ThrowArgumentNull("itemViewModelFactory");
    if (!plates)
        ferrox::corlib::ThrowArgumentNull("plateViewModelFactory");
    HomeVMRef vm = ferrox::New<HomeViewModel>();
    vm->_homeAllianceWarPlateViewModel = WarPlateHolder::New();
    vm->_audioManager = std::move(audioManager);
    vm->_itemViewModelFactory = std::move(items);
    vm->_plateViewModelFactory = std::move(plates);
    vm->_playInfo = std::move(playInfo);
    // This factory is optional, unlike the two above: without it the holder exists but is given no
    // value here.
    if (warPlate)
        vm->_homeAllianceWarPlateViewModel->set_value(warPlate->Invoke());
    // The rules are taken from the field because the parameter has been moved from. Subscribing
    // comes after the fields are set, so a state change raised by one of the later steps finds the
    // factories in place.
    PlayRules& rules = HomeRules(vm->_playInfo);
    rules.add_OnSomeStateChanged(vm->StateHandler());
    // Settings and audio are optional: a null or an object of another type fails the cast and the
    // step is skipped.
    if (auto* local = dynamic_cast<Services::ISettings*>(settings.Get()))
        local->LoadLocal();
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(vm->_audioManager.Get()))
        audio->PlayMusic(ferrox::NewString("MenuTheme"));
    // The tutorial's callback comes last, when the view model is filled, subscribed and ready for
    // whatever the callback sets off.
    ferrox::Ref<Ex::UI_OnScreenCreated> created =
        rules.GetExclusions()->Get<Ex::UI_OnScreenCreated>(
            [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::Home; });
    if (created && created->onCreated)
        created->onCreated->Invoke(UIScreen::Home);
    return vm;
}

// New and OnDestroyed both take their delegate from here, so the one removed names the same method
// and target as the one added.
ferrox::Ref<System::Action<>> HomeViewModel::StateHandler() {
    return System::Action<>::Create<&HomeViewModel::HandleSomeStateChanged>(HomeVMRef(this));
}

void HomeViewModel::OnDestroyed() {
    // The handler is bound to a reference to this object, and removing it may release that
    // reference; this one keeps the object alive until the base class has finished.
    HomeVMRef keep(this);
    if (_playInfo)
        HomeRules(_playInfo).remove_OnSomeStateChanged(StateHandler());
    // The alliance-war plate belongs to no collection, so no remover would destroy it.
    if (_homeAllianceWarPlateViewModel)
        DestroyViewModel(_homeAllianceWarPlateViewModel->get_value());
    IHomeViewModel::OnDestroyed();
}

ferrox::Ref<ItemList> HomeViewModel::ReadItems() {
    // The items do not depend on game state, so the list is built once and the same object is
    // handed back on later reads.
    if (!_itemDescriptors)
        _itemDescriptors = HomeItems();
    return _itemDescriptors;
}

ferrox::Ref<PlateList> HomeViewModel::ReadPlates() {
    auto banners = HomeRules(_playInfo).GetLandingPageBanners();
    // The kept descriptors still hold when the banners that make plates are the same objects,
    // of the same types, in the same order (a box banner makes one while its box can be shown).
    if (_plateDescriptors) {
        // Counts the banners that should have a plate and checks each against the kept plate at
        // that position. With kept plates A and B, the banners A, unknown, B count to 2 and the
        // list is reused. If B is gone the count is 1, not 2; if C is added, position 2 has no
        // plate; either way the list is rebuilt.
        std::int32_t kept = 0;
        bool same = true;
        for (std::int32_t i = 0; same && banners && i < banners->Count(); ++i) {
            BannerRef* banner = (*banners)[i].Get();
            const ferrox::Class* made = banner ? PlateClassOf(banner->bannerType) : nullptr;
            // Skips the same banners as the building loop below, without advancing the position. A
            // box that becomes showable or stops being so therefore changes the count or the match
            // and forces a rebuild.
            if (!made || (banner->bannerType == LPBannerType::MBox &&
                          !HomePromoPlateViewModel::CanShow(_playInfo.Get(), banner)))
                continue;
            HomePlate* plate =
                kept < _plateDescriptors->Count() ? (*_plateDescriptors)[kept].Get() : nullptr;
            same = plate && plate->bannerRef.Get() == banner && plate->GetClass() == made;
            ++kept;
        }
        if (same && kept == _plateDescriptors->Count())
            return _plateDescriptors;
    }
    ferrox::Ref<PlateList> plates = PlateList::New();
    // The field and the local name one list, so the plates added below land in the kept one. With
    // no banners it stays empty, and the next read without banners reuses it.
    _plateDescriptors = plates;
    if (!banners)
        return plates;
    for (std::int32_t i = 0; i < banners->Count(); ++i) {
        auto banner = (*banners)[i];
        if (!banner)
            continue;
        switch (banner->bannerType) {
        case LPBannerType::MBox:
            // A box missing from the reference data, or one without a package, has nothing to
            // show or open: the banner makes no plate.
            if (HomePromoPlateViewModel::CanShow(_playInfo.Get(), banner.Get()))
                plates->Add(Plate<HomePromoPlate>(banner));
            else
                VORN_LOG_WARN(HomeLogger,
                              "Home: banner {0} promotes no known mystery box with a package; "
                              "skipped",
                              banner->id ? banner->id->ToUtf8() : std::string());
            break;
        case LPBannerType::Boss:
            plates->Add(Plate<HomeNewContentPlate>(banner));
            break;
        case LPBannerType::QLab:
            plates->Add(Plate<HomeEventPlate>(banner));
            break;
        default: // a banner of a type the screen does not know makes no plate
            break;
        }
    }
    return plates;
}

ferrox::Ref<IHomeItemViewModel> HomeViewModel::MakeItem(ferrox::Ref<HomeItem> item) {
    return _itemViewModelFactory->Invoke(std::move(item));
}

ferrox::Ref<IHomePlateViewModel> HomeViewModel::MakePlate(ferrox::Ref<HomePlate> plate) {
    return _plateViewModelFactory->Invoke(std::move(plate));
}

// Both comparers find a descriptor the same item as itself, so a signal that hands back the kept
// descriptors is seen to change nothing without comparing them.
ferrox::Ref<HomeItemCollection> HomeViewModel::items() {
    // The query yields descriptors, the comparer pairs old with new, the factory makes a view
    // model for a descriptor and the remover destroys one. Query and factory are bound to this
    // view model because they use its fields; the other two need no object.
    auto items = CacheCollection<ferrox::Ref<HomeItem>, ferrox::Ref<IHomeItemViewModel>>(
        HomeItemCollection::Query::Create<&HomeViewModel::ReadItems>(HomeVMRef(this)),
        HomeItemCollection::Comparer::Static(&SameItem),
        HomeItemCollection::Factory::Create<&HomeViewModel::MakeItem>(HomeVMRef(this)),
        HomeItemCollection::Remover::Static(&DestroyViewModel<ferrox::Ref<IHomeItemViewModel>>));
    items->TreatSameObjectsAsSameItems();
    return items;
}

ferrox::Ref<HomePlateCollection> HomeViewModel::plates() {
    auto plates = CacheCollection<ferrox::Ref<HomePlate>, ferrox::Ref<IHomePlateViewModel>>(
        HomePlateCollection::Query::Create<&HomeViewModel::ReadPlates>(HomeVMRef(this)),
        HomePlateCollection::Comparer::Static(&SamePlate),
        HomePlateCollection::Factory::Create<&HomeViewModel::MakePlate>(HomeVMRef(this)),
        HomePlateCollection::Remover::Static(&DestroyViewModel<ferrox::Ref<IHomePlateViewModel>>));
    // The shortcut agrees with SamePlate only because ReadPlates makes no plate without a banner;
    // for such a plate SamePlate says false even for the same object.
    plates->TreatSameObjectsAsSameItems();
    return plates;
}

namespace {

// The bits of HomeViewModel::Flags.
enum HomeFlagBit : std::uint32_t {
    // The first four bits say what is enabled, the last three what the scroll is pinned to.
    // ReadFlags returns the two groups in one value, so each bit must be distinct.
    kBarEnabled = 1u << 0,
    kMissionsEnabled = 1u << 1,
    kConflictEnabled = 1u << 2,
    kFacilitiesEnabled = 1u << 3,
    kStickToConflict = 1u << 4,
    kStickToFacilities = 1u << 5,
    kStickToMissions = 1u << 6,
};

std::uint32_t EnabledBit(UIElement element) {
    switch (element) {
    case UIElement::MissionsButton:
        return kMissionsEnabled;
    case UIElement::ConflictButton:
        return kConflictEnabled;
    case UIElement::FacilitiesButton:
        return kFacilitiesEnabled;
    // Zero leaves the mask unchanged, so an enable rule for any other element has no effect here.
    default:
        return 0;
    }
}

} // namespace

// One walk over the step's exclusions gives all seven: the bar is enabled unless a rule disables
// it, and then each of the three buttons is enabled when a rule enables it.
std::uint32_t HomeViewModel::ReadFlags() {
    bool barDisabled = false;
    std::uint32_t enabled = 0;
    std::uint32_t flags = 0;
    const Ex::ExclusionList& exclusions = HomeRules(_playInfo).ExclusionsOfStep();
    if (exclusions) {
        // Rules add up whatever their order: a bit once set is not cleared by a later rule. A null
        // entry fails each cast and is passed over.
        for (const auto& item : *exclusions) {
            Ex::Exclusion* exclusion = item.Get();
            if (auto* disable = dynamic_cast<Ex::UI_DisableElement*>(exclusion))
                barDisabled = barDisabled || disable->element == UIElement::HomeBar;
            else if (auto* enable = dynamic_cast<Ex::UI_EnableElement*>(exclusion))
                enabled |= EnabledBit(enable->element);
            else if (dynamic_cast<Ex::UI_StickHomeScrollToPvp*>(exclusion))
                flags |= kStickToConflict;
            else if (dynamic_cast<Ex::UI_StickHomeScrollToFacilities*>(exclusion))
                flags |= kStickToFacilities;
            else if (dynamic_cast<Ex::UI_StickHomeScrollToMissions*>(exclusion))
                flags |= kStickToMissions;
        }
    }
    // With no rule disabling the bar, a rule pinning the conflict button gives 0x10 | 0x0F = 0x1F.
    // With the bar disabled and only the missions button enabled by a rule, the result is 0x02;
    // the enable rules count only in this second case.
    if (!barDisabled)
        return flags | kBarEnabled | kMissionsEnabled | kConflictEnabled | kFacilitiesEnabled;
    return flags | enabled;
}

std::uint32_t HomeViewModel::Flags() {
    // Outside a signal nothing marks the stored flags as out of date, so they are read afresh each
    // time.
    if (m_SignalDepth == 0)
        return ReadFlags();
    if (!m_FlagsRead) {
        m_Flags = ReadFlags();
        m_FlagsRead = true;
    }
    return m_Flags;
}

// A state change raised while the values are signalled (a listener's order) reads the flags
// again, and the rest of the outer signal goes on with those.
void HomeViewModel::HandleSomeStateChanged() {
    // Declared before the depth guard and so destroyed after it: the guard's destructor still
    // writes to this object, even if a listener has released the last other reference.
    HomeVMRef keep(this);
    struct Depth {
        HomeViewModel& vm;
        explicit Depth(HomeViewModel& v) : vm(v) {
            ++vm.m_SignalDepth;
            vm.m_FlagsRead = false;
        }
        ~Depth() {
            // Being a destructor, this also runs when an exception leaves the signal. A depth
            // stuck above zero would make Flags go on serving stored values between signals.
            if (--vm.m_SignalDepth == 0)
                vm.m_FlagsRead = false;
        }
    } depth(*this);
    SignalStuffThatChanged();
}

// This reader and the six below each test one bit. In a signal, the first to run walks the
// exclusions and the others reuse its result.
bool HomeViewModel::ReadEnabled() {
    return (Flags() & kBarEnabled) != 0;
}
bool HomeViewModel::ReadMissionsEnabled() {
    return (Flags() & kMissionsEnabled) != 0;
}
bool HomeViewModel::ReadConflictEnabled() {
    return (Flags() & kConflictEnabled) != 0;
}
bool HomeViewModel::ReadFacilitiesEnabled() {
    return (Flags() & kFacilitiesEnabled) != 0;
}
bool HomeViewModel::ReadStickToConflict() {
    return (Flags() & kStickToConflict) != 0;
}
bool HomeViewModel::ReadStickToFacilities() {
    return (Flags() & kStickToFacilities) != 0;
}
bool HomeViewModel::ReadStickToMissions() {
    return (Flags() & kStickToMissions) != 0;
}

// Each use defines a getter that caches one reader through a delegate bound to this view model. A
// new flag needs a bit, a reader and a line here.
#define VORN_HOME_FLAG(Getter_, Reader_)                                                           \
    Readable<bool> HomeViewModel::Getter_() {                                                      \
        return Cache<bool>(System::Func<bool>::Create<&HomeViewModel::Reader_>(HomeVMRef(this)));  \
    }
VORN_HOME_FLAG(isEnabled, ReadEnabled)
VORN_HOME_FLAG(isMissionsButtonEnabled, ReadMissionsEnabled)
VORN_HOME_FLAG(isConflictButtonEnabled, ReadConflictEnabled)
VORN_HOME_FLAG(isFacilitiesButtonEnabled, ReadFacilitiesEnabled)
VORN_HOME_FLAG(isStickToConflictButton, ReadStickToConflict)
VORN_HOME_FLAG(isStickToFacilitiesButton, ReadStickToFacilities)
VORN_HOME_FLAG(isStickToMissionsButton, ReadStickToMissions)
#undef VORN_HOME_FLAG

Readable<ferrox::Ref<IHomeAllianceWarPlateViewModel>>
HomeViewModel::homeAllianceWarPlateViewModel() {
    // The holder itself is returned, with no reader behind it: its value is set in New and not
    // read again from the rules.
    return _homeAllianceWarPlateViewModel;
}

// The three delegate types described at the top are registered here along with the view model, so
// a new factory type needs an entry in both places.
void RegisterHomeViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<HomeItemViewModelFactory>(image, kHomeNamespace);
    ferrox::RegisterClass<HomePlateViewModelFactory>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeAllianceWarPlateViewModelFactory>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeViewModel>(image, kHomeNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
