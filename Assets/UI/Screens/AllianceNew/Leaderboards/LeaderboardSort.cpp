/*
 * Runs the dialog in which the player picks a league for the leaderboard, from its registration
 * down to its rows. The event that opens it brings the default league and the callback for the
 * choice; the dialog's view model reads the leagues from the play rules and makes one row view
 * model for each. The selected flags on those rows are the only record of the choice: a tap goes
 * from the row to the dialog, which rewrites all the flags, and applying looks for the row that is
 * set. The views bind to these view models and keep the row objects under a grid.
 */
#include "UI/Screens/AllianceNew/Leaderboards/LeaderboardSort.h"

#include "ClientKit/Reference/IReference.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Color32.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using SortItemRef = ferrox::Ref<IAllianceLeaderboardSortItemViewModel>;
using SortItemVMRef = ferrox::Ref<AllianceLeaderboardSortItemViewModel>;
using SortVMRef = ferrox::Ref<AllianceLeaderboardSortViewModel>;
using Tarnwick::Game::Model::Reference::Alliances::AWLeagueRef;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = Common::RegistrationTools;
} // namespace

// Index 3 with the name "Gold" gives "3. GOLD", while a null name leaves just "3. ". The invariant
// upper-casing keeps the result independent of the device's language settings.
ferrox::StringRef SortItemText(std::int32_t index, const System::String* name) {
    const std::string upper =
        name ? ferrox::ToUtf8(System::Strings::ToUpperInvariant(name).Get()) : std::string();
    return ferrox::NewString(std::to_string(index) + ". " + upper);
}

// --- a row

FERROX_DESCRIBE(IAllianceLeaderboardSortItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// The methods listed are those this file binds into delegates; Click is bound through the
// interface.
FERROX_DESCRIBE(AllianceLeaderboardSortItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLIANCELEADERBOARDSORTITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
    FERROX_METHOD(builder, ReadLeagueIndex);
    FERROX_METHOD(builder, ReadLeagueName);
    FERROX_METHOD(builder, ReadLeagueRef);
}

// The row starts unselected; MakeItem sets the flag afterwards if this is the default league. A
// null league is accepted, because the Read methods check for it.
SortItemVMRef AllianceLeaderboardSortItemViewModel::New(LeagueRefPtr league) {
    SortItemVMRef vm = ferrox::New<AllianceLeaderboardSortItemViewModel>();
    vm->_leagueRef = std::move(league);
    vm->_selected = UIIoC::Common::ViewModels::ValueHolder<bool>::New(false);
    // Starts with a handler that does nothing, so raising it never meets an empty event.
    vm->OnSelected = SortItemSelected::Static(&AllianceLeaderboardSortItemViewModel::Ignore);
    return vm;
}

void AllianceLeaderboardSortItemViewModel::add_OnSelected(ferrox::Ref<SortItemSelected> handler) {
    // Combine returns the joined handler instead of changing the old one, so the result has to be
    // stored back. The same goes for Remove below.
    OnSelected = ferrox::corlib::Combine(OnSelected, std::move(handler));
}
void AllianceLeaderboardSortItemViewModel::remove_OnSelected(
    ferrox::Ref<SortItemSelected> handler) {
    OnSelected = ferrox::corlib::Remove(OnSelected, std::move(handler));
}

// Nothing is read at this point: the readable is given a function that calls ReadLeagueIndex on
// this row. The function holds a reference to the row, which keeps the row alive as long as the
// function exists.
SortReadable<std::int32_t> AllianceLeaderboardSortItemViewModel::leagueIndex() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&AllianceLeaderboardSortItemViewModel::ReadLeagueIndex>(
            SortItemVMRef(this)));
}
SortReadable<ferrox::StringRef> AllianceLeaderboardSortItemViewModel::leagueName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<
            &AllianceLeaderboardSortItemViewModel::ReadLeagueName>(SortItemVMRef(this)));
}
SortReadable<LeagueRefPtr> AllianceLeaderboardSortItemViewModel::leagueRef() {
    return Cache<LeagueRefPtr>(
        System::Func<LeagueRefPtr>::Create<&AllianceLeaderboardSortItemViewModel::ReadLeagueRef>(
            SortItemVMRef(this)));
}

// Without a league the index is 0 and the name is null, which the row view would show as "0. ".
// ReadLeagues drops null leagues, so rows made from its list do not get there.
std::int32_t AllianceLeaderboardSortItemViewModel::ReadLeagueIndex() {
    return _leagueRef ? _leagueRef->leagueIndex : 0;
}
ferrox::StringRef AllianceLeaderboardSortItemViewModel::ReadLeagueName() {
    return _leagueRef ? _leagueRef->get_name() : ferrox::StringRef();
}

void AllianceLeaderboardSortItemViewModel::Click() {
    // A handler may drop the last outside reference to this row, so one is held until the call is
    // over. The handler is also copied to a local, so that adding or removing handlers during the
    // call leaves the running one intact.
    const SortItemVMRef keep(this);
    if (ferrox::Ref<SortItemSelected> handler = OnSelected)
        handler->Invoke(SortItemRef(this));
}

// --- the dialog

FERROX_DESCRIBE(IAllianceLeaderboardSortViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AllianceLeaderboardSortViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLIANCELEADERBOARDSORTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickApply);
    FERROX_METHOD(builder, ClickClose);
    FERROX_METHOD(builder, ReadLeagues);
    FERROX_METHOD(builder, MakeItem);
    FERROX_METHOD(builder, RemoveItem);
    FERROX_METHOD(builder, HandleItemSelected);
}

// The default league and the apply action may both be null. Without a default no row starts
// selected, and without an apply action ClickApply only closes the dialog.
SortVMRef AllianceLeaderboardSortViewModel::New(
    ObjectRef playInfo, ferrox::Ref<AllianceLeaderboardSortItemViewModelFactory> itemsFactory,
    LeagueRefPtr defaultLeague, ferrox::Ref<LeagueApplied> apply,
    ferrox::Ref<System::Action<>> close) {
    SortVMRef vm = ferrox::New<AllianceLeaderboardSortViewModel>();
    vm->_playInfo = std::move(playInfo);
    vm->_itemsFactory = std::move(itemsFactory);
    vm->_defaultLeagueRef = std::move(defaultLeague);
    vm->_apply = std::move(apply);
    vm->_close = std::move(close);
    return vm;
}

// Builds a new list on each call, in the order the reference data gives, leaving out null entries.
// If the play info is not a PlayRules, or there is no reference data, the list is empty rather
// than null, so the dialog opens without rows.
ferrox::Ref<SortLeagueList> AllianceLeaderboardSortViewModel::ReadLeagues() {
    auto leagues = SortLeagueList::New();
    auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get());
    ClientKit::Reference::IReference* reference = rules ? rules->GetReference() : nullptr;
    if (!reference)
        return leagues;
    if (auto all = reference->GetAll<AWLeagueRef>())
        for (std::int32_t i = 0; i < all->Count(); ++i)
            if (const LeagueRefPtr& league = all->get_Item(i))
                leagues->Add(league);
    return leagues;
}

// Turns one league into a row for the collection in items. The factory returns a plain object, so
// a missing factory, a null result and a result of the wrong type all end in the same null
// reference error.
SortItemRef AllianceLeaderboardSortViewModel::MakeItem(LeagueRefPtr league) {
    ObjectRef made = _itemsFactory ? _itemsFactory->Invoke(league) : nullptr;
    SortItemRef item(dynamic_cast<IAllianceLeaderboardSortItemViewModel*>(made.Get()));
    if (!item)
        ferrox::RaiseNullReference();
    // Compares object identity, not content: the default league has to be the very object held in
    // the reference data, or no row starts out selected.
    item->selected()->set_value(league.Get() == _defaultLeagueRef.Get());
    // From here on the row's handler holds a reference to this dialog view model; RemoveItem takes
    // it off again.
    item->add_OnSelected(
        SortItemSelected::Create<&AllianceLeaderboardSortViewModel::HandleItemSelected>(
            SortVMRef(this)));
    return item;
}

void AllianceLeaderboardSortViewModel::RemoveItem(SortItemRef item) {
    if (!item)
        return;
    // The delegate built here is a new object, so this relies on removal matching by target and
    // method. It has to name the same method and the same view model as the one added in MakeItem.
    // Unsubscribing comes before Destroy, so the row no longer reports to the dialog when it is
    // torn down.
    item->remove_OnSelected(
        SortItemSelected::Create<&AllianceLeaderboardSortViewModel::HandleItemSelected>(
            SortVMRef(this)));
    item->Destroy();
}

// The click handlers call this again and expect the same rows back. If the collection were rebuilt
// on each call, the fresh rows would carry the default selection and the player's tap would be
// lost. The four arguments are, in order, where leagues come from, when two count as the same, how
// a row is made and how it is let go.
ferrox::Ref<SortItems> AllianceLeaderboardSortViewModel::items() {
    return CacheCollection<LeagueRefPtr, SortItemRef>(
        SortItems::Query::Create<&AllianceLeaderboardSortViewModel::ReadLeagues>(SortVMRef(this)),
        SortItems::Comparer::Static(&AllianceLeaderboardSortViewModel::SameLeague),
        SortItems::Factory::Create<&AllianceLeaderboardSortViewModel::MakeItem>(SortVMRef(this)),
        SortItems::Remover::Create<&AllianceLeaderboardSortViewModel::RemoveItem>(SortVMRef(this)));
}

// Makes the rows behave like radio buttons. With rows A, B and C and A selected, a tap on C writes
// false, false, true. A second tap on C writes the same values, so a tap cannot clear the
// selection.
void AllianceLeaderboardSortViewModel::HandleItemSelected(SortItemRef tapped) {
    const SortVMRef keep(this);
    const ferrox::Ref<SortItems> rows = items();
    for (std::int32_t i = 0; i < rows->get_Count(); ++i) {
        SortItemRef row = rows->get_Item(i);
        row->selected()->set_value(row.Get() == tapped.Get());
    }
}

// Closing comes first, so the apply action runs after the close action has returned. The close
// action may release the dialog, and the local reference keeps this view model alive while the
// rows are still being read.
void AllianceLeaderboardSortViewModel::ClickApply() {
    const SortVMRef keep(this);
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
    LeagueRefPtr chosen;
    const ferrox::Ref<SortItems> rows = items();
    // Stops at the first selected row that yields a league; a selected row with a null league does
    // not end the search.
    for (std::int32_t i = 0; i < rows->get_Count() && !chosen; ++i) {
        SortItemRef row = rows->get_Item(i);
        if (row->selected()->get_value())
            chosen = row->leagueRef()->get_value();
    }
    // With no default league and no tap nothing is chosen, and the dialog closes without calling
    // the apply action.
    if (chosen && _apply)
        _apply->Invoke(std::move(chosen));
}

void AllianceLeaderboardSortViewModel::ClickClose() {
    // Keeps the view model alive in case the close action drops the last other reference to it.
    // The action is held in a local for the same reason.
    const SortVMRef keep(this);
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

// --- the views

FERROX_DESCRIBE(AllianceLeaderboardSortView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLIANCELEADERBOARDSORTVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, CreateItem);
    FERROX_METHOD(builder, PlaceItem);
    FERROX_METHOD(builder, RemoveItem);
    FERROX_METHOD(builder, Reposition);
}

// Has to run before the items binding makes its first row, because CreateItem raises a null
// reference error when there is no factory.
void AllianceLeaderboardSortView::Setup(
    ferrox::Ref<AllianceLeaderboardSortItemViewFactory> itemViewFactory) {
    _itemViewFactory = std::move(itemViewFactory);
}

// Connects the widgets to the view model. Each widget is checked first, so a prefab that lacks one
// of them still works with the rest. The cross and the close button share one action, and neither
// applies the choice.
void AllianceLeaderboardSortView::Wire() {
    const ferrox::Ref<AllianceLeaderboardSortView> self(this);
    const ferrox::Ref<IAllianceLeaderboardSortViewModel> vm = get_viewModel();
    const auto close = System::Action<>::Create<&IAllianceLeaderboardSortViewModel::ClickClose>(vm);
    if (CrossButton)
        AddBinding(Bindings::UIButtonBinding::Create(CrossButton, close));
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(CloseButton, close));
    if (ApplyButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ApplyButton,
            System::Action<>::Create<&IAllianceLeaderboardSortViewModel::ClickApply>(vm)));
    if (ItemsRoot) {
        using Binding =
            Bindings::ObservableCollectionBinding<SortItemRef,
                                                  ferrox::Ref<AllianceLeaderboardSortItemView>>;
        // The binding calls CreateItem, PlaceItem and RemoveItem as the row view models change,
        // and is given Reposition so that the grid can be laid out again. The callbacks hold a
        // reference to this view through self.
        AddBinding(Binding::Create(
            vm->items(), Binding::Factory::Create<&AllianceLeaderboardSortView::CreateItem>(self),
            Binding::Placer::Create<&AllianceLeaderboardSortView::PlaceItem>(self),
            Binding::Remover::Create<&AllianceLeaderboardSortView::RemoveItem>(self),
            System::Action<>::Create<&AllianceLeaderboardSortView::Reposition>(self)));
    }
    if (DelayCall) {
        // Queues one more layout pass besides those the binding asks for. Unwire clears the queue,
        // which keeps entries from piling up when the view is wired again.
        DelayCall->Add(1, System::Action<>::Create<&AllianceLeaderboardSortView::Reposition>(self));
        DelayCall->Restart();
    }
}

// A layout call still waiting in the queue must not run on a view that has been unwired.
void AllianceLeaderboardSortView::Unwire() {
    if (DelayCall)
        DelayCall->Clear();
}

// Makes the view for one row and hangs it under the grid. It raises a null reference error if the
// factory is missing, returns something other than a row view, or there is no grid to hold the
// row.
ferrox::Ref<AllianceLeaderboardSortItemView>
AllianceLeaderboardSortView::CreateItem(SortItemRef item) {
    ObjectRef made = _itemViewFactory ? _itemViewFactory->Invoke() : nullptr;
    ferrox::Ref<AllianceLeaderboardSortItemView> view(
        dynamic_cast<AllianceLeaderboardSortItemView*>(made.Get()));
    if (!view || !ItemsRoot)
        ferrox::RaiseNullReference();
    // The row takes its layer from the grid's object, whatever layer the prefab was saved with.
    view->get_gameObject()->set_layer(ItemsRoot->get_gameObject()->get_layer());
    ferrox::Ref<OndraEngine::Transform> place = view->get_transform();
    // The local scale, rotation and position are relative to the parent, so they are reset only
    // after the row is under the grid. This wipes out offsets stored in the prefab.
    place->SetParent(ItemsRoot->get_transform().Get(), false);
    place->set_localScale(OndraEngine::Vector3::one());
    place->set_localRotation(OndraEngine::Quaternion::identity());
    place->set_localPosition(OndraEngine::Vector3::zero());
    // Assigned last, so the row is already in its place when it receives its data.
    view->set_viewModel(std::move(item));
    return view;
}

void AllianceLeaderboardSortView::PlaceItem(ferrox::Ref<AllianceLeaderboardSortItemView> view,
                                            std::int32_t index) {
    char digits[16];
    // Zero padding makes the names sort as text in the same order as the indices: 9 and 10 become
    // "009" and "010", whereas "10" would sort before "9". This holds up to 999. The buffer has
    // room for any 32-bit value, the longest being 11 characters and the terminator.
    std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(index));
    view->get_gameObject()->set_name(ferrox::NewString(digits).Get());
}

void AllianceLeaderboardSortView::RemoveItem(ferrox::Ref<AllianceLeaderboardSortItemView> view,
                                             std::int32_t) {
    // The engine object may already be gone, for example when the whole dialog was destroyed
    // first, and then nothing is left to do.
    if (!OndraEngine::IsAlive(view))
        return;
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    // Hiding and detaching come before destruction, so the row is out of the grid at once, even if
    // the engine destroys the object later. A layout pass that follows then does not count it.
    go->SetActive(false);
    view->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

void AllianceLeaderboardSortView::Reposition() {
    if (ItemsRoot)
        ItemsRoot->Reposition();
}

FERROX_DESCRIBE(AllianceLeaderboardSortItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLIANCELEADERBOARDSORTITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowName);
    FERROX_METHOD(builder, ShowSelected);
}

void AllianceLeaderboardSortItemView::Wire() {
    const ferrox::Ref<AllianceLeaderboardSortItemView> self(this);
    const ferrox::Ref<IAllianceLeaderboardSortItemViewModel> vm = get_viewModel();
    // ShowName is bound to the index and the name together, because the label is built from both.
    // A change in either can then rebuild the whole text.
    AddBinding(Bindings::ReadableBinding<std::int32_t, ferrox::StringRef>::New(
        System::Action<std::int32_t,
                       ferrox::StringRef>::Create<&AllianceLeaderboardSortItemView::ShowName>(self),
        vm->leagueIndex(), vm->leagueName()));
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&AllianceLeaderboardSortItemView::ShowSelected>(self),
        vm->selected()));
    if (Button)
        AddBinding(Bindings::UIButtonBinding::Create(
            Button, System::Action<>::Create<&IAllianceLeaderboardSortItemViewModel::Click>(vm)));
}

void AllianceLeaderboardSortItemView::ShowName(std::int32_t index, ferrox::StringRef name) {
    if (LeagueName)
        LeagueName->set_text(SortItemText(index, name.Get()));
}

// Shows the state in two ways: the group is switched on or off, and the label is white when
// selected and light blue otherwise, opaque in both cases. Either widget may be missing without
// affecting the other.
void AllianceLeaderboardSortItemView::ShowSelected(bool selected) {
    if (SelectedGroup)
        SelectedGroup->SetActive(selected);
    if (LeagueName)
        LeagueName->set_color(selected ? OndraEngine::Color32(255, 255, 255, 255)
                                       : OndraEngine::Color32(64, 152, 241, 255));
}

// --- the registration

FERROX_DESCRIBE(ScheduleDialogRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {

using SortStarted = EvtShowAllianceLeaderboardSort;

// A null event gives a dialog with no default league and no apply action. PlayRules is passed as a
// plain object, which ReadLeagues casts back.
ferrox::Ref<IAllianceLeaderboardSortViewModel> MakeSortViewModel(DI::Container* c,
                                                                 ferrox::Ref<SortStarted> evt) {
    // The exit command is resolved when the player closes the dialog, not when the view model is
    // made.
    auto close = System::Action<>::Bind(CRef(c), [](DI::Container* owner) {
        owner->Resolve<ExitFromAllianceLeaderboardSort>()->Invoke();
    });
    return AllianceLeaderboardSortViewModel::New(
        ObjectRef(c->Resolve<PlayRules>()),
        c->Resolve<AllianceLeaderboardSortItemViewModelFactory>(),
        evt ? evt->defaultLeagueRef : nullptr, evt ? evt->onApply : nullptr, std::move(close));
}

void SetupSortView(DI::Container* c, ferrox::Ref<AllianceLeaderboardSortView> view) {
    // The view gets a wrapper rather than the registered factory itself, so the container is asked
    // again for each row instead of once during setup.
    view->Setup(AllianceLeaderboardSortItemViewFactory::Bind(CRef(c), [](DI::Container* owner) {
        return owner->Resolve<AllianceLeaderboardSortItemViewFactory>()->Invoke();
    }));
}

} // namespace

void ScheduleDialogRegistration::Register(DI::Container* container) {
    // The four dispatchers of the leaderboard's dialogs (the show and exit of this one among
    // them) come from one place.
    RegisterDispatchers(CRef(container));
    // MakeLeaderboardState resolves this state by the same type and name, so the key has to stay
    // the same in both places.
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(kLeaderboardSortState), [](CRef c) -> ObjectRef {
            auto viewModels =
                Tools::StartedFactory<IAllianceLeaderboardSortViewModel, SortStarted>::Bind(
                    c, &MakeSortViewModel);
            auto setup = Tools::ViewSetup<AllianceLeaderboardSortView>::Bind(c, &SetupSortView);
            // The state starts on SortStarted, the same event type the leaderboard's dialog
            // machine forwards on entering it. If one changes, the other has to follow, or the
            // dialog would not receive its event.
            return ObjectRef(
                Tools::CreateDialogStartableUIState<IAllianceLeaderboardSortViewModel,
                                                    AllianceLeaderboardSortView, SortStarted>(
                    c, ferrox::NewString(kLeaderboardSortPrefab), viewModels, setup));
        });
    container
        ->Register<AllianceLeaderboardSortItemViewModelFactory>([](CRef c) {
            return AllianceLeaderboardSortItemViewModelFactory::Bind(
                c, [](DI::Container*, LeagueRefPtr league) -> ObjectRef {
                    // The dialog receives this as a plain object and casts it back in MakeItem, so
                    // what is returned here must implement IAllianceLeaderboardSortItemViewModel.
                    return ObjectRef(AllianceLeaderboardSortItemViewModel::New(std::move(league)));
                });
        })
        ->Scoped(DI::Scope::Hierarchy);
    container->Register<AllianceLeaderboardSortItemViewFactory>([](CRef c) {
        return AllianceLeaderboardSortItemViewFactory::Bind(
            c, [](DI::Container* from) -> ObjectRef {
                // Made without a parent: the dialog puts each row under its grid.
                ObjectRef prefabs =
                    from->Resolve<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>();
                auto* factory = dynamic_cast<UIIoC::Common::Views::PrefabFactory::IPrefabFactory*>(
                    prefabs.Get());
                if (!factory)
                    ferrox::RaiseNullReference();
                ferrox::Ref<OndraEngine::GameObject> go = factory->CreateInstance(
                    ferrox::NewString(kLeaderboardSortItemPrefab).Get(), nullptr);
                // A prefab that gives no instance and one without the row component both leave the
                // view null, so both end in the same error, which names the prefab and the
                // expected class.
                ferrox::Ref<AllianceLeaderboardSortItemView> view =
                    go ? go->GetComponent<AllianceLeaderboardSortItemView>() : nullptr;
                if (!view)
                    Common::RegistrationDetail::RaiseMissingComponent(
                        ferrox::NewString(kLeaderboardSortItemPrefab).Get(),
                        ferrox::ClassOf<AllianceLeaderboardSortItemView>());
                return ObjectRef(view);
            });
    });
}

// Called from RegisterLeaderboardClasses, so the dialog's types go into the same image as those of
// the leaderboard. Each interface is listed ahead of the view model that implements it.
void RegisterLeaderboardSortClasses(ferrox::Image& image) {
    const char* ns = kLeaderboardsNamespace;
    ferrox::RegisterClass<IAllianceLeaderboardSortItemViewModel>(image, ns);
    ferrox::RegisterClass<AllianceLeaderboardSortItemViewModel>(image, ns);
    ferrox::RegisterClass<IAllianceLeaderboardSortViewModel>(image, ns);
    ferrox::RegisterClass<AllianceLeaderboardSortViewModel>(image, ns);
    ferrox::RegisterClass<AllianceLeaderboardSortView>(image, ns);
    ferrox::RegisterClass<AllianceLeaderboardSortItemView>(image, ns);
    ferrox::RegisterClass<ScheduleDialogRegistration>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards
