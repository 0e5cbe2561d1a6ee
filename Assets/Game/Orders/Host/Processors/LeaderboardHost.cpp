/*
 * Keeps player leaderboards and sent mails in memory, serves the two leaderboard steps of an order
 * from them, and carries a run's targets back into them. Both steps read through Ranked, which
 * sorts a board afresh on each call, so no rank is ever stored and a changed score takes effect at
 * the next read. The score step can also build a prize mail for the requester from the active
 * event's reward bands. Changes from a run reach the boards and the mail list through Apply, after
 * the run.
 */
#include "LeaderboardHost.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Reference/Leaderboards/LeaderboardRef.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Manifests/Manifests.h"

#include <algorithm>

namespace Vorn::Tarnwick::Game::Orders::Host {

namespace {

using Entry = ClientKit::Leaderboards::PlayerLeaderboardEntry;
using Plexa::Collections::Generic::LinqList;

ferrox::StringRef Text(const std::string& text) {
    return ferrox::NewString(text.c_str());
}
std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}
// The cast makes a value that is not a string read as empty, the same as a missing or null one.
std::string StringParameter(Parameters& parameters, const char* key) {
    if (!parameters.contains(Text(key)) || !parameters.get(Text(key)))
        return {};
    auto* text = dynamic_cast<System::String*>(parameters.get(Text(key)).Get());
    return text ? text->ToUtf8() : std::string();
}
template <class T> T ValueParameter(Parameters& parameters, const char* key, T fallback) {
    if (!parameters.contains(Text(key)) || !parameters.get(Text(key)))
        return fallback;
    return parameters.getAs<T>(Text(key));
}
// A null item becomes an empty string and keeps its place, so the result is as long as the list. A
// missing key or another list type gives an empty vector.
std::vector<std::string> Strings(Parameters& parameters, const char* key) {
    std::vector<std::string> out;
    if (!parameters.contains(Text(key)))
        return out;
    if (auto* list = dynamic_cast<LinqList<ferrox::StringRef>*>(parameters.get(Text(key)).Get()))
        for (const auto& item : *list)
            out.push_back(Utf8(item));
    return out;
}

// The prize of the first band of the requester's active event's leaderboard that holds the rank
// (both ends inclusive); null when there is none, or when the band has no prize.
ferrox::Ref<Model::Reference::Prizes::RewardRef> PrizeOfRank(PlayRules* rules, std::int32_t rank) {
    // The rules, the event, its leaderboard and the rewards may each be null; any gap means no
    // prize.
    auto evt = rules ? rules->GetActiveLeaderboardEvent() : nullptr;
    if (!evt || !evt->leaderboard || !evt->leaderboard->rewards)
        return nullptr;
    // The first matching band decides. With bands 1-3 and 3-10, rank 3 belongs to the first, and
    // if that band has no prize the second is not tried.
    for (const auto& band : *evt->leaderboard->rewards)
        if (band && band->startRank <= rank && rank <= band->endRank)
            return band->rewardRef;
    return nullptr;
}

} // namespace

// Creates the board and the row when needed. An empty nickname leaves the stored one alone, so a
// score update without a name does not wipe it.
void LeaderboardHostWorld::SetScore(const std::string& board, const std::string& playerId,
                                    std::int64_t score, const std::string& nickname) {
    Row& row = boards[board][playerId];
    row.score = score;
    if (!nickname.empty())
        row.nickname = nickname;
}

// Ranks start at 1 and are distinct even for equal scores: a 5, b 9, c 5 gives b 1, a 2, c 3. The
// entries are new objects on each call, so changing one does not touch the board, and an unknown
// board gives an empty result without being added.
std::vector<ferrox::Ref<Entry>> LeaderboardHostWorld::Ranked(const std::string& board) const {
    std::vector<std::pair<std::string, Row>> rows;
    if (auto found = boards.find(board); found != boards.end())
        rows.assign(found->second.begin(), found->second.end()); // by player id
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second.score > b.second.score; });
    std::vector<ferrox::Ref<Entry>> ranked;
    std::int32_t rank = 1;
    for (const auto& [playerId, row] : rows) {
        auto entry = ferrox::New<Entry>();
        entry->playerId = Text(playerId);
        // A row without a nickname delivers null, not an empty string.
        entry->nickname = row.nickname.empty() ? nullptr : Text(row.nickname);
        entry->score = row.score;
        entry->rank = rank++;
        entry->leaderboard = Text(board);
        ranked.push_back(entry);
    }
    return ranked;
}

void LeaderboardHostWorld::Install(OrderHost& host) {
    host.SetProcessor(
        ferrox::ClassOf<::PlayerLeaderboardManifest>(),
        [this](OrderHost&, Parameters& parameters, DynamicProcessorContext& context) {
            using P = ::PlayerLeaderboardManifest::Parameters;
            // With neither bound given the whole board is returned. The window filters after
            // ranking, so minRank 2 and maxRank 3 deliver entries that still carry ranks 2 and 3.
            const std::int64_t minRank = ValueParameter<std::int64_t>(parameters, P::MinRank, 1);
            const std::int64_t maxRank =
                ValueParameter<std::int64_t>(parameters, P::MaxRank, INT64_MAX);
            auto entries = LinqList<ferrox::Ref<Entry>>::New();
            for (const auto& entry : Ranked(StringParameter(parameters, P::Leaderboard)))
                if (entry->rank >= minRank && entry->rank <= maxRank)
                    entries->Add(entry);
            context.set(Text("entries"), ferrox::ObjectRef(entries.Get()));
        });
    host.SetProcessor(
        ferrox::ClassOf<::GetPlayerLeaderboardScoreManifest>(),
        [this](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
            using P = ::GetPlayerLeaderboardScoreManifest::Parameters;
            std::string playerId = StringParameter(parameters, P::PlayerId);
            // Own means that the order names no player. An order that names the requester's id
            // outright gets the same entry, but never the mail.
            const bool own = playerId.empty();
            if (own)
                playerId = h.RequesterId();
            const std::string board = StringParameter(parameters, P::Leaderboard);
            ferrox::Ref<Entry> row;
            for (const auto& entry : Ranked(board))
                if (Utf8(entry->playerId) == playerId)
                    row = entry;
            if (!row)
                return; // no row on the board: nothing delivered
            // Set before the mail checks, so the entry is delivered even when one of the returns
            // below leaves the mail out.
            context.set(Text("entry"), ferrox::ObjectRef(row.Get()));
            if (!mailOnFinish || !own)
                return;
            ferrox::Ref<PlayRules> rules = h.Player(playerId);
            auto prize = PrizeOfRank(rules.Get(), row->rank);
            if (!prize)
                return;
            // The rules are not null here, because PrizeOfRank gives no prize without them. Their
            // clock dates the mail, which goes into the context only and is not added to mails.
            auto mail = Model::Mailing::LeaderboardMail::New(rules->DateTimeUtcNow());
            mail->boardName = Text(board);
            mail->reward = prize;
            mail->rank = row->rank;
            mail->score = row->score;
            context.set(Text("mail"), ferrox::ObjectRef(mail.Get()));
        });
}

HostRun LeaderboardHostWorld::RunAndApply(OrderHost& host,
                                          const ferrox::Ref<ClientKit::Orders::Order>& order) {
    HostRun run = host.Run(order);
    Apply(run);
    return run;
}

void LeaderboardHostWorld::Apply(const HostRun& run) {
    for (const RecordedTarget& target : run.targets) {
        Parameters& p = *target.parameters;
        const std::string& m = target.manifest;
        // A leaderboard target that names a group is left out, as the boards here hold players
        // only; mail targets ignore this flag.
        const bool playerBoard = StringParameter(p, "groupId").empty();
        if (m == "SetLeaderboardEntryManifest" && playerBoard) {
            // No nickname is passed, so the row keeps the one it has. A missing score counts as 0.
            SetScore(StringParameter(p, "leaderboard"), StringParameter(p, "playerId"),
                     ValueParameter<std::int64_t>(p, "score", 0));
        } else if (m == "RemoveLeaderboardEntryManifest" && playerBoard) {
            // The nickname goes with the row: a player set again later starts without one until
            // SetScore is given a name.
            boards[StringParameter(p, "leaderboard")].erase(StringParameter(p, "playerId"));
        } else if (m == "MailManifest") {
            // One record per target holds the full recipient list; it is not split into a copy for
            // each recipient. Missing fields stay empty, with a null body and a default expiry
            // date.
            SentMail mail;
            mail.sender = StringParameter(p, "playerId");
            mail.recipients = Strings(p, "recipients");
            mail.subject = StringParameter(p, "subject");
            mail.body = p.contains(Text("body")) ? p.get(Text("body")) : nullptr;
            mail.tags = Strings(p, "tags");
            mail.expireDate = ValueParameter<System::DateTime>(p, "expireDate", System::DateTime{});
            mails.push_back(std::move(mail));
        }
    }
}

} // namespace Vorn::Tarnwick::Game::Orders::Host
