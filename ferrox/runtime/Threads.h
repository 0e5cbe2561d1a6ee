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
class FrameScope {
public:
    explicit FrameScope(const Method* method) noexcept { Push({method, nullptr, nullptr, 0}); }
    FrameScope(const char* function, const char* file, int line) noexcept {
        Push({nullptr, function, file, line});
    }
    ~FrameScope() { --t_shadowStack.depth; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    static void Push(const StackFrame& frame) noexcept {
        ShadowStack& stack = t_shadowStack;
        if (stack.depth < kShadowStackCapacity)
            stack.frames[stack.depth] = frame;
        ++stack.depth;
    }
};

#define FERROX_FRAME() ::ferrox::FrameScope ferroxFrame_(__func__, __FILE__, __LINE__)

// The calling thread's stack trace, innermost frame first, one line per frame:
// "Namespace.Class:Method ()" or "function ()", with " (at file:line)" when known.
std::string CurrentStackTrace();

} // namespace ferrox
