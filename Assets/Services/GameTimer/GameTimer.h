// Vorn.Tarnwick.Services.GameTimer: finishes the player's and the alliance's timed (durable)
// state that has run out, checking on the timer's early updates at most once a second of the
// device's UTC clock.
#pragma once

#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::Services {

#define VORN_GAMETIMER_FIELDS(F)                                                                   \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playRules,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _playerPrefs, ferrox::kFieldPrivate)                            \
    F(System::DateTime, lastCheckTime, ferrox::kFieldPublic)

class GameTimer final : public System::Object {
    FERROX_CLASS(GameTimer, System::Object)
public:
    VORN_GAMETIMER_FIELDS(FERROX_DECLARE_FIELD)
    GameTimer() = default;
    // timer: the ITimer; playerDigest: the IPlayerAllianceDigest; playerPrefs: the
    // IPlayerPrefsWrapper (kept, not used).
    static ferrox::Ref<GameTimer> New(ferrox::Ref<System::Object> timer,
                                      ferrox::Ref<Game::Model::Rules::PlayRules> playRules,
                                      ferrox::Ref<System::Object> playerDigest,
                                      ferrox::Ref<System::Object> playerPrefs);

    void HandleOnUpdate();

    // The device's UTC clock; tests put their own in its place (nullptr restores it).
    using Clock = System::DateTime (*)();
    static void SetClockForTests(Clock clock);
};

void RegisterGameTimerClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
