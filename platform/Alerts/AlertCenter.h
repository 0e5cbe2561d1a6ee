// Platform stand-in: the host's modal alerts (a title, a message, a row of buttons). The host
// has no user, so a responder answers each alert when it is shown: by default with its first
// button; a responder that answers -1 leaves the alert open until `Press` (any thread).
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Tarnwick::Platform {

struct AlertRequest {
    int id = 0;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

class AlertCenter {
public:
    // Called on the main run loop with the index of the pressed button.
    using Pressed = std::function<void(int buttonIndex)>;
    // The button to press at once, or -1 to leave the alert open.
    using Responder = std::function<int(const AlertRequest&)>;

    // Shows an alert and returns its identifier (from 1). `pressed` (may be empty) is posted to
    // the main run loop when a button is pressed, never called inside Show or Press.
    int Show(std::string title, std::string message, std::vector<std::string> buttons,
             Pressed pressed);
    // Presses a button of an open alert, from any thread; false when the alert is not open or
    // has no such button.
    bool Press(int alertId, int buttonIndex);
    // Blocks the calling thread until the alert closes and returns the pressed button (-1: no
    // such alert). Runs nothing meanwhile: presses come from the responder or other threads.
    int WaitForPress(int alertId);

    bool IsOpen(int alertId) const;
    std::vector<AlertRequest> OpenAlerts() const;
    // Every alert shown so far, in order (what the user would have seen).
    std::vector<AlertRequest> ShownAlerts() const;
    // Null: the first button.
    void SetResponder(Responder responder);
    // Closes every alert and forgets the history (tests).
    void Reset();

private:
    struct Open {
        AlertRequest request;
        Pressed pressed;
    };
    mutable std::mutex m_Mutex;
    std::condition_variable m_Closed;
    int m_NextId = 1;
    std::map<int, Open> m_Open;
    std::map<int, int> m_Answers; // closed alerts whose waiter has not collected the answer
    std::vector<AlertRequest> m_Shown;
    Responder m_Responder;
};

AlertCenter& GetAlertCenter();

} // namespace Tarnwick::Platform
