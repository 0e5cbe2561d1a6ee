/*
 * Keeps a local copy of a remote file together with the server's ETag, stored beside it in a
 * ".tag" file. A check compares the stored tag with the one the server reports; a download streams
 * into a partial file, which replaces the copy once complete, and then the tag is rewritten. Both
 * new files are synced and renamed into place, so a reader meets either the old content or the
 * new, not a half-written file. The copy must be in place before its tag is written.
 */
#include "DownloadableFiles/ETaggedFile.h"

#include "Foundation/Async/AOps/Catching.h"
#include "Foundation/Async/AOps/Transformation.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ios>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Vorn::ETaggedFiles {

namespace {

[[noreturn]] void ThrowFileError(const std::string& message) {
    ferrox::Throw<System::IO::IOException>(message);
}

// Gives nullopt when the file cannot be opened or read, which callers must tell apart from an
// existing file with no bytes. Binary mode keeps the text exact, since tags are compared byte for
// byte.
std::optional<std::string> ReadWholeText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (in.bad())
        return std::nullopt;
    return text;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Makes a rename into the folder last through a power cut; a folder that cannot be opened or
// synced (some file systems refuse) leaves the rename as durable as the system makes it.
void SyncFolderOf(const std::string& path) {
    // A bare file name such as "data.bin" has no parent path; its folder is the working directory.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// Writes a temporary file, syncs it and renames it over the path, so a failure before the rename
// leaves the earlier file untouched. With size 0 the write loop is skipped and an empty file
// results.
void WriteFileWhole(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::error_code code;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, code); // a failure shows at the open
    // The temporary file lies in the target's folder because rename cannot cross file systems.
    // mkstemp replaces the X's in place, so temp then holds the real name.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        ThrowFileError("Cannot write " + path + ": " + std::strerror(errno));
    bool ok = true;
    for (std::size_t done = 0; ok && done < size;) {
        // One write may take only part of the data: of 10 bytes it may take 4, and the next round
        // offers the remaining 6. An interrupted call is simply repeated.
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // Saved now because the close below may change errno; 0 means the loop succeeded and any
    // failure comes from a later step.
    const int error = ok ? 0 : errno;
    ok = ok && ::fsync(fd) == 0;
    // The close stands first so that it runs even when ok is already false; the other way round,
    // the short circuit would leave the descriptor open.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        // Must be read before unlink, which can set errno itself.
        const int cause = error ? error : errno;
        ::unlink(temp.c_str());
        ThrowFileError("Cannot write " + path + ": " + std::strerror(cause));
    }
    SyncFolderOf(path);
}

// The tag path is built from localPath before that parameter is moved away. Members are
// initialised in the order the class declares them, so _tagPath has to stay declared ahead of
// _localPath.
ETaggedFile::ETaggedFile(std::string url, std::string localPath,
                         DownloadableFiles::DownloadToStreamFactory downloadToStreamFactory,
                         DownloadableFiles::FileCheckFactory checkFactory)
    : _downloadToStreamFactory(std::move(downloadToStreamFactory)),
      _checkFactory(std::move(checkFactory)), _tagPath(localPath + ".tag"), _url(std::move(url)),
      _localPath(std::move(localPath)) {}

std::optional<std::string> ETaggedFile::LocalETag() const {
    return ReadWholeText(_tagPath);
}

Ptr<IETaggedFileCheckResult>
ETaggedFile::CheckResult(const Ptr<DownloadableFiles::IFileCheckResult>& check) {
    const std::optional<std::string> localTag = LocalETag();
    // A tag whose copy has been deleted does not count as cached, so it cannot make the file look
    // up to date.
    const bool cached = localTag && IsRegularFile(_localPath);
    const FileStatus remote = check->onlineStatus();
    const std::optional<std::string> remoteTag = check->eTag();
    // Needs an answer from the server and two equal tags. Offline, with a good copy on disk, the
    // result is cached but not up to date; a server that sends no tag also never gives up to date.
    const bool upToDate =
        remote == FileStatus::Available && cached && remoteTag && *remoteTag == *localTag;
    return std::make_shared<ETaggedFileCheckResult>(remote, cached, upToDate);
}

Ptr<CheckOperation> ETaggedFile::Check() {
    Ptr<DownloadableFiles::FileCheckOperation> check = _checkFactory(_url);
    using T = DownloadableFiles::FileCheckOperation;
    // The captured pointer keeps this object alive until the operation ends. shared_from_this
    // needs the object to be owned by a shared_ptr already. The local tag is read when the check's
    // result is transformed, not when the check starts.
    Ptr<ETaggedFile> self = shared_from_this();
    return AOps::Transformation::ToFunc(
        check, [self](const Ptr<T>& o) { return self->CheckResult(o->result()); });
}

Ptr<DownloadableFiles::StreamDownloadOperation> ETaggedFile::Download() {
    // The bytes go straight to a partial file beside the copy, not into memory: the copy may
    // be large, and the transport allows up to 2 GiB. The partial file takes the copy's place
    // only once the download is complete.
    thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%016llx.part",
                  static_cast<unsigned long long>(random()));
    // The random 64-bit suffix keeps two downloads of the same file from writing into one partial
    // file.
    const std::string partial = _localPath + suffix;
    // A slot shared by the three callbacks below: the factory fills it, completion and failure
    // read it. It stays null if the factory never ran or could not open the file.
    auto file = std::make_shared<Ptr<DownloadableFiles::FileStream>>();
    DownloadableFiles::StreamFactory streams = [partial, file]() -> Ptr<DownloadableFiles::Stream> {
        std::error_code code;
        const std::filesystem::path folder = std::filesystem::path(partial).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder, code); // a failure shows at the open
        *file = std::make_shared<DownloadableFiles::FileStream>(partial);
        return *file;
    };
    auto download = _downloadToStreamFactory(_url, streams);
    using T = DownloadableFiles::StreamDownloadOperation;
    Ptr<ETaggedFile> self = shared_from_this();
    auto transformed = AOps::Transformation::ToFunc(
        download, [](const Ptr<T>& o) { return o->progress(); },
        [self, partial, file](const Ptr<T>& o) {
            Ptr<DownloadableFiles::IDownloadToStreamResult> result = o->result();
            if (!*file)
                ThrowFileError("No data was downloaded for " + self->_url);
            // Runs inside the transformation, so an error while storing the file fails the whole
            // operation and reaches the clean-up handler below.
            self->CacheLocally(**file, partial, result->eTag().value_or(""));
            return result;
        });
    // A failed or cancelled download leaves neither its partial file nor an open stream.
    return AOps::Catching::Catch(transformed)
        ->OnRethrow<System::Exception>([partial, file](ferrox::Ref<System::Exception> e) {
            if (*file)
                (*file)->Dispose();
            // If the error came after the rename, for instance while writing the tag, the partial
            // name no longer exists; this call then does nothing and the new copy stays.
            std::remove(partial.c_str());
            return AOps::Error(e.Get());
        })
        ->Done();
}

void ETaggedFile::CacheLocally(DownloadableFiles::FileStream& stream, const std::string& partial,
                               const std::string& eTag) {
    // Taken while the stream is still open. The limit is 2147483647 bytes, one less than the
    // transport's default cap of 2 GiB, so a body of exactly 2 GiB passes there and is refused
    // here.
    const std::int64_t length = stream.Length();
    if (length < 0 || length > std::numeric_limits<std::int32_t>::max())
        ferrox::corlib::ThrowOverflow("The downloaded file is too large to keep");
    // Has to come before the rename: write errors surface only here, and a truncated file must not
    // replace a good copy.
    stream.Close(); // synced to the disk; raises System.IO.IOException when a write failed
    // The copy first, the tag second: a failure between them leaves a tag that no longer
    // matches the server's.
    if (std::rename(partial.c_str(), _localPath.c_str()) != 0)
        ThrowFileError("Cannot write " + _localPath + ": " + std::strerror(errno));
    SyncFolderOf(_localPath);
    // Written only after the copy's rename has been synced. With the opposite order, a failure in
    // between could pair the new tag with the old copy, and later checks would call it up to date.
    WriteFileWhole(_tagPath, reinterpret_cast<const std::uint8_t*>(eTag.data()), eTag.size());
}

// Loads the whole copy into memory without looking at the tag. Unlike LocalETag, a missing or
// unreadable file raises System.IO.IOException here.
std::vector<std::uint8_t> ETaggedFile::ReadLocal() {
    std::ifstream in(_localPath, std::ios::binary);
    if (!in)
        ThrowFileError("Cannot read " + _localPath);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad())
        ThrowFileError("Cannot read " + _localPath);
    return bytes;
}

} // namespace Vorn::ETaggedFiles
