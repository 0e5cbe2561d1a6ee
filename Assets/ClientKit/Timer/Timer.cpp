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
    // The interface's operations, in its order (the timer's virtual slots).
    FERROX_METHOD(builder, add_OnEarlyTick, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, remove_OnEarlyTick, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, add_OnTick, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, remove_OnTick, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, add_OnLateTick, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, remove_OnLateTick, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, add_OnEarlyUpdate, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, remove_OnEarlyUpdate, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, add_OnUpdate, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, remove_OnUpdate, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, add_OnLateUpdate, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, remove_OnLateUpdate, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, add_OnPause, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, remove_OnPause, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, OnApplicationPause);
}

namespace {

// The do-nothing callback each event starts with; raising passes it over.
template <class... A> void Idle(A...) {}
template <class... A> void* IdleFunction() {
    return reinterpret_cast<void*>(static_cast<void (*)(A...)>(&Idle<A...>));
}

} // namespace

void Timer::Ctor() {
    OnEarlyTick = TickHandler::Static(&Idle<float>);
    OnTick = TickHandler::Static(&Idle<float>);
    OnLateTick = TickHandler::Static(&Idle<float>);
    OnEarlyUpdate = UpdateHandler::Static(&Idle<>);
    OnUpdate = UpdateHandler::Static(&Idle<>);
    OnLateUpdate = UpdateHandler::Static(&Idle<>);
    OnPause = PauseHandler::Static(&Idle<bool>);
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

void UpdateGate::Raise() {
    m_Ready.store(true, std::memory_order_release);
    const std::lock_guard lock(m_NoticeLock);
    if (m_Notice)
        m_Notice->store(true, std::memory_order_release);
}

bool UpdateGate::ReportTo(const Notice& notice) {
    const std::lock_guard lock(m_NoticeLock);
    if (!m_Notice)
        m_Notice = notice;
    if (m_Notice != notice)
        return false;
    // Raised before it reported to the notice: the next raise must look at it.
    if (Ready())
        notice->store(true, std::memory_order_release);
    return true;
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
    if (static_cast<void*>(&event) == static_cast<void*>(&OnUpdate))
        ForgetRuns();
    event = std::move(next);
}

namespace {

// One entry of an event (never a combined delegate): a native entry is called straight; the
// do-nothing callback, and a gated update handler whose flag is down, are passed over.
template <class D, class... A> inline void CallEntry(D& entry, A... args) {
    if constexpr (sizeof...(A) == 0) {
        if (UpdateGate::Closed(entry))
            return;
    }
    if (entry.m_function == IdleFunction<A...>())
        return;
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

void Timer::ForgetRuns() noexcept {
    m_RunsFor = nullptr;
    ++m_RunsMade;
}

void Timer::CutIntoRuns(System::Array* entries, std::int32_t count) {
    ForgetRuns();
    m_Runs.clear();
    m_Plain.assign(static_cast<std::size_t>(count), nullptr);
    auto* slots = static_cast<ferrox::Ref<System::Delegate>*>(entries->GetData());
    for (std::int32_t i = 0; i < count; ++i) {
        UpdateGate* gate = UpdateGate::Of(*slots[i].Get());
        // A gate reporting to another timer's notice is tested as the entry's turn comes.
        const bool gated = gate && gate->ReportTo(m_Notice);
        if (!gated)
            m_Plain[static_cast<std::size_t>(i)] = slots[i].Get();
        if (m_Runs.empty() || m_Runs.back().gated != gated)
            m_Runs.push_back({i, i + 1, gated});
        else
            m_Runs.back().end = i + 1;
    }
    m_RunsFor = entries;
    m_RunsCount = count;
}

// Every entry from `from` on, each tested as its turn comes.
void Timer::RaiseUpdateFrom(System::Delegate* const* slots, std::int32_t from, std::int32_t count) {
    for (std::int32_t i = from; i < count; ++i) {
        UpdateHandler& entry = *static_cast<UpdateHandler*>(slots[i]);
        if (const UpdateGate* gate = UpdateGate::Of(entry); gate && gate->Ready())
            m_Notice->store(true, std::memory_order_release); // still up: look again next time
        CallEntry(entry);
    }
}

// As Raise, over the runs of OnUpdate's list. The notice is taken down first; a gate raised
// since (also by an entry of this raise) sets it again, and the gated runs after that are
// looked at entry by entry. A gate found up at its turn puts the notice back, since it stays up
// until its owner lowers it: an up gate always finds the notice up at the next raise. The runs are
// used only for the list they were cut from, their plain entries checked against the list; once the
// list changes during the raise (a handler subscribing or unsubscribing) the rest of it is raised
// entry by entry.
void Timer::RaiseUpdate() {
    UpdateHandler* handlers = OnUpdate.Get();
    if (!handlers)
        return;
    System::Array* entries = handlers->m_invocationList.Get();
    if (!entries) {
        CallEntry(*handlers);
        return;
    }
    const std::int32_t count = entries->GetLength();
    auto* slots = reinterpret_cast<System::Delegate* const*>(entries->GetData());
    static_assert(sizeof(ferrox::Ref<System::Delegate>) == sizeof(System::Delegate*));
    if (entries != m_RunsFor || count != m_RunsCount)
        CutIntoRuns(entries, count);
    const std::uint64_t made = m_RunsMade;
    bool raised = m_Notice->exchange(false, std::memory_order_acq_rel);
    for (std::size_t r = 0; r < m_Runs.size(); ++r) {
        const Run run = m_Runs[r];
        if (!run.gated) {
            for (std::int32_t i = run.first; i < run.end; ++i) {
                if (m_RunsMade != made || slots[i] != m_Plain[static_cast<std::size_t>(i)])
                    return RaiseUpdateFrom(slots, i, count);
                CallEntry(*static_cast<UpdateHandler*>(slots[i]));
            }
            continue;
        }
        // A gate raised during this raise may be in a run passed over already: the notice
        // stays up for the next raise to look at every run.
        if (!raised)
            raised = m_Notice->load(std::memory_order_acquire);
        if (!raised)
            continue;
        for (std::int32_t i = run.first; i < run.end; ++i) {
            if (m_RunsMade != made)
                return RaiseUpdateFrom(slots, i, count);
            UpdateHandler& entry = *static_cast<UpdateHandler*>(slots[i]);
            if (UpdateGate::Closed(entry))
                continue;
            m_Notice->store(true, std::memory_order_release);
            CallEntry(entry);
        }
    }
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
    RaiseUpdate();
    Raise(OnLateTick, engine.DeltaTime());
    Raise(OnLateUpdate);
}

void Timer::OnApplicationPause(bool paused) {
    RaiseScope raising(*this);
    Raise(OnPause, paused);
}

} // namespace Vorn::ClientKit::Common
