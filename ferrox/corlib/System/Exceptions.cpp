#include "ferrox/corlib/System/Exceptions.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace System {

FERROX_DESCRIBE(ArgumentNullException) {
    builder.AddFlags(ferrox::kClassSerializable);
    FERROX_PARAM_EXCEPTION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_ParamName);
}
FERROX_DESCRIBE(ArgumentOutOfRangeException) {
    builder.AddFlags(ferrox::kClassSerializable);
    FERROX_PARAM_EXCEPTION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_ParamName);
}

#define CORLIB_DESCRIBE_EXCEPTION(Name_)                                                           \
    FERROX_DESCRIBE(Name_) {                                                                       \
        builder.AddFlags(ferrox::kClassSerializable);                                              \
    }
CORLIB_DESCRIBE_EXCEPTION(ArithmeticException)
CORLIB_DESCRIBE_EXCEPTION(OverflowException)
CORLIB_DESCRIBE_EXCEPTION(DivideByZeroException)
CORLIB_DESCRIBE_EXCEPTION(InvalidOperationException)
CORLIB_DESCRIBE_EXCEPTION(ObjectDisposedException)
CORLIB_DESCRIBE_EXCEPTION(NotSupportedException)
CORLIB_DESCRIBE_EXCEPTION(NotImplementedException)
CORLIB_DESCRIBE_EXCEPTION(FormatException)
CORLIB_DESCRIBE_EXCEPTION(TimeoutException)
CORLIB_DESCRIBE_EXCEPTION(Collections::Generic::KeyNotFoundException)
CORLIB_DESCRIBE_EXCEPTION(IO::IOException)
CORLIB_DESCRIBE_EXCEPTION(IO::FileNotFoundException)

} // namespace System

namespace ferrox::corlib {

namespace {

struct HResultEntry {
    const char* fullName;
    std::uint32_t value;
};
constexpr HResultEntry kHResults[] = {
    {"System.ArgumentNullException", 0x80004003u},
    {"System.ArgumentOutOfRangeException", 0x80131502u},
    {"System.ArgumentException", 0x80070057u},
    {"System.NullReferenceException", 0x80004003u},
    {"System.IndexOutOfRangeException", 0x80131508u},
    {"System.InvalidCastException", 0x80004002u},
    {"System.ObjectDisposedException", 0x80131622u},
    {"System.InvalidOperationException", 0x80131509u},
    {"System.NotSupportedException", 0x80131515u},
    {"System.NotImplementedException", 0x80004001u},
    {"System.Collections.Generic.KeyNotFoundException", 0x80131577u},
    {"System.FormatException", 0x80131537u},
    {"System.OverflowException", 0x80131516u},
    {"System.DivideByZeroException", 0x80020012u},
    {"System.ArithmeticException", 0x80070216u},
    {"System.TimeoutException", 0x80131505u},
    {"System.IO.FileNotFoundException", 0x80070002u},
    {"System.IO.IOException", 0x80131620u},
    {"System.Security.SecurityException", 0x8013150au},
    {"System.MissingMethodException", 0x80131513u},
    {"System.OutOfMemoryException", 0x8007000eu},
    {"System.SystemException", 0x80131501u},
    {"System.Exception", 0x80131500u},
};

template <class E>
[[noreturn]] void ThrowWithParam(std::string_view paramName, std::string_view message) {
    std::string text(message);
    if (!paramName.empty())
        text += "\nParameter name: " + std::string(paramName);
    Ref<E> exception = NewException<E>(text);
    exception->m_paramName = NewString(paramName);
    Raise(exception);
}

} // namespace

ExceptionRef MakeException(const Class* cls, std::string_view message, ExceptionRef inner) {
    ExceptionRef made = CreateException(cls, message);
    if (!made)
        made = CreateException(ClassOf<System::Exception>(), message);
    made->m_innerException = std::move(inner);
    return made;
}

std::int32_t GetHResult(const System::Exception* exception) noexcept {
    if (!exception)
        return 0;
    for (const Class* c = exception->GetClass(); c; c = c->parent) {
        const std::string name = c->FullName();
        for (const HResultEntry& entry : kHResults)
            if (name == entry.fullName)
                return static_cast<std::int32_t>(entry.value);
    }
    return static_cast<std::int32_t>(0x80131500u);
}

ExceptionRef GetInnerException(const System::Exception* exception) noexcept {
    return exception ? exception->m_innerException : ExceptionRef();
}

ExceptionRef GetBaseException(System::Exception* exception) noexcept {
    ExceptionRef current(exception);
    while (current && current->m_innerException)
        current = current->m_innerException;
    return current;
}

void ThrowArgumentNull(std::string_view paramName) {
    ThrowWithParam<System::ArgumentNullException>(paramName, "Value cannot be null.");
}

void ThrowArgumentOutOfRange(std::string_view paramName, std::string_view message) {
    ThrowWithParam<System::ArgumentOutOfRangeException>(
        paramName,
        message.empty() ? "Specified argument was out of the range of valid values." : message);
}

void ThrowInvalidOperation(std::string_view message) {
    Throw<System::InvalidOperationException>(message);
}

void ThrowNotSupported(std::string_view message) {
    Throw<System::NotSupportedException>(message.empty() ? "Specified method is not supported."
                                                         : message);
}

void ThrowFormat(std::string_view message) {
    Throw<System::FormatException>(message);
}

void ThrowOverflow(std::string_view message) {
    Throw<System::OverflowException>(message);
}

void ThrowKeyNotFound() {
    ThrowKeyNotFound("The given key was not present in the dictionary.");
}

void ThrowKeyNotFound(std::string_view message) {
    Throw<System::Collections::Generic::KeyNotFoundException>(message);
}

void ThrowCollectionModified() {
    ThrowInvalidOperation("Collection was modified; enumeration operation may not execute.");
}

void RegisterExceptionClasses(Image& image) {
    using namespace System;
    RegisterClass<ArgumentNullException>(image, "System");
    RegisterClass<ArgumentOutOfRangeException>(image, "System");
    RegisterClass<ArithmeticException>(image, "System");
    RegisterClass<OverflowException>(image, "System");
    RegisterClass<DivideByZeroException>(image, "System");
    RegisterClass<InvalidOperationException>(image, "System");
    RegisterClass<ObjectDisposedException>(image, "System");
    RegisterClass<NotSupportedException>(image, "System");
    RegisterClass<NotImplementedException>(image, "System");
    RegisterClass<FormatException>(image, "System");
    RegisterClass<TimeoutException>(image, "System");
    RegisterClass<Collections::Generic::KeyNotFoundException>(image, "System.Collections.Generic");
    RegisterClass<IO::IOException>(image, "System.IO");
    RegisterClass<IO::FileNotFoundException>(image, "System.IO");
}

} // namespace ferrox::corlib
