// Vorn.ETaggedFiles.ETaggedFile: a remote file kept as a local copy with the ETag of the version
// it holds. Check asks the server (HEAD) for the current ETag and says whether the copy is
// current; Download fetches the file and, once it is complete, replaces the copy and its tag.
// The copy is a plain file at the local path, written whole to a temporary file and renamed over
// it; the tag is "<local path>.tag", written after the copy (a tag "<local path>.etag" left by
// earlier clients is read as well, so their copies stay valid).
#pragma once

#include "DownloadableFiles/DownloadableFiles.h"

namespace Vorn::ETaggedFiles {

using DownloadableFiles::FileStatus;
using DownloadableFiles::Ptr;

class IETaggedFileCheckResult {
public:
    virtual ~IETaggedFileCheckResult() = default;
    virtual FileStatus remoteStatus() = 0;
    virtual bool isCachedLocally() = 0;
    virtual bool isUpToDateLocally() = 0;
};

class ETaggedFileCheckResult final : public IETaggedFileCheckResult {
public:
    ETaggedFileCheckResult(FileStatus remoteStatus, bool isCachedLocally, bool isUpToDateLocally)
        : _remoteStatus(remoteStatus), _isCachedLocally(isCachedLocally),
          _isUpToDateLocally(isUpToDateLocally) {}
    FileStatus remoteStatus() override { return _remoteStatus; }
    bool isCachedLocally() override { return _isCachedLocally; }
    bool isUpToDateLocally() override { return _isUpToDateLocally; }

private:
    FileStatus _remoteStatus;
    bool _isCachedLocally;
    bool _isUpToDateLocally;
};

using CheckOperation = AOps::IFunc<Ptr<IETaggedFileCheckResult>>;

class IETaggedFile {
public:
    virtual ~IETaggedFile() = default;
    virtual std::string url() = 0;
    virtual std::string localPath() = 0;
    virtual Ptr<CheckOperation> Check() = 0;
    virtual Ptr<DownloadableFiles::StreamDownloadOperation> Download() = 0;
    // The local copy's bytes; raises System.IO.IOException when it cannot be read.
    virtual std::vector<std::uint8_t> ReadLocal() = 0;
};

class ETaggedFile final : public IETaggedFile, public std::enable_shared_from_this<ETaggedFile> {
public:
    // Made through std::make_shared: its operations keep it alive.
    ETaggedFile(std::string url, std::string localPath,
                DownloadableFiles::DownloadToStreamFactory downloadToStreamFactory,
                DownloadableFiles::FileCheckFactory checkFactory);
    std::string url() override { return _url; }
    std::string localPath() override { return _localPath; }
    Ptr<CheckOperation> Check() override;
    Ptr<DownloadableFiles::StreamDownloadOperation> Download() override;
    std::vector<std::uint8_t> ReadLocal() override;

    // The stored tag, or none (no tag file, or it cannot be read).
    std::optional<std::string> LocalETag() const;
    Ptr<IETaggedFileCheckResult> CheckResult(const Ptr<DownloadableFiles::IFileCheckResult>& check);
    // Closes the downloaded partial file and puts it in the copy's place, then writes the tag;
    // System.IO.IOException on failure (the partial file is then removed by the download).
    void CacheLocally(DownloadableFiles::FileStream& stream, const std::string& partial,
                      const std::string& eTag);

private:
    const DownloadableFiles::DownloadToStreamFactory _downloadToStreamFactory;
    const DownloadableFiles::FileCheckFactory _checkFactory;
    const std::string _tagPath;
    std::string _url;
    std::string _localPath;
};

// (url, local path) → a new e-tagged file.
using IETaggedFileFactory =
    std::function<Ptr<IETaggedFile>(const std::string& url, const std::string& localPath)>;

// Writes bytes to a temporary file beside path, syncs it and renames it over path.
// System.IO.IOException on failure (path is then unchanged).
void WriteFileWhole(const std::string& path, const std::uint8_t* data, std::size_t size);

} // namespace Vorn::ETaggedFiles
