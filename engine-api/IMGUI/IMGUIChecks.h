// The null checks the script-side GUI code shares: the run time's null-reference error for a
// missing argument, as a script would raise it on dereference. Private to the library.
#pragma once

#include "engine-api/IMGUI/GUIStyle.h"
#include "ferrox/runtime/Exception.h"

namespace OndraEngine::IMGUIChecks {

[[noreturn]] inline void RaiseNullReference() {
    ferrox::Throw<System::NullReferenceException>(
        "Object reference not set to an instance of an object");
}

inline GUIStyle& StyleOrRaise(GUIStyle* style) {
    if (style == nullptr)
        RaiseNullReference();
    return *style;
}

} // namespace OndraEngine::IMGUIChecks
