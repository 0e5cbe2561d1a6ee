/*
 * Supplies the script exception for cancelled operations and small helpers around errors and
 * enumerators. RegisterAsyncOperationsClasses adds the exception class to an image, and the other
 * functions either build or test errors of that class, wrap a condition as a coroutine, or turn
 * thrown exceptions into Error values.
 */
#include "Foundation/Async/AsyncOperations/AsyncOperations.h"

#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <exception>

namespace Vorn::AsyncOperations {

FERROX_DESCRIBE(AsyncOperationCancelledException) {
    builder.Constructor<&AsyncOperationCancelledException::Ctor>();
    // Registered under the constructor name, so the class has a second constructor that takes a
    // message.
    builder.Def<&AsyncOperationCancelledException::CtorMessage>(".ctor");
}

void AsyncOperationCancelledException::Ctor() {
    m_message = ferrox::NewString(kCancelledMessage);
}

void AsyncOperationCancelledException::CtorMessage(ferrox::StringRef message) {
    m_message = std::move(message);
}

Error NewCancelled(const char* message) {
    return ferrox::corlib::MakeException(ferrox::ClassOf<AsyncOperationCancelledException>(),
                                         message);
}

bool IsExactlyCancelled(const Error& error) {
    // Compares the class itself, so an error of a derived class gives false, as does an empty
    // error.
    return error && error->GetClass() == ferrox::ClassOf<AsyncOperationCancelledException>();
}

namespace {
// Takes the function by value because the coroutine still calls it after WaitUntil has returned. A
// condition that is true at the first step ends it without a yield.
ferrox::corlib::IteratorTask Wait(std::function<bool()> finished) {
    while (!finished())
        co_yield nullptr;
}
ferrox::corlib::IteratorTask Empty() {
    co_return;
}
} // namespace

ferrox::Ref<System::Object> WaitUntil(std::function<bool()> finished) {
    return Wait(std::move(finished));
}

ferrox::Ref<System::Object> EmptyEnumerator() {
    return Empty();
}

Error Capture(const std::function<void()>& f) {
    try {
        f();
    } catch (const ferrox::ScriptException& e) {
        // A script error keeps its own object and class; the handlers below have only a text to
        // wrap in a System Exception.
        return e.GetRef();
    } catch (const std::exception& e) {
        return ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(), e.what());
    } catch (...) {
        return ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(), "Unknown error");
    }
    // An empty Error means that f returned normally.
    return {};
}

void RegisterAsyncOperationsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AsyncOperationCancelledException>(image, "Vorn.AsyncOperations");
}

} // namespace Vorn::AsyncOperations
