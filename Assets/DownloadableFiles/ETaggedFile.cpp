#include "DownloadableFiles/ETaggedFile.h"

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
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Vorn::ETaggedFiles {

namespace {

[[noreturn]] void ThrowFileError(const std::string& message) {
    ferrox::Throw<System::IO::IOException>(message);
}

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

} // namespace

void WriteFileWhole(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::error_code code;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, code); // a failure shows at the open
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        ThrowFileError("Cannot write " + path + ": " + std::strerror(errno));
    bool ok = true;
    for (std::size_t done = 0; ok && done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    const int error = ok ? 0 : errno;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int cause = error ? error : errno;
        ::unlink(temp.c_str());
        ThrowFileError("Cannot write " + path + ": " + std::strerror(cause));
    }
}

ETaggedFile::ETaggedFile(std::string url, std::string localPath,
                         DownloadableFiles::DownloadToStreamFactory downloadToStreamFactory,
                         DownloadableFiles::FileCheckFactory checkFactory)
    : _downloadToStreamFactory(std::move(downloadToStreamFactory)),
      _checkFactory(std::move(checkFactory)), _tagPath(localPath + ".tag"), _url(std::move(url)),
      _localPath(std::move(localPath)) {}

std::optional<std::string> ETaggedFile::LocalETag() const {
    if (auto tag = ReadWholeText(_tagPath))
        return tag;
    // Earlier clients kept the tag, with a line end, beside the copy under this name.
    if (auto tag = ReadWholeText(_localPath + ".etag")) {
        while (!tag->empty() && (tag->back() == '\n' || tag->back() == '\r'))
            tag->pop_back();
        if (!tag->empty())
            return tag;
    }
    return std::nullopt;
}

Ptr<IETaggedFileCheckResult>
ETaggedFile::CheckResult(const Ptr<DownloadableFiles::IFileCheckResult>& check) {
    const std::optional<std::string> localTag = LocalETag();
    const bool cached = localTag && IsRegularFile(_localPath);
    const FileStatus remote = check->onlineStatus();
    const std::optional<std::string> remoteTag = check->eTag();
    const bool upToDate =
        remote == FileStatus::Available && cached && remoteTag && *remoteTag == *localTag;
    return std::make_shared<ETaggedFileCheckResult>(remote, cached, upToDate);
}

Ptr<CheckOperation> ETaggedFile::Check() {
    Ptr<DownloadableFiles::FileCheckOperation> check = _checkFactory(_url);
    using T = DownloadableFiles::FileCheckOperation;
    Ptr<ETaggedFile> self = shared_from_this();
    return AOps::Transformation::ToFunc(
        check, [self](const Ptr<T>& o) { return self->CheckResult(o->result()); });
}

Ptr<DownloadableFiles::StreamDownloadOperation> ETaggedFile::Download() {
    auto download = _downloadToStreamFactory(
        _url, [] { return std::make_shared<DownloadableFiles::MemoryStream>(); });
    using T = DownloadableFiles::StreamDownloadOperation;
    Ptr<ETaggedFile> self = shared_from_this();
    return AOps::Transformation::ToFunc(
        download, [](const Ptr<T>& o) { return o->progress(); },
        [self](const Ptr<T>& o) {
            Ptr<DownloadableFiles::IDownloadToStreamResult> result = o->result();
            Ptr<DownloadableFiles::Stream> stream = result->downloadedData();
            struct Disposer {
                DownloadableFiles::Stream* s;
                ~Disposer() {
                    if (s)
                        s->Dispose();
                }
            } disposer{stream.get()};
            self->CacheLocally(*stream, result->eTag().value_or(""));
            return result;
        });
}

void ETaggedFile::CacheLocally(DownloadableFiles::Stream& stream, const std::string& eTag) {
    stream.SeekToBegin();
    const std::int64_t length = stream.Length();
    if (length < 0 || length > std::numeric_limits<std::int32_t>::max())
        ferrox::corlib::ThrowOverflow("The downloaded file is too large to keep");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    std::size_t read = 0;
    while (read < bytes.size()) {
        const std::size_t n = stream.Read(bytes.data() + read, bytes.size() - read);
        if (n == 0)
            break;
        read += n;
    }
    if (read != bytes.size())
        ThrowFileError("Cannot read the downloaded data of " + _url);
    // The copy first, the tag second: a failure between them leaves a tag that no longer
    // matches the server's.
    WriteFileWhole(_localPath, bytes.data(), bytes.size());
    WriteFileWhole(_tagPath, reinterpret_cast<const std::uint8_t*>(eTag.data()), eTag.size());
    std::remove((_localPath + ".etag").c_str());
}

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
