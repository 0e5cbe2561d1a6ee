#pragma once
// The message registry: numbers the declared engine messages, keeps each class's
// handler table and one bit per (class, message) saying whether the class handles it.
//
// Start-up: CreateMessageHandlerRegistry() after the class derivation table is built;
// class init callbacks call RegisterMessageHandler; BuildMessageHandlerTables() after
// every post-init callback completes the tables by inheritance and builds the bits.
// Main thread only, no lock.

#include "Core/BaseObject/MessageIdentifier.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Object;

using MessageHandler = void (*)(Object* receiver, int messageID, MessageData& data);
using MessageWillHandleCheck = bool (*)(Object* receiver, int messageID, MessageData& data);

struct ClassMessageHandlers {
    std::vector<MessageHandler> handlers; // by message ID
    std::vector<int> parameterTypes;      // declared parameter type per message ID
    MessageHandler genericHandler = nullptr;
    MessageWillHandleCheck willHandleCheck = nullptr;

    bool HasOwnHandler(int messageID) const {
        return messageID >= 0 && static_cast<std::size_t>(messageID) < handlers.size() &&
               handlers[static_cast<std::size_t>(messageID)] != nullptr;
    }
};

class MessageHandlerRegistry {
public:
    // Numbers every declared message (see the .cpp for the rules).
    void NumberMessages(std::vector<MessageIdentifier*>& declarations);
    void RegisterHandler(int classID, const MessageIdentifier& message, MessageHandler handler,
                         int parameterType);
    void RegisterHandlerWithCheck(int classID, MessageHandler generic,
                                  MessageWillHandleCheck check);
    void BuildTables();

    bool HasMessageCallback(int classID, int messageID) const {
        if (classID < 0 || classID >= m_ClassCount || messageID < 0 || messageID >= m_MessageCount)
            return false;
        const std::size_t bit =
            static_cast<std::size_t>(classID) + static_cast<std::size_t>(m_ClassCount) * messageID;
        return (m_HandlesBits[bit >> 5] >> (bit & 31)) & 1u;
    }
    void SetClassHandlesMessage(int classID, int messageID, bool on);
    void Dispatch(int classID, Object* receiver, int messageID, MessageData& data) const;
    bool WillHandle(int classID, Object* receiver, int messageID) const;

    int GetMessageCount() const { return static_cast<int>(m_Messages.size()); }
    const MessageIdentifier& GetMessage(int messageID) const {
        return m_Messages[static_cast<std::size_t>(messageID)];
    }
    int MessageNameToID(const std::string& name) const;
    const ClassMessageHandlers* GetClassTable(int classID) const;

private:
    void GrowClassTables(int classID);

    std::vector<MessageIdentifier> m_Messages;
    std::map<std::string, int> m_NameToID;
    std::vector<ClassMessageHandlers> m_Classes;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    std::vector<std::uint32_t> m_HandlesBits;
};

void CreateMessageHandlerRegistry();
void FreeMessageHandlerRegistry();
MessageHandlerRegistry& GetMessageHandlerRegistry();
bool HasMessageHandlerRegistry();

void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessageHandler handler,
                            int parameterType = 0);
void RegisterMessageHandlerWithCheck(int classID, MessageHandler generic,
                                     MessageWillHandleCheck check);
void BuildMessageHandlerTables();
const char* GetMessageName(int messageID);
int GetMessageParameterType(int messageID);
MessageIdentifier CopyMessageIdentifier(int messageID);

// Sends the message to the object when its class handles it.
void SendMessageIfHandled(Object& object, const MessageIdentifier& message, MessageData& data);
