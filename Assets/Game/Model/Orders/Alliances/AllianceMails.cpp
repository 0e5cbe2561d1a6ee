/*
 * Fills the records that alliance orders send as mail bodies. For an invite, New creates the
 * object, lets the base Setup copy the alliance and requester data into plain fields, then adds
 * the agent and the training level. The mail therefore holds values as they stood when it was
 * made, with no link back to the rules objects.
 */
#include "Game/Model/Orders/Alliances/AllianceMails.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Mails {

FERROX_DESCRIBE(AllianceMail){
    VORN_ALLIANCEMAIL_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AllianceInviteMail) {
    VORN_ALLIANCEINVITEMAIL_FIELDS(FERROX_RECORD_FIELD)
}

// A null alliance or requester skips its block and leaves those fields untouched, while the time
// stamp, owner name and member count come from the arguments in either case.
void AllianceMail::Setup(AllianceRules* alliance, IAllyInfo* requester, ferrox::StringRef ownerName,
                         std::int32_t allianceMemberCount, System::DateTime timeStamp) {
    timestamp = timeStamp;
    if (alliance) {
        allianceBanner = alliance->GetBanner();
        allianceDisplayName = alliance->GetDisplayName();
        allianceId = alliance->GetName();
        // One call feeds both rank fields, so they agree: a rank of 7 ends up in battleRank and in
        // allianceBattleRank.
        battleRank = alliance->GetBattleRank();
        allianceBattleRank = battleRank;
        allianceLevel = alliance->GetLevel();
    }
    allianceLeaderName = std::move(ownerName);
    membersCount = allianceMemberCount;
    if (requester) {
        senderId = requester->GetPlayerId();
        senderName = requester->GetNickname();
        senderRank = requester->GetRank();
    }
}

// Builds a new list on each call, so a caller may change its list without affecting another mail.
ClientKit::Reference::StringList AllianceMail::GetTags() {
    ClientKit::Reference::StringList tags = ClientKit::Reference::StringList::Element::New();
    tags->Add(ferrox::NewString("General"));
    tags->Add(ferrox::NewString("Notifications"));
    tags->Add(ferrox::NewString("Notifications_CanMarkManually"));
    return tags;
}

ferrox::Ref<AllianceInviteMail>
AllianceInviteMail::New(AllianceRules* alliance, IAllyInfo* requester, ferrox::StringRef ownerName,
                        std::int32_t allianceMemberCount, System::DateTime timeStamp,
                        ferrox::Ref<Reference::Agents::AgentRef> senderAgent,
                        std::int32_t trainingLevel) {
    ferrox::Ref<AllianceInviteMail> mail = ferrox::New<AllianceInviteMail>();
    mail->Setup(alliance, requester, std::move(ownerName), allianceMemberCount, timeStamp);
    mail->senderAgent = std::move(senderAgent);
    mail->trainintLevel = trainingLevel;
    return mail;
}

void RegisterAllianceMailClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Mails";
    ferrox::RegisterClass<AllianceMail>(image, ns);
    ferrox::RegisterClass<AllianceInviteMail>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Mails
