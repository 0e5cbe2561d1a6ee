#include "ClientKit/Timer/Timer.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::ClientKit::Common {

FERROX_DESCRIBE(Timer) {
    builder.AddInterface(ferrox::ClassOf<ITimer>());
    VORN_TIMER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Timer::Ctor>();
    builder.Def<&Timer::Create>("Create", ferrox::kMethodStatic);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, OnApplicationPause);
}

void Timer::Ctor() {
    OnEarlyTick = TickHandler::Static([](float) {});
    OnTick = TickHandler::Static([](float) {});
    OnLateTick = TickHandler::Static([](float) {});
    OnEarlyUpdate = UpdateHandler::Static([] {});
    OnUpdate = UpdateHandler::Static([] {});
    OnLateUpdate = UpdateHandler::Static([] {});
    OnPause = PauseHandler::Static([](bool) {});
}

ferrox::Ref<Timer> Timer::Create() {
    ferrox::Ref<Timer> timer = ferrox::New<Timer>();
    timer->Ctor();
    EngineScriptApiSlot().Get().AddPersistentBehaviour(ferrox::Ref<System::Object>(timer.Get()));
    return timer;
}

ferrox::Ref<System::Action<>> UpdateGate::Handler(System::Object* target, UpdateGate& gate) {
    if (!target)
        ferrox::Throw<System::ArgumentNullException>("target");
    ferrox::Ref<System::Action<>> handler = ferrox::New<System::Action<>>();
    ferrox::corlib::SetNativeEntry(*handler, target, Native(), &gate);
    return handler;
}

void UpdateGate::Thunk(void* gate, System::Object* target) {
    static_cast<UpdateGate*>(gate)->m_Call(target);
}

// Counts the raising under way; when the outermost one ends (also by an exception), the
// delegates replaced meanwhile are released.
class Timer::RaiseScope {
public:
    explicit RaiseScope(Timer& timer) : m_Timer(timer) { ++m_Timer.m_RaisingDepth; }
    ~RaiseScope() {
        if (--m_Timer.m_RaisingDepth == 0 && !m_Timer.m_Retired.empty())
            m_Timer.m_Retired.clear();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;

private:
    Timer& m_Timer;
};

template <class D> void Timer::Replace(ferrox::Ref<D>& event, ferrox::Ref<D> next) {
    if (m_RaisingDepth > 0 && event)
        m_Retired.emplace_back(event.Get());
    event = std::move(next);
}

namespace {

// One entry of an event (never a combined delegate): a native entry is called straight, and a
// gated update handler whose flag is down is passed over.
template <class D, class... A> inline void CallEntry(D& entry, A... args) {
    if constexpr (sizeof...(A) == 0) {
        if (UpdateGate::Closed(entry))
            return;
    }
    if (entry.m_native) {
        using Native = void (*)(void*, System::Object*, A...);
        reinterpret_cast<Native>(entry.m_native)(entry.m_function, entry.m_target.Get(), args...);
        return;
    }
    entry.Invoke(args...);
}

} // namespace

// Calls every entry of the event in order. Nothing raised can be released meanwhile (see
// Replace), so the entries are called through plain pointers: an idle frame takes no reference
// and allocates nothing. An event whose do-nothing callback was unsubscribed can be empty.
template <class D, class... A> void Timer::Raise(const ferrox::Ref<D>& event, A... args) {
    D* handlers = event.Get();
    if (!handlers)
        return;
    System::Array* entries = handlers->m_invocationList.Get();
    if (!entries) {
        CallEntry(*handlers, args...);
        return;
    }
    const std::int32_t count = entries->GetLength();
    auto* slots = static_cast<ferrox::Ref<System::Delegate>*>(entries->GetData());
    for (std::int32_t i = 0; i < count; ++i)
        CallEntry(*static_cast<D*>(slots[i].Get()), args...);
}

#define VORN_TIMER_EVENT(Name_, Handler_)                                                          \
    void Timer::add_##Name_(ferrox::Ref<Handler_> value) {                                         \
        Replace(Name_, ferrox::corlib::Combine(Name_, value));                                     \
    }                                                                                              \
    void Timer::remove_##Name_(ferrox::Ref<Handler_> value) {                                      \
        Replace(Name_, ferrox::corlib::Remove(Name_, value));                                      \
    }
VORN_TIMER_EVENT(OnEarlyTick, TickHandler)
VORN_TIMER_EVENT(OnTick, TickHandler)
VORN_TIMER_EVENT(OnLateTick, TickHandler)
VORN_TIMER_EVENT(OnEarlyUpdate, UpdateHandler)
VORN_TIMER_EVENT(OnUpdate, UpdateHandler)
VORN_TIMER_EVENT(OnLateUpdate, UpdateHandler)
VORN_TIMER_EVENT(OnPause, PauseHandler)
#undef VORN_TIMER_EVENT

void Timer::Update() {
    RaiseScope raising(*this);
    EngineScriptApi& engine = EngineScriptApiSlot().Get();
    Raise(OnEarlyTick, engine.DeltaTime());
    Raise(OnEarlyUpdate);
    Raise(OnTick, engine.DeltaTime());
    Raise(OnUpdate);
    Raise(OnLateTick, engine.DeltaTime());
    Raise(OnLateUpdate);
}

void Timer::OnApplicationPause(bool paused) {
    RaiseScope raising(*this);
    Raise(OnPause, paused);
}

} // namespace Vorn::ClientKit::Common
