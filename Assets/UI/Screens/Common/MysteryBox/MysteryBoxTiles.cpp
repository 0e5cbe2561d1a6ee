/*
 * Supplies the tiles for the contents of a mystery box, from the model data down to the widgets. A
 * view model exposes its values as readables backed by Read methods, and a view's Wire binds those
 * readables to Show methods that write the widgets. The group view model filters and sorts the
 * box's package entries and has a factory turn each into an agent tile; the group view mirrors
 * that collection with tile views taken from a pool or newly made. Agent tiles listen to the
 * PlayRules state event until they are destroyed, so owned counts follow the game. Views need
 * their Setup call before they are wired, because Wire and the tile creation use the factories it
 * stores.
 */
#include "UI/Screens/Common/MysteryBox/MysteryBoxTiles.h"

#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog {

namespace {
namespace Bindings = UIIoC::Common::Views::Bindings;
using Tarnwick::Game::Model::Rules::PlayRules;
using EntryList = System::Collections::Generic::List<ferrox::Ref<PackageItemRef>>;

// The rules travel as a plain System::Object and are cast back at each use. A null reference and
// an object of another type both fail the dynamic_cast, so both raise a null reference here.
PlayRules& TileRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Null becomes an empty string, so a label fed through this function receives text in either case.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

[[maybe_unused]] ferrox::StringRef OrUnderscore(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("_");
}

// Without a map the result is opaque white, so callers can pass on an optional mapper unchecked.
OndraEngine::Color ColorOf(const ferrox::Ref<RarityToColor>& map, Rarity rarity) {
    return map ? map->Invoke(rarity) : OndraEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void SetActive(OndraEngine::GameObject* go, bool active) {
    if (go)
        go->SetActive(active);
}

// The float divisor keeps the fraction: 178 becomes about 0.698, where an integer division would
// give 0. Alpha is fixed at 1.
OndraEngine::Color Rgba(int r, int g, int b) {
    return OndraEngine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

} // namespace

// Both objects are checked before either is touched, so a null raises without leaving the child
// half moved. The layer is copied after the move because reparenting and the layer are set
// separately.
void PutUnder(OndraEngine::GameObject* child, OndraEngine::GameObject* parent) {
    if (!child || !parent)
        ferrox::RaiseNullReference();
    child->get_transform()->SetParent(parent->get_transform().Get(), false);
    child->set_layer(parent->get_layer());
}

// The object is hidden and detached before Destroy is called, so the old parent neither shows it
// nor counts it as a child, whatever moment the destruction takes effect. The local reference
// holds the game object through these steps.
void DestroyViewObject(OndraEngine::Component* view) {
    if (!view)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    go->SetActive(false);
    go->get_transform()->SetParent(nullptr);
    OndraEngine::Object::Destroy(go.Get());
}

// The table is indexed by the enum's numeric value, so its order must follow the enum: 0 gives
// "COMMON" and 4 gives "LEGENDARY". A value outside 0 to 4 is returned as its number, for example
// 7 as "7", instead of reading past the table.
ferrox::StringRef RarityName(Rarity rarity) {
    static const char* const names[] = {"COMMON", "UNCOMMON", "RARE", "EPIC", "LEGENDARY"};
    const auto index = static_cast<std::int32_t>(rarity);
    if (index < 0 || index > 4)
        return ferrox::NewString(std::to_string(index).c_str());
    return ferrox::NewString(names[index]);
}

// ---- the agent tile

FERROX_DESCRIBE(IMysteryBoxAgentItemViewModel) {
    // Flagged abstract to match the pure virtual accessors; the sealed classes further down are
    // the ones that get created.
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IMysteryBoxCommonItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IMysteryBoxAgentRarityViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(MysteryBoxAgentItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // Expands the same field list that declares the members in the header, so a field added there
    // is recorded here too. Methods, by contrast, are listed by hand.
    VORN_MYSTERYBOXAGENTITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, ReadIconId);
    FERROX_METHOD(builder, ReadFactionIcon);
    FERROX_METHOD(builder, ReadRarityColor);
    FERROX_METHOD(builder, ReadOwnedCount);
    FERROX_METHOD(builder, HandleStateChanged);
}

// The agent is required and is checked before anything is allocated. The play info is checked too,
// but later: the subscription at the end raises if it is not a PlayRules. A null colour map or
// click action is accepted and handled where it is used.
ferrox::Ref<MysteryBoxAgentItemViewModel> MysteryBoxAgentItemViewModel::New(
    ferrox::Ref<System::Object> playInfo, ferrox::Ref<RarityToColor> rarityToColor,
    ferrox::Ref<AgentRef> agent, ferrox::Ref<System::Action<>> onClick) {
    if (!agent)
        ferrox::corlib::ThrowArgumentNull("agent");
    ferrox::Ref<MysteryBoxAgentItemViewModel> vm = ferrox::New<MysteryBoxAgentItemViewModel>();
    vm->_playInfo = std::move(playInfo);
    vm->_agentRef = std::move(agent);
    vm->_onClick = std::move(onClick);
    vm->_rarityToColor = std::move(rarityToColor);
    // The delegate is kept in a field so that OnDestroyed can hand the same one back when it
    // unsubscribes.
    vm->_stateChanged =
        System::Action<>::Create<&MysteryBoxAgentItemViewModel::HandleStateChanged>(vm);
    // Subscribing comes last, once the fields are filled, so a state change cannot reach a tile
    // that still lacks its agent or rules.
    TileRules(vm->_playInfo).add_OnSomeStateChanged(vm->_stateChanged);
    return vm;
}

ferrox::StringRef MysteryBoxAgentItemViewModel::ReadName() {
    return _agentRef->get_name();
}
ferrox::StringRef MysteryBoxAgentItemViewModel::ReadIconId() {
    return _agentRef->icon;
}
// An agent without a faction yields a null icon name, which the view passes on to its sprite
// unchanged.
ferrox::StringRef MysteryBoxAgentItemViewModel::ReadFactionIcon() {
    return _agentRef->factionRef ? _agentRef->factionRef->smallIcon : nullptr;
}
OndraEngine::Color MysteryBoxAgentItemViewModel::ReadRarityColor() {
    return ColorOf(_rarityToColor, _agentRef->rarity);
}
// Asks the rules at each evaluation and stores nothing, which is why a signal is enough to bring
// the tile up to date after a purchase or an opening.
std::int32_t MysteryBoxAgentItemViewModel::ReadOwnedCount() {
    return TileRules(_playInfo).GetOwnedAgentCount(_agentRef.Get());
}
// The event does not tell which agent changed, so the tile has its values evaluated again on each
// notification.
void MysteryBoxAgentItemViewModel::HandleStateChanged() {
    SignalStuffThatChanged();
}
// The local reference keeps the delegate alive during the call, even if the click leads to this
// tile being destroyed. Without an action the click does nothing.
void MysteryBoxAgentItemViewModel::Click() {
    if (ferrox::Ref<System::Action<>> click = _onClick)
        click->Invoke();
}
// Undoes the subscription made in New; otherwise the rules would keep calling a destroyed tile.
// The checks cover an instance whose New did not get as far as creating the delegate. The base
// runs last, after the tile has let go of the event.
void MysteryBoxAgentItemViewModel::OnDestroyed() {
    if (_playInfo && _stateChanged)
        TileRules(_playInfo).remove_OnSomeStateChanged(_stateChanged);
    IMysteryBoxAgentItemViewModel::OnDestroyed();
}

// Generates one accessor: it binds the Read method to this object and passes the delegate to
// Cache, so the readable pulls its value through the reader. The class, value type, accessor name
// and reader must agree with the declarations in the header.
#define VORN_TILE_CACHED(Class_, Type_, Member_, Reader_)                                          \
    Readable<Type_> Class_::Member_() {                                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&Class_::Reader_>(ferrox::Ref<Class_>(this)));             \
    }

VORN_TILE_CACHED(MysteryBoxAgentItemViewModel, ferrox::StringRef, name, ReadName)
VORN_TILE_CACHED(MysteryBoxAgentItemViewModel, ferrox::StringRef, iconId, ReadIconId)
VORN_TILE_CACHED(MysteryBoxAgentItemViewModel, ferrox::StringRef, factionIcon, ReadFactionIcon)
VORN_TILE_CACHED(MysteryBoxAgentItemViewModel, OndraEngine::Color, rarityColor, ReadRarityColor)
VORN_TILE_CACHED(MysteryBoxAgentItemViewModel, std::int32_t, ownedCount, ReadOwnedCount)

// ---- the common item tile

FERROX_DESCRIBE(MysteryBoxCommonItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXCOMMONITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, ReadDescription);
    FERROX_METHOD(builder, ReadIconId);
}

// The count is fixed at creation and goes into a value holder, while the texts and the icon are
// read from the item on demand. The item may be null.
ferrox::Ref<MysteryBoxCommonItemViewModel>
MysteryBoxCommonItemViewModel::New(ferrox::Ref<ItemRef> item, std::int32_t count) {
    ferrox::Ref<MysteryBoxCommonItemViewModel> vm = ferrox::New<MysteryBoxCommonItemViewModel>();
    vm->_commonItem = std::move(item);
    vm->_count = UIIoC::Common::ViewModels::ValueHolder<std::int32_t>::New(count);
    return vm;
}

// The underscore stands in for a missing item only. A null name on an existing item is passed on
// as it is, and the view then shows it as empty text through Upper.
ferrox::StringRef MysteryBoxCommonItemViewModel::ReadName() {
    return _commonItem ? _commonItem->get_name() : ferrox::NewString("_");
}
ferrox::StringRef MysteryBoxCommonItemViewModel::ReadDescription() {
    return _commonItem ? _commonItem->get_description() : ferrox::NewString("_");
}
ferrox::StringRef MysteryBoxCommonItemViewModel::ReadIconId() {
    return _commonItem ? _commonItem->icon : ferrox::NewString("_");
}
Readable<std::int32_t> MysteryBoxCommonItemViewModel::count() {
    return _count;
}

VORN_TILE_CACHED(MysteryBoxCommonItemViewModel, ferrox::StringRef, name, ReadName)
VORN_TILE_CACHED(MysteryBoxCommonItemViewModel, ferrox::StringRef, description, ReadDescription)
VORN_TILE_CACHED(MysteryBoxCommonItemViewModel, ferrox::StringRef, iconId, ReadIconId)

// ---- the rarity group

FERROX_DESCRIBE(MysteryBoxAgentRarityViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXAGENTRARITYVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, QueryAgents);
    FERROX_METHOD(builder, MakeTile);
    FERROX_METHOD(builder, SameEntry);
    FERROX_METHOD(builder, DestroyTile);
    FERROX_METHOD(builder, ReadRarity);
    FERROX_METHOD(builder, ReadRarityColor);
    FERROX_METHOD(builder, ReadChance);
}

// Nothing is validated here, so a bad argument shows up later: a null tile factory raises when the
// first tile is made, and a play info that is not a PlayRules raises when the agents of a box with
// a package are queried.
ferrox::Ref<MysteryBoxAgentRarityViewModel>
MysteryBoxAgentRarityViewModel::New(ferrox::Ref<MysteryBoxRef> box, Rarity rarity,
                                    std::int32_t chance, ferrox::Ref<RarityToColor> rarityToColor,
                                    ferrox::Ref<AgentItemViewModelFactory> factory,
                                    ferrox::Ref<System::Object> playInfo) {
    ferrox::Ref<MysteryBoxAgentRarityViewModel> vm = ferrox::New<MysteryBoxAgentRarityViewModel>();
    vm->_chance = chance;
    vm->_rarity = rarity;
    vm->_mysteryBoxRef = std::move(box);
    vm->_rarityToColor = std::move(rarityToColor);
    vm->_agentViewModelFactory = std::move(factory);
    vm->_playInfo = std::move(playInfo);
    return vm;
}

// Collects the matching entries paired with their owned counts, sorts the pairs, then keeps only
// the entries. With agents A, B and C owned 3, 0 and 1 times, the result is B, C, A. A missing box
// or package gives an empty list, not null.
ferrox::Ref<EntryList> MysteryBoxAgentRarityViewModel::QueryAgents() {
    ferrox::Ref<EntryList> entries = EntryList::New();
    if (!_mysteryBoxRef || !_mysteryBoxRef->itemsPackage)
        return entries;
    std::vector<std::pair<std::int32_t, ferrox::Ref<PackageItemRef>>> owned;
    // Fetched after the check for the package, so a group without contents can be queried without
    // rules.
    PlayRules& rules = TileRules(_playInfo);
    for (const auto& entry : *_mysteryBoxRef->itemsPackage) {
        // A null entry, an item that is not an agent and an agent of another rarity are all left
        // out. MakeTile relies on this filter when it casts the item again.
        auto* agent = entry ? dynamic_cast<AgentRef*>(entry->item.Get()) : nullptr;
        if (agent && agent->rarity == _rarity)
            owned.emplace_back(rules.GetOwnedAgentCount(agent), entry);
    }
    // Only the count takes part in the ordering, so the order among agents owned equally often
    // must not be relied on. The counts were read beforehand, which keeps calls to the rules out
    // of the comparison.
    std::sort(owned.begin(), owned.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [count, entry] : owned)
        entries->Add(entry);
    return entries;
}

// Expects an entry from QueryAgents, whose item is known to be an agent. The factory decides which
// tile class is made and what a click on it does.
ferrox::Ref<IMysteryBoxAgentItemViewModel>
MysteryBoxAgentRarityViewModel::MakeTile(ferrox::Ref<PackageItemRef> entry) {
    if (!_agentViewModelFactory)
        ferrox::RaiseNullReference();
    return _agentViewModelFactory->Invoke(
        ferrox::Ref<AgentRef>(dynamic_cast<AgentRef*>(entry->item.Get())));
}

// Entries are compared by identity and not by the agent they hold, so two entries for the same
// agent remain two separate tiles.
bool MysteryBoxAgentRarityViewModel::SameEntry(ferrox::Ref<PackageItemRef> a,
                                               ferrox::Ref<PackageItemRef> b) {
    return a.Get() == b.Get();
}

// Destroy is what leads a MysteryBoxAgentItemViewModel to unsubscribe from the rules; dropping the
// reference alone would leave the event holding on to the tile.
void MysteryBoxAgentRarityViewModel::DestroyTile(ferrox::Ref<IMysteryBoxAgentItemViewModel> tile) {
    if (tile)
        tile->Destroy();
}

// The query and the tile factory need the group's box, rarity and factory, so they are bound to
// this object. Comparing and destroying use no group state and are passed as static functions.
ferrox::Ref<AgentItemCollection> MysteryBoxAgentRarityViewModel::mysteryBoxAgentItems() {
    const ferrox::Ref<MysteryBoxAgentRarityViewModel> self(this);
    return CacheCollection<ferrox::Ref<PackageItemRef>, ferrox::Ref<IMysteryBoxAgentItemViewModel>>(
        AgentItemCollection::Query::Create<&MysteryBoxAgentRarityViewModel::QueryAgents>(self),
        AgentItemCollection::Comparer::Static(&MysteryBoxAgentRarityViewModel::SameEntry),
        AgentItemCollection::Factory::Create<&MysteryBoxAgentRarityViewModel::MakeTile>(self),
        AgentItemCollection::Remover::Static(&MysteryBoxAgentRarityViewModel::DestroyTile));
}

// The extra reference keeps the group alive while its listeners run, in case one of them drops the
// last other reference.
void MysteryBoxAgentRarityViewModel::Refresh() {
    const ferrox::Ref<MysteryBoxAgentRarityViewModel> keep(this);
    ferrox::Ref<AgentItemCollection> tiles = mysteryBoxAgentItems();
    // The count is read again on each pass because refreshing a tile can run listeners, and a null
    // tile is skipped.
    for (std::int32_t i = 0; i < tiles->get_Count(); ++i)
        if (ferrox::Ref<IMysteryBoxAgentItemViewModel> tile = tiles->get_Item(i))
            tile->Refresh();
    SignalStuffThatChanged();
}

Rarity MysteryBoxAgentRarityViewModel::ReadRarity() {
    return _rarity;
}
OndraEngine::Color MysteryBoxAgentRarityViewModel::ReadRarityColor() {
    return ColorOf(_rarityToColor, _rarity);
}
std::int32_t MysteryBoxAgentRarityViewModel::ReadChance() {
    return _chance;
}

VORN_TILE_CACHED(MysteryBoxAgentRarityViewModel, Rarity, rarity, ReadRarity)
VORN_TILE_CACHED(MysteryBoxAgentRarityViewModel, OndraEngine::Color, rarityColor, ReadRarityColor)
VORN_TILE_CACHED(MysteryBoxAgentRarityViewModel, std::int32_t, chance, ReadChance)
#undef VORN_TILE_CACHED

// ---- the views

FERROX_DESCRIBE(MysteryBoxAgentItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXAGENTITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, ShowName);
    FERROX_METHOD(builder, ShowFactionIcon);
    FERROX_METHOD(builder, ShowRarityColor);
    FERROX_METHOD(builder, ShowOwnedCount);
}

void MysteryBoxAgentItemView::Setup(ferrox::Ref<AgentIconBindingFactory> iconBindingFactory) {
    _iconBindingFactory = std::move(iconBindingFactory);
}

void MysteryBoxAgentItemView::ShowName(ferrox::StringRef name) {
    if (NameLabel)
        NameLabel->set_nonLocalizedText(Upper(name));
}

void MysteryBoxAgentItemView::ShowFactionIcon(ferrox::StringRef icon) {
    if (FactionIcon)
        FactionIcon->set_spriteName(icon);
}

// The colour goes to the plain UILabel while the text goes to the localization component
// NameLabel. A missing frame array and empty slots within it are both tolerated.
void MysteryBoxAgentItemView::ShowRarityColor(OndraEngine::Color color) {
    if (RealNameLabel)
        RealNameLabel->set_color(color);
    if (ImageFrames)
        for (std::int32_t i = 0; i < ImageFrames.Length(); ++i)
            if (ferrox::Ref<UISprite> frame = ImageFrames[i])
                frame->set_color(color);
}

// For a count of 3 the level label appears with "3" and the status reads as owned on green. For 0
// the level label is hidden, though its text is still written, and the status reads as not owned
// on red.
void MysteryBoxAgentItemView::ShowOwnedCount(std::int32_t count) {
    const bool owned = count > 0;
    if (LevelLabel) {
        SetActive(LevelLabel->get_gameObject().Get(), owned);
        LevelLabel->set_text(ferrox::NewString(std::to_string(count).c_str()));
    }
    if (StatusLabel)
        StatusLabel->set_text(
            Localization::Strings::GetString(owned ? "IDS_OWNED" : "IDS_NOT_OWNED"));
    if (StatusLabelBackground)
        StatusLabelBackground->set_color(owned ? Rgba(0, 178, 110) : Rgba(255, 66, 60));
    // The scaler and the centring are scheduled after the texts and the visibility have changed,
    // so they work on the new content and not on the previous one.
    if (PossessionScaler)
        PossessionScaler->ScheduleUpdate(1);
    if (PossessionCenter)
        PossessionCenter->ScheduleRecenter(1);
}

// Needs a view model, since its readables are fetched straight away. Each binding is handed to the
// base through AddBinding.
void MysteryBoxAgentItemView::Wire() {
    const ferrox::Ref<IMysteryBoxAgentItemViewModel> vm = get_viewModel();
    const ferrox::Ref<MysteryBoxAgentItemView> self(this);
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&MysteryBoxAgentItemView::ShowName>(self),
        vm->name()));
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&MysteryBoxAgentItemView::ShowFactionIcon>(self),
        vm->factionIcon()));
    // The portrait is handled by the binding that the factory returns, not by a Show method.
    // Without a factory, or when it returns nothing, the portrait is left unbound and the rest of
    // the tile is wired as usual.
    if (_iconBindingFactory)
        if (ferrox::Ref<System::Object> binding = _iconBindingFactory->Invoke(
                vm->iconId().Object(), Image, ferrox::NewString(ICON_TYPE_ID)))
            AddBinding(binding);
    AddBinding(Bindings::ReadableBinding<OndraEngine::Color>::New(
        System::Action<OndraEngine::Color>::Create<&MysteryBoxAgentItemView::ShowRarityColor>(self),
        vm->rarityColor()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&MysteryBoxAgentItemView::ShowOwnedCount>(self),
        vm->ownedCount()));
    if (DossierButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            DossierButton, System::Action<>::Create<&IMysteryBoxAgentItemViewModel::Click>(vm)));
}

FERROX_DESCRIBE(MysteryBoxCommonItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXCOMMONITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, ShowCount);
    FERROX_METHOD(builder, ShowName);
    FERROX_METHOD(builder, ShowDescription);
}

void MysteryBoxCommonItemView::Setup(ferrox::Ref<AgentIconBindingFactory> iconBindingFactory) {
    _iconBindingFactory = std::move(iconBindingFactory);
}

// Shown only for more than one copy: a count of 1 hides the label, while 5 shows the IDS_CROSS
// text followed directly by "5". This method and the two Show methods after it use their label
// unchecked, because Wire binds each one only when its label exists.
void MysteryBoxCommonItemView::ShowCount(std::int32_t count) {
    SetActive(CountLabel->get_gameObject().Get(), count > 1);
    const std::string cross = ferrox::ToUtf8(Localization::Strings::GetString("IDS_CROSS").Get());
    CountLabel->set_nonLocalizedText(ferrox::NewString((cross + std::to_string(count)).c_str()));
}

void MysteryBoxCommonItemView::ShowName(ferrox::StringRef name) {
    NameLabel->set_nonLocalizedText(Upper(name));
}

void MysteryBoxCommonItemView::ShowDescription(ferrox::StringRef description) {
    DescLabel->set_nonLocalizedText(Upper(description));
}

// The checks on the widgets belong here: a widget absent from the prefab gets no binding, so its
// Show method is not called through one.
void MysteryBoxCommonItemView::Wire() {
    const ferrox::Ref<IMysteryBoxCommonItemViewModel> vm = get_viewModel();
    const ferrox::Ref<MysteryBoxCommonItemView> self(this);
    if (CountLabel)
        AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
            System::Action<std::int32_t>::Create<&MysteryBoxCommonItemView::ShowCount>(self),
            vm->count()));
    if (ItemImage && _iconBindingFactory)
        if (ferrox::Ref<System::Object> binding = _iconBindingFactory->Invoke(
                vm->iconId().Object(), ItemImage, ferrox::NewString(ICON_TYPE_ID)))
            AddBinding(binding);
    if (NameLabel)
        AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
            System::Action<ferrox::StringRef>::Create<&MysteryBoxCommonItemView::ShowName>(self),
            vm->name()));
    if (DescLabel)
        AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
            System::Action<ferrox::StringRef>::Create<&MysteryBoxCommonItemView::ShowDescription>(
                self),
            vm->description()));
}

FERROX_DESCRIBE(MysteryBoxAgentRarityView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXAGENTRARITYVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, CreateItem);
    FERROX_METHOD(builder, PlaceItem);
    FERROX_METHOD(builder, RemoveItem);
    FERROX_METHOD(builder, Resize);
    FERROX_METHOD(builder, ShowRarityColor);
}

void MysteryBoxAgentRarityView::Setup(ferrox::Ref<MysteryBoxAgentItemViewFactory> factory) {
    _agentItemViewFactory = std::move(factory);
}

std::int32_t MysteryBoxAgentRarityView::GroupHeight(std::int32_t tiles, float cellHeight) {
    const std::int32_t rows = tiles / 2 + tiles % 2;
    return static_cast<std::int32_t>(std::round(cellHeight * static_cast<float>(rows))) +
           static_cast<std::int32_t>(kHeaderHeight);
}

// The tile is placed under the grid before it gets its view model, so its values are bound when it
// already has its place and layer. Without a grid there is no parent, so the pool is passed over
// and the factory's tile stays where it was made.
ferrox::Ref<MysteryBoxAgentItemView>
MysteryBoxAgentRarityView::CreateItem(ferrox::Ref<IMysteryBoxAgentItemViewModel> vm) {
    ferrox::Ref<MysteryBoxAgentItemView> tile = TakeOrMakeView<MysteryBoxAgentItemView>(
        _rowPool.Get(), ItemsGrid ? ItemsGrid->get_gameObject().Get() : nullptr,
        _agentItemViewFactory);
    tile->set_viewModel(std::move(vm));
    return tile;
}

// Two digits make the names sort as text in index order: "02" comes before "10", whereas "2" would
// come after it. This holds for indexes 0 to 99. The buffer has room for any 32-bit number.
void MysteryBoxAgentRarityView::PlaceItem(ferrox::Ref<MysteryBoxAgentItemView> view,
                                          std::int32_t index) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", index);
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

// The index is not needed, as the view itself is parked in the pool or destroyed.
void MysteryBoxAgentRarityView::RemoveItem(ferrox::Ref<MysteryBoxAgentItemView> view,
                                           std::int32_t) {
    ReleaseView(_rowPool.Get(), view);
}

// Counts the view model's tiles and not the grid's children, so objects still waiting under the
// grid do not affect the height. The height is skipped when either widget is missing.
void MysteryBoxAgentRarityView::Resize() {
    const std::int32_t tiles = get_viewModel()->mysteryBoxAgentItems()->get_Count();
    if (RootWidget && ItemsGrid)
        RootWidget->set_height(GroupHeight(tiles, ItemsGrid->cellHeight));
    if (ItemsGrid)
        ItemsGrid->Reposition();
}

void MysteryBoxAgentRarityView::ShowRarityColor(OndraEngine::Color color) {
    if (RealLabel)
        RealLabel->set_color(color);
}

void MysteryBoxAgentRarityView::Wire() {
    const ferrox::Ref<IMysteryBoxAgentRarityViewModel> vm = get_viewModel();
    const ferrox::Ref<MysteryBoxAgentRarityView> self(this);
    // Bound to the chance and the rarity together, though only the rarity reaches the text: rarity
    // 2 passes "RARE" to the IDS_X_AGENTS format.
    AddBinding(Bindings::ReadableBinding<std::int32_t, Rarity>::New(
        System::Action<std::int32_t, Rarity>::Bind(
            self,
            [](MysteryBoxAgentRarityView* view, std::int32_t, Rarity rarity) {
                if (view->Label)
                    view->Label->set_nonLocalizedText(Localization::Strings::GetStringFormat(
                        "IDS_X_AGENTS", {ferrox::ToUtf8(RarityName(rarity).Get())}));
            }),
        vm->chance(), vm->rarity()));
    using Binding =
        Bindings::ObservableCollectionBinding<ferrox::Ref<IMysteryBoxAgentItemViewModel>,
                                              ferrox::Ref<MysteryBoxAgentItemView>>;
    // Ties the group's collection to tile views: CreateItem makes or reuses one, PlaceItem names
    // it by position, RemoveItem gives it back, and Resize fits the group to the result.
    AddBinding(
        Binding::Create(vm->mysteryBoxAgentItems(),
                        Binding::Factory::Create<&MysteryBoxAgentRarityView::CreateItem>(self),
                        Binding::Placer::Create<&MysteryBoxAgentRarityView::PlaceItem>(self),
                        Binding::Remover::Create<&MysteryBoxAgentRarityView::RemoveItem>(self),
                        System::Action<>::Create<&MysteryBoxAgentRarityView::Resize>(self)));
    AddBinding(Bindings::ReadableBinding<OndraEngine::Color>::New(
        System::Action<OndraEngine::Color>::Create<&MysteryBoxAgentRarityView::ShowRarityColor>(
            self),
        vm->rarityColor()));
    // Queues one more layout of the grid, later than those done during wiring. The grid is checked
    // when the call runs, not when it is queued.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Bind(self, [](MysteryBoxAgentRarityView* view) {
                           if (view->ItemsGrid)
                               view->ItemsGrid->Reposition();
                       }));
        DelayCall->Restart();
    }
}

// Counterpart of the delayed call added in Wire. Without it, each new wiring of a pooled group
// would add another layout call to those already queued.
void MysteryBoxAgentRarityView::Unwire() {
    // A kept group is wired again by its next dialog: its pending calls go with this wiring.
    if (DelayCall)
        DelayCall->Clear();
}

// Holds one line for each class described above, with the abstract bases ahead of the classes that
// derive from them.
void RegisterMysteryBoxTileClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IMysteryBoxAgentItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<IMysteryBoxCommonItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<IMysteryBoxAgentRarityViewModel>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxAgentItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxCommonItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxAgentRarityViewModel>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxAgentItemView>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxCommonItemView>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxAgentRarityView>(image, kNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog
