/*
 * Steps script enumerators as coroutines: each step calls the enumerator's move-next, and the
 * value it then yields decides which continuation is set up: a delayed call, another coroutine, a
 * web request or an asynchronous operation. A continuation leads back to Run and holds one
 * reference, which CleanupCoroutine gives back. At count zero the record leaves its behaviour's
 * list and is deleted, unless a script object still holds it; then that object's release deletes
 * it. Counts and links are changed without a lock, so releases by script objects are passed to the
 * main thread.
 */
#include "Ferrox/Coroutine.h"

#include "AssetBundles/WWW.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Player/AsyncOperation.h"
#include "Scene/DelayedCallManager.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/GCHandles.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/ReleaseQueue.h"

#include <cstring>

namespace {

// Counts records in memory, not running coroutines: a finished one that a script object still
// holds is included until FreeRecord.
int g_LiveCoroutines = 0;

// The native record a script-side holder (Coroutine, AsyncOperation) keeps in its first field.
void* NativePointerOf(ScriptingObjectPtr object) {
    void* pointer = nullptr;
    std::memcpy(&pointer, reinterpret_cast<const char*>(object) + ferrox::kObjectHeaderSize,
                sizeof pointer);
    return pointer;
}

void SetNativePointer(ScriptingObjectPtr object, void* pointer) {
    std::memcpy(reinterpret_cast<char*>(object) + ferrox::kObjectHeaderSize, &pointer,
                sizeof pointer);
}

void FreeRecord(Coroutine* coroutine) {
    --g_LiveCoroutines;
    delete coroutine;
}

// Takes a reference for the pending call; CleanupCoroutine, handed over as the clean-up, gives it
// back. A stopped coroutine has no behaviour and gets no call, so a stop made while the yielded
// value is fetched is not undone here.
void Schedule(Coroutine* coroutine, float delay, int mode) {
    DelayedCallManager* delayed = GetDelayedCallManagerPtr();
    if (delayed == nullptr || coroutine->behaviour == nullptr)
        return;
    ++coroutine->refCount;
    delayed->CallDelayed(&Coroutine::ContinueCoroutine, coroutine->behaviour->GetInstanceID(),
                         delay, coroutine, 0.0f, &Coroutine::CleanupCoroutine, mode);
}

constexpr int kNextFrameAfterUpdate = kRunDynamicFrameRate | kWaitForNextFrame; // 10

int MatchesRecord(void* userData, void* record) {
    return userData == record ? 1 : 0;
}

// userData is the pending call's coroutine and the other argument is the enumerator given to the
// cancel, so a field of the one is compared with the other.
int MatchesEnumerator(void* userData, void* enumerator) {
    return static_cast<Coroutine*>(userData)->enumerator == enumerator ? 1 : 0;
}

void LogCoroutineError(const char* text, int instanceID, int mode = kLogModeError) {
    LogMessage(text, 0, "", __LINE__, mode, instanceID);
}

} // namespace

int GetLiveCoroutineCount() {
    return g_LiveCoroutines;
}

// --- the behaviour's list ---

void FerroxBehaviour::LinkCoroutine(Coroutine* coroutine) {
    // New coroutines go in at the front, so starting A, B and C gives the list C, B, A. The stop
    // methods rely on this to find the oldest at the back.
    coroutine->prev = nullptr;
    coroutine->next = m_Coroutines;
    if (m_Coroutines != nullptr)
        m_Coroutines->prev = coroutine;
    m_Coroutines = coroutine;
    coroutine->inList = true;
}

void FerroxBehaviour::UnlinkCoroutine(Coroutine* coroutine) {
    // Stop and later the clean-up at count zero both unlink; the flag makes the second call do
    // nothing.
    if (!coroutine->inList)
        return;
    // With no prev the record is the head, and the head pointer is the behaviour's own, so
    // behaviour must still be set when a listed record is unlinked.
    if (coroutine->prev != nullptr)
        coroutine->prev->next = coroutine->next;
    else if (coroutine->behaviour != nullptr)
        coroutine->behaviour->m_Coroutines = coroutine->next;
    if (coroutine->next != nullptr)
        coroutine->next->prev = coroutine->prev;
    coroutine->next = coroutine->prev = nullptr;
    coroutine->inList = false;
}

// --- starting ---

Coroutine* FerroxBehaviour::CreateCoroutine(ScriptingObjectPtr enumerator,
                                            ScriptingMethodPtr creatingMethod) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr current = nullptr;
    if (manager != nullptr && enumerator != nullptr) {
        const CommonScriptingEntries& common = manager->GetCommonClasses();
        if (common.moveNext != nullptr)
            moveNext = ferrox::GetVirtualMethod(enumerator, common.moveNext);
        if (common.getCurrent != nullptr)
            current = ferrox::GetVirtualMethod(enumerator, common.getCurrent);
    }
    if (moveNext == nullptr || current == nullptr) {
        const std::string text =
            creatingMethod != nullptr
                ? FormatString("Coroutine '%s' couldn't be started!", creatingMethod->name.c_str())
                : std::string("Coroutine couldn't be started!");
        LogCoroutineError(text.c_str(), GetInstanceID(), kLogModeLog);
        return nullptr;
    }
    auto* coroutine = new Coroutine;
    ++g_LiveCoroutines;
    coroutine->enumerator = enumerator;
    coroutine->handle = ferrox::NewGCHandle(enumerator, true);
    coroutine->creatingMethod = creatingMethod;
    coroutine->moveNext = moveNext;
    coroutine->current = current;
    coroutine->behaviour = this;
    // This first reference belongs to the start itself and covers the first step, which runs at
    // once, before the caller gets anything back.
    coroutine->refCount = 1;
    LinkCoroutine(coroutine);
    Coroutine::Run(coroutine);
    // Read before the start's reference goes, as the record may be deleted with it. A first step
    // that yields null has scheduled a call: the count is 2, falls to 1, and the coroutine is
    // returned. One that ends at once leaves 1, which falls to 0, and the caller gets null.
    const int before = coroutine->refCount;
    Coroutine::CleanupCoroutine(coroutine);
    return before >= 2 ? coroutine : nullptr;
}

Coroutine* FerroxBehaviour::StartCoroutineIfEnumerator(ScriptingMethodPtr method,
                                                       ScriptingObjectPtr result) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    if (manager == nullptr || method == nullptr || result == nullptr)
        return nullptr;
    ScriptingClassPtr enumeratorClass = manager->GetCommonClasses().iEnumerator;
    // Goes by the declared return type, which has to be the enumerator class itself; a method
    // declared to return something else starts nothing, even if the object it returned could be
    // enumerated.
    if (enumeratorClass == nullptr ||
        method->returnType.GetClassOrElementClass() != enumeratorClass)
        return nullptr;
    return CreateCoroutine(result, method);
}

Coroutine* FerroxBehaviour::StartCoroutineByName(const char* name, System::Object* argument) {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActiveInHierarchy()) {
        LogCoroutineError(FormatString("Coroutine '%s' couldn't be started because the the game "
                                       "object '%s' is inactive!",
                                       name, GetName())
                              .c_str(),
                          GetInstanceID());
        return nullptr;
    }
    ScriptingMethodPtr method = FindMethod(name);
    if (method == nullptr) {
        LogCoroutineError(FormatString("Coroutine '%s' couldn't be started!", name).c_str(),
                          GetInstanceID());
        return nullptr;
    }
    return CallMethodOrCoroutine(method, argument);
}

namespace {

ferrox::ObjectRef CreateManagedCoroutine(Coroutine* coroutine) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingClassPtr cls = manager != nullptr ? manager->GetCommonClasses().coroutine : nullptr;
    if (coroutine == nullptr || cls == nullptr)
        return nullptr;
    // The script object's hold is this flag and is not counted in refCount: the count can reach
    // zero, with finished set, while the record stays readable for a coroutine that yields the
    // object later. A coroutine that ended in its first step arrives here as null and gets no
    // script object.
    coroutine->heldByScriptObject = true;
    ferrox::ObjectRef object = ferrox::ObjectRef::Adopt(ScriptingObjectNewOrNull(cls));
    if (object)
        SetNativePointer(object.Get(), coroutine);
    return object;
}

} // namespace

ferrox::ObjectRef FerroxBehaviour::StartCoroutineManaged(const char* name,
                                                         System::Object* argument) {
    return CreateManagedCoroutine(StartCoroutineByName(name, argument));
}

ferrox::ObjectRef FerroxBehaviour::StartCoroutineFromEnumerator(ScriptingObjectPtr enumerator) {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActiveInHierarchy()) {
        LogCoroutineError(FormatString("Coroutine couldn't be started because the the game "
                                       "object '%s' is inactive!",
                                       GetName())
                              .c_str(),
                          GetInstanceID());
        return nullptr;
    }
    return CreateManagedCoroutine(CreateCoroutine(enumerator, nullptr));
}

// --- stopping ---

void FerroxBehaviour::StopCoroutine(Coroutine* coroutine) {
    if (coroutine == nullptr)
        return;
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
        delayed->CancelCallDelayed(GetInstanceID(), &Coroutine::ContinueCoroutine, &MatchesRecord,
                                   coroutine);
    Coroutine::Stop(coroutine);
}

void FerroxBehaviour::StopCoroutineByEnumerator(ScriptingObjectPtr enumerator) {
    if (enumerator == nullptr)
        return;
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
        delayed->CancelCallDelayed(GetInstanceID(), &Coroutine::ContinueCoroutine,
                                   &MatchesEnumerator, enumerator);
    // The oldest coroutine running it is at the back of the list.
    Coroutine* oldest = nullptr;
    for (Coroutine* c = m_Coroutines; c != nullptr; c = c->next)
        if (c->enumerator == enumerator)
            oldest = c;
    if (oldest != nullptr)
        Coroutine::Stop(oldest);
}

void FerroxBehaviour::StopAllCoroutines() {
    if (m_Coroutines == nullptr)
        return;
    // The web-request waits go too: each one's clean-up gives its coroutine's reference back.
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
        delayed->CancelCallDelayedForObject(GetInstanceID(), &Coroutine::ContinueCoroutine,
                                            &WWW::WaitForRequest);
    while (m_Coroutines != nullptr) {
        Coroutine* oldest = m_Coroutines;
        // The back is looked up afresh each round, because a stop can end other coroutines too: a
        // record reaching zero gives up the reference of the one waiting for it, which may then
        // leave the list as well.
        while (oldest->next != nullptr)
            oldest = oldest->next;
        Coroutine::Stop(oldest);
    }
}

// --- stepping ---

void Coroutine::Stop(Coroutine* coroutine) {
    // Unlinking comes first: it needs behaviour to correct the head of the list. Clearing
    // behaviour afterwards marks the coroutine as stopped, and Run, Schedule and ContinueCoroutine
    // go by that.
    FerroxBehaviour::UnlinkCoroutine(coroutine);
    coroutine->behaviour = nullptr;
    if (coroutine->awaiting != nullptr) {
        coroutine->awaiting->waiting = nullptr;
        coroutine->awaiting = nullptr;
        CleanupCoroutine(coroutine);
    } else if (coroutine->operation != nullptr) {
        AsyncOperation* operation = coroutine->operation;
        coroutine->operation = nullptr;
        // The callback is taken off the operation before the coroutine's reference goes; fired
        // later, it would reach a record that may be deleted.
        operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
        CleanupCoroutine(coroutine);
    }
}

void Coroutine::Run(Coroutine* coroutine) {
    // Holds the record through the call, in which the script may stop this very coroutine.
    ++coroutine->refCount;
    // A step runs only once the coroutine's one continuation fired, so an operation it waited
    // for is done with: kept, it would leak when the next operation is yielded, and a later
    // stop would give back a reference no wait holds.
    if (AsyncOperation* operation = coroutine->operation) {
        coroutine->operation = nullptr;
        operation->Release();
    }
    bool continues = false;
    bool raised = false;
    {
        ScriptingInvocationNoArgs invocation(coroutine->moveNext);
        invocation.object = coroutine->enumerator;
        invocation.logContextInstanceID =
            coroutine->behaviour != nullptr ? coroutine->behaviour->GetInstanceID() : 0;
        ferrox::ExceptionRef exception;
        continues = invocation.InvokeReturnsTrue(&exception);
        raised = static_cast<bool>(exception);
    }
    // Noted before the clean-up: a count of 1 means this step held the last reference and the
    // clean-up finishes the record, so nothing after it may touch the record. At 2 or more another
    // reference keeps it valid.
    const int noted = coroutine->refCount;
    CleanupCoroutine(coroutine);
    // A raise sets up no continuation and does not resume a waiting coroutine; that wait ends
    // without a step when the count reaches zero.
    if (noted == 1 || raised)
        return;
    if (!continues) {
        // A normal end resumes the coroutine waiting for this one. The links are cut first, so its
        // step may wait anew; the wait's reference is given back only after the step and keeps the
        // waiting record valid meanwhile.
        if (Coroutine* waiting = coroutine->waiting) {
            coroutine->waiting = nullptr;
            waiting->awaiting = nullptr;
            if (waiting->behaviour != nullptr)
                Run(waiting);
            CleanupCoroutine(waiting);
        }
        return;
    }
    if (coroutine->behaviour != nullptr)
        ProcessCurrent(coroutine);
}

void Coroutine::ProcessCurrent(Coroutine* coroutine) {
    ScriptingInvocationNoArgs invocation(coroutine->current);
    invocation.object = coroutine->enumerator;
    invocation.logContextInstanceID = coroutine->behaviour->GetInstanceID();
    ferrox::ExceptionRef exception;
    ferrox::ObjectRef value = invocation.Invoke(&exception);
    if (exception)
        return;
    if (!value) {
        Schedule(coroutine, 0.0f, kNextFrameAfterUpdate);
        return;
    }
    FerroxManager* manager = GetFerroxManagerOrNull();
    static const CommonScriptingEntries kNone;
    const CommonScriptingEntries& common = manager != nullptr ? manager->GetCommonClasses() : kNone;
    ScriptingClassPtr cls = value->GetClass();
    auto is = [cls](ScriptingClassPtr common) {
        return common != nullptr && ferrox::IsSubclassOf(cls, common);
    };
    if (is(common.waitForSeconds)) {
        float seconds = 0;
        std::memcpy(&seconds,
                    reinterpret_cast<const char*>(value.Get()) + ferrox::kObjectHeaderSize,
                    sizeof seconds);
        Schedule(coroutine, seconds, kNextFrameAfterUpdate);
        return;
    }
    if (is(common.waitForFixedUpdate)) {
        Schedule(coroutine, 0.0f, kRunFixedFrameRate);
        return;
    }
    if (is(common.waitForEndOfFrame)) {
        Schedule(coroutine, -1.0f, kEndOfFrame);
        return;
    }
    if (is(common.coroutine)) {
        auto* awaited = static_cast<Coroutine*>(NativePointerOf(value.Get()));
        // The yielded object may stand for a coroutine already over; the flag can still be read
        // because the script object keeps the record. The next step then follows at once, inside
        // this call, with an extra reference taken around it.
        if (awaited == nullptr || awaited->finished) {
            ++coroutine->refCount;
            ContinueCoroutine(coroutine->behaviour, coroutine);
            CleanupCoroutine(coroutine);
            return;
        }
        // There is room for one waiting coroutine. A second one is refused: it gets no
        // continuation here and so takes no further step.
        if (awaited->waiting != nullptr) {
            LogCoroutineError("Another coroutine is already waiting for this coroutine!\n"
                              "Currently only one coroutine can wait for another coroutine!",
                              coroutine->behaviour->GetInstanceID(), kLogModeLog);
            return;
        }
        // The wait's reference is given back by Run, Stop or CleanupCoroutine, whichever ends the
        // wait.
        ++coroutine->refCount;
        awaited->waiting = coroutine;
        coroutine->awaiting = awaited;
        return;
    }
    if (is(common.www)) {
        // A disposed request has no native side: the coroutine is left without continuation.
        if (auto* request = static_cast<WWW*>(NativePointerOf(value.Get()))) {
            ++coroutine->refCount;
            request->SetCoroutineCallback(&ContinueCoroutine, coroutine->behaviour, coroutine,
                                          &CleanupCoroutine);
        }
        return;
    }
    if (is(common.asyncOperation)) {
        auto* operation = static_cast<AsyncOperation*>(NativePointerOf(value.Get()));
        if (operation != nullptr) {
            if (operation->IsDone()) {
                Schedule(coroutine, 0.0f, kNextFrameAfterUpdate);
                return;
            }
            // An operation serves one waiting coroutine. Another that yields it logs an error,
            // falls through to the last line and continues after a frame without waiting for the
            // operation.
            if (!operation->HasCoroutineCallback()) {
                ++coroutine->refCount;
                operation->SetCoroutineCallback(&ContinueCoroutine, coroutine->behaviour, coroutine,
                                                &CleanupCoroutine);
                // Keeps the operation alive while it is awaited. Run, Stop and CleanupCoroutine
                // each clear the field before they release, so this hold is given back once.
                operation->Retain();
                coroutine->operation = operation;
                return;
            }
            LogCoroutineError("This asynchronous operation is already being yielded from another "
                              "coroutine. An asynchronous operation can only be yielded once.",
                              coroutine->behaviour->GetInstanceID());
        }
    }
    Schedule(coroutine, 0.0f, kNextFrameAfterUpdate);
}

void Coroutine::ContinueCoroutine(Object* object, void* userData) {
    auto* coroutine = static_cast<Coroutine*>(userData);
    // A stopped coroutine has a null behaviour, so a continuation that still arrives is logged and
    // runs no step. The reference is not given back here; that is the clean-up's part.
    if (object == nullptr || object != coroutine->behaviour) {
        LogMessage("Coroutine continue failure", 0, "", __LINE__, kLogModeError);
        return;
    }
    Run(coroutine);
}

void Coroutine::CleanupCoroutine(void* userData) {
    auto* coroutine = static_cast<Coroutine*>(userData);
    if (--coroutine->refCount > 0)
        return;
    coroutine->finished = true;
    if (Coroutine* waiting = coroutine->waiting) {
        coroutine->waiting = nullptr;
        waiting->awaiting = nullptr;
        CleanupCoroutine(waiting);
    }
    if (coroutine->awaiting != nullptr) {
        coroutine->awaiting->waiting = nullptr;
        coroutine->awaiting = nullptr;
    }
    FerroxBehaviour::UnlinkCoroutine(coroutine);
    if (AsyncOperation* operation = coroutine->operation) {
        coroutine->operation = nullptr;
        operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
    }
    if (coroutine->handle != 0) {
        ferrox::FreeGCHandle(coroutine->handle);
        coroutine->handle = 0;
    }
    // Whoever lets go last deletes the record: this line if no script object holds it, otherwise
    // ReleaseCoroutineOnMainThread, which then finds the count at zero.
    if (!coroutine->heldByScriptObject)
        FreeRecord(coroutine);
}

void Coroutine::ReleaseCoroutine(void* record) {
    if (record != nullptr)
        ferrox::PostMainThreadRelease(&Coroutine::ReleaseCoroutineOnMainThread, record);
}

void Coroutine::ReleaseCoroutineOnMainThread(void* record) {
    auto* coroutine = static_cast<Coroutine*>(record);
    // Only the script object's own hold is given up here; a record without it belongs to its
    // continuations (a second release of the same object must not free a running coroutine).
    if (!coroutine->heldByScriptObject)
        return;
    // References remain, so the coroutine runs on without its script object; the flag is dropped
    // and the clean-up at zero will delete the record.
    if (coroutine->refCount != 0) {
        coroutine->heldByScriptObject = false;
        return;
    }
    if (coroutine->inList) {
        LogMessage("coroutine->IsInList()", 0, "", __LINE__, kLogModeError);
        FerroxBehaviour::UnlinkCoroutine(coroutine);
    }
    FreeRecord(coroutine);
}
