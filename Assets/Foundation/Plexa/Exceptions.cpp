/*
 * Describes the two exception classes without adding members, and raises them: ThrowRuntime passes
 * on the caller's message and moves the inner error along, while ThrowNotImplemented uses one
 * fixed text.
 */
#include "Foundation/Plexa/Exceptions.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Plexa::Exceptions {

FERROX_DESCRIBE(RuntimeException) {}
FERROX_DESCRIBE(NotImplementedException) {}

void ThrowRuntime(std::string_view message, ferrox::ExceptionRef inner) {
    ferrox::Raise(ferrox::corlib::MakeException(ferrox::ClassOf<RuntimeException>(), message,
                                                std::move(inner)));
}

void ThrowNotImplemented() {
    ferrox::Throw<NotImplementedException>("The method doesn't implemented");
}

} // namespace Vorn::Plexa::Exceptions
