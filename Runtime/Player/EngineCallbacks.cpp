/*
 * Keeps function pointers in registration order and calls them in turn. Duplicates are kept: a
 * function registered twice runs twice, and one Unregister removes both.
 */
#include "Player/EngineCallbacks.h"

#include <algorithm>

void EngineCallbackList::Register(Callback callback) {
    if (callback != nullptr)
        m_Callbacks.push_back(callback);
}

void EngineCallbackList::Unregister(Callback callback) {
    m_Callbacks.erase(std::remove(m_Callbacks.begin(), m_Callbacks.end(), callback),
                      m_Callbacks.end());
}

void EngineCallbackList::Invoke() const {
    // A copy: a callback may register or unregister.
    const std::vector<Callback> callbacks = m_Callbacks;
    // A callback unregistered during this pass still runs in it.
    for (Callback callback : callbacks)
        callback();
}

GlobalEngineCallbacks& GetGlobalEngineCallbacks() {
    static GlobalEngineCallbacks callbacks;
    return callbacks;
}
