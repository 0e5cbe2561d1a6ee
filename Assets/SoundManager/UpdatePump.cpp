#include "SoundManager/UpdatePump.h"

#include <chrono>

namespace Vorn::SoundManager {

bool HandlerSet::Contains(Handler handler) const {
    for (const Node* node = m_Head.get(); node; node = node->next.get())
        if (node->handler == handler)
            return true;
    return false;
}

bool HandlerSet::Add(Handler handler) {
    if (Contains(handler))
        return false;
    auto node = std::make_shared<Node>();
    node->handler = handler;
    node->next = m_Head;
    if (m_Head)
        m_Head->prev = node;
    m_Head = std::move(node);
    return true;
}

void HandlerSet::Remove(Handler handler) {
    std::shared_ptr<Node> node = m_Head;
    while (node) {
        std::shared_ptr<Node> next = node->next;
        if (node->handler == handler) {
            std::shared_ptr<Node> prev = node->prev.lock();
            if (next)
                next->prev = prev;
            if (prev)
                prev->next = next;
            else
                m_Head = next;
            // The unlinked node keeps its next, so a walk standing on it goes on; it is marked
            // so that a walk reaching it later skips it.
            node->handler.call = nullptr;
        }
        node = std::move(next);
    }
}

void HandlerSet::CallHandlers() {
    std::shared_ptr<Node> node = m_Head;
    while (node) {
        if (node->handler.call)
            node->handler.call(node->handler.target);
        node = node->next; // read after the call returned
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

UpdatePump& UpdatePump::Instance() {
    std::unique_ptr<UpdatePump>& pump = Current();
    if (!pump)
        pump = std::make_unique<UpdatePump>(nullptr);
    return *pump;
}

void UpdatePump::SetInstance(std::unique_ptr<UpdatePump> pump) {
    Current() = std::move(pump);
}

void UpdatePump::OnApplicationPause(bool isPaused) {
    if (isPaused)
        m_PauseStartedTime = m_Clock();
    else
        m_TimeDifference += m_Clock() - m_PauseStartedTime;
}

ScheduledAction::~ScheduledAction() {
    UpdatePump::Instance().updateEvent().RemoveHandler(
        Handler::Of<ScheduledAction, &ScheduledAction::OnUpdate>(this));
}

void ScheduledAction::Schedule(float time, Callback callback, StopCallback stopCallback) {
    m_Callback = std::move(callback);
    m_Args = std::move(stopCallback);
    if (time > 0) {
        UpdatePump& pump = UpdatePump::Instance();
        m_TargetTime = pump.realGameTime() + time;
        pump.updateEvent().AddHandler(
            Handler::Of<ScheduledAction, &ScheduledAction::OnUpdate>(this));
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
    UpdatePump::Instance().updateEvent().RemoveHandler(
        Handler::Of<ScheduledAction, &ScheduledAction::OnUpdate>(this));
    if (m_Callback) {
        Callback callback = std::move(m_Callback);
        m_Callback = nullptr;
        StopCallback args = std::move(m_Args);
        m_Args = nullptr;
        callback(args);
    }
}

} // namespace Vorn::SoundManager
