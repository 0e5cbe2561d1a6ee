// Vorn.SoundManager's clock and per-frame pump: everything in the sound manager that happens
// over time runs on one pump and measures real game time (the real time since start-up less the
// time spent paused; game time scaling does not apply). A scheduled action is a one-shot timer
// on the pump.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Vorn::SoundManager {

// A call of one operation on one object; two handlers are the same when both match, so a
// handler built afresh removes the one added before.
struct Handler {
    void* target = nullptr;
    void (*call)(void*) = nullptr;
    template <class T, void (T::*Method)()> static Handler Of(T* object) {
        return {object, [](void* self) { (static_cast<T*>(self)->*Method)(); }};
    }
    bool operator==(const Handler& other) const {
        return target == other.target && call == other.call;
    }
};

// Handlers called newest first; a handler may add or remove handlers (itself included) while
// it is called: an added one first runs in the next pass, a removed one that has not run yet
// does not run. Adding an existing handler keeps one entry. Nodes are made on Add only.
class HandlerSet {
public:
    HandlerSet() = default;
    HandlerSet(const HandlerSet&) = delete;
    HandlerSet& operator=(const HandlerSet&) = delete;
    ~HandlerSet();
    bool Add(Handler handler);
    void Remove(Handler handler);
    bool Contains(Handler handler) const;
    void CallHandlers();
    bool Empty() const { return m_Head == nullptr; }

    // A node of the set, newest first; `next` is none after the last.
    class SetItem {
    public:
        const Handler& current() const { return m_Current; }
        const SetItem* next() const { return m_Next; }

    private:
        friend class HandlerSet;
        SetItem(Handler current, SetItem* next, SetItem* prev)
            : m_Current(current), m_Next(next), m_Prev(prev) {}
        Handler m_Current;
        SetItem* m_Next;
        SetItem* m_Prev;
    };
    const SetItem* GetFirst() const { return m_Head; }

private:
    SetItem* m_Head = nullptr;
    // Nodes unlinked during a pass are freed after it: a walk standing on one goes on with the
    // node that followed it.
    int m_Walking = 0;
    std::vector<SetItem*> m_Unlinked;
};

class IEvent {
public:
    virtual ~IEvent() = default;
    virtual void AddHandler(Handler handler) = 0;
    virtual void RemoveHandler(Handler handler) = 0;
};

class UpdatePump final {
public:
    // The real time since start-up, in seconds (the engine's clock; tests step their own).
    using Clock = std::function<float()>;

    explicit UpdatePump(Clock clock);
    // The pump in use, made on first use over the real-time clock, with the engine object
    // "ZOV_MessagePump" (kept across scene loads) whose messages drive it.
    static UpdatePump& Instance() { return s_Instance != nullptr ? *s_Instance : MakeDefault(); }
    // Replaces the pump in use (tests: a stepped clock); nothing restores the default.
    static void SetInstance(std::unique_ptr<UpdatePump> pump);

    IEvent& updateEvent() { return m_Update; }
    IEvent& levelLoadedEvent() { return m_LevelLoaded; }
    // Within an update pass, the time the pass began.
    float realGameTime() const {
        return (m_Passes > 0 ? m_PassClock : m_Clock()) - m_TimeDifference;
    }

    // The engine's messages.
    void Update();
    void OnLevelWasLoaded(int) { m_LevelLoaded.CallHandlers(); }
    void OnApplicationPause(bool isPaused);

private:
    struct Event final : IEvent {
        void AddHandler(Handler handler) override { handlers.Add(handler); }
        void RemoveHandler(Handler handler) override { handlers.Remove(handler); }
        void CallHandlers() { handlers.CallHandlers(); }
        HandlerSet handlers;
    };
    static UpdatePump& MakeDefault();
    static inline UpdatePump* s_Instance = nullptr;
    Clock m_Clock;
    float m_PassClock = 0;
    int m_Passes = 0;
    Event m_Update;
    Event m_LevelLoaded;
    float m_TimeDifference = 0;
    float m_PauseStartedTime = 0;
    // What the engine object's messages reach: nothing once this pump is gone.
    std::shared_ptr<UpdatePump*> m_Self = std::make_shared<UpdatePump*>(this);
};

enum class StopReason : int { StopCalled = 0, ClipEnded = 1, Interrupted = 2, AlreadyPlaying = 3 };
using StopCallback = std::function<void(StopReason)>;

// One pending call at a time: Schedule replaces what was pending (never calling it), and
// Schedule(0, nullptr, nullptr) cancels. A time of 0 or less calls at once.
class ScheduledAction {
public:
    using Callback = std::function<void(StopCallback)>;
    ~ScheduledAction();
    void Schedule(float time, Callback callback, StopCallback stopCallback);
    bool isSheduled() const { return static_cast<bool>(m_Callback); }

private:
    void OnUpdate();
    void FinalizeAction();
    void SubscribeToUpdate();
    void UnSubscribeFromUpdate();
    float m_TargetTime = 0;
    Callback m_Callback;
    StopCallback m_Args;
};

} // namespace Vorn::SoundManager
