/*
 * Makes the error objects the asynchronous operations share, and turns thrown C++ exceptions into
 * such errors. The catching and chaining templates run handlers and factories through Capture and
 * store what it returns, so a throw doesn't escape their finish step. Nothing here keeps state.
 */
#include "Foundation/Async/AOps/OperationCanceledException.h"
#include "Foundation/Async/AOps/Operations.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <exception>

namespace System {
FERROX_DESCRIBE(OperationCanceledException) {}
} // namespace System

namespace Vorn::AOps {

Error NewOperationCanceled() {
    return ferrox::corlib::MakeException(ferrox::ClassOf<System::OperationCanceledException>(),
                                         "The operation was canceled.");
}

// Returns an empty Error, which tests as false, when f ends normally.
Error Capture(const std::function<void()>& f) {
    try {
        f();
    } catch (const ferrox::ScriptException& e) {
        // Hands on the thrown object itself, so handlers matched by class still see its own class;
        // other exceptions become a plain System::Exception.
        return e.GetRef();
    } catch (const std::exception& e) {
        return ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(), e.what());
    } catch (...) {
        return ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(), "Unknown error");
    }
    return {};
}

void RegisterAOpsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<System::OperationCanceledException>(image, "System");
}

} // namespace Vorn::AOps

namespace Vorn::AOps {

Error NewMissingSecondOperation() {
    return ferrox::corlib::MakeException(
        ferrox::ClassOf<System::InvalidOperationException>(),
        "The second operation factory of a chain returned no operation");
}

Error NewMissingProgressFactory() {
    return ferrox::corlib::MakeException(ferrox::ClassOf<System::NullReferenceException>(),
                                         "The chain has no progress factory");
}

} // namespace Vorn::AOps
