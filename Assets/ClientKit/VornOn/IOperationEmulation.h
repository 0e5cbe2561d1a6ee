// Vorn.ClientKit.VornOn.IOperationEmulation: an operation that can answer without the backend.
// In offline emulation the operations queue calls this Execute instead of IOperation's. Its
// name here is ExecuteEmulated: one class implements both interfaces, and two Execute() of the
// same signature would be one function in C++.
#pragma once

#include "ferrox/runtime/Declare.h"

namespace Vorn::ClientKit::VornOn {

class IOperationEmulation {
    FERROX_INTERFACE(IOperationEmulation)
public:
    virtual ~IOperationEmulation() = default;
    virtual void ExecuteEmulated() = 0;
};

} // namespace Vorn::ClientKit::VornOn
