// Helpers of the operation tests: errors by class and stubs.
#pragma once

#include "Foundation/Async/AOps/Operation.h"
#include "Foundation/Async/AOps/OperationCanceledException.h"

#include "ferrox/corlib/System/Exceptions.h"

#include <string>

namespace Vorn::AOps::Tests {

template <class E> Error Make(const char* message = "failed") {
    return ferrox::corlib::MakeException(ferrox::ClassOf<E>(), message);
}
// An empty Error reads as "none", so a table can hold success and failure in one string column.
inline std::string ClassOf(const Error& e) {
    return e ? e->GetClass()->name : std::string("none");
}
template <class P = int, class R = int>
Ptr<StubOperation::StubOperation<P, R>> Stub(P progress = P{}) {
    // The lambda owns a copy of progress, so the stub reports one fixed value before and after its
    // finish.
    return std::make_shared<StubOperation::StubOperation<P, R>>([progress] { return progress; });
}

} // namespace Vorn::AOps::Tests
