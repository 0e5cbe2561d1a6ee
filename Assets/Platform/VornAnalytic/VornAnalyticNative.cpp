/*
 * Defines the accessor for the slot declared in the header, naming its null twin.
 */
#include "Platform/VornAnalytic/VornAnalyticNative.h"

namespace Vorn::VornAnalytic {

ONDRA_DEFINE_SERVICE_SLOT(VornAnalyticNativeSlot, VornAnalyticNative, NullVornAnalyticNative)

} // namespace Vorn::VornAnalytic
