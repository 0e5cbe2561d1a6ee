#include "Content/LoadETaggedFile.h"

#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Timer/ITimer.h"
#include "Content/ETaggedDownload.h"
#include "Foundation/DI/Container.h"
#include "Foundation/Logging/EngineLog.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"

#include <utility>

namespace Vorn::Tarnwick::Content {

using ClientKit::Operations::OperationStatus;

FERROX_DESCRIBE(LoadETaggedFile) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Operations::IOperation>());
    VORN_LOADETAGGEDFILE_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

void LogException(const ferrox::ExceptionRef& exception) {
    const auto& log = Diagnostics::GetEngineLog();
    if (log.debugLog && exception)
        log.debugLog(Diagnostics::LogType::Exception, ferrox::ToUtf8(exception->ToString().Get()),
                     nullptr);
}

ferrox::ExceptionRef ErrorOf(const std::string& message) {
    return ferrox::CreateException(ferrox::ClassOf<System::Exception>(), message);
}

} // namespace

LoadETaggedFile::LoadETaggedFile() = default;
LoadETaggedFile::~LoadETaggedFile() = default;

ferrox::Ref<LoadETaggedFile>
LoadETaggedFile::New(ferrox::StringRef url, ferrox::StringRef localName,
                     ferrox::Ref<BytesHandler> onLoaded, ferrox::Ref<ErrorHandler> onError,
                     ferrox::Ref<System::Object> timer, ferrox::Ref<System::Object> issueDispatcher,
                     ferrox::Ref<ClientKit::Issues::IssueFactory> issueFactory,
                     ferrox::StringRef folder) {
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

void LoadETaggedFile::SetStatus(OperationStatus status) {
    if (_status == status)
        return;
    _status = status;
    if (ferrox::Ref<ClientKit::Operations::StatusChangedHandler> handlers = OnStatusChanged)
        handlers->Invoke(status);
}

void LoadETaggedFile::Subscribe(bool on) {
    auto* timer = dynamic_cast<ClientKit::Common::ITimer*>(_timer.Get());
    if (on) {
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

void LoadETaggedFile::Execute() {
    ferrox::Ref<LoadETaggedFile> keep(this);
    SetStatus(OperationStatus::Executing);
    m_Downloaded = false;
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
    const std::string url = _url ? ferrox::ToUtf8(_url.Get()) : std::string();
    const std::string folder = _folder ? ferrox::ToUtf8(_folder.Get()) : std::string();
    m_Download = std::make_unique<ETaggedDownload>(url, folder, localName);
    Subscribe(true);
}

void LoadETaggedFile::Update() {
    if (!m_Download || !m_Download->Done())
        return;
    ferrox::Ref<LoadETaggedFile> keep(this);
    Subscribe(false);
    std::unique_ptr<ETaggedDownload> download = std::move(m_Download);
    const ETaggedOutcome& outcome = download->Outcome();
    m_Downloaded = outcome.downloaded;
    if (outcome.ok)
        Loaded(outcome.bytes);
    else
        Failed(ErrorOf(outcome.error));
}

void LoadETaggedFile::Loaded(const std::vector<std::uint8_t>& bytes) {
    auto array = ferrox::ArrayRef<std::uint8_t>::New(static_cast<std::int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array.begin());
    try {
        if (ferrox::Ref<BytesHandler> onLoaded = _onLoaded)
            onLoaded->Invoke(array);
    } catch (const ferrox::ScriptException& e) {
        // The copy could not be used: log it, and make the next load fetch it afresh.
        LogException(e.GetRef());
        ETaggedDownload::DropStoredTag(ferrox::ToUtf8(_folder.Get()),
                                       ferrox::ToUtf8(_localName.Get()));
        RaiseIssue(ferrox::ExceptionMessage(e.Get()));
        return;
    }
    SetStatus(OperationStatus::Finalized);
}

void LoadETaggedFile::Failed(const ferrox::ExceptionRef& error) {
    try {
        if (ferrox::Ref<ErrorHandler> onError = _onError)
            onError->Invoke(error);
    } catch (const ferrox::ScriptException& e) {
        LogException(e.GetRef());
    }
    RaiseIssue(ferrox::ExceptionMessage(error.Get()));
}

void LoadETaggedFile::RaiseIssue(const std::string& details) {
    auto* dispatcher = dynamic_cast<ClientKit::Issues::IIssueDispatcher*>(_issueDispatcher.Get());
    if (!dispatcher || !_issueFactory) {
        SetStatus(OperationStatus::Finalized);
        return;
    }
    ferrox::Ref<LoadETaggedFile> self(this);
    ferrox::Ref<ClientKit::Issues::Issue> issue =
        _issueFactory->Invoke(ferrox::NewString(kLoadFailedIssue));
    issue->Details = ferrox::NewString(details);
    issue->SourceName = Name();
    issue->SourceCode = Code();
    issue->CanBeRetried = true;
    issue->CanBeSkipped = true;
    issue->OnRetry = ferrox::corlib::Combine(
        issue->OnRetry, ClientKit::Issues::IssueCallback::Create<&LoadETaggedFile::Retry>(self));
    issue->OnSkip = ferrox::corlib::Combine(
        issue->OnSkip, ClientKit::Issues::IssueCallback::Create<&LoadETaggedFile::Skip>(self));
    dispatcher->Dispatch(issue);
}

void LoadETaggedFile::Retry() {
    if (_status == OperationStatus::Executing && !m_Download)
        SetStatus(OperationStatus::Pending); // the queue executes it again
}

void LoadETaggedFile::Skip() {
    if (!m_Download)
        SetStatus(OperationStatus::Finalized);
}

void LoadETaggedFile::Terminate(
    ferrox::Ref<ClientKit::Operations::TerminatedHandler> onTerminated) {
    ferrox::Ref<LoadETaggedFile> keep(this);
    if (m_Download)
        m_Download->Cancel();
    m_Download.reset();
    Subscribe(false);
    SetStatus(OperationStatus::Finalized);
    if (onTerminated)
        onTerminated->Invoke(ferrox::ObjectRef(this));
}

float LoadETaggedFile::Progress() {
    switch (_status) {
    case OperationStatus::Pending:
        return 0.0f;
    case OperationStatus::Finalized:
        return 1.0f;
    default:
        return 0.5f;
    }
}

void RegisterETaggedFileServices(DI::Container* container) {
    container
        ->Register<LoadETaggedFile::Factory>([](ferrox::Ref<DI::Container> c) {
            return LoadETaggedFile::Factory::Bind(
                c, [](DI::Container* from, ferrox::StringRef url, ferrox::StringRef localName,
                      ferrox::Ref<BytesHandler> onLoaded, ferrox::Ref<ErrorHandler> onError) {
                    ferrox::StringRef folder =
                        from->TryResolve<System::String>(ferrox::NewString(kCacheFolderName));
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

void RegisterContentClasses(ferrox::Image& image) {
    ferrox::RegisterClass<LoadETaggedFile>(image, "Vorn.Tarnwick.Content");
}

} // namespace Vorn::Tarnwick::Content
