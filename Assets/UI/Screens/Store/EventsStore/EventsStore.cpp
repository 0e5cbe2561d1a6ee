/*
 * Shows the bundle offers on sale as a list of rows and opens the bundle dialog beside that list.
 * The view model reads the offers, turns each into an entry and, when a keep is set, reuses
 * entries from an earlier opening. The view binds those entries to rows, taking a pooled row
 * before spawning one. The registration ties both to the container and builds the state, and
 * events dispatched through the container connect an entry's tap with the dialog. Both the keep
 * and the row pool have to be set before the view model reaches the view.
 */
#include "UI/Screens/Store/EventsStore/EventsStore.h"
#include "UI/Screens/Store/EventsStore/MysteryBoxStoreScreen.h"
#include "UI/Screens/Store/StoreListRows.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Store {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::PlayRules;
using OfferList = System::Collections::Generic::List<MysteryBoxStore::OfferRef>;
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Fsm = UIIoC::Common::Fsm;
namespace Analytics = Services::Analytics;
using Common::BundleDialog::EvtShowBundle;

// Serves only as the container key of the state. kEventsView below is both a container key and the
// prefab name, and kEntryPrefab is only spawned by name.
constexpr const char* kEventsState = "EventsStoreUIState";
constexpr const char* kEventsView = "EventsStoreView";
constexpr const char* kEntryPrefab = "BundleStoreItem";
// The offers' rows kept between openings of the list.
constexpr const char* kEventsRows = "EventsStoreRows";
// The offers' entries kept between openings, with the rows still bound to them.
constexpr const char* kEventsEntries = "EventsStoreEntries";
using UIIoC::Common::ViewModels::KeptViewModels;

// Hands the event that caused a transition on to the state just entered, which needs its payload.
// The cast is to a reference, so a target that is not an IState throws instead of being skipped.
template <class E> void ForwardToDialog(System::Object* target, ferrox::Ref<E> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<E>(e);
}

} // namespace

// Carries no data: its type alone moves the dialog machine back to idle.
FERROX_DESCRIBE(EvtExitBundleToEventsStore) {}
VORN_DESCRIBE_SHELL_DELEGATE(BundleStoreItemViewModelFactory)

// --- view model

FERROX_DESCRIBE(IEventsStoreViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(EventsStoreViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVENTSSTOREVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, HandleSomeStateChanged);
    FERROX_METHOD(builder, ReadOffers);
    FERROX_METHOD(builder, MakeEntry);
    FERROX_METHOD(builder, ReleaseEntry);
    FERROX_METHOD(builder, DestroyEntry);
    FERROX_METHOD(builder, SameOffer);
    FERROX_METHOD(builder, ReadIsOnSale);
    FERROX_METHOD(builder, ReadSaleTimer);
}

// Needs a factory and a playInfo that is a PlayRules; a playInfo of another type is reported as a
// null argument too. playOrders and gameEvents may be null: the list is then empty, or the feature
// events are not raised.
ferrox::Ref<EventsStoreViewModel>
EventsStoreViewModel::New(ObjectRef playInfo, ObjectRef playOrders,
                          ferrox::Ref<BundleStoreItemViewModelFactory> factory,
                          ObjectRef gameEvents) {
    // Both checks come before the object is made and subscribed, so a refused call leaves no
    // handler behind on the rules.
    if (!factory)
        ferrox::corlib::ThrowArgumentNull("factory");
    auto* rules = dynamic_cast<PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("playInfo");
    ferrox::Ref<EventsStoreViewModel> vm = ferrox::New<EventsStoreViewModel>();
    vm->_bundleStoreItemViewModelFactory = std::move(factory);
    vm->_playInfo = std::move(playInfo);
    vm->_playOrders = std::move(playOrders);
    rules->add_OnSomeStateChanged(
        System::Action<>::Create<&EventsStoreViewModel::HandleSomeStateChanged>(vm));
    vm->_gameEvents = std::move(gameEvents);
    // The cast of a null reference gives null, so this also covers absent game events. The start
    // raised here is paired with the end raised in OnDestroyed.
    if (auto* events = dynamic_cast<Analytics::GameEvents*>(vm->_gameEvents.Get()))
        Analytics::Raise(events->OnFeatureStarted, Analytics::GameFeature::Events_Shop);
    return vm;
}

// The flag has to be set before the base call, so that a ReleaseEntry made during it already
// passes true to HandBack.
void EventsStoreViewModel::OnDestroying() {
    // The entries leaving from now on leave because the list closes.
    _closing = true;
    IEventsStoreViewModel::OnDestroying();
}

// Undoes what New set up. The handler is removed with a newly built delegate, which relies on
// delegates being equal when target and method are equal; a change to the method bound in New must
// be repeated here.
void EventsStoreViewModel::OnDestroyed() {
    if (auto* events = dynamic_cast<Analytics::GameEvents*>(_gameEvents.Get()))
        Analytics::Raise(events->OnCurrentFeatureEnded);
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&EventsStoreViewModel::HandleSomeStateChanged>(
                ferrox::Ref<EventsStoreViewModel>(this)));
    IEventsStoreViewModel::OnDestroyed();
}

// One handler serves every change of the play state. It does not say which value moved and leaves
// finding that to the base class.
void EventsStoreViewModel::HandleSomeStateChanged() {
    SignalStuffThatChanged();
}

// Builds a new list on each call, in the order the offers are given and without null ones. With no
// IPlayOrders the list is empty, not null.
ferrox::Ref<OfferList> EventsStoreViewModel::ReadOffers() {
    ferrox::Ref<OfferList> list = OfferList::New();
    auto* orders = dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(_playOrders.Get());
    if (!orders)
        return list;
    // The facade saves the start of an offer it gives for the first time; one already saved is
    // not sent again.
    for (const MysteryBoxStore::OfferRef& offer : orders->GetBundlesOnSale())
        if (offer)
            list->Add(offer);
    return list;
}

// Looks in the keep first, with the offer as key, and calls the factory only on a miss. A new
// entry is lent to the keep under the same key; one taken from the keep is returned without being
// lent again. Without a keep each call makes a new entry.
BundleEntryRef EventsStoreViewModel::MakeEntry(MysteryBoxStore::OfferRef offer) {
    using Entry = MysteryBoxStore::IBundleStoreItemViewModel;
    if (_keptEntries)
        if (BundleEntryRef kept = _keptEntries->TakeAs<Entry>(ferrox::Ref<System::Object>(offer)))
            return kept;
    BundleEntryRef entry = _bundleStoreItemViewModelFactory->Invoke(offer);
    if (_keptEntries)
        _keptEntries->Lend(ferrox::Ref<System::Object>(offer), entry);
    return entry;
}

// Ownership is decided by HandBack: true means the keep has the entry and it must stay alive,
// false means it has to be destroyed here. Without a keep it is destroyed at once.
void EventsStoreViewModel::ReleaseEntry(BundleEntryRef entry) {
    if (!entry)
        return;
    if (_keptEntries && _keptEntries->HandBack(entry, _closing))
        return;
    entry->Destroy();
}

// Ends the entry without offering it to the keep, unlike ReleaseEntry.
void EventsStoreViewModel::DestroyEntry(BundleEntryRef entry) {
    if (entry)
        entry->Destroy();
}

// Compares identity, not content: two separate objects describing the same bundle count as two
// offers, and two null references as the same.
bool EventsStoreViewModel::SameOffer(MysteryBoxStore::OfferRef a, MysteryBoxStore::OfferRef b) {
    return a.Get() == b.Get();
}

// Asks PlayRules through a static function, as ReadSaleTimer does, so neither needs the view
// model's _playInfo and both are bound without a target.
bool EventsStoreViewModel::ReadIsOnSale() {
    return PlayRules::IsAnySale();
}

std::int32_t EventsStoreViewModel::ReadSaleTimer() {
    return PlayRules::GetSaleRemainingTime();
}

// The collection gets its four steps as callbacks: query, comparison, making and releasing.
// CacheCollection must come before DropKept, or entries about to be reused would be thrown away.
// Example: the keep holds entries for A and B and the offers are now A and C. MakeEntry takes A
// and makes C, then DropKept drops B.
ferrox::Ref<BundleEntries> EventsStoreViewModel::bundles() {
    using Self = EventsStoreViewModel;
    const ferrox::Ref<Self> self(this);
    ferrox::Ref<BundleEntries> entries = CacheCollection<MysteryBoxStore::OfferRef, BundleEntryRef>(
        BundleEntries::Query::Create<&Self::ReadOffers>(self),
        BundleEntries::Comparer::Static(&Self::SameOffer),
        BundleEntries::Factory::Create<&Self::MakeEntry>(self),
        BundleEntries::Remover::Create<&Self::ReleaseEntry>(self));
    // The list has taken the kept entries of the offers it shows: the others are of offers gone.
    if (_keptEntries && !_keptTaken) {
        // Limits the clean-up to the first read, so entries handed back later are not dropped when
        // this getter is called again.
        _keptTaken = true;
        _keptEntries->DropKept();
    }
    return entries;
}

Readable<bool> EventsStoreViewModel::isOnSale() {
    return Cache<bool>(System::Func<bool>::Static(&EventsStoreViewModel::ReadIsOnSale));
}

Readable<std::int32_t> EventsStoreViewModel::saleTimer() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Static(&EventsStoreViewModel::ReadSaleTimer));
}

// Only tells the callback, if one is set; the view model does not destroy itself here.
void EventsStoreViewModel::Close() {
    if (_onClose)
        _onClose->Invoke();
}

// --- view

FERROX_DESCRIBE(EventsStoreView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVENTSSTOREVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, CreateBundleItem);
    FERROX_METHOD(builder, PlaceBundleItem);
    FERROX_METHOD(builder, RemoveBundleItem);
    FERROX_METHOD(builder, Reposition);
    FERROX_METHOD(builder, ResetScroll);
}

// Lays the rows out again on enabling, independently of the calls queued in Wire.
void EventsStoreView::OnEnable() {
    Reposition();
}

// Makes the row for one entry: a pooled row if there is one, else a new row from the factory. Only
// the new row is attached to Items here. A missing factory or Items raises before a row is
// touched.
ObjectRef EventsStoreView::CreateBundleItem(BundleEntryRef entry) {
    if (!_bundleItemViewFactory || !Items)
        ferrox::RaiseNullReference();
    using Row = MysteryBoxStore::BundleStoreItemView;
    ferrox::Ref<Row> view = ReuseStoreRowFor<Row>(_rowPool.Get(), Items.Get(), entry.Get());
    if (!view) {
        view = _bundleItemViewFactory->Invoke();
        if (!view)
            ferrox::RaiseNullReference();
        AttachStoreRow(view->get_gameObject().Get(), Items.Get());
    }
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    // The entry is moved away here, so anything that needs it, such as the search for a reusable
    // row, has to come earlier.
    view->set_viewModel(std::move(entry));
    SlideStoreRowIn(*view, ItemAnimationDelay, _index);
    return view;
}

void EventsStoreView::PlaceBundleItem(ObjectRef view, std::int32_t index) {
    NameStoreRow(view, 'b', index);
}

// The row goes to the pool helper by reference, so the index is not needed. The pool may be null,
// as it is resolved optionally.
void EventsStoreView::RemoveBundleItem(ObjectRef view, std::int32_t) {
    ReleaseStoreRow<MysteryBoxStore::BundleStoreItemView>(_rowPool.Get(), view);
}

void EventsStoreView::Reposition() {
    if (Items)
        Items->Reposition();
}

void EventsStoreView::ResetScroll() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

// Binds the entries to the row methods above, with Reposition as the collection's last callback.
// That callback and the delayed calls hold references to this view.
void EventsStoreView::Wire() {
    using V = EventsStoreView;
    const ferrox::Ref<V> self(this);
    using Binding = Bindings::ObservableCollectionBinding<BundleEntryRef, ObjectRef>;
    AddBinding(Binding::Create(get_viewModel()->bundles(),
                               Binding::Factory::Create<&V::CreateBundleItem>(self),
                               Binding::Placer::Static(&V::PlaceBundleItem),
                               Binding::Remover::Create<&V::RemoveBundleItem>(self),
                               System::Action<>::Create<&V::Reposition>(self)));
    // Reposition is queued at 1 and ResetScroll at 2, so the scroll is reset against rows already
    // laid out. Restart comes after both are added.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        DelayCall->Restart();
    }
}

// Drops the queued calls before the base unwires, so none reaches an unwired view and the next
// Wire does not add a second pair to them.
void EventsStoreView::Unwire() {
    if (DelayCall)
        DelayCall->Clear();
    UIIoC::Common::Views::FerroxBehaviourView<IEventsStoreViewModel>::Unwire();
}

// --- registration

FERROX_DESCRIBE(EventsStoreRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Rules, orders and the entry factory are required; game events are optional and may come back
// null.
ferrox::Ref<IEventsStoreViewModel> EventsStoreRegistration::MakeViewModel(DI::Container* c) {
    ferrox::Ref<EventsStoreViewModel> vm = EventsStoreViewModel::New(
        ObjectRef(c->Resolve<PlayRules>()), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
        c->Resolve<BundleStoreItemViewModelFactory>(), c->TryResolve<Analytics::GameEvents>());
    // Has to happen before bundles() is first read: entries made without a keep are not lent to
    // it.
    vm->KeepEntriesIn(c->TryResolve<KeptViewModels>(ferrox::NewString(kEventsEntries)));
    return vm;
}

// Gives the list state alone, or the list and a small dialog machine side by side when a dialog
// factory is registered.
ObjectRef EventsStoreRegistration::BuildState(DI::Container* c) {
    const CRef container(c);
    auto viewModels = Common::StartedViewModelFactory::Bind(
        container, [](DI::Container* from, ObjectRef) -> ObjectRef { return MakeViewModel(from); });
    auto appearances =
        Common::ViewAppearanceFactory::Bind(container, [](DI::Container* from, ObjectRef vm) {
            ferrox::Ref<OndraEngine::GameObject> go =
                from->Resolve<OndraEngine::GameObject>(ferrox::NewString(kEventsView));
            ferrox::Ref<EventsStoreView> view = go->GetComponent<EventsStoreView>();
            if (!view)
                Common::RegistrationDetail::RaiseMissingComponent(
                    ferrox::NewString(kEventsView).Get(), ferrox::ClassOf<EventsStoreView>());
            // The factory and the pool have to be in place before set_viewModel below, because
            // CreateBundleItem raises without the factory and looks for reusable rows in the pool.
            view->Setup(from->Resolve<MysteryBoxStore::BundleStoreItemViewFactory>());
            view->UsePool(from->TryResolve<RowPool>(ferrox::NewString(kEventsRows)));
            ObjectRef appearance(
                UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go).Get());
            view->set_viewModel(
                ferrox::Ref<IEventsStoreViewModel>(dynamic_cast<IEventsStoreViewModel*>(vm.Get())));
            return appearance;
        });
    const ObjectRef list =
        Common::StartableUIState::New<EvtShowEventsStore>(viewModels, appearances);
    // The bundle dialog of an offer beside the list; closing it returns to the list.
    auto factory = c->TryResolve<Common::BundleDialog::BundleUIStateFactory>();
    // Without the dialog the list still works, but this state then has nothing that reacts to
    // EvtShowBundle.
    if (!factory)
        return list;
    // Closing the dialog dispatches an event instead of calling the machine, which does not exist
    // yet when this action is built.
    auto back = System::Action<>::Bind(container, [](DI::Container* from) {
        Common::Dispatch(CRef(from), ferrox::New<EvtExitBundleToEventsStore>());
    });
    const ObjectRef dialog = factory->Invoke(back);
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    const ObjectRef idle = Fsm::DelegateState::New();
    // Trace of one tap: the entry dispatches EvtShowBundle with its offer, the machine goes from
    // idle to dialog, and the reaction passes the same event on so the dialog learns which bundle
    // to show. The back action then dispatches EvtExitBundleToEventsStore and the machine is idle
    // again, ready for the next offer.
    machine->StartsIn(idle)->On<EvtShowBundle>()->TransitTo(dialog)->Execute(
        Fsm::Reaction<EvtShowBundle>::Bind(dialog, &ForwardToDialog<EvtShowBundle>));
    machine->In(dialog)->On<EvtExitBundleToEventsStore>()->TransitTo(idle);
    // The list is a part of its own and has no transition in the machine, so it stays while the
    // dialog opens and closes.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = list;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

// The pool and the keep are scoped to the container, so they outlive a single view and view model.
// Their names must match those used in BuildState and MakeViewModel: TryResolve is used there, so
// a mismatch would end reuse without an error.
void EventsStoreRegistration::Register(DI::Container* container) {
    container
        ->Register<RowPool>(ferrox::NewString(kEventsRows), [](CRef) { return RowPool::New(); })
        ->Scoped(DI::Scope::Container);
    container
        ->Register<KeptViewModels>(ferrox::NewString(kEventsEntries),
                                   [](CRef) { return KeptViewModels::New(); })
        ->Scoped(DI::Scope::Container);
    container->Register<Fsm::IState>(ferrox::NewString(kEventsState),
                                     [](CRef c) -> ObjectRef { return BuildState(c.Get()); });
    // Registers a function from offer to entry, not an entry: each call makes a new one with its
    // own open action. That action dispatches EvtShowBundle, so the entry does not need to know
    // the dialog.
    container->Register<BundleStoreItemViewModelFactory>([](CRef c) {
        return BundleStoreItemViewModelFactory::Bind(
            c, [](DI::Container* from, MysteryBoxStore::OfferRef offer) {
                auto open = MysteryBoxStore::OpenOffer::Bind(
                    CRef(from), [](DI::Container* owner, MysteryBoxStore::OfferRef shown) {
                        auto evt = ferrox::New<EvtShowBundle>();
                        evt->bundle = std::move(shown);
                        Common::Dispatch(CRef(owner), evt);
                    });
                ferrox::Ref<MysteryBoxStore::BundleStoreItemViewModel> entry =
                    MysteryBoxStore::BundleStoreItemViewModel::New(
                        ObjectRef(from->Resolve<PlayRules>()),
                        from->Resolve<Tarnwick::Game::Play::IPlayOrders>(), std::move(offer), open);
                // The timer is optional, and Setup is called only when there is one.
                if (ObjectRef timer = from->TryResolve<ClientKit::Common::ITimer>())
                    entry->Setup(timer);
                entry->UseSpendDialog(from->TryResolve<Common::SpendGoldDialogCommand>());
                return BundleEntryRef(entry);
            });
    });
    // Each call spawns a new row; reuse is decided earlier, in CreateBundleItem. The three helpers
    // given to Setup may be null.
    container->Register<MysteryBoxStore::BundleStoreItemViewFactory>([](CRef c) {
        return MysteryBoxStore::BundleStoreItemViewFactory::Bind(c, [](DI::Container* from) {
            ferrox::Ref<MysteryBoxStore::BundleStoreItemView> view =
                Common::RegistrationTools::Spawn<MysteryBoxStore::BundleStoreItemView>(
                    CRef(from), ferrox::NewString(kEntryPrefab));
            view->Setup(from->TryResolve<Common::Asset::TextureBindingFactory>(),
                        from->TryResolve<Common::Asset::AgentIconBindingFactory>(),
                        from->TryResolve<Common::Mappers::RarityToColor>());
            return view;
        });
    });
    // Registered under the prefab's own name, which BuildState resolves to get the object holding
    // the EventsStoreView.
    container->Register<OndraEngine::GameObject>(ferrox::NewString(kEventsView), [](CRef c) {
        return Common::RegistrationDetail::Instantiate(*c, ferrox::NewString(kEventsView).Get());
    });
}

// Registers the entry and mystery box classes first, then this store's own, with the abstract view
// model ahead of the class derived from it.
void RegisterEventsStoreClasses(ferrox::Image& image) {
    MysteryBoxStore::RegisterBundleStoreItemClasses(image);
    MysteryBoxStore::RegisterMysteryBoxStoreClasses(image);
    ferrox::RegisterClass<EvtExitBundleToEventsStore>(image, kStoreNamespace);
    ferrox::RegisterClass<BundleStoreItemViewModelFactory>(image, kStoreNamespace);
    ferrox::RegisterClass<IEventsStoreViewModel>(image, kStoreNamespace);
    ferrox::RegisterClass<EventsStoreViewModel>(image, kStoreNamespace);
    ferrox::RegisterClass<EventsStoreView>(image, kStoreNamespace);
    ferrox::RegisterClass<EventsStoreRegistration>(image, kStoreNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Store
