// Thread records and the per-thread shadow stack from which stack traces are written.
#pragma once

#include <cstdint>
#include <string>

namespace ferrox {

struct Method;

// A thread known to the run time.
struct ThreadRecord {
    std::uint64_t id = 0; // attach order, 1 for the first thread attached
    bool attached = false;
    bool isMain = false;
};

// The calling thread's record; null when the thread is not attached.
ThreadRecord* CurrentThread() noexcept;
// Attaches the calling thread (or returns its record when already attached).
ThreadRecord* AttachCurrentThread();
// Detaches a record; the record's thread is no longer attached.
void DetachThread(ThreadRecord* record) noexcept;
// True on the thread that initialised the run time.
bool IsMainThread() noexcept;

// One frame of the shadow stack: the method being run, or a function name with its source place.
struct StackFrame {
    const Method* method;
    const char* function;
    const char* file;
    int line;
};

inline constexpr int kShadowStackCapacity = 256;

struct ShadowStack {
    StackFrame frames[kShadowStackCapacity];
    int depth; // may exceed the capacity; deeper frames are counted but not kept
};
inline thread_local ShadowStack t_shadowStack{};

// Pushes a frame for the lifetime of the scope. Invoke thunks push one per call; script code
// may push its own with FERROX_FRAME().
// The scope puts back the depth it found rather than decrementing it: a call in a loop then
// waits for one store of the depth per call, not two.
class FrameScope {
public:
    explicit FrameScope(const Method* method) noexcept
        : m_Depth(Push({method, nullptr, nullptr, 0})) {}
    FrameScope(const char* function, const char* file, int line) noexcept
        : m_Depth(Push({nullptr, function, file, line})) {}
    ~FrameScope() { t_shadowStack.depth = m_Depth; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    static int Push(const StackFrame& frame) noexcept {
        ShadowStack& stack = t_shadowStack;
        const int depth = stack.depth;
        if (depth < kShadowStackCapacity)
            stack.frames[depth] = frame;
        stack.depth = depth + 1;
        return depth;
    }
    int m_Depth;
};

#define FERROX_FRAME() ::ferrox::FrameScope ferroxFrame_(__func__, __FILE__, __LINE__)

// The calling thread's stack trace, innermost frame first, one line per frame:
// "Namespace.Class:Method ()" or "function ()", with " (at file:line)" when known.
std::string CurrentStackTrace();

} // namespace ferrox
