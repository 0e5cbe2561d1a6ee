/*
 * Matching and applying are two separate phases over the same in-memory maps. The matchmaker step
 * reads scores and rules while an order runs, and the targets that run recorded change the maps
 * only when Apply walks them afterwards, so an updated score counts from the next run on. A player
 * has to be in both the score map and the rules map to be matched: AddPlayer fills both, while an
 * applied score update may fill the first alone. Small readers turn an absent or null parameter
 * into an empty value, so target handling needs no checks of its own for these.
 */
#include "PvpHost.h"

#include "ClientKit/Orders/ClientPush.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayState.h"
#include "Manifests/Manifests.h"

#include <algorithm>

namespace Vorn::Tarnwick::Game::Orders::Host {

namespace {

using Plexa::Collections::Generic::LinqList;

ferrox::StringRef Text(const char* text) {
    return ferrox::NewString(text);
}
std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}
std::string StringOf(Parameters& parameters, const char* key) {
    // The typed read below is reached only for a key that is present and holds a value; both other
    // cases give the empty string.
    if (!parameters.contains(Text(key)) || !parameters.get(Text(key)))
        return {};
    return Utf8(parameters.getAs<ferrox::StringRef>(Text(key)));
}
// Zero stands for an absent or null number: a delta without a value leaves the score as it was,
// while a set without one writes 0.
std::int64_t LongOf(Parameters& parameters, const char* key) {
    if (!parameters.contains(Text(key)) || !parameters.get(Text(key)))
        return 0;
    return parameters.getAs<std::int64_t>(Text(key));
}
// Callers may pass the result straight to dynamic_cast, which gives null for a null pointer, so
// one test covers both a missing object and one of another type.
ferrox::ObjectRef ObjectOf(Parameters& parameters, const char* key) {
    return parameters.contains(Text(key)) ? parameters.get(Text(key)) : ferrox::ObjectRef();
}

} // namespace

void PvpHostWorld::Install(OrderHost& host) {
    host.SetProcessor(
        ferrox::ClassOf<::MatchmakerManifest>(),
        [this](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
            auto* attempts = dynamic_cast<LinqList<ferrox::Ref<MatchmakingSearchAttempt>>*>(
                ObjectOf(parameters, ::MatchmakerManifest::Parameters::Attempts).Get());
            auto found = ::ManifestTypes::PvpOpponentStateList::New();
            // Shared by all attempts of the step, so a player found by a narrow range is not
            // offered again by a wider one that follows.
            std::vector<std::string> taken;
            if (attempts)
                for (const auto& attempt : *attempts) {
                    // Both bounds are inclusive. The check against _players matters because a
                    // score can exist without rules, and the lookup by id further down would then
                    // insert an empty reference and call through it.
                    std::vector<std::pair<std::int64_t, std::string>> inRange;
                    for (const auto& [id, score] : matchmakingScores)
                        if (id != h.RequesterId() && _players.count(id) &&
                            score >= attempt->minScore && score <= attempt->maxScore &&
                            std::find(taken.begin(), taken.end(), id) == taken.end())
                            inRange.emplace_back(score, id);
                    // Equal scores fall back to ascending id, which keeps the answer repeatable:
                    // with p3 at 1200, p2 and p4 at 1000 and a count of 2, the attempt yields p3,
                    // then p2.
                    std::sort(inRange.begin(), inRange.end(), [](const auto& a, const auto& b) {
                        return a.first != b.first ? a.first > b.first : a.second < b.second;
                    });
                    std::int32_t added = 0;
                    for (const auto& [score, id] : inRange) {
                        // Tested before adding, so a count of zero or less takes nobody.
                        if (added >= attempt->count)
                            break;
                        ferrox::Ref<Model::State::Pvp::PvpOpponentState> state =
                            _players[id]->SelfAsOpponent(Text(id.c_str()))->state;
                        // The rating shown is the matchmaking score that was compared with the
                        // range, whatever the state made from the rules held.
                        state->rating = score;
                        if (ferrox::Ref<Model::State::PlayState> played =
                                _players[id]->GetPlayState())
                            state->activePlayerClassRef = played->activePlayerClassRef;
                        found->Add(state);
                        taken.push_back(id);
                        ++added;
                    }
                }
            // Set even when there were no attempts or no matches, so the order finds an empty list
            // rather than a missing key.
            context.set(Text("opponents"), ferrox::ObjectRef(found.Get()));
        });
}

void PvpHostWorld::AddPlayer(OrderHost& host, const std::string& playerId,
                             ferrox::Ref<PlayRules> rules, std::int64_t score) {
    host.AddPlayer(playerId, rules);
    // The host gets its reference first, since the move leaves the parameter empty. Adding a known
    // id again replaces both rules and score.
    _players[playerId] = std::move(rules);
    matchmakingScores[playerId] = score;
}

void PvpHostWorld::Apply(const HostRun& run) {
    for (const RecordedTarget& target : run.targets) {
        Parameters& p = *target.parameters;
        // Targets with a name not listed in this chain, such as the response target, are passed
        // over.
        if (target.manifest == "UpdateMatchmakingScoreManifest") {
            using P = ::UpdateMatchmakingScoreManifest::Parameters;
            matchmakingScores[StringOf(p, P::PlayerId)] = LongOf(p, P::Score);
        } else if (target.manifest == "SetLeaderboardEntryManifest") {
            using P = ::SetLeaderboardEntryManifest::Parameters;
            leaderboards[StringOf(p, P::Leaderboard)][StringOf(p, P::PlayerId)] =
                LongOf(p, P::Score);
        } else if (target.manifest == "ApplyDeltaToLeaderboardEntryManifest") {
            using P = ::ApplyDeltaToLeaderboardEntryManifest::Parameters;
            // A missing board or player is created at 0 first: a delta of 15 on a new entry gives
            // 15, and a following -5 gives 10.
            leaderboards[StringOf(p, P::Leaderboard)][StringOf(p, P::PlayerId)] +=
                LongOf(p, P::Delta);
        } else if (target.manifest == "MailManifest") {
            using P = ::MailManifest::Parameters;
            Mail mail;
            mail.sender = StringOf(p, P::PlayerId);
            if (auto* recipients =
                    dynamic_cast<LinqList<ferrox::StringRef>*>(ObjectOf(p, P::Recipients).Get()))
                for (const auto& recipient : *recipients)
                    mail.recipients.push_back(Utf8(recipient));
            mail.subject = StringOf(p, P::Subject);
            mail.body = ObjectOf(p, P::Body);
            mail.tags = ObjectOf(p, P::Tags);
            if (ObjectOf(p, P::ExpireDate))
                mail.expires = p.getAs<System::DateTime>(Text(P::ExpireDate));
            mails.push_back(std::move(mail));
        } else if (target.manifest == "NotificationManifest") {
            ferrox::ObjectRef notification =
                ObjectOf(p, ::NotificationManifest::Parameters::Notification);
            // A notification that is no ClientPush is still kept, under an empty player id, so it
            // can be found in pushes but not by asking for a real player.
            auto* push = dynamic_cast<ClientKit::Pushes::ClientPush*>(notification.Get());
            pushes.push_back({push ? Utf8(push->playerId) : std::string(), notification});
        }
    }
}

HostRun PvpHostWorld::RunAndApply(OrderHost& host,
                                  const ferrox::Ref<ClientKit::Orders::Order>& order) {
    // If the run throws, Apply is not reached and the world keeps its earlier state.
    HostRun run = host.Run(order);
    Apply(run);
    return run;
}

std::vector<PvpHostWorld::Mail> PvpHostWorld::MailsTo(const std::string& playerId) const {
    std::vector<Mail> found;
    for (const Mail& mail : mails)
        if (std::find(mail.recipients.begin(), mail.recipients.end(), playerId) !=
            mail.recipients.end())
            found.push_back(mail);
    return found;
}

std::vector<PvpHostWorld::Push> PvpHostWorld::PushesTo(const std::string& playerId) const {
    std::vector<Push> found;
    for (const Push& push : pushes)
        if (push.playerId == playerId)
            found.push_back(push);
    return found;
}

} // namespace Vorn::Tarnwick::Game::Orders::Host
