/*
 * Keeps an operation alive by counting references and ends its stored callback pair once, either
 * by completing it or by cancelling it.
 */
#include "Player/AsyncOperation.h"

#include "Core/BaseObject/Object.h"

void AsyncOperation::Retain() {
    m_ReferenceCount.fetch_add(1, std::memory_order_seq_cst);
}

void AsyncOperation::Release() {
    // fetch_sub returns the count before the subtraction, so 1 marks the last reference.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete this;
}

void AsyncOperation::SetCoroutineCallback(CompletionCallback completion, Object* waitingObject,
                                          void* userData, CleanupCallback cleanup) {
    m_Completion = completion;
    // An ID is kept instead of a pointer, so an object destroyed meanwhile is noticed when the ID
    // is resolved.
    m_WaitingObject = waitingObject != nullptr ? waitingObject->GetInstanceID() : 0;
    m_UserData = userData;
    m_Cleanup = cleanup;
}

void AsyncOperation::InvokeCompletionCallback() {
    if (m_Completion == nullptr)
        return;
    // Taken first so that a callback that completes again finds nothing to run.
    CompletionCallback completion = m_Completion;
    // Local copies keep this clean-up paired with its data even if the completion stores new
    // callbacks.
    CleanupCallback cleanup = m_Cleanup;
    void* userData = m_UserData;
    m_Completion = nullptr;
    if (Object* waiting = ResolveInstanceID(m_WaitingObject))
        completion(waiting, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CancelCompletionCallback() {
    if (m_Completion == nullptr)
        return;
    m_Completion = nullptr;
    if (m_Cleanup != nullptr)
        m_Cleanup(m_UserData);
}
