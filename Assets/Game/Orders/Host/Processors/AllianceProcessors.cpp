/*
 * Answers an order's alliance, leaderboard, application and invite steps from scripted test data.
 * InstallAllianceProcessors registers lambdas that read the host's alliances and players together
 * with one shared AllianceHostData, and write their answers into the processor context under
 * string keys. Leaderboard changes flow the other way: a run records targets, and
 * ApplyLeaderboardTargets writes them into the boards that Ranked sorts for later steps.
 * Membership and name lookups walk the id list in AllianceHostData, so an alliance has to be added
 * through its AddAlliance to be found by them. Join requests are stored by the step itself, while
 * invites are read from the host's list.
 */
#include "AllianceProcessors.h"

#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Reference/IReference.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Manifests/Manifests.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

namespace Vorn::Tarnwick::Game::Orders::Host {

namespace {

using StringList = Plexa::Collections::Generic::LinqList<ferrox::StringRef>;

// A null string becomes an empty one, so callers test for empty and need no separate null check.
std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}
ferrox::StringRef Text(const std::string& text) {
    return ferrox::NewString(text.c_str());
}
// Gives strings, lists and rules the one handle type that the context setter is called with here;
// a null pointer passes through as a null handle.
ferrox::ObjectRef Obj(System::Object* object) {
    return ferrox::ObjectRef(object);
}
// A key that is missing and a key that holds null both read as an empty string, which the
// processors treat as "not given".
std::string StringParameter(Parameters& parameters, const char* key) {
    if (!parameters.contains(Text(key)) || !parameters.get(Text(key)))
        return {};
    return Utf8(parameters.getAs<ferrox::StringRef>(Text(key)));
}
// Missing and null both read as false, so a flag counts only when the order put it there as true.
bool BoolParameter(Parameters& parameters, const char* key) {
    return parameters.contains(Text(key)) && parameters.get(Text(key)) &&
           parameters.getAs<bool>(Text(key));
}
// Tests presence and non-null; callers do this before getAs, which then reads the number.
bool HasInt(Parameters& parameters, const char* key) {
    return parameters.contains(Text(key)) && parameters.get(Text(key));
}
// Takes its argument by value and changes that copy, byte by byte. The lambda's unsigned char
// matters: tolower is defined for unsigned char values and EOF, and a UTF-8 byte above 127 would
// be negative where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What an alliance step reports, as the host's built-in alliance step does, with the history
// cut to the asked page: absent when the alliance has no history or the page lies past its end.
void PutAlliance(OrderHost& host, const std::string& groupId, Parameters& parameters,
                 DynamicProcessorContext& context) {
    // For an unknown alliance, or one without rules, the context is left untouched: the step's
    // action finds no keys from here, rather than keys with empty values.
    ScriptedAlliance* alliance = host.Alliance(groupId);
    if (!alliance || !alliance->rules)
        return;
    AllianceRules& rules = *alliance->rules;
    context.set(Text("groupName"), Obj(rules.GetName().Get()));
    context.set("groupSize", alliance->groupSize);
    // Rules may have no state yet; the key is still set, with a null owner.
    context.set(Text("ownerId"), Obj(rules.GetState() ? rules.GetState()->ownerId.Get() : nullptr));
    context.set(Text("ownerNickname"), Obj(alliance->ownerNickname.Get()));
    // The reference is held as an interface pointer, so a dynamic_cast is needed to reach its
    // object side. With no reference set, the cast of null yields null.
    context.set(Text("reference"), Obj(dynamic_cast<System::Object*>(host.Reference())));
    context.set(Text("rules"), Obj(alliance->rules.Get()));
    ferrox::Ref<HistoryList> history = alliance->history;
    // Paging applies when both numbers are given; with either one missing the whole history is
    // reported.
    if (HasInt(parameters, "historyPage") && HasInt(parameters, "pageCount")) {
        const std::int32_t page = parameters.getAs<std::int32_t>(Text("historyPage"));
        const std::int32_t size = parameters.getAs<std::int32_t>(Text("pageCount"));
        const std::int32_t count = history ? history->Count() : 0;
        // Multiplied in 64 bits because two valid 32-bit values can overflow: page 70000 of size
        // 70000 starts at 4,900,000,000.
        const std::int64_t first = static_cast<std::int64_t>(page) * size;
        // With 25 entries and a page size of 10, page 2 starts at 20 and yields entries 20 to 24,
        // while page 3 starts at 30 and yields null. A size of 0 on a non-empty history passes
        // this test at page 0 and gives an empty list, not null.
        if (count == 0 || page < 0 || size < 0 || (size > 0 && first >= count)) {
            history = nullptr;
        } else {
            // The page goes into a new list, so the scripted history stays whole for later steps.
            ferrox::Ref<HistoryList> cut = HistoryList::New();
            for (std::int64_t i = first; i < count && i < first + size; ++i)
                cut->Add((*alliance->history)[static_cast<std::int32_t>(i)]);
            history = cut;
        }
    }
    context.set(Text("history"), Obj(history.Get()));
    // Always set once the alliance is found: true needs both the request for the lock and no other
    // holder, so a step that did not ask also reads false.
    context.set("softLocked",
                BoolParameter(parameters, "softLock") && !alliance->lockHeldElsewhere);
}

// The fallback stands in for a missing or null value alike; a stored 0 is returned as 0.
std::int32_t IntParameter(Parameters& parameters, const char* key, std::int32_t fallback) {
    return HasInt(parameters, key) ? parameters.getAs<std::int32_t>(Text(key)) : fallback;
}

using Entry = ClientKit::Leaderboards::LeaderboardEntry;
using Application = Model::Alliances::State::ApplicationState;
using Invite = Model::Alliances::State::InviteState;
using ApplicationList = Plexa::Collections::Generic::LinqList<ferrox::Ref<Application>>;
using InviteList = Plexa::Collections::Generic::LinqList<ferrox::Ref<Invite>>;

// A player's or a group's entry of the leaderboard at the rank.
ferrox::Ref<Entry> MakeEntry(OrderHost& host, const std::string& leaderboard,
                             const AllianceHostData::LeaderboardRow& row, std::int32_t rank,
                             bool group) {
    ferrox::Ref<Entry> entry;
    // The flag decides the concrete type behind the returned base handle, and callers downcast on
    // the strength of it. Pass true only where a group entry is expected back.
    if (group) {
        auto made = ferrox::New<ClientKit::Leaderboards::GroupLeaderboardEntry>();
        made->groupName = Text(row.id);
        entry = made;
    } else {
        auto made = ferrox::New<ClientKit::Leaderboards::PlayerLeaderboardEntry>();
        made->playerId = Text(row.id);
        // A row may name a player the host does not know; the entry then keeps its id, score and
        // rank, and the nickname is left as constructed.
        if (ferrox::Ref<PlayRules> player = host.Player(row.id))
            made->nickname = player->GetPlayerNickname();
        entry = made;
    }
    entry->score = row.score;
    entry->rank = rank;
    entry->leaderboard = Text(leaderboard);
    return entry;
}

// The entries ranked from minRank to maxRank (1-based, inclusive), as a list of T.
template <class T>
void PutRanked(OrderHost& host, AllianceHostData& data, Parameters& parameters,
               DynamicProcessorContext& context) {
    using TypedList = Plexa::Collections::Generic::LinqList<ferrox::Ref<T>>;
    // Derived from T so that the type MakeEntry creates and the static_cast below cannot drift
    // apart.
    constexpr bool group = std::is_same_v<T, ClientKit::Leaderboards::GroupLeaderboardEntry>;
    const std::string board = StringParameter(parameters, "leaderboard");
    // Ranks start at 1 and the upper default is the largest 32-bit value, so with neither bound
    // given the whole board is returned.
    const std::int32_t minRank = IntParameter(parameters, "minRank", 1);
    const std::int32_t maxRank = IntParameter(parameters, "maxRank", 2147483647);
    ferrox::Ref<TypedList> entries = TypedList::New();
    std::int32_t rank = 0;
    for (const auto& row : data.Ranked(board)) {
        // Counted before the filter, so an entry carries its place on the full board: minRank 2
        // and maxRank 3 on five rows give two entries ranked 2 and 3, not 1 and 2.
        ++rank;
        if (rank >= minRank && rank <= maxRank)
            entries->Add(
                ferrox::Ref<T>(static_cast<T*>(MakeEntry(host, board, row, rank, group).Get())));
    }
    // Set even when nothing matched, so an unknown board or a range past its end reads as an empty
    // list.
    context.set(Text("entries"), Obj(entries.Get()));
}

// Builds a fresh object at each read from the stored ids and the player's current rules, so a
// nickname or level changed between steps shows up. The player is the applicant, or for an invite
// the one invited. With invite true the object behind the handle is an Invite, which is what lets
// the invite processors downcast it.
ferrox::Ref<Application> MakeApplication(OrderHost& host, const std::string& group,
                                         const std::string& player, bool invite) {
    ferrox::Ref<Application> made;
    if (invite) {
        auto made_invite = ferrox::New<Invite>();
        // The alliance level exists on invites alone, hence the typed local; without scripted
        // rules it keeps its constructed value.
        if (ScriptedAlliance* alliance = host.Alliance(group); alliance && alliance->rules)
            made_invite->guildLevel = alliance->rules->GetLevel();
        made = made_invite;
    } else {
        made = ferrox::New<Application>();
    }
    // Built from group and player, so the same pair gets the same id at each read: group "g1" and
    // player "p7" give "application-g1-p7" or "invite-g1-p7".
    made->id = Text((invite ? "invite-" : "application-") + group + "-" + player);
    made->groupName = Text(group);
    made->playerId = Text(player);
    // For a player unknown to the host, the ids above are filled and the profile fields stay as
    // constructed.
    if (ferrox::Ref<PlayRules> rules = host.Player(player)) {
        made->nickname = rules->GetPlayerNickname();
        made->playerLevel = rules->GetPlayerLevel();
        made->battleRank = rules->GetPlayerBattleRank();
    }
    return made;
}

} // namespace

// Carries a run's recorded targets over to the boards. They are applied in list order, which
// matters: set 10 then delta 5 ends at 15, while delta 5 then set 10 ends at 10.
void AllianceHostData::ApplyLeaderboardTargets(const std::vector<RecordedTarget>& targets) {
    for (const RecordedTarget& target : targets) {
        const bool set = target.manifest == "SetLeaderboardEntryManifest";
        const bool remove = target.manifest == "RemoveLeaderboardEntryManifest";
        const bool delta = target.manifest == "ApplyDeltaToLeaderboardEntryManifest";
        // Targets of other manifests are passed over, so a run's full target list can be handed
        // in.
        if (!set && !remove && !delta)
            continue;
        // Dereferenced unchecked: a leaderboard target must have been recorded with its
        // parameters.
        Parameters& parameters = *target.parameters;
        // A group id wins over a player id when both are present, so the row is then keyed by the
        // group.
        std::string id = StringParameter(parameters, "groupId");
        if (id.empty())
            id = StringParameter(parameters, "playerId");
        // Indexing creates the board on first use, even for a removal.
        std::vector<LeaderboardRow>& rows =
            leaderboards[StringParameter(parameters, "leaderboard")];
        auto found = std::find_if(rows.begin(), rows.end(),
                                  [&](const LeaderboardRow& row) { return row.id == id; });
        if (remove) {
            // Removing a row that is not there does nothing.
            if (found != rows.end())
                rows.erase(found);
            continue;
        }
        // A new row starts at 0, so a delta of 30 on a missing row leaves 30. The iterator is
        // taken again from insert because growing the vector may invalidate the old one.
        if (found == rows.end())
            found = rows.insert(rows.end(), LeaderboardRow{id, 0});
        if (set)
            found->score = parameters.getAs<std::int64_t>(Text("score"));
        else
            found->score += parameters.getAs<std::int64_t>(Text("delta"));
    }
}

// Sorts a copy, so the stored rows keep their order. Higher scores come first and equal scores go
// by id: a with 50, c with 50 and b with 70 rank as b, a, c. That makes ranks independent of the
// order in which rows were added. An unknown board gives an empty list and is not created.
std::vector<AllianceHostData::LeaderboardRow>
AllianceHostData::Ranked(const std::string& leaderboard) const {
    auto found = leaderboards.find(leaderboard);
    if (found == leaderboards.end())
        return {};
    std::vector<LeaderboardRow> rows = found->second;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LeaderboardRow& a, const LeaderboardRow& b) {
                         return a.score != b.score ? a.score > b.score : a.id < b.id;
                     });
    return rows;
}

ScriptedAlliance& AllianceHostData::AddAlliance(OrderHost& host, const std::string& groupId,
                                                ferrox::Ref<AllianceRules> rules) {
    // The id is listed once, however often the alliance is added; the rules are handed to the host
    // each time.
    if (std::find(allianceIds.begin(), allianceIds.end(), groupId) == allianceIds.end())
        allianceIds.push_back(groupId);
    return host.AddAlliance(groupId, std::move(rules));
}

// Finds membership by asking each listed alliance for the player, in the order they were added,
// and returns the first match. An empty result means no alliance, or no player id given.
std::string AllianceHostData::AllianceOf(OrderHost& host, const std::string& playerId) const {
    if (playerId.empty())
        return {};
    for (const std::string& id : allianceIds) {
        ScriptedAlliance* alliance = host.Alliance(id);
        // The state is checked first, so rules without one are skipped before the ally lookup.
        if (alliance && alliance->rules && alliance->rules->GetState() &&
            alliance->rules->GetAllyState(Text(playerId)))
            return id;
    }
    return {};
}

// Call this before running orders that use these steps. The processors look things up when a step
// runs, so alliances, players and scores added after this call are seen too.
void InstallAllianceProcessors(OrderHost& host, AllianceHostData& data) {
    // The lambdas keep this pointer, not a copy, so the data must outlive every run of the host
    // that uses them.
    AllianceHostData* known = &data;
    // An alliance by its id.
    host.SetProcessor(ferrox::ClassOf<::AllianceStateManifest>(),
                      [](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
                          PutAlliance(h, StringParameter(parameters, "groupId"), parameters,
                                      context);
                      });
    // The player's own alliance, found by membership whatever group id the order names.
    host.SetProcessor(
        ferrox::ClassOf<::MyAllianceStateManifest>(),
        [known](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
            std::string groupId = known->AllianceOf(h, StringParameter(parameters, "playerId"));
            // A player without an alliance leaves the context untouched, the same outcome as an
            // unknown id in the step above.
            if (!groupId.empty())
                PutAlliance(h, groupId, parameters, context);
        });
    // Whether an alliance of that id or display name exists (letter case ignored).
    host.SetProcessor(
        ferrox::ClassOf<::CheckAllianceNameManifest>(),
        [known](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
            const std::string name = Lower(StringParameter(parameters, "groupId"));
            // The lookup is exact and the asked name is already in lower case, so takenNames
            // matches only on entries stored in lower case.
            bool exists = known->takenNames.count(name) != 0;
            for (const std::string& id : known->allianceIds) {
                ScriptedAlliance* alliance = h.Alliance(id);
                // The id is compared on its own, so a listed alliance counts as taken by id even
                // without rules or state; the display name needs both.
                exists = exists || Lower(id) == name ||
                         (alliance && alliance->rules && alliance->rules->GetState() &&
                          Lower(Utf8(alliance->rules->GetDisplayName())) == name);
            }
            context.set("isExist", exists);
        });
    // Records an application; false when the player has one pending with that alliance.
    host.SetProcessor(
        ferrox::ClassOf<::SendJoinRequestProcessorManifest>(),
        [known](OrderHost&, Parameters& parameters, DynamicProcessorContext& context) {
            const std::string player = StringParameter(parameters, "playerId");
            const std::string group = StringParameter(parameters, "groupId");
            std::vector<std::string>& pending = known->joinRequests[group];
            // A first request from "p1" to "g1" is stored and answers true; a second one finds it
            // pending and answers false. An empty player or group is never stored.
            const bool fresh = !player.empty() && !group.empty() &&
                               std::find(pending.begin(), pending.end(), player) == pending.end();
            if (fresh)
                pending.push_back(player);
            context.set("joinRequestSent", fresh);
        });
    // The player ids of the alliance's members, in roster order.
    host.SetProcessor(ferrox::ClassOf<::MyAllianceMembersManifest>(),
                      [](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
                          // This step names its alliance under "allianceId", unlike the "groupId"
                          // used by the steps above.
                          ScriptedAlliance* alliance =
                              h.Alliance(StringParameter(parameters, "allianceId"));
                          // Without rules or state, "members" is not set at all, which differs
                          // from an empty list.
                          if (!alliance || !alliance->rules || !alliance->rules->GetState())
                              return;
                          ferrox::Ref<StringList> members = StringList::New();
                          // Kept for the loop: a list the call makes would go before the loop ends.
                          const auto roster = alliance->rules->GetRoster();
                          for (const auto& ally : *roster)
                              members->Add(ally->playerId);
                          context.set(Text("members"), Obj(members.Get()));
                      });
    // Leaderboards: a page of players or groups by rank, and one player's entry.
    host.SetProcessor(
        ferrox::ClassOf<::PlayerLeaderboardManifest>(),
        [known](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
            PutRanked<ClientKit::Leaderboards::PlayerLeaderboardEntry>(h, *known, parameters,
                                                                       context);
        });
    // Shares PutRanked with the player board; the entry type alone makes the rows come back with
    // group names in place of player ids.
    host.SetProcessor(
        ferrox::ClassOf<::GroupLeaderboardManifest>(),
        [known](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
            PutRanked<ClientKit::Leaderboards::GroupLeaderboardEntry>(h, *known, parameters,
                                                                      context);
        });
    host.SetProcessor(
        ferrox::ClassOf<::GetPlayerLeaderboardScoreManifest>(),
        [known](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
            const std::string board = StringParameter(parameters, "leaderboard");
            const std::string player = StringParameter(parameters, "playerId");
            std::int32_t rank = 0;
            // The rank is the position on the whole sorted board. A player who is not on it leaves
            // "entry" unset.
            for (const auto& row : known->Ranked(board)) {
                ++rank;
                if (row.id == player)
                    context.set(Text("entry"), Obj(MakeEntry(h, board, row, rank, false).Get()));
            }
        });
    // Applications: those to the player's alliance, and those the player sent.
    host.SetProcessor(
        ferrox::ClassOf<::ReadApplicationsForGroupManifest>(),
        [known](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
            ferrox::Ref<ApplicationList> list = ApplicationList::New();
            const std::string group = known->AllianceOf(h, StringParameter(parameters, "playerId"));
            // Applicants are listed for the alliance the asking player belongs to; without one the
            // answer is an empty list, still set.
            if (!group.empty())
                for (const std::string& player : known->joinRequests[group])
                    list->Add(MakeApplication(h, group, player, false));
            context.set(Text("applications"), Obj(list.Get()));
        });
    host.SetProcessor(
        ferrox::ClassOf<::ReadSentApplicationsForPlayerManifest>(),
        [known](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
            ferrox::Ref<ApplicationList> list = ApplicationList::New();
            const std::string player = StringParameter(parameters, "playerId");
            // Searches every group's pending list, since requests are stored by group and not by
            // sender.
            for (const auto& [group, players] : known->joinRequests)
                if (std::find(players.begin(), players.end(), player) != players.end())
                    list->Add(MakeApplication(h, group, player, false));
            context.set(Text("applications"), Obj(list.Get()));
        });
    // Invites recorded by "sendInvite": those the player holds, and those he sent.
    host.SetProcessor(ferrox::ClassOf<::ReadInvitesForPlayerManifest>(),
                      [](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
                          ferrox::Ref<InviteList> list = InviteList::New();
                          const std::string player = StringParameter(parameters, "playerId");
                          // Invites live in the host, so this lambda needs no pointer to the
                          // shared data. The downcast holds because MakeApplication is called with
                          // invite true.
                          for (const OrderHost::Invite& invite : h.Invites())
                              if (invite.invitedPlayerId == player)
                                  list->Add(ferrox::Ref<Invite>(static_cast<Invite*>(
                                      MakeApplication(h, invite.groupId, player, true).Get())));
                          context.set(Text("invites"), Obj(list.Get()));
                      });
    host.SetProcessor(
        ferrox::ClassOf<::ReadSentInvitesForPlayerManifest>(),
        [](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
            ferrox::Ref<InviteList> list = InviteList::New();
            const std::string player = StringParameter(parameters, "playerId");
            // Matches on the sender, yet the object built describes the invited player: if "p1"
            // invited "p2" to "g1", p1 reads an entry with p2's id and nickname.
            for (const OrderHost::Invite& invite : h.Invites())
                if (invite.playerId == player)
                    list->Add(ferrox::Ref<Invite>(static_cast<Invite*>(
                        MakeApplication(h, invite.groupId, invite.invitedPlayerId, true).Get())));
            context.set(Text("invites"), Obj(list.Get()));
        });
}

} // namespace Vorn::Tarnwick::Game::Orders::Host
