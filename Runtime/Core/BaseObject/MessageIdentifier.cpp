/*
 * Keeps the list of message declarations that the registry later numbers, and packs message
 * arguments into one machine word and back. Each constructed declaration adds its own address to
 * the list, so it must stay in place while the list is used.
 */
#include "Core/BaseObject/MessageIdentifier.h"

#include <cstring>

namespace {
// Built on the first declaration; static initialisation order across files is unknown.
std::vector<MessageIdentifier*>* g_Declarations = nullptr;
} // namespace

MessageIdentifier::MessageIdentifier(const char* name, unsigned options_, int parameterType_,
                                     const char* scriptParameterTypeName_)
    : messageName(name), scriptParameterTypeName(scriptParameterTypeName_), messageID(-1),
      parameterType(parameterType_), options(options_) {
    GetDeclarations().push_back(this);
}

std::vector<MessageIdentifier*>& MessageIdentifier::GetDeclarations() {
    if (g_Declarations == nullptr)
        g_Declarations = new std::vector<MessageIdentifier*>();
    return *g_Declarations;
}

// Frees the list alone, not the records it points to; a later GetDeclarations starts an empty one.
void MessageIdentifier::FreeDeclarations() {
    delete g_Declarations;
    g_Declarations = nullptr;
}

MessageData MessageData::FromInt(int value) {
    MessageData d;
    d.type = kMessageParamInt;
    // Widened with its sign: -1 sets every bit of the word, and GetInt narrows it back to -1.
    d.data = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(value));
    return d;
}

MessageData MessageData::FromBool(bool value) {
    MessageData d;
    d.type = kMessageParamBool;
    d.data = value ? 1 : 0;
    return d;
}

MessageData MessageData::FromFloat(float value) {
    MessageData d;
    d.type = kMessageParamFloat;
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    d.data = bits;
    return d;
}

float MessageData::GetFloat() const {
    const std::uint32_t bits = static_cast<std::uint32_t>(data);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
