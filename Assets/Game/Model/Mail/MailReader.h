// Reading a mail body that the backend delivered. The body names its class in "@type"; who may
// send which class is fixed: the game server writes reports, notifications, leaderboard,
// alliance and boss mails, another player's client only private chat mail. A body naming any
// other class (another mail class, or no mail class at all), or a player's mail with
// attachments, is refused, so a player cannot make his mail look like an invitation or a reward. A
// private chat mail keeps the backend's sender beside the sender id written in its message; a
// boss help mail must name a boss the reference data knows.
#pragma once

#include "ClientKit/Common/ISerializer.h"
#include "Game/Model/Mail/GameMails.h"

namespace Vorn::Tarnwick::Game::Model::Mailing {

enum class MailSenderKind : std::int32_t {
    // The game server (order results, the backend's own mail).
    Game = 0,
    // Another player's client (the backend's send-mail request).
    Player = 1,
};
FERROX_ENUM(MailSenderKind);

class GameMailReader final {
public:
    // True when a mail of class `mailClass` may come from that kind of sender.
    static bool IsAllowed(const ferrox::Class* mailClass, MailSenderKind senderKind);
    // The mail of `body`; System.FormatException when the body is no mail of a class allowed for
    // the sender kind (the codec's own failure for text that is no JSON). `backendSenderId` is
    // the sender the backend reported; a private chat mail's message records it.
    static ferrox::Ref<GameMail> Read(ClientKit::Common::ISerializer& serializer,
                                      const System::String* body, MailSenderKind senderKind,
                                      ferrox::StringRef backendSenderId);
};

// Registers the category, the sender kinds, the service interfaces, the mail and attachment
// classes.
void RegisterMailClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Mailing
