// Synchronous cycle collector over counted references (trial deletion over possible roots).
#pragma once

#include <cstddef>

namespace System {
class Object;
}

namespace ferrox {

class RefBase;

// Visits the counted reference slots of an object (its children).
class TraceVisitor {
public:
    virtual void Visit(RefBase& slot) = 0;

protected:
    ~TraceVisitor() = default;
};

// Calls the visitor for each counted reference the object holds: reference fields of its class
// chain (from the field records) and, for arrays and containers, their hand-written children.
void TraceObject(System::Object* obj, TraceVisitor& visitor);

// Runs a full collection on the calling thread (the main thread). Returns the number of
// objects freed as garbage cycles. Other threads must not change script objects meanwhile.
std::size_t CollectCycles();
// The buffer of possible roots triggers a collection on the main thread past this size.
void SetCollectionThreshold(std::size_t roots) noexcept;
std::size_t PossibleRootCount() noexcept;

namespace detail {
void AddPossibleRoot(System::Object* obj) noexcept;
// Takes a dead object out of the buffer; false while a collection runs (it then frees it).
bool RemovePossibleRoot(System::Object* obj) noexcept;
} // namespace detail

} // namespace ferrox
