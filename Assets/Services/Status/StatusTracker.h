// Vorn.Tarnwick.Services.StatusTracker: keeps a running client in step with the service's
// published status. From the client configuration's Status section it decides whether this
// build must be updated from the store (its build tag is listed as obsolete) or whether the
// service is in maintenance, and then stops the player with an issue whose retry restarts the
// client. Once enabled it re-reads the document after each 60 seconds of unpaused play and at
// every resume. While its issue waits for the user no second one is dispatched; a document the
// reader refuses leaves the held one in force and raises a retryable download issue. The
// quality-assurance key file that passes maintenance only counts in builds with the cheats.
#pragma once

#include "ClientKit/Issues/Issue.h"
#include "Game/Play/SystemOperationsSeams.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string_view>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}

namespace Vorn::Tarnwick::Services {

class ClientConfiguration;

class IStatusTracker {
    FERROX_INTERFACE(IStatusTracker)
public:
    virtual ~IStatusTracker() = default;
    // Checks the document held now; true when the client may continue.
    virtual bool CheckStatus() = 0;
    // Loads a fresh document (at the front of the main queue) and checks it.
    virtual void CheckConfigurationAndStatus() = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};

using RestartClient = System::Action<>;

#define VORN_STATUSTRACKER_FIELDS(F)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::ClientConfiguration>, _clientConfiguration,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _issueDispatcher, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueFactory>, _issueFactory, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _systemOperations, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::RestartClient>, _restartClient,                      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::ConfigEventFactory>, _configEventFactory,            \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::StringRef, _clientConfigUrl, ferrox::kFieldPrivate)                                  \
    F(ferrox::StringRef, _buildTag, ferrox::kFieldPrivate)                                         \
    F(bool, _trackingEnabled, ferrox::kFieldPrivate)                                               \
    F(bool, _paused, ferrox::kFieldPrivate)                                                        \
    F(bool, _issuePending, ferrox::kFieldPrivate)                                                  \
    F(float, _total, ferrox::kFieldPrivate)

class StatusTracker final : public System::Object, public IStatusTracker {
    FERROX_CLASS(StatusTracker, System::Object)
public:
    static constexpr const char* QA_KEY_FILE = "QA_key.txt";
    static constexpr float CHECK_PERIOD_MINS = 1.0f;
    static constexpr const char* CONFIG_FILE = "client.conf";
    static constexpr const char* NO_STATUS_SECTION = "Client configuration has no Status section";

    VORN_STATUSTRACKER_FIELDS(FERROX_DECLARE_FIELD)

    StatusTracker() = default;
    // `serializer` is the container's "JSON_1_0_0" serializer the document is read with.
    static ferrox::Ref<StatusTracker>
    New(ferrox::Ref<ClientConfiguration> clientConfiguration,
        ferrox::Ref<System::Object> issueDispatcher,
        ferrox::Ref<ClientKit::Issues::IssueFactory> issueFactory,
        ferrox::Ref<System::Object> systemOperations, ferrox::Ref<RestartClient> restartClient,
        ferrox::StringRef clientConfigUrl, ferrox::StringRef buildTag,
        ferrox::Ref<System::Object> timer, ferrox::Ref<Analytics::GameEvents> gameEvents,
        ferrox::Ref<System::Object> serializer);

    // The analytics record of each download of the document (none when not given).
    void SetConfigEventFactory(ferrox::Ref<ConfigEventFactory> factory) {
        _configEventFactory = std::move(factory);
    }

    // Raises when no document is held, or the held one has no Status section.
    bool CheckStatus() override;
    void CheckConfigurationAndStatus() override;
    void Enable() override { _trackingEnabled = true; }
    void Disable() override { _trackingEnabled = false; }
    bool IsEnabled() const noexcept { return _trackingEnabled; }

    void HandleTimerTick(float deltaTime);
    void HandleApplicationPause(bool paused);
    // The key file is in the temporary-cache folder (only in builds with the cheats).
    static bool CanAvoidMaintenance();
    // Whether the forced-update page may be opened: https on one of the store's hosts.
    static bool IsAllowedUpdateUrl(std::string_view url);

private:
    // `event` is the download's analytics record, told how the document was taken.
    void ApplyDocument(ferrox::ArrayRef<std::uint8_t> bytes, System::Object* event);
    void Dispatch(ferrox::Ref<ClientKit::Issues::Issue> issue);
    void OpenForcedUpdatePage();
    void Restart();
    void IssueAnswered();
};

void RegisterStatusTrackerClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
