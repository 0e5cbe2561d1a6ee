// The utility library's two error types: the general failure of the game rules, and the error
// of operations the model does not support.
#pragma once

#include "ferrox/runtime/Exception.h"

#include <string_view>

namespace Vorn::Plexa::Exceptions {

FERROX_DECLARE_EXCEPTION(RuntimeException, System::Exception)
FERROX_DECLARE_EXCEPTION(NotImplementedException, System::Exception)

// Raises RuntimeException with a message (and an optional inner error).
[[noreturn]] void ThrowRuntime(std::string_view message, ferrox::ExceptionRef inner = {});
// Raises NotImplementedException with its fixed message.
[[noreturn]] void ThrowNotImplemented();

} // namespace Vorn::Plexa::Exceptions
