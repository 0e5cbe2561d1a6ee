// The host's notification centre: observers by notification name, posted to on the main
// thread. A notification's user information is either text fields (UserInfo) or a platform
// value (a dictionary with nested values, data, ...). Each observer takes the form it asks
// for: a value observer of a text post gets a dictionary of text values (null for no fields);
// a text observer of a value post gets the dictionary's top-level text entries only.
#pragma once

#include "Host/PlatformValue.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Tarnwick::Platform {

using UserInfo = std::map<std::string, std::string>;

class NotificationCenter {
public:
    using Observer = std::function<void(const std::string& name, const UserInfo& userInfo)>;
    using ValueObserver =
        std::function<void(const std::string& name, const PlatformValue& userInfo)>;

    // Return a token for RemoveObserver (never 0).
    int AddObserver(const std::string& name, Observer observer);
    int AddValueObserver(const std::string& name, ValueObserver observer);
    void RemoveObserver(int token);
    // Call the observers of the name in the order added; observers added or removed during
    // the post take effect for the next one.
    void Post(const std::string& name, const UserInfo& userInfo = {});
    void PostValue(const std::string& name, const PlatformValue& userInfo);
    void RemoveAll();

private:
    struct Entry {
        int token;
        std::string name;
        Observer observer;
        ValueObserver valueObserver;
    };
    void Deliver(const std::string& name, const UserInfo* text, const PlatformValue* value);
    std::vector<Entry> m_Entries;
    int m_NextToken = 1;
};

// The default centre of the process.
NotificationCenter& DefaultNotificationCenter();

// The two forms of user information, each from the other.
PlatformValue UserInfoToValue(const UserInfo& userInfo);
UserInfo UserInfoFromValue(const PlatformValue& value);

} // namespace Tarnwick::Platform
