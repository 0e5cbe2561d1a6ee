// Platform stand-in: the second analytics service's kit. It records every call in order (tests
// and the host read them back); nothing leaves the machine.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tarnwick::Platform::Kontagent {

// A parameter map: keys in the order first put, a later put of a key replaces its value.
class ParameterMap {
public:
    void Put(const std::string& key, const std::string& value);
    const std::string* Find(const std::string& key) const;
    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return m_Pairs; }

private:
    std::vector<std::pair<std::string, std::string>> m_Pairs;
};

struct KitCall {
    // "startSession", "enableDebug", "sendDeviceInformation", "customEvent", "revenueTracking",
    // "stopSession".
    std::string operation;
    std::string name;
    ParameterMap parameters;
    // startSession: the key, sender id, mode and automatic reporting; revenue: the amount.
    std::vector<std::string> arguments;
};

class KontagentKit {
public:
    void StartSession(const std::string& apiKey, const std::string& senderId, int mode,
                      bool applicationAddedAutomatically);
    void EnableDebug();
    void SendDeviceInformation(const ParameterMap& parameters);
    void CustomEvent(const std::string& name, const ParameterMap& parameters);
    void RevenueTracking(int amount);
    void StopSession();

    bool SessionRunning() const { return m_Running; }
    const std::vector<KitCall>& Calls() const { return m_Calls; }
    void Clear();

private:
    std::vector<KitCall> m_Calls;
    bool m_Running = false;
};

KontagentKit& GetKontagentKit();

} // namespace Tarnwick::Platform::Kontagent
