// System.Threading.Thread: a native thread attached to the run time while it runs.
#pragma once

#include "ferrox/corlib/System/Threading/Callback.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace System::Threading {

class Thread final : public Object {
    FERROX_CLASS(Thread, Object)
public:
    Thread() = default;
    // Runs fn(state) on the new thread.
    Thread(NativeCallback fn, ferrox::Ref<Object> state);
    // Runs a script method on `target` (parameterless, or taking the state object).
    Thread(ferrox::Ref<Object> target, const ferrox::Method* method,
           ferrox::Ref<Object> state = nullptr);
    ~Thread() override;

    // Starting twice raises ThreadStateException.
    void Start();
    void Join();
    // False when the thread is still running after `milliseconds` (-1 waits forever).
    bool Join(std::int32_t milliseconds);
    bool get_IsAlive() const;
    bool get_IsBackground() const { return m_Background; }
    void set_IsBackground(bool value) { m_Background = value; }
    ferrox::Ref<String> get_Name() const { return m_Name; }
    // The name can be set once.
    void set_Name(ferrox::Ref<String> name);
    std::int32_t get_ManagedThreadId() const { return m_Id; }

    static void Sleep(std::int32_t milliseconds);
    // The id of the calling thread (the same numbering as ManagedThreadId).
    static std::int32_t CurrentManagedThreadId();

private:
    struct Native;
#define FERROX_THREAD_FIELDS(F)                                                                    \
    F(ferrox::Ref<System::String>, m_Name, ::ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Object>, m_Target, ::ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, m_State, ::ferrox::kFieldPrivate)
    FERROX_THREAD_FIELDS(FERROX_DECLARE_FIELD)
    CallbackEntry m_Entry;
    std::int32_t m_Id = 0;
    bool m_Background = false;
    std::shared_ptr<Native> m_Native;
    friend void RegisterThreadingClasses(ferrox::Image&);
};

void RegisterThreadingClasses(ferrox::Image& image);

} // namespace System::Threading
