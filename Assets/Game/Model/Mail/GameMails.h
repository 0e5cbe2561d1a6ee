// Vorn.Tarnwick.Game.Model.Mailing: the game's mail classes. Every mail derives from the client
// kit's Mail and every attachment from its MailAttachment, both polymorphic classes of the game
// manifest, so each travels with its class name in "@type". A mail knows its category, its tags
// (the mailbox filters and marks by them), its title and summary; an alliance invitation reacts
// to the invitation going away and declines it when the mail is deleted.
#pragma once

#include "ClientKit/Notifications/Records.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "Game/Rules/State/MissionRecords.h"
#include "ferrox/corlib/System/DateTime.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Mailing {

// clang-format off
#define VORN_MAIL_ENUM_MailCategory(E) E(Reports, 0) E(Notifications, 1) E(Private, 2) E(Boss, 3)
// clang-format on
#define VORN_MAIL_ENUM_MEMBER(name_, value_) name_ = value_,
enum class MailCategory : std::int32_t { VORN_MAIL_ENUM_MailCategory(VORN_MAIL_ENUM_MEMBER) };
#undef VORN_MAIL_ENUM_MEMBER
FERROX_ENUM(MailCategory);

// The member name of a category ("Notifications"); empty for a value outside the enum.
const char* MailCategoryName(MailCategory category);

namespace MailTypes {
using TagList = ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ferrox::StringRef>>;
using ResourceMap = ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqDictionary<
    ::Vorn::Tarnwick::Game::Model::Enums::Resource, std::int32_t>>;
using AllianceInfo = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
using AllyInfo = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::IAllyInfo;
using AllyRank = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank;
using AgentRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>;
using ItemRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef>;
using RewardRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Prizes::RewardRef>;
using InfusionRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Infusions::InfusionRef>;
using PvpOpponent = ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Pvp::PvpOpponent>;
using GeneralMessage = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Chat::GeneralMessage>;
} // namespace MailTypes

// The base of every game mail. Virtual operations in slot order: GetTags, GetCategory,
// HasAttachment, GetTitle, GetSummary, OnDelete.
class GameMail : public ::Vorn::ClientKit::Mail::Mail {
    FERROX_CLASS(GameMail, ::Vorn::ClientKit::Mail::Mail)
public:
    GameMail() = default;

    // ["General", the category's name, the manual-marking tag].
    virtual MailTypes::TagList GetTags();
    virtual MailCategory GetCategory() = 0;
    virtual bool HasAttachment() { return false; }
    virtual ferrox::StringRef GetTitle() = 0;
    virtual ferrox::StringRef GetSummary() = 0;
    // Runs when the mail is deleted.
    virtual void OnDelete() {}

    ferrox::StringRef GetCategoryTag();
    bool CanMarkManually() { return !HasAttachment(); }
    // "<category>_CanMarkManually" or "<category>_CantMarkManually".
    static ferrox::StringRef GetCanMarkManuallyTag(MailCategory category, bool canBeMarked);

protected:
    void SetTimeStamp(System::DateTime timeStamp) { timestamp = timeStamp; }
};

#define VORN_ALLIANCEMAIL_FIELDS(F)                                                                \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, allianceBanner, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, allianceDisplayName, ferrox::kFieldPublic)                                \
    F(ferrox::StringRef, allianceLeaderName, ferrox::kFieldPublic)                                 \
    F(std::int32_t, battleRank, ferrox::kFieldPublic)                                              \
    F(std::int32_t, membersCount, ferrox::kFieldPublic)                                            \
    F(ferrox::StringRef, senderId, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, senderName, ferrox::kFieldPublic)                                         \
    F(MailTypes::AllyRank, senderRank, ferrox::kFieldPublic)                                       \
    F(std::int32_t, allianceLevel, ferrox::kFieldPublic)                                           \
    F(std::int32_t, allianceBattleRank, ferrox::kFieldPublic)

// A mail about an alliance, sent on behalf of one of its members.
class AllianceMail : public GameMail {
    FERROX_CLASS(AllianceMail, GameMail)
public:
    VORN_ALLIANCEMAIL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceMail() = default;

    MailCategory GetCategory() override { return MailCategory::Notifications; }
    ferrox::StringRef GetTitle() override;
    ferrox::StringRef GetSummary() override;
    virtual ferrox::StringRef GetText() = 0;

    ferrox::StringRef GetAllianceName() { return allianceDisplayName; }
    std::int32_t GetAllianceLevel() { return allianceLevel; }
    std::int32_t GetAllianceBattleRank() { return allianceBattleRank; }
    ferrox::StringRef GetSenderNickname() { return senderName; }

protected:
    // Fills the alliance part from the alliance information and the requesting member.
    void Fill(MailTypes::AllianceInfo& alliance, MailTypes::AllyInfo& requester,
              ferrox::StringRef ownerName, std::int32_t allianceMemberCount,
              System::DateTime timeStamp);
};

#define VORN_ALLIANCEAPPLICATIONMAIL_FIELDS(F) F(bool, accepted, ferrox::kFieldPublic)

class AllianceApplicationMail final : public AllianceMail {
    FERROX_CLASS(AllianceApplicationMail, AllianceMail)
public:
    VORN_ALLIANCEAPPLICATIONMAIL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceApplicationMail() = default;
    static ferrox::Ref<AllianceApplicationMail>
    New(bool accepted, MailTypes::AllianceInfo& alliance, MailTypes::AllyInfo& requester,
        ferrox::StringRef ownerName, std::int32_t allianceMemberCount, System::DateTime timeStamp);
    ferrox::StringRef GetTitle() override;
    ferrox::StringRef GetText() override;
};

#define VORN_ALLIANCEINVITEMAIL_FIELDS(F)                                                          \
    F(MailTypes::AgentRef, senderAgent, ferrox::kFieldPublic)                                      \
    F(std::int32_t, trainintLevel, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _allianceOrders, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Object>, _mailbox, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<Services::InviteRemovedHandler>, _onInviteRemoved, ferrox::kFieldPrivate)

// An invitation to join an alliance. Once set up it marks itself read when the invitation goes
// away, and deleting it declines the invitation.
class AllianceInviteMail final : public AllianceMail {
    FERROX_CLASS(AllianceInviteMail, AllianceMail)
public:
    VORN_ALLIANCEINVITEMAIL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceInviteMail() = default;
    static ferrox::Ref<AllianceInviteMail>
    New(MailTypes::AllianceInfo& alliance, MailTypes::AllyInfo& requester,
        ferrox::StringRef ownerName, std::int32_t allianceMemberCount, System::DateTime timeStamp);
    static ferrox::Ref<AllianceInviteMail>
    New(MailTypes::AllianceInfo& alliance, MailTypes::AllyInfo& requester,
        ferrox::StringRef ownerName, std::int32_t allianceMemberCount, System::DateTime timeStamp,
        MailTypes::AgentRef senderAgent, std::int32_t trainingLevel);

    ferrox::StringRef GetTitle() override;
    ferrox::StringRef GetSummary() override;
    ferrox::StringRef GetText() override;
    void OnDelete() override;

    // Keeps the services (objects implementing IPlayerAllianceDigest, IAllianceOrders and
    // IMailbox); unless the mail is read, follows the digest's invite-removed event. True: the
    // mail is set up for its accept and decline actions.
    bool Setup(ferrox::Ref<System::Object> playerDigest, ferrox::Ref<System::Object> allianceOrders,
               ferrox::Ref<System::Object> mailbox);
    // The invitation of `inviteAllianceId` went away: an unread mail of that alliance is marked
    // read by hand, and the mail stops following the event.
    void MarkAsRead(ferrox::StringRef inviteAllianceId);

private:
    Services::IPlayerAllianceDigest* Digest() const;
    void Unsubscribe();
};

class AllianceKickMail final : public AllianceMail {
    FERROX_CLASS(AllianceKickMail, AllianceMail)
public:
    AllianceKickMail() = default;
    static ferrox::Ref<AllianceKickMail>
    New(MailTypes::AllianceInfo& alliance, MailTypes::AllyInfo& requester,
        ferrox::StringRef ownerName, std::int32_t allianceMemberCount, System::DateTime timeStamp);
    ferrox::StringRef GetTitle() override;
    ferrox::StringRef GetText() override;
};

#define VORN_ALLIANCERANKCHANGEDMAIL_FIELDS(F)                                                     \
    F(MailTypes::AllyRank, rank, ferrox::kFieldPublic)                                             \
    F(bool, promoted, ferrox::kFieldPublic)

class AllianceRankChangedMail final : public AllianceMail {
    FERROX_CLASS(AllianceRankChangedMail, AllianceMail)
public:
    VORN_ALLIANCERANKCHANGEDMAIL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceRankChangedMail() = default;
    static ferrox::Ref<AllianceRankChangedMail>
    New(MailTypes::AllyRank rank, bool promoted, MailTypes::AllianceInfo& alliance,
        MailTypes::AllyInfo& requester, ferrox::StringRef ownerName,
        std::int32_t allianceMemberCount, System::DateTime timeStamp);
    ferrox::StringRef GetTitle() override;
    ferrox::StringRef GetText() override;
};

#define VORN_LEADERBOARDMAIL_FIELDS(F)                                                             \
    F(ferrox::StringRef, boardName, ferrox::kFieldPublic)                                          \
    F(MailTypes::RewardRef, reward, ferrox::kFieldPublic)                                          \
    F(std::int32_t, rank, ferrox::kFieldPublic)                                                    \
    F(std::int64_t, score, ferrox::kFieldPublic)

// A finished leaderboard with its reward (an attachment: never marked read by hand).
class LeaderboardMail final : public GameMail {
    FERROX_CLASS(LeaderboardMail, GameMail)
public:
    VORN_LEADERBOARDMAIL_FIELDS(FERROX_DECLARE_FIELD)
    LeaderboardMail() = default;
    static ferrox::Ref<LeaderboardMail> New(System::DateTime timeStamp);
    MailCategory GetCategory() override { return MailCategory::Notifications; }
    bool HasAttachment() override { return true; }
    ferrox::StringRef GetTitle() override;
    ferrox::StringRef GetSummary() override;
};

#define VORN_NOTIFICATIONMAIL_FIELDS(F)                                                            \
    F(ferrox::StringRef, notificationMessage, ferrox::kFieldPublic)

class NotificationMail final : public GameMail {
    FERROX_CLASS(NotificationMail, GameMail)
public:
    VORN_NOTIFICATIONMAIL_FIELDS(FERROX_DECLARE_FIELD)
    NotificationMail() = default;
    static ferrox::Ref<NotificationMail> New(ferrox::StringRef message, System::DateTime timeStamp);
    MailCategory GetCategory() override { return MailCategory::Notifications; }
    ferrox::StringRef GetTitle() override { return titleId; }
    ferrox::StringRef GetSummary() override { return notificationMessage; }
};

#define VORN_PRIVATECHATMAIL_FIELDS(F)                                                             \
    F(MailTypes::GeneralMessage, message, ferrox::kFieldPublic)                                    \
    F(ferrox::StringRef, targetId, ferrox::kFieldPublic)

// A chat message to a player who was offline.
class PrivateChatMail final : public GameMail {
    FERROX_CLASS(PrivateChatMail, GameMail)
public:
    VORN_PRIVATECHATMAIL_FIELDS(FERROX_DECLARE_FIELD)
    PrivateChatMail() = default;
    static ferrox::Ref<PrivateChatMail> New(MailTypes::GeneralMessage message,
                                            ferrox::StringRef targetId, System::DateTime timeStamp);
    // [category, "Sender_" + the message's sender, "Target_" + target, the marking tag].
    MailTypes::TagList GetTags() override;
    MailCategory GetCategory() override { return MailCategory::Private; }
    ferrox::StringRef GetTitle() override;
    ferrox::StringRef GetSummary() override;
};

#define VORN_PVPREPORTMAIL_FIELDS(F)                                                               \
    F(ferrox::StringRef, attackerName, ferrox::kFieldPublic)                                       \
    F(ferrox::StringRef, attackerAllianceTag, ferrox::kFieldPublic)                                \
    F(MailTypes::PvpOpponent, opponent, ferrox::kFieldPublic)                                      \
    F(MailTypes::AgentRef, senderAgent, ferrox::kFieldPublic)                                      \
    F(std::int32_t, trainintLevel, ferrox::kFieldPublic)                                           \
    F(bool, won, ferrox::kFieldPublic)                                                             \
    F(MailTypes::ResourceMap, resourcesLost, ferrox::kFieldPublic)                                 \
    F(std::int32_t, influenceDelta, ferrox::kFieldPublic)                                          \
    F(std::int32_t, MMR, ferrox::kFieldPublic)

// The report of a PvP attack on the player; `won` tells whether the attacker won.
class PvPReportMail final : public GameMail {
    FERROX_CLASS(PvPReportMail, GameMail)
public:
    VORN_PVPREPORTMAIL_FIELDS(FERROX_DECLARE_FIELD)
    PvPReportMail() = default;
    static ferrox::Ref<PvPReportMail> New(System::DateTime timeStamp);
    static ferrox::Ref<PvPReportMail> New(System::DateTime timeStamp,
                                          MailTypes::PvpOpponent opponent,
                                          MailTypes::AgentRef senderAgent,
                                          std::int32_t trainingLevel, bool won,
                                          std::int32_t moneyLost, std::int32_t influenceLost);
    MailCategory GetCategory() override { return MailCategory::Reports; }
    ferrox::StringRef GetTitle() override;
    ferrox::StringRef GetSummary() override;
};

#define VORN_SHAREINFUSIONMAIL_FIELDS(F)                                                           \
    F(ferrox::StringRef, senderName, ferrox::kFieldPublic)                                         \
    F(MailTypes::AgentRef, senderAgent, ferrox::kFieldPublic)                                      \
    F(MailTypes::InfusionRef, infusionRef, ferrox::kFieldPublic)                                   \
    F(std::int32_t, trainingLevel, ferrox::kFieldPublic)                                           \
    F(float, progress, ferrox::kFieldPublic)                                                       \
    F(std::int32_t, timeLeft, ferrox::kFieldPublic)

// An alliance member's request for help against a boss.
class ShareInfusionMail final : public GameMail {
    FERROX_CLASS(ShareInfusionMail, GameMail)
public:
    VORN_SHAREINFUSIONMAIL_FIELDS(FERROX_DECLARE_FIELD)
    ShareInfusionMail() = default;
    static ferrox::Ref<ShareInfusionMail>
    New(System::DateTime timeStamp, ferrox::StringRef senderName, MailTypes::AgentRef senderAgent,
        std::int32_t trainingLevel, MailTypes::InfusionRef infusionRef, float progress,
        std::int32_t timeLeft);
    MailCategory GetCategory() override { return MailCategory::Boss; }
    // The localized "HELP_NEEDED_X" with the boss name in capitals.
    ferrox::StringRef GetTitle() override;
    // The localized "X_REQUESTS_HELP" with the sender, the boss name, the percentage and the
    // time left ([d.]hh:mm:ss).
    ferrox::StringRef GetSummary() override;
    // Clamp(progress x 100, 0, 100) truncated toward zero.
    std::int32_t getProgressPercent();
};

#define VORN_ITEMATTACHMENT_FIELDS(F) F(MailTypes::ItemRef, item, ferrox::kFieldPublic)

class ItemAttachment final : public ::Vorn::ClientKit::Mail::MailAttachment {
    FERROX_CLASS(ItemAttachment, ::Vorn::ClientKit::Mail::MailAttachment)
public:
    VORN_ITEMATTACHMENT_FIELDS(FERROX_DECLARE_FIELD)
    ItemAttachment() = default;
};

#define VORN_RESOURCEATTACHMENT_FIELDS(F) F(MailTypes::ResourceMap, resources, ferrox::kFieldPublic)

class ResourceAttachment final : public ::Vorn::ClientKit::Mail::MailAttachment {
    FERROX_CLASS(ResourceAttachment, ::Vorn::ClientKit::Mail::MailAttachment)
public:
    VORN_RESOURCEATTACHMENT_FIELDS(FERROX_DECLARE_FIELD)
    ResourceAttachment() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::Mailing
