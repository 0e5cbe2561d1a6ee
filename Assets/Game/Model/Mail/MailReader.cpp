/*
 * Turns a serialized mail body into a typed mail object, refusing it by exception unless its class
 * suits the kind of sender. Read deserializes first, asks IsAllowed about the class that came out,
 * and then applies the checks that depend on the mail's content. The rest describes the service
 * interfaces to the runtime and registers them with the enums, mail classes and attachment classes
 * in one image.
 */
#include "Game/Model/Mail/MailReader.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Mailing {

// A null class, an abstract class or one outside GameMail is refused for either sender. For the
// rest the two kinds split the classes with no overlap: PrivateChatMail passes for Player and
// fails for Game, while NotificationMail from Player fails.
bool GameMailReader::IsAllowed(const ferrox::Class* mailClass, MailSenderKind senderKind) {
    if (!mailClass || mailClass->IsAbstract() ||
        !ferrox::IsSubclassOf(mailClass, ferrox::ClassOf<GameMail>()))
        return false;
    // Compares class identity, not ancestry: a class derived from PrivateChatMail would count as
    // not private here.
    const bool privateChat = mailClass == ferrox::ClassOf<PrivateChatMail>();
    switch (senderKind) {
    case MailSenderKind::Game:
        return !privateChat;
    case MailSenderKind::Player:
        return privateChat;
    }
    // Reached only by a value outside the enumerators, such as 2 cast to the enum, so an unknown
    // kind is refused.
    return false;
}

ferrox::Ref<GameMail> GameMailReader::Read(ClientKit::Common::ISerializer& serializer,
                                           const System::String* body, MailSenderKind senderKind,
                                           ferrox::StringRef backendSenderId) {
    if (!body)
        ferrox::corlib::ThrowArgumentNull("body");
    ferrox::ObjectRef value = serializer.DeserializeObject(body, ferrox::ClassOf<GameMail>());
    // A null result gives a null class, which IsAllowed refuses, so the code past this check can
    // use the mail without testing it; the message then says "none".
    const ferrox::Class* cls = value ? value->GetClass() : nullptr;
    if (!IsAllowed(cls, senderKind))
        ferrox::corlib::ThrowFormat(
            "Mail body of class '" + (cls ? cls->name : std::string("none")) +
            "' is not accepted from a " +
            (senderKind == MailSenderKind::Player ? "player" : "game server") + " sender.");
    // The static cast checks nothing itself; it relies on the subclass test in IsAllowed having
    // passed.
    ferrox::Ref<GameMail> mail(static_cast<GameMail*>(value.Get()));
    // A player's mail carries no attachments: their classes are the game server's to send.
    if (senderKind == MailSenderKind::Player && mail->attachments && mail->attachments.Length() > 0)
        ferrox::corlib::ThrowFormat("Mail attachments are not accepted from a player sender.");
    if (auto* privateMail = dynamic_cast<PrivateChatMail*>(mail.Get())) {
        if (!privateMail->message)
            ferrox::corlib::ThrowFormat("Private chat mail without a message.");
        // The id is moved out here, so nothing after this may read it. For other mail classes it
        // goes unused.
        privateMail->message->SetBackendSenderId(std::move(backendSenderId));
    }
    // Its title and summary name the boss: a body whose boss is absent or unknown to the
    // reference data would leave the mailbox nothing to show.
    if (auto* help = dynamic_cast<ShareInfusionMail*>(mail.Get()); help && !help->infusionRef)
        ferrox::corlib::ThrowFormat("Boss help mail without a known boss.");
    return mail;
}

} // namespace Vorn::Tarnwick::Game::Model::Mailing

namespace Vorn::Tarnwick::Game::Operators {
FERROX_DESCRIBE(IMailbox) {}
FERROX_DESCRIBE(IAllianceOrders) {}
} // namespace Vorn::Tarnwick::Game::Operators

namespace Vorn::Tarnwick::Services {
FERROX_DESCRIBE(IAllianceDigest) {}
// Repeats for the runtime the C++ inheritance between the two digests; a change to one needs the
// same change in the other.
FERROX_DESCRIBE(IPlayerAllianceDigest) {
    builder.AddInterface(ferrox::ClassOf<IAllianceDigest>());
}
} // namespace Vorn::Tarnwick::Services

namespace Vorn::Tarnwick::Game::Model::Mailing {

void RegisterMailClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<Operators::IMailbox>(image, "Vorn.Tarnwick.Game.Operators",
                                                   "IMailbox");
    ferrox::RegisterInterface<Operators::IAllianceOrders>(image, "Vorn.Tarnwick.Game.Operators",
                                                          "IAllianceOrders");
    ferrox::RegisterInterface<Services::IAllianceDigest>(image, "Vorn.Tarnwick.Services",
                                                         "IAllianceDigest");
    ferrox::RegisterInterface<Services::IPlayerAllianceDigest>(image, "Vorn.Tarnwick.Services",
                                                               "IPlayerAllianceDigest");
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Mailing";
    ferrox::RegisterEnum<MailCategory>(image, ns);
// Turns each list entry into a name and value pair: an entry (Foo, 3) becomes {"Foo", 3}.
#define VORN_MAIL_CONSTANT(name_, value_) {#name_, value_},
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<MailCategory>(),
                                     {VORN_MAIL_ENUM_MailCategory(VORN_MAIL_CONSTANT)});
#undef VORN_MAIL_CONSTANT
    ferrox::RegisterEnum<MailSenderKind>(image, ns);
    // Written by hand, so these pairs must match the enum's declaration. A new kind also needs a
    // case in IsAllowed, or its mail is refused.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<MailSenderKind>(),
                                     {{"Game", 0}, {"Player", 1}});
    ferrox::RegisterClass<GameMail>(image, ns);
    ferrox::RegisterClass<AllianceMail>(image, ns);
    ferrox::RegisterClass<AllianceApplicationMail>(image, ns);
    ferrox::RegisterClass<AllianceInviteMail>(image, ns);
    ferrox::RegisterClass<AllianceKickMail>(image, ns);
    ferrox::RegisterClass<AllianceRankChangedMail>(image, ns);
    ferrox::RegisterClass<LeaderboardMail>(image, ns);
    ferrox::RegisterClass<NotificationMail>(image, ns);
    ferrox::RegisterClass<PrivateChatMail>(image, ns);
    ferrox::RegisterClass<PvPReportMail>(image, ns);
    ferrox::RegisterClass<ShareInfusionMail>(image, ns);
    ferrox::RegisterClass<ItemAttachment>(image, ns);
    ferrox::RegisterClass<ResourceAttachment>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Mailing
