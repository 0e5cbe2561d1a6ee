// Vorn.DownloadableFiles: the plain-HTTP file transport of content delivery. A file check (HEAD:
// does the file exist, its size and ETag), a download into a stream (GET, with progress) and a
// download into a file. Requests run on a small pool of worker threads (libcurl, time-outs, no
// redirects, no keep-alive, TLS verified); their operations finish on the main thread through the
// main-thread callback pump. Every request carries a fresh cache-busting "ref" parameter.
#pragma once

#include "Foundation/Async/AOps/CallbackPump.h"
#include "Foundation/Async/AOps/Operations.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Vorn::DownloadableFiles {

using AOps::Ptr;

enum class FileStatus : std::int32_t { NoConnection = 0, NotAvailable = 1, Available = 2 };

// The target of a download. Writes from the worker and cancellation from the caller serialise on
// Lock(); the caller reads the stream once the download has finished.
class Stream {
public:
    virtual ~Stream() = default;
    virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
    virtual void SeekToBegin() = 0;
    virtual std::int64_t Length() = 0;
    // Reads up to size bytes at the current position; the count read.
    virtual std::size_t Read(std::uint8_t* data, std::size_t size) = 0;
    // Closes the stream; later writes are dropped. A second call does nothing.
    virtual void Dispose() = 0;
    std::mutex& Lock() { return m_Lock; }

private:
    std::mutex m_Lock;
};

class MemoryStream final : public Stream {
public:
    void Write(const std::uint8_t* data, std::size_t size) override;
    void SeekToBegin() override { m_Position = 0; }
    std::int64_t Length() override { return static_cast<std::int64_t>(m_Bytes.size()); }
    std::size_t Read(std::uint8_t* data, std::size_t size) override;
    void Dispose() override { m_Disposed = true; }
    bool Disposed() const { return m_Disposed; }
    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<std::uint8_t> m_Bytes;
    std::size_t m_Position = 0;
    bool m_Disposed = false;
};

// A file opened for writing (created or truncated); write errors are kept and raised by Close.
class FileStream final : public Stream {
public:
    explicit FileStream(const std::string& path); // raises System.IO.IOException when it cannot
    ~FileStream() override;
    void Write(const std::uint8_t* data, std::size_t size) override;
    void SeekToBegin() override;
    std::int64_t Length() override;
    std::size_t Read(std::uint8_t* data, std::size_t size) override;
    void Dispose() override;
    // Flushes, syncs to the disk and closes; raises System.IO.IOException when a write, the sync
    // or the close failed.
    void Close();

private:
    std::FILE* m_File = nullptr;
    std::string m_Path;
    bool m_Failed = false;
};

class IFileCheckResult {
public:
    virtual ~IFileCheckResult() = default;
    virtual FileStatus onlineStatus() = 0;
    virtual std::optional<std::int64_t> size() = 0;
    virtual std::optional<std::string> eTag() = 0;
};
class IDownloadProgress {
public:
    virtual ~IDownloadProgress() = default;
    virtual std::int64_t bytesDownloaded() = 0;
    virtual std::optional<std::int64_t> bytesToDownload() = 0;
};
class IDownloadResult {
public:
    virtual ~IDownloadResult() = default;
    virtual std::optional<std::int64_t> size() = 0;
    virtual std::optional<std::string> eTag() = 0;
};
class IDownloadToStreamResult : public virtual IDownloadResult {
public:
    virtual Ptr<Stream> downloadedData() = 0;
};
class IDownloadToFileResult : public virtual IDownloadResult {
public:
    virtual std::string filePath() = 0;
};

class FileCheckResult final : public IFileCheckResult {
public:
    FileCheckResult(FileStatus status, std::optional<std::int64_t> size,
                    std::optional<std::string> eTag)
        : _onlineStatus(status), _size(size), _eTag(std::move(eTag)) {}
    FileStatus onlineStatus() override { return _onlineStatus; }
    std::optional<std::int64_t> size() override { return _size; }
    std::optional<std::string> eTag() override { return _eTag; }

private:
    FileStatus _onlineStatus;
    std::optional<std::int64_t> _size;
    std::optional<std::string> _eTag;
};
class WebRequestDownloadResult final : public IDownloadToStreamResult {
public:
    WebRequestDownloadResult(Ptr<Stream> data, std::optional<std::int64_t> size,
                             std::optional<std::string> eTag)
        : _downloadedData(std::move(data)), _size(size), _eTag(std::move(eTag)) {}
    Ptr<Stream> downloadedData() override { return _downloadedData; }
    std::optional<std::int64_t> size() override { return _size; }
    std::optional<std::string> eTag() override { return _eTag; }

private:
    Ptr<Stream> _downloadedData;
    std::optional<std::int64_t> _size;
    std::optional<std::string> _eTag;
};
class DownloadToFileResult final : public IDownloadToFileResult {
public:
    DownloadToFileResult(std::string filePath, std::optional<std::int64_t> size,
                         std::optional<std::string> eTag)
        : _filePath(std::move(filePath)), _size(size), _eTag(std::move(eTag)) {}
    std::string filePath() override { return _filePath; }
    std::optional<std::int64_t> size() override { return _size; }
    std::optional<std::string> eTag() override { return _eTag; }
    FileStatus onlineStatus = FileStatus::NoConnection; // never set by the library

private:
    std::string _filePath;
    std::optional<std::int64_t> _size;
    std::optional<std::string> _eTag;
};

using FileCheckOperation = AOps::IFunc<Ptr<IFileCheckResult>>;
using StreamDownloadOperation =
    AOps::IProgressFunc<Ptr<IDownloadProgress>, Ptr<IDownloadToStreamResult>>;
using FileDownloadOperation =
    AOps::IProgressFunc<Ptr<IDownloadProgress>, Ptr<IDownloadToFileResult>>;
using StreamFactory = std::function<Ptr<Stream>()>;

using FileCheckFactory = std::function<Ptr<FileCheckOperation>(const std::string& url)>;
using DownloadToStreamFactory =
    std::function<Ptr<StreamDownloadOperation>(const std::string& url, StreamFactory)>;
using DownloadToFileFactory =
    std::function<Ptr<FileDownloadOperation>(const std::string& url, const std::string& path)>;

// How requests are made. Plain http is refused unless allowed (content servers speak https).
struct TransportSettings {
    bool allowPlainHttp = false;
    long connectTimeoutSeconds = 15;
    // A transfer slower than one byte a second for this long fails.
    long stallTimeoutSeconds = 30;
    // Larger bodies fail (bundles are tens of megabytes): the bytes are counted as they arrive,
    // so the cap holds for chunked and close-delimited bodies too, and the transfer stops there.
    std::int64_t maxBodyBytes = std::int64_t(2) << 30;
    // Requests running at once; the others wait in order.
    int maxParallelRequests = 4;
};
TransportSettings GetTransportSettings();
// Takes effect for requests started afterwards (the pool size only before the first request).
void SetTransportSettings(const TransportSettings& settings);

// Stops the request workers for good (the player's quit path): running transfers are aborted,
// queued and later requests end as cancelled, and every worker thread is joined on return.
void StopTransportWorkers();

// A worker failure, turned into a script exception on the main thread.
struct WorkerError {
    enum class Kind { Cancelled, FileNotAvailable, NullReference, IO, Failed };
    Kind kind = Kind::Failed;
    std::string message;
    AOps::Error ToException() const;
};

namespace WebRequestCommon {
// url with "?ref=<32 hex digits>" or "&ref=..." appended when it is a web address (the test is
// made on the lower-cased url); anything else unchanged.
std::string SpecializeUrl(const std::string& url);
// Whether the status of a HEAD or GET answer counts as the file (200-203, 206).
bool IsAcceptedStatus(long status);
} // namespace WebRequestCommon

namespace HttpWebRequestImplementation {

// Response headers by lower-case name (the last value of a repeated header).
using Headers = std::map<std::string, std::string>;

class IWebRequestCheck {
public:
    virtual ~IWebRequestCheck() = default;
    virtual FileStatus status() = 0;
    virtual const Headers* headers() = 0;
    virtual std::optional<std::int64_t> size() = 0;
    virtual const std::optional<WorkerError>& exception() = 0;
    virtual void Cancel() = 0;
};
class IWebRequestDownload {
public:
    virtual ~IWebRequestDownload() = default;
    virtual const Headers* headers() = 0;
    virtual std::optional<std::int64_t> size() = 0;
    virtual std::int64_t bytesRead() = 0;
    virtual Ptr<Stream> downloadedData() = 0;
    virtual const std::optional<WorkerError>& exception() = 0;
    virtual void Cancel() = 0;
};

using CheckFinished = std::function<void(IWebRequestCheck*)>;
using DownloadFinished = std::function<void(IWebRequestDownload*)>;
using WebRequestCheckFactory =
    std::function<Ptr<IWebRequestCheck>(const std::string& url, CheckFinished)>;
using WebRequestDownloadFactory = std::function<Ptr<IWebRequestDownload>(
    const std::string& url, Ptr<Stream> target, DownloadFinished)>;

// The HEAD worker: queued at once; calls back once, on its worker thread.
Ptr<IWebRequestCheck> NewWebRequestCheck(const std::string& url, CheckFinished onFinish);
// The GET worker: queued at once; calls back once, on its worker thread or on the thread that
// cancels it.
Ptr<IWebRequestDownload> NewWebRequestDownload(const std::string& url, Ptr<Stream> target,
                                               DownloadFinished onFinish);

} // namespace HttpWebRequestImplementation

using Pump = AOps::MainThreadCallbackPump::IMainThreadCallbackPump;

// The file check operation (finishes on the main thread).
Ptr<FileCheckOperation>
NewWebRequestFileCheck(const std::string& url, Ptr<Pump> pump,
                       const HttpWebRequestImplementation::WebRequestCheckFactory& checkFactory);
// The stream download operation. When the stream or the worker cannot be made, it is finished at
// once with that error.
Ptr<StreamDownloadOperation> NewWebRequestDownloadToStream(
    const std::string& url, const StreamFactory& streamFactory,
    const HttpWebRequestImplementation::WebRequestDownloadFactory& downloadFactory, Ptr<Pump> pump);

namespace DownloadToFile {
// Downloads into a new temporary file beside path and renames it over path once complete; on
// any failure only the temporary file is removed, so an earlier copy at path stays intact.
Ptr<FileDownloadOperation> Create(const std::string& url, const std::string& path,
                                  const DownloadToStreamFactory& streamDownloadFactory);
} // namespace DownloadToFile

// The transport's factories over the real workers.
FileCheckFactory MakeFileCheckFactory(Ptr<Pump> pump);
DownloadToStreamFactory MakeDownloadToStreamFactory(Ptr<Pump> pump);
DownloadToFileFactory MakeDownloadToFileFactory(DownloadToStreamFactory streamFactory);

} // namespace Vorn::DownloadableFiles

namespace ferrox {
class Image;
}
namespace Vorn::DownloadableFiles {
// Registers FileNotAvailableException.
void RegisterDownloadableFilesClasses(ferrox::Image& image);
} // namespace Vorn::DownloadableFiles
