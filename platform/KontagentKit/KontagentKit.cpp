/*
 * Keeps an in-memory log of analytics calls: each operation appends one KitCall with its arguments
 * as text, and starting or stopping also flips the running flag. GetKontagentKit shares one
 * instance across the process, so the log grows until Clear.
 */
#include "KontagentKit/KontagentKit.h"

namespace Tarnwick::Platform::Kontagent {

void ParameterMap::Put(const std::string& key, const std::string& value) {
    // A linear search keeps keys unique and preserves first-put order.
    for (auto& pair : m_Pairs)
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    m_Pairs.emplace_back(key, value);
}

const std::string* ParameterMap::Find(const std::string& key) const {
    for (const auto& pair : m_Pairs)
        if (pair.first == key)
            return &pair.second;
    // Null means the key is absent. A returned pointer refers into the vector, so a later Put that
    // adds a key may invalidate it.
    return nullptr;
}

void KontagentKit::StartSession(const std::string& apiKey, const std::string& senderId, int mode,
                                bool applicationAddedAutomatically) {
    m_Running = true;
    m_Calls.push_back(
        {"startSession",
         {},
         {},
         {apiKey, senderId, std::to_string(mode), applicationAddedAutomatically ? "1" : "0"}});
}

void KontagentKit::EnableDebug() {
    m_Calls.push_back({"enableDebug", {}, {}, {}});
}

void KontagentKit::SendDeviceInformation(const ParameterMap& parameters) {
    m_Calls.push_back({"sendDeviceInformation", {}, parameters, {}});
}

void KontagentKit::CustomEvent(const std::string& name, const ParameterMap& parameters) {
    m_Calls.push_back({"customEvent", name, parameters, {}});
}

void KontagentKit::RevenueTracking(int amount) {
    m_Calls.push_back({"revenueTracking", {}, {}, {std::to_string(amount)}});
}

void KontagentKit::StopSession() {
    m_Running = false;
    m_Calls.push_back({"stopSession", {}, {}, {}});
}

// Resets the flag too, without logging a stopSession.
void KontagentKit::Clear() {
    m_Calls.clear();
    m_Running = false;
}

KontagentKit& GetKontagentKit() {
    static KontagentKit kit;
    return kit;
}

} // namespace Tarnwick::Platform::Kontagent
