// The I/O exceptions of System.IO beyond IOException and FileNotFoundException (which the core
// share declares with the other framework exceptions).
#pragma once

#include "ferrox/corlib/System/Exceptions.h"

namespace System::IO {

FERROX_DECLARE_EXCEPTION(DirectoryNotFoundException, IOException)
FERROX_DECLARE_EXCEPTION(EndOfStreamException, IOException)

void RegisterIOExceptionClasses(ferrox::Image& image);

// Raises the exception matching errno after a failed file operation on `path`.
[[noreturn]] void RaiseIOError(int error, std::string_view what, std::string_view path);

} // namespace System::IO
