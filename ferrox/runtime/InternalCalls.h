// The internal-call table (name to native function) and the slots that cache a resolved call.
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>

namespace ferrox {

using InternalCallFn = void (*)();

// Adds a call; a later add of the same name replaces the earlier function.
void AddInternalCall(std::string_view name, InternalCallFn fn);
template <class R, class... A> void AddInternalCall(std::string_view name, R (*fn)(A...)) {
    AddInternalCall(name, reinterpret_cast<InternalCallFn>(fn));
}
// The exact name first, then the text before the first "("; null when neither is registered.
InternalCallFn ResolveInternalCall(std::string_view name);
std::size_t InternalCallCount();

// Raises System.MissingMethodException naming the call.
[[noreturn]] void RaiseMissingInternalCall(const char* name);

// A script-side wrapper's slot: resolves its full name once, then calls through the cached
// pointer. An unresolved name raises System.MissingMethodException with the name.
//   static constinit ferrox::InternalCall<int(System::Object*)> s_GetCount{
//       "OndraEngine.Demo::GetCount(OndraEngine.Demo)"};
//   return s_GetCount(this);
template <class Sig> class InternalCall;
template <class R, class... A> class InternalCall<R(A...)> {
public:
    using Fn = R (*)(A...);
    constexpr explicit InternalCall(const char* name) noexcept : m_Name(name) {}

    R operator()(A... args) {
        Fn fn = m_Fn.load(std::memory_order_acquire);
        if (!fn)
            fn = Bind();
        return fn(args...);
    }
    const char* Name() const noexcept { return m_Name; }

private:
    Fn Bind() {
        InternalCallFn found = ResolveInternalCall(m_Name);
        if (!found)
            RaiseMissingInternalCall(m_Name);
        Fn fn = reinterpret_cast<Fn>(found);
        m_Fn.store(fn, std::memory_order_release);
        return fn;
    }
    const char* m_Name;
    std::atomic<Fn> m_Fn{nullptr};
};

} // namespace ferrox
