// OndraEngine.Caching: queries on the bundle cache.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace System {
class String;
}

namespace OndraEngine {

class Caching : public System::Object {
    FERROX_CLASS(Caching, System::Object)
public:
    Caching() = default;
    // True when the cache holds that URL at that version.
    static bool IsVersionCached(System::String* url, std::int32_t version);
};

} // namespace OndraEngine
