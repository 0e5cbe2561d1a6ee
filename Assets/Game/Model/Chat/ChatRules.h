// Vorn.Tarnwick.Game.Model.Chat.ChatRules: room names and the room kind read back from a name,
// and the quoted copy of a message cut to the game's maximum message length.
#pragma once

#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Rules/PlayRules/PlayRules.h"

namespace Vorn::Tarnwick::Game::Model::Chat {

// The play information the chat reads (the game's maximum message length): the play rules.
using ChatPlayInfo = ::Vorn::Tarnwick::Game::Model::Rules::PlayRules;

#define VORN_CHATRULES_FIELDS(F) F(ferrox::Ref<ChatPlayInfo>, _playInfo, ferrox::kFieldPrivate)

class ChatRules final : public System::Object {
    FERROX_CLASS(ChatRules, System::Object)
public:
    VORN_CHATRULES_FIELDS(FERROX_DECLARE_FIELD)
    ChatRules() = default;
    static ferrox::Ref<ChatRules> New(ferrox::Ref<ChatPlayInfo> playInfo);

    // "General@[<locale>]".
    static ferrox::StringRef GenerateGeneralRoomName(const System::String* locale);
    // "Alliance@<id>".
    static ferrox::StringRef GenerateAllianceRoomName(const System::String* allianceGroupId);
    // "AllianceNotifications@<id>".
    static ferrox::StringRef
    GenerateAllianceNotificationsRoomName(const System::String* allianceGroupId);
    // "Private@<playerId>".
    static ferrox::StringRef GeneratePrivateRoomName(const System::String* playerId);
    // The room kind named by the text before the first '@' (a member name, exact case);
    // System.ArgumentException when it names none, ArgumentNullException for no name.
    static RoomType ResolveRoomTypeByName(const System::String* roomName);

    // "<nickname> wrote '<text>'", cut to the maximum message length with "...'" at its end.
    ferrox::StringRef GetCopyString(const System::String* nickname, const System::String* text);
};

// Registers the enumerations, the message classes and ChatRules.
void RegisterChatClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Chat
