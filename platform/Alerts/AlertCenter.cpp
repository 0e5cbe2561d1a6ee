/*
 * Records alerts and lets a responder or a later press answer them. Show files the alert under a
 * new id, asks the responder and hands a non-negative answer to Press, which moves the alert from
 * the open map to the answers map, wakes waiters and posts the callback to the main run loop.
 * WaitForPress then collects that answer. One mutex guards the state they share.
 */
#include "Alerts/AlertCenter.h"

#include "Host/MainRunLoop.h"

#include <utility>

namespace Tarnwick::Platform {

int AlertCenter::Show(std::string title, std::string message, std::vector<std::string> buttons,
                      Pressed pressed) {
    AlertRequest request;
    Responder responder;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        request.id = m_NextId++;
        request.title = std::move(title);
        request.message = std::move(message);
        request.buttons = std::move(buttons);
        m_Shown.push_back(request);
        m_Open[request.id] = Open{request, std::move(pressed)};
        // Copied under the lock, so a SetResponder or Reset on another thread cannot replace the
        // function while it runs.
        responder = m_Responder;
    }
    // The responder runs without the lock: it may press or show alerts itself.
    const int answer = responder ? responder(request) : (request.buttons.empty() ? -1 : 0);
    // An index past the last button makes Press return false, which leaves the alert open.
    if (answer >= 0)
        Press(request.id, answer);
    return request.id;
}

bool AlertCenter::Press(int alertId, int buttonIndex) {
    Pressed pressed;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = m_Open.find(alertId);
        if (it == m_Open.end() || buttonIndex < 0 ||
            buttonIndex >= static_cast<int>(it->second.request.buttons.size()))
            return false;
        pressed = std::move(it->second.pressed);
        // Erasing and storing the answer under one lock means a second press finds no open alert,
        // so the callback is posted at most once.
        m_Open.erase(it);
        m_Answers[alertId] = buttonIndex;
    }
    m_Closed.notify_all();
    if (pressed)
        GetMainRunLoop().Post(
            [pressed = std::move(pressed), buttonIndex]() { pressed(buttonIndex); });
    return true;
}

int AlertCenter::WaitForPress(int alertId) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Closed.wait(lock, [&] { return m_Open.count(alertId) == 0; });
    auto it = m_Answers.find(alertId);
    if (it == m_Answers.end())
        return -1;
    const int answer = it->second;
    // The answer is handed out once: a second wait on the same id returns -1, as does a wait ended
    // by Reset.
    m_Answers.erase(it);
    return answer;
}

bool AlertCenter::IsOpen(int alertId) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Open.count(alertId) != 0;
}

std::vector<AlertRequest> AlertCenter::OpenAlerts() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<AlertRequest> open;
    for (const auto& entry : m_Open)
        open.push_back(entry.second.request);
    return open;
}

std::vector<AlertRequest> AlertCenter::ShownAlerts() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Shown;
}

void AlertCenter::SetResponder(Responder responder) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Responder = std::move(responder);
}

void AlertCenter::Reset() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // m_NextId keeps counting, so an id from before the reset does not match a later alert.
        m_Open.clear();
        m_Answers.clear();
        m_Shown.clear();
        m_Responder = nullptr;
    }
    m_Closed.notify_all();
}

AlertCenter& GetAlertCenter() {
    static AlertCenter center;
    return center;
}

} // namespace Tarnwick::Platform
