/*
 * Cuts the outermost bracketed part out of a string by searching from both ends.
 */
#include "ClientKit/Timer/StringUtils.h"

#include <string>

namespace Vorn::ClientKit::Common::StringUtils {

ferrox::StringRef ExtractSubtringInBrackets(const System::String* str,
                                            const System::String* openingBracket,
                                            const System::String* endingBracket) {
    if (!str || !openingBracket || !endingBracket)
        return ferrox::NewString("");
    const std::u16string_view text = str->View();
    const std::u16string_view open = openingBracket->View();
    const std::u16string_view end = endingBracket->View();
    const std::size_t a = text.find(open);
    const std::size_t b = text.rfind(end);
    // Identical brackets found once give b == a; stopping here also keeps the unsigned length
    // below from wrapping.
    if (a == std::u16string_view::npos || b == std::u16string_view::npos || b <= a)
        return ferrox::NewString("");
    // For "a(b(c)d)e", a is 1 and b is 7, giving five characters from 2: "b(c)d".
    return ferrox::NewStringUtf16(text.substr(a + 1, b - a - 1));
}

} // namespace Vorn::ClientKit::Common::StringUtils
