// The codec's entry points let JSONException pass and turn any other failure into
// JSONException "Unhandled exception" with the failure as inner exception.
#pragma once

#include "ferrox/corlib/System/Exceptions.h"
#include "Json/MarlJSON/JSONException.h"
#include "Json/Support/TypeModel.h"

namespace Vorn::MarlJSON::detail {

[[noreturn]] void RethrowWrapped();

// JSONException for a member of `owner` whose declared class was never registered with the
// run time (the codec cannot tell how to write or read it).
[[noreturn]] void ThrowUnregisteredMember(const JsonSupport::TypeInfo& owner,
                                          const JsonSupport::Member& member);

template <class F> decltype(auto) Guarded(F&& body) {
    try {
        return body();
    } catch (...) {
        RethrowWrapped();
    }
}

} // namespace Vorn::MarlJSON::detail
