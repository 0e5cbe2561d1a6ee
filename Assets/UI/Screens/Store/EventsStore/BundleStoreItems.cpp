/*
 * Turns one store offer into bindable values and shows them on a store tile. New asks the rules
 * for the offer's content and keeps its first part and first item, from which the Read methods
 * derive icons, stats, rarity and whether the offer is a single item. The getters wrap those
 * readers in cached readables, and the view's Wire connects them to whichever widgets are present.
 * A press on the button reaches Open, which either leads to a direct purchase or passes the offer
 * on to the open callback. The price has a view model of its own that is suspended, resumed and
 * destroyed together with the offer's.
 */
#include "UI/Screens/Store/EventsStore/BundleStoreItems.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore {

namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Enums::CoreStat;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace Refs = Tarnwick::Game::Model::Reference;
namespace Bindings = UIIoC::Common::Views::Bindings;

// The rules arrive as a plain object. A null or an object of another type raises a null reference
// error here, so callers can use the returned reference without a check.
PlayRules& OfferRules(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Turns a null string into an empty one, so labels and the UTF-8 conversion get a real string
// object.
ferrox::StringRef OfferText(ferrox::StringRef text) {
    return text ? std::move(text) : ferrox::NewString("");
}

// The first key of a content table, or null.
template <class Map> ferrox::Ref<Refs::Items::ItemRef> FirstKey(const Map& map) {
    if (!map)
        return nullptr;
    // Returns in the first pass, so the order of GetKeyValueList decides which item stands for the
    // whole offer. The key is converted to the common item type, which lets one template serve
    // both the agent and the gear table.
    for (const auto& pair : map->GetKeyValueList())
        return ferrox::Ref<Refs::Items::ItemRef>(pair.Key.Get());
    return nullptr;
}

// Counts the keys and ignores the values beside them. A null table counts as empty.
template <class Map> std::int32_t Entries(const Map& map) {
    return map ? static_cast<std::int32_t>(map->GetKeyValueList().size()) : 0;
}

void SetOfferText(const ferrox::Ref<VORN_BUNDLESTOREITEM_LABEL>& label, const std::string& text) {
    if (label)
        label->set_nonLocalizedText(ferrox::NewString(text.c_str()));
}

// The markup colours the name and [-] ends the colour, so the number keeps the label's own. A key
// that yields "Speed" with the value 12 gives "[00f990]Speed[-] 12".
std::string OfferStat(const char* key, std::int32_t value) {
    return "[00f990]" + ferrox::ToUtf8(OfferText(Localization::Strings::GetString(key)).Get()) +
           "[-] " + std::to_string(value);
}

// Binds a readable to a plain function whose first argument is the view. A function pointer can't
// capture anything, so each handler reaches its widgets through that argument. The + before the
// lambdas in Wire makes this conversion explicit.
template <class V, class T> void OfferBind(V& view, Readable<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

// Without a colour mapper or a widget nothing happens, and the widget keeps the colour it has.
void Tint(const ObjectRef& mapper, const ferrox::Ref<::UIWidget>& widget, Rarity rarity) {
    if (auto* colours = dynamic_cast<Common::Mappers::RarityToColor*>(mapper.Get());
        colours && widget)
        widget->set_color(colours->Invoke(rarity));
}

} // namespace

HoursMinutesSeconds SplitTimeLeft(System::TimeSpan left) {
    // Whole days are folded into the hours, since the result has no field for days. 90061 seconds
    // are 1 day, 1 hour, 1 minute and 1 second, which gives 25, 1 and 1. The cast comes before the
    // multiplication so that it runs in 64 bits.
    return {static_cast<std::int64_t>(left.Days()) * 24 + left.Hours(), left.Minutes(),
            left.Seconds()};
}

FERROX_DESCRIBE(IBundleStoreItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// Besides the fields, this lists the methods that are used as delegates: the readers behind the
// getters, Always for timeLeft, BuySingleItem for the spend dialog and Open for the button. A new
// reader follows the same pattern.
FERROX_DESCRIBE(BundleStoreItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_BUNDLESTOREITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open);
    FERROX_METHOD(builder, BuySingleItem);
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, ReadIconAgent);
    FERROX_METHOD(builder, ReadIconGear);
    FERROX_METHOD(builder, ReadDefense);
    FERROX_METHOD(builder, ReadOffense);
    FERROX_METHOD(builder, ReadDescription);
    FERROX_METHOD(builder, ReadRarity);
    FERROX_METHOD(builder, ReadIsSingleItem);
    FERROX_METHOD(builder, ReadTimeLeft);
    FERROX_METHOD(builder, Always);
}

VORN_DESCRIBE_SHELL_DELEGATE(BundleStoreItemViewFactory)

ferrox::Ref<BundleStoreItemViewModel> BundleStoreItemViewModel::New(ObjectRef info,
                                                                    ObjectRef playOrders,
                                                                    OfferRef offer,
                                                                    ferrox::Ref<OpenOffer> open) {
    // Refused before anything is built, because ReadDescription and BuySingleItem use _itemRef
    // without checking it.
    if (!offer)
        ferrox::corlib::ThrowArgumentNull("offer");
    ferrox::Ref<BundleStoreItemViewModel> vm = ferrox::New<BundleStoreItemViewModel>();
    // Only the empty holder is made here. Its value follows at the end, once _itemRef is set.
    vm->_price = UIIoC::Common::ViewModels::ValueHolder<ferrox::Ref<IPricedViewModel>>::New();
    vm->_info = std::move(info);
    vm->_playOrders = std::move(playOrders);
    vm->_itemRef = std::move(offer);
    // Needs _info and _itemRef, so it has to come after both assignments.
    vm->ReadContent();
    vm->_doOpen = std::move(open);
    // The offer parameter was moved from above, so the price must be built from the field.
    vm->_price->set_value(PricedViewModel::New(vm->_itemRef));
    return vm;
}

void BundleStoreItemViewModel::ReadContent() {
    // Both are cleared first, so an offer that no longer has content doesn't keep the item of an
    // earlier read.
    _bundle = nullptr;
    _firstItem = nullptr;
    const auto parts = OfferRules(_info).GetBundleContent(_itemRef);
    // Only the first part is used. The list may be empty or start with a null entry, and then both
    // fields stay null.
    if (!parts.empty() && parts.front()) {
        _bundle = parts.front();
        // Agents come before gear. A part with two agents and one piece of gear is represented by
        // its first agent, and gear is looked at only when there is no agent.
        _firstItem = FirstKey(_bundle->offerAgents);
        if (!_firstItem)
            _firstItem = FirstKey(_bundle->offerGear);
    }
}

// A second call does nothing, so the price is not suspended twice.
void BundleStoreItemViewModel::Suspend() {
    if (IsSuspended())
        return;
    IBundleStoreItemViewModel::Suspend();
    if (ferrox::Ref<IPricedViewModel> price = _price ? _price->get_value() : nullptr)
        price->Suspend();
}

void BundleStoreItemViewModel::Resume() {
    if (!IsSuspended())
        return;
    // Holds a reference for the length of the call, so the object can't go away if something below
    // drops the last outside one.
    ferrox::Ref<BundleStoreItemViewModel> keep(this);
    // The content is read again and the price resumed before the base class, so the fields are
    // already current when the base resumes.
    ReadContent();
    if (ferrox::Ref<IPricedViewModel> price = _price ? _price->get_value() : nullptr)
        price->Resume();
    IBundleStoreItemViewModel::Resume();
}

void BundleStoreItemViewModel::OnDestroyed() {
    // The price goes first, while the base part is still intact. Both the holder and its value may
    // be null here.
    if (ferrox::Ref<IPricedViewModel> price = _price ? _price->get_value() : nullptr)
        price->Destroy();
    IBundleStoreItemViewModel::OnDestroyed();
}

// Defines one getter per reader. For name and ReadName it yields a name() that returns a cached
// readable over a delegate to ReadName on this object. The types must agree with the reader's
// return type.
#define VORN_OFFER_CACHED(Type_, Getter_, Reader_)                                                 \
    Readable<Type_> BundleStoreItemViewModel::Getter_() {                                          \
        return Cache<Type_>(System::Func<Type_>::Create<&BundleStoreItemViewModel::Reader_>(       \
            ferrox::Ref<BundleStoreItemViewModel>(this)));                                         \
    }
VORN_OFFER_CACHED(ferrox::StringRef, name, ReadName)
VORN_OFFER_CACHED(ferrox::StringRef, iconAgent, ReadIconAgent)
VORN_OFFER_CACHED(ferrox::StringRef, iconGear, ReadIconGear)
VORN_OFFER_CACHED(std::int32_t, defense, ReadDefense)
VORN_OFFER_CACHED(std::int32_t, offense, ReadOffense)
VORN_OFFER_CACHED(ferrox::StringRef, description, ReadDescription)
VORN_OFFER_CACHED(Rarity, rarity, ReadRarity)
VORN_OFFER_CACHED(bool, isSingleItem, ReadIsSingleItem)
#undef VORN_OFFER_CACHED

Readable<std::int32_t> BundleStoreItemViewModel::priceValue() {
    // Hands out the price model's own readable instead of wrapping it again. It relies on New
    // having filled the holder.
    return _price->get_value()->commonPrice();
}

Readable<System::TimeSpan> BundleStoreItemViewModel::timeLeft() {
    auto read = System::Func<System::TimeSpan>::Create<&BundleStoreItemViewModel::ReadTimeLeft>(
        ferrox::Ref<BundleStoreItemViewModel>(this));
    // The remaining time changes without any change to the offer. With a timer it is therefore
    // wrapped as a volatile value with Always as its condition, and without one it is cached like
    // the other values.
    if (!timer())
        return Cache<System::TimeSpan>(read);
    return CacheVolatile<System::TimeSpan>(
        System::Func<bool>::Static(&BundleStoreItemViewModel::Always), read);
}

ferrox::StringRef BundleStoreItemViewModel::ReadName() {
    // An offer without a name shows as empty text, and a missing offer as an underscore.
    return _itemRef ? OfferText(_itemRef->get_name()) : ferrox::NewString("_");
}

ferrox::StringRef BundleStoreItemViewModel::ReadIconAgent() {
    // The cast fails for gear and for no item at all, and both give an empty string. ReadIconGear
    // mirrors this, so for an agent it is the gear icon that comes out empty.
    auto* agent = dynamic_cast<Refs::Agents::AgentRef*>(_firstItem.Get());
    return agent ? OfferText(agent->icon) : ferrox::NewString("");
}

ferrox::StringRef BundleStoreItemViewModel::ReadIconGear() {
    auto* gear = dynamic_cast<Refs::Gear::GearRef*>(_firstItem.Get());
    return gear ? OfferText(gear->icon) : ferrox::NewString("");
}

std::int32_t BundleStoreItemViewModel::ReadDefense() {
    if (auto* agent = dynamic_cast<Refs::Agents::AgentRef*>(_firstItem.Get())) {
        // Agents have their stats computed by the rules, while gear carries its boosts as plain
        // fields. If the rules return no stats the value is 0, as it is when there is no first
        // item.
        auto stats = PlayRules::GetAgentStats(agent, 1, 1);
        return stats ? stats->GetValue(CoreStat::Defense, 0) : 0;
    }
    if (auto* gear = dynamic_cast<Refs::Gear::GearRef*>(_firstItem.Get()))
        return gear->statBoostDefence;
    return 0;
}

std::int32_t BundleStoreItemViewModel::ReadOffense() {
    if (auto* agent = dynamic_cast<Refs::Agents::AgentRef*>(_firstItem.Get())) {
        auto stats = PlayRules::GetAgentStats(agent, 1, 1);
        return stats ? stats->GetValue(CoreStat::Offense, 0) : 0;
    }
    if (auto* gear = dynamic_cast<Refs::Gear::GearRef*>(_firstItem.Get()))
        return gear->statBoostAttack;
    return 0;
}

ferrox::StringRef BundleStoreItemViewModel::ReadDescription() {
    // The text is the offer's and not the item's. The first item only decides whether there is any
    // text.
    return _firstItem ? OfferText(_itemRef->get_description()) : ferrox::NewString("");
}

Rarity BundleStoreItemViewModel::ReadRarity() {
    if (auto* agent = dynamic_cast<Refs::Agents::AgentRef*>(_firstItem.Get()))
        return agent->rarity;
    if (auto* gear = dynamic_cast<Refs::Gear::GearRef*>(_firstItem.Get()))
        return gear->rarity;
    return Rarity::Common;
}

bool BundleStoreItemViewModel::ReadIsSingleItem() {
    // Counts distinct entries of the first part's agent and gear tables. One agent and no gear is
    // 1, a single item; one agent and one piece of gear is 2, a bundle; an empty part is 0 and
    // also treated as a bundle.
    return _bundle && Entries(_bundle->offerAgents) + Entries(_bundle->offerGear) == 1;
}

System::TimeSpan BundleStoreItemViewModel::ReadTimeLeft() {
    // The rules time an offer by its first part; one without parts has never started (and the
    // rules cannot be asked about it).
    if (!_bundle)
        return System::TimeSpan::Zero();
    return System::TimeSpan::FromSeconds(OfferRules(_info).GetOfferRemainingSeconds(_itemRef));
}

void BundleStoreItemViewModel::Open() {
    // Asks the reader directly and not the cached value, so the choice follows the content as last
    // read.
    if (ReadIsSingleItem()) {
        // With a dialog the purchase is only a callback: it gets the current price and
        // BuySingleItem, and nothing is ordered unless it invokes the latter. Without a dialog the
        // order goes out at once.
        if (_spendDialog)
            _spendDialog->Invoke(priceValue()->get_value(),
                                 System::Action<>::Create<&BundleStoreItemViewModel::BuySingleItem>(
                                     ferrox::Ref<BundleStoreItemViewModel>(this)));
        else
            BuySingleItem();
        // A single item never reaches the open callback below.
        return;
    }
    if (_doOpen)
        _doOpen->Invoke(_itemRef);
}

// --- the view

FERROX_DESCRIBE(BundleStoreItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_BUNDLESTOREITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void BundleStoreItemViewModel::BuySingleItem() {
    // If the play orders are null or of another type, the call ends without an order and without
    // an error.
    if (auto* orders = dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(_playOrders.Get()))
        orders->BuyStoreItem(_itemRef->id, 1, true);
}

void BundleStoreItemView::Setup(ObjectRef textureBindingFactory, ObjectRef iconBindingFactory,
                                ObjectRef rarityToColor) {
    // Call this before Wire, which reads the two binding factories once while wiring the icons.
    // The colour mapper is looked up again on each change of rarity.
    _textureBindingFactory = std::move(textureBindingFactory);
    _iconBindingFactory = std::move(iconBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

void BundleStoreItemView::Wire() {
    using V = BundleStoreItemView;
    // The view model must be set by now, since its getters are called below without a check.
    // Widgets may be missing, and then their part is skipped.
    const ferrox::Ref<IBundleStoreItemViewModel> vm = get_viewModel();
    if (OpenButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            OpenButton, System::Action<>::Create<&IBundleStoreItemViewModel::Open>(vm)));
    OfferBind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) {
            if (v->NameLabel)
                v->NameLabel->set_nonLocalizedText(
                    System::Strings::ToUpperInvariant(OfferText(s).Get()));
        });
    OfferBind<V, bool>(
        *this, vm->isSingleItem(), +[](V* v, bool single) {
            // The two groups are opposites, so one of them is shown whenever both exist.
            if (v->oneItemGroup)
                v->oneItemGroup->SetActive(single);
            if (v->bundleGroup)
                v->bundleGroup->SetActive(!single);
        });
    OfferBind<V, ferrox::StringRef>(
        *this, vm->description(), +[](V* v, ferrox::StringRef s) {
            // Both labels get the text whichever group is visible, so this binding doesn't depend
            // on the one for isSingleItem.
            for (const auto& label : {v->OneItemDescriptionLabel, v->BundleDescriptionLabel})
                if (label)
                    label->set_nonLocalizedText(OfferText(s));
        });
    OfferBind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) { Tint(v->_rarityToColor, v->NameWidget, r); });
    OfferBind<V, Rarity>(
        *this, vm->rarity(),
        +[](V* v, Rarity r) { Tint(v->_rarityToColor, v->IconGlowWidget, r); });
    OfferBind<V, std::int32_t>(
        *this, vm->offense(),
        +[](V* v, std::int32_t n) { SetOfferText(v->OffenseLabel, OfferStat("IDS_SPEED", n)); });
    OfferBind<V, std::int32_t>(
        *this, vm->defense(),
        +[](V* v, std::int32_t n) { SetOfferText(v->DefenseLabel, OfferStat("IDS_STEALTH", n)); });
    // The icon is bound only if the factory has the expected type and the widget exists. The
    // factory may also return null, and then no binding is added. The agent icon below follows the
    // same steps.
    if (auto* textures =
            dynamic_cast<Common::Asset::TextureBindingFactory*>(_textureBindingFactory.Get());
        textures && IconGear)
        if (ObjectRef binding =
                textures->Invoke(vm->iconGear().Object(), IconGear, ferrox::NewString("Gear/")))
            AddBinding(std::move(binding));
    if (auto* icons =
            dynamic_cast<Common::Asset::AgentIconBindingFactory*>(_iconBindingFactory.Get());
        icons && IconAgent)
        if (ObjectRef binding =
                icons->Invoke(vm->iconAgent().Object(), IconAgent, ferrox::NewString("mbox")))
            AddBinding(std::move(binding));
    OfferBind<V, std::int32_t>(
        *this, vm->priceValue(),
        +[](V* v, std::int32_t n) { SetOfferText(v->PriceLabel, std::to_string(n)); });
    OfferBind<V, System::TimeSpan>(
        *this, vm->timeLeft(), +[](V* v, System::TimeSpan left) {
            if (!v->TimeLeft)
                return;
            const HoursMinutesSeconds parts = SplitTimeLeft(left);
            // The localized format receives hours, minutes and seconds in this order, so its
            // placeholders have to match.
            v->TimeLeft->set_nonLocalizedText(Localization::Strings::GetStringFormat(
                "IDS_TIME_LEFT_BUNDLE", {parts.hours, parts.minutes, parts.seconds}));
        });
    // Runs last, after all the bindings above have been added.
    if (PositionCurve)
        PositionCurve->CollectElements();
}

void RegisterBundleStoreItemClasses(ferrox::Image& image) {
    // The abstract base is registered ahead of the class derived from it, and all four go into the
    // same namespace.
    ferrox::RegisterClass<IBundleStoreItemViewModel>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<BundleStoreItemViewModel>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<BundleStoreItemView>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<BundleStoreItemViewFactory>(image, kMysteryBoxStoreNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore
