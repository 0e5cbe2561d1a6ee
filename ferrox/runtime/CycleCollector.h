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
// objects freed as garbage cycles. It waits for other threads' script work scopes
// (ScriptWork.h) to end and holds new ones back while it marks the garbage. Inside an object's
// destructor it does not collect (0).
std::size_t CollectCycles();
// Past this many possible roots (or as many as the last collection traced, if more), a release
// notes that a collection is wanted. A release never collects: the collection runs at the next
// safe point (ferrox::RunSafePoint, Runtime.h) or CollectIfWanted.
void SetCollectionThreshold(std::size_t roots) noexcept;
// True when releases have buffered enough possible roots that a collection is due.
bool CollectionWanted() noexcept;
// Runs a collection when one is wanted and the caller is the main thread outside any object
// destructor; returns the number of objects freed as garbage cycles (0 when none ran).
std::size_t CollectIfWanted();
std::size_t PossibleRootCount() noexcept;

namespace detail {
void AddPossibleRoot(System::Object* obj) noexcept;
// For a buffered object whose count fell to zero: takes it out of the buffer in constant time
// and answers true (the caller destroys it). When a running collection has taken it out
// already, hands it over: true when the collection has seen its count at zero and left it to
// the caller, false when the collection destroys it (the caller must not touch it again).
bool RemovePossibleRoot(System::Object* obj) noexcept;
// A collection that waits at most that long for other threads' script work (negative: without
// a bound); false when none ran (inside a destructor, inside a collection, or the wait ran out:
// then the collection stays wanted). `freed` is the garbage it freed.
bool TryCollectCycles(long waitMilliseconds, std::size_t& freed);
} // namespace detail

} // namespace ferrox
