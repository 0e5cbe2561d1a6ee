// Script exceptions: System.Exception objects carried by a C++ throwable, and raising them.
#pragma once

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <string>
#include <string_view>
#include <utility>

namespace System {

#define FERROX_EXCEPTION_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::String>, m_message, ::ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::String>, m_stackTrace, ::ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Exception>, m_innerException, ::ferrox::kFieldPrivate)

class Exception : public Object {
    FERROX_CLASS(Exception, Object)
public:
    FERROX_EXCEPTION_FIELDS(FERROX_DECLARE_FIELD)

    Exception() = default;
    ferrox::StringRef get_Message() const;
    ferrox::StringRef get_StackTrace() const;
    // "Namespace.Class: message"
    ferrox::StringRef ToString() const;
};

// The exceptions the run time itself raises.
#define FERROX_DECLARE_EXCEPTION(Name_, Base_)                                                     \
    class Name_ : public Base_ {                                                                   \
        FERROX_CLASS(Name_, Base_)                                                                 \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };

FERROX_DECLARE_EXCEPTION(SystemException, Exception)
FERROX_DECLARE_EXCEPTION(NullReferenceException, SystemException)
FERROX_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException)
FERROX_DECLARE_EXCEPTION(InvalidCastException, SystemException)
FERROX_DECLARE_EXCEPTION(MissingMethodException, SystemException)
FERROX_DECLARE_EXCEPTION(OutOfMemoryException, SystemException)
FERROX_DECLARE_EXCEPTION(ArgumentException, SystemException)

namespace Security {
FERROX_DECLARE_EXCEPTION(SecurityException, SystemException)
}

} // namespace System

namespace ferrox {

// The C++ throwable of a script exception. Deliberately not a std::exception, so that handlers
// of stray native exceptions never swallow a script exception.
class ScriptException {
public:
    explicit ScriptException(ExceptionRef exception) noexcept : m_Exception(std::move(exception)) {}
    System::Exception* Get() const noexcept { return m_Exception.Get(); }
    const ExceptionRef& GetRef() const noexcept { return m_Exception; }

private:
    ExceptionRef m_Exception;
};

// Raises a script exception; records the current stack trace when it has none. Never returns.
[[noreturn]] void Raise(ExceptionRef exception);

// Creates an exception of (image, namespace, name) with a message; null when the class is not
// found or does not derive from System.Exception. No constructor logic runs.
ExceptionRef CreateException(const Image* image, std::string_view ns, std::string_view name,
                             std::string_view message);
ExceptionRef CreateException(const Class* exceptionClass, std::string_view message);

template <class E> [[noreturn]] void Throw(std::string_view message) {
    Raise(CreateException(ClassOf<E>(), message));
}

[[noreturn]] void RaiseArgument(std::string_view message);
[[noreturn]] void RaiseMissingMethod(std::string_view name);
[[noreturn]] void RaiseOutOfMemory();
// Message of an exception as UTF-8; empty for null.
std::string ExceptionMessage(const System::Exception* exception);

// Runs `body` as an internal-call body: a stray std::exception becomes System.Exception (and
// std::bad_alloc System.OutOfMemoryException) at the boundary; script exceptions pass through.
template <class F> decltype(auto) CallBody(F&& body);

namespace detail {
[[noreturn]] void RethrowAsScriptException();
}

template <class F> decltype(auto) CallBody(F&& body) {
    try {
        return std::forward<F>(body)();
    } catch (const ScriptException&) {
        throw;
    } catch (...) {
        detail::RethrowAsScriptException();
    }
}

} // namespace ferrox
