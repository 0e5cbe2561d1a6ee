/*
 * Registers two I/O exception classes and maps errno values from failed file calls to exceptions.
 * ENOENT becomes a missing-file or missing-folder exception, and other errors become IOException.
 */
#include "ferrox/corlib/System/IO/IOException.h"

#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace System::IO {

FERROX_DESCRIBE(DirectoryNotFoundException) {}
FERROX_DESCRIBE(EndOfStreamException) {}

void RegisterIOExceptionClasses(ferrox::Image& image) {
    ferrox::RegisterClass<DirectoryNotFoundException>(image, "System.IO");
    ferrox::RegisterClass<EndOfStreamException>(image, "System.IO");
}

void RaiseIOError(int error, std::string_view what, std::string_view path) {
    // Used by the last branch only, giving for example "Could not write 'a.txt': " followed by the
    // system's error text.
    std::string message =
        std::string(what) + " '" + std::string(path) + "': " + std::strerror(error);
    // ENOENT alone can't tell a missing file from a missing folder, so the caller's wording in
    // `what` decides.
    if (error == ENOENT) {
        // A missing parent folder is a directory error; a missing file a file error.
        if (what.find("directory missing") != std::string_view::npos)
            ferrox::Throw<DirectoryNotFoundException>("Could not find a part of the path '" +
                                                      std::string(path) + "'.");
        ferrox::Throw<FileNotFoundException>("Could not find file '" + std::string(path) + "'.");
    }
    if (error == EACCES || error == EPERM)
        ferrox::Throw<IOException>("Access to the path '" + std::string(path) + "' is denied.");
    ferrox::Throw<IOException>(message);
}

} // namespace System::IO
