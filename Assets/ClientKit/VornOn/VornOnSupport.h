// Small helpers shared by the sources of this library (not part of its interface).
#pragma once

#include "ClientKit/Timer/ITimer.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <string>

namespace Vorn::ClientKit::VornOn::Support {

// The ITimer behind an object; ArgumentNullException("timer") when there is none.
inline Common::ITimer& TimerOf(System::Object* timer) {
    auto* found = dynamic_cast<Common::ITimer*>(timer);
    if (!found)
        ferrox::Throw<System::ArgumentNullException>("timer");
    return *found;
}

// A substring test, case-sensitive; a missing text holds nothing.
inline bool Holds(const ferrox::Ref<System::String>& text, const char* marker) {
    return text && text->ToUtf8().find(marker) != std::string::npos;
}

} // namespace Vorn::ClientKit::VornOn::Support
