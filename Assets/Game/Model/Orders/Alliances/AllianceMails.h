// The alliance mails the alliance orders hand to the backend's mail target as its body: the
// alliance part (who sends, for which alliance) and, for an invite, the sender's team leader.
// Until the game's mail model lands these records stand in for its alliance mails (see
// docs/SEAMS.md); they carry the same fields and tags.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "ferrox/corlib/System/DateTime.h"

namespace Vorn::Tarnwick::Game::Model::Mails {

using AllianceRules = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
using IAllyInfo = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::IAllyInfo;

#define VORN_ALLIANCEMAIL_FIELDS(F)                                                                \
    F(System::DateTime, timestamp, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, allianceBanner, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, allianceDisplayName, ferrox::kFieldPublic)                                \
    F(ferrox::StringRef, allianceLeaderName, ferrox::kFieldPublic)                                 \
    F(std::int32_t, battleRank, ferrox::kFieldPublic)                                              \
    F(std::int32_t, membersCount, ferrox::kFieldPublic)                                            \
    F(ferrox::StringRef, senderId, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, senderName, ferrox::kFieldPublic)                                         \
    F(::Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank, senderRank, ferrox::kFieldPublic) \
    F(std::int32_t, allianceLevel, ferrox::kFieldPublic)                                           \
    F(std::int32_t, allianceBattleRank, ferrox::kFieldPublic)

// A mail about an alliance, sent by one of its members.
class AllianceMail : public System::Object {
    FERROX_CLASS(AllianceMail, System::Object)
public:
    VORN_ALLIANCEMAIL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceMail() = default;
    // The alliance part from the alliance, the requesting member, the owner's nickname, the
    // member count and the time stamp.
    void Setup(AllianceRules* alliance, IAllyInfo* requester, ferrox::StringRef ownerName,
               std::int32_t allianceMemberCount, System::DateTime timeStamp);
    // "General", the category ("Notifications") and its can-mark tag.
    ClientKit::Reference::StringList GetTags();
};

#define VORN_ALLIANCEINVITEMAIL_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, senderAgent,        \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, trainintLevel, ferrox::kFieldPublic)

// The invitation to join an alliance, with the inviter's team leader.
class AllianceInviteMail final : public AllianceMail {
    FERROX_CLASS(AllianceInviteMail, AllianceMail)
public:
    VORN_ALLIANCEINVITEMAIL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceInviteMail() = default;
    static ferrox::Ref<AllianceInviteMail>
    New(AllianceRules* alliance, IAllyInfo* requester, ferrox::StringRef ownerName,
        std::int32_t allianceMemberCount, System::DateTime timeStamp,
        ferrox::Ref<Reference::Agents::AgentRef> senderAgent, std::int32_t trainingLevel);
};

void RegisterAllianceMailClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Mails
