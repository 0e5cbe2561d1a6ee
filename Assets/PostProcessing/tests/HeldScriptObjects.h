#pragma once
// Script objects a test uses like locals: made with ferrox::New and kept until the holder goes
// (declared first in the test, so it outlives them and goes before the test's world).

#include "ferrox/runtime/Object.h"
#include "ferrox/runtime/Ref.h"

#include <utility>
#include <vector>

namespace PostProcessingTesting {

class HeldScriptObjects {
public:
    HeldScriptObjects() = default;
    HeldScriptObjects(const HeldScriptObjects&) = delete;
    HeldScriptObjects& operator=(const HeldScriptObjects&) = delete;
    ~HeldScriptObjects() { Clear(); }
    // Lets go of them, the last made first.
    void Clear() {
        while (!m_Held.empty())
            m_Held.pop_back();
    }
    template <class T, class... A> T& Make(A&&... args) {
        ferrox::Ref<T> made = ferrox::New<T>(std::forward<A>(args)...);
        m_Held.emplace_back(made.Get());
        return *made;
    }

private:
    std::vector<ferrox::Ref<System::Object>> m_Held;
};

} // namespace PostProcessingTesting
