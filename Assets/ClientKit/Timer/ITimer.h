// Vorn.ClientKit.Common.ITimer: the per-frame clock of the game's logic. Every frame raises, in
// order: OnEarlyTick(dt), OnEarlyUpdate, OnTick(dt), OnUpdate, OnLateTick(dt), OnLateUpdate;
// OnPause follows the engine's application-pause message.
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Vorn::ClientKit::Common {

using TickHandler = System::Action<float>;
using UpdateHandler = System::Action<>;
using PauseHandler = System::Action<bool>;

// A readiness flag for a native update subscriber that mostly waits: the Timer passes over a
// handler made by Handler in every raise during which the flag is down, so waiting subscribers
// cost the frame next to nothing. The subscriber raises the flag (from any thread) before its
// handler could have anything to do, and the handler does nothing when called with nothing to
// do: a flag raised too often costs a call, never a missed step. Called any other way (its
// delegate's Invoke, reflection), the handler just runs. The handler keeps a plain pointer to
// the gate: the gate must live as long as the handler's target.
class UpdateGate {
public:
    using Call = void (*)(System::Object* target);
    using Notice = std::shared_ptr<std::atomic<bool>>;
    explicit UpdateGate(Call call) noexcept : m_Call(call) {}
    UpdateGate(const UpdateGate&) = delete;
    UpdateGate& operator=(const UpdateGate&) = delete;

    // Also sets the notice of the timer the gate reports to.
    void Raise();
    void Lower() noexcept { m_Ready.store(false, std::memory_order_relaxed); }
    bool Ready() const noexcept { return m_Ready.load(std::memory_order_acquire); }

    // A handler calling the gate's call on target (which must not be null).
    static ferrox::Ref<System::Action<>> Handler(System::Object* target, UpdateGate& gate);
    // The gate of a handler made by Handler, else null.
    static UpdateGate* Of(const System::Delegate& handler) noexcept {
        return handler.m_native == Native() ? static_cast<UpdateGate*>(handler.m_function)
                                            : nullptr;
    }
    // True for a handler made by Handler whose flag is down.
    static bool Closed(const System::Delegate& handler) noexcept {
        const UpdateGate* gate = Of(handler);
        return gate && !gate->Ready();
    }
    // Makes the gate set `notice` whenever it is raised (at once when it is up already), unless
    // it reports to another notice; true when it reports to this one.
    bool ReportTo(const Notice& notice);

private:
    static void Thunk(void* gate, System::Object* target);
    static void* Native() noexcept { return reinterpret_cast<void*>(&UpdateGate::Thunk); }

    std::atomic<bool> m_Ready{false};
    Call m_Call;
    std::mutex m_NoticeLock;
    Notice m_Notice;
};

class ITimer {
    FERROX_INTERFACE(ITimer)
public:
    virtual ~ITimer() = default;
    virtual void add_OnEarlyTick(ferrox::Ref<TickHandler> value) = 0;
    virtual void remove_OnEarlyTick(ferrox::Ref<TickHandler> value) = 0;
    virtual void add_OnTick(ferrox::Ref<TickHandler> value) = 0;
    virtual void remove_OnTick(ferrox::Ref<TickHandler> value) = 0;
    virtual void add_OnLateTick(ferrox::Ref<TickHandler> value) = 0;
    virtual void remove_OnLateTick(ferrox::Ref<TickHandler> value) = 0;
    virtual void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler> value) = 0;
    virtual void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler> value) = 0;
    virtual void add_OnUpdate(ferrox::Ref<UpdateHandler> value) = 0;
    virtual void remove_OnUpdate(ferrox::Ref<UpdateHandler> value) = 0;
    virtual void add_OnLateUpdate(ferrox::Ref<UpdateHandler> value) = 0;
    virtual void remove_OnLateUpdate(ferrox::Ref<UpdateHandler> value) = 0;
    virtual void add_OnPause(ferrox::Ref<PauseHandler> value) = 0;
    virtual void remove_OnPause(ferrox::Ref<PauseHandler> value) = 0;
};

} // namespace Vorn::ClientKit::Common
