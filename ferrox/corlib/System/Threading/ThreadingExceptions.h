// Exceptions of System.Threading.
#pragma once

#include "ferrox/runtime/Exception.h"

namespace System::Threading {

// Exit, Wait or Pulse on an object whose lock the caller does not hold.
FERROX_DECLARE_EXCEPTION(SynchronizationLockException, SystemException)
// A thread started twice.
FERROX_DECLARE_EXCEPTION(ThreadStateException, SystemException)

} // namespace System::Threading
