/*
 * Downloads the client configuration from time to time, applies it, and decides whether the player
 * may go on, must update or must wait out maintenance. A check starts from a timer tick, from a
 * resume after a pause, or from a direct call; the download's callback applies the bytes, and only
 * an accepted document leads on to the status decision. Problems reach the player as issues whose
 * retry action re-runs the check, opens the update page or restarts the client. One pending flag,
 * shared by the download and status paths, keeps a second issue from being raised until the first
 * is answered.
 */
#include "Services/Status/StatusTracker.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Timer/ITimer.h"
#include "Foundation/Logging/EngineLog.h"
#include "Game/Play/ISystemOperations.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "engine-api/Application/Application.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace Vorn::Tarnwick::Services {

namespace {

using ClientKit::Issues::Issue;
using ClientKit::Issues::IssueCallback;

// The period is given in minutes while ticks add up in seconds, hence the factor: a period of 2
// would give 120.
constexpr float kCheckPeriodSeconds = StatusTracker::CHECK_PERIOD_MINS * 60.0f;

// The store pages a forced update may send the player to.
constexpr std::array<std::string_view, 3> kUpdateHosts{"apps.apple.com", "itunes.apple.com",
                                                       "www.vorn.example"};

// Casts the loosely typed reference at the point of use. A null reference fails the cast as well,
// so it ends in the same exception as an object of the wrong type.
ClientKit::Issues::IIssueDispatcher& Dispatcher(System::Object* held) {
    auto* dispatcher = dynamic_cast<ClientKit::Issues::IIssueDispatcher*>(held);
    if (!dispatcher)
        ferrox::Throw<System::InvalidCastException>(
            "The issue dispatcher is not an IIssueDispatcher");
    return *dispatcher;
}

// The log sink is optional; with none set, the message is dropped.
void Log(Diagnostics::LogType type, const std::string& text) {
    Diagnostics::EngineLog& log = Diagnostics::GetEngineLog();
    if (log.debugLog)
        log.debugLog(type, text, nullptr);
}

} // namespace

FERROX_DESCRIBE(IStatusTracker) {}

FERROX_DESCRIBE(StatusTracker) {
    builder.AddInterface(ferrox::ClassOf<IStatusTracker>());
    VORN_STATUSTRACKER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CheckStatus);
    FERROX_METHOD(builder, CheckConfigurationAndStatus);
    FERROX_METHOD(builder, Enable);
    FERROX_METHOD(builder, Disable);
    FERROX_METHOD(builder, HandleTimerTick);
    FERROX_METHOD(builder, HandleApplicationPause);
}

ferrox::Ref<StatusTracker>
StatusTracker::New(ferrox::Ref<ClientConfiguration> clientConfiguration,
                   ferrox::Ref<System::Object> issueDispatcher,
                   ferrox::Ref<ClientKit::Issues::IssueFactory> issueFactory,
                   ferrox::Ref<System::Object> systemOperations,
                   ferrox::Ref<RestartClient> restartClient, ferrox::StringRef clientConfigUrl,
                   ferrox::StringRef buildTag, ferrox::Ref<System::Object> timer,
                   ferrox::Ref<Analytics::GameEvents> gameEvents,
                   ferrox::Ref<System::Object> serializer) {
    // The fields are filled before the timer subscriptions below, so a handler can't run on a
    // half-built tracker.
    auto self = ferrox::New<StatusTracker>();
    self->_clientConfiguration = std::move(clientConfiguration);
    self->_issueDispatcher = std::move(issueDispatcher);
    self->_issueFactory = std::move(issueFactory);
    self->_systemOperations = std::move(systemOperations);
    self->_restartClient = std::move(restartClient);
    self->_clientConfigUrl = std::move(clientConfigUrl);
    self->_buildTag = std::move(buildTag);
    self->_timer = std::move(timer);
    self->_gameEvents = std::move(gameEvents);
    self->_serializer = std::move(serializer);
    // A timer that is null or doesn't implement ITimer is tolerated: the tracker is still
    // returned, but nothing here will call its handlers, and checks then happen only when called
    // for directly.
    if (auto* clock = dynamic_cast<ClientKit::Common::ITimer*>(self->_timer.Get())) {
        clock->add_OnPause(
            ClientKit::Common::PauseHandler::Create<&StatusTracker::HandleApplicationPause>(self));
        clock->add_OnTick(
            ClientKit::Common::TickHandler::Create<&StatusTracker::HandleTimerTick>(self));
    }
    return self;
}

// Time counts only while tracking is enabled and the application isn't paused; skipped ticks leave
// the running total as it was.
void StatusTracker::HandleTimerTick(float deltaTime) {
    if (_paused || !_trackingEnabled)
        return;
    _total += deltaTime;
    if (_total > kCheckPeriodSeconds) {
        // The total restarts from zero rather than keeping the excess. With a period of 120 s, a
        // total of 119.9 and a tick of 0.5 trigger a check, and the extra 0.4 s is dropped.
        _total = 0.0f;
        CheckConfigurationAndStatus();
    }
}

void StatusTracker::HandleApplicationPause(bool paused) {
    // The flag is stored even when tracking is disabled, so the tick handler has the right state
    // once tracking is on.
    _paused = paused;
    // Resuming checks at once instead of waiting for the period to run out. The tick total isn't
    // reset, so a periodic check may follow soon after.
    if (_trackingEnabled && !paused)
        CheckConfigurationAndStatus();
}

// Starts the download and leaves the outcome to the two callbacks.
void StatusTracker::CheckConfigurationAndStatus() {
    auto* system = dynamic_cast<Game::Play::ISystemOperations*>(_systemOperations.Get());
    if (!system)
        ferrox::Throw<System::InvalidCastException>(
            "The system operations are not ISystemOperations");
    // The slash is added here, so the configured base address is expected without one at its end.
    const std::string url = ferrox::ToUtf8(_clientConfigUrl.Get()) + "/" + CONFIG_FILE;
    ferrox::Ref<StatusTracker> self(this);
    // Making the record reports the start of the download.
    ferrox::ObjectRef event;
    // The factory is optional. Without it the event stays null, and the callbacks then skip their
    // success and failure reports.
    if (ferrox::Ref<ConfigEventFactory> factory = _configEventFactory)
        event = factory->Invoke(ferrox::NewString(url));
    using ::System::Runtime::CompilerServices::Capture;
    using ::System::Runtime::CompilerServices::Closure;
    auto onLoaded = Game::Play::BytesHandler::Bind(
        Capture(self, event), [](Closure* call, ferrox::ArrayRef<std::uint8_t> bytes) {
            // Capture slots are read by position: 0 is the tracker and 1 the event, in the order
            // given to Capture.
            ferrox::Ref<StatusTracker> tracker(call->Get<StatusTracker>(0));
            tracker->ApplyDocument(std::move(bytes), call->Get<System::Object>(1));
        });
    // A failed download raises its own issue and leaves the held document in force.
    auto onError = Game::Play::ErrorHandler::Bind(
        Capture(self, event), [](Closure* call, ferrox::ExceptionRef error) {
            if (auto* record = dynamic_cast<IConfigEvent*>(call->Get<System::Object>(1)))
                record->Failure(std::move(error));
        });
    system->LoadETaggedFile(ferrox::NewString(url), ferrox::NewString(CONFIG_FILE), onLoaded,
                            onError, true);
}

// Turns the downloaded bytes into text, hands them to the configuration, and runs the status check
// only if they were accepted.
void StatusTracker::ApplyDocument(ferrox::ArrayRef<std::uint8_t> bytes, System::Object* event) {
    auto* record = dynamic_cast<IConfigEvent*>(event);
    auto* serializer = dynamic_cast<ClientKit::Common::ISerializer*>(_serializer.Get());
    if (!serializer)
        ferrox::Throw<System::InvalidCastException>("The serializer is not an ISerializer");
    std::string_view utf8;
    // A null array leaves the view empty, so it is passed to ApplyText as empty text rather than
    // dereferenced.
    if (bytes)
        utf8 = std::string_view(reinterpret_cast<const char*>(bytes.begin()),
                                static_cast<std::size_t>(bytes.Length()));
    const std::string refusal =
        _clientConfiguration->ApplyText(ferrox::NewString(utf8).Get(), *serializer);
    // ApplyText answers with the reason for a refusal; an empty string means the document was
    // accepted.
    if (!refusal.empty()) {
        Log(Diagnostics::LogType::Error, refusal);
        if (record)
            record->Failure(
                ferrox::CreateException(ferrox::ClassOf<System::FormatException>(), refusal));
        // The log and the event record above get each refusal, but the player sees no new issue
        // while one still waits for an answer.
        if (_issuePending)
            return;
        ferrox::Ref<Issue> issue = _issueFactory->Invoke(ferrox::NewString("DownloadingFailed"));
        issue->Details = ferrox::NewString(refusal);
        issue->CanBeRetried = true;
        // Retrying downloads the document again instead of re-reading the refused bytes.
        issue->OnRetry = ferrox::corlib::Combine(
            issue->OnRetry, IssueCallback::Create<&StatusTracker::CheckConfigurationAndStatus>(
                                ferrox::Ref<StatusTracker>(this)));
        Dispatch(issue);
        return;
    }
    if (record)
        record->Success();
    CheckStatus();
}

// Returns true only when the build is current and maintenance is off or bypassed. An obsolete
// build is tested first, so it gets the update issue even during maintenance.
bool StatusTracker::CheckStatus() {
    ferrox::Ref<Configuration::ClientCfg> cfg = _clientConfiguration->Get();
    // A document applied without the reader (Apply) may lack the section the check reads.
    if (!cfg->Status)
        ferrox::Throw<System::Exception>(NO_STATUS_SECTION);
    Configuration::StatusCfg& status = *cfg->Status;
    ferrox::Ref<StatusTracker> self(this);
    ferrox::Ref<Issue> issue;
    ferrox::Ref<IssueCallback> onRetry;
    if (status.IsObsolete(_buildTag.Get())) {
        // Events are raised before the pending test, so they repeat on every check even when no
        // new issue is shown.
        Analytics::Raise(_gameEvents->OnForceUpdateProcessed, false);
        if (_issuePending)
            return false;
        issue = _issueFactory->Invoke(ferrox::NewString("ForcedUpdateRequired"));
        onRetry = IssueCallback::Create<&StatusTracker::OpenForcedUpdatePage>(self);
    } else {
        Analytics::Raise(_gameEvents->OnForceUpdateProcessed, true);
        // Any value other than OFF counts as maintenance, and the bypass is looked up only then.
        if (status.Maintenance == Configuration::Switch::OFF || CanAvoidMaintenance())
            return true;
        Analytics::Raise(_gameEvents->OnMaintenance);
        if (_issuePending)
            return false;
        issue = _issueFactory->Invoke(ferrox::NewString("Maintenance"));
        onRetry = IssueCallback::Create<&StatusTracker::Restart>(self);
    }
    issue->CanBeRetried = true;
    // The chosen action is added to whatever OnRetry already holds, so handlers set by the factory
    // are kept.
    issue->OnRetry = ferrox::corlib::Combine(issue->OnRetry, onRetry);
    Dispatch(issue);
    return false;
}

void StatusTracker::Dispatch(ferrox::Ref<Issue> issue) {
    ferrox::Ref<StatusTracker> self(this);
    // Whatever the user answers, the issue is no longer waiting.
    auto answered = IssueCallback::Create<&StatusTracker::IssueAnswered>(self);
    // The flag-clearing handler goes first in each chain. A retry that starts a new check, as
    // after a refused document, must find the flag already cleared, or its own issue would be
    // suppressed.
    issue->OnRetry = ferrox::corlib::Combine(answered, issue->OnRetry);
    issue->OnSkip = ferrox::corlib::Combine(answered, issue->OnSkip);
    issue->OnHalt = ferrox::corlib::Combine(answered, issue->OnHalt);
    // Set before dispatching, so that an answer given during the Dispatch call clears the flag and
    // isn't overwritten afterwards.
    _issuePending = true;
    Dispatcher(_issueDispatcher.Get()).Dispatch(std::move(issue));
}

void StatusTracker::IssueAnswered() {
    _issuePending = false;
}

void StatusTracker::OpenForcedUpdatePage() {
    ferrox::Ref<Configuration::ClientCfg> cfg = _clientConfiguration->Get();
    ferrox::StringRef url = cfg->Status ? cfg->Status->ForcedUpdateUrl : ferrox::StringRef();
    // A missing status section, a null address and a host outside the list all fall back to the
    // default page.
    if (!url || !IsAllowedUpdateUrl(ferrox::ToUtf8(url.Get()))) {
        Log(Diagnostics::LogType::Warning,
            "The forced-update address is not a store page; opening the default");
        url = ferrox::NewString(Configuration::kDefaultForcedUpdateUrl);
    }
    OndraEngine::Application::OpenURL(url.Get());
    // The restart follows whichever page was opened.
    Restart();
}

void StatusTracker::Restart() {
    if (_restartClient)
        _restartClient->Invoke();
}

bool StatusTracker::IsAllowedUpdateUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.substr(0, scheme.size()) != scheme)
        return false;
    std::string_view rest = url.substr(scheme.size());
    // The host ends at the first slash, question mark or hash; if there is none, the whole rest is
    // compared. "apps.apple.com/app" gives "apps.apple.com" and passes, while
    // "apps.apple.com:443/app" keeps its port and is refused.
    const std::size_t end = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, end);
    // No user information, port or odd characters: the host is the whole authority.
    for (std::string_view allowed : kUpdateHosts)
        if (host == allowed)
            return true;
    return false;
}

// Only builds with TARNWICK_CHEATS defined can skip maintenance, and only when the key file exists
// in the temporary cache folder.
bool StatusTracker::CanAvoidMaintenance() {
#ifdef TARNWICK_CHEATS
    ferrox::StringRef folder = OndraEngine::Application::get_temporaryCachePath();
    if (!folder)
        return false;
    std::error_code error;
    // The overload taking an error code returns false when the lookup fails instead of throwing,
    // so maintenance stays in force.
    return std::filesystem::exists(
        std::filesystem::path(ferrox::ToUtf8(folder.Get())) / QA_KEY_FILE, error);
#else
    return false;
#endif
}

void RegisterStatusTrackerClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services";
    ferrox::RegisterInterface<IStatusTracker>(image, ns);
    ferrox::RegisterClass<StatusTracker>(image, ns);
}

} // namespace Vorn::Tarnwick::Services
