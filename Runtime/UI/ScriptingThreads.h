#pragma once
// Native threads running script callbacks (result callbacks of platform kits, stream readers):
// a fixed table of four entries attaches the calling thread to the script run time for the
// duration of a callback, with nesting. Any thread may attach and detach; the table has its own
// lock.

#include <cstdint>

constexpr int kScriptingThreadTableSize = 4;

// The calling thread's identity (never 0) once it holds an entry, its use count raised by one;
// 0 when all four entries belong to other threads. A caller given 0 must not call into
// scripts.
std::uint64_t AttachScriptingThreadIfNeeded();
// Releases one use of the calling thread's entry (detaching it from the run time and freeing
// the entry at the last); false when the thread holds no entry.
bool DetachScriptingThreadIfAttached();

// The guard native callbacks use: nothing on the main thread (already attached), else attach
// for the guard's lifetime. Attached() says whether script calls may go ahead.
class ScriptingThreadAttachment {
public:
    ScriptingThreadAttachment();
    ~ScriptingThreadAttachment();
    ScriptingThreadAttachment(const ScriptingThreadAttachment&) = delete;
    ScriptingThreadAttachment& operator=(const ScriptingThreadAttachment&) = delete;
    bool Attached() const { return m_MainThread || m_Identity != 0; }

private:
    bool m_MainThread = false;
    std::uint64_t m_Identity = 0;
};
