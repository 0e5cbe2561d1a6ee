// Script exceptions: creation, raising and capture at invocation boundaries.
#include "ferrox/runtime/Exception.h"

#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Threads.h"

#include <exception>
#include <new>
#include <stdexcept>

namespace System {

// Registers the script exception classes and builds, raises and captures their objects. The Raise
// helpers mostly go through Throw, which creates the object with CreateException and hands it to
// Raise; Raise adds a stack trace and throws a ScriptException around it. In the other direction,
// CaptureCurrentException turns whatever native exception is in flight into a script exception
// reference for a caller that must not throw. Both directions share one out-of-memory object,
// which CreatePreallocatedExceptions has to make before memory runs short.
FERROX_DESCRIBE(Exception) {
    builder.AddFlags(ferrox::kClassSerializable);
    // The same field list declares the C++ members in the header, so the records and the members
    // stay in step when a field is added there.
    FERROX_EXCEPTION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Message, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_StackTrace, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, ToString, ferrox::kMethodVirtual);
}

// For classes that add no fields or methods of their own, so the flag is all there is to record.
#define FERROX_DESCRIBE_EXCEPTION(Name_)                                                           \
    FERROX_DESCRIBE(Name_) {                                                                       \
        builder.AddFlags(ferrox::kClassSerializable);                                              \
    }
FERROX_DESCRIBE_EXCEPTION(SystemException)
FERROX_DESCRIBE_EXCEPTION(NullReferenceException)
FERROX_DESCRIBE_EXCEPTION(IndexOutOfRangeException)
FERROX_DESCRIBE_EXCEPTION(InvalidCastException)
FERROX_DESCRIBE_EXCEPTION(MissingMethodException)
FERROX_DESCRIBE_EXCEPTION(OutOfMemoryException)
FERROX_DESCRIBE_EXCEPTION(ArgumentException)
FERROX_DESCRIBE_EXCEPTION(Security::SecurityException)

ferrox::StringRef Exception::get_Message() const {
    return m_message ? m_message : ferrox::EmptyString();
}

ferrox::StringRef Exception::get_StackTrace() const {
    return m_stackTrace;
}

ferrox::StringRef Exception::ToString() const {
    // GetClass gives the run-time class, so a derived exception prints its own name. With the
    // message "Bad index" an ArgumentException gives "System.ArgumentException: Bad index"; with
    // an empty or null message only the class name is left, without the colon.
    std::string text = GetClass()->FullName();
    if (m_message && m_message->GetLength() > 0)
        text += ": " + m_message->ToUtf8();
    return ferrox::NewString(text);
}

} // namespace System

namespace ferrox {

namespace {
// Made at start so that running out of memory can still be reported.
System::Object* g_outOfMemory = nullptr;
} // namespace

void CreatePreallocatedExceptions() {
    // A second call keeps the existing object. If creation fails the pointer stays null, and
    // RaiseOutOfMemory falls back to std::bad_alloc.
    if (!g_outOfMemory)
        g_outOfMemory =
            CreateException(ClassOf<System::OutOfMemoryException>(), "Out of memory.").Detach();
}

void ReleasePreallocatedExceptions() {
    // The global is cleared before its count is dropped, so code run by the release can no longer
    // pick up the reserve.
    if (g_outOfMemory)
        Release(std::exchange(g_outOfMemory, nullptr));
}

ExceptionRef CreateException(const Class* exceptionClass, std::string_view message) {
    // This check is what makes the static_cast below valid. Throw<System::Exception> passes the
    // base class itself, so the test has to accept that class too.
    if (!exceptionClass || !IsSubclassOf(exceptionClass, ClassOf<System::Exception>()))
        return {};
    ObjectRef obj = NewObject(exceptionClass);
    if (!obj)
        return {};
    auto* exception = static_cast<System::Exception*>(obj.Get());
    exception->m_message = NewString(message);
    return ExceptionRef(exception);
}

ExceptionRef CreateException(const Image* image, std::string_view ns, std::string_view name,
                             std::string_view message) {
    return CreateException(ClassFromName(image, ns, name), message);
}

void Raise(ExceptionRef exception) {
    // A failed CreateException also arrives here as null, so Throw of a class that cannot be
    // created surfaces as a NullReferenceException.
    if (!exception)
        exception = CreateException(ClassOf<System::NullReferenceException>(), "");
    if (!exception)
        throw std::logic_error("script exception raised before the run time started");
    // An exception raised again keeps the trace of its first raise.
    if (!exception->m_stackTrace)
        exception->m_stackTrace = NewString(CurrentStackTrace());
    throw ScriptException(std::move(exception));
}

void RaiseNullReference() {
    Throw<System::NullReferenceException>("");
}

void RaiseUnregisteredClass(const char* cppName) {
    Throw<System::Exception>(std::string("Class not registered with the run time: ") + cppName);
}

void RaiseTargetMismatch(const System::Object* target, const Class* expected) {
    RaiseInvalidCast(target ? target->GetClass() : nullptr, expected);
}

void RaiseArgument(std::string_view message) {
    Throw<System::ArgumentException>(message);
}

void RaiseMissingMethod(std::string_view name) {
    Throw<System::MissingMethodException>(name);
}

void RaiseOutOfMemory() {
    if (g_outOfMemory) {
        // The extra count is the one Adopt takes over, so the global keeps its own and the reserve
        // can be raised repeatedly. Throwing directly instead of through Raise avoids building a
        // stack trace string while memory is short.
        Retain(g_outOfMemory);
        throw ScriptException(ExceptionRef::Adopt(static_cast<System::Exception*>(g_outOfMemory)));
    }
    throw std::bad_alloc();
}

std::string ExceptionMessage(const System::Exception* exception) {
    return exception ? ToUtf8(exception->m_message.Get()) : std::string();
}

namespace detail {

// Must be called from inside a catch handler: a bare throw with no exception in flight ends in
// std::terminate. The std::bad_alloc handler has to stand before the std::exception one, its base
// class, or running out of memory would become a plain System.Exception.
void RethrowAsScriptException() {
    try {
        throw;
    } catch (const ScriptException&) {
        throw;
    } catch (const std::bad_alloc&) {
        RaiseOutOfMemory();
    } catch (const std::exception& e) {
        Throw<System::Exception>(e.what());
    } catch (...) {
        Throw<System::Exception>("Unknown native exception");
    }
}

// Also needs an exception in flight. A null `out` drops the exception.
void CaptureCurrentException(ExceptionRef* out) noexcept {
    try {
        RethrowAsScriptException();
    } catch (const ScriptException& e) {
        if (out)
            *out = e.GetRef();
    } catch (...) {
        // Making the exception object failed (out of memory twice): hand over the reserve.
        if (out && g_outOfMemory) {
            Retain(g_outOfMemory);
            *out = ExceptionRef::Adopt(static_cast<System::Exception*>(g_outOfMemory));
        }
    }
}

} // namespace detail

} // namespace ferrox
