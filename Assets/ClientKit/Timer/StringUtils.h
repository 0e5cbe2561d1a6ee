// Vorn.ClientKit.Common.StringUtils.
#pragma once

#include "ferrox/runtime/String.h"

namespace Vorn::ClientKit::Common::StringUtils {

// The text between the first occurrence of openingBracket and the last occurrence of
// endingBracket (starting one character after the opening bracket whatever its length); empty
// when either is absent or the ending bracket does not come after the opening one.
ferrox::StringRef ExtractSubtringInBrackets(const System::String* str,
                                            const System::String* openingBracket,
                                            const System::String* endingBracket);

} // namespace Vorn::ClientKit::Common::StringUtils
