/*
 * Gives each registered message name a number, collects handlers per class and answers whether a
 * class handles a message. The order matters: messages are numbered first, handlers are then
 * registered under those numbers, and the tables are built last. Building copies handlers down
 * from base classes and condenses the result into one bit per class and message. Sending tests
 * that bit before it dispatches to a specific handler or, failing that, the class's generic one.
 * The free functions at the end work on one process-wide registry.
 */
#include "Core/BaseObject/MessageHandlerRegistry.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"

#include <algorithm>
#include <cstring>

namespace {

// Owned here: made on first need, deleted by FreeMessageHandlerRegistry. Null means that nothing
// can be sent.
MessageHandlerRegistry* g_Registry = nullptr;

// Two null names count as equal; a null and a non-null name do not.
bool SameText(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

// Highest registered class ID deriving from Component (the classes that get messages).
int LargestComponentClassID() {
    // Taking the last element relies on the list coming back in ascending ID order.
    std::vector<int> derived;
    FindAllDerivedClasses(ClassID_Component, derived, false);
    return derived.empty() ? 0 : derived.back();
}

int LargestRegisteredClassID() {
    std::vector<int> all;
    FindAllDerivedClasses(ClassID_Object, all, false);
    // With no classes the answer is -1, so the caller's largest + 1 gives a size of 0.
    return all.empty() ? -1 : all.back();
}

} // namespace

// IDs depend on the sorted names, not on declaration order: declarations B, A, B give A the ID 0
// and both B declarations the ID 1. Handlers already registered are not moved to new IDs, so
// numbering has to precede registration.
void MessageHandlerRegistry::NumberMessages(std::vector<MessageIdentifier*>& declarations) {
    // 1-2. Unique names in byte order; conflicting redeclarations are reported, first wins.
    std::map<std::string, MessageIdentifier*> byName;
    for (MessageIdentifier* declaration : declarations) {
        if (declaration->options & MessageIdentifier::kDontRegister)
            continue;
        auto [it, inserted] = byName.emplace(declaration->messageName, declaration);
        if (inserted)
            continue;
        // A conflict is only logged. The later declaration still shares the name's ID, while the
        // stored record keeps the first one's types and options.
        const MessageIdentifier& first = *it->second;
        if (first.parameterType != declaration->parameterType)
            ONDRA_ERROR(std::string("There are conflicting definitions of the message: ") +
                        declaration->messageName +
                        ". The parameter of one message has to be the same across all "
                        "definitions of that message.");
        if (!SameText(first.scriptParameterTypeName, declaration->scriptParameterTypeName))
            ONDRA_ERROR(std::string("There are conflicting definitions of the message: ") +
                        declaration->messageName +
                        ". The parameter of one message has to be the same across all "
                        "definitions of that message.");
        if (first.options != declaration->options)
            ONDRA_ERROR(std::string("There are conflicting options of the message: ") +
                        declaration->messageName);
    }
    // 3. IDs in name order.
    m_Messages.clear();
    m_NameToID.clear();
    int nextID = 0;
    for (auto& [name, record] : byName) {
        // The registry holds its own copy with the ID filled in; the declarations themselves get
        // theirs in step 4.
        MessageIdentifier copy = *record;
        copy.messageID = nextID;
        m_NameToID.emplace(name, nextID);
        m_Messages.push_back(copy);
        ++nextID;
    }
    // 4. Every declaration learns the ID of its name.
    for (MessageIdentifier* declaration : declarations) {
        if (declaration->options & MessageIdentifier::kDontRegister) {
            // Unregistered declarations get -1, which RegisterHandler rejects.
            declaration->messageID = -1;
            continue;
        }
        auto it = m_NameToID.find(declaration->messageName);
        declaration->messageID = it != m_NameToID.end() ? it->second : -1;
    }
}

void MessageHandlerRegistry::GrowClassTables(int classID) {
    // Growing at once to the highest component class avoids a resize per registration: class 5
    // with a highest ID of 200 makes 201 slots. A resize can move the tables, so references into
    // m_Classes must be taken afterwards.
    const int needed = std::max(classID, LargestComponentClassID()) + 1;
    if (static_cast<int>(m_Classes.size()) < needed)
        m_Classes.resize(static_cast<std::size_t>(needed));
}

void MessageHandlerRegistry::RegisterHandler(int classID, const MessageIdentifier& message,
                                             MessageHandler handler, int parameterType) {
    // An unnumbered message or a negative class is ignored without a report.
    if (classID < 0 || message.messageID < 0)
        return;
    GrowClassTables(classID);
    ClassMessageHandlers& table = m_Classes[static_cast<std::size_t>(classID)];
    const std::size_t id = static_cast<std::size_t>(message.messageID);
    // Handlers and parameter types share the message ID as index and must stay equally long. Gaps
    // hold a null handler and type 0.
    if (table.handlers.size() < id + 1) {
        table.handlers.resize(id + 1, nullptr);
        table.parameterTypes.resize(id + 1, 0);
    }
    // A second registration for the same class and message replaces the first.
    table.handlers[id] = handler;
    table.parameterTypes[id] = parameterType;
}

void MessageHandlerRegistry::RegisterHandlerWithCheck(int classID, MessageHandler generic,
                                                      MessageWillHandleCheck check) {
    if (classID < 0)
        return;
    GrowClassTables(classID);
    // The generic handler stands in for messages without a specific one. The check lets WillHandle
    // ask a particular receiver.
    m_Classes[static_cast<std::size_t>(classID)].genericHandler = generic;
    m_Classes[static_cast<std::size_t>(classID)].willHandleCheck = check;
}

// Call this after all registrations. Inherited handlers are copied into the derived tables and
// then look like the class's own, so a base handler registered later would not replace those
// copies. The bits are also computed only here.
void MessageHandlerRegistry::BuildTables() {
    const int largest = LargestRegisteredClassID();
    if (static_cast<int>(m_Classes.size()) < largest + 1)
        m_Classes.resize(static_cast<std::size_t>(largest + 1));

    // Inheritance: every class walks its base chain (nearest first), Object excluded.
    for (int classID = 0; classID < static_cast<int>(m_Classes.size()); ++classID) {
        const ClassTypeRecord* record = FindClassRecord(classID);
        if (record == nullptr)
            continue;
        // This reference stays valid through the walk because m_Classes was resized before the
        // loop.
        ClassMessageHandlers& table = m_Classes[static_cast<std::size_t>(classID)];
        for (const ClassTypeRecord* base = record->base; base != nullptr && base->classID != 0;
             base = base->base) {
            if (base->classID >= static_cast<int>(m_Classes.size()))
                continue;
            const ClassMessageHandlers& inherited =
                m_Classes[static_cast<std::size_t>(base->classID)];
            if (table.handlers.size() < inherited.handlers.size()) {
                table.handlers.resize(inherited.handlers.size(), nullptr);
                table.parameterTypes.resize(inherited.handlers.size(), 0);
            }
            for (std::size_t m = 0; m < inherited.handlers.size(); ++m) {
                // Only empty slots are filled, so the nearest base wins. It makes no difference
                // whether a base was processed earlier, as anything it inherited comes from
                // further up the same chain.
                if (table.handlers[m] == nullptr && inherited.handlers[m] != nullptr) {
                    table.handlers[m] = inherited.handlers[m];
                    table.parameterTypes[m] = inherited.parameterTypes[m];
                }
            }
            if (table.genericHandler == nullptr && inherited.genericHandler != nullptr) {
                // Handler and check move as a pair, so a check is never combined with another
                // class's generic handler.
                table.genericHandler = inherited.genericHandler;
                table.willHandleCheck = inherited.willHandleCheck;
            }
        }
    }

    // These counts are fixed along with the bits. Later growth of m_Classes must not change the
    // stride used to find a bit.
    m_ClassCount = static_cast<int>(m_Classes.size());
    m_MessageCount = static_cast<int>(m_Messages.size());
    const std::size_t bits = static_cast<std::size_t>(m_ClassCount) * m_MessageCount;
    // Rounds up to whole 32-bit words: 3 classes and 20 messages need 60 bits, hence 2 words.
    m_HandlesBits.assign((bits + 31) / 32, 0u);
    for (int c = 0; c < m_ClassCount; ++c) {
        const ClassMessageHandlers& table = m_Classes[static_cast<std::size_t>(c)];
        for (int m = 0; m < m_MessageCount; ++m) {
            const MessageIdentifier& message = m_Messages[static_cast<std::size_t>(m)];
            const bool own = table.HasOwnHandler(m);
            // After the merge, own includes inherited handlers. A generic handler counts only for
            // messages marked kSendToScripts.
            bool handles = own || (table.genericHandler != nullptr &&
                                   (message.options & MessageIdentifier::kSendToScripts));
            if (handles && own) {
                const int declared = table.parameterTypes[static_cast<std::size_t>(m)];
                // A declared type of 0 is not compared. On a mismatch the bit stays off, although
                // the handler remains in the table.
                if (declared != 0 && declared != message.parameterType) {
                    ONDRA_ERROR(FormatString(
                        "The message: %s in the class with classID: %d uses a parameter type "
                        "that is different from the message's parameter type: %d != %d.",
                        message.messageName, c, declared, message.parameterType));
                    handles = false;
                }
            }
            SetClassHandlesMessage(c, m, handles);
        }
    }
}

void MessageHandlerRegistry::SetClassHandlesMessage(int classID, int messageID, bool on) {
    if (classID < 0 || classID >= m_ClassCount || messageID < 0 || messageID >= m_MessageCount)
        return;
    // Bits are grouped by message, with the classes side by side. With 3 classes, class 1 and
    // message 12 give bit 1 + 3 * 12 = 37, which is word 1, bit 5.
    const std::size_t bit =
        static_cast<std::size_t>(classID) + static_cast<std::size_t>(m_ClassCount) * messageID;
    if (on)
        m_HandlesBits[bit >> 5] |= 1u << (bit & 31);
    else
        m_HandlesBits[bit >> 5] &= ~(1u << (bit & 31));
}

// The class ID is used as an index unchecked, so callers test for a callback first, as
// SendMessageIfHandled does.
void MessageHandlerRegistry::Dispatch(int classID, Object* receiver, int messageID,
                                      MessageData& data) const {
    const ClassMessageHandlers& table = m_Classes[static_cast<std::size_t>(classID)];
    // A specific handler, inherited ones included, takes precedence over the generic one.
    MessageHandler handler = table.HasOwnHandler(messageID)
                                 ? table.handlers[static_cast<std::size_t>(messageID)]
                                 : table.genericHandler;
    if (handler != nullptr)
        handler(receiver, messageID, data);
}

bool MessageHandlerRegistry::WillHandle(int classID, Object* receiver, int messageID) const {
    const ClassMessageHandlers* table = GetClassTable(classID);
    if (table == nullptr)
        return false;
    if (table->HasOwnHandler(messageID))
        return true;
    // The message options are read only once a generic handler and its check are known to exist.
    // Without a check the answer is no.
    if (table->genericHandler == nullptr || table->willHandleCheck == nullptr ||
        !(GetMessage(messageID).options & MessageIdentifier::kSendToScripts))
        return false;
    // The check gets an empty message, as nothing is being sent yet.
    MessageData empty;
    return table->willHandleCheck(receiver, messageID, empty);
}

int MessageHandlerRegistry::MessageNameToID(const std::string& name) const {
    auto it = m_NameToID.find(name);
    return it != m_NameToID.end() ? it->second : -1;
}

const ClassMessageHandlers* MessageHandlerRegistry::GetClassTable(int classID) const {
    if (classID < 0 || classID >= static_cast<int>(m_Classes.size()))
        return nullptr;
    return &m_Classes[static_cast<std::size_t>(classID)];
}

// --- global registry ---

void CreateMessageHandlerRegistry() {
    // An existing registry is kept with its handlers, but its messages are numbered anew.
    if (g_Registry == nullptr)
        g_Registry = new MessageHandlerRegistry();
    g_Registry->NumberMessages(MessageIdentifier::GetDeclarations());
}

void FreeMessageHandlerRegistry() {
    delete g_Registry;
    // Clearing the pointer turns later sends into no-ops and lets a new registry be created.
    g_Registry = nullptr;
}

MessageHandlerRegistry& GetMessageHandlerRegistry() {
    // A registry made here has no messages numbered yet; that happens in
    // CreateMessageHandlerRegistry.
    if (g_Registry == nullptr)
        g_Registry = new MessageHandlerRegistry();
    return *g_Registry;
}

bool HasMessageHandlerRegistry() {
    return g_Registry != nullptr;
}

void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessageHandler handler,
                            int parameterType) {
    GetMessageHandlerRegistry().RegisterHandler(classID, message, handler, parameterType);
}

void RegisterMessageHandlerWithCheck(int classID, MessageHandler generic,
                                     MessageWillHandleCheck check) {
    GetMessageHandlerRegistry().RegisterHandlerWithCheck(classID, generic, check);
}

void BuildMessageHandlerTables() {
    GetMessageHandlerRegistry().BuildTables();
}

const char* GetMessageName(int messageID) {
    // The ID should come from the current numbering; nothing here checks its range.
    return GetMessageHandlerRegistry().GetMessage(messageID).messageName;
}

int GetMessageParameterType(int messageID) {
    return GetMessageHandlerRegistry().GetMessage(messageID).parameterType;
}

MessageIdentifier CopyMessageIdentifier(int messageID) {
    // Returned by value, so the record outlives a renumbering that clears m_Messages.
    return GetMessageHandlerRegistry().GetMessage(messageID);
}

void SendMessageIfHandled(Object& object, const MessageIdentifier& message, MessageData& data) {
    // Uses the pointer directly, so sending a message never creates a registry.
    if (g_Registry == nullptr)
        return;
    const int classID = object.GetCachedClassID();
    if (g_Registry->HasMessageCallback(classID, message.messageID))
        g_Registry->Dispatch(classID, &object, message.messageID, data);
}
