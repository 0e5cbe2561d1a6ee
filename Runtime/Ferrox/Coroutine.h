#pragma once
// Coroutines: script enumerators run step by step on behalf of a script behaviour. Each step
// calls MoveNext, reads Current and, from the yielded value, schedules the next step (a delayed
// call of the behaviour, another coroutine finishing, an asynchronous operation completing).
// Main thread only, except ReleaseCoroutine, which posts its work to the main thread.

#include "Core/Seams/ScriptingHandles.h"

#include <cstdint>

class AsyncOperation;
class FerroxBehaviour;
class Object;

struct Coroutine {
    // Membership of the behaviour's list (new records at the front).
    Coroutine* next = nullptr;
    Coroutine* prev = nullptr;
    bool inList = false;

    ScriptingObjectPtr enumerator = nullptr;
    std::uint32_t handle = 0; // pinned garbage-collector handle on the enumerator
    ScriptingMethodPtr creatingMethod = nullptr;
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr current = nullptr;
    FerroxBehaviour* behaviour = nullptr;
    int refCount = 0;
    bool heldByScriptObject = false;
    bool finished = false;
    Coroutine* waiting = nullptr;  // the coroutine waiting for this one
    Coroutine* awaiting = nullptr; // the coroutine this one waits for
    AsyncOperation* operation = nullptr;

    static void Run(Coroutine* coroutine);
    static void ProcessCurrent(Coroutine* coroutine);
    static void ContinueCoroutine(Object* object, void* userData);
    static void CleanupCoroutine(void* userData);
    static void Stop(Coroutine* coroutine);
    // The script Coroutine object holding the record is finalised (possibly off the main
    // thread): the work is posted to the main thread's release queue.
    static void ReleaseCoroutine(void* record);
    static void ReleaseCoroutineOnMainThread(void* record);
};

// Number of coroutine records alive (tests and diagnostics).
int GetLiveCoroutineCount();
