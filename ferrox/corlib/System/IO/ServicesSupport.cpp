/*
 * Gives the service classes a common way to copy and view byte arrays, check ranges and raise
 * exceptions. Range checks end in BytesOf, which yields a view into the array's own memory, while
 * NewBytes makes a separate copy. The raising helpers mostly forward to the runtime's throw
 * functions and do not return to the caller.
 */
#include "ferrox/corlib/System/IO/ServicesSupport.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"

#include <cstring>
#include <string>

namespace ferrox::corlib {

Bytes NewBytes(std::span<const std::uint8_t> data) {
    Bytes bytes = Bytes::New(static_cast<std::int32_t>(data.size()));
    if (!data.empty())
        std::memcpy(bytes->GetData(), data.data(), data.size());
    return bytes;
}

// The element type is not checked, so the array must hold bytes. The span is writable despite the
// const parameter and does not keep the array alive.
std::span<std::uint8_t> BytesOf(const System::Array* array) noexcept {
    if (!array)
        return {};
    auto* data = static_cast<std::uint8_t*>(const_cast<System::Array*>(array)->GetData());
    return {data, static_cast<std::size_t>(array->GetLength())};
}

std::span<std::uint8_t> CheckedRange(const System::Array* array, std::int32_t offset,
                                     std::int32_t count, const char* paramName) {
    if (!array)
        RaiseArgumentNull(paramName);
    if (offset < 0)
        RaiseArgumentOutOfRange("offset");
    if (count < 0)
        RaiseArgumentOutOfRange("count");
    // The sum is widened to 64 bits because two large 32-bit values could overflow. For an array
    // of 10, offset 8 with count 2 passes and count 3 raises; offset 10 with count 0 gives an
    // empty range.
    if (static_cast<std::int64_t>(offset) + count > array->GetLength())
        RaiseArgument("Offset and length were out of bounds for the array.");
    return BytesOf(array).subspan(static_cast<std::size_t>(offset),
                                  static_cast<std::size_t>(count));
}

// Searches the images in order and raises from the first one that both has the class and can
// create the exception. If creation yields nothing, the search goes on.
void RaiseNamed(std::string_view ns, std::string_view name, std::string_view message) {
    for (Image* image : Images()) {
        if (const Class* cls = ClassFromName(image, ns, name)) {
            if (ExceptionRef exception = CreateException(cls, message))
                Raise(std::move(exception));
        }
    }
    Throw<System::Exception>(message);
}

void RaiseArgumentNull(std::string_view paramName) {
    ThrowArgumentNull(paramName);
}
void RaiseArgumentOutOfRange(std::string_view paramName) {
    ThrowArgumentOutOfRange(paramName);
}
void RaiseInvalidOperation(std::string_view message) {
    ThrowInvalidOperation(message);
}
void RaiseNotSupported(std::string_view message) {
    ThrowNotSupported(message);
}
void RaiseObjectDisposed(std::string_view objectName) {
    Throw<System::ObjectDisposedException>("Cannot access a disposed object.\nObject name: '" +
                                           std::string(objectName) + "'.");
}
void RaiseFormat(std::string_view message) {
    ThrowFormat(message);
}

std::string RequireUtf8(const System::String* text, std::string_view paramName) {
    if (!text)
        RaiseArgumentNull(paramName);
    // The result may contain embedded NUL characters, so callers passing it on as a C string must
    // check for them.
    return text->ToUtf8();
}

} // namespace ferrox::corlib
