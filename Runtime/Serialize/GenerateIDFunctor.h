#pragma once
#include <cstdint>

// Answers an instance ID for every reference a remap pass visits.
class GenerateIDFunctor {
public:
    virtual int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};
