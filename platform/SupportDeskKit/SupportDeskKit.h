// Recording stand-in for the support-desk SDK: remembers what it was given and shown, answers
// the unread count the test sets, and sends its messages (session began and ended, unread count)
// to the game object named at install through the given send-message function, from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Tarnwick::Platform::SupportDesk {

class SupportDeskKit {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // (game object, method, text argument).
    using SendMessage = std::function<void(const char*, const char*, const char*)>;

    explicit SupportDeskKit(SendMessage send) : m_Send(std::move(send)) {}

    void Install(const std::string& apiKey, const std::string& domain, const std::string& appId,
                 const Pairs& configuration);
    void ShowFAQs(const Pairs& configuration, const std::map<std::string, std::string>& metadata);
    void SetUserIdentifier(const std::string& id) { Record("user " + id); }
    void SetNameAndEmail(const std::string& name, const std::string& email) {
        Record("name " + name + " <" + email + ">");
    }
    void PauseInAppNotifications(bool pause) { Record(pause ? "pause" : "resume"); }
    std::int32_t NotificationCount(bool isAsync);

    // Scripting for tests: the SDK's messages.
    void SetUnreadCount(std::int32_t count);
    void SendCountText(const std::string& text);
    void SessionBegan();
    void SessionEnded();
    std::vector<std::string> Calls() const;
    // The metadata of the last help screen, one "key=value" per entry.
    std::map<std::string, std::string> LastMetadata() const;

private:
    void Record(const std::string& line);
    void Send(const char* method, const std::string& text);

    SendMessage m_Send;
    mutable std::mutex m_Mutex;
    std::string m_Receiver;
    std::int32_t m_Unread = 0;
    std::vector<std::string> m_Calls;
    std::map<std::string, std::string> m_LastMetadata;
};

} // namespace Tarnwick::Platform::SupportDesk
