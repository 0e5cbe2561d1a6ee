// The codec's entry points let JSONException pass and turn any other failure into
// JSONException "Unhandled exception" with the failure as inner exception.
#pragma once

#include "ferrox/corlib/System/Exceptions.h"
#include "Json/MarlJSON/JSONException.h"

namespace Vorn::MarlJSON::detail {

[[noreturn]] void RethrowWrapped();

template <class F> decltype(auto) Guarded(F&& body) {
    try {
        return body();
    } catch (...) {
        RethrowWrapped();
    }
}

} // namespace Vorn::MarlJSON::detail
