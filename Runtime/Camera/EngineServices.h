#pragma once
// Small engine services other modules use at start-up and level changes: fixed-size event
// callback lists. (Modules register through their module descriptors only.)

// --- event callback lists ---
// Eight lists of six plain function pointers each; a null slot is free. Main thread only.
// List 0: after a level loaded; 1: animation module (never invoked); 2: when the loaded scene
// is unloaded; 5: once graphics are initialised.
class CallbackArray {
public:
    using Callback = void (*)();
    static constexpr int kCapacity = 6;
    // Stores in the first free slot; when all six are taken nothing happens.
    void Register(Callback callback);
    // Clears every slot holding the function.
    void Unregister(Callback callback);
    // Calls every non-null slot in slot order.
    void Invoke() const;
    Callback Get(int slot) const { return m_Slots[slot]; }
    void Clear();

private:
    Callback m_Slots[kCapacity] = {};
};

enum GlobalCallbackList {
    kCallbackDidLoadLevel = 0,
    kCallbackAnimation = 1,
    kCallbackDidUnloadScene = 2,
    kCallbackInitializedEngineGraphics = 5,
    kGlobalCallbackListCount = 8
};
struct GlobalCallbacks {
    CallbackArray lists[kGlobalCallbackListCount];
};
GlobalCallbacks& GetGlobalCallbacks();
