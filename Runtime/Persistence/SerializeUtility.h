#pragma once
// Small operations on an object's serialized form: to and from byte arrays, copying the state
// of one object into another, collecting referenced objects, and clock ticks to nanoseconds.
#include "Serialize/GenerateIDFunctor.h"

#include <cstdint>
#include <set>
#include <vector>

class Object;

void WriteObjectToBytes(Object& object, std::vector<uint8_t>& bytes, uint32_t flags);
void ReadObjectFromBytes(Object& object, const std::vector<uint8_t>& bytes, uint32_t flags);
void CopySerialized(Object& source, Object& destination);

// Follows references visited under meta flag 0x40 and collects their instance IDs.
class IDCollectorFunctor : public GenerateIDFunctor {
public:
    explicit IDCollectorFunctor(std::set<int32_t>& ids) : m_IDs(ids) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    std::set<int32_t>& m_IDs;
};

void CollectReferencedInstanceIDs(Object& object, std::set<int32_t>& ids);

// Monotonic clock ticks (CLOCK_MONOTONIC, whose timebase is 1/1) to nanoseconds.
uint64_t TicksToNanoseconds(uint64_t ticks);
uint64_t GetMonotonicTicks();
