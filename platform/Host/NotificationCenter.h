// The host's notification centre: observers by notification name, posted to on the main
// thread with a user-information dictionary of text values.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Tarnwick::Platform {

using UserInfo = std::map<std::string, std::string>;

class NotificationCenter {
public:
    using Observer = std::function<void(const std::string& name, const UserInfo& userInfo)>;

    // Returns a token for RemoveObserver (never 0).
    int AddObserver(const std::string& name, Observer observer);
    void RemoveObserver(int token);
    // Calls the observers of the name in the order added; observers added or removed during
    // the post take effect for the next one.
    void Post(const std::string& name, const UserInfo& userInfo = {});
    void RemoveAll();

private:
    struct Entry {
        int token;
        std::string name;
        Observer observer;
    };
    std::vector<Entry> m_Entries;
    int m_NextToken = 1;
};

// The default centre of the process.
NotificationCenter& DefaultNotificationCenter();

} // namespace Tarnwick::Platform
