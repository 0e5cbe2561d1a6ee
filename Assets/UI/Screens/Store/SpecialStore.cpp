/*
 * Builds the special store screen, a list of up to four offers: a PvE and a PvP energy refill, an
 * agent and a piece of gear. The view model reads the play rules into records, a cached collection
 * turns the records into item view models, and the list view turns those into rows chosen by the
 * view model's concrete type. Values then reach the labels through bindings, and clicks go back to
 * the item view models. Item view models and rows can outlive one opening, held in two
 * container-scoped stores. Dependencies must be handed over before a view model is set on a view,
 * because the wiring reads them.
 */
#include "UI/Screens/Store/SpecialStore.h"
#include "UI/Screens/Store/StoreListRows.h"

#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/ScrollViews/NGUIExtensions.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Resources/Resources.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Store {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Enums::StoreItemType;
using Tarnwick::Game::Model::Rules::PlayRules;
using RecordList = System::Collections::Generic::List<ferrox::Ref<StoreItem>>;
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Analytics = Services::Analytics;
using TextureFactory = Common::Asset::TextureBindingFactory;
using AgentIconFactory = Common::Asset::AgentIconBindingFactory;
using RarityMapper = Common::Mappers::RarityToColor;

constexpr const char* kState = "SpecialStoreUIState";
// Serves both as the container key of the view's game object and as the prefab name passed to
// Instantiate, so the two can't be changed apart.
constexpr const char* kPrefab = "SpecialStoreView";
// The items' rows kept between openings of the store.
constexpr const char* kRows = "SpecialStoreRows";
// The items' view models kept between openings, with the rows still bound to them.
constexpr const char* kKeptItems = "SpecialStoreItems";
using UIIoC::Common::ViewModels::KeptViewModels;
// Added to the delay after each animated row, so rows start one after another: from a delay of 0,
// the first three rows wait 0, 0.07 and 0.14.
constexpr float kItemAnimationStep = 0.07f;

// The rules are held as a plain object and cast at each use. A null object and one of another type
// end the same way, in a null reference exception, so callers can use the result unchecked.
PlayRules& StoreRules(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// A label the prefab leaves unassigned is skipped, and null text is shown as an empty string, so a
// reused label doesn't keep its old text.
void SetText(const ferrox::Ref<VORN_STOREITEMVIEW_LABEL>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text ? text : ferrox::NewString(""));
}

// Lets callers join text as std::string and convert once at the end; conversion goes through
// c_str, so it stops at the first zero byte.
void SetText(const ferrox::Ref<VORN_STOREITEMVIEW_LABEL>& label, const std::string& text) {
    SetText(label, ferrox::NewString(text.c_str()));
}

// Parts that aren't assigned are skipped, so a layout may leave some of them out.
void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

// Gives the localized text as UTF-8, ready to be joined with other std::string parts.
std::string StoreText(const char* key) {
    return ferrox::ToUtf8(Localization::Strings::GetString(key).Get());
}

// Uses the invariant culture, so the device's language doesn't alter the casing of names. Null
// gives an empty string.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

// "[00f990]{key's text}[-] {value}".
std::string Stat(const char* key, std::int32_t value) {
    // The colour code covers only the stat's name, since "[-]" ends it before the number. With the
    // text "Speed" and the value 12 the label gets "[00f990]Speed[-] 12".
    return "[00f990]" + StoreText(key) + "[-] " + std::to_string(value);
}

// Argument order matters to the localized format: the owned count goes first, the maximum second.
std::string Possession(std::int32_t owned, std::int32_t most) {
    return ferrox::ToUtf8(
        Localization::Strings::GetStringFormat(
            "IDS_BOUGHT_X_Y", {static_cast<std::int64_t>(owned), static_cast<std::int64_t>(most)})
            .Get());
}

// Ties one readable value to a function that shows it and hands the binding to the view. As show
// is a plain function pointer, the lambdas passed in can't capture anything; they get the view as
// their first argument instead.
template <class V, class T> void Bind(V& view, Readable<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

// Adds no binding when the button is missing, so views can pass optional buttons without a check
// of their own.
template <class V>
void Click(V& view, const ferrox::Ref<::UIButton>& button, ferrox::Ref<System::Action<>> action) {
    if (button)
        view.AddBinding(Bindings::UIButtonBinding::Create(button, std::move(action)));
}

// Leaves the widget's colour as it is when there is no widget or the mapper is null or of another
// type.
void Tint(const ObjectRef& mapper, const ferrox::Ref<::UIWidget>& widget, Rarity rarity) {
    if (auto* colours = dynamic_cast<RarityMapper*>(mapper.Get()); colours && widget)
        widget->set_color(colours->Invoke(rarity));
}

} // namespace

// The event type that the store's UI state is created for in Register; it records no members.
FERROX_DESCRIBE(EvtShowSpecialStore) {}

// --- view model

FERROX_DESCRIBE(ISpecialStoreViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(SpecialStoreViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // The field list is a single macro, so a field added there is recorded here without another
    // line.
    VORN_SPECIALSTOREVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleSomeStateChanged);
    FERROX_METHOD(builder, BuildItems);
    FERROX_METHOD(builder, MakeItem);
    FERROX_METHOD(builder, ReleaseItem);
    FERROX_METHOD(builder, DestroyItem);
    FERROX_METHOD(builder, SameItem);
}

// The factory and the rules are required, while gameEvents may be null. The rules are checked by
// cast, so an object of the wrong type is also reported as a null argument.
ferrox::Ref<SpecialStoreViewModel>
SpecialStoreViewModel::New(ObjectRef gameEvents,
                           ferrox::Ref<SpecialStoreItemViewModelFactory> factory,
                           ObjectRef playInfo) {
    if (!factory)
        ferrox::corlib::ThrowArgumentNull("factory");
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    ferrox::Ref<SpecialStoreViewModel> vm = ferrox::New<SpecialStoreViewModel>();
    vm->_storeItemViewModelFactory = std::move(factory);
    vm->_playInfo = std::move(playInfo);
    // Subscribes only once the fields it depends on are set, since the handler may lead to
    // BuildItems, which needs _playInfo. OnDestroyed removes this same handler.
    StoreRules(vm->_playInfo)
        .add_OnSomeStateChanged(
            System::Action<>::Create<&SpecialStoreViewModel::HandleSomeStateChanged>(vm));
    vm->_gameEvents = std::move(gameEvents);
    // Reports the start of the feature; OnDestroyed reports its end, so the two events stay
    // paired.
    if (auto* events = dynamic_cast<Analytics::GameEvents*>(vm->_gameEvents.Get()))
        Analytics::Raise(events->OnFeatureStarted, Analytics::GameFeature::Special_Shop);
    return vm;
}

void SpecialStoreViewModel::OnDestroying() {
    // The items leaving from now on leave because the store closes.
    _closing = true;
    // The flag has to be set before this call, so that any ReleaseItem run during it already
    // passes closing as true to HandBack.
    ISpecialStoreViewModel::OnDestroying();
}

// Undoes what New did: ends the analytics feature and unsubscribes from the rules. Both objects
// are looked up by a cast that tolerates null, so teardown doesn't raise where StoreRules would.
void SpecialStoreViewModel::OnDestroyed() {
    if (auto* events = dynamic_cast<Analytics::GameEvents*>(_gameEvents.Get()))
        Analytics::Raise(events->OnCurrentFeatureEnded);
    // Removal builds a new delegate rather than keeping the first one; it stands for the same
    // subscription because method and target are the same as in New.
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&SpecialStoreViewModel::HandleSomeStateChanged>(
                ferrox::Ref<SpecialStoreViewModel>(this)));
    ISpecialStoreViewModel::OnDestroyed();
}

// Doesn't look at which state changed. It signals for the view model as a whole, and what to show
// is worked out again by BuildItems from the current rules.
void SpecialStoreViewModel::HandleSomeStateChanged() {
    SignalStuffThatChanged();
}

// The order of these calls is the order of the rows. Each step adds one record or none, so the
// list may be empty. The records are new objects on each run, which is why SameItem compares ids
// and not pointers.
ferrox::Ref<RecordList> SpecialStoreViewModel::BuildItems() {
    ferrox::Ref<RecordList> list = RecordList::New();
    const StoreItemRefs storeItems = StoreRules(_playInfo).GetStoreItems();
    AddEnergyPvE(*list, storeItems);
    AddEnergyPvP(*list, storeItems);
    AddAgentUpsell(*list);
    AddGearUpsell(*list);
    return list;
}

namespace {

// Takes only the first store item of the type; later ones of the same type are ignored, null
// entries are skipped, and with no match the list stays as it was. The stat tells the record which
// energy it refills.
void AddFirstRefill(RecordList& list, const std::vector<StoreItemRefPtr>& storeItems,
                    StoreItemType type, CoreStat stat) {
    for (const StoreItemRefPtr& item : storeItems)
        if (item && item->type == type) {
            list.Add(StoreEnergyItem::New(item, stat));
            return;
        }
}

} // namespace

void SpecialStoreViewModel::AddEnergyPvE(StoreItemList& list, const StoreItemRefs& storeItems) {
    AddFirstRefill(list, storeItems, StoreItemType::PveEnergyRefill, CoreStat::EPvE);
}

void SpecialStoreViewModel::AddEnergyPvP(StoreItemList& list, const StoreItemRefs& storeItems) {
    AddFirstRefill(list, storeItems, StoreItemType::PvpEnergyRefill, CoreStat::EPvP);
}

// The offer is listed only while the player owns fewer than maxCount: with a maxCount of 3 it
// shows at 2 owned and is left out at 3. An offer without an agentRef is left out too, as there is
// nothing to count.
void SpecialStoreViewModel::AddAgentUpsell(StoreItemList& list) {
    PlayRules& rules = StoreRules(_playInfo);
    if (AgentUpsellRefPtr agent = rules.GetAgentUpsell(); agent && agent->agentRef)
        if (rules.GetOwnedAgentCount(agent->agentRef.Get()) < agent->maxCount)
            list.Add(StoreAgentItem::New(agent));
}

// Same rule as for agents, counted for the specific gear: an offer with a maxCount of 1 disappears
// once one is owned.
void SpecialStoreViewModel::AddGearUpsell(StoreItemList& list) {
    PlayRules& rules = StoreRules(_playInfo);
    if (GearUpsellRefPtr gear = rules.GetGearUpsell(); gear && gear->gearRef)
        if (rules.GetSpecificGearCount(gear->gearRef.Get()) < gear->maxCount)
            list.Add(StoreGearItem::New(gear));
}

// Prefers a view model kept from an earlier opening whose record has the same source, and only
// otherwise asks the factory for a new one. With no kept store set, or for a null record, it goes
// straight to the factory.
StoreItemViewModelRef SpecialStoreViewModel::MakeItem(ferrox::Ref<StoreItem> record) {
    if (_keptItems && record)
        if (StoreItemViewModelRef kept =
                _keptItems->TakeAs<IStoreItemViewModel>(ObjectRef(record.Get()), &SameSource))
            return kept;
    StoreItemViewModelRef item = _storeItemViewModelFactory->Invoke(record);
    // Registers the new view model together with its record, the object that SameSource compares
    // when a later opening looks for a match.
    if (_keptItems)
        _keptItems->Lend(ObjectRef(record.Get()), item);
    return item;
}

// The counterpart of MakeItem, called when an item leaves the collection.
void SpecialStoreViewModel::ReleaseItem(StoreItemViewModelRef item) {
    if (!item)
        return;
    // When HandBack takes the item, destroying it here would break the copy kept for the next
    // opening. _closing tells the kept store whether the item leaves because the screen closes or
    // because its record is gone.
    if (_keptItems && _keptItems->HandBack(item, _closing))
        return;
    item->Destroy();
}

// Decides whether a kept view model may stand for a new record. It is stricter than SameItem: the
// underlying reference must be the very same object, not just have an equal id. Records of
// different types don't match, and neither does null or a type not handled here, so a new record
// type needs its own branch before its view models can be reused.
bool SpecialStoreViewModel::SameSource(System::Object* a, System::Object* b) {
    if (auto* agent = dynamic_cast<StoreAgentItem*>(a)) {
        auto* other = dynamic_cast<StoreAgentItem*>(b);
        return other && other->agentUpsellRef.Get() == agent->agentUpsellRef.Get();
    }
    if (auto* gear = dynamic_cast<StoreGearItem*>(a)) {
        auto* other = dynamic_cast<StoreGearItem*>(b);
        return other && other->gearUpsell.Get() == gear->gearUpsell.Get();
    }
    if (auto* energy = dynamic_cast<StoreEnergyItem*>(a)) {
        auto* other = dynamic_cast<StoreEnergyItem*>(b);
        // The stat is compared as well, so a PvE refill and a PvP refill don't match even if they
        // share a store item.
        return other && other->storeItemRef.Get() == energy->storeItemRef.Get() &&
               other->coreStat == energy->coreStat;
    }
    return false;
}

void SpecialStoreViewModel::DestroyItem(StoreItemViewModelRef item) {
    if (item)
        item->Destroy();
}

// Lets the collection recognise a rebuilt record as the entry it already shows. Two nulls count as
// the same, a null and a record don't.
bool SpecialStoreViewModel::SameItem(ferrox::Ref<StoreItem> a, ferrox::Ref<StoreItem> b) {
    if (!a || !b)
        return a.Get() == b.Get();
    return System::Strings::Equals(a->id.Get(), b->id.Get());
}

ferrox::Ref<StoreItemCollection> SpecialStoreViewModel::items() {
    using Self = SpecialStoreViewModel;
    // The delegates below hold this reference to the view model as their target.
    const ferrox::Ref<Self> self(this);
    ferrox::Ref<StoreItemCollection> items =
        CacheCollection<ferrox::Ref<StoreItem>, StoreItemViewModelRef>(
            StoreItemCollection::Query::Create<&Self::BuildItems>(self),
            StoreItemCollection::Comparer::Static(&Self::SameItem),
            StoreItemCollection::Factory::Create<&Self::MakeItem>(self),
            StoreItemCollection::Remover::Create<&Self::ReleaseItem>(self));
    // The list has taken the kept items of the records it shows: the others are of records gone.
    if (_keptItems && !_keptTaken) {
        // Dropping has to follow CacheCollection, because that is where MakeItem claims the kept
        // items still wanted; done earlier, nothing would be left to reuse. The flag limits it to
        // the first call.
        _keptTaken = true;
        _keptItems->DropKept();
    }
    return items;
}

// --- item views

FERROX_DESCRIBE(IStoreItemView) {}

FERROX_DESCRIBE(StoreAgentItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    // The shared interface lets the list view name a row and reach its transform without knowing
    // which kind of row it is.
    builder.AddInterface(ferrox::ClassOf<IStoreItemView>());
    VORN_STOREAGENTITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Must run before Wire, which reads both objects. Either may be null: without the icon factory the
// row gets no picture, without the mapper no rarity tint.
void StoreAgentItemView::Setup(ObjectRef iconBindingFactory, ObjectRef rarityToColor) {
    _iconBindingFactory = std::move(iconBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

// Connects the row's widgets to its view model. The labels are null-checked when a value is shown,
// not here, so a row with parts missing still wires.
void StoreAgentItemView::Wire() {
    using V = StoreAgentItemView;
    const ferrox::Ref<IStoreAgentItemViewModel> vm = get_viewModel();
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { SetText(v->NameLabel, Upper(s)); });
    Bind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) { Tint(v->_rarityToColor, v->NameWidget, r); });
    Bind<V, Rarity>(
        *this, vm->rarity(),
        +[](V* v, Rarity r) { Tint(v->_rarityToColor, v->IconGlowWidget, r); });
    // The factory returns a ready-made binding that sets the icon from iconId; when it returns
    // null, nothing is added.
    if (auto* icons = dynamic_cast<AgentIconFactory*>(_iconBindingFactory.Get()))
        if (ObjectRef picture =
                icons->Invoke(vm->iconId().Object(), Icon, ferrox::NewString("mbox")))
            AddBinding(std::move(picture));
    // The stat names on screen differ from the code's: offense is shown under the IDS_SPEED text
    // and defense under IDS_STEALTH.
    Bind<V, std::int32_t>(
        *this, vm->offense(),
        +[](V* v, std::int32_t n) { SetText(v->OffenseLabel, Stat("IDS_SPEED", n)); });
    Bind<V, std::int32_t>(
        *this, vm->defense(),
        +[](V* v, std::int32_t n) { SetText(v->DefenseLabel, Stat("IDS_STEALTH", n)); });
    Bind<V, std::int32_t>(
        *this, vm->price(),
        +[](V* v, std::int32_t n) { SetText(v->PriceLabel, std::to_string(n)); });
    // One binding over two values, since the text needs both the owned count and the maximum.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Bind(
            ferrox::Ref<V>(this),
            +[](V* v, std::int32_t owned, std::int32_t most) {
                SetText(v->possesion, Possession(owned, most));
            }),
        vm->possessionCur(), vm->possesionMax()));
    Click(*this, DetailsButton,
          System::Action<>::Create<&IStoreAgentItemViewModel::ClickDetails>(vm));
    Click(*this, BuyButton, System::Action<>::Create<&IStoreAgentItemViewModel::ClickBuy>(vm));
    Bind<V, ferrox::StringRef>(
        *this, vm->description(),
        +[](V* v, ferrox::StringRef s) { SetText(v->DescriptionLabel, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->factionIcon(), +[](V* v, ferrox::StringRef s) {
            if (v->FactionIcon)
                v->FactionIcon->set_spriteName(s);
        });
    // The curve is optional. CreateItemView starts it later, once SpawnFactory has returned the
    // row.
    if (PositionCurve)
        PositionCurve->CollectElements();
}

FERROX_DESCRIBE(StoreGearItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<IStoreItemView>());
    VORN_STOREGEARITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Takes the texture factory where the agent row takes the icon factory; it too must run before
// Wire, and either object may be null.
void StoreGearItemView::Setup(ObjectRef textureBindingFactory, ObjectRef rarityToColor) {
    _textureBindingFactory = std::move(textureBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

// Follows the agent row's wiring, but has no details button and no faction icon, and gets its
// picture from the texture factory.
void StoreGearItemView::Wire() {
    using V = StoreGearItemView;
    const ferrox::Ref<IStoreGearItemViewModel> vm = get_viewModel();
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { SetText(v->NameLabel, Upper(s)); });
    Bind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) { Tint(v->_rarityToColor, v->NameWidget, r); });
    Bind<V, Rarity>(
        *this, vm->rarity(),
        +[](V* v, Rarity r) { Tint(v->_rarityToColor, v->IconGlowWidget, r); });
    if (auto* textures = dynamic_cast<TextureFactory*>(_textureBindingFactory.Get()))
        if (ObjectRef picture =
                textures->Invoke(vm->iconId().Object(), Icon, ferrox::NewString("Gear/")))
            AddBinding(std::move(picture));
    Bind<V, std::int32_t>(
        *this, vm->offense(),
        +[](V* v, std::int32_t n) { SetText(v->OffenseLabel, Stat("IDS_SPEED", n)); });
    Bind<V, std::int32_t>(
        *this, vm->defense(),
        +[](V* v, std::int32_t n) { SetText(v->DefenseLabel, Stat("IDS_STEALTH", n)); });
    Bind<V, std::int32_t>(
        *this, vm->price(),
        +[](V* v, std::int32_t n) { SetText(v->PriceLabel, std::to_string(n)); });
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Bind(
            ferrox::Ref<V>(this),
            +[](V* v, std::int32_t owned, std::int32_t most) {
                SetText(v->possesion, Possession(owned, most));
            }),
        vm->possession(), vm->possesionMax()));
    Click(*this, BuyButton, System::Action<>::Create<&IStoreGearItemViewModel::ClickBuy>(vm));
    Bind<V, ferrox::StringRef>(
        *this, vm->description(),
        +[](V* v, ferrox::StringRef s) { SetText(v->DescriptionLabel, s); });
    if (PositionCurve)
        PositionCurve->CollectElements();
}

FERROX_DESCRIBE(StoreEnergyItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<IStoreItemView>());
    VORN_STOREENERGYITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// This row has no Setup, as it needs neither a picture factory nor a rarity mapper: its icons are
// fixed parts that are switched on or off.
void StoreEnergyItemView::Wire() {
    using V = StoreEnergyItemView;
    const ferrox::Ref<IStoreEnergyItemViewModel> vm = get_viewModel();
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Bind(
            ferrox::Ref<V>(this),
            +[](V* v, std::int32_t current, std::int32_t cap) {
                // The cap goes through a localized format of its own, so the two labels together
                // read as one "current of cap" text.
                SetText(v->CurrentLabel, std::to_string(current));
                SetText(v->CapLabel, Localization::Strings::GetStringFormat(
                                         "IDS_OF_X", {static_cast<std::int64_t>(cap)}));
            }),
        vm->current(), vm->cap()));
    Bind<V, std::int32_t>(
        *this, vm->amount(), +[](V* v, std::int32_t amount) {
            // Exactly one of the two groups is visible. With an amount of 2 the free group shows
            // "2 " and the IDS_FREE text; with 0 or less the buy group shows, and the free label
            // is still set but hidden with its group.
            SetActive(v->ButtonBuyGroup, amount <= 0);
            SetActive(v->ButtonFreeGroup, amount > 0);
            SetText(v->ButtonFreeAmount, std::to_string(amount) + " " + StoreText("IDS_FREE"));
        });
    Bind<V, std::int32_t>(
        *this, vm->fillPrice(),
        +[](V* v, std::int32_t n) { SetText(v->FillPriceLabel, std::to_string(n)); });
    // No refill can be started from this button while the energy is full; it is enabled again as
    // soon as isFull turns false.
    Bind<V, bool>(
        *this, vm->isFull(), +[](V* v, bool full) {
            if (v->FillButton)
                v->FillButton->set_isEnabled(!full);
        });
    Click(*this, FillButton, System::Action<>::Create<&IStoreEnergyItemViewModel::ClickFill>(vm));
    // Sprite and icon switch as a pair, so the row shows either the PvE or the PvP set, never
    // both.
    Bind<V, bool>(
        *this, vm->isPve(), +[](V* v, bool pve) {
            SetActive(v->PVEEnergySprite, pve);
            SetActive(v->PVEEnergyIcon, pve);
            SetActive(v->PVPEnergySprite, !pve);
            SetActive(v->PVPEnergyIcon, !pve);
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->itemName(), +[](V* v, ferrox::StringRef s) { SetText(v->NameLabel, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->itemDescription(),
        +[](V* v, ferrox::StringRef s) { SetText(v->DescriptionLabel, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->refillAmount(), +[](V* v, ferrox::StringRef s) { SetText(v->RefillAmount, s); });
    if (PositionCurve)
        PositionCurve->CollectElements();
}

// --- the list view

FERROX_DESCRIBE(SpecialStoreView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_SPECIALSTOREVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CreateItemView);
    FERROX_METHOD(builder, PlaceItemView);
    FERROX_METHOD(builder, RemoveItemView);
    FERROX_METHOD(builder, ListChanged);
    FERROX_METHOD(builder, ResetScroll);
    FERROX_METHOD(builder, Update);
}

// The list view doesn't use these itself; it passes them on to each row in SpawnFactory.
void SpecialStoreView::Setup(ObjectRef textureBindingFactory, ObjectRef iconBindingFactory,
                             ObjectRef rarityToColor) {
    _textureBindingFactory = std::move(textureBindingFactory);
    _iconBindingFactory = std::move(iconBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

namespace {

// The resource prefab named as the view class, as a child of the table, and its view.
// A kept row of that view when the pool has one.
template <class TView, class TViewModel>
ferrox::Ref<TView> SpawnItem(SpecialStoreView& list, UIIoC::Common::Views::Pool::RowPool* pool,
                             const TViewModel* item) {
    // Both a reused and a new row need the table as their parent, so a missing one is an error
    // before either is tried.
    if (!list.ItemsRoot)
        ferrox::RaiseNullReference();
    // The item is passed along so that the pool can look for a row that belongs to this very view
    // model.
    if (ferrox::Ref<TView> kept = ReuseStoreRowFor<TView>(pool, list.ItemsRoot.Get(), item))
        return kept;
    // The view's class name doubles as the resource name, so renaming the class without its prefab
    // ends in the exception below.
    const std::string name = ferrox::ClassOf<TView>()->name;
    ferrox::Ref<OndraEngine::GameObject> prefab =
        OndraEngine::Resources::Load<OndraEngine::GameObject>(
            ferrox::NewString(name.c_str()).Get());
    if (!prefab)
        ferrox::Throw<System::InvalidOperationException>(std::string("No resource prefab '") +
                                                         name + "'");
    ferrox::Ref<OndraEngine::GameObject> go =
        ::NGUITools::AddChild(list.ItemsRoot->get_gameObject().Get(), prefab.Get());
    ferrox::Ref<TView> view = go->GetComponent<TView>();
    if (!view)
        Common::RegistrationDetail::RaiseMissingComponent(ferrox::NewString(name.c_str()).Get(),
                                                          ferrox::ClassOf<TView>());
    return view;
}

} // namespace

// Picks the row by the view model's concrete type. Setup comes before set_viewModel in each
// branch, so the factories are in place when the row is wired, for reused rows as well. A new kind
// of item needs a branch here and in SlideCurve, RemoveItemView and SameSource. A null or unknown
// item throws.
ObjectRef SpecialStoreView::SpawnFactory(const StoreItemViewModelRef& item) {
    if (auto* agent = dynamic_cast<StoreAgentItemViewModel*>(item.Get())) {
        // The cast makes the template work with the interface type the view is bound to, not with
        // the concrete class.
        ferrox::Ref<StoreAgentItemView> view = SpawnItem<StoreAgentItemView>(
            *this, _rowPool.Get(), static_cast<IStoreAgentItemViewModel*>(agent));
        view->Setup(_iconBindingFactory, _rarityToColor);
        view->set_viewModel(ferrox::Ref<IStoreAgentItemViewModel>(agent));
        return view;
    }
    if (auto* gear = dynamic_cast<StoreGearItemViewModel*>(item.Get())) {
        ferrox::Ref<StoreGearItemView> view = SpawnItem<StoreGearItemView>(
            *this, _rowPool.Get(), static_cast<IStoreGearItemViewModel*>(gear));
        view->Setup(_textureBindingFactory, _rarityToColor);
        view->set_viewModel(ferrox::Ref<IStoreGearItemViewModel>(gear));
        return view;
    }
    if (auto* energy = dynamic_cast<StoreEnergyItemViewModel*>(item.Get())) {
        ferrox::Ref<StoreEnergyItemView> view = SpawnItem<StoreEnergyItemView>(
            *this, _rowPool.Get(), static_cast<IStoreEnergyItemViewModel*>(energy));
        view->set_viewModel(ferrox::Ref<IStoreEnergyItemViewModel>(energy));
        return view;
    }
    // An item of no known view: named by its text form.
    ferrox::Throw<System::NotImplementedException>(item ? ferrox::corlib::ObjectToUtf8(item.Get())
                                                        : std::string("null"));
}

namespace {

// Gives null for a view of another type, and CreateItemView then skips the animation.
ferrox::Ref<::UIAnimationCurvesPosition> SlideCurve(const ObjectRef& view) {
    if (auto* agent = dynamic_cast<StoreAgentItemView*>(view.Get()))
        return SlideCurveOf(*agent);
    if (auto* gear = dynamic_cast<StoreGearItemView*>(view.Get()))
        return SlideCurveOf(*gear);
    if (auto* energy = dynamic_cast<StoreEnergyItemView*>(view.Get()))
        return SlideCurveOf(*energy);
    return nullptr;
}

} // namespace

// Called by the collection binding for each item that needs a row. The item isn't null after the
// first line, because SpawnFactory throws for null.
ObjectRef SpecialStoreView::CreateItemView(StoreItemViewModelRef item) {
    ObjectRef view = SpawnFactory(item);
    auto* row = dynamic_cast<IStoreItemView*>(view.Get());
    if (!row)
        ferrox::RaiseNullReference();
    // Focus is a one-time request: the flag is cleared once a row has taken it, so creating the
    // row again doesn't scroll the list again. If several items ask for it, the last row created
    // wins.
    if (ferrox::Ref<Holder<bool>> focus = item->isFocused(); focus && focus->get_value()) {
        _focusTransform = row->transform();
        focus->set_value(false);
    }
    if (ferrox::Ref<::UIAnimationCurvesPosition> curve = SlideCurve(view)) {
        // A reused row may have played its curve before, so it is put back to the start before the
        // new delay is set and the curve is played.
        curve->SetRelativeTime(0.0f);
        curve->Delay = ItemAnimationDelay;
        curve->Play(1);
        ItemAnimationDelay += kItemAnimationStep;
    }
    return view;
}

// Names the row by its index, padded to two digits, so that sorting by name matches the index
// order up to 99: "09" comes before "10", where "9" would come after it. The buffer holds the
// longest 32-bit number, 11 characters with its sign.
void SpecialStoreView::PlaceItemView(ObjectRef view, std::int32_t index) {
    auto* row = dynamic_cast<IStoreItemView*>(view.Get());
    if (!row)
        return;
    char name[16];
    std::snprintf(name, sizeof name, "%02d", static_cast<int>(index));
    row->gameObject()->set_name(ferrox::NewString(name).Get());
}

// ReleaseStoreRow is a template on the view type, so the type has to be found again here to match
// the one SpawnItem asked the pool for. A view of any other type goes to RemoveStoreRow instead.
void SpecialStoreView::RemoveItemView(ObjectRef view, std::int32_t) {
    if (dynamic_cast<StoreAgentItemView*>(view.Get()))
        ReleaseStoreRow<StoreAgentItemView>(_rowPool.Get(), view);
    else if (dynamic_cast<StoreGearItemView*>(view.Get()))
        ReleaseStoreRow<StoreGearItemView>(_rowPool.Get(), view);
    else if (dynamic_cast<StoreEnergyItemView*>(view.Get()))
        ReleaseStoreRow<StoreEnergyItemView>(_rowPool.Get(), view);
    else
        RemoveStoreRow(view);
}

// Lays the table out again after rows were added, moved or removed; Wire also schedules it once
// more after opening.
void SpecialStoreView::ListChanged() {
    if (ItemsRoot)
        ItemsRoot->Reposition();
}

void SpecialStoreView::ResetScroll() {
    if (ItemsScroll)
        ItemsScroll->ResetPosition();
}

// Counts _frameCount down by one per call and acts once, when it goes from 1 to 0. With a count of
// 2 the first call only lowers it, the second scrolls, and later calls return at once.
void SpecialStoreView::Update() {
    if (_frameCount <= 0)
        return;
    if (--_frameCount > 0)
        return;
    // The row's position is read only now, not when CreateItemView noted the row, because the
    // table may have been laid out again since. Clearing the reference lets go of the row
    // afterwards.
    if (_focusTransform && ItemsScroll) {
        NGUIExtensions::ScrollToY(ItemsScroll, _focusTransform->get_localPosition().y + 35.0f,
                                  5.0f);
        _focusTransform = nullptr;
    }
}

void SpecialStoreView::Wire() {
    const ferrox::Ref<SpecialStoreView> self(this);
    const ferrox::Ref<ISpecialStoreViewModel> vm = get_viewModel();
    using Binding = Bindings::ObservableCollectionBinding<StoreItemViewModelRef, ObjectRef>;
    // Asking for items() here makes the view model build its list, so its dependencies and kept
    // store must already be set. PlaceItemView is bound as a static function, the other callbacks
    // to this view.
    AddBinding(Binding::Create(vm->items(),
                               Binding::Factory::Create<&SpecialStoreView::CreateItemView>(self),
                               Binding::Placer::Static(&SpecialStoreView::PlaceItemView),
                               Binding::Remover::Create<&SpecialStoreView::RemoveItemView>(self),
                               System::Action<>::Create<&SpecialStoreView::ListChanged>(self)));
    if (DelayCall) {
        // The table is laid out at step 1 and the scroll reset at step 2: the reset depends on the
        // size of the content, so it has to see the finished layout. Restart comes after both
        // calls are added.
        DelayCall->Add(1, System::Action<>::Create<&SpecialStoreView::ListChanged>(self));
        DelayCall->Add(2, System::Action<>::Create<&SpecialStoreView::ResetScroll>(self));
        DelayCall->Restart();
    }
}

// --- registration

FERROX_DESCRIBE(SpecialStoreRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Without GameEvents the store works but reports no analytics; the item factory and the rules are
// resolved as required.
ferrox::Ref<ISpecialStoreViewModel> SpecialStoreRegistration::MakeViewModel(DI::Container* c) {
    ferrox::Ref<SpecialStoreViewModel> vm = SpecialStoreViewModel::New(
        c->TryResolve<Analytics::GameEvents>(), c->Resolve<SpecialStoreItemViewModelFactory>(),
        ObjectRef(c->Resolve<PlayRules>()));
    // Has to come before the first items() call: MakeItem would otherwise find no kept store,
    // create every item anew and lend none of them.
    vm->KeepItemsIn(c->TryResolve<KeptViewModels>(ferrox::NewString(kKeptItems)));
    return vm;
}

void SpecialStoreRegistration::Register(DI::Container* container) {
    // Container scope makes each opening get the same pool, which is what lets rows survive the
    // closing of the store. The kept view models below need it for the same reason.
    container->Register<RowPool>(ferrox::NewString(kRows), [](CRef) { return RowPool::New(); })
        ->Scoped(DI::Scope::Container);
    container
        ->Register<KeptViewModels>(ferrox::NewString(kKeptItems),
                                   [](CRef) { return KeptViewModels::New(); })
        ->Scoped(DI::Scope::Container);
    // These lambdas run only when the state is resolved and shown, so they can use the prefab
    // registered further down.
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(kState), [](CRef c) -> ObjectRef {
            auto viewModels = Common::StartedViewModelFactory::Bind(
                c, [](DI::Container* from, ObjectRef) -> ObjectRef { return MakeViewModel(from); });
            auto appearances = Common::ViewAppearanceFactory::Bind(c, [](DI::Container* from,
                                                                         ObjectRef vm) {
                // Resolves the view's game object by the name registered below.
                ferrox::Ref<OndraEngine::GameObject> go =
                    from->Resolve<OndraEngine::GameObject>(ferrox::NewString(kPrefab));
                ferrox::Ref<SpecialStoreView> view = go->GetComponent<SpecialStoreView>();
                if (!view)
                    Common::RegistrationDetail::RaiseMissingComponent(
                        ferrox::NewString(kPrefab).Get(), ferrox::ClassOf<SpecialStoreView>());
                // The view gets its factories and its row pool before its view model, since
                // creating rows uses all of them. Each is optional: a missing one is null and
                // costs only pictures, tints or reuse.
                view->Setup(from->TryResolve<TextureFactory>(),
                            from->TryResolve<AgentIconFactory>(), from->TryResolve<RarityMapper>());
                view->UsePool(from->TryResolve<RowPool>(ferrox::NewString(kRows)));
                ObjectRef appearance(
                    UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go).Get());
                // The view model arrives as a plain object; if it were of another type, the cast
                // would hand the view a null.
                view->set_viewModel(ferrox::Ref<ISpecialStoreViewModel>(
                    dynamic_cast<ISpecialStoreViewModel*>(vm.Get())));
                return appearance;
            });
            return Common::StartableUIState::New<EvtShowSpecialStore>(viewModels, appearances);
        });
    container->Register<OndraEngine::GameObject>(ferrox::NewString(kPrefab), [](CRef c) {
        return Common::RegistrationDetail::Instantiate(*c, ferrox::NewString(kPrefab).Get());
    });
    StoreItemsRegistration::Register(container);
}

// Bases and interfaces are listed ahead of the classes built on them, such as IStoreItemView
// before the three row views; a new class belongs after its own base.
void RegisterSpecialStoreClasses(ferrox::Image& image) {
    RegisterStoreItemClasses(image);
    ferrox::RegisterClass<EvtShowSpecialStore>(image, kStoreNamespace);
    ferrox::RegisterClass<ISpecialStoreViewModel>(image, kStoreNamespace);
    ferrox::RegisterClass<SpecialStoreViewModel>(image, kStoreNamespace);
    ferrox::RegisterInterface<IStoreItemView>(image, kStoreNamespace);
    ferrox::RegisterClass<StoreAgentItemView>(image, kStoreNamespace);
    ferrox::RegisterClass<StoreGearItemView>(image, kStoreNamespace);
    ferrox::RegisterClass<StoreEnergyItemView>(image, kStoreNamespace);
    ferrox::RegisterClass<SpecialStoreView>(image, kStoreNamespace);
    ferrox::RegisterClass<SpecialStoreRegistration>(image, kStoreNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Store
