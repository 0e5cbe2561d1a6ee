// Vorn.ClientKit.Chat.ChatMessage: the base of every chat message. Its time stamp is kept in the
// 64-bit binary date-time form (ticks in the low 62 bits, the kind in the top two; local times
// stored as their UTC instant).
#pragma once

#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::ClientKit::Chat {

#define VORN_CHATMESSAGE_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::String>, senderId, ferrox::kFieldPublic)                                 \
    F(std::int64_t, timeData, ferrox::kFieldPublic)                                                \
    F(bool, isDeliveredToServer, ferrox::kFieldPublic)

class ChatMessage : public System::Object {
    FERROX_CLASS(ChatMessage, System::Object)
public:
    VORN_CHATMESSAGE_FIELDS(FERROX_DECLARE_FIELD)

    ChatMessage() = default;
    static ferrox::Ref<ChatMessage> New(System::DateTime timeStamp);
    void SetTimeStamp(System::DateTime timeStamp) { timeData = timeStamp.ToBinary(); }
    System::DateTime GetTimeStamp() const { return System::DateTime::FromBinary(timeData); }
};

} // namespace Vorn::ClientKit::Chat
