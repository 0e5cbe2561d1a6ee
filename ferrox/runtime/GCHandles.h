// Garbage-collector handles: 32-bit indices into a table, each holding one count on its target.
// Objects never move, so every handle is pinned.
#pragma once

#include <cstdint>

namespace System {
class Object;
}

namespace ferrox {

using GCHandle = std::uint32_t; // 0 is no handle

GCHandle NewGCHandle(System::Object* target, bool pinned = true);
// The target (borrowed: kept alive by the handle); null for 0 or a freed handle.
System::Object* GCHandleTarget(GCHandle handle) noexcept;
// Releases the handle's count; freeing 0 or a freed handle does nothing.
void FreeGCHandle(GCHandle handle) noexcept;
std::uint32_t GCHandleCount() noexcept;

} // namespace ferrox
