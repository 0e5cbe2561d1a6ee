#pragma once
// A name's text in one handle: null, a text of the shared pool (low bit 0), or the characters
// of an owned, reference-counted block with the low bit set. Copies share a block; counts change
// atomically, so names may be copied and released on any thread. The shared pool holds "" and
// "TextMesh": assigning either allocates nothing.

#include "Core/Memory/MemoryLabels.h"

#include <cstdint>

class ConstantString {
public:
    ConstantString() = default;
    ~ConstantString() { Destroy(); }
    ConstantString(const ConstantString& other) { Copy(other); }
    ConstantString& operator=(const ConstantString& other) {
        if (this != &other)
            Copy(other);
        return *this;
    }

    // Releases the old value; then points at the pool's text when it holds an equal one (byte
    // by byte), else at a new block allocated under `label`: a count word (count in its low
    // 16 bits, the label in its high 16 bits), the characters and a zero. Null text gives null.
    void Assign(const char* text, MemLabelId label);
    // Releases the old value and shares the other's (one more count on an owned block).
    void Copy(const ConstantString& other);
    // One count less on an owned block, freed under its label with the last; the handle is null.
    void Release();
    // Releases, then points at the pool's empty text.
    void ResetToEmpty();
    void Destroy() { Release(); }

    // The text; "" for null.
    const char* c_str() const;
    bool IsOwned() const { return (m_Handle & 1u) != 0; }
    bool IsNull() const { return m_Handle == 0; }
    // The owned block's reference count (0 for pool texts and null).
    int GetRefCount() const;

private:
    std::uintptr_t m_Handle = 0;
};

// The shared pool ("" first, "TextMesh" second): made by the engine's start-up callbacks (or at
// its first use before them), dropped by its clean-up.
void InitializeConstantStringPool();
void CleanupConstantStringPool();
