// The exception classes of the class library beyond those the run time raises itself, and
// helpers that raise them with the framework's usual messages.
#pragma once

#include "ferrox/runtime/Exception.h"

#include <cstdint>
#include <string_view>

namespace System {

// An argument exception that names the offending parameter.
#define FERROX_PARAM_EXCEPTION_FIELDS(F)                                                           \
    F(ferrox::Ref<System::String>, m_paramName, ::ferrox::kFieldPrivate)

class ArgumentNullException : public ArgumentException {
    FERROX_CLASS(ArgumentNullException, ArgumentException)
public:
    FERROX_PARAM_EXCEPTION_FIELDS(FERROX_DECLARE_FIELD)
    ArgumentNullException() = default;
    ferrox::StringRef get_ParamName() const { return m_paramName; }
};

class ArgumentOutOfRangeException : public ArgumentException {
    FERROX_CLASS(ArgumentOutOfRangeException, ArgumentException)
public:
    FERROX_PARAM_EXCEPTION_FIELDS(FERROX_DECLARE_FIELD)
    ArgumentOutOfRangeException() = default;
    ferrox::StringRef get_ParamName() const { return m_paramName; }
};

FERROX_DECLARE_EXCEPTION(ArithmeticException, SystemException)
FERROX_DECLARE_EXCEPTION(OverflowException, ArithmeticException)
FERROX_DECLARE_EXCEPTION(DivideByZeroException, ArithmeticException)
FERROX_DECLARE_EXCEPTION(InvalidOperationException, SystemException)
FERROX_DECLARE_EXCEPTION(ObjectDisposedException, InvalidOperationException)
FERROX_DECLARE_EXCEPTION(NotSupportedException, SystemException)
FERROX_DECLARE_EXCEPTION(NotImplementedException, SystemException)
FERROX_DECLARE_EXCEPTION(FormatException, SystemException)
FERROX_DECLARE_EXCEPTION(TimeoutException, SystemException)

namespace Collections::Generic {
FERROX_DECLARE_EXCEPTION(KeyNotFoundException, SystemException)
}

namespace IO {
FERROX_DECLARE_EXCEPTION(IOException, SystemException)
FERROX_DECLARE_EXCEPTION(FileNotFoundException, IOException)
} // namespace IO

} // namespace System

namespace ferrox::corlib {

// A new exception of class E with a message and an optional inner exception.
ExceptionRef MakeException(const Class* cls, std::string_view message, ExceptionRef inner = {});
template <class E> Ref<E> NewException(std::string_view message, ExceptionRef inner = {}) {
    ExceptionRef made = MakeException(ClassOf<E>(), message, std::move(inner));
    return Ref<E>(static_cast<E*>(made.Get()));
}

// The HRESULT of an exception: the framework's number for its class or nearest base class.
std::int32_t GetHResult(const System::Exception* exception) noexcept;
ExceptionRef GetInnerException(const System::Exception* exception) noexcept;
// The innermost exception of the inner-exception chain (the exception itself when none).
ExceptionRef GetBaseException(System::Exception* exception) noexcept;

[[noreturn]] void ThrowArgumentNull(std::string_view paramName);
[[noreturn]] void ThrowArgumentOutOfRange(std::string_view paramName,
                                          std::string_view message = {});
[[noreturn]] void ThrowInvalidOperation(std::string_view message);
[[noreturn]] void ThrowNotSupported(std::string_view message = {});
[[noreturn]] void ThrowFormat(std::string_view message);
[[noreturn]] void ThrowOverflow(std::string_view message);
[[noreturn]] void ThrowKeyNotFound();
// The same exception with a message that names what was missing.
[[noreturn]] void ThrowKeyNotFound(std::string_view message);
// "Collection was modified; enumeration operation may not execute."
[[noreturn]] void ThrowCollectionModified();

void RegisterExceptionClasses(Image& image);

} // namespace ferrox::corlib
