/*
 * Raises the argument exceptions behind the matrix templates' size and bounds checks.
 */
#include "Foundation/Plexa/Collections/Generic/Matrix.h"

#include "ferrox/corlib/System/Exceptions.h"

namespace Vorn::Plexa::Collections::Generic::detail {

void ThrowSizeIsZero() {
    ferrox::RaiseArgument("Size is zero");
}

// Also reached when a block does not fit, or UpdateSize finds no rows.
void ThrowCell() {
    ferrox::corlib::ThrowArgumentOutOfRange("index", "The cell is outside the matrix.");
}

} // namespace Vorn::Plexa::Collections::Generic::detail
