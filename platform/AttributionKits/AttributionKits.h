// Recording stand-ins for the install-attribution SDKs (AdX tracker, Nanigans tracking, Adjust):
// each keeps what it was told, one line per call, for tests to read back.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tarnwick::Platform::Attribution {

class AdXTracker {
public:
    std::string urlScheme, clientId, appleId, bundleId;
    bool upgrade = false;
    void ReportAppOpen() { events.push_back("open"); }
    void SendEvent(const std::string& name, const std::string& data) {
        events.push_back(name + " [" + data + "]");
    }
    void SendEvent(const std::string& name, const std::string& data, const std::string& currency) {
        events.push_back(name + " [" + data + "] " + currency);
    }
    std::vector<std::string> events;
};

class NanigansTracker {
public:
    struct Event {
        std::optional<std::string> userId;
        std::string type, name;
        std::optional<std::map<std::string, std::string>> parameters;
    };
    void SetFbAppId(const std::string& appId) { fbAppId = appId; }
    void TrackEvent(Event event) { events.push_back(std::move(event)); }
    std::string fbAppId;
    std::vector<Event> events;
};

class AdjustKit {
public:
    struct Component {
        std::string objectName, appToken;
        bool eventBuffering = false, sandbox = false, started = false;
    };
    std::vector<Component> components;
    std::vector<std::string> events;
};

} // namespace Tarnwick::Platform::Attribution
