/*
 * Keeps a local copy of one remote file current and passes its bytes to onLoaded. Execute starts
 * the check, HandleCheckFinished goes on to the download or straight to LoadAndFinalize, and
 * CancelFinalize and Failed are the side exits. Transport callbacks from other threads sit in the
 * TimerCallbackPump until Update drains them, so the steps share _status, _stage and the operation
 * pointers without a lock. While a raised issue waits for Retry or Skip the status stays
 * Executing; in any other status those answers and the finish handlers do nothing.
 */
#include "Content/LoadETaggedFile.h"

#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Timer/ITimer.h"
#include "DownloadableFiles/FileNotAvailableException.h"
#include "Foundation/Async/AOps/OperationCanceledException.h"
#include "Foundation/DI/Container.h"
#include "Foundation/Logging/EngineLog.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"

#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

namespace Vorn::Tarnwick::Content {

using ClientKit::Operations::OperationStatus;

// The macro that declares the fields in the header is expanded again here to record them, so a
// field added to that list is declared and recorded together.
FERROX_DESCRIBE(LoadETaggedFile) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Operations::IOperation>());
    VORN_LOADETAGGEDFILE_FIELDS(FERROX_RECORD_FIELD)
}

// The transport's answers wait here until the operation's timer update takes them; on the
// thread that made the pump (the main thread) a callback runs at once.
class TimerCallbackPump final : public DownloadableFiles::Pump {
public:
    // On the pump's own thread the callback has run before this returns, so a caller there must be
    // ready for re-entry. An empty callback is dropped, since invoking it would throw.
    void CallOnMainThread(std::function<void()> callback) override {
        if (!callback)
            return;
        if (std::this_thread::get_id() == m_MainThread) {
            callback();
            return;
        }
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Queue.push_back(std::move(callback));
    }
    void Drain() {
        // The queue is swapped out under the lock but run without it, so a callback may call
        // CallOnMainThread from any thread without a deadlock. With A and B queued and C added by
        // a worker while A runs, this call runs A and B, the next one C.
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            batch.swap(m_Queue);
        }
        for (auto& callback : batch)
            callback();
    }

private:
    // Taken at construction, so LoadETaggedFile::New has to be called on the thread that raises
    // the timer's updates; callbacks from that thread would otherwise be queued.
    std::thread::id m_MainThread = std::this_thread::get_id();
    std::mutex m_Lock;
    std::vector<std::function<void()>> m_Queue;
};

namespace {

void LogException(const ferrox::ExceptionRef& exception) {
    const auto& log = Diagnostics::GetEngineLog();
    if (log.debugLog && exception)
        log.debugLog(Diagnostics::LogType::Exception, ferrox::ToUtf8(exception->ToString().Get()),
                     nullptr);
}

// Tells a cancelled load, which ends without onError or an issue, from a failed one. A null error
// gives false.
bool IsCancellation(const ferrox::ExceptionRef& error) {
    return error &&
           ferrox::IsInstanceOf(error.Get(), ferrox::ClassOf<System::OperationCanceledException>());
}

bool IsFileError(const ferrox::ExceptionRef& error) {
    return error && ferrox::IsInstanceOf(error.Get(), ferrox::ClassOf<System::IO::IOException>());
}

} // namespace

bool IsPlainFileName(const std::string& localName) {
    if (localName.empty() || localName == "." || localName == "..")
        return false;
    // The length 3 is given because the literal holds a NUL; built from the pointer alone, the
    // string would end before it. "a/b" is refused, while "a..b" passes, as dots matter only when
    // they are the whole name.
    return localName.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

LoadETaggedFile::LoadETaggedFile() = default;
LoadETaggedFile::~LoadETaggedFile() = default;

// Only fills in the object: nothing is subscribed or transferred before Execute. The default
// factory gives download and check the same pump.
ferrox::Ref<LoadETaggedFile>
LoadETaggedFile::New(ferrox::StringRef url, ferrox::StringRef localName,
                     ferrox::Ref<BytesHandler> onLoaded, ferrox::Ref<ErrorHandler> onError,
                     ferrox::Ref<System::Object> timer, ferrox::Ref<System::Object> issueDispatcher,
                     ferrox::Ref<ClientKit::Issues::IssueFactory> issueFactory,
                     ferrox::StringRef folder, FileFactory files) {
    ferrox::Ref<LoadETaggedFile> operation = ferrox::New<LoadETaggedFile>();
    operation->_url = std::move(url);
    operation->_localName = std::move(localName);
    operation->_onLoaded = std::move(onLoaded);
    operation->_onError = std::move(onError);
    operation->_timer = std::move(timer);
    operation->_issueDispatcher = std::move(issueDispatcher);
    operation->_issueFactory = std::move(issueFactory);
    operation->_folder = std::move(folder);
    operation->_status = OperationStatus::Pending;
    if (!files)
        files = [](const std::string& fileUrl, const std::string& localPath,
                   const std::shared_ptr<DownloadableFiles::Pump>& pump) {
            return std::make_shared<ETaggedFiles::ETaggedFile>(
                fileUrl, localPath, DownloadableFiles::MakeDownloadToStreamFactory(pump),
                DownloadableFiles::MakeFileCheckFactory(pump));
        };
    operation->_etaggedFileFactory = std::move(files);
    operation->m_Pump = std::make_shared<TimerCallbackPump>();
    return operation;
}

void LoadETaggedFile::add_OnStatusChanged(
    ferrox::Ref<ClientKit::Operations::StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Combine(OnStatusChanged, value);
}
void LoadETaggedFile::remove_OnStatusChanged(
    ferrox::Ref<ClientKit::Operations::StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Remove(OnStatusChanged, value);
}

// Setting the current status again notifies nobody, so Retry, which runs Execute while the status
// is already Executing, raises no second event.
void LoadETaggedFile::SetStatus(OperationStatus status) {
    if (_status == status)
        return;
    _status = status;
    // The local reference keeps the handler list alive while it runs, even if a handler
    // unsubscribes and OnStatusChanged is replaced.
    if (ferrox::Ref<ClientKit::Operations::StatusChangedHandler> handlers = OnStatusChanged)
        handlers->Invoke(status);
}

// _update doubles as the flag for being subscribed, so repeated calls in one direction change
// nothing. It also keeps the exact handler that must be handed back for removal.
void LoadETaggedFile::Subscribe(bool on) {
    auto* timer = dynamic_cast<ClientKit::Common::ITimer*>(_timer.Get());
    if (on) {
        if (_update)
            return;
        if (!timer)
            ferrox::Throw<System::NullReferenceException>("LoadETaggedFile has no timer");
        auto update = ClientKit::Common::UpdateHandler::Create<&LoadETaggedFile::Update>(
            ferrox::Ref<LoadETaggedFile>(this));
        _update = ferrox::ObjectRef(update.Get());
        timer->add_OnUpdate(update);
    } else if (ferrox::ObjectRef update = std::exchange(_update, {})) {
        if (timer)
            timer->remove_OnUpdate(ferrox::Ref<ClientKit::Common::UpdateHandler>(
                static_cast<ClientKit::Common::UpdateHandler*>(update.Get())));
    }
}

std::string LoadETaggedFile::LocalPath() const {
    return (_folder ? ferrox::ToUtf8(_folder.Get()) : std::string()) + "/" +
           (_localName ? ferrox::ToUtf8(_localName.Get()) : std::string());
}

// Runs for the first attempt and for each Retry, so it clears what an earlier run left. It returns
// once the check is started; the finish handlers do the rest.
void LoadETaggedFile::Execute() {
    ferrox::Ref<LoadETaggedFile> self(this);
    SetStatus(OperationStatus::Executing);
    m_Downloaded = false;
    _checkOperation.reset();
    _downloadOperation.reset();
    const std::string localName = _localName ? ferrox::ToUtf8(_localName.Get()) : std::string();
    if (!IsPlainFileName(localName)) {
        // The name comes from configuration: a path would write outside the cache folder.
        auto error = ferrox::CreateException(
            ferrox::ClassOf<System::ArgumentException>(),
            "The local name of a downloaded file must be a plain file name: \"" + localName + "\"");
        if (ferrox::Ref<ErrorHandler> onError = _onError)
            onError->Invoke(error);
        SetStatus(OperationStatus::Finalized);
        return;
    }
    Subscribe(true);
    const std::string url = _url ? ferrox::ToUtf8(_url.Get()) : std::string();
    // An exception while the transport is set up or the check is started is handled like a failed
    // check, so the user can still retry.
    const ferrox::ExceptionRef error = AOps::Capture([&] {
        _etaggedFile = _etaggedFileFactory(url, LocalPath(), m_Pump);
        _stage = Stage::Check;
        _checkOperation = _etaggedFile->Check();
    });
    if (error)
        return Failed(error, kDownloadingFailedIssue);
    // Added only after _checkOperation is set, because HandleCheckFinished returns early when it
    // is empty. The captured reference keeps this object alive for the callback.
    _checkOperation->add_finished([self] { self->HandleCheckFinished(); });
}

// A drained callback can finalize the load and unsubscribe it, which may drop the last outside
// reference; `keep` holds the object and its pump until Drain returns.
void LoadETaggedFile::Update() {
    ferrox::Ref<LoadETaggedFile> keep(this);
    m_Pump->Drain();
}

// The first test drops an answer that arrives after Terminate, when the status is Finalized and
// the operation pointer has been cleared.
void LoadETaggedFile::HandleCheckFinished() {
    if (_status != OperationStatus::Executing || !_checkOperation)
        return;
    if (ferrox::ExceptionRef error = _checkOperation->exception())
        return IsCancellation(error) ? CancelFinalize() : Failed(error, kDownloadingFailedIssue);
    if (_checkOperation->result() && _checkOperation->result()->isUpToDateLocally())
        return LoadAndFinalize();
    // Outdated, missing here, or the server's answer unknown: download (a failure raises the
    // issue).
    ferrox::Ref<LoadETaggedFile> self(this);
    // Set before the download starts, so that the log line and the issue details of a later
    // failure name the right stage.
    _stage = Stage::Download;
    _downloadOperation = _etaggedFile->Download();
    _downloadOperation->add_finished([self] { self->HandleDownloadFinished(); });
}

void LoadETaggedFile::HandleDownloadFinished() {
    if (_status != OperationStatus::Executing || !_downloadOperation)
        return;
    if (ferrox::ExceptionRef error = _downloadOperation->exception()) {
        if (IsCancellation(error))
            return CancelFinalize();
        return Failed(error, IsFileError(error) ? kFileErrorIssue : kDownloadingFailedIssue);
    }
    m_Downloaded = true;
    LoadAndFinalize();
}

void LoadETaggedFile::LoadAndFinalize() {
    ferrox::Ref<LoadETaggedFile> keep(this);
    Subscribe(false);
    std::vector<std::uint8_t> bytes;
    if (ferrox::ExceptionRef error = AOps::Capture([&] { bytes = _etaggedFile->ReadLocal(); }))
        return Failed(error, kFileErrorIssue);
    auto array = ferrox::ArrayRef<std::uint8_t>::New(static_cast<std::int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array.begin());
    try {
        if (ferrox::Ref<BytesHandler> onLoaded = _onLoaded)
            onLoaded->Invoke(array);
    } catch (const ferrox::ScriptException& e) {
        // The copy could not be used: log it, and make the next load fetch it afresh.
        LogException(e.GetRef());
        std::remove((LocalPath() + ".tag").c_str());
        // The status stays Executing, so Retry and Skip still take effect, and onError is not
        // called on this path.
        RaiseIssue(kDownloadingFailedIssue, e.GetRef());
        return;
    }
    _checkOperation.reset();
    _downloadOperation.reset();
    SetStatus(OperationStatus::Finalized);
}

void LoadETaggedFile::CancelFinalize() {
    ferrox::Ref<LoadETaggedFile> keep(this);
    Subscribe(false);
    _checkOperation.reset();
    _downloadOperation.reset();
    SetStatus(OperationStatus::Finalized);
    // Taken out of the member before the call, so the handler runs once even if it leads back into
    // Terminate.
    if (ferrox::Ref<ClientKit::Operations::TerminatedHandler> onTerminated =
            std::exchange(_onTerminated, {}))
        onTerminated->Invoke(ferrox::ObjectRef(this));
}

void LoadETaggedFile::Failed(const ferrox::ExceptionRef& error, const char* issueKey) {
    ferrox::Ref<LoadETaggedFile> keep(this);
    Subscribe(false);
    // Said where it is seen: the address, the stage and the transport's reason (an HTTP status,
    // a refused connection, a time-out), before the issue that asks the player what to do.
    const auto& log = Diagnostics::GetEngineLog();
    if (log.debugLog)
        log.debugLog(Diagnostics::LogType::Error,
                     std::string("LoadETaggedFile: ") +
                         (_stage == Stage::Check ? "checking " : "downloading ") +
                         (_url ? ferrox::ToUtf8(_url.Get()) : std::string()) + " failed: " +
                         (error ? ferrox::ExceptionMessage(error.Get()) : std::string("no reason")),
                     nullptr);
    // An exception from onError must not prevent the issue: the timer is already unsubscribed, and
    // the load would stay Executing with no question open to move it on.
    try {
        if (ferrox::Ref<ErrorHandler> onError = _onError)
            onError->Invoke(error);
    } catch (const ferrox::ScriptException& e) {
        LogException(e.GetRef());
    }
    RaiseIssue(issueKey, error);
}

void LoadETaggedFile::RaiseIssue(const char* key, const ferrox::ExceptionRef& error) {
    auto* dispatcher = dynamic_cast<ClientKit::Issues::IIssueDispatcher*>(_issueDispatcher.Get());
    // With nobody to ask, the load completes at once instead of waiting for a Retry or Skip that
    // cannot come.
    if (!dispatcher || !_issueFactory) {
        SetStatus(OperationStatus::Finalized);
        return;
    }
    ferrox::Ref<LoadETaggedFile> self(this);
    ferrox::Ref<ClientKit::Issues::Issue> issue = _issueFactory->Invoke(ferrox::NewString(key));
    const std::string stack = error ? ferrox::ToUtf8(error->get_StackTrace().Get()) : "";
    issue->Details = ferrox::NewString(
        std::string("LoadETaggedFile.") + (_stage == Stage::Check ? "Check" : "Download") +
        ":\nTarget: " + LocalPath() + "\n, Source: " + ferrox::ToUtf8(_url.Get()) +
        "\n, Message: " + (error ? ferrox::ExceptionMessage(error.Get()) : "") +
        "\n, Stack: " + stack + "\n");
    issue->SourceName = Name();
    issue->SourceCode = Code();
    issue->CanBeRetried = true;
    issue->CanBeSkipped = true;
    // Combined with any callbacks the factory has already put on the issue, so that those are not
    // replaced.
    issue->OnRetry = ferrox::corlib::Combine(
        issue->OnRetry, ClientKit::Issues::IssueCallback::Create<&LoadETaggedFile::Retry>(self));
    issue->OnSkip = ferrox::corlib::Combine(
        issue->OnSkip, ClientKit::Issues::IssueCallback::Create<&LoadETaggedFile::Skip>(self));
    dispatcher->Dispatch(issue);
}

void LoadETaggedFile::Retry() {
    if (_status == OperationStatus::Executing)
        Execute();
}

// Completes the load without bytes. No timer handler is removed here, because both ways into
// RaiseIssue have already unsubscribed.
void LoadETaggedFile::Skip() {
    if (_status == OperationStatus::Executing) {
        _checkOperation.reset();
        _downloadOperation.reset();
        SetStatus(OperationStatus::Finalized);
    }
}

void LoadETaggedFile::Terminate(
    ferrox::Ref<ClientKit::Operations::TerminatedHandler> onTerminated) {
    ferrox::Ref<LoadETaggedFile> keep(this);
    _onTerminated = std::move(onTerminated);
    // The cancellation comes back through the finish handlers, which finalize.
    if (_downloadOperation && !_downloadOperation->isFinished())
        _downloadOperation->Cancel();
    else if (_checkOperation && !_checkOperation->isFinished())
        _checkOperation->Cancel();
    // Cancel may have run a finish handler on the spot; then the status is Finalized,
    // _onTerminated has been taken, and nothing is left to do. Otherwise the load is finalized
    // here, be it pending, waiting on an issue or with its answer still queued.
    if (_status != OperationStatus::Finalized || _onTerminated)
        CancelFinalize();
}

float LoadETaggedFile::Progress() {
    switch (_status) {
    case OperationStatus::Pending:
        return 0.0f;
    case OperationStatus::Finalized:
        return 1.0f;
    case OperationStatus::Executing:
        // The check operation is kept during the download, so the download is tested first: with
        // both set the result is 0.5, with the check alone 0.25.
        return _downloadOperation ? 0.5f : _checkOperation ? CHECK_PROGRESS : 1.0f;
    }
    ferrox::corlib::ThrowInvalidOperation("Unhandlded state");
}

void LoadETaggedFileRegistration::Register(DI::Container* container) {
    container
        ->Register<LoadETaggedFile::Factory>([](ferrox::Ref<DI::Container> c) {
            return LoadETaggedFile::Factory::Bind(
                c, [](DI::Container* from, ferrox::StringRef url, ferrox::StringRef localName,
                      ferrox::Ref<BytesHandler> onLoaded, ferrox::Ref<ErrorHandler> onError) {
                    ferrox::StringRef folder =
                        from->TryResolve<System::String>(ferrox::NewString(kCacheFolderName));
                    // An empty folder counts as missing, because LocalPath would then point at the
                    // file system's root: "" and "a.bin" give "/a.bin".
                    if (!folder || folder->View().empty()) {
                        const auto& log = Diagnostics::GetEngineLog();
                        folder = ferrox::NewString(log.temporaryCachePath ? log.temporaryCachePath()
                                                                          : std::string("/tmp"));
                    }
                    return LoadETaggedFile::New(
                        std::move(url), std::move(localName), std::move(onLoaded),
                        std::move(onError), from->Resolve<ClientKit::Common::ITimer>(),
                        from->TryResolve<ClientKit::Issues::IIssueDispatcher>(),
                        from->TryResolve<ClientKit::Issues::IssueFactory>(), std::move(folder));
                });
        })
        ->Scoped(DI::Scope::Hierarchy);
}

// The guards cover the transport's classes only; LoadETaggedFile itself is registered on every
// call.
void RegisterContentClasses(ferrox::Image& image) {
    // The transport's errors: cancellation and a missing file, unless an image has them.
    if (!ferrox::ClassOf<System::OperationCanceledException>())
        AOps::RegisterAOpsClasses(image);
    if (!ferrox::ClassOf<DownloadableFiles::FileNotAvailableException>())
        DownloadableFiles::RegisterDownloadableFilesClasses(image);
    ferrox::RegisterClass<LoadETaggedFile>(image, "Vorn.Tarnwick.Content");
}

} // namespace Vorn::Tarnwick::Content
