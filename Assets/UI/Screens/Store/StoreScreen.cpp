/*
 * Builds the store screen's frame and the state machine its sub-stores open in, and registers both
 * with the container. A change of the shared tab value, by toggle or by a named command, reaches
 * HandleToggle, which runs that tab's action. The action resolves a navigation command. For
 * mystery boxes, specials and events that command dispatches an event, on which the machine built
 * in BuildState enters the sub-store's state. Frame and machine meet only through those events, so
 * the frame stays up while sub-stores change. Badge counts flow the other way, from the rules and
 * orders through the view model into bindings made in Wire.
 */
#include "UI/Screens/Store/StoreScreen.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Services/Ads/PlayHavenService.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Store/SpecialStore.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Store {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using VMRef = ferrox::Ref<StoreViewModel>;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Fsm = UIIoC::Common::Fsm;
namespace Tools = Common::RegistrationTools;

// These strings are lookup keys. The prefab name is used to register the object, to resolve it in
// BuildState, to instantiate it and to name it in the missing-component error, so those places
// must keep sharing one constant.
constexpr const char* kStoreState = "StoreUIState";
constexpr const char* kStorePrefab = "StoreView";

// The rules are held as a plain object reference, so each use casts back. A null reference and an
// object of another type both give a null cast result and raise the same null-reference error.
PlayRules& FrameRules(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// A null action is a silent no-op. The view model relies on this, since any of its store actions
// may be null.
void Run(const ferrox::Ref<System::Action<>>& action) {
    if (action)
        action->Invoke();
}

void Warn(const std::string& what) {
    OndraEngine::Debug::LogWarning(ferrox::NewString("Store: " + what).Get());
}

// A badge: hidden at 0 or less, else the number.
void ShowBadge(const ferrox::Ref<OndraEngine::GameObject>& counter,
               const ferrox::Ref<VORN_STOREVIEW_LABEL>& label, std::int32_t count) {
    if (counter)
        counter->SetActive(count > 0);
    // For a count of 3 the label reads "3". At 0 the text is left as it was, because the counter
    // object has just been switched off.
    if (count > 0 && label)
        label->set_nonLocalizedText(ferrox::NewString(std::to_string(count).c_str()));
}

// The frame last opened and not destroyed yet: a run that names a tab's command selects that
// tab on it, as the player's tap does.
ferrox::WeakRef<StoreViewModel>& OpenFrame() {
    // The reference is weak, so remembering the frame does not keep it alive; users must lock it
    // and test the result. As a function-local static it is built on first use.
    static ferrox::WeakRef<StoreViewModel> frame;
    return frame;
}

} // namespace

FERROX_DESCRIBE(EvtShowBank){
    // The header's field list is expanded twice: there to declare the members, here to record them
    // in the class description. A field added to the list therefore reaches both.
    VORN_EVTSHOWBANK_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtShowMysteryBoxStore) {}
FERROX_DESCRIBE(EvtShowEventsStore) {}
VORN_DESCRIBE_SHELL_DELEGATE(NavigateToBankCommand)
VORN_DESCRIBE_SHELL_DELEGATE(MysteryBoxStoreUIStateFactory)
VORN_DESCRIBE_SHELL_DELEGATE(NavigateToMysteryBoxStore)
VORN_DESCRIBE_SHELL_DELEGATE(NavigateToSpecialStore)
VORN_DESCRIBE_SHELL_DELEGATE(NavigateToEventsStore)

// --- view model

FERROX_DESCRIBE(IStoreViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(StoreViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_STOREVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickClose);
    FERROX_METHOD(builder, SwitchCategory);
    FERROX_METHOD(builder, GoToGold);
    FERROX_METHOD(builder, GoToMystBoxes);
    FERROX_METHOD(builder, GoToSpecialStore);
    FERROX_METHOD(builder, GoToEventsStore);
    FERROX_METHOD(builder, HandleSomeStateChanged);
    FERROX_METHOD(builder, HandleToggle);
    FERROX_METHOD(builder, ReadMystBoxCountBadge);
    FERROX_METHOD(builder, ReadBankCountBadge);
    FERROX_METHOD(builder, ReadOffersCountBadge);
}

// Arguments are checked first, then fields are filled, handlers attached and the start tab opened.
// The order matters: SwitchCategory reads both the tab value and the stored actions.
VMRef StoreViewModel::New(ObjectRef playInfo, ObjectRef playOrders, ObjectRef playerPrefs,
                          ObjectRef audioManager, UIShopTab shopTab, StoreFocusItem focusItem,
                          ferrox::Ref<System::Action<>> onClose, const StoreActions& actions) {
    // The cast fails for null and for an object of the wrong type alike, so both are reported as a
    // null argument. The checks come before any subscription, so a throw here leaves no handler
    // behind.
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(playOrders.Get()))
        ferrox::corlib::ThrowArgumentNull("playOrders");
    if (!dynamic_cast<Services::IPlayerPrefsWrapper*>(playerPrefs.Get()))
        ferrox::corlib::ThrowArgumentNull("playerPrefs");
    VMRef vm = ferrox::New<StoreViewModel>();
    vm->_currentTab = Bidirectional<UIShopTab>::New();
    vm->_focusItem = focusItem;
    vm->_playInfo = std::move(playInfo);
    vm->_onClose = std::move(onClose);
    vm->_playerPrefs = std::move(playerPrefs);
    vm->_playOrders = std::move(playOrders);
    FrameRules(vm->_playInfo)
        .add_OnSomeStateChanged(
            System::Action<>::Create<&StoreViewModel::HandleSomeStateChanged>(vm));
    // The start tab is set before the toggle handler listens, so it opens its sub-store once.
    vm->_currentTab->set_value(shopTab);
    // From here on a change of tab runs HandleToggle. The start tab was set just above without it,
    // so its sub-store is opened by the explicit SwitchCategory call further down.
    vm->_currentTab->add_onValueChanged(
        UIIoC::Common::ViewModels::ValueChangedHandler::Create<&StoreViewModel::HandleToggle>(vm));
    vm->_audioManager = std::move(audioManager);
    // Audio is optional: with a null manager the cast gives null and the music request is skipped.
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(vm->_audioManager.Get()))
        audio->PlayMusic(ferrox::NewString("MenuTheme"));
    // The actions must be stored before SwitchCategory. Run ignores null actions, so a late
    // assignment would leave the start tab without its sub-store and raise no error.
    vm->_toGold = actions.toGold;
    vm->_toMystBoxes = actions.toMystBoxes;
    vm->_toSpecialStore = actions.toSpecialStore;
    vm->_toEventsStore = actions.toEventsStore;
    vm->_playHavenStoreClose = actions.storeClose;
    vm->_playHavenBankClose = actions.bankClose;
    vm->_playHavenBankLaunch = actions.bankLaunch;
    vm->SwitchCategory();
    // The gold tab reports its own placement inside GoToGold, so the store launch is reported for
    // the other tabs only. Starting on Specials runs toSpecialStore, then storeLaunch; starting on
    // Gold runs bankLaunch, then toGold, and no storeLaunch. This action is used only here, so it
    // is not kept in a field.
    if (vm->_currentTab->get_value() != UIShopTab::Gold)
        Run(actions.storeLaunch);
    // Published last, so RunByName cannot find a frame whose tab value or actions are still unset.
    // A newer frame replaces an older one here.
    OpenFrame() = ferrox::WeakRef<StoreViewModel>(vm);
    return vm;
}

void StoreViewModel::OnDestroyed() {
    // Serves as the target of the delegates removed below and holds the object until the method
    // ends, even if those handlers held other references to it.
    const VMRef keep(this);
    // Cleared only if this frame is still the remembered one. If a second frame opened before the
    // first was destroyed, the second must stay reachable.
    if (OpenFrame().Lock().Get() == this)
        OpenFrame() = ferrox::WeakRef<StoreViewModel>();
    // The tab selected at closing time decides which placement is reported as closed, so it is
    // read before the handlers are detached and the base class tears down.
    if (_currentTab && _currentTab->get_value() == UIShopTab::Gold)
        Run(_playHavenBankClose);
    else
        Run(_playHavenStoreClose);
    // Removal builds a new delegate from the same target and method as in New, so the pairs must
    // stay in step: a handler changed there has to be changed here too.
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&StoreViewModel::HandleSomeStateChanged>(keep));
    if (_currentTab)
        _currentTab->remove_onValueChanged(
            UIIoC::Common::ViewModels::ValueChangedHandler::Create<&StoreViewModel::HandleToggle>(
                keep));
    IStoreViewModel::OnDestroyed();
}

void StoreViewModel::SwitchCategory() {
    // There is no default case: a value outside these four opens nothing.
    switch (_currentTab->get_value()) {
    case UIShopTab::Gold:
        GoToGold();
        return;
    case UIShopTab::MystBoxes:
        GoToMystBoxes();
        return;
    case UIShopTab::Specials:
        GoToSpecialStore();
        return;
    case UIShopTab::Events:
        GoToEventsStore();
        return;
    }
}

void StoreViewModel::GoToGold() {
    // The launch is reported ahead of the navigation. This runs each time the gold tab is opened
    // through SwitchCategory, not just when the screen opens.
    Run(_playHavenBankLaunch);
    Run(_toGold);
}
void StoreViewModel::GoToMystBoxes() {
    Run(_toMystBoxes);
}
void StoreViewModel::GoToSpecialStore() {
    Run(_toSpecialStore);
}
void StoreViewModel::GoToEventsStore() {
    Run(_toEventsStore);
}

// A change in the rules only signals the view model's observers. It does not call SwitchCategory,
// so the current sub-store is not navigated to again.
void StoreViewModel::HandleSomeStateChanged() {
    SignalStuffThatChanged();
}

void StoreViewModel::HandleToggle() {
    // Navigation runs arbitrary actions that could drop the last outside reference to this view
    // model; the local reference keeps it valid for the signal that follows.
    const VMRef keep(this);
    SwitchCategory();
    SignalStuffThatChanged();
}

// The two tests are independent, so one box can add 2. A box on sale with a stored value of 0 and
// no lock gives 2; the same box with a stored value of 1 gives 1; a locked box that is not on sale
// gives 0.
std::int32_t StoreViewModel::ReadMystBoxCountBadge() {
    PlayRules& rules = FrameRules(_playInfo);
    auto& prefs = dynamic_cast<Services::IPlayerPrefsWrapper&>(*_playerPrefs);
    std::int32_t count = 0;
    for (const auto& box : rules.GetAllMysteryBoxesInStore()) {
        if (!box)
            continue;
        if (box->isOnSale)
            ++count;
        // The preference is stored under the box's own id, and 0 counts as not seen yet. The lock
        // is asked about only for such boxes.
        if (prefs.GetInt(box->id) == 0 && !rules.IsMysteryBoxLockedForPurchase(box.Get()))
            ++count;
    }
    return count;
}

std::int32_t StoreViewModel::ReadBankCountBadge() {
    std::int32_t count = 0;
    // Null entries are skipped. With five packs, one of them null and two on sale, the badge shows
    // 2.
    for (const auto& pack : FrameRules(_playInfo).GetIAPs())
        if (pack && pack->onSale)
            ++count;
    return count;
}

std::int32_t StoreViewModel::ReadOffersCountBadge() {
    // New has already checked that this object is an IPlayOrders, which the reference cast needs:
    // on a mismatch it would throw instead of giving null.
    return static_cast<std::int32_t>(
        dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_playOrders).GetBundlesOnSale().size());
}

// Generates a badge getter that hands Cache a delegate to the matching Read method, bound to this
// view model. The counting stays in the Read methods, and the getters hold no logic of their own.
#define VORN_STORE_CACHED(Getter_, Reader_)                                                        \
    Readable<std::int32_t> StoreViewModel::Getter_() {                                             \
        return Cache<std::int32_t>(                                                                \
            System::Func<std::int32_t>::Create<&StoreViewModel::Reader_>(VMRef(this)));            \
    }
VORN_STORE_CACHED(mystBoxCountBadge, ReadMystBoxCountBadge)
VORN_STORE_CACHED(bankCountBadge, ReadBankCountBadge)
VORN_STORE_CACHED(offersCountBadge, ReadOffersCountBadge)
#undef VORN_STORE_CACHED

void StoreViewModel::ClickClose() {
    Run(_onClose);
}

// --- the view

FERROX_DESCRIBE(StoreView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_STOREVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Reposition);
    FERROX_METHOD(builder, ResetScroll);
}

// Called through DelayCall, with a null check because the table is a view field that may be unset.
void StoreView::Reposition() {
    if (ItemsRoot)
        ItemsRoot->Reposition();
}

void StoreView::ResetScroll() {
    if (ItemsScroll)
        ItemsScroll->ResetPosition();
}

// Connects the view's widgets to its view model. Widgets left unset are skipped one by one, so a
// view without, say, an events toggle still gets its other bindings.
void StoreView::Wire() {
    using V = StoreView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IStoreViewModel> vm = get_viewModel();
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IStoreViewModel::ClickClose>(vm)));
    {
        using Map = Bindings::UIToggleBinding<UIShopTab>::Map;
        // Maps each tab value to its toggle. The binding receives the same value holder that
        // HandleToggle listens to and RunByName writes, which keeps taps and named commands on one
        // path.
        ferrox::Ref<Map> toggles = Map::New();
        if (GoldButtonView)
            toggles->set_Item(UIShopTab::Gold, GoldButtonView);
        if (SpecialsButtonView)
            toggles->set_Item(UIShopTab::Specials, SpecialsButtonView);
        if (MystBoxesButtonView)
            toggles->set_Item(UIShopTab::MystBoxes, MystBoxesButtonView);
        if (EventsButtonView)
            toggles->set_Item(UIShopTab::Events, EventsButtonView);
        AddBinding(Bindings::UIToggleBinding<UIShopTab>::Create(vm->currentTab(), toggles));
    }
    // Takes a plain function pointer, so the display lambdas passed to it cannot capture anything.
    // The view reaches them as the bound first argument instead.
    auto badge = [&](Readable<std::int32_t> value, void (*show)(V*, std::int32_t)) {
        AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
            System::Action<std::int32_t>::Bind(self, show), std::move(value)));
    };
    badge(
        vm->mystBoxCountBadge(), +[](V* v, std::int32_t n) {
            ShowBadge(v->MystBoxesCounterObject, v->MystBoxesCounteLabel, n);
        });
    badge(
        vm->bankCountBadge(),
        +[](V* v, std::int32_t n) { ShowBadge(v->GoldCounterObject, v->GoldCounterLabel, n); });
    badge(
        vm->offersCountBadge(), +[](V* v, std::int32_t n) {
            ShowBadge(v->SpecialCounterObject, v->SpecialCounterLabel, n);
        });
    if (DelayCall) {
        // Reposition is added with 1 and ResetScroll with 2, so the table is laid out before the
        // scroll position is reset against it. Restart comes after both calls are in the list.
        DelayCall->Add(1, System::Action<>::Create<&StoreView::Reposition>(self));
        DelayCall->Add(2, System::Action<>::Create<&StoreView::ResetScroll>(self));
        DelayCall->Restart();
    }
}

// --- the registration

FERROX_DESCRIBE(StoreRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {

// Reports a placement to the cross-promotion service, when there is one.
template <void (Services::IPlayHavenService::*Report)()> void Place(DI::Container* c) {
    // The service is looked up at each report, not when the action is bound. Making the reporting
    // method a template argument gives every placement its own plain function, which Action::Bind
    // can take.
    const ObjectRef found = c->TryResolve<Services::IPlayHavenService>();
    if (auto* offers = dynamic_cast<Services::IPlayHavenService*>(found.Get()))
        (offers->*Report)();
}

// The command is resolved when the action runs, so it need not be registered yet when the view
// model is made. If it cannot be found, the tab logs a warning with the command's class name and
// nothing opens.
template <class Command> ferrox::Ref<System::Action<>> Navigate(DI::Container* c) {
    return System::Action<>::Bind(CRef(c), [](DI::Container* from) {
        if (ferrox::Ref<Command> command = from->TryResolve<Command>())
            command->Invoke();
        else
            Warn(std::string("no ") + ferrox::ClassOf<Command>()->name);
    });
}

// Passes the received event on unchanged, so its data arrives too: for the bank, the goldRequired
// value. The target must be an IState, or the reference cast throws.
template <class E> void ForwardTo(System::Object* target, ferrox::Ref<E> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<E>(e);
}

// Unlike ForwardTo, this drops the navigation event and dispatches a new Start event to the state.
// It suits sub-stores whose navigation event differs from the one that starts them.
template <class E, class Start> void StartIn(System::Object* target, ferrox::Ref<E>) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<Start>(ferrox::New<Start>());
}

// What the store's special and events tabs run, for a run that names them: on an open store
// the tab is selected (its toggle lights and its handler runs the command), else the command
// runs alone.
template <class D, UIShopTab Tab> bool RunByName(DI::Container* c) {
    if (const VMRef frame = OpenFrame().Lock()) {
        frame->currentTab()->set_value(Tab);
        // The value is read back, and success is reported only if the tab was really taken.
        // Otherwise control falls through and the command runs directly.
        if (frame->currentTab()->get_value() == Tab)
            return true;
    }
    // False is returned only when the command cannot be resolved; a frame that is not open is no
    // failure.
    ferrox::Ref<D> command = c->TryResolve<D>();
    if (!command)
        return false;
    command->Invoke();
    return true;
}

// Each tab's store reports as a screen of its own, under its state's name.
ObjectRef Watched(const char* name, ObjectRef state) {
    return Common::ScreenReport::Watch(ferrox::NewString(name), std::move(state));
}

ObjectRef Named(DI::Container* c, const char* name) {
    ObjectRef state = c->TryResolve<Fsm::IState>(ferrox::NewString(name));
    // Null is returned before the state is wrapped for reporting, so the caller's test sees the
    // missing state and adds no transition for it.
    if (!state) {
        Warn(std::string("no ") + name + ": its tab opens nothing");
        return state;
    }
    return Watched(name, std::move(state));
}

} // namespace

// Runs once per created frame. Actions are bound to the container and resolve their targets later,
// while the model services are resolved at once.
ferrox::Ref<IStoreViewModel>
StoreRegistration::MakeViewModel(DI::Container* c, ferrox::Ref<Common::EvtShowStore> evt) {
    StoreActions actions;
    actions.toGold = System::Action<>::Bind(CRef(c), [](DI::Container* from) {
        if (ferrox::Ref<NavigateToBankCommand> bank = from->TryResolve<NavigateToBankCommand>())
            bank->Invoke(0);
        else
            Warn("no bank");
    });
    actions.toMystBoxes = Navigate<NavigateToMysteryBoxStore>(c);
    actions.toSpecialStore = Navigate<NavigateToSpecialStore>(c);
    actions.toEventsStore = Navigate<NavigateToEventsStore>(c);
    actions.storeLaunch =
        System::Action<>::Bind(CRef(c), &Place<&Services::IPlayHavenService::StoreLaunch>);
    actions.storeClose =
        System::Action<>::Bind(CRef(c), &Place<&Services::IPlayHavenService::StoreClose>);
    actions.bankClose =
        System::Action<>::Bind(CRef(c), &Place<&Services::IPlayHavenService::BankClose>);
    actions.bankLaunch =
        System::Action<>::Bind(CRef(c), &Place<&Services::IPlayHavenService::BankLaunch>);
    // Without a show-store event, or with an object of another type that BuildState's cast turned
    // into null, the frame opens on the gold tab with no focused item.
    const UIShopTab tab = evt ? evt->shopTab : UIShopTab::Gold;
    const StoreFocusItem focus = evt ? evt->focusItem : StoreFocusItem::None;
    return StoreViewModel::New(
        ObjectRef(c->Resolve<PlayRules>()), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
        c->Resolve<Services::IPlayerPrefsWrapper>(), c->TryResolve<Audio::IAudioManager>(), tab,
        focus, System::Action<>::Static([] {}), actions);
}

// Assembles the two factories, the titled frame and the sub-store machine. The factories are only
// bound here; the view model and the view are created when the frame's state calls them.
ObjectRef StoreRegistration::BuildState(DI::Container* c) {
    const CRef container(c);
    auto viewModels = Common::StartedViewModelFactory::Bind(
        container, [](DI::Container* from, ObjectRef evt) -> ObjectRef {
            return MakeViewModel(from, ferrox::Ref<Common::EvtShowStore>(
                                           dynamic_cast<Common::EvtShowStore*>(evt.Get())));
        });
    auto appearances = Common::ViewAppearanceFactory::Bind(container, [](DI::Container* from,
                                                                         ObjectRef vm) {
        ferrox::Ref<OndraEngine::GameObject> go =
            from->Resolve<OndraEngine::GameObject>(ferrox::NewString(kStorePrefab));
        ferrox::Ref<StoreView> view = go->GetComponent<StoreView>();
        // A prefab without the StoreView component is a setup error and raises here, naming the
        // prefab and the class, before the view is used.
        if (!view)
            Common::RegistrationDetail::RaiseMissingComponent(ferrox::NewString(kStorePrefab).Get(),
                                                              ferrox::ClassOf<StoreView>());
        ObjectRef appearance(
            UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go).Get());
        // The factory receives a plain object, so it is cast back to the interface the view
        // expects.
        view->set_viewModel(ferrox::Ref<IStoreViewModel>(dynamic_cast<IStoreViewModel*>(vm.Get())));
        return appearance;
    });
    ObjectRef frame = Tools::AddTitle(
        container, ferrox::NewString("Store"),
        Common::StartableUIState::New<Common::EvtShowStore>(viewModels, appearances));

    auto back = System::Action<>::Bind(
        container, [](DI::Container* from) { from->Resolve<Common::NavigateBack>()->Invoke(); });
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // The machine starts in an empty state, so no sub-store shows until a navigation event
    // arrives. Transitions are declared for any state, which lets the player go from one sub-store
    // straight to another.
    const ObjectRef empty = Fsm::DelegateState::New();
    machine->StartsIn(empty);
    ferrox::Ref<Fsm::FsmStateFluidApi> any = machine->InAny();
    // A sub-store that is not registered simply gets no transition; the rest of the screen is
    // still built. The bank alone uses TransitToIfNotAlreadyIn, the others plain TransitTo.
    if (ObjectRef bank = Named(c, "BankUIState"))
        any->On<EvtShowBank>()->TransitToIfNotAlreadyIn(bank)->Execute(
            Fsm::Reaction<EvtShowBank>::Bind(bank, &ForwardTo<EvtShowBank>));
    // This store comes from a factory instead of a named state, because it needs the back action
    // as its close action. The state is made once here and reused by every later transition to it.
    if (auto factory = c->TryResolve<MysteryBoxStoreUIStateFactory>()) {
        ObjectRef boxes = Watched("MysteryBoxStoreUIState", factory->Invoke(back));
        any->On<Common::EvtNavigateToMysteryBoxStore>()->TransitTo(boxes)->Execute(
            Fsm::Reaction<Common::EvtNavigateToMysteryBoxStore>::Bind(
                boxes, &StartIn<Common::EvtNavigateToMysteryBoxStore, EvtShowMysteryBoxStore>));
    } else {
        Warn("no mystery box store: its tab opens nothing");
    }
    if (ObjectRef special = Named(c, "SpecialStoreUIState"))
        any->On<Common::EvtNavigateToSpecialStore>()->TransitTo(special)->Execute(
            Fsm::Reaction<Common::EvtNavigateToSpecialStore>::Bind(
                special, &StartIn<Common::EvtNavigateToSpecialStore, EvtShowSpecialStore>));
    if (ObjectRef events = Named(c, "EventsStoreUIState"))
        any->On<Common::EvtNavigateToEventsStore>()->TransitTo(events)->Execute(
            Fsm::Reaction<Common::EvtNavigateToEventsStore>::Bind(
                events, &StartIn<Common::EvtNavigateToEventsStore, EvtShowEventsStore>));
    // The bundle dialog joins this machine with the stores that open it (mystery boxes,
    // events), which sit above the shared dialogs.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = frame;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

// The state and the game object are registered by name, the commands by type. The three commands
// only dispatch an event; what opens is decided by the transitions in BuildState.
void StoreRegistration::Register(DI::Container* container) {
    container->Register<Fsm::IState>(ferrox::NewString(kStoreState),
                                     [](CRef c) -> ObjectRef { return BuildState(c.Get()); });
    container->Register<NavigateToMysteryBoxStore>([](CRef c) {
        return NavigateToMysteryBoxStore::Bind(c, [](DI::Container* from) {
            Common::Dispatch(CRef(from), ferrox::New<Common::EvtNavigateToMysteryBoxStore>());
        });
    });
    container->Register<NavigateToSpecialStore>([](CRef c) {
        return NavigateToSpecialStore::Bind(c, [](DI::Container* from) {
            Common::Dispatch(CRef(from), ferrox::New<Common::EvtNavigateToSpecialStore>());
        });
    });
    container->Register<NavigateToEventsStore>([](CRef c) {
        return NavigateToEventsStore::Bind(c, [](DI::Container* from) {
            Common::Dispatch(CRef(from), ferrox::New<Common::EvtNavigateToEventsStore>());
        });
    });
    container->Register<OndraEngine::GameObject>(ferrox::NewString(kStorePrefab), [](CRef c) {
        return Common::RegistrationDetail::Instantiate(*c, ferrox::NewString(kStorePrefab).Get());
    });
}

// Adds the classes to the image, then gives the command runner two text names. Those names go
// through RunByName, so on an open store they move the tab as well; the template's command type
// and tab value must therefore belong together.
void RegisterStoreScreenClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EvtShowBank>(image, kStoreNamespace);
    ferrox::RegisterClass<EvtShowMysteryBoxStore>(image, kStoreNamespace);
    ferrox::RegisterClass<EvtShowEventsStore>(image, kStoreNamespace);
    ferrox::RegisterClass<NavigateToBankCommand>(image, kStoreNamespace);
    ferrox::RegisterClass<MysteryBoxStoreUIStateFactory>(image, kStoreNamespace);
    ferrox::RegisterClass<NavigateToMysteryBoxStore>(image, kStoreNamespace);
    ferrox::RegisterClass<NavigateToSpecialStore>(image, kStoreNamespace);
    ferrox::RegisterClass<NavigateToEventsStore>(image, kStoreNamespace);
    ferrox::RegisterClass<IStoreViewModel>(image, kStoreNamespace);
    ferrox::RegisterClass<StoreViewModel>(image, kStoreNamespace);
    ferrox::RegisterClass<StoreView>(image, kStoreNamespace);
    ferrox::RegisterClass<StoreRegistration>(image, kStoreNamespace);
    namespace Runner = Common::CommandRunner;
    Runner::AddScreenCommand("NavigateToSpecialStore",
                             &RunByName<NavigateToSpecialStore, UIShopTab::Specials>);
    Runner::AddScreenCommand("NavigateToEventsStore",
                             &RunByName<NavigateToEventsStore, UIShopTab::Events>);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Store
