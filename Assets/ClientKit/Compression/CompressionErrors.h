// The container's errors: general errors (System.Exception) with a message.
#pragma once

#include <string_view>

namespace Vorn::ClientKit::Compression {
[[noreturn]] void ThrowContainerError(std::string_view message);
}
