// Vorn.MarlJSON.JSONException: every failure of the Marl codec, with the failure that caused it
// as inner exception where there was one.
#pragma once

#include "ferrox/runtime/Exception.h"

#include <string_view>

namespace Vorn::MarlJSON {

class JSONException : public System::Exception {
    FERROX_CLASS(JSONException, System::Exception)
public:
    JSONException() = default;
};

[[noreturn]] void ThrowJSONException(std::string_view message, ferrox::ExceptionRef inner = {});

} // namespace Vorn::MarlJSON
