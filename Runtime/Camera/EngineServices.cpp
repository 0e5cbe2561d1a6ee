#include "Camera/EngineServices.h"

#include <atomic>
#include <cstring>
#include <new>

// --- event callback lists ---

void CallbackArray::Register(Callback callback) {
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

// --- constant strings ---

namespace {

// Pool texts sit at even addresses: the handle's low bit marks owned blocks.
alignas(4) const char kEmptyText[] = "";
alignas(4) const char kTextMeshText[] = "TextMesh";
const char* const kPoolTexts[] = {kEmptyText, kTextMeshText};
const char* const* g_Pool = nullptr;
constexpr int kPoolCount = 2;

const char* const* Pool() {
    if (g_Pool == nullptr)
        InitializeConstantStringPool();
    return g_Pool;
}

// The owned block: a 32-bit count word (count low 16 bits, label high 16 bits), characters.
std::atomic<std::uint32_t>& CountWord(std::uintptr_t handle) {
    char* chars = reinterpret_cast<char*>(handle & ~std::uintptr_t(1));
    return *reinterpret_cast<std::atomic<std::uint32_t>*>(chars - 4);
}

} // namespace

void InitializeConstantStringPool() {
    g_Pool = kPoolTexts;
}
void CleanupConstantStringPool() {
    g_Pool = nullptr;
}

void ConstantString::Assign(const char* text, MemLabelId label) {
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
    const std::size_t length = std::strlen(text);
    char* block = static_cast<char*>(ONDRA_MALLOC_ALIGNED(label, length + 5, 16));
    new (block) std::atomic<std::uint32_t>(1u | (std::uint32_t(label.identifier) << 16));
    std::memcpy(block + 4, text, length + 1);
    m_Handle = reinterpret_cast<std::uintptr_t>(block + 4) | 1u;
}

void ConstantString::Copy(const ConstantString& other) {
    if (other.IsOwned())
        CountWord(other.m_Handle).fetch_add(1, std::memory_order_acq_rel);
    Release();
    m_Handle = other.m_Handle;
}

void ConstantString::Release() {
    if (IsOwned()) {
        std::atomic<std::uint32_t>& count = CountWord(m_Handle);
        const std::uint32_t before = count.fetch_sub(1, std::memory_order_acq_rel);
        if ((before & 0xFFFFu) == 1u) {
            const MemLabelId label(static_cast<std::int32_t>(before >> 16));
            char* block = reinterpret_cast<char*>(m_Handle & ~std::uintptr_t(1)) - 4;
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
        return Pool()[0];
    return reinterpret_cast<const char*>(m_Handle & ~std::uintptr_t(1));
}

int ConstantString::GetRefCount() const {
    return IsOwned() ? int(CountWord(m_Handle).load() & 0xFFFFu) : 0;
}

// --- runtime module table ---

namespace {

constexpr int kMaxRuntimeModules = 16;
RuntimeModuleRecord g_Modules[kMaxRuntimeModules];
int g_ModuleCount = 0;
void (*g_RegisterInternalCalls)() = nullptr;

} // namespace

BuiltinModuleRegistrations& GetBuiltinModuleRegistrations() {
    static BuiltinModuleRegistrations registrations;
    return registrations;
}

void RegisterRuntimeModule(const RuntimeModuleRecord& record) {
    if (g_ModuleCount < kMaxRuntimeModules)
        g_Modules[g_ModuleCount++] = record;
}

int GetRuntimeModuleCount() {
    return g_ModuleCount;
}

void InitializeRuntimeModules() {
    if (g_ModuleCount == 0) {
        const BuiltinModuleRegistrations& r = GetBuiltinModuleRegistrations();
        void (*const order[])() = {r.navMesh,   r.animation, r.physics, r.terrain,
                                   r.physics2D, r.audio,     r.ui};
        for (void (*registration)() : order)
            if (registration != nullptr)
                registration();
    }
    for (int i = 0; i < g_ModuleCount; ++i)
        if (g_Modules[i].initialize != nullptr)
            g_Modules[i].initialize(g_Modules[i].moduleData);
}

void SetInternalCallRegistration(void (*registerAll)()) {
    g_RegisterInternalCalls = registerAll;
}

void RunInternalCallRegistrationAndModules() {
    if (g_RegisterInternalCalls != nullptr)
        g_RegisterInternalCalls();
    InitializeRuntimeModules();
}

void ResetRuntimeModules() {
    g_ModuleCount = 0;
    GetBuiltinModuleRegistrations() = BuiltinModuleRegistrations{};
    g_RegisterInternalCalls = nullptr;
}
