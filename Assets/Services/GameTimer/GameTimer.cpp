/*
 * Runs the durable checks of the play rules and the alliance digest from a timer's early updates,
 * limited by the device clock. New fills the fields and hands the timer a handler bound to the new
 * object. Each update then goes through HandleOnUpdate, which measures the distance to
 * lastCheckTime and either returns or checks and stores the new time. The clock is one replaceable
 * function shared by all GameTimer objects.
 */
#include "Services/GameTimer/GameTimer.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Services {

namespace {

System::DateTime DeviceUtcNow() {
    return System::DateTime::UtcNow();
}

// Returned by reference so that SetClockForTests can replace it for every GameTimer at once.
GameTimer::Clock& CurrentClock() {
    static GameTimer::Clock clock = &DeviceUtcNow;
    return clock;
}

} // namespace

FERROX_DESCRIBE(GameTimer) {
    VORN_GAMETIMER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleOnUpdate);
}

void GameTimer::SetClockForTests(Clock clock) {
    CurrentClock() = clock ? clock : &DeviceUtcNow;
}

ferrox::Ref<GameTimer> GameTimer::New(ferrox::Ref<System::Object> timer,
                                      ferrox::Ref<Game::Model::Rules::PlayRules> playRules,
                                      ferrox::Ref<System::Object> playerDigest,
                                      ferrox::Ref<System::Object> playerPrefs) {
    // A null timer and an object that is not an ITimer both end as null here and are refused. The
    // raw pointer stays usable after the move below because _timer keeps the object alive.
    auto* clock = dynamic_cast<ClientKit::Common::ITimer*>(timer.Get());
    if (!clock)
        ferrox::corlib::ThrowArgumentNull("timer");
    auto self = ferrox::New<GameTimer>();
    self->_timer = std::move(timer);
    self->_playRules = std::move(playRules);
    self->_playerDigest = std::move(playerDigest);
    self->_playerPrefs = std::move(playerPrefs);
    // Far enough in the past for the first update to check at once.
    self->lastCheckTime = System::DateTime::MinValue();
    clock->add_OnEarlyUpdate(
        ClientKit::Common::UpdateHandler::Create<&GameTimer::HandleOnUpdate>(self));
    return self;
}

void GameTimer::HandleOnUpdate() {
    const System::DateTime now = CurrentClock()();
    // Strictly more than one second since the last check. A device clock set back counts by
    // its distance too, so a clock turned back an hour does not stop the checks for an hour.
    const std::int64_t since = (now - lastCheckTime).Ticks();
    // Both bounds are inclusive: exactly 10,000,000 ticks either way still returns, 10,000,001
    // checks.
    if (since <= System::TimeSpan::TicksPerSecond && since >= -System::TimeSpan::TicksPerSecond)
        return;
    if (_playRules)
        _playRules->CheckDurables();
    if (auto* digest = dynamic_cast<IPlayerAllianceDigest*>(_playerDigest.Get()))
        digest->ClientCheckDurables();
    // Stored last, so if a check throws, the next update tries again.
    lastCheckTime = now;
}

void RegisterGameTimerClasses(ferrox::Image& image) {
    ferrox::RegisterClass<GameTimer>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
