// Composite formatting in the invariant culture: "{n}", "{n,width}", "{n:spec}", "{{" and "}}".
// A thin adapter over the class library's String.Format, so script code and the utility library
// write numbers the same way. A bad placeholder or an index beyond the arguments raises
// System.FormatException.
#pragma once

#include "Foundation/Plexa/FormatArg.h"

#include <string>
#include <string_view>

namespace Vorn::Plexa {

std::string CompositeFormat(std::string_view format, const FormatArgs& args);

// The default invariant text of one argument ("True", "1E+08", the object's ToString).
std::string ArgumentText(const FormatArg& arg);

// General format with at most `precision` significant digits, scientific ("1E+08", "1E-05")
// when the exponent is below -4 or at least the precision; "NaN", "Infinity", "-Infinity".
std::string FormatGeneral(double value, int precision);

} // namespace Vorn::Plexa
