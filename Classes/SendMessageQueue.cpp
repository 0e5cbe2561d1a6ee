/*
 * Carries messages from any thread to script methods in two halves. OndraSendMessage copies its
 * arguments into a record and pushes it; later DispatchSendMessageQueue drains the same queue
 * through DeliverMessageToScripts, which finds the object, converts the argument and makes the
 * call. The mutex covers only the record list, never a delivery.
 */
#include "Classes/SendMessageQueue.h"

#include "Core/BaseObject/GameObject.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/ScriptObjects.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/Transform.h"
#include "ferrox/runtime/Box.h"

#include <utility>

// The whole range goes in under one lock, so records pushed together stay adjacent; a count of 0
// adds nothing.
void SendMessageQueue::Push(const QueuedMessage* records, size_t count) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Records.insert(m_Records.end(), records, records + count);
}

void SendMessageQueue::Dispatch(const Deliver& deliver) {
    // The pass ends only when a round finds the list empty. With A and B queued and A's script
    // sending C, the first batch is A, B and the second is C.
    for (;;) {
        std::vector<QueuedMessage> batch;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Records.empty())
                return;
            // The swap gives this round a private list. A script that sends a message while being
            // called would otherwise lock a non-recursive mutex twice and change the vector under
            // the loop.
            batch.swap(m_Records);
        }
        for (const QueuedMessage& message : batch)
            deliver(message);
    }
}

size_t SendMessageQueue::Size() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Records.size();
}

SendMessageQueue& GetSendMessageQueue() {
    static SendMessageQueue queue; // initialised once, thread-safely
    return queue;
}

namespace {

ferrox::ObjectRef ConvertArgument(const MessageValue& value) {
    switch (value.kind) {
    case MessageValue::kInteger:
        return ferrox::Box<int32_t>(value.integer);
    case MessageValue::kReal:
        return ferrox::Box<float>(value.real);
    case MessageValue::kText:
        return ferrox::ObjectRef::Adopt(
            CreateScriptingStringWithLength(value.text.data(), value.text.size()));
    default:
        // No producer makes lists; they arrive without an argument, like kind 1.
        return ferrox::ObjectRef();
    }
}

} // namespace

void DeliverMessageToScripts(const QueuedMessage& message) {
    Transform* transform = FindActiveTransformWithPath(message.target.c_str());
    GameObject* go = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    if (go == nullptr) {
        PrintConsole("SendMessage: object %s not found!\n", message.target.c_str());
        return;
    }
    const ferrox::ObjectRef argument = ConvertArgument(message.argument);
    const bool received = SendScriptMessage(*go, message.method.c_str(), argument.Get());
    if (!received)
        PrintConsole("SendMessage: object %s does not have receiver for function %s!\n",
                     message.target.c_str(), message.method.c_str());
}

void DispatchSendMessageQueue() {
    GetSendMessageQueue().Dispatch(&DeliverMessageToScripts);
}

extern "C" void OndraSendMessage(const char* objectName, const char* methodName,
                                 const char* message) {
    QueuedMessage record;
    record.target = objectName != nullptr ? objectName : "";
    record.method = methodName != nullptr ? methodName : "";
    record.argument.kind = MessageValue::kText;
    // ConvertArgument reads just the field that kind selects, so for a text message the two -1
    // values are not used.
    record.argument.integer = -1;
    record.argument.real = -1.0f;
    record.argument.text = message != nullptr ? message : "";
    GetSendMessageQueue().Push(&record, 1);
}
