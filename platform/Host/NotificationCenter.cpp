#include "Host/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace Tarnwick::Platform {

int NotificationCenter::AddObserver(const std::string& name, Observer observer) {
    const int token = m_NextToken++;
    m_Entries.push_back({token, name, std::move(observer)});
    return token;
}

void NotificationCenter::RemoveObserver(int token) {
    std::erase_if(m_Entries, [token](const Entry& entry) { return entry.token == token; });
}

void NotificationCenter::Post(const std::string& name, const UserInfo& userInfo) {
    const std::vector<Entry> snapshot = m_Entries;
    for (const Entry& entry : snapshot)
        if (entry.name == name && entry.observer)
            entry.observer(name, userInfo);
}

void NotificationCenter::RemoveAll() {
    m_Entries.clear();
}

NotificationCenter& DefaultNotificationCenter() {
    static NotificationCenter center;
    return center;
}

} // namespace Tarnwick::Platform
