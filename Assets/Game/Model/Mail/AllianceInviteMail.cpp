// The alliance invitation mail: its texts and its life with the player's alliance digest.
#include "Game/Model/Mail/GameMails.h"

#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Mailing {

namespace {
std::string Utf8(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}
bool SameAllianceId(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    // Two missing ids count as equal, while a missing id never equals a present one, not even an
    // empty one.
    if (!a || !b)
        return !a && !b;
    return a->View() == b->View();
}
} // namespace

FERROX_DESCRIBE(AllianceInviteMail) {
    VORN_ALLIANCEINVITEMAIL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, MarkAsRead);
}

ferrox::Ref<AllianceInviteMail> AllianceInviteMail::New(MailTypes::AllianceInfo& alliance,
                                                        MailTypes::AllyInfo& requester,
                                                        ferrox::StringRef ownerName,
                                                        std::int32_t allianceMemberCount,
                                                        System::DateTime timeStamp) {
    auto mail = ferrox::New<AllianceInviteMail>();
    mail->Fill(alliance, requester, std::move(ownerName), allianceMemberCount, timeStamp);
    return mail;
}

ferrox::Ref<AllianceInviteMail>
AllianceInviteMail::New(MailTypes::AllianceInfo& alliance, MailTypes::AllyInfo& requester,
                        ferrox::StringRef ownerName, std::int32_t allianceMemberCount,
                        System::DateTime timeStamp, MailTypes::AgentRef senderAgent,
                        std::int32_t trainingLevel) {
    // The shorter New fills the alliance part, so both forms share one path.
    auto mail = New(alliance, requester, std::move(ownerName), allianceMemberCount, timeStamp);
    mail->senderAgent = std::move(senderAgent);
    mail->trainintLevel = trainingLevel;
    return mail;
}

ferrox::StringRef AllianceInviteMail::GetTitle() {
    return ferrox::NewString("Alliance Invite");
}

// The text is the game's own: " to join alliance" meets the alliance name without a space.
ferrox::StringRef AllianceInviteMail::GetSummary() {
    // With sender Kite, alliance Foxes, level 3 and battle rank 7 this gives "You were invited by
    // Kite to join allianceFoxes (Level 3, BattleRank 7)".
    return ferrox::NewString("You were invited by " + Utf8(senderName) + " to join alliance" +
                             Utf8(allianceDisplayName) + " (Level " +
                             std::to_string(allianceLevel) + ", BattleRank " +
                             std::to_string(allianceBattleRank) + ")");
}

ferrox::StringRef AllianceInviteMail::GetText() {
    return ferrox::NewString("Invited by");
}

// Looks the interface up on each call; an unset digest, or an object without the interface, gives
// null, which callers have to check.
Services::IPlayerAllianceDigest* AllianceInviteMail::Digest() const {
    return dynamic_cast<Services::IPlayerAllianceDigest*>(_playerDigest.Get());
}

bool AllianceInviteMail::Setup(ferrox::Ref<System::Object> playerDigest,
                               ferrox::Ref<System::Object> allianceOrders,
                               ferrox::Ref<System::Object> mailbox) {
    // Must run before _playerDigest is replaced: it takes the handler off the old digest, which is
    // found through that field. It also keeps a repeated Setup from leaving two subscriptions.
    Unsubscribe();
    _playerDigest = std::move(playerDigest);
    _allianceOrders = std::move(allianceOrders);
    _mailbox = std::move(mailbox);
    Services::IPlayerAllianceDigest* digest = Digest();
    // A read mail has nothing left to mark. The result is true on this path as well, so it does
    // not tell whether the mail is subscribed.
    if (isRead || !digest)
        return true;
    // The handler refers to this mail, and the mail keeps the handler because the same object is
    // needed to unsubscribe.
    _onInviteRemoved = Services::InviteRemovedHandler::Create<&AllianceInviteMail::MarkAsRead>(
        ferrox::Ref<AllianceInviteMail>(this));
    digest->add_OnInviteRemoved(_onInviteRemoved);
    return true;
}

void AllianceInviteMail::Unsubscribe() {
    if (!_onInviteRemoved)
        return;
    // The local keeps the handler for the remove call after the field has given it up.
    ferrox::Ref<Services::InviteRemovedHandler> handler = std::move(_onInviteRemoved);
    if (Services::IPlayerAllianceDigest* digest = Digest())
        digest->remove_OnInviteRemoved(handler);
}

void AllianceInviteMail::MarkAsRead(ferrox::StringRef inviteAllianceId) {
    // Events for other alliances are ignored and leave the subscription in place, so the matching
    // one can still arrive.
    if (!SameAllianceId(inviteAllianceId, allianceId) || isRead)
        return;
    // The outcome of marking is ignored, and the mail unsubscribes without waiting for it, even
    // when no mailbox was set.
    if (auto* mailbox = dynamic_cast<Operators::IMailbox*>(_mailbox.Get()))
        mailbox->MarkAsRead(ferrox::Ref<::Vorn::ClientKit::Mail::Mail>(this), true,
                            Operators::MailFinished::Static([] {}),
                            Operators::MailFailed::Static([](ferrox::Ref<System::Exception>) {}));
    Unsubscribe();
}

// Declines only an invitation the digest holds for exactly this mail's alliance (the player's
// received invitations); the refusal names the digest's invitation, never the mail's text alone.
void AllianceInviteMail::OnDelete() {
    // Comes first so that every return below leaves the mail detached, and so that an event raised
    // by the rejection cannot call MarkAsRead on a mail being deleted.
    Unsubscribe();
    Services::IPlayerAllianceDigest* digest = Digest();
    // A missing id has to stop here, because SameAllianceId would match it with an invitation that
    // has no group name.
    if (!digest || !digest->HasValidInvites() || !allianceId || allianceId->GetLength() == 0)
        return;
    ferrox::Ref<Services::AllianceInfo> info = digest->GetInfo();
    if (!info)
        return;
    ferrox::Ref<Alliances::State::InviteState> invite = info->GetInvite(allianceId);
    if (!invite || !SameAllianceId(invite->groupName, allianceId))
        return;
    if (auto* orders = dynamic_cast<Operators::IAllianceOrders*>(_allianceOrders.Get()))
        orders->AllianceRejectInvite(
            invite->groupName, Operators::ValidationResultCallback::Static(
                                   [](ferrox::Ref<::Vorn::ClientKit::Orders::OrderResponse>) {}));
}

} // namespace Vorn::Tarnwick::Game::Model::Mailing
