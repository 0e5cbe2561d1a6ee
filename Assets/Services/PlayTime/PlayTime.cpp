/*
 * Keeps one class-wide UTC clock that timer updates move forward and server answers overwrite. New
 * subscribes the object to the timer; HandleUpdate then advances the clock and, when a resync is
 * due, calls RequestUtcTime, which queues a server-time order. The answer comes back through
 * TakeAnswer, which sets the clock and marks it valid. A modal request also switches the screen
 * off until its answer or failure handler switches it on again.
 */
#include "Services/PlayTime/PlayTime.h"

#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Services/Events/GameEvents.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <cmath>

namespace Vorn::Tarnwick::Services {

namespace {

using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::OrderResponseHandler;

// A null object ends in the same exception as one of the wrong type, since dynamic_cast gives null
// for both. The message names the service, as in "PlayTime: no timer".
template <class I> I& As(System::Object* held, const char* what) {
    auto* typed = dynamic_cast<I*>(held);
    if (!typed)
        ferrox::Throw<System::InvalidCastException>(std::string("PlayTime: no ") + what);
    return *typed;
}

} // namespace

FERROX_DESCRIBE(PlayTime) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
    VORN_PLAYTIME_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleUpdate);
    FERROX_METHOD(builder, HandlePause);
}

System::DateTime& PlayTime::utcNow() {
    // Initialised once, at the first call. Callers get a reference, so assigning to utcNow() moves
    // the clock for every PlayTime object.
    static System::DateTime now = System::DateTime::UtcNow();
    return now;
}

ferrox::Ref<PlayTime>
PlayTime::New(ferrox::Ref<System::Object> dispatcher, ferrox::Ref<System::Object> cmdFactory,
              ferrox::Ref<System::Object> timer, ferrox::Ref<EnableScreenCommand> enableUI,
              ferrox::Ref<System::Object> vornOn, ferrox::Ref<Analytics::GameEvents> gameEvents) {
    utcNow(); // the class's first use fixes the device time
    auto self = ferrox::New<PlayTime>();
    self->_dispatcher = std::move(dispatcher);
    self->_cmdFactory = std::move(cmdFactory);
    self->_timer = std::move(timer);
    self->_enableUI = std::move(enableUI);
    self->_vornOn = std::move(vornOn);
    self->_gameEvents = std::move(gameEvents);
    self->_timeSyncFreezed = true;
    // Without this start value the first update would measure from zero and count the whole time
    // since startup.
    self->_lastUpdateTime = OndraEngine::Time::get_realtimeSinceStartup();
    auto& clock = As<ClientKit::Common::ITimer>(self->_timer.Get(), "timer");
    clock.add_OnUpdate(ClientKit::Common::UpdateHandler::Create<&PlayTime::HandleUpdate>(self));
    clock.add_OnPause(ClientKit::Common::PauseHandler::Create<&PlayTime::HandlePause>(self));
    return self;
}

void PlayTime::HandleUpdate() {
    const float now = OndraEngine::Time::get_realtimeSinceStartup();
    // Rounds to whole milliseconds: 0.0166 s between two updates adds 17 ms.
    const double ms = std::round((static_cast<double>(now) - _lastUpdateTime) * 1000.0);
    if (_hasValidUtcTime)
        utcNow() = utcNow().AddMilliseconds(ms);
    // Moved on even while the time is not valid, so the first step after an answer covers one
    // update interval and not the whole wait.
    _lastUpdateTime = now;
    // A pause holds back the request alone; the clock has already been advanced above.
    if (_paused)
        return;
    // A tick is 100 ns, so 600,000,000 ticks make 60.0 seconds, which is just enough for a resync.
    const double sinceResync =
        static_cast<double>(utcNow().Ticks() - _lastResyncAttempt.Ticks()) / 1e7;
    // Without an authenticated session the attempt time stays as it is, so an overdue request goes
    // out at the first unpaused update after sign-in.
    if (sinceResync >= RESYNC_SECONDS && ClientKit::VornOn::AsPort(_vornOn.Get()).Authenticated()) {
        RequestUtcTime(false, {});
        _lastResyncAttempt = utcNow();
    }
}

void PlayTime::HandlePause(bool paused) {
    _paused = paused;
    if (!paused)
        Analytics::Raise(_gameEvents->OnResume);
}

ferrox::Ref<System::Object>
PlayTime::RequestUtcTime(bool modal, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) {
    // Input goes off before the order is queued; HandleModalAnswer or HandleModalFailure turns it
    // back on.
    if (modal && _enableUI)
        _enableUI->Invoke(false);
    ferrox::Ref<PlayTime> self(this);
    auto factory = As<ClientKit::Common::IFactoryFactory>(_cmdFactory.Get(), "command factory")
                       .Create<ClientKit::Orders::OrderCGSCommandFactory>();
    ferrox::Ref<OrderResponseHandler> onAnswer =
        modal ? OrderResponseHandler::Create<&PlayTime::HandleModalAnswer>(self)
              : OrderResponseHandler::Create<&PlayTime::HandleAnswer>(self);
    // A background request ignores failure, while a modal one must still release the screen.
    ferrox::Ref<ClientKit::Orders::OrderFailHandler> onFail =
        modal ? ClientKit::Orders::OrderFailHandler::Create<&PlayTime::HandleModalFailure>(self)
              : ClientKit::Orders::OrderFailHandler::Static([] {});
    auto command = factory->Invoke(
        ferrox::Ref<ClientKit::Orders::Order>(Game::Model::Orders::GetServerTimeOrder::New().Get()),
        onAnswer, onFail);
    return As<ClientKit::Operations::IOperationsQueue>(_dispatcher.Get(), "operations queue")
        .Enqueue(ferrox::Ref<System::Object>(command.Get()));
}

// An answer of another type, or null, changes neither the clock nor its validity.
bool PlayTime::TakeAnswer(OrderResponse* answer) {
    auto* time = dynamic_cast<Game::Model::Orders::GetServerTimeOrderResponse*>(answer);
    if (!time)
        return false;
    utcNow() = time->utcTime;
    _hasValidUtcTime = true;
    return true;
}

void PlayTime::HandleAnswer(ferrox::Ref<OrderResponse> answer) {
    TakeAnswer(answer.Get());
}

// The screen is enabled again even if the answer held no time.
void PlayTime::HandleModalAnswer(ferrox::Ref<OrderResponse> answer) {
    TakeAnswer(answer.Get());
    if (_enableUI)
        _enableUI->Invoke(true);
}

void PlayTime::HandleModalFailure() {
    if (_enableUI)
        _enableUI->Invoke(true);
}

// Also restarts the resync interval: a time set to 12:00:00 makes the next request due at 12:01:00
// on this clock.
void PlayTime::SetUtcTime(System::DateTime utcTime) {
    utcNow() = utcTime;
    _hasValidUtcTime = true;
    _lastResyncAttempt = utcTime;
}

void RegisterPlayTimeClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PlayTime>(image, "Services");
}

} // namespace Vorn::Tarnwick::Services
