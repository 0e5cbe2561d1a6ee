/*
 * Runs the start-up screen from two clocks: timer ticks in the view model raise the progress
 * figure, while the view's Update plays the logo groups and reports their end. Wire binds the view
 * model's readable values to the view's setters. Leaving the screen takes two events in either
 * order, the end of the logos and OnClientLoaded; the second one invokes the callback that
 * dispatches EvtShowStartupDownloading. The operation, timer, events and status record come from
 * the container when the view model is made, so they must be registered by then.
 */
#include "UI/Shell/Screens/StartupScreen.h"

#include "ClientKit/Operations/IOperation.h"
#include "ClientKit/Operations/OperationSet.h"
#include "ClientKit/Timer/ITimer.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::Startup {

using ClientKit::Common::ITimer;
using UIIoC::Common::ViewModels::ValueHolder;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

constexpr const char* kTip = "Agents who study the globe between missions find the best routes.";

// The engine's Mathf.Max: the first value when it is the larger one, otherwise the second (so a
// value that is not a number on either side gives the second).
float MathfMax(float a, float b) {
    return a > b ? a : b;
}

// A value that is not a number fails both tests and comes back unchanged.
float Clamp01(float value) {
    if (value < 0.0f)
        return 0.0f;
    if (value > 1.0f)
        return 1.0f;
    return value;
}

// The timer is kept as a plain object, so its interface has to be found by a cast. A null
// reference and an object that is no ITimer both end in the null-reference exception.
ITimer& TimerOf(const ObjectRef& timer) {
    auto* face = dynamic_cast<ITimer*>(timer.Get());
    if (!face)
        ferrox::RaiseNullReference();
    return *face;
}

// Takes the value first and the setter second, the reverse of ReadableBinding::New.
template <class T>
ferrox::Ref<UIIoC::Common::Views::Bindings::ReadableBinding<T>>
Bind(Readable<T> value, ferrox::Ref<System::Action<T>> setter) {
    return UIIoC::Common::Views::Bindings::ReadableBinding<T>::New(std::move(setter),
                                                                   std::move(value));
}

// The start-up screen's prefab is made at the root of the scene, not under "UI2D".
ObjectRef MakeRootView(DI::Container& c, const ferrox::Ref<System::String>& prefab,
                       System::Delegate*, Common::ViewAppearanceKind, const ObjectRef& viewModel) {
    ObjectRef factoryObject = c.Resolve<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>();
    auto* factory =
        dynamic_cast<UIIoC::Common::Views::PrefabFactory::IPrefabFactory*>(factoryObject.Get());
    if (!factory)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::GameObject> go = factory->CreateInstance(prefab.Get(), nullptr);
    if (!OndraEngine::IsAlive(go))
        ferrox::RaiseNullReference();
    ferrox::Ref<StartupView> view = go->GetComponent<StartupView>();
    if (!OndraEngine::IsAlive(view))
        Common::RegistrationDetail::RaiseMissingComponent(prefab.Get(),
                                                          ferrox::ClassOf<StartupView>());
    // The cast is unchecked; it holds because Register pairs this function with a factory of
    // IStartupViewModel.
    view->set_viewModel(
        ferrox::Ref<IStartupViewModel>(static_cast<IStartupViewModel*>(viewModel.Get())));
    return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
}

// The finished callback is bound to the container, so the view model can end the screen without
// knowing anything of navigation. The operation is resolved by name, the other services by type
// alone.
ferrox::Ref<IStartupViewModel> MakeViewModel(DI::Container* c) {
    const CRef container(c);
    auto finished = System::Action<>::Bind(container, [](DI::Container* c) {
        Common::Dispatch(CRef(c), ferrox::New<Common::EvtShowStartupDownloading>());
    });
    return StartupViewModel::New(
        c->Resolve<ClientKit::Operations::OperationSet>(ferrox::NewString(kStartupOperation)),
        c->Resolve<ITimer>(), std::move(finished), c->Resolve<Services::Analytics::GameEvents>(),
        c->Resolve<Services::StartupStatus>());
}

} // namespace

// P0 multiplies by 100 and rounds to a whole number: 0.3 gives "30 %", 0.456 gives "46 %".
ferrox::StringRef FormatPercent(float value) {
    return System::Strings::Format("{0:P0}", value);
}

// --- StartupViewModel

FERROX_DESCRIBE(IStartupViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(StartupViewModel) {
    VORN_STARTUPVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleUpdate);
    FERROX_METHOD(builder, HandleClientLoaded);
    FERROX_METHOD(builder, NotifyAllLogosShown);
}

// Checks every argument before creating anything, so a failed call leaves no handler behind on the
// timer or the events.
ferrox::Ref<StartupViewModel>
StartupViewModel::New(ObjectRef startupOperation, ObjectRef timer,
                      ferrox::Ref<System::Action<>> onLoadingFinished,
                      ferrox::Ref<Services::Analytics::GameEvents> gameEvents,
                      ferrox::Ref<Services::StartupStatus> status) {
    if (!startupOperation)
        ferrox::corlib::ThrowArgumentNull("startupOperation");
    if (!timer)
        ferrox::corlib::ThrowArgumentNull("timer");
    if (!onLoadingFinished)
        ferrox::corlib::ThrowArgumentNull("onLoadingFinished");
    if (!gameEvents)
        ferrox::corlib::ThrowArgumentNull("gameEvents");
    if (!status)
        ferrox::corlib::ThrowArgumentNull("status");
    ferrox::Ref<StartupViewModel> vm = ferrox::New<StartupViewModel>();
    vm->_startupOperation = std::move(startupOperation);
    vm->Setup(timer);
    vm->_onLoadingFinished = std::move(onLoadingFinished);
    vm->_gameEvents = std::move(gameEvents);
    vm->_status = std::move(status);
    // Once the logos have been shown in this run, later start-up screens play the short form.
    vm->_showIntro = ValueHolder<bool>::New(!vm->_status->introShown);
    // The two subscriptions come last because their handlers use the fields set above: a tick
    // reads _startupOperation, and HandleClientLoaded can lead to _onLoadingFinished. OnDestroyed
    // takes both back.
    TimerOf(timer).add_OnTick(vm->TickHandler());
    // Combine returns the joined delegate instead of changing the old one, so the result has to be
    // stored back.
    vm->_gameEvents->OnClientLoaded =
        ferrox::corlib::Combine(vm->_gameEvents->OnClientLoaded, vm->ClientLoadedHandler());
    return vm;
}

// Makes a new delegate at each call, so the removal in OnDestroyed relies on delegates being
// matched by target and method, not by identity. Adding and removing must both go through here;
// ClientLoadedHandler works the same way.
ferrox::Ref<System::Action<float>> StartupViewModel::TickHandler() {
    return System::Action<float>::Create<&StartupViewModel::HandleUpdate>(
        ferrox::Ref<StartupViewModel>(this));
}

ferrox::Ref<System::Action<>> StartupViewModel::ClientLoadedHandler() {
    return System::Action<>::Create<&StartupViewModel::HandleClientLoaded>(
        ferrox::Ref<StartupViewModel>(this));
}

void StartupViewModel::OnDestroyed() {
    // The removed handlers refer to this object, so a local reference holds it until the base
    // class has finished too.
    ferrox::Ref<StartupViewModel> keep(this);
    if (timer())
        TimerOf(timer()).remove_OnTick(TickHandler());
    if (_gameEvents)
        _gameEvents->OnClientLoaded =
            ferrox::corlib::Remove(_gameEvents->OnClientLoaded, ClientLoadedHandler());
    IStartupViewModel::OnDestroyed();
}

// Hands out the holder filled in New, not a getter like the three below. The value is fixed for
// this view model: NotifyAllLogosShown sets introShown on the shared record, but the running
// screen keeps the form it started with.
Readable<bool> StartupViewModel::showIntro() {
    return ferrox::Ref<ValueHolder<bool>>(static_cast<ValueHolder<bool>*>(_showIntro.Get()));
}

// The figure itself lives in _progress; HandleUpdate must call SignalStuffThatChanged after
// changing it for the bound label to follow.
Readable<float> StartupViewModel::progress() {
    return Cache<float>(System::Func<float>::Create<&StartupViewModel::ReadProgress>(
        ferrox::Ref<StartupViewModel>(this)));
}

Readable<ferrox::StringRef> StartupViewModel::actionName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&StartupViewModel::ReadActionName>(
            ferrox::Ref<StartupViewModel>(this)));
}

Readable<ferrox::StringRef> StartupViewModel::tip() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&StartupViewModel::ReadTip>(
            ferrox::Ref<StartupViewModel>(this)));
}

// A report that is not a number passes through MathfMax into _progress and is read as 0 here. The
// next ordinary report replaces it, since MathfMax then gives its second value.
float StartupViewModel::ReadProgress() {
    return std::isnan(_progress) ? 0.0f : _progress;
}

ferrox::StringRef StartupViewModel::ReadActionName() {
    return ferrox::NewString("Loading");
}

ferrox::StringRef StartupViewModel::ReadTip() {
    return ferrox::NewString(kTip);
}

// Has two modes: it follows the operation until FillTheRestAndClose is called, and from then on
// fills up by time alone without reading the operation.
void StartupViewModel::HandleUpdate(float dt) {
    // Signalling and the completion callback run outside code that may destroy this view model, so
    // it is held until the method returns.
    ferrox::Ref<StartupViewModel> keep(this);
    if (_restProgressActive) {
        // Fills the rest in at most four seconds.
        _progress = MathfMax(_progress, Clamp01(_progress + 0.25f * dt));
        SignalStuffThatChanged();
        // Ticks go on after the figure is full, so the flag limits the callback to one call. It is
        // set before the call, so a tick arriving during the callback does not repeat it. Starting
        // from 0.65, this point comes after 0.35 / 0.25 = 1.4 seconds.
        if (_progress >= 1.0f && !_restProgressDone) {
            _restProgressDone = true;
            if (_onRestProgressComplete)
                _onRestProgressComplete->Invoke();
        }
        return;
    }
    // Keeps the highest progress reported so far, so an operation that reports a lower value later
    // does not pull the figure back.
    const float p =
        MathfMax(_actualoperationProgress,
                 ClientKit::Operations::AsOperation(_startupOperation.Get()).Progress());
    _actualoperationProgress = p;
    float candidate;
    if (p == 0.0f) {
        // Creeps towards 30 % while nothing has been reported.
        _preoperationTime += dt;
        // Nears 0.3 ever more slowly: about 0.19 after one second and 0.285 after three.
        candidate = 0.3f * (1.0f - std::exp(-_preoperationTime));
    } else {
        // The reported part is mapped onto the range above the creep: a report of 0.5 gives 0.65,
        // and 1 gives 1.
        candidate = 0.3f + 0.7f * p;
    }
    _progress = MathfMax(_progress, candidate);
    SignalStuffThatChanged();
}

// It is this event, not the operation's progress reaching 1, that counts as the end of loading.
void StartupViewModel::HandleClientLoaded() {
    _opFinished = true;
    HandleSomeFinish();
}

void StartupViewModel::NotifyAllLogosShown() {
    ferrox::Ref<StartupViewModel> keep(this);
    _logosShown = true;
    _status->introShown = true;
    Services::Analytics::Raise(_gameEvents->OnIntroShown);
    HandleSomeFinish();
}

// Called after each of the two events. If the logos end first, _opFinished is still false and
// nothing happens; HandleClientLoaded then makes the call that gets through.
void StartupViewModel::HandleSomeFinish() {
    if (_logosShown && _opFinished)
        _onLoadingFinished->Invoke();
}

// Only arms the second mode: onClosed is called from a later tick, even if the figure is already
// full. It may be null, in which case the figure just fills. It is stored before the flag, so a
// tick that sees the flag also finds the callback.
void StartupViewModel::FillTheRestAndClose(ferrox::Ref<System::Action<>> onClosed) {
    _onRestProgressComplete = std::move(onClosed);
    _restProgressActive = true;
}

// --- StartupView

FERROX_DESCRIBE(StartupView) {
    VORN_STARTUPVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, HandleIntro);
    FERROX_METHOD(builder, ShowPercentage);
    FERROX_METHOD(builder, ShowTip);
    FERROX_METHOD(builder, ShowActionName);
}

// There is no separate call that starts the logos: the delivery of showIntro to HandleIntro does
// it.
void StartupView::Wire() {
    const ferrox::Ref<StartupView> self(this);
    const ferrox::Ref<IStartupViewModel> vm = get_viewModel();
    AddBinding(
        Bind(vm->showIntro(), System::Action<bool>::Create<&StartupView::HandleIntro>(self)));
    AddBinding(
        Bind(vm->progress(), System::Action<float>::Create<&StartupView::ShowPercentage>(self)));
    AddBinding(
        Bind(vm->tip(), System::Action<ferrox::StringRef>::Create<&StartupView::ShowTip>(self)));
    AddBinding(Bind(vm->actionName(),
                    System::Action<ferrox::StringRef>::Create<&StartupView::ShowActionName>(self)));
}

void StartupView::ShowPercentage(float progress) {
    if (!PercentageLabel)
        ferrox::RaiseNullReference();
    PercentageLabel->set_text(FormatPercent(progress));
}

void StartupView::ShowTip(ferrox::StringRef tip) {
    if (!TipLabel)
        ferrox::RaiseNullReference();
    TipLabel->set_text(std::move(tip));
}

// The text must not be null here, because it is put in capitals before it is shown; ShowTip passes
// its text on as it is.
void StartupView::ShowActionName(ferrox::StringRef actionName) {
    if (!ActionLabel || !actionName)
        ferrox::RaiseNullReference();
    ActionLabel->set_text(System::Strings::ToUpperInvariant(actionName.Get()));
}

// Chooses where the logo sequence begins. With true it starts at group 0 and Update goes through
// both groups, 2 × 2.5 = 5 seconds; with false it starts at group 1 and lasts 2.5 seconds.
void StartupView::HandleIntro(bool showIntro) {
    if (showIntro) {
        _currentGroup = 0;
        if (!_isDestroyed) {
            ShowGroup(0);
            _playAnimation = true;
        }
        return;
    }
    _playAnimation = true;
    if (!VisibilityRoot)
        ferrox::RaiseNullReference();
    VisibilityRoot->get_gameObject()->SetActive(true);
    _currentGroup = 1;
    ShowGroup(1);
}

// Shows one group and hides the other; a number other than 0 or 1 would hide both.
void StartupView::ShowGroup(std::int32_t group) {
    if (!FirstGroup || !SecondGroup)
        ferrox::RaiseNullReference();
    FirstGroup->SetActive(group == 0);
    SecondGroup->SetActive(group == 1);
}

void StartupView::Update() {
    // The negated comparison also stops on a time that is not a number.
    if (_isDestroyed || !_playAnimation || !(_disappearTime > 0.0f))
        return;
    _disappearTime -= OndraEngine::Time::get_deltaTime();
    if (_disappearTime > 0.0f)
        return;
    const std::int32_t old = _currentGroup;
    _currentGroup = old + 1;
    // Only the step out of group 0 has another group to show, and that group gets a full period of
    // its own. The step out of group 1 falls through and ends the sequence.
    if (old <= 0) {
        _disappearTime = DISAPPEAR_TIME;
        ShowGroup(old + 1);
        return;
    }
    // Cleared before the notification, which may leave this screen at once if the client has
    // already loaded. _disappearTime also stays at or below zero, so a later HandleIntro cannot
    // run the sequence again.
    _playAnimation = false;
    const ferrox::Ref<IStartupViewModel> vm = get_viewModel();
    if (!vm)
        ferrox::RaiseNullReference();
    vm->NotifyAllLogosShown();
}

void StartupView::OnDestroyed() {
    _isDestroyed = true;
}

// --- registration

namespace StartupRegistration {

// Registers a factory, not a state: each call of the delegate builds a new UIState. The start-up
// operation and the other services are resolved only when MakeViewModel runs, not during
// registration.
void Register(const CRef& c) {
    c->Register<Common::StartupUIStateFactory>([](CRef c) {
        return Common::StartupUIStateFactory::Bind(c, [](DI::Container* c) -> Common::StateRef {
            const CRef container(c);
            auto viewModels = Common::RegistrationTools::Factory<IStartupViewModel>::Bind(
                container, [](DI::Container* c) { return MakeViewModel(c); });
            return Common::UIState::New(
                Common::RegistrationTools::detail::Plain<IStartupViewModel>(viewModels),
                Common::RegistrationDetail::AppearanceFactory(
                    container, ferrox::NewString(kStartupPrefab), nullptr,
                    Common::ViewAppearanceKind::Screen, &MakeRootView));
        });
    });
}

} // namespace StartupRegistration

void RegisterStartupScreenClasses(ferrox::Image& image) {
    Services::RegisterStartupStatusClasses(image);
    ferrox::RegisterClass<IStartupViewModel>(image, kStartupNamespace);
    ferrox::RegisterClass<StartupViewModel>(image, kStartupNamespace);
    ferrox::RegisterClass<StartupView>(image, kStartupNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Startup
