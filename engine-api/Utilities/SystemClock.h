// OndraEngine.SystemClock: the wall clock.
#pragma once

#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Declare.h"

namespace OndraEngine {

class SystemClock : public System::Object {
    FERROX_CLASS(SystemClock, System::Object)
public:
    SystemClock() = default;
    // The local date and time.
    static System::DateTime get_now() { return System::DateTime::Now(); }
};

} // namespace OndraEngine
