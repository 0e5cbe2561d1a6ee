// Run-time internals shared by the object, collector and runtime sources.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace System {
class Object;
}

namespace ferrox {
class Class;

// Runs the destructor and frees the storage (clears weak references first).
void DestroyObject(System::Object* obj) noexcept;
// True while an object destructor runs on this thread (no collection starts then).
bool InsideDestructor() noexcept;

} // namespace ferrox

#include <string>

namespace ferrox {
struct Method;
// Records a registration fault; the start then fails with it.
void ReportRegistrationError(std::string message);
// Links a virtual method to the base-class method it overrides.
void LinkOverride(Method& method);
} // namespace ferrox

namespace ferrox {
struct ThreadRecord;
void MarkMainThread(ThreadRecord* record) noexcept;
void CreatePreallocatedExceptions();
void ReleasePreallocatedExceptions();
} // namespace ferrox
