#pragma once
// Small engine services other modules use at start-up and level changes: fixed-size event
// callback lists, a shared/reference-counted constant string handle, and the table of
// optional runtime modules with their initialise callbacks.

#include "Core/Memory/MemoryManager.h"

#include <cstdint>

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

// --- constant strings ---
// One handle: null, a text of the shared pool (low bit 0), or the characters of an owned,
// reference-counted block with the low bit set. Copies share a block; counts change
// atomically, so names may be copied and released on any thread.
class ConstantString {
public:
    ConstantString() = default;
    ~ConstantString() { Release(); }
    ConstantString(const ConstantString& other) { Copy(other); }
    ConstantString& operator=(const ConstantString& other) {
        if (this != &other)
            Copy(other);
        return *this;
    }

    // Points at the pool's text when it holds an equal one, else at a new owned block
    // allocated under `label`.
    void Assign(const char* text, MemLabelId label);
    void Copy(const ConstantString& other);
    void Release();
    void ResetToEmpty();
    const char* c_str() const;
    bool IsOwned() const { return (m_Handle & 1u) != 0; }
    bool IsNull() const { return m_Handle == 0; }
    // The owned block's reference count (0 for pool texts and null).
    int GetRefCount() const;

private:
    std::uintptr_t m_Handle = 0;
};
// The shared pool ("" first, "TextMesh" second). Made by the camera module's start-up (or on
// first use), destroyed at its shutdown.
void InitializeConstantStringPool();
void CleanupConstantStringPool();

// --- runtime module table ---
struct RuntimeModuleRecord {
    void* moduleData = nullptr;
    void (*initialize)(void* moduleData) = nullptr;
};
// The built-in registrations of optional modules (navigation, animation, 3D physics, terrain,
// 2D physics, audio, UI canvas), each provided by its module; null entries register nothing.
struct BuiltinModuleRegistrations {
    void (*navMesh)() = nullptr;
    void (*animation)() = nullptr;
    void (*physics)() = nullptr;
    void (*terrain)() = nullptr;
    void (*physics2D)() = nullptr;
    void (*audio)() = nullptr;
    void (*ui)() = nullptr;
};
BuiltinModuleRegistrations& GetBuiltinModuleRegistrations();
void RegisterRuntimeModule(const RuntimeModuleRecord& record);
int GetRuntimeModuleCount();
// When the table is empty, first runs the built-in registrations in their order; then calls
// every record's initialise callback in table order (re-reading the count after each).
void InitializeRuntimeModules();
// The internal-call registration list (set by the scripting bridge), then
// InitializeRuntimeModules.
void SetInternalCallRegistration(void (*registerAll)());
void RunInternalCallRegistrationAndModules();
// Empties the table and the registrations (engine shutdown).
void ResetRuntimeModules();
