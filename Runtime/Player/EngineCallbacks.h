#pragma once
// The engine's global callback lists for fixed moments: after graphics initialisation,
// after a level load and after a scene unload. Modules register at their start and
// unregister at their shutdown. Main thread only.

#include <vector>

class EngineCallbackList {
public:
    using Callback = void (*)();
    void Register(Callback callback);
    void Unregister(Callback callback);
    void Invoke() const;
    void Clear() { m_Callbacks.clear(); }
    bool Empty() const { return m_Callbacks.empty(); }

private:
    std::vector<Callback> m_Callbacks;
};

struct GlobalEngineCallbacks {
    EngineCallbackList afterGraphicsInitialized;
    EngineCallbackList didLoadLevel;
    EngineCallbackList didUnloadScene;
};
GlobalEngineCallbacks& GetGlobalEngineCallbacks();
