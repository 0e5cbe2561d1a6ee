#pragma once
// Engine messages: internal notifications to the components of a game object or to a
// single object. Every message is declared once, statically, as a MessageIdentifier;
// the message registry numbers them at start-up (in byte order of their names).

#include "Core/BaseObject/ObjectTypes.h"

#include <cstdint>
#include <vector>

// Type codes of a message's argument; an engine class ID (below 100000) means a pointer
// to an object of that class, 0 means none (a handler declaring 0 accepts any message).
enum MessageParameterType : int {
    kMessageParamNone = 0,
    kMessageParamInt = 100000,
    kMessageParamBool = 100001,
    kMessageParamFloat = 100002,
    kMessageParamScriptObject = 100003,
    kMessageParamCollision = 100004,
    kMessageParamVelocity = 100005,
    kMessageParamRootMotion = 100006,
    kMessageParamCollision2D = 100007,
};

struct MessageIdentifier {
    enum Options : unsigned {
        kSendToScripts = 1,          // offered to script behaviours
        kDontRegister = 2,           // left out of the registry
        kScriptsOnlyWhenEnabled = 4, // scripts receive it only while enabled
    };

    // Appends the record to the global list of declarations (static initialisation).
    explicit MessageIdentifier(const char* name, unsigned options = 0, int parameterType = 0,
                               const char* scriptParameterTypeName = nullptr);
    MessageIdentifier(const MessageIdentifier&) = default;
    MessageIdentifier& operator=(const MessageIdentifier&) = default;

    const char* messageName;
    const char* scriptParameterTypeName;
    int messageID; // -1 until numbered
    int parameterType;
    unsigned options;

    // Every declaration, in declaration order.
    static std::vector<MessageIdentifier*>& GetDeclarations();
    static void FreeDeclarations();
};

// The argument of one sending. The value is one pointer-wide word: an integer, a
// boolean (non-zero is true), float bits or a pointer.
struct MessageData {
    int type = 0;
    std::uintptr_t data = 0;
    ScriptingObjectPtr scriptObject = nullptr; // for kMessageParamScriptObject

    MessageData() = default;
    template <class T> static MessageData FromPointer(T* pointer, int type) {
        MessageData d;
        d.type = type;
        d.data = reinterpret_cast<std::uintptr_t>(pointer);
        return d;
    }
    static MessageData FromInt(int value);
    static MessageData FromBool(bool value);
    static MessageData FromFloat(float value);

    template <class T> T* GetPointer() const { return reinterpret_cast<T*>(data); }
    int GetInt() const { return static_cast<int>(static_cast<std::intptr_t>(data)); }
    bool GetBool() const { return data != 0; }
    float GetFloat() const;
};
