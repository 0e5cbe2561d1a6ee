/*
 * Builds the store's mystery box list: a view model that asks the play rules for the boxes, an
 * entry view model for each box, the views bound to both, and the registration that joins them
 * into one UI state. A change in the rules reaches the list and its entries through
 * OnSomeStateChanged, and each answers by signalling its cached values, which the bindings carry
 * on to the widgets. Rows and entries can outlive a list, held by a row pool and a keeper scoped
 * to the container, so an entry may be suspended and resumed and a row may be wired many times.
 * Pressing an entry's button only dispatches an event that carries the box. When a bundle dialog
 * factory is registered, the state runs a small machine beside the list to open and close that
 * dialog.
 */
#include "UI/Screens/Store/EventsStore/MysteryBoxStoreScreen.h"
#include "UI/Screens/Store/StoreListRows.h"

#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::PlayRules;
using BoxList = System::Collections::Generic::List<BoxRef>;
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Fsm = UIIoC::Common::Fsm;
namespace Analytics = Services::Analytics;
namespace Refs = Tarnwick::Game::Model::Reference;
using Common::BundleDialog::EvtShowBundle;

// Serves both as the container key of the list's GameObject and as the name handed to Instantiate,
// so the two change together.
constexpr const char* kBoxesObject = "MysteryBoxStore";
constexpr const char* kBoxEntryPrefab = "MysteryBoxStoreItem";
// The boxes' rows kept between openings of the list.
constexpr const char* kBoxRows = "MysteryBoxStoreRows";
// The boxes' entries kept between openings, with the rows still bound to them.
constexpr const char* kBoxEntries = "MysteryBoxStoreEntries";
using UIIoC::Common::ViewModels::KeptViewModels;

// The rules travel as a plain object reference. A null reference and an object of another type
// both fail the cast and raise here, so callers can use the result unchecked.
PlayRules& BoxRules(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Replaces a null string only: an empty string is passed on as it is, without the fallback.
ferrox::StringRef BoxText(ferrox::StringRef text, const char* fallback = "") {
    return text ? std::move(text) : ferrox::NewString(fallback);
}

// Binds one readable to one plain function of the view and adds the binding to the view's own. The
// function receives the view as its first argument, so the lambdas passed in need no captures and
// convert to function pointers.
template <class V, class T> void BoxBind(V& view, Readable<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

// Passes the event that caused a transition on to the state given as target, so that state sees
// its contents too. The cast is to a reference: a target that is no IState throws instead of being
// skipped. It serves both directions, to the bundle and back to the overview.
template <class E> void ForwardToBundle(System::Object* target, ferrox::Ref<E> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<E>(e);
}

} // namespace

FERROX_DESCRIBE(EvtHideMysteryBoxStoreItem) {}
VORN_DESCRIBE_SHELL_DELEGATE(HideMysteryBoxStoreItem)
VORN_DESCRIBE_SHELL_DELEGATE(MysteryBoxStoreItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MysteryBoxStoreItemViewFactory)

// --- an entry

FERROX_DESCRIBE(IMysteryBoxStoreItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// Each reader behind a cached getter is recorded here, so adding a getter means touching this
// list, the VORN_BOX_CACHED lines and the class declaration.
FERROX_DESCRIBE(MysteryBoxStoreItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXSTOREITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open);
    FERROX_METHOD(builder, HandleChanged);
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, ReadDescription);
    FERROX_METHOD(builder, ReadIcon);
    FERROX_METHOD(builder, ReadIsLocked);
    FERROX_METHOD(builder, ReadLevelReq);
    FERROX_METHOD(builder, ReadRarity);
    FERROX_METHOD(builder, ReadIsNew);
    FERROX_METHOD(builder, ReadFreeCount);
    FERROX_METHOD(builder, ReadOnSale);
    FERROX_METHOD(builder, ReadIconLeft);
    FERROX_METHOD(builder, ReadIconCenter);
    FERROX_METHOD(builder, ReadIconRight);
}

ferrox::Ref<MysteryBoxStoreItemViewModel>
MysteryBoxStoreItemViewModel::New(ObjectRef playInfo, BoxRef box, ferrox::Ref<OpenBox> open,
                                  ObjectRef playerPrefs) {
    // Nearly every reader dereferences the box without a check, so a null box is refused before
    // anything is built.
    if (!box)
        ferrox::corlib::ThrowArgumentNull("box");
    ferrox::Ref<MysteryBoxStoreItemViewModel> vm = ferrox::New<MysteryBoxStoreItemViewModel>();
    // The holder has to exist before set_value below, and the box has to be stored before the
    // price view model is made from it, because the parameter is moved from.
    vm->_price = UIIoC::Common::ViewModels::ValueHolder<ferrox::Ref<IPricedViewModel>>::New();
    vm->_playInfo = std::move(playInfo);
    vm->_mysteryBox = std::move(box);
    vm->_doOpen = std::move(open);
    vm->_playerPrefs = std::move(playerPrefs);
    vm->_price->set_value(PricedViewModel::New(vm->_mysteryBox));
    // Raises when playInfo is not a PlayRules, so an entry never comes out of New without rules.
    vm->Follow();
    vm->ReadIcons();
    return vm;
}

// Listens to two sources with one handler: the player prefs, which feed isNew and may be absent,
// and the rules, which must be there. Each call has to be paired with one Unfollow; Suspend,
// Resume and OnDestroyed use IsSuspended to keep that balance.
void MysteryBoxStoreItemViewModel::Follow() {
    auto changed = System::Action<>::Create<&MysteryBoxStoreItemViewModel::HandleChanged>(
        ferrox::Ref<MysteryBoxStoreItemViewModel>(this));
    if (auto* prefs = dynamic_cast<Services::IPlayerPrefsWrapper*>(_playerPrefs.Get()))
        prefs->add_OnChanged(changed);
    BoxRules(_playInfo).add_OnSomeStateChanged(changed);
}

// Builds a new delegate over the same object and method, so removal relies on the two comparing
// equal by target and method. Unlike Follow it passes over missing rules quietly, so that teardown
// does not raise.
void MysteryBoxStoreItemViewModel::Unfollow() {
    auto changed = System::Action<>::Create<&MysteryBoxStoreItemViewModel::HandleChanged>(
        ferrox::Ref<MysteryBoxStoreItemViewModel>(this));
    if (auto* prefs = dynamic_cast<Services::IPlayerPrefsWrapper*>(_playerPrefs.Get()))
        prefs->remove_OnChanged(changed);
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(changed);
}

// Starts from a new array every time, so a place no longer used by the package does not keep its
// former portrait after Resume.
void MysteryBoxStoreItemViewModel::ReadIcons() {
    // The portraits by display order 1 to 3; a later entry at a place wins.
    _icons = ferrox::ArrayRef<ferrox::StringRef>::New(3);
    if (_mysteryBox->itemsPackage)
        for (const auto& entry : *_mysteryBox->itemsPackage) {
            // Order 2 is stored at index 1, which is the centre portrait; orders 0 and 4 have no
            // place and are skipped.
            if (!entry || entry->displayOrder < 1 || entry->displayOrder > 3)
                continue;
            // An item that is not an agent gives its place a null icon, and it also clears the
            // icon an earlier entry put there.
            auto* agent = dynamic_cast<Refs::Agents::AgentRef*>(entry->item.Get());
            _icons[entry->displayOrder - 1] = agent ? agent->icon : ferrox::StringRef();
        }
}

// Puts the entry to rest while it is kept without a list. It stops listening first, so changes
// made meanwhile do not reach it, and the price it owns is suspended with it. A second call does
// nothing, which prevents a double Unfollow.
void MysteryBoxStoreItemViewModel::Suspend() {
    if (IsSuspended())
        return;
    Unfollow();
    IMysteryBoxStoreItemViewModel::Suspend();
    if (ferrox::Ref<IPricedViewModel> price = _price ? _price->get_value() : nullptr)
        price->Suspend();
}

void MysteryBoxStoreItemViewModel::Resume() {
    if (!IsSuspended())
        return;
    // Holds a reference to the entry itself until the method returns, so it stays alive through
    // the calls below.
    ferrox::Ref<MysteryBoxStoreItemViewModel> keep(this);
    // Changes were missed while suspended. Listening starts again and the icons and price are
    // renewed before the base class resumes, so whatever is read from then on finds them current.
    Follow();
    ReadIcons();
    if (ferrox::Ref<IPricedViewModel> price = _price ? _price->get_value() : nullptr)
        price->Resume();
    IMysteryBoxStoreItemViewModel::Resume();
}

void MysteryBoxStoreItemViewModel::OnDestroyed() {
    // A suspended entry has already stopped listening, so only an active one has to do it here.
    if (!IsSuspended())
        Unfollow();
    // The price view model was made in New for this entry alone, so it ends with it.
    if (ferrox::Ref<IPricedViewModel> price = _price ? _price->get_value() : nullptr)
        price->Destroy();
    IMysteryBoxStoreItemViewModel::OnDestroyed();
}

void MysteryBoxStoreItemViewModel::HandleChanged() {
    SignalStuffThatChanged();
}

// Defines a getter that wraps its reader in a delegate on this entry and passes it through Cache.
// The reader's return type must be exactly Type_.
#define VORN_BOX_CACHED(Type_, Getter_, Reader_)                                                   \
    Readable<Type_> MysteryBoxStoreItemViewModel::Getter_() {                                      \
        return Cache<Type_>(System::Func<Type_>::Create<&MysteryBoxStoreItemViewModel::Reader_>(   \
            ferrox::Ref<MysteryBoxStoreItemViewModel>(this)));                                     \
    }
VORN_BOX_CACHED(ferrox::StringRef, name, ReadName)
VORN_BOX_CACHED(ferrox::StringRef, description, ReadDescription)
VORN_BOX_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_BOX_CACHED(bool, isLocked, ReadIsLocked)
VORN_BOX_CACHED(std::int32_t, levelReq, ReadLevelReq)
VORN_BOX_CACHED(Rarity, rarity, ReadRarity)
VORN_BOX_CACHED(bool, isNew, ReadIsNew)
VORN_BOX_CACHED(std::int32_t, mysteryBoxFreeCount, ReadFreeCount)
VORN_BOX_CACHED(bool, onSale, ReadOnSale)
VORN_BOX_CACHED(ferrox::StringRef, iconLeft, ReadIconLeft)
VORN_BOX_CACHED(ferrox::StringRef, iconCenter, ReadIconCenter)
VORN_BOX_CACHED(ferrox::StringRef, iconRight, ReadIconRight)
#undef VORN_BOX_CACHED

ferrox::StringRef MysteryBoxStoreItemViewModel::ReadName() {
    return BoxText(_mysteryBox->get_name(), "_");
}
ferrox::StringRef MysteryBoxStoreItemViewModel::ReadDescription() {
    return BoxText(_mysteryBox->get_description(), "_");
}
ferrox::StringRef MysteryBoxStoreItemViewModel::ReadIcon() {
    return BoxText(_mysteryBox->icon);
}
bool MysteryBoxStoreItemViewModel::ReadIsLocked() {
    return BoxRules(_playInfo).IsMysteryBoxLockedForPurchase(_mysteryBox.Get());
}
std::int32_t MysteryBoxStoreItemViewModel::ReadLevelReq() {
    return _mysteryBox->levelReq;
}
Rarity MysteryBoxStoreItemViewModel::ReadRarity() {
    return _mysteryBox->rarity;
}
// A box is new while the number stored in the prefs under its id is 0 and the box is not locked.
// With 1 stored it is not new; with 0 stored and the box locked it is not new either, until it
// unlocks. Without prefs the lock alone decides.
bool MysteryBoxStoreItemViewModel::ReadIsNew() {
    auto* prefs = dynamic_cast<Services::IPlayerPrefsWrapper*>(_playerPrefs.Get());
    if (prefs && prefs->GetInt(_mysteryBox->id) != 0)
        return false;
    return !ReadIsLocked();
}
// The count comes from the rules without regard to the box, so all entries read the same number.
std::int32_t MysteryBoxStoreItemViewModel::ReadFreeCount() {
    return BoxRules(_playInfo).GetFreeMboxCount();
}
// The flag of this one box, whereas the list's isOnSale asks the rules whether there is any sale
// at all.
bool MysteryBoxStoreItemViewModel::ReadOnSale() {
    return _mysteryBox->isOnSale;
}
// The three icon readers index without a check: New and Resume both run ReadIcons, which always
// makes an array of three. A place may still hold a null string.
ferrox::StringRef MysteryBoxStoreItemViewModel::ReadIconLeft() {
    return _icons[0];
}
ferrox::StringRef MysteryBoxStoreItemViewModel::ReadIconCenter() {
    return _icons[1];
}
ferrox::StringRef MysteryBoxStoreItemViewModel::ReadIconRight() {
    return _icons[2];
}

// Without an open delegate the press does nothing. The delegate supplied at registration
// dispatches EvtShowMysteryBox, so the entry itself knows nothing of the screen that follows.
void MysteryBoxStoreItemViewModel::Open() {
    if (_doOpen)
        _doOpen->Invoke(_mysteryBox);
}

// --- the list

FERROX_DESCRIBE(IMysteryBoxStoreViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(MysteryBoxStoreViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXSTOREVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, HandleSomeStateChanged);
    FERROX_METHOD(builder, ReadBoxes);
    FERROX_METHOD(builder, MakeEntry);
    FERROX_METHOD(builder, ReleaseEntry);
    FERROX_METHOD(builder, DestroyEntry);
    FERROX_METHOD(builder, SameBox);
    FERROX_METHOD(builder, ReadIsOnSale);
    FERROX_METHOD(builder, ReadSaleTimer);
    FERROX_METHOD(builder, ReadFreeCount);
}

ferrox::Ref<MysteryBoxStoreViewModel>
MysteryBoxStoreViewModel::New(ObjectRef playInfo, ObjectRef playOrders,
                              ferrox::Ref<MysteryBoxStoreItemViewModelFactory> factory,
                              ferrox::Ref<System::Action<>> onClose, ObjectRef gameEvents) {
    // Checked here because MakeEntry calls the factory unchecked, and that happens only later,
    // when the collection is read.
    if (!factory)
        ferrox::corlib::ThrowArgumentNull("factory");
    ferrox::Ref<MysteryBoxStoreViewModel> vm = ferrox::New<MysteryBoxStoreViewModel>();
    vm->_playInfo = std::move(playInfo);
    vm->_playOrders = std::move(playOrders);
    vm->_itemViewModelFactory = std::move(factory);
    vm->_onClose = std::move(onClose);
    // Raises when the rules are missing. The start of the feature is reported only after this, so
    // a list that failed to build reports none.
    BoxRules(vm->_playInfo)
        .add_OnSomeStateChanged(
            System::Action<>::Create<&MysteryBoxStoreViewModel::HandleSomeStateChanged>(vm));
    vm->_gameEvents = std::move(gameEvents);
    if (auto* events = dynamic_cast<Analytics::GameEvents*>(vm->_gameEvents.Get()))
        Analytics::Raise(events->OnFeatureStarted, Analytics::GameFeature::MB_Shop);
    return vm;
}

void MysteryBoxStoreViewModel::OnDestroying() {
    // The entries leaving from now on leave because the list closes.
    _closing = true;
    IMysteryBoxStoreViewModel::OnDestroying();
}

// Ends what New began: the feature reported as started is reported as ended, and the subscription
// to the rules is removed. The rules are cast here without raising, so destruction completes even
// if they are absent.
void MysteryBoxStoreViewModel::OnDestroyed() {
    if (auto* events = dynamic_cast<Analytics::GameEvents*>(_gameEvents.Get()))
        Analytics::Raise(events->OnCurrentFeatureEnded);
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&MysteryBoxStoreViewModel::HandleSomeStateChanged>(
                ferrox::Ref<MysteryBoxStoreViewModel>(this)));
    IMysteryBoxStoreViewModel::OnDestroyed();
}

void MysteryBoxStoreViewModel::HandleSomeStateChanged() {
    SignalStuffThatChanged();
}

// Returns a new list on each call. Null boxes are left out because an entry cannot be made for
// one: its New throws.
ferrox::Ref<BoxList> MysteryBoxStoreViewModel::ReadBoxes() {
    ferrox::Ref<BoxList> list = BoxList::New();
    for (const BoxRef& box : BoxRules(_playInfo).GetAllMysteryBoxesInStore())
        if (box)
            list->Add(box);
    return list;
}

// The keeper is asked first, with the box object as the key. A newly made entry is lent to the
// keeper under the same key, so that HandBack can recognise it when it leaves the list; an entry
// taken from the keeper is returned without being lent again.
BoxEntryRef MysteryBoxStoreViewModel::MakeEntry(BoxRef box) {
    if (_keptEntries)
        if (BoxEntryRef kept =
                _keptEntries->TakeAs<IMysteryBoxStoreItemViewModel>(ObjectRef(box.Get())))
            return kept;
    BoxEntryRef entry = _itemViewModelFactory->Invoke(box);
    if (_keptEntries)
        _keptEntries->Lend(ObjectRef(box.Get()), entry);
    return entry;
}

// HandBack is told whether the list is closing: false when a box merely drops out of the store,
// true once OnDestroying has begun. If it returns true the entry now belongs to the keeper and
// must not be destroyed here; otherwise this method destroys it, so an entry has one owner at the
// end.
void MysteryBoxStoreViewModel::ReleaseEntry(BoxEntryRef entry) {
    if (!entry)
        return;
    if (_keptEntries && _keptEntries->HandBack(entry, _closing))
        return;
    entry->Destroy();
}

void MysteryBoxStoreViewModel::DestroyEntry(BoxEntryRef entry) {
    if (entry)
        entry->Destroy();
}

// Compares objects, not ids: two box objects with the same id count as different boxes and get
// separate entries. The keeper's key is the box object as well, so both follow the same identity.
bool MysteryBoxStoreViewModel::SameBox(BoxRef a, BoxRef b) {
    return a.Get() == b.Get();
}

// The sale and its remaining time are static in the rules, so these two readers need no list
// object; the free count does, since it goes through _playInfo.
bool MysteryBoxStoreViewModel::ReadIsOnSale() {
    return PlayRules::IsAnySale();
}

std::int32_t MysteryBoxStoreViewModel::ReadSaleTimer() {
    return PlayRules::GetSaleRemainingTime();
}

std::int32_t MysteryBoxStoreViewModel::ReadFreeCount() {
    return BoxRules(_playInfo).GetFreeMboxCount();
}

// Hands the collection its four parts: the query for the boxes, the test for the same box, and the
// methods that make and release an entry. The keeper has to be set before the first call, or the
// entries made by it are neither taken from the keeper nor lent to it.
ferrox::Ref<BoxEntries> MysteryBoxStoreViewModel::mysteryBoxes() {
    using Self = MysteryBoxStoreViewModel;
    const ferrox::Ref<Self> self(this);
    ferrox::Ref<BoxEntries> entries = CacheCollection<BoxRef, BoxEntryRef>(
        BoxEntries::Query::Create<&Self::ReadBoxes>(self),
        BoxEntries::Comparer::Static(&Self::SameBox),
        BoxEntries::Factory::Create<&Self::MakeEntry>(self),
        BoxEntries::Remover::Create<&Self::ReleaseEntry>(self));
    // The list has taken the kept entries of the boxes it shows: the others are of boxes gone.
    if (_keptEntries && !_keptTaken) {
        // The flag limits the drop to the first read; later reads of the same list leave the
        // keeper alone.
        _keptTaken = true;
        _keptEntries->DropKept();
    }
    return entries;
}

Readable<bool> MysteryBoxStoreViewModel::isOnSale() {
    return Cache<bool>(System::Func<bool>::Static(&MysteryBoxStoreViewModel::ReadIsOnSale));
}

Readable<std::int32_t> MysteryBoxStoreViewModel::saleTimer() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Static(&MysteryBoxStoreViewModel::ReadSaleTimer));
}

Readable<std::int32_t> MysteryBoxStoreViewModel::mysteryBoxFreeCount() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&MysteryBoxStoreViewModel::ReadFreeCount>(
            ferrox::Ref<MysteryBoxStoreViewModel>(this)));
}

// Only passes the request on. The list is not destroyed here; that is left to whoever supplied the
// action.
void MysteryBoxStoreViewModel::Close() {
    if (_onClose)
        _onClose->Invoke();
}

// --- the entry's view

FERROX_DESCRIBE(MysteryBoxStoreItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXSTOREITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// May run many times on one row, with a different entry each time, so a handler has to set the
// widget for both outcomes, as SetActive(isNew) does, and not only switch it on. Widgets are
// checked for null one by one, so a prefab may leave parts out.
void MysteryBoxStoreItemView::Wire() {
    using V = MysteryBoxStoreItemView;
    const ferrox::Ref<IMysteryBoxStoreItemViewModel> vm = get_viewModel();
    BoxBind<V, bool>(
        *this, vm->isNew(), +[](V* v, bool isNew) {
            if (v->NewGroup)
                v->NewGroup->SetActive(isNew);
        });
    if (OpenButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            OpenButton, System::Action<>::Create<&IMysteryBoxStoreItemViewModel::Open>(vm)));
    // The lock and the level are bound together because the label needs both. Locked with level 7
    // disables the button and formats IDS_LEVEL_X_REQUIRED with 7; unlocked enables it and shows
    // IDS_OPEN_BOX, whatever the level is.
    AddBinding(Bindings::ReadableBinding<bool, std::int32_t>::New(
        System::Action<bool, std::int32_t>::Bind(
            ferrox::Ref<V>(this),
            +[](V* v, bool locked, std::int32_t level) {
                if (v->OpenButton)
                    v->OpenButton->set_isEnabled(!locked);
                if (v->ButtonLabel)
                    v->ButtonLabel->set_nonLocalizedText(
                        locked ? Localization::Strings::GetStringFormat(
                                     "IDS_LEVEL_X_REQUIRED", {static_cast<std::int64_t>(level)})
                               : Localization::Strings::GetString("IDS_OPEN_BOX"));
            }),
        vm->isLocked(), vm->levelReq()));
    // A null name is turned into an empty string before it is upper-cased.
    BoxBind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) {
            if (v->BoxLabel)
                v->BoxLabel->set_nonLocalizedText(
                    System::Strings::ToUpperInvariant(BoxText(s).Get()));
        });
    BoxBind<V, ferrox::StringRef>(
        *this, vm->description(), +[](V* v, ferrox::StringRef s) {
            if (v->BoxDescriptionLabel)
                v->BoxDescriptionLabel->set_nonLocalizedText(BoxText(s));
        });
    // The colour mapper is optional at registration; without it the glow keeps the colour it has.
    BoxBind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) {
            if (auto* colours =
                    dynamic_cast<Common::Mappers::RarityToColor*>(v->_rarityToColor.Get());
                colours && v->IconGlowWidget)
                v->IconGlowWidget->set_color(colours->Invoke(r));
        });
    if (auto* icons =
            dynamic_cast<Common::Asset::AgentIconBindingFactory*>(_iconBindingFactory.Get())) {
        // The binding leaves a texture as it is for an empty icon: a row bound again (the list
        // keeps its rows between entries) shows there what the prefab gives it, as a new row
        // does, not the portrait of its entry before. The prefab's pictures are the ones the
        // row had when first wired.
        const bool first = !_prefabIcons;
        if (first)
            _prefabIcons = ferrox::ArrayRef<ferrox::Ref<OndraEngine::Texture>>::New(3);
        // Counts in the order of the list below, so the saved pictures lie left, right, centre,
        // while the view model's icons lie left, centre, right. The two indexes must not be mixed.
        std::int32_t place = 0;
        for (auto [value, texture] : {std::pair{vm->iconLeft(), IconLeft},
                                      {vm->iconRight(), IconRight},
                                      {vm->iconCenter(), IconCenter}}) {
            // Advanced before the null check, so a missing texture still uses up its place and the
            // others keep the same index on every wiring.
            const std::int32_t at = place++;
            if (!texture)
                continue;
            // The picture is saved before the icon binding is made below, since that may replace
            // it. On a later wiring an empty icon brings the saved picture back, and a non-empty
            // one is left to the binding.
            if (first)
                _prefabIcons[at] = texture->get_mainTexture();
            else if (!value || System::Strings::IsNullOrEmpty(value->get_value().Get()))
                texture->set_mainTexture(_prefabIcons[at]);
            // The factory may give no binding, and then none is added.
            if (ObjectRef binding =
                    icons->Invoke(value.Object(), texture, ferrox::NewString("mbox")))
                AddBinding(std::move(binding));
        }
    }
    BoxBind<V, bool>(
        *this, vm->onSale(), +[](V* v, bool sale) {
            if (v->SaleBadge)
                v->SaleBadge->SetActive(sale);
        });
    if (PositionCurve)
        PositionCurve->CollectElements();
}

// --- the list's view

FERROX_DESCRIBE(MysteryBoxStoreView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXSTOREVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, CreateMysteryBoxItem);
    FERROX_METHOD(builder, PlaceItem);
    FERROX_METHOD(builder, RemoveItem);
    FERROX_METHOD(builder, Reposition);
    FERROX_METHOD(builder, ResetScroll);
}

void MysteryBoxStoreView::OnEnable() {
    Reposition();
}

// A row is looked for in the pool first, and only a newly made one has to be attached to the
// table. The view factory and the table are both required, and a factory that returns no view
// raises too.
ObjectRef MysteryBoxStoreView::CreateMysteryBoxItem(BoxEntryRef entry) {
    if (!_mysteryBoxItemViewFactory || !Items)
        ferrox::RaiseNullReference();
    // The entry is passed so that a row can be picked for it. This has to come before
    // set_viewModel, which moves the entry away.
    ferrox::Ref<MysteryBoxStoreItemView> view =
        ReuseStoreRowFor<MysteryBoxStoreItemView>(_rowPool.Get(), Items.Get(), entry.Get());
    if (!view) {
        view = _mysteryBoxItemViewFactory->Invoke();
        if (!view)
            ferrox::RaiseNullReference();
        AttachStoreRow(view->get_gameObject().Get(), Items.Get());
    }
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    view->set_viewModel(std::move(entry));
    SlideStoreRowIn(*view, ItemAnimationDelay, _index);
    return view;
}

void MysteryBoxStoreView::PlaceItem(ObjectRef view, std::int32_t index) {
    NameStoreRow(view, 'm', index);
}

// The index is not needed: the row goes by its own reference to the pool, which may be null.
void MysteryBoxStoreView::RemoveItem(ObjectRef view, std::int32_t) {
    ReleaseStoreRow<MysteryBoxStoreItemView>(_rowPool.Get(), view);
}

void MysteryBoxStoreView::Reposition() {
    if (Items)
        Items->Reposition();
}

void MysteryBoxStoreView::ResetScroll() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

void MysteryBoxStoreView::Wire() {
    using V = MysteryBoxStoreView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IMysteryBoxStoreViewModel> vm = get_viewModel();
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IMysteryBoxStoreViewModel::Close>(vm)));
    using Binding = Bindings::ObservableCollectionBinding<BoxEntryRef, ObjectRef>;
    // The binding drives the rows through the view's methods: one makes a row, one places it, one
    // takes it out, and Reposition is its last action, for laying out the table.
    AddBinding(Binding::Create(
        vm->mysteryBoxes(), Binding::Factory::Create<&V::CreateMysteryBoxItem>(self),
        Binding::Placer::Static(&V::PlaceItem), Binding::Remover::Create<&V::RemoveItem>(self),
        System::Action<>::Create<&V::Reposition>(self)));
    // Repositions first and resets the scroll after that, so the scroll starts from rows already
    // laid out. Restart follows once both calls have been added.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        DelayCall->Restart();
    }
}

void MysteryBoxStoreView::Unwire() {
    // Drops the delayed calls before the bindings go, so they do not run on an unwired view or
    // pile up when it is wired again.
    if (DelayCall)
        DelayCall->Clear();
    UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxStoreViewModel>::Unwire();
}

// --- registration

FERROX_DESCRIBE(MysteryBoxStoreRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

ferrox::Ref<IMysteryBoxStoreViewModel>
MysteryBoxStoreRegistration::MakeViewModel(DI::Container* c,
                                           ferrox::Ref<System::Action<>> onClose) {
    // The rules and the entry factory are fetched with Resolve because the list cannot be built
    // without them; the play orders, the game events and the keeper are optional.
    ferrox::Ref<MysteryBoxStoreViewModel> vm = MysteryBoxStoreViewModel::New(
        ObjectRef(c->Resolve<PlayRules>()), c->TryResolve<Tarnwick::Game::Play::IPlayOrders>(),
        c->Resolve<MysteryBoxStoreItemViewModelFactory>(), std::move(onClose),
        c->TryResolve<Analytics::GameEvents>());
    // Set before the view model is handed out, so it is in place when the view first reads the
    // boxes.
    vm->KeepEntriesIn(c->TryResolve<KeptViewModels>(ferrox::NewString(kBoxEntries)));
    return vm;
}

ObjectRef MysteryBoxStoreRegistration::BuildState(DI::Container* c,
                                                  ferrox::Ref<System::Action<>> onClose) {
    using System::Runtime::CompilerServices::Capture;
    using System::Runtime::CompilerServices::Closure;
    const CRef container(c);
    // The captured values are fetched by position: 0 is the container and 1 the close action, in
    // the order given to Capture.
    auto viewModels = Common::StartedViewModelFactory::Bind(
        Capture(container, onClose), [](Closure* captured, ObjectRef) -> ObjectRef {
            return MakeViewModel(captured->Get<DI::Container>(0),
                                 ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(1)));
        });
    auto appearances = Common::ViewAppearanceFactory::Bind(container, [](DI::Container* from,
                                                                         ObjectRef vm) {
        ferrox::Ref<OndraEngine::GameObject> go =
            from->Resolve<OndraEngine::GameObject>(ferrox::NewString(kBoxesObject));
        ferrox::Ref<MysteryBoxStoreView> view = go->GetComponent<MysteryBoxStoreView>();
        if (!view)
            Common::RegistrationDetail::RaiseMissingComponent(
                ferrox::NewString(kBoxesObject).Get(), ferrox::ClassOf<MysteryBoxStoreView>());
        // The factories and the pool go in before the view model, because making the rows for its
        // entries needs the factory and looks in the pool.
        view->Setup(from->Resolve<MysteryBoxStoreItemViewFactory>(),
                    from->TryResolve<BundleStoreItemViewFactory>());
        view->UsePool(from->TryResolve<RowPool>(ferrox::NewString(kBoxRows)));
        view->set_viewModel(ferrox::Ref<IMysteryBoxStoreViewModel>(
            dynamic_cast<IMysteryBoxStoreViewModel*>(vm.Get())));
        return ObjectRef(UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go).Get());
    });
    const ObjectRef list =
        Common::StartableUIState::New<EvtShowMysteryBoxStore>(viewModels, appearances);
    // The dialog is optional: without its factory the list alone is the state.
    auto factory = c->TryResolve<Common::BundleDialog::BundleUIStateFactory>();
    if (!factory)
        return list;
    // Run by the dialog to close itself. It dispatches EvtHideMysteryBoxStoreItem through the
    // registered delegate, and the machine below answers by leaving the bundle.
    auto hide = System::Action<>::Bind(
        container, [](DI::Container* from) { from->Resolve<HideMysteryBoxStoreItem>()->Invoke(); });
    const ObjectRef bundle = factory->Invoke(hide);
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // An empty state that stands for no dialog being open. The list is not shown by it, but by its
    // own part of the combined state.
    const ObjectRef justOverview = Fsm::DelegateState::New();
    // After moving to the bundle the same event is sent into it, since the transition alone would
    // not tell it which bundle to show.
    machine->StartsIn(justOverview)
        ->On<EvtShowBundle>()
        ->TransitTo(bundle)
        ->Execute(Fsm::Reaction<EvtShowBundle>::Bind(bundle, &ForwardToBundle<EvtShowBundle>));
    machine->In(bundle)
        ->On<EvtHideMysteryBoxStoreItem>()
        ->TransitTo(justOverview)
        ->Execute(Fsm::Reaction<EvtHideMysteryBoxStoreItem>::Bind(
            justOverview, &ForwardToBundle<EvtHideMysteryBoxStoreItem>));
    // The list and the machine run side by side, so opening the dialog does not leave the list.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = list;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

void MysteryBoxStoreRegistration::Register(DI::Container* container) {
    // Container scope makes one pool serve successive lists; a pool made anew for each opening
    // would have no rows to give back. The same holds for the keeper of the entries below.
    container->Register<RowPool>(ferrox::NewString(kBoxRows), [](CRef) { return RowPool::New(); })
        ->Scoped(DI::Scope::Container);
    container
        ->Register<KeptViewModels>(ferrox::NewString(kBoxEntries),
                                   [](CRef) { return KeptViewModels::New(); })
        ->Scoped(DI::Scope::Container);
    container->Register<HideMysteryBoxStoreItem>([](CRef c) {
        return HideMysteryBoxStoreItem::Bind(c, [](DI::Container* from) {
            Common::Dispatch(CRef(from), ferrox::New<EvtHideMysteryBoxStoreItem>());
        });
    });
    container->Register<MysteryBoxStoreUIStateFactory>([](CRef c) {
        return MysteryBoxStoreUIStateFactory::Bind(
            c, [](DI::Container* from, ferrox::Ref<System::Action<>> onClose) -> ObjectRef {
                return BuildState(from, std::move(onClose));
            });
    });
    container->Register<MysteryBoxStoreItemViewModelFactory>([](CRef c) {
        return MysteryBoxStoreItemViewModelFactory::Bind(c, [](DI::Container* from, BoxRef box) {
            // The box travels in the event as a plain object, so a handler has to cast it back.
            auto open = OpenBox::Bind(CRef(from), [](DI::Container* owner, BoxRef shown) {
                auto evt = ferrox::New<Common::EvtShowMysteryBox>();
                evt->mysteryBox = ObjectRef(shown.Get());
                Common::Dispatch(CRef(owner), evt);
            });
            return BoxEntryRef(MysteryBoxStoreItemViewModel::New(
                ObjectRef(from->Resolve<PlayRules>()), std::move(box), open,
                from->TryResolve<Services::IPlayerPrefsWrapper>()));
        });
    });
    container->Register<OndraEngine::GameObject>(ferrox::NewString(kBoxesObject), [](CRef c) {
        return Common::RegistrationDetail::Instantiate(*c, ferrox::NewString(kBoxesObject).Get());
    });
    container->Register<MysteryBoxStoreItemViewFactory>([](CRef c) {
        return MysteryBoxStoreItemViewFactory::Bind(c, [](DI::Container* from) {
            ferrox::Ref<MysteryBoxStoreItemView> view =
                Common::RegistrationTools::Spawn<MysteryBoxStoreItemView>(
                    CRef(from), ferrox::NewString(kBoxEntryPrefab));
            // Both helpers are optional. Without the icon factory the row sets no portraits, and
            // without the colour mapper no glow colour.
            view->Setup(from->TryResolve<Common::Asset::AgentIconBindingFactory>(),
                        from->TryResolve<Common::Mappers::RarityToColor>());
            return view;
        });
    });
}

// Registers the types described above, abstract bases before the classes derived from them. A type
// newly described in this file needs its line here.
void RegisterMysteryBoxStoreClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EvtHideMysteryBoxStoreItem>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<HideMysteryBoxStoreItem>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<MysteryBoxStoreItemViewModelFactory>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<MysteryBoxStoreItemViewFactory>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<IMysteryBoxStoreItemViewModel>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<MysteryBoxStoreItemViewModel>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<IMysteryBoxStoreViewModel>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<MysteryBoxStoreViewModel>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<MysteryBoxStoreItemView>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<MysteryBoxStoreView>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<MysteryBoxStoreRegistration>(image, kMysteryBoxStoreNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore
