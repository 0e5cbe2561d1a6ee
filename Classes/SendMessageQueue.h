// The send-message queue: any thread hands over a message naming a game object, a method and
// one argument; once per frame the main thread delivers every queued message to the script
// components of the named active game object.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The argument of a message (copies are deep).
struct MessageValue {
    enum Kind : int32_t { kNone = 1, kInteger = 2, kReal = 3, kText = 4, kList = 5 };
    int32_t kind = kNone;
    int32_t integer = 0;
    float real = 0.0f;
    std::string text;
    std::vector<MessageValue> list;
};

struct QueuedMessage {
    std::string target;
    std::string method;
    MessageValue argument;
};

class SendMessageQueue {
public:
    // Delivers one message; main thread.
    using Deliver = std::function<void(const QueuedMessage&)>;

    void Push(const QueuedMessage* records, size_t count);
    // Delivers every queued message in arrival order, messages queued during the pass
    // included, and leaves the queue empty. The records are taken out under the lock and
    // delivered without it, so a sender on another thread never waits for a script call.
    void Dispatch(const Deliver& deliver);
    size_t Size() const;

private:
    mutable std::mutex m_Mutex;
    std::vector<QueuedMessage> m_Records;
};

// The process's queue (made thread-safely on first use).
SendMessageQueue& GetSendMessageQueue();
// Delivers the process's queue with the engine: the target found among active objects by
// name or path, the method called on its script components with the converted argument;
// a missing target or receiver prints its console line.
void DispatchSendMessageQueue();
// Delivery of one message through the engine (what DispatchSendMessageQueue does per record).
void DeliverMessageToScripts(const QueuedMessage& message);

// Queues a text message for a script method; any thread. Null names count as empty; a null
// message is sent as the empty text.
extern "C" void OndraSendMessage(const char* objectName, const char* methodName,
                                 const char* message);
