// Vorn.ClientKit.Common.Timer: the engine behaviour behind ITimer, on a game object of its own
// that survives level loads. Each event starts with one do-nothing callback, so raising it needs
// no test; subscribing appends (twice subscribed, twice called), unsubscribing removes the most
// recent equal callback. Nothing is caught: a throwing callback ends the frame's work there.
#pragma once

#include "ClientKit/Timer/EngineScriptApi.h"
#include "ClientKit/Timer/ITimer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn::ClientKit::Common {

#define VORN_TIMER_FIELDS(F)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Common::TickHandler>, OnEarlyTick, ferrox::kFieldPublic)      \
    F(ferrox::Ref<::Vorn::ClientKit::Common::TickHandler>, OnTick, ferrox::kFieldPublic)           \
    F(ferrox::Ref<::Vorn::ClientKit::Common::TickHandler>, OnLateTick, ferrox::kFieldPublic)       \
    F(ferrox::Ref<::Vorn::ClientKit::Common::UpdateHandler>, OnEarlyUpdate, ferrox::kFieldPublic)  \
    F(ferrox::Ref<::Vorn::ClientKit::Common::UpdateHandler>, OnUpdate, ferrox::kFieldPublic)       \
    F(ferrox::Ref<::Vorn::ClientKit::Common::UpdateHandler>, OnLateUpdate, ferrox::kFieldPublic)   \
    F(ferrox::Ref<::Vorn::ClientKit::Common::PauseHandler>, OnPause, ferrox::kFieldPublic)

class Timer final : public System::Object, public ITimer, public IEngineBehaviour {
    FERROX_CLASS(Timer, System::Object)
public:
    VORN_TIMER_FIELDS(FERROX_DECLARE_FIELD)

    Timer() = default;
    // The script constructor: one do-nothing callback in each event.
    void Ctor();
    // A new persistent game object with a Timer behaviour; the container's one ITimer.
    static ferrox::Ref<Timer> Create();

    void add_OnEarlyTick(ferrox::Ref<TickHandler> value) override;
    void remove_OnEarlyTick(ferrox::Ref<TickHandler> value) override;
    void add_OnTick(ferrox::Ref<TickHandler> value) override;
    void remove_OnTick(ferrox::Ref<TickHandler> value) override;
    void add_OnLateTick(ferrox::Ref<TickHandler> value) override;
    void remove_OnLateTick(ferrox::Ref<TickHandler> value) override;
    void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler> value) override;
    void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler> value) override;
    void add_OnUpdate(ferrox::Ref<UpdateHandler> value) override;
    void remove_OnUpdate(ferrox::Ref<UpdateHandler> value) override;
    void add_OnLateUpdate(ferrox::Ref<UpdateHandler> value) override;
    void remove_OnLateUpdate(ferrox::Ref<UpdateHandler> value) override;
    void add_OnPause(ferrox::Ref<PauseHandler> value) override;
    void remove_OnPause(ferrox::Ref<PauseHandler> value) override;

    // The engine's frame: the six events in order, the delta time read before each tick.
    void Update() override;
    // Raises OnPause with the flag; the timer keeps no pause state.
    void OnApplicationPause(bool paused) override;

private:
    class RaiseScope;
    template <class D> void Replace(ferrox::Ref<D>& event, ferrox::Ref<D> next);
    template <class D, class... A> void Raise(const ferrox::Ref<D>& event, A... args);

    // While events are raised, delegates that subscriptions replace are kept here until the
    // raising ends, so that raising needs no reference of its own to what it calls.
    int m_RaisingDepth = 0;
    std::vector<ferrox::Ref<System::Delegate>> m_Retired;

    // OnUpdate's list cut into runs of plain entries and of entries whose gates report to
    // m_Notice, which a raised gate sets: while it is down, a raise passes over the gated runs
    // without looking at them. Made again when OnUpdate has another list (found by the list's
    // address and length); a change through add or remove (also by a handler during the raise)
    // ends the use of the runs at once. The event is changed through add and remove only.
    struct Run {
        std::int32_t first;
        std::int32_t end;
        bool gated;
    };
    void RaiseUpdate();
    void RaiseUpdateFrom(System::Delegate* const* slots, std::int32_t from, std::int32_t count);
    void CutIntoRuns(System::Array* entries, std::int32_t count);
    void ForgetRuns() noexcept;
    UpdateGate::Notice m_Notice = std::make_shared<std::atomic<bool>>(false);
    const System::Array* m_RunsFor = nullptr;
    std::int32_t m_RunsCount = 0;
    std::uint64_t m_RunsMade = 0;
    std::vector<Run> m_Runs;
    // The plain entries the runs were cut from, by place (null at gated places).
    std::vector<const System::Delegate*> m_Plain;
};

} // namespace Vorn::ClientKit::Common
