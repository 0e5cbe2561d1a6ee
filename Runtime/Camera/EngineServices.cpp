/*
 * Keeps fixed-size lists of plain function pointers that modules fill and Invoke runs in slot
 * order.
 */
#include "Camera/EngineServices.h"

// --- event callback lists ---

void CallbackArray::Register(Callback callback) {
    // Duplicates are not checked: a function registered twice takes two slots and runs twice per
    // Invoke.
    for (Callback& slot : m_Slots) {
        if (slot == nullptr) {
            slot = callback;
            return;
        }
    }
}

void CallbackArray::Unregister(Callback callback) {
    for (Callback& slot : m_Slots)
        if (slot == callback)
            slot = nullptr;
}

void CallbackArray::Invoke() const {
    for (int i = 0; i < kCapacity; ++i)
        if (m_Slots[i] != nullptr)
            m_Slots[i]();
}

void CallbackArray::Clear() {
    for (Callback& slot : m_Slots)
        slot = nullptr;
}

GlobalCallbacks& GetGlobalCallbacks() {
    static GlobalCallbacks callbacks;
    return callbacks;
}
