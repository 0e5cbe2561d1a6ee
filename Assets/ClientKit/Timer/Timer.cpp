#include "ClientKit/Timer/Timer.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::ClientKit::Common {

FERROX_DESCRIBE(Timer) {
    builder.AddInterface(ferrox::ClassOf<ITimer>());
    VORN_TIMER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Timer::Ctor>();
    builder.Def<&Timer::Create>("Create", ferrox::kMethodStatic);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, OnApplicationPause);
}

void Timer::Ctor() {
    OnEarlyTick = TickHandler::Static([](float) {});
    OnTick = TickHandler::Static([](float) {});
    OnLateTick = TickHandler::Static([](float) {});
    OnEarlyUpdate = UpdateHandler::Static([] {});
    OnUpdate = UpdateHandler::Static([] {});
    OnLateUpdate = UpdateHandler::Static([] {});
    OnPause = PauseHandler::Static([](bool) {});
}

ferrox::Ref<Timer> Timer::Create() {
    ferrox::Ref<Timer> timer = ferrox::New<Timer>();
    timer->Ctor();
    EngineScriptApiSlot().Get().AddPersistentBehaviour(ferrox::Ref<System::Object>(timer.Get()));
    return timer;
}

#define VORN_TIMER_EVENT(Name_, Handler_)                                                          \
    void Timer::add_##Name_(ferrox::Ref<Handler_> value) {                                         \
        Name_ = ferrox::corlib::Combine(Name_, value);                                             \
    }                                                                                              \
    void Timer::remove_##Name_(ferrox::Ref<Handler_> value) {                                      \
        Name_ = ferrox::corlib::Remove(Name_, value);                                              \
    }
VORN_TIMER_EVENT(OnEarlyTick, TickHandler)
VORN_TIMER_EVENT(OnTick, TickHandler)
VORN_TIMER_EVENT(OnLateTick, TickHandler)
VORN_TIMER_EVENT(OnEarlyUpdate, UpdateHandler)
VORN_TIMER_EVENT(OnUpdate, UpdateHandler)
VORN_TIMER_EVENT(OnLateUpdate, UpdateHandler)
VORN_TIMER_EVENT(OnPause, PauseHandler)
#undef VORN_TIMER_EVENT

namespace {
// An event whose do-nothing callback was unsubscribed can be empty.
template <class D, class... A> void Raise(const ferrox::Ref<D>& event, A... args) {
    if (event)
        ferrox::Ref<D>(event)->Invoke(args...);
}
} // namespace

void Timer::Update() {
    EngineScriptApi& engine = EngineScriptApiSlot().Get();
    Raise(OnEarlyTick, engine.DeltaTime());
    Raise(OnEarlyUpdate);
    Raise(OnTick, engine.DeltaTime());
    Raise(OnUpdate);
    Raise(OnLateTick, engine.DeltaTime());
    Raise(OnLateUpdate);
}

void Timer::OnApplicationPause(bool paused) {
    Raise(OnPause, paused);
}

} // namespace Vorn::ClientKit::Common
