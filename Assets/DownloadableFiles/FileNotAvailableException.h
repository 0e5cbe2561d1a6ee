// Vorn.DownloadableFiles.FileNotAvailableException: the server answered a download with an HTTP
// error status.
#pragma once

#include "ferrox/runtime/Exception.h"

namespace Vorn::DownloadableFiles {
FERROX_DECLARE_EXCEPTION(FileNotAvailableException, System::Exception)
}
