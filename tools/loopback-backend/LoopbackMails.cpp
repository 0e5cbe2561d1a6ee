/*
 * Turns the game's mail objects into stored text along two paths that meet in Deliver, where the
 * body is serialized and its tags become plain strings. Apply takes the fields from the targets of
 * an order run that passed validation, while WriteWaitingMail builds its mails from host and
 * catalogue state. The store is borrowed by reference; the serializer is a held object whose type
 * is tested at each delivery. m_Players counts the waiting sets written, which keeps the mail ids
 * of one set apart from those of the next.
 */
#include "LoopbackMails.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Orders/Order.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Manifests/Manifests.h"

#include <chrono>

namespace Tarnwick::LoopbackBackend {

namespace {

namespace Mailing = Vorn::Tarnwick::Game::Model::Mailing;
using Vorn::ClientKit::Orders::Parameters;
using Vorn::Plexa::Collections::Generic::LinqList;
using Vorn::Tarnwick::Game::Model::Rules::PlayRules;

ferrox::StringRef Text(const std::string& text) {
    return ferrox::NewString(text);
}
// A null string reads as empty, so optional fields can be passed straight through.
std::string MailUtf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}
// Tests for the key before reading it, so a missing parameter gives a null reference instead of a
// lookup under an unknown key.
ferrox::ObjectRef ObjectOf(Parameters& parameters, const char* key) {
    return parameters.contains(Text(key)) ? parameters.get(Text(key)) : ferrox::ObjectRef();
}
// Looks the value up untyped first: a missing key and a key holding null both give an empty
// string, and the typed read runs only for a value that exists.
std::string StringOf(Parameters& parameters, const char* key) {
    ferrox::ObjectRef value = ObjectOf(parameters, key);
    return value ? MailUtf8(parameters.getAs<ferrox::StringRef>(Text(key))) : std::string();
}

// Wall-clock milliseconds since the epoch, the unit of Deliver's createdMs.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

LoopbackMails::LoopbackMails(MailStore& store, ferrox::ObjectRef serializer)
    : m_Store(store), m_Serializer(std::move(serializer)) {}

void LoopbackMails::Deliver(const std::string& recipient, const std::string& sender,
                            const std::string& subject, const ferrox::ObjectRef& body,
                            const ferrox::ObjectRef& tags, std::int64_t createdMs,
                            const std::string& id) {
    auto* codec = dynamic_cast<Vorn::ClientKit::Common::ISerializer*>(m_Serializer.Get());
    // With a null body, or a serializer that is null or of another type, nothing is stored and the
    // caller gets no sign of it.
    if (!codec || !body)
        return;
    const std::string text = MailUtf8(codec->Serialize(body));
    std::vector<std::string> tagTexts;
    // Tags are optional: null, or an object that is not a list of strings, leaves tagTexts empty
    // and the mail is still stored.
    if (auto* list = dynamic_cast<LinqList<ferrox::StringRef>*>(tags.Get()))
        for (const ferrox::StringRef& tag : *list)
            tagTexts.push_back(MailUtf8(tag));
    m_Store.Deliver(recipient, sender, "", subject, text, tagTexts, createdMs, id);
}

void LoopbackMails::Apply(const Vorn::Tarnwick::Game::Orders::Host::HostRun& run) {
    // A run without a response counts as refused.
    if (!run.response || !run.response->validationPassed)
        return;
    for (const auto& target : run.targets) {
        if (target.manifest != "MailManifest" || !target.parameters)
            continue;
        using P = ::MailManifest::Parameters;
        Parameters& p = *target.parameters;
        auto* recipients =
            dynamic_cast<LinqList<ferrox::StringRef>*>(ObjectOf(p, P::Recipients).Get());
        // A target whose recipients are missing or of another type is skipped, and the remaining
        // targets are still delivered.
        if (!recipients)
            continue;
        // One Deliver call per entry, each serializing the body afresh and passing an empty id,
        // unlike the waiting mail, which names its own ids.
        for (const ferrox::StringRef& recipient : *recipients)
            Deliver(MailUtf8(recipient), StringOf(p, P::PlayerId), StringOf(p, P::Subject),
                    ObjectOf(p, P::Body), ObjectOf(p, P::Tags), NowMs(), {});
    }
}

bool LoopbackMails::WriteWaitingMail(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host,
                                     Vorn::ClientKit::Reference::Reference& reference,
                                     const std::string& playerId, const std::string& senderId,
                                     const std::string& allianceId, std::string& error) {
    namespace Refs = Vorn::Tarnwick::Game::Model::Reference;
    ferrox::Ref<PlayRules> player = host.Player(playerId);
    ferrox::Ref<PlayRules> sender = host.Player(senderId);
    auto* alliance = host.Alliance(allianceId);
    // This check and the ones after it all come before the first put, so a false return has stored
    // no mail and left m_Players as it was.
    if (!player || !sender || !alliance || !alliance->rules) {
        error = "the waiting mail needs the player, " + senderId + " and " + allianceId;
        return false;
    }
    auto reward = reference.Get<Refs::Prizes::RewardRef>(Text("reward_0"));
    auto boss = reference.Get<Refs::Infusions::InfusionRef>(Text("infusion_0"));
    if (!reward || !boss) {
        error = "the catalogue has no reward_0 or infusion_0 for the waiting mail";
        return false;
    }
    auto& rules = *alliance->rules;
    ferrox::Ref<Vorn::Tarnwick::Game::Model::Alliances::State::AllyState> leader =
        rules.GetAllyState(Text(senderId));
    if (!leader) {
        error = senderId + " is no member of " + allianceId;
        return false;
    }
    const std::int32_t members = rules.GetRoster()->Count();
    const ferrox::StringRef ownerName = sender->GetPlayerNickname();
    ferrox::Ref<Vorn::Tarnwick::Game::Model::State::Agents::AgentState> agent =
        sender->GetActiveTeamLeader();
    // A sender without an active team leader is no error: the mails then carry a default agent
    // reference and training level 0.
    const Mailing::MailTypes::AgentRef agentRef =
        agent ? agent->agentRef : Mailing::MailTypes::AgentRef();
    const std::int32_t training = agent ? PlayRules::GetTrainingLevel(agent.Get()) : 0;
    // The date inside the mails comes from the player's clock, while the creation time given to
    // the store comes from the machine's through NowMs, so the two can differ.
    const System::DateTime now = player->DateTimeUtcNow();
    // Incremented before use: the first set's ids end in 1, as in report-lost-1, and the next
    // set's in 2.
    const std::string n = std::to_string(++m_Players);

    // Oldest first, a minute apart, each under the subject its order gives it.
    std::int64_t at = NowMs() - 10 * 60 * 1000;
    // The time is advanced before it is passed on, so from a start ten minutes back the first mail
    // is dated nine minutes ago and the seventh and last three minutes ago. The player stands as
    // both recipient and sender.
    auto put = [&](const ferrox::Ref<Mailing::GameMail>& mail, const char* subject,
                   const std::string& kind) {
        // Must be set before Deliver, which serializes the mail at once; a later change would not
        // reach the store.
        mail->titleId = Text(subject);
        Deliver(playerId, playerId, subject, ferrox::ObjectRef(mail.Get()),
                ferrox::ObjectRef(mail->GetTags().Get()), at += 60 * 1000, kind + "-" + n);
    };
    // Two attacks by the same player: one won, one lost (the mailbox groups them).
    put(Mailing::PvPReportMail::New(now, sender->SelfAsOpponent(Text(senderId)), agentRef, training,
                                    false, 0, 0),
        "PvP Report", "report-lost");
    put(Mailing::PvPReportMail::New(now, sender->SelfAsOpponent(Text(senderId)), agentRef, training,
                                    true, 1500, 12),
        "PvP Report", "report-won");
    put(Mailing::AllianceInviteMail::New(rules, *leader, ownerName, members, now, agentRef,
                                         training),
        "Alliance Invitaion Mail", "invite");
    // The invite the mail carries is the backend's own: its acceptance is checked against it.
    host.RecordInvite({senderId, playerId, allianceId});
    put(Mailing::AllianceApplicationMail::New(false, rules, *leader, ownerName, members, now),
        "Alliance Application Mail", "application");
    put(Mailing::ShareInfusionMail::New(now, sender->GetPlayerNickname(), agentRef, training, boss,
                                        0.4f, 3 * 3600),
        "Share Infusion Mail", "boss-help");
    put(Mailing::NotificationMail::New(Text("Headquarters thanks you for your service."), now),
        "Agency bulletin", "notification");
    auto finished = Mailing::LeaderboardMail::New(now);
    // The fields are filled before put for the same reason: only what is set by then gets into the
    // stored text.
    finished->boardName = Text("pvp_weekly");
    finished->reward = reward;
    finished->rank = 3;
    finished->score = 1500;
    put(finished, "Leaderboard Mail", "leaderboard");
    return true;
}

} // namespace Tarnwick::LoopbackBackend
