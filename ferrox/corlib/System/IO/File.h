// System.IO.File, Directory and Path: static file-system operations on UTF-8 paths.
#pragma once

#include "ferrox/corlib/System/IO/FileStream.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace System::Text {
class Encoding;
}

namespace System::IO {

using StringRef = ferrox::Ref<String>;
using StringArray = ferrox::ArrayRef<ferrox::Ref<String>>;

class File final : public Object {
    FERROX_CLASS(File, Object)
public:
    File() = default;
    static bool Exists(StringRef path);
    static ferrox::ArrayRef<std::uint8_t> ReadAllBytes(StringRef path);
    static void WriteAllBytes(StringRef path, ferrox::ArrayRef<std::uint8_t> bytes);
    // UTF-8; a leading byte-order mark (UTF-8 or UTF-16) selects its encoding and is dropped.
    static StringRef ReadAllText(StringRef path);
    // UTF-8 without a byte-order mark.
    static void WriteAllText(StringRef path, StringRef contents);
    static void AppendAllText(StringRef path, StringRef contents);
    static StringArray ReadAllLines(StringRef path);
    // Deleting a file that does not exist is not an error; a missing folder is.
    static void Delete(StringRef path);
    static void Copy(StringRef source, StringRef destination, bool overwrite);
    static void Move(StringRef source, StringRef destination);
    static ferrox::Ref<FileStream> OpenRead(StringRef path);
    static ferrox::Ref<FileStream> OpenWrite(StringRef path);
    static ferrox::Ref<FileStream> Create(StringRef path);
    static ferrox::Ref<FileStream> Open(StringRef path, FileMode mode);
};

class Directory final : public Object {
    FERROX_CLASS(Directory, Object)
public:
    Directory() = default;
    static bool Exists(StringRef path);
    // Creates the folder and its missing parents; an existing folder is left as it is.
    static void CreateDirectory(StringRef path);
    static void Delete(StringRef path, bool recursive);
    // Full paths (folder + "/" + name), sorted by name. The pattern supports '*' and '?'.
    static StringArray GetFiles(StringRef path);
    static StringArray GetFiles(StringRef path, StringRef searchPattern);
    static StringArray GetDirectories(StringRef path);
    static StringRef GetCurrentDirectory();
};

class Path final : public Object {
    FERROX_CLASS(Path, Object)
public:
    Path() = default;
    static constexpr char16_t DirectorySeparatorChar = u'/';
    static constexpr char16_t AltDirectorySeparatorChar = u'/';
    static StringRef Combine(StringRef path1, StringRef path2);
    static StringRef GetFileName(StringRef path);
    static StringRef GetFileNameWithoutExtension(StringRef path);
    // ".txt", or "" when the name has none.
    static StringRef GetExtension(StringRef path);
    static bool HasExtension(StringRef path);
    // The folder part without the final separator; null for a root or a null path.
    static StringRef GetDirectoryName(StringRef path);
    static StringRef ChangeExtension(StringRef path, StringRef extension);
    static bool IsPathRooted(StringRef path);
    static StringRef GetFullPath(StringRef path);
    // The system's temporary folder, ending in "/".
    static StringRef GetTempPath();
    // A new empty file with a unique name in the temporary folder.
    static StringRef GetTempFileName();
};

void RegisterFileSystemClasses(ferrox::Image& image);

} // namespace System::IO
