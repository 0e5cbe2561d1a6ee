/*
 * Implements file, directory and path operations for a POSIX system. File contents go through
 * FileStream, while deleting, copying, moving and listing call std::filesystem or the C library
 * and turn their error codes into exceptions. PathText validates a path before those operations,
 * whereas the Exists checks answer false for a null or empty one. The purely textual path
 * functions work on UTF-16 views, treat '/' as the sole separator and touch no file. No state is
 * kept between calls, so an answer about the disk holds only for the moment it was given.
 */
#include "ferrox/corlib/System/IO/File.h"

#include "ferrox/corlib/System/IO/IOException.h"
#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/corlib/System/Text/Encoding.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fnmatch.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace System::IO {

namespace {

// The parameter name goes to RequireUtf8, so callers with two paths can tell them apart in errors.
std::string PathText(const StringRef& path, const char* param = "path") {
    std::string text = ferrox::corlib::RequireUtf8(path.Get(), param);
    if (text.empty())
        ferrox::RaiseArgument("Empty path name is not legal.");
    // An embedded NUL would end the C string early, and the system call would act on a shorter
    // path.
    if (text.find('\0') != std::string::npos)
        ferrox::RaiseArgument("Illegal characters in path.");
    return text;
}

// Passes on the numeric code alone, which for file system calls on POSIX is an errno value.
[[noreturn]] void RaiseFs(const std::error_code& error, std::string_view what,
                          const std::string& path) {
    RaiseIOError(error.value(), what, path);
}

StringArray ToArray(const std::vector<std::string>& items) {
    StringArray array = StringArray::New(static_cast<std::int32_t>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i)
        array[static_cast<std::int32_t>(i)] = ferrox::NewString(items[i]);
    return array;
}

// Returns the sorted full paths of the direct children. The flag selects either directories or
// everything else, and a null pattern accepts all names.
std::vector<std::string> List(const StringRef& path, const char* pattern, bool directories) {
    std::string folder = PathText(path);
    std::error_code error;
    if (!fs::is_directory(folder, error))
        ferrox::Throw<DirectoryNotFoundException>("Could not find a part of the path '" + folder +
                                                  "'.");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::error_code statError;
        // Uses its own error code, so an entry that cannot be examined does not make the whole
        // listing fail. Such an entry counts as not being a directory.
        if (entry.is_directory(statError) != directories)
            continue;
        std::string name = entry.path().filename().string();
        // Shell matching with no flags is case-sensitive and lets '*' match a leading dot. The
        // pattern "*.*" matches only names that contain a dot.
        if (pattern && fnmatch(pattern, name.c_str(), 0) != 0)
            continue;
        names.push_back(name);
    }
    if (error)
        RaiseFs(error, "Could not list the directory", folder);
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    // Avoids a doubled slash: both "logs" and "logs/" give "logs/a.txt".
    std::string prefix = folder.back() == '/' ? folder : folder + "/";
    for (std::string& name : names)
        name = prefix + name;
    return names;
}

// Maps a null string to an empty view, which lets the text writers accept null contents.
std::u16string_view View(const StringRef& text) {
    return text ? text->View() : std::u16string_view();
}

// Index of the file name inside a path (after the last separator).
std::size_t NameStart(std::u16string_view path) {
    // A path ending in '/' yields its own length, so its file name is empty.
    std::size_t slash = path.find_last_of(u'/');
    return slash == std::u16string_view::npos ? 0 : slash + 1;
}

// Index of the extension's dot in a path, or npos.
std::size_t ExtensionDot(std::u16string_view path) {
    // A dot counts only inside the file name and not at its end: "a.b/c" and "name." have no
    // extension, while ".profile" is all extension.
    std::size_t dot = path.find_last_of(u'.');
    if (dot == std::u16string_view::npos || dot < NameStart(path) || dot + 1 == path.size())
        return std::u16string_view::npos;
    return dot;
}

} // namespace

// --- File ------------------------------------------------------------------------------------

bool File::Exists(StringRef path) {
    if (!path || path->GetLength() == 0)
        return false;
    // The error code overload keeps failures from throwing; they come out as false. Directories
    // also give false.
    std::error_code error;
    return fs::is_regular_file(path->ToUtf8(), error);
}

ferrox::ArrayRef<std::uint8_t> File::ReadAllBytes(StringRef path) {
    auto stream = ferrox::New<FileStream>(path, FileMode::Open, FileAccess::Read);
    // The reported length is only a first guess for the buffer; the loop runs until a read returns
    // 0.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(stream->get_Length()));
    std::size_t done = 0;
    for (;;) {
        // Keeps room for another read, because only a read with space left can reveal the end. A
        // 10-byte file fills the buffer, grows it to 4106, reads 0 and is trimmed back to 10.
        if (done == data.size())
            data.resize(data.size() + 4096);
        std::int32_t n = stream->ReadSpan(std::span(data).subspan(done));
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    stream->Close();
    data.resize(done);
    return ferrox::corlib::NewBytes(data);
}

void File::WriteAllBytes(StringRef path, ferrox::ArrayRef<std::uint8_t> bytes) {
    // Checked before the file is opened, so a null array does not touch an existing file.
    if (!bytes)
        ferrox::corlib::RaiseArgumentNull("bytes");
    auto stream = ferrox::New<FileStream>(path, FileMode::Create, FileAccess::Write);
    stream->WriteSpan(ferrox::corlib::BytesOf(bytes.Get()));
    stream->Close();
}

StringRef File::ReadAllText(StringRef path) {
    auto bytes = ReadAllBytes(path);
    auto data = ferrox::corlib::BytesOf(bytes.Get());
    // A byte order mark selects the decoder and is left out of the text: EF BB BF means UTF-8, FF
    // FE little-endian and FE FF big-endian UTF-16. Without a mark the data is taken as UTF-8.
    if (data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        return ferrox::NewStringUtf16(Text::Encoding::get_UTF8()->Decode(data.subspan(3)));
    if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE)
        return ferrox::NewStringUtf16(Text::Encoding::get_Unicode()->Decode(data.subspan(2)));
    if (data.size() >= 2 && data[0] == 0xFE && data[1] == 0xFF)
        return ferrox::NewStringUtf16(
            Text::Encoding::get_BigEndianUnicode()->Decode(data.subspan(2)));
    return ferrox::NewStringUtf16(Text::Encoding::get_UTF8()->Decode(data));
}

void File::WriteAllText(StringRef path, StringRef contents) {
    // Encoding comes before opening, so a failure here leaves the file as it was.
    std::string text = Text::Encoding::get_UTF8()->Encode(View(contents));
    auto stream = ferrox::New<FileStream>(path, FileMode::Create, FileAccess::Write);
    stream->WriteSpan({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    stream->Close();
}

void File::AppendAllText(StringRef path, StringRef contents) {
    std::string text = Text::Encoding::get_UTF8()->Encode(View(contents));
    auto stream = ferrox::New<FileStream>(path, FileMode::Append, FileAccess::Write);
    stream->WriteSpan({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    stream->Close();
}

StringArray File::ReadAllLines(StringRef path) {
    StringRef text = ReadAllText(path);
    // A view into text, which must stay alive until the loop is done.
    std::u16string_view rest = text->View();
    std::vector<StringRef> refs;
    // A final line break adds no empty line: "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives
    // three lines.
    while (!rest.empty()) {
        std::size_t end = rest.find_first_of(u"\r\n");
        refs.push_back(ferrox::NewStringUtf16(rest.substr(0, end)));
        if (end == std::u16string_view::npos)
            break;
        // A carriage return followed by a line feed is one break; either character alone is one
        // too.
        std::size_t skip =
            rest[end] == u'\r' && end + 1 < rest.size() && rest[end + 1] == u'\n' ? 2 : 1;
        rest.remove_prefix(end + skip);
    }
    StringArray array = StringArray::New(static_cast<std::int32_t>(refs.size()));
    for (std::size_t i = 0; i < refs.size(); ++i)
        array[static_cast<std::int32_t>(i)] = refs[i];
    return array;
}

void File::Delete(StringRef path) {
    std::string name = PathText(path);
    if (::unlink(name.c_str()) == 0)
        return;
    // A missing file is not an error, but a missing folder on the way to it is, as checked below.
    if (errno != ENOENT)
        RaiseIOError(errno, "Could not delete", name);
    {
        std::error_code error;
        fs::path parent = fs::path(name).parent_path();
        // A bare file name has an empty parent, meaning the current directory, and needs no check.
        if (!parent.empty() && !fs::is_directory(parent, error))
            ferrox::Throw<DirectoryNotFoundException>("Could not find a part of the path '" + name +
                                                      "'.");
    }
}

void File::Copy(StringRef source, StringRef destination, bool overwrite) {
    std::string from = PathText(source, "sourceFileName");
    std::string to = PathText(destination, "destFileName");
    std::error_code error;
    if (!fs::is_regular_file(from, error))
        ferrox::Throw<FileNotFoundException>("Could not find file '" + from + "'.");
    // The overwrite rule is settled here, which is why the copy itself can always ask to
    // overwrite.
    if (!overwrite && fs::exists(to, error))
        ferrox::Throw<IOException>("The file '" + to + "' already exists.");
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error)
        RaiseFs(error, "Could not copy to (directory missing)", to);
}

void File::Move(StringRef source, StringRef destination) {
    std::string from = PathText(source, "sourceFileName");
    std::string to = PathText(destination, "destFileName");
    std::error_code error;
    if (!fs::is_regular_file(from, error))
        ferrox::Throw<FileNotFoundException>("Could not find file '" + from + "'.");
    // Needed because a POSIX rename silently replaces an existing file.
    if (fs::exists(to, error))
        ferrox::Throw<IOException>("Cannot create a file when that file already exists.");
    fs::rename(from, to, error);
    if (error)
        RaiseFs(error, "Could not move to (directory missing)", to);
}

ferrox::Ref<FileStream> File::OpenRead(StringRef path) {
    return ferrox::New<FileStream>(path, FileMode::Open, FileAccess::Read);
}
// Opens with OpenOrCreate rather than Create, so existing contents are not discarded up front.
ferrox::Ref<FileStream> File::OpenWrite(StringRef path) {
    return ferrox::New<FileStream>(path, FileMode::OpenOrCreate, FileAccess::Write);
}
ferrox::Ref<FileStream> File::Create(StringRef path) {
    return ferrox::New<FileStream>(path, FileMode::Create, FileAccess::ReadWrite);
}
ferrox::Ref<FileStream> File::Open(StringRef path, FileMode mode) {
    return ferrox::New<FileStream>(path, mode);
}

// --- Directory -------------------------------------------------------------------------------

bool Directory::Exists(StringRef path) {
    if (!path || path->GetLength() == 0)
        return false;
    std::error_code error;
    return fs::is_directory(path->ToUtf8(), error);
}

void Directory::CreateDirectory(StringRef path) {
    std::string name = PathText(path);
    std::error_code error;
    fs::create_directories(name, error);
    // An existing directory is accepted, since create_directories reports no error for it. A name
    // taken by an ordinary file ends in the exception.
    if (error || !fs::is_directory(name, error))
        ferrox::Throw<IOException>("Could not create the directory '" + name + "'.");
}

void Directory::Delete(StringRef path, bool recursive) {
    std::string name = PathText(path);
    std::error_code error;
    if (!fs::is_directory(name, error))
        ferrox::Throw<DirectoryNotFoundException>("Could not find a part of the path '" + name +
                                                  "'.");
    // The recursive form removes the whole tree; the other one refuses a directory that has
    // entries.
    if (recursive)
        fs::remove_all(name, error);
    else if (!fs::is_empty(name, error))
        ferrox::Throw<IOException>("The directory is not empty: '" + name + "'.");
    else
        fs::remove(name, error);
    if (error)
        RaiseFs(error, "Could not delete the directory", name);
}

StringArray Directory::GetFiles(StringRef path) {
    return ToArray(List(path, nullptr, false));
}

StringArray Directory::GetFiles(StringRef path, StringRef searchPattern) {
    std::string pattern = ferrox::corlib::RequireUtf8(searchPattern.Get(), "searchPattern");
    return ToArray(List(path, pattern.c_str(), false));
}

StringArray Directory::GetDirectories(StringRef path) {
    return ToArray(List(path, nullptr, true));
}

StringRef Directory::GetCurrentDirectory() {
    std::error_code error;
    // On failure current_path returns an empty path, so the result is an empty string.
    return ferrox::NewString(fs::current_path(error).string());
}

// --- Path ------------------------------------------------------------------------------------

StringRef Path::Combine(StringRef path1, StringRef path2) {
    if (!path1)
        ferrox::corlib::RaiseArgumentNull("path1");
    if (!path2)
        ferrox::corlib::RaiseArgumentNull("path2");
    std::u16string_view a = path1->View(), b = path2->View();
    // An empty part returns the other string unchanged. A rooted second path replaces the first:
    // "a" with "/b" gives "/b", while "a" or "a/" with "b" gives "a/b".
    if (b.empty())
        return path1;
    if (a.empty() || b.front() == u'/')
        return path2;
    std::u16string joined(a);
    if (joined.back() != u'/')
        joined += u'/';
    joined += b;
    return ferrox::NewStringUtf16(joined);
}

StringRef Path::GetFileName(StringRef path) {
    if (!path)
        return {};
    std::u16string_view view = path->View();
    return ferrox::NewStringUtf16(view.substr(NameStart(view)));
}

StringRef Path::GetFileNameWithoutExtension(StringRef path) {
    if (!path)
        return {};
    std::u16string_view view = path->View();
    std::size_t start = NameStart(view);
    // Searches for the dot itself instead of using ExtensionDot, which ignores a trailing dot;
    // "name." thus becomes "name". Only the last dot counts, so "a.tar.gz" becomes "a.tar".
    std::size_t dot = view.find_last_of(u'.');
    std::size_t end = dot == std::u16string_view::npos || dot < start ? view.size() : dot;
    return ferrox::NewStringUtf16(view.substr(start, end - start));
}

StringRef Path::GetExtension(StringRef path) {
    if (!path)
        return {};
    std::u16string_view view = path->View();
    std::size_t dot = ExtensionDot(view);
    // The result includes the dot. A null path gives null, but a path without an extension gives
    // an empty string.
    return dot == std::u16string_view::npos ? ferrox::EmptyString()
                                            : ferrox::NewStringUtf16(view.substr(dot));
}

bool Path::HasExtension(StringRef path) {
    return path && ExtensionDot(path->View()) != std::u16string_view::npos;
}

StringRef Path::GetDirectoryName(StringRef path) {
    if (!path)
        return {};
    std::u16string_view view = path->View();
    if (view.empty())
        ferrox::RaiseArgument("The path is not of a legal form.");
    // No slash gives an empty string, and a path made only of slashes gives null.
    std::size_t slash = view.find_last_of(u'/');
    if (slash == std::u16string_view::npos)
        return ferrox::EmptyString();
    if (view.find_first_not_of(u'/') == std::u16string_view::npos)
        return {}; // the root has no folder
    std::u16string_view folder = view.substr(0, slash);
    // Drops repeated separators, so "a//b" gives "a", but stops at one character to keep a root of
    // "/".
    while (folder.size() > 1 && folder.back() == u'/')
        folder.remove_suffix(1);
    // For "/file" nothing precedes the slash, and the folder is the root itself.
    return ferrox::NewStringUtf16(folder.empty() ? std::u16string_view(u"/") : folder);
}

StringRef Path::ChangeExtension(StringRef path, StringRef extension) {
    if (!path)
        return {};
    std::u16string_view view = path->View();
    std::size_t dot = view.find_last_of(u'.');
    std::u16string text(
        dot == std::u16string_view::npos || dot < NameStart(view) ? view : view.substr(0, dot));
    // Null removes the extension, while an empty string leaves a bare dot: "a.txt" becomes "a" or
    // "a.". Both "md" and ".md" give "a.md".
    if (extension) {
        std::u16string_view ext = extension->View();
        if (ext.empty() || ext.front() != u'.')
            text += u'.';
        text += ext;
    }
    return ferrox::NewStringUtf16(text);
}

bool Path::IsPathRooted(StringRef path) {
    return path && path->GetLength() > 0 && path->View().front() == u'/';
}

StringRef Path::GetFullPath(StringRef path) {
    std::string name = PathText(path);
    std::error_code error;
    // Resolves against the current directory and folds "." and ".." as text only. The path need
    // not exist, and symbolic links are not followed.
    return ferrox::NewString(fs::absolute(name, error).lexically_normal().string());
}

StringRef Path::GetTempPath() {
    const char* folder = std::getenv("TMPDIR");
    // An unset and an empty variable both fall back to "/tmp", so back() below has a character to
    // look at.
    std::string text = folder && *folder ? folder : "/tmp";
    if (text.back() != '/')
        text += '/';
    return ferrox::NewString(text);
}

StringRef Path::GetTempFileName() {
    std::string pattern = ferrox::ToUtf8(GetTempPath().Get()) + "tmpXXXXXX";
    // mkstemp replaces the X characters in place and creates the file, hence the writable buffer.
    // Closing the descriptor leaves the empty file behind to hold the name, and removing it is up
    // to the caller.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        RaiseIOError(errno, "Could not create a temporary file in", pattern);
    ::close(fd);
    return ferrox::NewString(pattern);
}

FERROX_DESCRIBE(File) {
    // Sealed together with abstract is how .NET metadata marks a static class, one that can be
    // neither created nor derived from.
    builder.AddFlags(ferrox::kClassSealed | ferrox::kClassAbstract);
    FERROX_METHOD(builder, Exists);
    FERROX_METHOD(builder, ReadAllBytes);
    FERROX_METHOD(builder, WriteAllBytes);
    FERROX_METHOD(builder, ReadAllText);
    FERROX_METHOD(builder, WriteAllText);
    FERROX_METHOD(builder, Delete);
}

FERROX_DESCRIBE(Directory) {
    builder.AddFlags(ferrox::kClassSealed | ferrox::kClassAbstract);
    FERROX_METHOD(builder, Exists);
    FERROX_METHOD(builder, CreateDirectory);
    FERROX_METHOD(builder, Delete);
}

FERROX_DESCRIBE(Path) {
    builder.AddFlags(ferrox::kClassSealed | ferrox::kClassAbstract);
    FERROX_METHOD(builder, Combine);
    FERROX_METHOD(builder, GetFileName);
    FERROX_METHOD(builder, GetExtension);
    FERROX_METHOD(builder, GetDirectoryName);
}

void RegisterFileSystemClasses(ferrox::Image& image) {
    ferrox::RegisterClass<File>(image, "System.IO");
    ferrox::RegisterClass<Directory>(image, "System.IO");
    ferrox::RegisterClass<Path>(image, "System.IO");
}

} // namespace System::IO
