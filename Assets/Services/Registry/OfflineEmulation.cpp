/*
 * Keeps the offline switch in one process-wide atomic; relaxed ordering is enough because no other
 * data depends on it.
 */
#include "Services/Registry/OfflineEmulation.h"

#include <atomic>

namespace Vorn::Tarnwick::Registry {

namespace {
std::atomic<bool> g_offline{true};
}

bool UseOfflineEmulation() noexcept {
    return g_offline.load(std::memory_order_relaxed);
}

void SetUseOfflineEmulation(bool offline) noexcept {
    g_offline.store(offline, std::memory_order_relaxed);
}

} // namespace Vorn::Tarnwick::Registry
