// Vorn.Tarnwick.Content.LoadETaggedFile: the client-kit operation that keeps one downloadable
// file current in the cache folder and hands its bytes on. When the queue executes it, it asks
// the server for the file's ETag (HEAD); a copy whose stored tag matches is read without a
// transfer, otherwise the file is downloaded and replaces the copy and its tag ("<name>.tag";
// copies that earlier clients left with "<name>.etag" stay valid). Then onLoaded gets the bytes
// and the operation completes.
//
// Every failure reaches onError and raises an issue for the user: "FileError" when the copy
// could not be written or read, "DownloadingFailed" otherwise. Retry runs the whole load again,
// skip completes it. An error raised by onLoaded is written to the engine log, the stored tag is
// dropped (the next load downloads afresh) and "DownloadingFailed" is raised. A terminated load
// calls neither onLoaded nor onError. The local name comes from configuration and must be a
// plain file name inside the cache folder; any other name fails the load with an
// ArgumentException. Transfers run on the transport's workers; their answers are taken on the
// main thread at the timer's updates.
#pragma once

#include "ClientKit/Issues/Issue.h"
#include "ClientKit/Operations/IOperation.h"
#include "DownloadableFiles/ETaggedFile.h"
#include "ferrox/runtime/Array.h"

#include <memory>

namespace Vorn::DI {
class Container;
}

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Content {

class TimerCallbackPump;

// The local copy's bytes.
using BytesHandler = System::Action<ferrox::ArrayRef<std::uint8_t>>;
// The error of a failed check or download.
using ErrorHandler = System::Action<ferrox::ExceptionRef>;

// The name under which the container may hold the cache folder (a string); without it the
// engine's temporary-cache folder is used.
inline constexpr const char* kCacheFolderName = "eTaggedFilesFolder";
// The issues of a failed load.
inline constexpr const char* kDownloadingFailedIssue = "DownloadingFailed";
inline constexpr const char* kFileErrorIssue = "FileError";

// Whether `localName` names one plain file inside a folder: not empty, not "." or "..", and
// without a path separator or a NUL.
bool IsPlainFileName(const std::string& localName);

#define VORN_LOADETAGGEDFILE_FIELDS(F)                                                             \
    F(ferrox::StringRef, _url, ferrox::kFieldPrivate)                                              \
    F(ferrox::StringRef, _localName, ferrox::kFieldPrivate)                                        \
    F(ferrox::StringRef, _folder, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Content::BytesHandler>, _onLoaded, ferrox::kFieldPrivate)      \
    F(::Vorn::ClientKit::Operations::OperationStatus, _status, ferrox::kFieldPrivate)              \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::TerminatedHandler>, _onTerminated,                \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueFactory>, _issueFactory, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<::Vorn::Tarnwick::Content::ErrorHandler>, _onError, ferrox::kFieldPrivate)       \
    F(ferrox::Ref<System::Object>, _issueDispatcher, ferrox::kFieldPrivate)                        \
    F(ferrox::WeakRef<System::Object>, _queue, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::Object>, _update, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::StatusChangedHandler>, OnStatusChanged,           \
      ferrox::kFieldPublic)

class LoadETaggedFile final : public System::Object, public ClientKit::Operations::IOperation {
    FERROX_CLASS(LoadETaggedFile, System::Object)
public:
    enum class Stage : std::int32_t { Check = 0, Download = 1 };
    static constexpr float CHECK_PROGRESS = 0.25f;
    VORN_LOADETAGGEDFILE_FIELDS(FERROX_DECLARE_FIELD)
    // (url, localName, onLoaded, onError) → a new operation (not queued).
    using Factory = System::Func<ferrox::Ref<LoadETaggedFile>, ferrox::StringRef, ferrox::StringRef,
                                 ferrox::Ref<BytesHandler>, ferrox::Ref<ErrorHandler>>;
    // (url, local path, main-thread pump) → the e-tagged file of one attempt.
    using FileFactory = std::function<ETaggedFiles::Ptr<ETaggedFiles::IETaggedFile>(
        const std::string& url, const std::string& localPath,
        const std::shared_ptr<DownloadableFiles::Pump>& pump)>;

    LoadETaggedFile();
    ~LoadETaggedFile() override;
    // timer: the ITimer; issueDispatcher: the IIssueDispatcher (may be null: no issue is shown
    // and a failed load completes); folder: the cache folder; files: the e-tagged files (the
    // transport's when empty).
    static ferrox::Ref<LoadETaggedFile>
    New(ferrox::StringRef url, ferrox::StringRef localName, ferrox::Ref<BytesHandler> onLoaded,
        ferrox::Ref<ErrorHandler> onError, ferrox::Ref<System::Object> timer,
        ferrox::Ref<System::Object> issueDispatcher,
        ferrox::Ref<ClientKit::Issues::IssueFactory> issueFactory, ferrox::StringRef folder,
        FileFactory files = {});

    // IOperation
    void add_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler>) override;
    void remove_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler>) override;
    void Execute() override;
    // Cancels the running check or download and completes; onTerminated gets the operation.
    void Terminate(ferrox::Ref<ClientKit::Operations::TerminatedHandler> onTerminated) override;
    void Assign(ferrox::Ref<System::Object> queue) override { _queue = queue; }
    ClientKit::Operations::OperationStatus Status() override { return _status; }
    ferrox::StringRef Name() override { return ferrox::NewString("LoadETaggedFile"); }
    ferrox::StringRef Code() override { return ferrox::NewString("LDTF"); }
    ferrox::Ref<System::Object> Queue() override { return _queue.Lock(); }
    std::int64_t TotalSize() override { return 0; }
    // Pending 0; executing: 0.25 while checking, 0.5 while downloading; finalized 1.
    float Progress() override;
    ferrox::StringRef ProgressLabelLocalized() override { return ferrox::NewString("Downloading"); }

    // The timer's OnUpdate subscriber: takes the transport's answers.
    void Update();
    // Whether the last run downloaded the file (false: the stored copy was current).
    bool Downloaded() const { return m_Downloaded; }

private:
    void SetStatus(ClientKit::Operations::OperationStatus status);
    void Subscribe(bool on);
    void HandleCheckFinished();
    void HandleDownloadFinished();
    void LoadAndFinalize();
    void CancelFinalize();
    void Failed(const ferrox::ExceptionRef& error, const char* issueKey);
    void RaiseIssue(const char* key, const ferrox::ExceptionRef& error);
    void Retry();
    void Skip();
    std::string LocalPath() const;

    FileFactory _etaggedFileFactory;
    std::shared_ptr<TimerCallbackPump> m_Pump;
    ETaggedFiles::Ptr<ETaggedFiles::IETaggedFile> _etaggedFile;
    ETaggedFiles::Ptr<ETaggedFiles::CheckOperation> _checkOperation;
    ETaggedFiles::Ptr<DownloadableFiles::StreamDownloadOperation> _downloadOperation;
    Stage _stage = Stage::Check;
    bool m_Downloaded = false;
};

// LoadETaggedFile.Factory, scoped to the container hierarchy. Every call resolves afresh the
// ITimer, the IIssueDispatcher and IssueFactory (when registered) and the cache folder.
class LoadETaggedFileRegistration {
public:
    static void Register(DI::Container* container);
};

void RegisterContentClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Content
