// Vorn.Tarnwick.Game.Model.Chat: the chat's message classes, room kinds and locales. Every
// message derives from the client kit's ChatMessage, a polymorphic class of the game manifest, so
// each travels with its class name in "@type". Messages come from other players: the sender id
// inside a message body is what its author wrote; the backend's record of who sent it is kept
// beside it (SetBackendSenderId) and never replaced by the body's.
#pragma once

#include "ClientKit/Common/ChatMessage.h"
#include "Game/Rules/AllianceRules/AlliancePushes.h"
#include "Game/Rules/PlayRules/ChatTerms.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Chat {

using ::Vorn::ClientKit::Chat::ChatMessage;

// RoomType (ChatTerms.h, which the play rules' history limits use) and PlayerShortcut (a record
// of the player's block list, PlayerRecords.h) are the play rules' and the player state's; this
// library names RoomType for scripts and adds the locales.
// clang-format off
#define VORN_CHAT_ENUM_RoomType(E) E(General, 0) E(Alliance, 1) E(AllianceNotifications, 2) E(Private, 3)
#define VORN_CHAT_ENUM_ChatLocale(E) E(Russian, 0) E(English, 1) E(German, 2)
// clang-format on
#define VORN_CHAT_ENUM_MEMBER(name_, value_) name_ = value_,
enum class ChatLocale : std::int32_t { VORN_CHAT_ENUM_ChatLocale(VORN_CHAT_ENUM_MEMBER) };
#undef VORN_CHAT_ENUM_MEMBER
FERROX_ENUM(RoomType);
FERROX_ENUM(ChatLocale);

// The member name of a room kind ("AllianceNotifications"); empty for a value outside the enum.
const char* RoomTypeName(RoomType type);

// A notice made by the client itself (no fields of its own).
class SystemMessage : public ChatMessage {
    FERROX_CLASS(SystemMessage, ChatMessage)
public:
    SystemMessage() = default;
};

#define VORN_ALLIANCENOTIFICATIONMESSAGE_FIELDS(F)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AlliancePush>, clientPush,     \
      ferrox::kFieldPublic)

// The alliance push that an alliance notification room announces.
class AllianceNotificationMessage : public ChatMessage {
    FERROX_CLASS(AllianceNotificationMessage, ChatMessage)
public:
    VORN_ALLIANCENOTIFICATIONMESSAGE_FIELDS(FERROX_DECLARE_FIELD)
    AllianceNotificationMessage() = default;
    static ferrox::Ref<AllianceNotificationMessage> New(System::DateTime timeStamp);
};

#define VORN_GENERALMESSAGE_FIELDS(F)                                                              \
    F(ferrox::StringRef, senderNickname, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, _backendSenderId, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// A message written by a player. `_backendSenderId` is local only: the sender the backend
// reported for the message that carried this one (never read from the body).
class GeneralMessage : public ChatMessage {
    FERROX_CLASS(GeneralMessage, ChatMessage)
public:
    VORN_GENERALMESSAGE_FIELDS(FERROX_DECLARE_FIELD)
    GeneralMessage() = default;
    static ferrox::Ref<GeneralMessage> New(System::DateTime timeStamp);

    // Records the backend's sender of the message (the room or mail notification's player).
    void SetBackendSenderId(ferrox::StringRef playerId) { _backendSenderId = std::move(playerId); }
    // The backend's sender, or null when none was recorded (a message made locally).
    ferrox::StringRef GetBackendSenderId() const { return _backendSenderId; }
    // True when the backend's sender was recorded and equals the body's `senderId` (ordinal).
    bool IsSenderConfirmed() const;
};

#define VORN_CHATCHANNELMESSAGE_FIELDS(F) F(std::int32_t, channelNumber, ferrox::kFieldPublic)

// The notice that the general room moved to another channel.
class ChatChannelMessage : public GeneralMessage {
    FERROX_CLASS(ChatChannelMessage, GeneralMessage)
public:
    VORN_CHATCHANNELMESSAGE_FIELDS(FERROX_DECLARE_FIELD)
    ChatChannelMessage() = default;
    static ferrox::Ref<ChatChannelMessage> New(System::DateTime timeStamp);
};

// The notice that the sender now ignores the receiver.
class IgnoreMessage : public GeneralMessage {
    FERROX_CLASS(IgnoreMessage, GeneralMessage)
public:
    IgnoreMessage() = default;
    static ferrox::Ref<IgnoreMessage> New(System::DateTime timeStamp);
};

#define VORN_PLAYERBLOCKEDMESSAGE_FIELDS(F)                                                        \
    F(ferrox::StringRef, blockedPlayerNickname, ferrox::kFieldPublic)                              \
    F(bool, blockedStatus, ferrox::kFieldPublic)

class PlayerBlockedMessage : public GeneralMessage {
    FERROX_CLASS(PlayerBlockedMessage, GeneralMessage)
public:
    VORN_PLAYERBLOCKEDMESSAGE_FIELDS(FERROX_DECLARE_FIELD)
    PlayerBlockedMessage() = default;
    static ferrox::Ref<PlayerBlockedMessage> New(System::DateTime timeStamp);
};

#define VORN_TEXTMESSAGE_FIELDS(F)                                                                 \
    F(ferrox::StringRef, textBase64, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, leaderRef, ferrox::kFieldPublic)                                          \
    F(std::int32_t, leaderTL, ferrox::kFieldPublic)                                                \
    F(ferrox::StringRef, allianceName, ferrox::kFieldPublic)                                       \
    F(ferrox::StringRef, _censoredText, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// A player's text: the UTF-8 bytes of the text in standard Base64, with the sender's leader agent
// and alliance; the profanity-filtered text is kept locally.
class TextMessage : public GeneralMessage {
    FERROX_CLASS(TextMessage, GeneralMessage)
public:
    VORN_TEXTMESSAGE_FIELDS(FERROX_DECLARE_FIELD)
    TextMessage() = default;
    static ferrox::Ref<TextMessage> New(ferrox::StringRef text, ferrox::StringRef leaderRef,
                                        std::int32_t leaderTL, ferrox::StringRef allianceName,
                                        System::DateTime dateTime);

    // The UTF-8 bytes of the text in standard Base64 (RFC 4648, padded).
    static ferrox::StringRef EncodeMessage(const System::String* text);
    // Standard Base64 decoded and read as UTF-8; System.FormatException for text that is not
    // valid Base64.
    static ferrox::StringRef DecodeMessage(const System::String* data);

    void SetCensoredText(ferrox::StringRef censoredText) {
        _censoredText = std::move(censoredText);
    }
    // The censored text when set; else "" when there is no text; else the decoded text.
    ferrox::StringRef GetText();
};

} // namespace Vorn::Tarnwick::Game::Model::Chat
