// OndraEngine.TextAsset: the handle of a text asset whose native object holds its bytes.
#pragma once

#include "engine-api/Objects/Object.h"

#include <cstdint>

namespace OndraEngine {

class TextAsset : public Object {
    FERROX_CLASS(TextAsset, Object)
public:
    TextAsset() = default;
    // The bytes read as UTF-8 text up to the first zero byte.
    ferrox::StringRef get_text();
    // A copy of all the bytes.
    ferrox::ArrayRef<std::uint8_t> get_bytes();
    ferrox::StringRef ToString() { return get_text(); }
};

} // namespace OndraEngine
