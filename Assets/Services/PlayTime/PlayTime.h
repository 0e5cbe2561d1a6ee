// Services.PlayTime: the online time provider. It keeps the server's UTC time running on the
// client with the device's real-time clock between answers and asks the backend again after
// each 60 seconds of server time while the game runs unpaused with an authenticated session.
// Until the first answer (or SetUtcTime) the time is the device's at first use and does not
// advance.
#pragma once

#include "ClientKit/Operations/TimeProvider.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}
namespace Vorn::ClientKit::Orders {
class OrderResponse;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}

namespace Vorn::Tarnwick::Services {

// Enables (true) or disables user input on the screen.
using EnableScreenCommand = System::Action<bool>;

#define VORN_PLAYTIME_FIELDS(F)                                                                    \
    F(bool, _hasValidUtcTime, ferrox::kFieldPrivate)                                               \
    F(float, _lastUpdateTime, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<System::Object>, _dispatcher, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _cmdFactory, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::EnableScreenCommand>, _enableUI,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _vornOn, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(System::DateTime, _lastResyncAttempt, ferrox::kFieldPrivate)                                 \
    F(bool, _paused, ferrox::kFieldPrivate)                                                        \
    F(bool, _timeSyncFreezed, ferrox::kFieldPrivate)

class PlayTime final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(PlayTime, System::Object)
public:
    static constexpr double RESYNC_SECONDS = 60.0;

    VORN_PLAYTIME_FIELDS(FERROX_DECLARE_FIELD)

    PlayTime() = default;
    // dispatcher: the IOperationsQueue; cmdFactory: the IFactoryFactory; timer: the ITimer;
    // vornOn: the IVornOnPort.
    static ferrox::Ref<PlayTime>
    New(ferrox::Ref<System::Object> dispatcher, ferrox::Ref<System::Object> cmdFactory,
        ferrox::Ref<System::Object> timer, ferrox::Ref<EnableScreenCommand> enableUI,
        ferrox::Ref<System::Object> vornOn, ferrox::Ref<Analytics::GameEvents> gameEvents);

    // The server time, class-wide (the device's UTC time when first used).
    static System::DateTime& utcNow();

    System::DateTime GetUtcTime() override { return utcNow(); }
    bool HasValidUtcTime() override { return _hasValidUtcTime; }
    // Sends the server-time request; onFinished is not used.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool modal,
                   ferrox::Ref<ClientKit::Common::TimeRequestFinished> onFinished) override;
    void SetUtcTime(System::DateTime utcTime) override;
    void FreezeTimeSync() override { _timeSyncFreezed = true; }
    void UnfreezeTimeSync() override { _timeSyncFreezed = false; }

    void HandleUpdate();
    void HandlePause(bool paused);

private:
    void HandleAnswer(ferrox::Ref<ClientKit::Orders::OrderResponse> answer);
    // A modal request gives the screen back when it ends, answered or failed.
    void HandleModalAnswer(ferrox::Ref<ClientKit::Orders::OrderResponse> answer);
    void HandleModalFailure();
    bool TakeAnswer(ClientKit::Orders::OrderResponse* answer);
};

void RegisterPlayTimeClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
