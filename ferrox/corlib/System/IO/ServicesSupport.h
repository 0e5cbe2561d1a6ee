// Internal helpers shared by the service classes: byte arrays and raising exceptions by name.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ferrox::corlib {

using Bytes = ArrayRef<std::uint8_t>;

// A new byte array holding a copy of `data`.
Bytes NewBytes(std::span<const std::uint8_t> data);
// The bytes of an array (empty for null).
std::span<std::uint8_t> BytesOf(const System::Array* array) noexcept;
// The range [offset, offset + count) of a byte array after checking its bounds: a null array
// raises ArgumentNullException, a range outside it ArgumentOutOfRangeException / ArgumentException.
std::span<std::uint8_t> CheckedRange(const System::Array* array, std::int32_t offset,
                                     std::int32_t count, const char* paramName = "buffer");

// Raises the exception class (namespace, name) found in any registered image; falls back to
// System.Exception when the class is not registered (the message is kept either way).
[[noreturn]] void RaiseNamed(std::string_view ns, std::string_view name, std::string_view message);
[[noreturn]] void RaiseArgumentNull(std::string_view paramName);
[[noreturn]] void RaiseArgumentOutOfRange(std::string_view paramName);
[[noreturn]] void RaiseInvalidOperation(std::string_view message);
[[noreturn]] void RaiseNotSupported(std::string_view message);
[[noreturn]] void RaiseObjectDisposed(std::string_view objectName);
[[noreturn]] void RaiseFormat(std::string_view message);

// A null string is an ArgumentNullException; otherwise its UTF-8 text.
std::string RequireUtf8(const System::String* text, std::string_view paramName);

} // namespace ferrox::corlib
