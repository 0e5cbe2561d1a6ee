// Vorn.Tarnwick.Content.LoadETaggedFile: the operation that brings one downloadable file into
// the local cache and hands its bytes on. When the queue executes it, it checks the remote
// file's e-tag against the tag stored for the local copy, downloads the file only when they
// differ (one conditional request, `ETaggedDownload`), then reads the local copy and calls
// onLoaded with its bytes and completes. A failed check or download calls onError with the
// error and raises an issue for the user (retry runs the operation again, skip completes it);
// a cancelled operation does neither. An error raised by onLoaded is caught here: it is written
// to the engine log, the stored tag is dropped (the next load downloads afresh) and the same
// issue is raised. The local name comes from configuration and must be a plain file name
// inside the cache folder; any other name fails the load with an ArgumentException.
#pragma once

#include "ClientKit/Issues/Issue.h"
#include "ClientKit/Operations/IOperation.h"
#include "ferrox/runtime/Array.h"

#include <memory>

namespace Vorn::DI {
class Container;
}

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Content {

class ETaggedDownload;

// The local copy's bytes.
using BytesHandler = System::Action<ferrox::ArrayRef<std::uint8_t>>;
// The error of a failed check or download.
using ErrorHandler = System::Action<ferrox::ExceptionRef>;

// The name under which the container may hold the cache folder (a string); without it the
// engine's temporary-cache folder is used.
inline constexpr const char* kCacheFolderName = "eTaggedFilesFolder";
// The issue raised for a failed load.
inline constexpr const char* kLoadFailedIssue = "ETaggedFileLoadFailed";

#define VORN_LOADETAGGEDFILE_FIELDS(F)                                                             \
    F(ferrox::StringRef, _url, ferrox::kFieldPrivate)                                              \
    F(ferrox::StringRef, _localName, ferrox::kFieldPrivate)                                        \
    F(ferrox::StringRef, _folder, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Content::BytesHandler>, _onLoaded, ferrox::kFieldPrivate)      \
    F(ferrox::Ref<::Vorn::Tarnwick::Content::ErrorHandler>, _onError, ferrox::kFieldPrivate)       \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::Object>, _issueDispatcher, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueFactory>, _issueFactory, ferrox::kFieldPrivate)  \
    F(::Vorn::ClientKit::Operations::OperationStatus, _status, ferrox::kFieldPrivate)              \
    F(ferrox::WeakRef<System::Object>, _queue, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _update, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::StatusChangedHandler>, OnStatusChanged,           \
      ferrox::kFieldPublic)

class LoadETaggedFile final : public System::Object, public ClientKit::Operations::IOperation {
    FERROX_CLASS(LoadETaggedFile, System::Object)
public:
    VORN_LOADETAGGEDFILE_FIELDS(FERROX_DECLARE_FIELD)
    // (url, localName, onLoaded, onError) → a new operation (not queued).
    using Factory = System::Func<ferrox::Ref<LoadETaggedFile>, ferrox::StringRef, ferrox::StringRef,
                                 ferrox::Ref<BytesHandler>, ferrox::Ref<ErrorHandler>>;

    LoadETaggedFile();
    ~LoadETaggedFile() override;
    // timer: the ITimer; issueDispatcher: the IIssueDispatcher (may be null: no issue is shown
    // and a failed load completes); folder: the cache folder.
    static ferrox::Ref<LoadETaggedFile>
    New(ferrox::StringRef url, ferrox::StringRef localName, ferrox::Ref<BytesHandler> onLoaded,
        ferrox::Ref<ErrorHandler> onError, ferrox::Ref<System::Object> timer,
        ferrox::Ref<System::Object> issueDispatcher,
        ferrox::Ref<ClientKit::Issues::IssueFactory> issueFactory, ferrox::StringRef folder);

    // IOperation
    void add_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler>) override;
    void remove_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler>) override;
    void Execute() override;
    // Cancels the transfer and completes; neither onLoaded nor onError is called.
    void Terminate(ferrox::Ref<ClientKit::Operations::TerminatedHandler> onTerminated) override;
    void Assign(ferrox::Ref<System::Object> queue) override { _queue = queue; }
    ClientKit::Operations::OperationStatus Status() override { return _status; }
    ferrox::StringRef Name() override { return ferrox::NewString("LoadETaggedFile"); }
    ferrox::StringRef Code() override { return _localName; }
    ferrox::Ref<System::Object> Queue() override { return _queue.Lock(); }
    std::int64_t TotalSize() override { return 0; }
    float Progress() override;
    ferrox::StringRef ProgressLabelLocalized() override { return ferrox::NewString("Loading"); }

    // The timer's OnUpdate subscriber: finishes the load once the transfer is over.
    void Update();
    // Whether the last transfer downloaded the file (false: the stored copy was current).
    bool Downloaded() const { return m_Downloaded; }

private:
    void SetStatus(ClientKit::Operations::OperationStatus status);
    void Subscribe(bool on);
    void Loaded(const std::vector<std::uint8_t>& bytes);
    void Failed(const ferrox::ExceptionRef& error);
    void RaiseIssue(const std::string& details);
    void Retry();
    void Skip();

    std::unique_ptr<ETaggedDownload> m_Download;
    bool m_Downloaded = false;
};

// LoadETaggedFile.Factory, scoped to the container hierarchy. Every call resolves afresh the
// ITimer, the IIssueDispatcher and IssueFactory (when registered) and the cache folder.
void RegisterETaggedFileServices(DI::Container* container);
void RegisterContentClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Content
