// Vorn.JSON.JSONException: the JSON library's own failures, with the failure that caused one
// as inner exception where there was one.
#pragma once

#include "ferrox/runtime/Exception.h"

#include <string_view>

namespace Vorn::JSON {

class JSONException : public System::Exception {
    FERROX_CLASS(JSONException, System::Exception)
public:
    JSONException() = default;
};

[[noreturn]] void ThrowJSONException(std::string_view message, ferrox::ExceptionRef inner = {});

} // namespace Vorn::JSON
