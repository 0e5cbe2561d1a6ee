// The generic base of views. Assigning `viewModel` re-binds the view: the old view model is
// unwired (the derived Unwire while its bindings still live, then scheduled actions stop, the
// destruction listener goes and every binding is disposed), the new one wired (a fresh bindings
// container, a listener for its destruction, then the derived Wire). An assignment from inside
// another fails with InvalidOperationException; a failing Wire leaves the view unbound, with its
// half-made bindings disposed, and later assignments work. Schedule runs an action frames ahead
// on the view's coroutines; unwiring cancels what has not run.
#pragma once

#include "ClientKit/Timer/ITimer.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/Bindings/DisposablesContainer.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "engine-api/Behaviours/Coroutine.h"
#include "engine-api/Behaviours/YieldInstruction.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/GenericClass.h"

#include <cstdint>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views {

namespace detail {
// The coroutine of one scheduled action: waits `delayRepeats` times for `delay` (null: a frame),
// runs the action, then tells the view through `done`.
ferrox::Ref<System::Object> ScheduledAction(ferrox::Ref<System::Object> view,
                                            void (*done)(System::Object* view, std::int64_t id),
                                            std::int64_t id,
                                            ferrox::Ref<OndraEngine::YieldInstruction> delay,
                                            std::int32_t delayRepeats,
                                            ferrox::Ref<System::Action<>> action);

// Sets `flag`, runs `step`, and clears `flag` whether the step returns or raises.
void RunGuarded(bool& flag, void* self, void (*step)(void*));
// Runs `attempt`; when it raises, runs `undo` (dropping an error of its own: the attempt's error
// is the one that goes on) and raises the attempt's error again.
void RunOrUndo(void* self, void (*attempt)(void*), void (*undo)(void*));

// The class record of an abstract closed generic class (no factory: it is never made alone).
template <class Self, class... Args>
ferrox::Class* MakeAbstractClosedClass(const char* ns, const char* name) {
    ferrox::corlib::ClosedClassSpec spec;
    spec.ns = ns;
    spec.name = name;
    spec.parent = ferrox::ClassOf<typename Self::FerroxBase>();
    spec.instanceSize = sizeof(Self);
    spec.describe = &Self::FerroxDescribe;
    spec.args = {ferrox::corlib::TypeArgClassOf<Args>()...};
    return ferrox::corlib::MakeClosedClass(spec);
}
} // namespace detail

template <class TViewModel> class FerroxBehaviourView : public DestructibleFerroxBehaviour {
    FERROX_CLASS(FerroxBehaviourView, DestructibleFerroxBehaviour)
    using Scheduled =
        System::Collections::Generic::Dictionary<std::int64_t, ferrox::Ref<OndraEngine::Coroutine>>;

public:
    ferrox::Ref<Bindings::DisposablesContainer> _bindings;
    bool _rewiring = false;
    ferrox::Ref<TViewModel> _viewModel;
    ferrox::Ref<Scheduled> _scheduledActions;
    std::int64_t _actionsCounter = 0;

    FerroxBehaviourView() = default;

    ferrox::Ref<TViewModel> get_viewModel() const { return _viewModel; }
    void set_viewModel(ferrox::Ref<TViewModel> value) {
        if (_rewiring)
            ferrox::corlib::ThrowInvalidOperation(
                "Trying to assign viewModel while assigning viewModel");
        ferrox::Ref<FerroxBehaviourView> keep(this);
        if (value.Get() == _viewModel.Get())
            return;
        m_Assigning = std::move(value);
        // The guard is cleared however the assignment ends.
        detail::RunGuarded(_rewiring, this, [](void* self) {
            auto* view = static_cast<FerroxBehaviourView*>(self);
            if (view->_viewModel)
                view->UnwireInternal();
            view->_viewModel = std::move(view->m_Assigning);
            if (view->_viewModel)
                view->WireInternal();
        });
    }

    // Registers a binding of the current wiring and returns it.
    template <class D> ferrox::Ref<D> AddBinding(ferrox::Ref<D> binding) {
        return Wired().Add(std::move(binding));
    }
    // Takes a binding out of the current wiring, then disposes it.
    void RemoveBinding(System::Object* binding) {
        Wired().Remove(binding);
        dynamic_cast<System::IDisposable&>(*binding).Dispose();
    }

    // Runs `action` after `framesCount` frames (0 or less: before returning).
    void Schedule(std::int32_t framesCount, ferrox::Ref<System::Action<>> action) {
        Schedule(framesCount, nullptr, std::move(action));
    }
    // Runs `action` after waiting `delayRepeats` times for `delay` (absent: one frame).
    void Schedule(std::int32_t delayRepeats, ferrox::Ref<OndraEngine::YieldInstruction> delay,
                  ferrox::Ref<System::Action<>> action) {
        const std::int64_t id = _actionsCounter++;
        ferrox::Ref<OndraEngine::Coroutine> started =
            this->StartCoroutine(RunScheduled(ferrox::Ref<FerroxBehaviourView>(this), id,
                                              std::move(delay), delayRepeats, std::move(action))
                                     .Get());
        if (started) // an action run within the call leaves nothing behind
            ScheduledActions().set_Item(id, started);
    }
    std::int32_t ScheduledCount() { return _scheduledActions ? _scheduledActions->get_Count() : 0; }

    // OnDestroying, unbind (unwiring when wired), OnDestroyed.
    void Destroy() override {
        ferrox::Ref<FerroxBehaviourView> keep(this);
        OnDestroying();
        set_viewModel(nullptr);
        OnDestroyed();
    }

    static ferrox::Class* FerroxMakeClass() {
        return detail::MakeAbstractClosedClass<FerroxBehaviourView, ferrox::Ref<TViewModel>>(
            kViewsNamespace, "FerroxBehaviourView`1");
    }

protected:
    virtual void OnDestroying() {}
    virtual void OnDestroyed() {}
    virtual void Wire() = 0;
    virtual void Unwire() {}

private:
    Bindings::DisposablesContainer& Wired() {
        if (!_bindings)
            ferrox::corlib::ThrowInvalidOperation("The view is not wired.");
        return *_bindings;
    }
    Scheduled& ScheduledActions() {
        if (!_scheduledActions)
            _scheduledActions = Scheduled::New();
        return *_scheduledActions;
    }
    ViewModels::IDestructible& Destructible() {
        auto* destructible = dynamic_cast<ViewModels::IDestructible*>(_viewModel.Get());
        if (!destructible)
            ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
        return *destructible;
    }
    ferrox::Ref<ViewModels::OnDestroyedDelegate> DestroyedHandler() {
        return ViewModels::OnDestroyedDelegate::Create<&FerroxBehaviourView::OnViewModelDestroyed>(
            ferrox::Ref<FerroxBehaviourView>(this));
    }
    void OnViewModelDestroyed() { set_viewModel(nullptr); }

    void WireInternal() {
        if (!_viewModel)
            return;
        if (_bindings)
            ferrox::corlib::ThrowInvalidOperation("Cannot wire twice.");
        _bindings = Bindings::DisposablesContainer::New();
        detail::RunOrUndo(
            this,
            [](void* self) {
                auto* view = static_cast<FerroxBehaviourView*>(self);
                view->Destructible().add_onDestroyed(view->DestroyedHandler());
                view->Wire();
            },
            [](void* self) {
                // Leave the view unbound, its half-made wiring undone, so it can be assigned
                // again.
                auto* view = static_cast<FerroxBehaviourView*>(self);
                ferrox::Ref<Bindings::DisposablesContainer> halfMade = std::move(view->_bindings);
                ferrox::Ref<TViewModel> failed = std::move(view->_viewModel);
                view->StopScheduled();
                if (auto* destructible = dynamic_cast<ViewModels::IDestructible*>(failed.Get()))
                    destructible->remove_onDestroyed(view->DestroyedHandler());
                halfMade->Dispose();
            });
    }
    void UnwireInternal() {
        if (!_viewModel)
            return;
        if (!_bindings)
            ferrox::corlib::ThrowInvalidOperation("Cannot unbind what is not bound.");
        Unwire();
        StopScheduled();
        Destructible().remove_onDestroyed(DestroyedHandler());
        ferrox::Ref<Bindings::DisposablesContainer> bindings = _bindings;
        bindings->Dispose();
        _bindings = nullptr;
    }
    void StopScheduled() {
        if (!_scheduledActions)
            return;
        std::vector<ferrox::Ref<OndraEngine::Coroutine>> running;
        for (auto entry : *_scheduledActions)
            running.push_back(entry.Value);
        _scheduledActions->Clear();
        for (const ferrox::Ref<OndraEngine::Coroutine>& coroutine : running)
            this->StopCoroutine_Auto(coroutine.Get());
    }
    ferrox::Ref<TViewModel> m_Assigning; // the view model being assigned, for the guarded step

    static void ScheduledDone(System::Object* view, std::int64_t id) {
        auto* self = static_cast<FerroxBehaviourView*>(view);
        if (self->_scheduledActions)
            self->_scheduledActions->Remove(id);
    }
    static ferrox::Ref<System::Object>
    RunScheduled(ferrox::Ref<FerroxBehaviourView> self, std::int64_t id,
                 ferrox::Ref<OndraEngine::YieldInstruction> delay, std::int32_t delayRepeats,
                 ferrox::Ref<System::Action<>> action) {
        return detail::ScheduledAction(ferrox::Ref<System::Object>(self.Get()), &ScheduledDone, id,
                                       std::move(delay), delayRepeats, std::move(action));
    }
};

template <class TViewModel>
void FerroxBehaviourView<TViewModel>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddFlags(ferrox::kClassAbstract);
    using Self = FerroxBehaviourView;
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_bindings", static_cast<std::uint32_t>(offsetof(Self, _bindings)),
                     ferrox::TypeOf<decltype(Self::_bindings)>(), ferrox::kFieldPrivate);
    builder.AddField("_rewiring", static_cast<std::uint32_t>(offsetof(Self, _rewiring)),
                     ferrox::TypeOf<bool>(), ferrox::kFieldPrivate);
    builder.AddField("_viewModel", static_cast<std::uint32_t>(offsetof(Self, _viewModel)),
                     ferrox::TypeOf<decltype(Self::_viewModel)>(), ferrox::kFieldPrivate);
    builder.AddField("_scheduledActions",
                     static_cast<std::uint32_t>(offsetof(Self, _scheduledActions)),
                     ferrox::TypeOf<decltype(Self::_scheduledActions)>(), ferrox::kFieldPrivate);
    builder.AddField("_actionsCounter", static_cast<std::uint32_t>(offsetof(Self, _actionsCounter)),
                     ferrox::TypeOf<std::int64_t>(), ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}

// A view that is also a timer: each frame (its engine Update) raises OnTick with the frame
// time, then OnUpdate; the application's pause message raises OnPause. The early and late
// events take listeners but are never raised.
template <class TViewModel>
class FerroxBehaviourTimerView : public FerroxBehaviourView<TViewModel>,
                                 public ClientKit::Common::ITimer {
    FERROX_CLASS(FerroxBehaviourTimerView, FerroxBehaviourView<TViewModel>)
    using TickHandler = ClientKit::Common::TickHandler;
    using UpdateHandler = ClientKit::Common::UpdateHandler;
    using PauseHandler = ClientKit::Common::PauseHandler;

public:
    ferrox::Ref<TickHandler> OnEarlyTick, OnTick, OnLateTick;
    ferrox::Ref<UpdateHandler> OnEarlyUpdate, OnUpdate, OnLateUpdate;
    ferrox::Ref<PauseHandler> OnPause;

    FerroxBehaviourTimerView() = default;

#define VORN_TIMERVIEW_EVENT(Handler, Name)                                                        \
    void add_##Name(ferrox::Ref<Handler> value) override {                                         \
        ViewModels::Listeners::Add(Events().Name, value);                                          \
    }                                                                                              \
    void remove_##Name(ferrox::Ref<Handler> value) override {                                      \
        ViewModels::Listeners::Remove(Events().Name, value);                                       \
    }
    VORN_TIMERVIEW_EVENT(TickHandler, OnEarlyTick)
    VORN_TIMERVIEW_EVENT(TickHandler, OnTick)
    VORN_TIMERVIEW_EVENT(TickHandler, OnLateTick)
    VORN_TIMERVIEW_EVENT(UpdateHandler, OnEarlyUpdate)
    VORN_TIMERVIEW_EVENT(UpdateHandler, OnUpdate)
    VORN_TIMERVIEW_EVENT(UpdateHandler, OnLateUpdate)
    VORN_TIMERVIEW_EVENT(PauseHandler, OnPause)
#undef VORN_TIMERVIEW_EVENT

    void Update() {
        ferrox::Ref<FerroxBehaviourTimerView> keep(this);
        Events();
        ViewModels::Listeners::Raise(OnTick, OndraEngine::Time::get_deltaTime());
        ViewModels::Listeners::Raise(OnUpdate);
    }
    void OnApplicationPause(bool pause) {
        ferrox::Ref<FerroxBehaviourTimerView> keep(this);
        Events();
        ViewModels::Listeners::Raise(OnPause, pause);
    }

    static ferrox::Class* FerroxMakeClass() {
        return detail::MakeAbstractClosedClass<FerroxBehaviourTimerView, ferrox::Ref<TViewModel>>(
            kViewsNamespace, "FerroxBehaviourTimerView`1");
    }

private:
    // Each event starts with one do-nothing listener, so later listeners run after it. The
    // engine makes components without running a C++ constructor body of ours, so this is done
    // on first use.
    FerroxBehaviourTimerView& Events() {
        if (!m_Started) {
            m_Started = true;
            ViewModels::Listeners::Add(OnEarlyTick, TickHandler::Static([](float) {}));
            ViewModels::Listeners::Add(OnTick, TickHandler::Static([](float) {}));
            ViewModels::Listeners::Add(OnLateTick, TickHandler::Static([](float) {}));
            ViewModels::Listeners::Add(OnEarlyUpdate, UpdateHandler::Static([] {}));
            ViewModels::Listeners::Add(OnUpdate, UpdateHandler::Static([] {}));
            ViewModels::Listeners::Add(OnLateUpdate, UpdateHandler::Static([] {}));
            ViewModels::Listeners::Add(OnPause, PauseHandler::Static([](bool) {}));
        }
        return *this;
    }
    bool m_Started = false;
};

template <class TViewModel>
void FerroxBehaviourTimerView<TViewModel>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddFlags(ferrox::kClassAbstract);
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimer>());
    using Self = FerroxBehaviourTimerView;
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
#define VORN_TIMERVIEW_RECORD(Name)                                                                \
    builder.AddField(#Name, static_cast<std::uint32_t>(offsetof(Self, Name)),                      \
                     ferrox::TypeOf<decltype(Self::Name)>(), ferrox::kFieldPrivate);
    VORN_TIMERVIEW_RECORD(OnEarlyTick)
    VORN_TIMERVIEW_RECORD(OnTick)
    VORN_TIMERVIEW_RECORD(OnLateTick)
    VORN_TIMERVIEW_RECORD(OnEarlyUpdate)
    VORN_TIMERVIEW_RECORD(OnUpdate)
    VORN_TIMERVIEW_RECORD(OnLateUpdate)
    VORN_TIMERVIEW_RECORD(OnPause)
#undef VORN_TIMERVIEW_RECORD
    _Pragma("GCC diagnostic pop");
    builder.template Def<&Self::Update>("Update");
    builder.template Def<&Self::OnApplicationPause>("OnApplicationPause");
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views

FERROX_GENERIC_SLOT1(Vorn::Tarnwick::UIIoC::Common::Views::FerroxBehaviourView)
FERROX_GENERIC_SLOT1(Vorn::Tarnwick::UIIoC::Common::Views::FerroxBehaviourTimerView)
