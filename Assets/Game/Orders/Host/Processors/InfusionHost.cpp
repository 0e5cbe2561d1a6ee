/*
 * Answers the boss orders' read steps from in-memory tables and carries the recorded targets of a
 * run back into those same tables. Install puts four processors on a host; each looks up its order
 * parameters, reads the world's maps and puts the result in the step's context. Apply goes the
 * other way: it walks the targets of a finished run in order and changes the maps the processors
 * read. What one run writes therefore shows up in the next run, provided Apply or RunAndApply is
 * called in between.
 */
#include "InfusionHost.h"

#include "ClientKit/Reference/IReference.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Manifests/Manifests.h"

#include <algorithm>

namespace Vorn::Tarnwick::Game::Orders::Host {

namespace {

using Plexa::Collections::Generic::LinqList;

ferrox::StringRef Text(const std::string& text) {
    return ferrox::NewString(text.c_str());
}
std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}
// A key that is present but holds null counts as missing, so callers see one empty string for both
// and cannot tell them apart.
std::string StringParameter(Parameters& parameters, const char* key) {
    if (!parameters.contains(Text(key)) || !parameters.get(Text(key)))
        return {};
    return Utf8(parameters.getAs<ferrox::StringRef>(Text(key)));
}
// The fallback covers a missing key and a null value alike; a stored zero is returned as zero, not
// as the fallback.
template <class T> T ValueParameter(Parameters& parameters, const char* key, T fallback) {
    if (!parameters.contains(Text(key)) || !parameters.get(Text(key)))
        return fallback;
    return parameters.getAs<T>(Text(key));
}
// Gives null when the key is missing, the value is null or the list has another element type, so
// callers loop only inside an if. The pointer owns nothing: use it while the parameters still hold
// the list.
template <class T> LinqList<T>* ListParameter(Parameters& parameters, const char* key) {
    if (!parameters.contains(Text(key)))
        return nullptr;
    return dynamic_cast<LinqList<T>*>(parameters.get(Text(key)).Get());
}
ferrox::Ref<LinqList<ferrox::StringRef>> NewStrings(const std::vector<std::string>& items) {
    auto list = LinqList<ferrox::StringRef>::New();
    for (const std::string& item : items)
        list->Add(Text(item));
    return list;
}

} // namespace

// The lambdas read the world when an order runs, not at install time, so data changed between runs
// is seen without installing again.
void InfusionHostWorld::Install(OrderHost& host) {
    // The own alliance of the player named (or of the group named, when there is one).
    host.SetProcessor(
        ferrox::ClassOf<::MyAllianceStateManifest>(),
        [this](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
            // A group id in the order wins; the membership map is consulted only when it is empty.
            std::string groupId = StringParameter(parameters, "groupId");
            if (groupId.empty()) {
                auto member = _members.find(StringParameter(parameters, "playerId"));
                if (member == _members.end())
                    return; // no alliance: nothing loaded
                groupId = member->second;
            }
            ScriptedAlliance* alliance = h.Alliance(groupId);
            // An alliance without rules counts as not loaded. Returning before the first set keeps
            // the context from being half filled, and the name below is read through the rules.
            if (!alliance || !alliance->rules)
                return;
            context.set(Text("groupName"), ferrox::ObjectRef(alliance->rules->GetName().Get()));
            context.set("groupSize", alliance->groupSize);
            // The context takes objects, so the reference is cast across from its interface to
            // System::Object.
            context.set(Text("reference"),
                        ferrox::ObjectRef(dynamic_cast<System::Object*>(h.Reference())));
            context.set(Text("rules"), ferrox::ObjectRef(alliance->rules.Get()));
            context.set("softLocked", false);
        });
    host.SetProcessor(
        ferrox::ClassOf<::FindBossesManifest>(),
        [this](OrderHost&, Parameters& parameters, DynamicProcessorContext& context) {
            using P = ::FindBossesManifest::Parameters;
            std::vector<std::string> alliance, found;
            const std::string allianceId = StringParameter(parameters, P::AllianceId);
            // Without a cap the limit is 0 and the alliance list stays empty, whatever the table
            // holds.
            const std::int32_t cap = ValueParameter<std::int32_t>(parameters, P::AllianceCap, 0);
            // Indexing the map adds an empty table for an alliance that has none; the loop then
            // simply finds nothing. The first entries up to the cap are taken in table order, with
            // no look at their scores.
            if (!allianceId.empty())
                for (const TableEntry& entry : tables["#allianceBosses_" + allianceId])
                    if (static_cast<std::int32_t>(alliance.size()) < cap)
                        alliance.push_back(entry.participator);
            const std::int32_t count =
                ValueParameter<std::int32_t>(parameters, P::PublicBossesCount, 0);
            using Attempt = MatchmakingSearchAttempt;
            // Attempts are tried in order and share one result list, so earlier score ranges have
            // priority. With a count of 2, ranges 0-10 then 0-20, and entries A 15, B 5, C 8, the
            // first attempt takes B and C; A fits the second range but the list is already full.
            if (auto* attempts = ListParameter<ferrox::Ref<Attempt>>(parameters, P::Attempts))
                for (const auto& attempt : *attempts)
                    for (const TableEntry& entry : tables["#publicBosses"]) {
                        const bool inRange =
                            entry.score >= attempt->minScore && entry.score <= attempt->maxScore;
                        // Ranges may overlap between attempts, so a participator already found is
                        // not added twice. Both ends of a range are inclusive.
                        const bool fresh = std::find(found.begin(), found.end(),
                                                     entry.participator) == found.end();
                        if (inRange && fresh && static_cast<std::int32_t>(found.size()) < count)
                            found.push_back(entry.participator);
                    }
            // Both lists are set even when empty, so a search without hits still delivers two
            // lists.
            context.set(Text("allianceBosses"), ferrox::ObjectRef(NewStrings(alliance).Get()));
            context.set(Text("bosses"), ferrox::ObjectRef(NewStrings(found).Get()));
        });
    host.SetProcessor(ferrox::ClassOf<::PlayerLeaderboardManifest>(),
                      [this](OrderHost&, Parameters& parameters, DynamicProcessorContext& context) {
                          using Entry = ClientKit::Leaderboards::PlayerLeaderboardEntry;
                          const std::string name = StringParameter(parameters, "leaderboard");
                          // A read: a board never written stays absent.
                          std::vector<std::pair<std::string, std::int64_t>> ranked;
                          if (auto board = leaderboards.find(name); board != leaderboards.end())
                              ranked.assign(board->second.begin(), board->second.end());
                          // The rows come out of the map by player id and the sort is stable, so
                          // equal scores stay in id order. With a 5, b 9, c 5 the order is b, a,
                          // c; an unstable sort could swap a and c.
                          std::stable_sort(
                              ranked.begin(), ranked.end(),
                              [](const auto& a, const auto& b) { return a.second > b.second; });
                          auto entries = LinqList<ferrox::Ref<Entry>>::New();
                          std::int32_t rank = 0;
                          for (const auto& [playerId, score] : ranked) {
                              auto entry = ferrox::New<Entry>();
                              entry->playerId = Text(playerId);
                              entry->score = score;
                              // Ranks count from 0 here: the top row has rank 0.
                              entry->rank = rank++;
                              entry->leaderboard = Text(name);
                              entries->Add(entry);
                          }
                          context.set(Text("entries"), ferrox::ObjectRef(entries.Get()));
                      });
    host.SetProcessor(ferrox::ClassOf<::BossOperationLogManifest>(),
                      [this](OrderHost&, Parameters& parameters, DynamicProcessorContext& context) {
                          // A boss with no log leaves "log" unset, while a log that was created
                          // without lines delivers an empty list.
                          auto found = operationLogs.find(StringParameter(parameters, "bossId"));
                          if (found != operationLogs.end())
                              context.set(Text("log"),
                                          ferrox::ObjectRef(NewStrings(found->second).Get()));
                      });
}

// A player belongs to one group at a time: a second call for the same player replaces the first.
void InfusionHostWorld::AddMember(const std::string& playerId, const std::string& groupId) {
    _members[playerId] = groupId;
}

// Targets are applied only after the whole run has ended, so the steps of this run see the world
// as it was before it.
HostRun InfusionHostWorld::RunAndApply(OrderHost& host,
                                       const ferrox::Ref<ClientKit::Orders::Order>& order) {
    HostRun run = host.Run(order);
    Apply(run);
    return run;
}

// Order matters, since later targets act on what earlier ones left. A manifest that matches no
// branch is skipped without notice. The parameters of each target must not be null, as they are
// dereferenced before the name is tested.
void InfusionHostWorld::Apply(const HostRun& run) {
    for (const RecordedTarget& target : run.targets) {
        Parameters& p = *target.parameters;
        const std::string& m = target.manifest;
        if (m == "UpdateCustomMatchmakingScoreManifest") {
            const std::string participator = StringParameter(p, "participatorId");
            if (auto* scores = ListParameter<ferrox::Ref<MatchmakingTableScore>>(p, "scores"))
                for (const auto& score : *scores) {
                    auto& table = tables[Utf8(score->tableId)];
                    // An existing entry is updated in place and keeps its position; a new one goes
                    // to the end. Setting A to 9 in [A 3, B 5] gives [A 9, B 5]. The position
                    // counts because the boss search takes entries in table order.
                    auto same = std::find_if(table.begin(), table.end(), [&](const TableEntry& e) {
                        return e.participator == participator;
                    });
                    if (same != table.end())
                        same->score = score->score;
                    else
                        table.push_back({participator, score->score});
                }
        } else if (m == "RemoveFromMatchmakingManifest") {
            const std::string participator = StringParameter(p, "participatorId");
            if (auto* names = ListParameter<ferrox::StringRef>(p, "tables"))
                for (const auto& name : *names) {
                    auto& table = tables[Utf8(name)];
                    table.erase(std::remove_if(table.begin(), table.end(),
                                               [&](const TableEntry& e) {
                                                   return e.participator == participator;
                                               }),
                                table.end());
                }
        } else if (m == "SetLeaderboardEntryManifest") {
            // Overwrites any earlier score, and a target without a score stores 0.
            leaderboards[StringParameter(p, "leaderboard")][StringParameter(p, "playerId")] =
                ValueParameter<std::int64_t>(p, "score", 0);
        } else if (m == "RemoveLeaderboardEntryManifest") {
            leaderboards[StringParameter(p, "leaderboard")].erase(StringParameter(p, "playerId"));
        } else if (m == "ApplyDeltaToLeaderboardEntryManifest") {
            // A pair not seen before starts at 0, so deltas of 5 and then -2 leave 3. These scores
            // live apart from the player boards and do not show in the ranked list above.
            groupLeaderboards[{StringParameter(p, "leaderboard"), StringParameter(p, "groupId")}] +=
                ValueParameter<std::int64_t>(p, "delta", 0);
        } else if (m == "CreateBossOperationLogManifest") {
            const std::string boss = StringParameter(p, "bossId");
            std::vector<std::string>& log = operationLogs[boss];
            // Creating a log for a boss that already has one starts it afresh: old lines go and
            // the expiration is replaced. A create that follows log actions in the same run
            // therefore drops their lines.
            log.clear();
            if (auto* lines = ListParameter<ferrox::StringRef>(p, "initialValues"))
                for (const auto& line : *lines)
                    log.push_back(Utf8(line));
            logExpirations[boss] = ValueParameter<std::int64_t>(p, "expirationTime", 0);
        } else if (m == "LogBossActionManifest") {
            // Appends to the log, making it first if the boss has none; in that case no expiration
            // is recorded.
            operationLogs[StringParameter(p, "bossId")].push_back(StringParameter(p, "value"));
        } else if (m == "JoinBroadcastManifest") {
            auto& group = broadcastGroups[StringParameter(p, "groupId")];
            const std::string player = StringParameter(p, "playerId");
            // Joining twice keeps one entry, in the place of the first join.
            if (std::find(group.begin(), group.end(), player) == group.end())
                group.push_back(player);
        } else if (m == "LeaveBroadcastManifest") {
            auto& group = broadcastGroups[StringParameter(p, "groupId")];
            group.erase(std::remove(group.begin(), group.end(), StringParameter(p, "playerId")),
                        group.end());
        } else if (m == "BroadcastNotificationManifest") {
            // One push is recorded per target, for the group as a whole and whether or not anyone
            // has joined it.
            pushes.push_back({StringParameter(p, "groupId"), p.get(Text("notification"))});
        } else if (m == "AllianceMailManifest") {
            const std::string group = StringParameter(p, "groupName");
            allianceMails.emplace_back(group, StringParameter(p, "subject"));
            // Copies go out by the memberships held at this moment, in player id order; a player
            // added afterwards gets none. The mail is recorded in allianceMails even when no
            // member matches.
            for (const auto& [member, memberGroup] : _members)
                if (memberGroup == group)
                    deliveredMails.push_back(
                        {member, StringParameter(p, "playerId"), StringParameter(p, "subject"),
                         p.contains(Text("body")) ? p.get(Text("body")) : ferrox::ObjectRef()});
        }
    }
}

} // namespace Vorn::Tarnwick::Game::Orders::Host
