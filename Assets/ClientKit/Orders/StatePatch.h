// Vorn.ClientKit.Orders.StatePatch: the empty base of the state patches that the backend sends
// and the play rules apply.
#pragma once

#include "ferrox/runtime/Declare.h"

namespace Vorn::ClientKit::Orders {

class StatePatch : public System::Object {
    FERROX_CLASS(StatePatch, System::Object)
public:
    StatePatch() = default;
};

} // namespace Vorn::ClientKit::Orders
