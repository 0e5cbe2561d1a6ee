/*
 * Runs handlers once per frame, keeps real game time, and times one-shot actions on both. The
 * engine object's messages reach the pump through a weak pointer; Update fixes the time for the
 * pass and then calls the update handlers. A scheduled action adds itself as such a handler,
 * compares the time with its target in each pass, and removes itself before it calls back.
 * Handlers may change the set while it is being walked, because unlinked nodes stay allocated
 * until the outermost walk ends.
 */
#include "SoundManager/UpdatePump.h"

#include "SoundManager/AudioEngine.h"

#include <algorithm>
#include <chrono>

namespace Vorn::SoundManager {

HandlerSet::~HandlerSet() {
    for (SetItem* node = m_Head; node;) {
        SetItem* next = node->m_Next;
        delete node;
        node = next;
    }
    // Nodes unlinked during a walk can no longer be reached from the head, so they are deleted
    // from their own list.
    for (SetItem* node : m_Unlinked)
        delete node;
}

bool HandlerSet::Contains(Handler handler) const {
    for (const SetItem* node = GetFirst(); node; node = node->next())
        if (node->current() == handler)
            return true;
    return false;
}

bool HandlerSet::Add(Handler handler) {
    if (Contains(handler))
        return false;
    SetItem* node = new SetItem(handler, m_Head, nullptr);
    if (m_Head)
        m_Head->m_Prev = node;
    m_Head = node;
    return true;
}

void HandlerSet::Remove(Handler handler) {
    for (SetItem* node = m_Head; node;) {
        SetItem* next = node->m_Next;
        if (node->m_Current == handler) {
            if (next)
                next->m_Prev = node->m_Prev;
            if (node->m_Prev)
                node->m_Prev->m_Next = next;
            else
                m_Head = next;
            node->m_Current.call = nullptr; // a walk that reaches it later skips it
            // The node keeps its m_Next, so a walk standing on it can go on even when the nodes
            // after it are removed as well.
            if (m_Walking > 0)
                m_Unlinked.push_back(node);
            else
                delete node;
        }
        node = next;
    }
}

void HandlerSet::CallHandlers() {
    ++m_Walking;
    // next read after the call returned
    for (const SetItem* node = GetFirst(); node; node = node->next())
        if (const Handler handler = node->current(); handler.call)
            handler.call(handler.target);
    // A handler may start a nested walk of the same set. The nodes are freed by the outermost
    // walk, since an outer one may still be standing on a node that the inner one saw removed.
    if (--m_Walking == 0 && !m_Unlinked.empty()) {
        for (SetItem* node : m_Unlinked)
            delete node;
        m_Unlinked.clear();
    }
}

namespace {
std::unique_ptr<UpdatePump>& Current() {
    static std::unique_ptr<UpdatePump> pump;
    return pump;
}

float SteadySeconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

UpdatePump::UpdatePump(Clock clock) : m_Clock(clock ? std::move(clock) : Clock(&SteadySeconds)) {}

UpdatePump& UpdatePump::MakeDefault() {
    std::unique_ptr<UpdatePump>& pump = Current();
    if (!pump) {
        // The engine's clock when there is an engine (a headless run's is virtual, so its
        // sounds keep time with its frames), else the process's own.
        UpdatePump::Clock clock;
        if (AudioEngineSlot().Get().RealtimeSinceStartup())
            clock = [] { return AudioEngineSlot().Get().RealtimeSinceStartup().value_or(0.0f); };
        pump = std::make_unique<UpdatePump>(std::move(clock));
    }
    s_Instance = pump.get();
    // The messages hold a weak pointer because the engine object can outlive the pump. Once the
    // pump is destroyed, lock() gives null and the message does nothing.
    const std::weak_ptr<UpdatePump*> self = pump->m_Self;
    auto reach = [self](auto call) {
        if (const std::shared_ptr<UpdatePump*> alive = self.lock())
            call(**alive);
    };
    PumpMessages messages;
    messages.update = [reach] { reach([](UpdatePump& p) { p.Update(); }); };
    messages.levelLoaded = [reach] { reach([](UpdatePump& p) { p.OnLevelWasLoaded(0); }); };
    messages.pause = [reach](bool isPaused) {
        reach([isPaused](UpdatePump& p) { p.OnApplicationPause(isPaused); });
    };
    AudioEngineSlot().Get().CreatePumpObject("ZOV_MessagePump", std::move(messages));
    return *pump;
}

void UpdatePump::SetInstance(std::unique_ptr<UpdatePump> pump) {
    Current() = std::move(pump);
    s_Instance = Current().get();
}

void UpdatePump::Update() {
    // Every handler of the pass sees the time the pass began: one clock read per frame, not
    // one per fading source.
    struct Pass {
        explicit Pass(UpdatePump& pump) : pump(pump) {
            pump.m_PassClock = pump.m_Clock();
            ++pump.m_Passes;
        }
        // Ends the pass, after which realGameTime() reads the clock again.
        ~Pass() { --pump.m_Passes; }
        UpdatePump& pump;
    } pass(*this);
    m_Update.CallHandlers();
}

void UpdatePump::OnApplicationPause(bool isPaused) {
    // A pause at 102 s and a resume at 132 s add 30 to the difference, so a clock reading of 133
    // gives a game time of 103.
    if (isPaused)
        m_PauseStartedTime = m_Clock();
    else
        m_TimeDifference += m_Clock() - m_PauseStartedTime;
}

ScheduledAction::~ScheduledAction() {
    UnSubscribeFromUpdate();
}

void ScheduledAction::SubscribeToUpdate() {
    UpdatePump::Instance().updateEvent().AddHandler(
        Handler::Of<ScheduledAction, &ScheduledAction::OnUpdate>(this));
}

void ScheduledAction::UnSubscribeFromUpdate() {
    UpdatePump::Instance().updateEvent().RemoveHandler(
        Handler::Of<ScheduledAction, &ScheduledAction::OnUpdate>(this));
}

void ScheduledAction::Schedule(float time, Callback callback, StopCallback stopCallback) {
    m_Callback = std::move(callback);
    m_Args = std::move(stopCallback);
    if (time > 0) {
        m_TargetTime = UpdatePump::Instance().realGameTime() + time;
        // Adding an equal handler keeps one entry, so scheduling again while an action is pending
        // leaves one subscription, with the new target time.
        SubscribeToUpdate();
    } else {
        FinalizeAction();
    }
}

void ScheduledAction::OnUpdate() {
    if (UpdatePump::Instance().realGameTime() >= m_TargetTime)
        FinalizeAction();
}

void ScheduledAction::FinalizeAction() {
    // Unsubscribed and cleared before the call, so that the callback may schedule again.
    UnSubscribeFromUpdate();
    // Without a callback, as in Schedule(0, nullptr, nullptr), the call above is all that happens,
    // which is how a pending action is cancelled.
    if (m_Callback) {
        // Callback and argument move into locals, so the members are already empty when the
        // callback runs and a Schedule made inside it is not wiped afterwards.
        Callback callback = std::move(m_Callback);
        m_Callback = nullptr;
        StopCallback args = std::move(m_Args);
        m_Args = nullptr;
        callback(args);
    }
}

} // namespace Vorn::SoundManager
