// Brings the memory manager up on the main thread before the tests run, as run-time
// start-up does, after recording one block allocated before set-up.
#include <gtest/gtest.h>

#include "Core/Memory/MemoryManager.h"

// Allocated during static initialisation, before the allocators exist.
void* g_BlockAllocatedBeforeSetUp = MallocWithLabel(64, kMemDefault);

namespace {
class CoreBaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override { MemoryManagerThreadInitialize(); }
};
::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new CoreBaseEnvironment);
} // namespace

// Huge requests must come back as null, not abort inside the sanitizer's allocator.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
