/*
 * Records calls as lines of text in m_Calls and passes scripted SDK messages to one receiver. The
 * receiver is set by Install, so messages sent before that go nowhere. The state is guarded by
 * m_Mutex, which is not recursive: Record and Send lock it themselves and must be called without
 * it held.
 */
#include "SupportDeskKit/SupportDeskKit.h"

namespace Tarnwick::Platform::SupportDesk {

// The keys are the service's credentials: only whether they were given is recorded.
void SupportDeskKit::Install(const std::string& apiKey, const std::string& domain,
                             const std::string& appId, const Pairs& configuration) {
    std::string line = "install " + domain + " " + appId + (apiKey.empty() ? " without key" : "");
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const auto& [key, value] : configuration) {
        line += " " + key + "=" + value;
        // Later messages go to the game object named by this entry. With no such entry an earlier
        // receiver stays; with several, the last one counts.
        if (key == "ondraGameObject")
            m_Receiver = value;
    }
    m_Calls.push_back(line);
}

void SupportDeskKit::ShowFAQs(const Pairs& configuration,
                              const std::map<std::string, std::string>& metadata) {
    std::string line = "faqs";
    for (const auto& [key, value] : configuration)
        line += " " + key + "=" + value;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back(line);
    m_LastMetadata = metadata;
}

std::int32_t SupportDeskKit::NotificationCount(bool isAsync) {
    Record(isAsync ? "count async" : "count");
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Unread;
}

void SupportDeskKit::SetUnreadCount(std::int32_t count) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Unread = count;
    }
    // Sent after the lock is released, since Send takes the same mutex.
    Send("didReceiveInAppNotificationCount", std::to_string(count));
}

void SupportDeskKit::SendCountText(const std::string& text) {
    Send("didReceiveInAppNotificationCount", text);
}
void SupportDeskKit::SessionBegan() {
    Send("helpshiftSessionBegan", "");
}
void SupportDeskKit::SessionEnded() {
    Send("helpshiftSessionEnded", "");
}

std::vector<std::string> SupportDeskKit::Calls() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Calls;
}

std::map<std::string, std::string> SupportDeskKit::LastMetadata() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LastMetadata;
}

void SupportDeskKit::Record(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back(line);
}

void SupportDeskKit::Send(const char* method, const std::string& text) {
    // The name is copied so that m_Send runs without the lock and may call back into the kit.
    std::string receiver;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        receiver = m_Receiver;
    }
    if (!receiver.empty() && m_Send)
        m_Send(receiver.c_str(), method, text.c_str());
}

} // namespace Tarnwick::Platform::SupportDesk
