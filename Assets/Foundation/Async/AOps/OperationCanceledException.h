// System.OperationCanceledException: the platform's exception of cancelled operations. The class
// library does not declare it yet; it is declared and registered here until it does.
#pragma once

#include "ferrox/runtime/Exception.h"

namespace System {
FERROX_DECLARE_EXCEPTION(OperationCanceledException, SystemException)
}
