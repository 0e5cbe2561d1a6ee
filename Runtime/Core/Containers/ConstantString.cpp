#include "Core/Containers/ConstantString.h"

#include "Core/Log/InitCallbacks.h"
#include "Core/Memory/MemoryManager.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

// Pool texts sit at even addresses: the handle's low bit marks owned blocks.
alignas(4) const char kEmptyText[] = "";
alignas(4) const char kTextMeshText[] = "TextMesh";
const char* const kPoolTexts[] = {kEmptyText, kTextMeshText};
constexpr int kPoolCount = 2;
std::atomic<const char* const*> g_Pool{nullptr};

const char* const* Pool() {
    const char* const* pool = g_Pool.load(std::memory_order_acquire);
    if (pool == nullptr) {
        InitializeConstantStringPool();
        pool = g_Pool.load(std::memory_order_acquire);
    }
    return pool;
}

// The owned block's count word, four bytes before the characters.
std::atomic<std::uint32_t>& CountWord(std::uintptr_t handle) {
    char* chars = reinterpret_cast<char*>(handle & ~std::uintptr_t(1));
    return *std::launder(reinterpret_cast<std::atomic<std::uint32_t>*>(chars - 4));
}

[[maybe_unused]] const int s_Registered = RegisterInitAndCleanupCallbacks(
    0, &InitializeConstantStringPool, &CleanupConstantStringPool, 0);

} // namespace

void InitializeConstantStringPool() {
    g_Pool.store(kPoolTexts, std::memory_order_release);
}

void CleanupConstantStringPool() {
    g_Pool.store(nullptr, std::memory_order_release);
}

void ConstantString::Assign(const char* text, MemLabelId label) {
    // The text may be this handle's own characters (a name set from itself): a copy keeps the
    // block alive until the new value has been made from it.
    const ConstantString previous(*this);
    Release();
    if (text == nullptr)
        return;
    const char* const* pool = Pool();
    for (int i = 0; i < kPoolCount; ++i) {
        if (std::strcmp(pool[i], text) == 0) {
            m_Handle = reinterpret_cast<std::uintptr_t>(pool[i]);
            return;
        }
    }
    static_assert(sizeof(std::atomic<std::uint32_t>) == 4);
    const std::size_t length = std::strlen(text);
    char* block = static_cast<char*>(ONDRA_MALLOC_ALIGNED(label, length + 5, 16));
    new (block) std::atomic<std::uint32_t>(
        1u | (static_cast<std::uint32_t>(label.identifier) & 0xFFFFu) << 16);
    std::memcpy(block + 4, text, length + 1);
    m_Handle = reinterpret_cast<std::uintptr_t>(block + 4) | 1u;
}

void ConstantString::Copy(const ConstantString& other) {
    // The other's count first: copying a handle onto one that shares its block keeps it alive.
    if (other.IsOwned()) {
        std::atomic<std::uint32_t>& count = CountWord(other.m_Handle);
        std::uint32_t seen = count.load(std::memory_order_relaxed);
        do {
            // A block whose 16-bit count is full is not shared further: the copy gets a block
            // of its own under the same label, so that the count never runs into the label.
            // (The text stays readable through the Assign: its block holds the other counts.)
            if ((seen & 0xFFFFu) == 0xFFFFu) {
                const char* text =
                    reinterpret_cast<const char*>(other.m_Handle & ~std::uintptr_t(1));
                Assign(text, MemLabelId(static_cast<std::int32_t>(seen >> 16)));
                return;
            }
        } while (!count.compare_exchange_weak(seen, seen + 1, std::memory_order_acq_rel,
                                              std::memory_order_relaxed));
    }
    const std::uintptr_t shared = other.m_Handle; // read before Release: `other` may be this
    Release();
    m_Handle = shared;
}

void ConstantString::Release() {
    if (IsOwned()) {
        std::atomic<std::uint32_t>& count = CountWord(m_Handle);
        const std::uint32_t before = count.fetch_sub(1, std::memory_order_acq_rel);
        if ((before & 0xFFFFu) == 1u) {
            const MemLabelId label(static_cast<std::int32_t>(before >> 16));
            char* block = reinterpret_cast<char*>(m_Handle & ~std::uintptr_t(1)) - 4;
            count.~atomic();
            FreeWithLabel(block, label);
        }
    }
    m_Handle = 0;
}

void ConstantString::ResetToEmpty() {
    Release();
    m_Handle = reinterpret_cast<std::uintptr_t>(Pool()[0]);
}

const char* ConstantString::c_str() const {
    if (m_Handle == 0)
        return kEmptyText;
    return reinterpret_cast<const char*>(m_Handle & ~std::uintptr_t(1));
}

int ConstantString::GetRefCount() const {
    return IsOwned() ? static_cast<int>(CountWord(m_Handle).load() & 0xFFFFu) : 0;
}
