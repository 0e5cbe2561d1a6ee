/*
 * Starts and stops coroutines on one host behaviour, made on first use, and runs the pump that
 * carries callbacks from other threads to the main thread. The pump's constructor takes its own
 * thread as the main one and starts a coroutine that shares a State with the pump object. Other
 * threads append to the queue under the lock and publish its size in count; at its next resume the
 * coroutine sees the count, takes the whole queue and runs it without the lock. The pump must
 * therefore be constructed on the main thread.
 */
#include "Foundation/Async/AsyncOperations/CoroutineStarter.h"
#include "Foundation/Async/AsyncOperations/CallbackPump.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/Exception.h"

#include <exception>
#include <string>

namespace Vorn::AsyncOperations {

namespace Coroutines {

Engine::EngineObjectId CoroutineStarter::Host() {
    Engine::EngineCoroutines& engine = Engine::GetEngineCoroutines();
    // 0 means no host was made yet; the isAlive test replaces a host that was destroyed since.
    if (_host == 0 || !engine.isAlive(_host)) {
        const Engine::EngineObjectId gameObject = engine.newGameObject(std::string(HOST_NAME));
        engine.dontDestroyOnLoad(gameObject);
        _host = engine.addBehaviour(gameObject, std::string(HOST_CLASS));
        engine.setEnabled(_host, false); // its coroutines still run
        engine.setUseGUILayout(_host, false);
    }
    return _host;
}

ferrox::Ref<System::Object>
CoroutineStarter::StartCoroutine(const ferrox::Ref<System::Object>& enumerator) {
    const Engine::EngineObjectId host = Host();
    return Engine::GetEngineCoroutines().startCoroutine(host, enumerator);
}

// This goes through Host() as well, so a stop with no live host creates one.
void CoroutineStarter::StopCoroutine(const ferrox::Ref<System::Object>& enumerator) {
    const Engine::EngineObjectId host = Host();
    Engine::GetEngineCoroutines().stopCoroutine(host, enumerator);
}

} // namespace Coroutines

namespace MainThreadCallbackPump {

namespace {
class PumpLogger : public Diagnostics::LoggerSingleton<PumpLogger> {
public:
    static constexpr std::string_view kClassName = "CoroutineCallbackPump";
    PumpLogger() { SetLoggerName("Vorn.AsyncOperations.MainThreadCallbackPump"); }
};

// Runs one pumped callback; its failure is logged and the run goes on.
void RunLogged(const std::function<void()>& callback) {
    // An exception that got out of here would end the Pump coroutine: the rest of the batch and
    // all later callbacks would not run.
    try {
        callback();
    } catch (const ferrox::ScriptException& e) {
        PumpLogger::Instance()->Error("A main-thread callback failed: {0}",
                                      ferrox::ExceptionMessage(e.Get()));
    } catch (const std::exception& e) {
        PumpLogger::Instance()->Error("A main-thread callback failed: {0}", std::string(e.what()));
    } catch (...) {
        PumpLogger::Instance()->Error("A main-thread callback failed");
    }
}

// The state is taken by value, so the coroutine's frame keeps it alive even after the pump object
// is gone.
ferrox::corlib::IteratorTask Pump(std::shared_ptr<CoroutineCallbackPump::State> state) {
    for (;;) {
        if (state->count.load(std::memory_order_acquire) > 0) {
            {
                // The run list is empty here: taking the queue whole keeps its order.
                std::lock_guard<std::mutex> guard(state->lock);
                // Callbacks run after the lock is released, so other threads can go on queueing.
                // If C is queued while A and B run, it lands in _callbacks and waits for the next
                // resume.
                state->_callbacksInProgress.swap(state->_callbacks);
                state->count.store(0, std::memory_order_release);
            }
            for (const auto& callback : state->_callbacksInProgress)
                RunLogged(callback);
        }
        // The next swap relies on this list being empty; otherwise finished callbacks would return
        // to the queue and run again. It also frees their captures before the wait.
        state->_callbacksInProgress.clear();
        co_yield nullptr;
    }
}
} // namespace

CoroutineCallbackPump::CoroutineCallbackPump(
    const std::shared_ptr<Coroutines::ICoroutineStarter>& host)
    : _state(std::make_shared<State>()) {
    _state->_mainThread = std::this_thread::get_id();
    host->StartCoroutine(Pump(_state));
}

void CoroutineCallbackPump::CallOnMainThread(std::function<void()> callback) {
    // A direct call does not wait for the queue, so it can overtake callbacks that other threads
    // queued earlier.
    if (std::this_thread::get_id() == _state->_mainThread) {
        if (callback)
            callback();
        return;
    }
    if (!callback)
        return;
    std::lock_guard<std::mutex> guard(_state->lock);
    _state->_callbacks.push_back(std::move(callback));
    _state->count.store(_state->_callbacks.size(), std::memory_order_release);
}

} // namespace MainThreadCallbackPump

} // namespace Vorn::AsyncOperations
