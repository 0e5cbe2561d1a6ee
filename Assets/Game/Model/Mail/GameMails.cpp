/*
 * Builds the game's mails and composes the texts and tags they show. The static New methods
 * allocate a mail, stamp its time and set its fields; alliance mails do this through the shared
 * AllianceMail::Fill. The titles, summaries and texts composed here are not stored but built from
 * the fields on each call, so they follow later changes to those fields. Tags come from the
 * virtual GetCategory and HasAttachment, so a subclass changes its tags by overriding these. The
 * FERROX_DESCRIBE blocks record fields from the same macro lists that declare them in the header,
 * which keeps the two in step.
 */
#include "Game/Model/Mail/GameMails.h"

#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Localization/Strings.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Mailing {

namespace {

using TagListObject = ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::StringRef>;
using ResourceMapObject =
    ::Vorn::Plexa::Collections::Generic::LinqDictionary<Enums::Resource, std::int32_t>;

// Null reads as empty, which PvPReportMail::GetSummary relies on to leave out a missing alliance
// tag.
std::string U(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text);
}

} // namespace

// The cases expand from the list that also declares the enumeration, so a new category gets its
// name without a change here. MailCategory 2 gives "Private"; a number without a member, such as
// 7, matches no case and reaches the return after the switch.
const char* MailCategoryName(MailCategory category) {
    switch (category) {
#define VORN_MAILCATEGORY_CASE(name_, value_)                                                      \
    case MailCategory::name_:                                                                      \
        return #name_;
        VORN_MAIL_ENUM_MailCategory(VORN_MAILCATEGORY_CASE)
#undef VORN_MAILCATEGORY_CASE
    }
    return "";
}

// ---- GameMail ----

FERROX_DESCRIBE(GameMail) {
    // The virtual entries stand in the slot order given in the header, ahead of the non-virtual
    // methods.
    FERROX_METHOD(builder, GetTags, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, GetCategory, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, HasAttachment, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, GetTitle, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, GetSummary, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, OnDelete, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, GetCategoryTag);
    FERROX_METHOD(builder, CanMarkManually);
    builder.Def<&GameMail::GetCanMarkManuallyTag>("GetCanMarkManuallyTag", ferrox::kMethodStatic);
}

// The order is general tag, category, marking tag. A LeaderboardMail, which reports an attachment,
// gets "General", "Notifications" and "Notifications_CantMarkManually".
MailTypes::TagList GameMail::GetTags() {
    MailTypes::TagList tags = TagListObject::New();
    tags->Add(S("General"));
    tags->Add(GetCategoryTag());
    tags->Add(GetCanMarkManuallyTag(GetCategory(), !HasAttachment()));
    return tags;
}

ferrox::StringRef GameMail::GetCategoryTag() {
    return S(MailCategoryName(GetCategory()));
}

// Static, so a caller can build the tag to look for from a category alone, without a mail at hand.
// Changing either suffix changes the tags of all mails, including those of PrivateChatMail, which
// calls this too.
ferrox::StringRef GameMail::GetCanMarkManuallyTag(MailCategory category, bool canBeMarked) {
    return S(std::string(MailCategoryName(category)) +
             (canBeMarked ? "_CanMarkManually" : "_CantMarkManually"));
}

// ---- Alliance mails ----

FERROX_DESCRIBE(AllianceMail) {
    VORN_ALLIANCEMAIL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, GetText, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, GetAllianceName);
    FERROX_METHOD(builder, GetAllianceLevel);
    FERROX_METHOD(builder, GetAllianceBattleRank);
    FERROX_METHOD(builder, GetSenderNickname);
}

// The one place that sets the alliance fields, called by the New of each alliance mail. It reads
// both arguments during the call and keeps no link to them, so the mail shows the alliance as it
// was when the mail was made.
void AllianceMail::Fill(MailTypes::AllianceInfo& alliance, MailTypes::AllyInfo& requester,
                        ferrox::StringRef ownerName, std::int32_t allianceMemberCount,
                        System::DateTime timeStamp) {
    SetTimeStamp(timeStamp);
    allianceBanner = alliance.GetBanner();
    allianceDisplayName = alliance.GetDisplayName();
    // The id is the alliance's GetName, not the display name. AllianceInviteMail compares it with
    // the ids of invitations, so the two names must not be swapped.
    allianceId = alliance.GetName();
    // The same rank goes into battleRank and allianceBattleRank; GetAllianceBattleRank and the
    // invitation's summary read the second.
    battleRank = alliance.GetBattleRank();
    allianceLevel = alliance.GetLevel();
    allianceBattleRank = alliance.GetBattleRank();
    allianceLeaderName = std::move(ownerName);
    membersCount = allianceMemberCount;
    senderId = requester.GetPlayerId();
    senderName = requester.GetNickname();
    senderRank = requester.GetRank();
}

// A fallback for subclasses without their own title; the application, invitation, kick and rank
// mails each override it.
ferrox::StringRef AllianceMail::GetTitle() {
    return S("Alliance Invite");
}

// Used by the application, kick and rank mails; the invitation has a longer summary of its own.
ferrox::StringRef AllianceMail::GetSummary() {
    return S("from " + U(allianceDisplayName));
}

FERROX_DESCRIBE(AllianceApplicationMail){VORN_ALLIANCEAPPLICATIONMAIL_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<AllianceApplicationMail> AllianceApplicationMail::New(
    bool accepted, MailTypes::AllianceInfo& alliance, MailTypes::AllyInfo& requester,
    ferrox::StringRef ownerName, std::int32_t allianceMemberCount, System::DateTime timeStamp) {
    auto mail = ferrox::New<AllianceApplicationMail>();
    mail->Fill(alliance, requester, std::move(ownerName), allianceMemberCount, timeStamp);
    mail->accepted = accepted;
    return mail;
}

ferrox::StringRef AllianceApplicationMail::GetTitle() {
    return S(std::string("Your application was ") + (accepted ? "accepted" : "declined"));
}

// Ends in "by" and adds no name: the sender is available separately through GetSenderNickname. The
// kick and rank texts end the same way.
ferrox::StringRef AllianceApplicationMail::GetText() {
    return S(std::string("Your application was ") + (accepted ? "accepted" : "declined") + " by");
}

// The kick mail declares no fields or methods to record beyond what AllianceMail already
// describes.
FERROX_DESCRIBE(AllianceKickMail) {}

ferrox::Ref<AllianceKickMail> AllianceKickMail::New(MailTypes::AllianceInfo& alliance,
                                                    MailTypes::AllyInfo& requester,
                                                    ferrox::StringRef ownerName,
                                                    std::int32_t allianceMemberCount,
                                                    System::DateTime timeStamp) {
    auto mail = ferrox::New<AllianceKickMail>();
    mail->Fill(alliance, requester, std::move(ownerName), allianceMemberCount, timeStamp);
    return mail;
}

ferrox::StringRef AllianceKickMail::GetTitle() {
    return S("You Were Kicked");
}

ferrox::StringRef AllianceKickMail::GetText() {
    return S("You were kicked by");
}

FERROX_DESCRIBE(AllianceRankChangedMail){VORN_ALLIANCERANKCHANGEDMAIL_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<AllianceRankChangedMail> AllianceRankChangedMail::New(
    MailTypes::AllyRank rank, bool promoted, MailTypes::AllianceInfo& alliance,
    MailTypes::AllyInfo& requester, ferrox::StringRef ownerName, std::int32_t allianceMemberCount,
    System::DateTime timeStamp) {
    auto mail = ferrox::New<AllianceRankChangedMail>();
    mail->Fill(alliance, requester, std::move(ownerName), allianceMemberCount, timeStamp);
    mail->rank = rank;
    mail->promoted = promoted;
    return mail;
}

ferrox::StringRef AllianceRankChangedMail::GetTitle() {
    return S(std::string("You were ") + (promoted ? "promoted" : "demoted"));
}

ferrox::StringRef AllianceRankChangedMail::GetText() {
    // The rank named is the one passed to New, worded as the rank the player moved to, for a
    // promotion and a demotion alike.
    return S(std::string("You were ") + (promoted ? "promoted" : "demoted") + " to " +
             Alliances::Terms::RankName(rank) + " by");
}

// ---- Other mails ----

FERROX_DESCRIBE(LeaderboardMail){VORN_LEADERBOARDMAIL_FIELDS(FERROX_RECORD_FIELD)}

// Sets only the time. The board name, reward, rank and score are left for the caller to fill, and
// HasAttachment answers true even while the reward is unset.
ferrox::Ref<LeaderboardMail> LeaderboardMail::New(System::DateTime timeStamp) {
    auto mail = ferrox::New<LeaderboardMail>();
    mail->SetTimeStamp(timeStamp);
    return mail;
}

ferrox::StringRef LeaderboardMail::GetTitle() {
    return S("Leaderboard finished");
}

ferrox::StringRef LeaderboardMail::GetSummary() {
    return S("Leaderboard finished");
}

FERROX_DESCRIBE(NotificationMail){VORN_NOTIFICATIONMAIL_FIELDS(FERROX_RECORD_FIELD)}

// The message becomes the summary. The title is read from titleId, which is not set here, so a
// caller that wants a title has to set it afterwards.
ferrox::Ref<NotificationMail> NotificationMail::New(ferrox::StringRef message,
                                                    System::DateTime timeStamp) {
    auto mail = ferrox::New<NotificationMail>();
    mail->SetTimeStamp(timeStamp);
    mail->notificationMessage = std::move(message);
    return mail;
}

FERROX_DESCRIBE(PrivateChatMail){VORN_PRIVATECHATMAIL_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<PrivateChatMail> PrivateChatMail::New(MailTypes::GeneralMessage message,
                                                  ferrox::StringRef targetId,
                                                  System::DateTime timeStamp) {
    auto mail = ferrox::New<PrivateChatMail>();
    mail->SetTimeStamp(timeStamp);
    mail->message = std::move(message);
    mail->targetId = std::move(targetId);
    return mail;
}

// Replaces the base list and leaves out "General", so a filter on that tag does not pick up
// private chat. From p1 to p2 the tags are "Private", "Sender_p1", "Target_p2" and
// "Private_CanMarkManually". The message must be set, since its sender is read without a check.
MailTypes::TagList PrivateChatMail::GetTags() {
    MailTypes::TagList tags = TagListObject::New();
    tags->Add(GetCategoryTag());
    tags->Add(S("Sender_" + U(message->senderId)));
    tags->Add(S("Target_" + U(targetId)));
    tags->Add(GetCanMarkManuallyTag(GetCategory(), !HasAttachment()));
    return tags;
}

ferrox::StringRef PrivateChatMail::GetTitle() {
    return S("");
}

ferrox::StringRef PrivateChatMail::GetSummary() {
    return S("");
}

FERROX_DESCRIBE(PvPReportMail){VORN_PVPREPORTMAIL_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<PvPReportMail> PvPReportMail::New(System::DateTime timeStamp) {
    auto mail = ferrox::New<PvPReportMail>();
    mail->SetTimeStamp(timeStamp);
    return mail;
}

// Needs a non-null opponent, whose name is read at once. The money lost goes into the resource map
// and the influence into its own field, both as given, so a negative amount would show its sign in
// the summary.
ferrox::Ref<PvPReportMail> PvPReportMail::New(System::DateTime timeStamp,
                                              MailTypes::PvpOpponent opponent,
                                              MailTypes::AgentRef senderAgent,
                                              std::int32_t trainingLevel, bool won,
                                              std::int32_t moneyLost, std::int32_t influenceLost) {
    auto mail = New(timeStamp);
    // The name and tag are taken before the opponent is moved into the mail below; after the move
    // the parameter can no longer be relied on.
    mail->attackerName = opponent->name;
    // Without an alliance the tag stays unset, and the summary then shows the bare name.
    if (opponent->alliance)
        mail->attackerAllianceTag = opponent->alliance;
    mail->opponent = std::move(opponent);
    mail->senderAgent = std::move(senderAgent);
    mail->trainintLevel = trainingLevel;
    mail->won = won;
    mail->resourcesLost = ResourceMapObject::New();
    mail->resourcesLost->set_Item(Enums::Resource::Money, moneyLost);
    mail->influenceDelta = influenceLost;
    return mail;
}

// The wording is turned round because won belongs to the attacker: true means the player reading
// the mail lost.
ferrox::StringRef PvPReportMail::GetTitle() {
    return S(won ? "You were defeated" : "You were victorious");
}

ferrox::StringRef PvPReportMail::GetSummary() {
    const std::string tag = U(attackerAllianceTag);
    // With tag FOX and name Kite this is "[FOX] Kite".
    const std::string attacker = tag.empty() ? U(attackerName) : "[" + tag + "] " + U(attackerName);
    // Stays 0 when the mail has no resource map, as with one made from the time alone.
    std::int32_t money = 0;
    if (resourcesLost)
        resourcesLost->TryGetValue(Enums::Resource::Money, &money);
    // Only {0}, {1} and {2} are placeholders; the dollar sign is plain text. If [FOX] Kite won,
    // with 12 influence and 300 money, the result is "[FOX] Kite has defeated you making you lose
    // 12 influence and taking $300".
    return System::Strings::Format(won ? "{0} has defeated you making you lose {1} influence and "
                                         "taking ${2}"
                                       : "{0} was defeated by you losing {1} influence and ${2}",
                                   attacker, influenceDelta, money);
}

FERROX_DESCRIBE(ShareInfusionMail) {
    VORN_SHAREINFUSIONMAIL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, getProgressPercent);
}

ferrox::Ref<ShareInfusionMail>
ShareInfusionMail::New(System::DateTime timeStamp, ferrox::StringRef senderName,
                       MailTypes::AgentRef senderAgent, std::int32_t trainingLevel,
                       MailTypes::InfusionRef infusionRef, float progress, std::int32_t timeLeft) {
    auto mail = ferrox::New<ShareInfusionMail>();
    mail->SetTimeStamp(timeStamp);
    mail->senderName = std::move(senderName);
    mail->senderAgent = std::move(senderAgent);
    mail->trainingLevel = trainingLevel;
    mail->infusionRef = std::move(infusionRef);
    mail->progress = progress;
    mail->timeLeft = timeLeft;
    return mail;
}

std::int32_t ShareInfusionMail::getProgressPercent() {
    // Clamping comes before the cast because converting a float outside the integer's range is
    // undefined. A progress of 0.456 gives 45, 0.999 gives 99, 1.5 gives 100 and -0.2 gives 0.
    const float percent = std::clamp(progress * 100.0f, 0.0f, 100.0f);
    // NaN passes through the clamp, since its comparisons are false, and has to be caught before
    // the cast.
    return std::isnan(percent) ? 0 : static_cast<std::int32_t>(percent);
}

ferrox::StringRef ShareInfusionMail::GetTitle() {
    // Both texts read the name through infusionRef without a check, so it must be set before
    // either is asked for.
    ferrox::StringRef name = infusionRef->get_name();
    return Localization::Strings::GetStringFormat(
        "HELP_NEEDED_X", {U(System::Strings::ToUpperInvariant(name.Get()))});
}

ferrox::StringRef ShareInfusionMail::GetSummary() {
    // timeLeft counts seconds: 3665 becomes "01:01:05", and 90000, more than a day, becomes
    // "1.01:00:00".
    const std::string duration =
        U(System::TimeSpan::FromSeconds(static_cast<double>(timeLeft)).ToString());
    // The arguments are passed by position, so their order has to agree with the placeholders in
    // the localized string.
    return Localization::Strings::GetStringFormat(
        "X_REQUESTS_HELP",
        {U(senderName), U(infusionRef->get_name()), getProgressPercent(), duration});
}

FERROX_DESCRIBE(ItemAttachment){VORN_ITEMATTACHMENT_FIELDS(FERROX_RECORD_FIELD)}

// Holds a map rather than a single amount, so one attachment can carry several resources, with one
// entry for each.
FERROX_DESCRIBE(ResourceAttachment) {
    VORN_RESOURCEATTACHMENT_FIELDS(FERROX_RECORD_FIELD)
}

} // namespace Vorn::Tarnwick::Game::Model::Mailing
