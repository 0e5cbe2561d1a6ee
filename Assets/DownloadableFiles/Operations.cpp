// The operations over the HTTP workers: the file check, the stream download and the file
// download; the streams; the factories.
#include "DownloadableFiles/DownloadableFiles.h"
#include "DownloadableFiles/FileNotAvailableException.h"

#include "Foundation/Async/AOps/Catching.h"
#include "Foundation/Async/AOps/Transformation.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <unistd.h>

namespace Vorn::DownloadableFiles {

FERROX_DESCRIBE(FileNotAvailableException) {}

void RegisterDownloadableFilesClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FileNotAvailableException>(image, "Vorn.DownloadableFiles");
}

namespace {

// Raises System.IO.IOException, which the catch on System::Exception in DownloadToFile::Create
// takes like any other failed download, so a full disk and a broken connection lead to the same
// clean-up.
[[noreturn]] void ThrowIO(const std::string& message) {
    ferrox::Throw<System::IO::IOException>(message);
}

} // namespace

// Overwrites from the current position and grows the buffer only by what reaches past its end.
// With 10 bytes held and the position at 2, writing 3 bytes gives end = 5 and the size stays 10;
// at position 9 it gives end = 12 and the size becomes 12. Once m_Disposed is set, data is dropped
// without an error.
void MemoryStream::Write(const std::uint8_t* data, std::size_t size) {
    if (m_Disposed || size == 0)
        return;
    if (m_Position > m_Bytes.size())
        m_Bytes.resize(m_Position);
    const std::size_t end = m_Position + size;
    if (end > m_Bytes.size())
        m_Bytes.resize(end);
    std::memcpy(m_Bytes.data() + m_Position, data, size);
    m_Position = end;
}

// Returns at most what is left, and 0 at the end: with 10 bytes held, position 8 and size 5, n is
// 2 and the position moves to 10. The first test also keeps the unsigned subtraction from wrapping
// around when the position lies past the end.
std::size_t MemoryStream::Read(std::uint8_t* data, std::size_t size) {
    if (m_Position >= m_Bytes.size())
        return 0;
    const std::size_t n = std::min(size, m_Bytes.size() - m_Position);
    std::memcpy(data, m_Bytes.data() + m_Position, n);
    m_Position += n;
    return n;
}

FileStream::FileStream(const std::string& path) : m_Path(path) {
    // The mode creates the file or empties an existing one, and allows reading back through the
    // same handle after SeekToBegin. The folder must already exist; fopen does not make it.
    m_File = std::fopen(path.c_str(), "w+b");
    if (!m_File)
        ThrowIO("Cannot open " + path + " for writing: " + std::strerror(errno));
}
// Closes without a sync and without reporting an error. A file whose content matters goes through
// Close first, after which nothing is left to do here.
FileStream::~FileStream() {
    if (m_File)
        std::fclose(m_File);
}
// There is no result to return, so a short write is remembered in m_Failed and raised later by
// Close. After the first failure further data is skipped, since a later write that succeeded would
// leave bytes missing in the middle.
void FileStream::Write(const std::uint8_t* data, std::size_t size) {
    if (m_File && !m_Failed && std::fwrite(data, 1, size, m_File) != size)
        m_Failed = true;
}
void FileStream::SeekToBegin() {
    if (m_File)
        std::fseek(m_File, 0, SEEK_SET);
}
// Seeks to the end and back again, because reads and writes share one file position and the
// caller's must not move. A closed stream has length 0.
std::int64_t FileStream::Length() {
    if (!m_File)
        return 0;
    const long here = std::ftell(m_File);
    std::fseek(m_File, 0, SEEK_END);
    const long end = std::ftell(m_File);
    std::fseek(m_File, here, SEEK_SET);
    return end;
}
std::size_t FileStream::Read(std::uint8_t* data, std::size_t size) {
    return m_File ? std::fread(data, 1, size, m_File) : 0;
}
// Gives up the file without a sync or an exception, which suits the failure paths. It may be
// called again, or after Close, because m_File is null by then.
void FileStream::Dispose() {
    if (m_File)
        std::fclose(m_File);
    m_File = nullptr;
}
// The checked way to end a written file: a normal return means that the writes, the flush, the
// sync and the close all succeeded. m_File is taken out first, so that a Dispose or the destructor
// after a throw does not close the handle a second time.
void FileStream::Close() {
    std::FILE* file = std::exchange(m_File, nullptr);
    // The bytes reach the disk before the file is used: a file renamed over a good copy while
    // its data is still in the page cache can be lost, whole, at a power cut.
    const bool synced = !file || (std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0);
    // errno is saved at once because fclose may change it. When only an earlier write or the close
    // failed, cause is 0 and the message gives no reason.
    const int cause = synced ? 0 : errno;
    const bool closed = !file || std::fclose(file) == 0;
    if (m_Failed || !closed || !synced)
        ThrowIO("Cannot write " + m_Path + (cause ? std::string(": ") + std::strerror(cause) : ""));
}

namespace {

using namespace HttpWebRequestImplementation;

// Ask for names in lower case, since the transport stores them that way. A null header set and a
// missing header both give none.
std::optional<std::string> Header(const Headers* headers, const char* name) {
    if (!headers)
        return std::nullopt;
    const auto it = headers->find(name);
    if (it == headers->end())
        return std::nullopt;
    return it->second;
}

// Finish handlers run on the main thread, each once; an exception of a check handler is dropped.
class WebRequestFileCheck final : public FileCheckOperation,
                                  public std::enable_shared_from_this<WebRequestFileCheck> {
public:
    explicit WebRequestFileCheck(Ptr<Pump> pump) : _callbackpump(std::move(pump)) {}
    // Kept apart from the constructor because shared_from_this works only once a shared_ptr owns
    // the object. The callback holds the operation, so it lives until the worker has answered even
    // if the caller drops it.
    void Start(const std::string& url, const WebRequestCheckFactory& factory) {
        Ptr<WebRequestFileCheck> self = shared_from_this();
        _webRequestCheck =
            factory(url, [self](IWebRequestCheck* check) { self->OnCheckFinished(check); });
    }

    void add_finished(AOps::Callback callback) override { _onFinish.Add(std::move(callback)); }
    void remove_finished(const AOps::Callback& callback) override { _onFinish.Remove(callback); }
    bool isFinished() override { return _onFinish.IsFinished(); }
    AOps::Error exception() override { return _exception; }
    Ptr<IFileCheckResult> result() override { return _result; }
    // Does nothing once an outcome is settled, even if its handlers have not run yet. Otherwise it
    // finishes the operation on the calling thread without waiting for the worker, whose later
    // answer is ignored.
    void Cancel() override {
        {
            std::lock_guard<std::mutex> lock(_cancelationLock);
            if (_settled)
                return;
            _settled = true;
            if (_webRequestCheck)
                _webRequestCheck->Cancel();
            _pendingResult.reset();
            _pendingError =
                WorkerError{WorkerError::Kind::Cancelled, "The operation was canceled."};
        }
        // Called after the lock is released, because CallOnFinish takes the same non-recursive
        // mutex and its handlers may call back into this object.
        CallOnFinish();
    }

private:
    // Comes from the worker, normally on a pool thread, so it only records the outcome and leaves
    // the event to the pump.
    void OnCheckFinished(IWebRequestCheck* check) {
        {
            std::lock_guard<std::mutex> lock(_cancelationLock);
            if (!_settled) {
                _settled = true;
                if (!check) {
                    _pendingError = WorkerError{WorkerError::Kind::NullReference,
                                                "Finished web request check can not be null"};
                } else if (check->exception()) {
                    _pendingError = *check->exception();
                } else {
                    std::optional<std::int64_t> size;
                    std::optional<std::string> eTag;
                    // Size and tag are passed on only for an available file. An empty tag counts
                    // as none, so that it is not taken for the name of a version.
                    if (check->status() == FileStatus::Available) {
                        size = check->size();
                        eTag = Header(check->headers(), "etag");
                        if (eTag && eTag->empty())
                            eTag.reset();
                    }
                    _pendingResult = std::make_shared<FileCheckResult>(check->status(), size, eTag);
                }
            }
        }
        Ptr<WebRequestFileCheck> self = shared_from_this();
        _callbackpump->CallOnMainThread([self] { self->CallOnFinish(); });
    }
    void CallOnFinish() {
        // A cancelled check comes here twice, from Cancel and again from the pump when the worker
        // ends. The second call stops here.
        if (_onFinish.IsFinished())
            return;
        {
            std::lock_guard<std::mutex> lock(_cancelationLock);
            _result = _pendingResult;
            if (_pendingError)
                _exception = _pendingError->ToException();
        }
        _webRequestCheck.reset();
        try {
            _onFinish.Finish();
        } catch (...) {
        }
    }

    Ptr<Pump> _callbackpump;
    Ptr<IWebRequestCheck> _webRequestCheck;
    AOps::FinishedEvent _onFinish;
    std::mutex _cancelationLock;
    // Set under the lock by whichever comes first, the worker's answer or Cancel; the later one
    // changes nothing. The winner fills the pending fields, and CallOnFinish copies them to
    // _result and _exception just before the event.
    bool _settled = false;
    Ptr<IFileCheckResult> _pendingResult;
    std::optional<WorkerError> _pendingError;
    AOps::Error _exception;
    Ptr<IFileCheckResult> _result;
};

class WebRequestDownloadToStream final
    : public StreamDownloadOperation,
      public std::enable_shared_from_this<WebRequestDownloadToStream> {
public:
    // Reads the worker's live counters and keeps the worker alive, so a caller may hold on to the
    // progress after the operation itself is gone.
    class DownloadProgress final : public IDownloadProgress {
    public:
        explicit DownloadProgress(Ptr<IWebRequestDownload> worker) : _worker(std::move(worker)) {}
        std::int64_t bytesDownloaded() override { return _worker->bytesRead(); }
        std::optional<std::int64_t> bytesToDownload() override { return _worker->size(); }

    private:
        Ptr<IWebRequestDownload> _worker;
    };

    WebRequestDownloadToStream(std::string url, Ptr<Pump> pump)
        : _url(std::move(url)), _mainThreadCallbackPump(std::move(pump)) {}
    void Start(const StreamFactory& streamFactory, const WebRequestDownloadFactory& factory) {
        Ptr<WebRequestDownloadToStream> self = shared_from_this();
        AOps::Error error;
        {
            // A worker may finish (and drop the progress) before the factory returns: it waits
            // for this lock, so it sees the download and the progress set.
            std::lock_guard<std::recursive_mutex> lock(_cancelationLock);
            // The stream is made first, on the calling thread, so a file that cannot be opened
            // ends the operation before any request is posted.
            error = AOps::Capture([&] {
                _stream = streamFactory ? streamFactory() : nullptr;
                if (!_stream)
                    ferrox::Throw<System::NullReferenceException>(
                        "The stream factory made no stream");
                _webRequestDownload = factory(_url, _stream, [self](IWebRequestDownload* download) {
                    self->OnDowloadFinished(download);
                });
                // When the worker pool has stopped, the factory runs the job on this thread and
                // calls back before it returns. _settled is then already true, and the progress
                // that the callback dropped must not be set again.
                if (!_settled)
                    _progress = std::make_shared<DownloadProgress>(_webRequestDownload);
            });
        }
        if (error) {
            // Nothing runs in the background: the operation is over before anyone subscribes.
            _settled = true;
            _progress.reset();
            // Reached when the stream was made but the worker was not; no worker callback will
            // come to lead to the disposal in CallOnFinish.
            if (_stream)
                _stream->Dispose();
            _exception = error;
            _onFinish.Finish();
        }
    }

    void add_finished(AOps::Callback callback) override { _onFinish.Add(std::move(callback)); }
    void remove_finished(const AOps::Callback& callback) override { _onFinish.Remove(callback); }
    bool isFinished() override { return _onFinish.IsFinished(); }
    AOps::Error exception() override { return _exception; }
    Ptr<IDownloadProgress> progress() override {
        std::lock_guard<std::recursive_mutex> lock(_cancelationLock);
        return _progress;
    }
    Ptr<IDownloadToStreamResult> result() override { return _result; }
    void Cancel() override {
        {
            std::lock_guard<std::recursive_mutex> lock(_cancelationLock);
            if (_settled)
                return;
            if (_webRequestDownload)
                _webRequestDownload->Cancel(); // calls back here, on this thread
            // The worker's Cancel normally settles the operation through OnDowloadFinished, and
            // this call then changes nothing. It counts when there was no callback to do so.
            FinishOperation(
                nullptr, WorkerError{WorkerError::Kind::Cancelled, "The operation was canceled."});
        }
        CallOnFinish();
    }

private:
    void OnDowloadFinished(IWebRequestDownload* download) {
        {
            std::lock_guard<std::recursive_mutex> lock(_cancelationLock);
            if (!_settled) {
                if (download->exception()) {
                    _progress.reset();
                    FinishOperation(nullptr, *download->exception());
                } else {
                    std::optional<std::string> eTag = Header(download->headers(), "etag");
                    // A successful download thus has a non-empty tag in any case. For _url "u" and
                    // a last-modified value "m" it becomes "URL: u, LastModifiedData m", which
                    // changes when either part does.
                    if (!eTag || eTag->empty())
                        eTag = "URL: " + _url + ", LastModifiedData " +
                               Header(download->headers(), "last-modified").value_or("");
                    FinishOperation(std::make_shared<WebRequestDownloadResult>(
                                        download->downloadedData(), download->size(), eTag),
                                    std::nullopt);
                }
            }
        }
        Ptr<WebRequestDownloadToStream> self = shared_from_this();
        _mainThreadCallbackPump->CallOnMainThread([self] { self->CallOnFinish(); });
    }
    // Under the lock.
    void FinishOperation(Ptr<IDownloadToStreamResult> result, std::optional<WorkerError> error) {
        if (_settled)
            return;
        _settled = true;
        _pendingError = std::move(error);
        // A failed download has its stream disposed in CallOnFinish. After a success the stream
        // stays open, because the result hands it on to the caller.
        _disposeStream = _pendingError.has_value();
        _pendingResult = std::move(result);
    }
    void CallOnFinish() {
        if (_onFinish.IsFinished())
            return;
        {
            std::lock_guard<std::recursive_mutex> lock(_cancelationLock);
            _result = _pendingResult;
            if (_pendingError)
                _exception = _pendingError->ToException();
        }
        // The worker is finished before any failure reaches here: nothing writes any more.
        if (_disposeStream && _stream)
            _stream->Dispose();
        // Comes last, so that handlers find the result, the exception and the stream in their
        // final state.
        _onFinish.Finish();
    }

    const std::string _url;
    const Ptr<Pump> _mainThreadCallbackPump;
    Ptr<Stream> _stream;
    Ptr<IWebRequestDownload> _webRequestDownload;
    AOps::FinishedEvent _onFinish;
    // Recursive because the worker's Cancel, or a factory whose job ends at once, calls
    // OnDowloadFinished on the thread that already holds it.
    std::recursive_mutex _cancelationLock;
    bool _settled = false;
    bool _disposeStream = false;
    std::optional<WorkerError> _pendingError;
    Ptr<IDownloadToStreamResult> _pendingResult;
    AOps::Error _exception;
    Ptr<IDownloadProgress> _progress;
    Ptr<IDownloadToStreamResult> _result;
};

} // namespace

Ptr<FileCheckOperation> NewWebRequestFileCheck(const std::string& url, Ptr<Pump> pump,
                                               const WebRequestCheckFactory& checkFactory) {
    auto check = std::make_shared<WebRequestFileCheck>(std::move(pump));
    check->Start(url, checkFactory);
    return check;
}

Ptr<StreamDownloadOperation>
NewWebRequestDownloadToStream(const std::string& url, const StreamFactory& streamFactory,
                              const WebRequestDownloadFactory& downloadFactory, Ptr<Pump> pump) {
    auto download = std::make_shared<WebRequestDownloadToStream>(url, std::move(pump));
    download->Start(streamFactory, downloadFactory);
    return download;
}

namespace DownloadToFile {

// Downloads into a partial file beside path and renames it over path once complete, so a failed
// download leaves the old content in place. The success step closes and renames; the failure step
// closes and removes, also when that Close or rename was what failed.
Ptr<FileDownloadOperation> Create(const std::string& url, const std::string& path,
                                  const DownloadToStreamFactory& streamDownloadFactory) {
    namespace fs = std::filesystem;
    thread_local std::mt19937_64 random{std::random_device{}()};
    // The random part keeps two downloads to the same path out of each other's partial file. The
    // suffix takes 1 + 16 + 5 = 22 characters and a terminator, which fits the 40.
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%016llx.part",
                  static_cast<unsigned long long>(random()));
    const std::string tempPath = path + suffix;
    // A shared holder, because the stream is made inside the download operation while the steps
    // below must close it. It stays null if opening the file failed, hence their null checks.
    auto file = std::make_shared<Ptr<FileStream>>();
    StreamFactory streamFactory = [tempPath, file]() -> Ptr<Stream> {
        // An error in making the folders is not raised here; opening the file then fails and
        // raises the reason.
        std::error_code code;
        const fs::path folder = fs::path(tempPath).parent_path();
        if (!folder.empty())
            fs::create_directories(folder, code);
        *file = std::make_shared<FileStream>(tempPath);
        return *file;
    };
    Ptr<StreamDownloadOperation> download = streamDownloadFactory(url, streamFactory);
    using T = StreamDownloadOperation;
    auto transformed = AOps::Transformation::ToFunc(
        download, [](const Ptr<T>& o) { return o->progress(); },
        [path, tempPath, file](const Ptr<T>& o) -> Ptr<IDownloadToFileResult> {
            Ptr<IDownloadToStreamResult> streamed = o->result();
            // Closed before the rename, so that write and sync errors surface while path still has
            // its old content.
            if (*file)
                (*file)->Close();
            if (std::rename(tempPath.c_str(), path.c_str()) != 0)
                ThrowIO("Cannot store " + path + ": " + std::strerror(errno));
            return std::make_shared<DownloadToFileResult>(path, streamed->size(), streamed->eTag());
        });
    auto caught =
        AOps::Catching::Catch(transformed)
            ->OnRethrow<System::Exception>([tempPath, file](ferrox::Ref<System::Exception> e) {
                // Closed before it is removed; after a failed Close this finds nothing left to do.
                // The result of the removal is ignored, since the file may not exist.
                if (*file)
                    (*file)->Dispose();
                std::remove(tempPath.c_str());
                return AOps::Error(e.Get());
            })
            ->Done();
    return caught;
}

} // namespace DownloadToFile

FileCheckFactory MakeFileCheckFactory(Ptr<Pump> pump) {
    // The pump is captured by value, so the factory shares its ownership with the checks it makes.
    return [pump](const std::string& url) {
        return NewWebRequestFileCheck(url, pump, &HttpWebRequestImplementation::NewWebRequestCheck);
    };
}

DownloadToStreamFactory MakeDownloadToStreamFactory(Ptr<Pump> pump) {
    return [pump](const std::string& url, StreamFactory streams) {
        return NewWebRequestDownloadToStream(
            url, streams, &HttpWebRequestImplementation::NewWebRequestDownload, pump);
    };
}

DownloadToFileFactory MakeDownloadToFileFactory(DownloadToStreamFactory streamFactory) {
    return [streamFactory](const std::string& url, const std::string& path) {
        return DownloadToFile::Create(url, path, streamFactory);
    };
}

} // namespace Vorn::DownloadableFiles
