/*
 * Carries the outcome of alliance orders run on the host over to the group store, so that the
 * group queries of a client see what the host holds. Apply takes the recorded targets of a passed
 * run in order, changes the store's membership and the host's rosters, then seats the joiners, and
 * last publishes each touched alliance. Adopt brings in an alliance that already has its rules and
 * publishes it the same way. Alliance details flow one way, from the host's state to the store's
 * attributes, and a group's id in the store is the name in the alliance's state.
 */
#include "LoopbackAlliances.h"

#include "ClientKit/Common/ISerializer.h"
#include "Game/Model/Orders/Alliances/AllianceOrder.h"
#include "ferrox/corlib/System/EnumInfo.h"

#include <bson/bson.h>

#include <algorithm>

namespace Tarnwick::LoopbackBackend {

namespace Host = Vorn::Tarnwick::Game::Orders::Host;
using Vorn::Tarnwick::Game::Model::Alliances::State::AllianceState;
using Vorn::Tarnwick::Game::Model::Alliances::State::AllyState;
using Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentStatus;
using AllianceRules = Host::AllianceRules;

namespace {

// A null reference reads as an empty text, so callers that must tell the two apart test the
// reference first.
std::string Utf8(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

// A missing key and a null value both give "", which is how Apply sees a target that names no
// group or player.
std::string StringParameter(Host::Parameters& parameters, const char* key) {
    const ferrox::StringRef name = ferrox::NewString(key);
    if (!parameters.contains(name) || !parameters.get(name))
        return {};
    return Utf8(parameters.getAs<ferrox::StringRef>(name));
}

// The dynamic_cast turns a null value or an object of another type into a null reference, so one
// null test at the caller covers a missing, empty or mistyped parameter.
template <class T> ferrox::Ref<T> ObjectParameter(Host::Parameters& parameters, const char* key) {
    const ferrox::StringRef name = ferrox::NewString(key);
    if (!parameters.contains(name))
        return {};
    return ferrox::Ref<T>(dynamic_cast<T*>(parameters.get(name).Get()));
}

// Value documents for the store: {"v": value}.
template <class Fill> Bytes Value(Fill fill) {
    // The bytes are copied out before the document is destroyed, since the data pointer belongs to
    // it. The length counts the whole document: {"v": 5} with a 32-bit number takes 4 + 1 + 2 + 4
    // + 1 = 12 bytes.
    bson_t* doc = bson_new();
    fill(doc);
    Bytes out(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return out;
}
// The stored BSON type depends on the value: 2147483647 is still written as a 32-bit number,
// 2147483648 as a 64-bit one. A time in milliseconds such as 1700000000000 therefore takes the
// wide form.
Bytes IntValue(std::int64_t value) {
    return Value([&](bson_t* d) {
        if (value >= INT32_MIN && value <= INT32_MAX)
            BSON_APPEND_INT32(d, "v", static_cast<std::int32_t>(value));
        else
            BSON_APPEND_INT64(d, "v", value);
    });
}
// The key's length of -1 lets the library measure it, while the text's length is passed, so a zero
// byte inside the text does not cut it short.
Bytes TextValue(const std::string& text) {
    return Value([&](bson_t* d) {
        bson_append_utf8(d, "v", -1, text.c_str(), static_cast<int>(text.size()));
    });
}

} // namespace

// A null serializer, or one without the ISerializer interface, is accepted here; Publish then
// leaves out the structured attributes and still writes the rest.
LoopbackAlliances::LoopbackAlliances(GroupStore& store, ferrox::ObjectRef serializer)
    : m_Store(store), m_Serializer(std::move(serializer)) {}

// The host's alliance processors are given the same m_Data that Adopt and Apply add alliances to
// and from which Apply erases applicants.
void LoopbackAlliances::Install(Host::OrderHost& host) {
    Host::InstallAllianceProcessors(host, m_Data);
}

// A refused target does not stop the run: its reason joins `error`, separated by "; ", and the
// next target is handled. An empty `error` afterwards means that no refusal was noted, which is
// also the answer for a run that failed validation.
void LoopbackAlliances::Apply(Host::OrderHost& host, const Host::HostRun& run, std::string& error) {
    error.clear();
    // Targets are registered whatever the validation answered: only a passed run changes.
    if (!run.response || !run.response->validationPassed)
        return;
    std::vector<std::string> touched;
    // Joiners wait until all targets are handled, because Seat needs their roster entry and the
    // target that writes it may come after the join in the same run.
    std::vector<std::pair<std::string, std::string>> joined; // (group, player)
    auto note = [&error](const std::string& why) {
        if (!why.empty())
            error += (error.empty() ? "" : "; ") + why;
    };
    for (const Host::RecordedTarget& target : run.targets) {
        Host::Parameters& parameters = *target.parameters;
        const std::string group = StringParameter(parameters, "groupId");
        const std::string player = StringParameter(parameters, "playerId");
        std::string why;
        if (target.manifest == "NewGroupManifest") {
            ferrox::Ref<AllianceState> state = ObjectParameter<AllianceState>(parameters, "state");
            if (!state || !state->name) {
                note("a new group without its state");
                continue;
            }
            // The new group's id comes from the state's name; the target's "groupId" is not used
            // here.
            const std::string id = Utf8(state->name);
            ferrox::Ref<Vorn::Tarnwick::Game::Model::Rules::PlayRules> owner = host.Player(player);
            const std::string nickname = owner ? Utf8(owner->GetPlayerNickname()) : player;
            // The store goes first: when it refuses the group, the host gets no alliance either
            // and the two stay in step.
            if (!m_Store.CreateGroup(kAllianceGroupType, id, player, nickname,
                                     state->recruitmentStatus == RecruitmentStatus::Open, why)) {
                note(why);
                continue;
            }
            ferrox::Ref<AllianceRules> rules = AllianceRules::New(state, host.Reference());
            Host::ScriptedAlliance& made = m_Data.AddAlliance(host, id, rules);
            made.ownerNickname = ferrox::NewString(nickname);
            touched.push_back(id);
        } else if (target.manifest == "WriteAllyStateManifest") {
            ferrox::Ref<AllyState> ally = ObjectParameter<AllyState>(parameters, "state");
            Host::ScriptedAlliance* alliance = host.Alliance(group);
            if (!ally || !alliance || !alliance->rules || !alliance->rules->GetState()) {
                note("a member's state for no alliance: " + group);
                continue;
            }
            // The member record joins the roster once; a later write replaces it.
            auto roster = alliance->rules->GetState()->roster;
            // Walking backwards keeps the index right when RemoveAt moves later entries down. The
            // record being written is spared by its identity, so writing the same object again
            // neither removes it nor adds it twice below.
            for (std::int32_t i = roster->Count() - 1; i >= 0; --i)
                if (Utf8((*roster)[i]->playerId) == player && (*roster)[i].Get() != ally.Get())
                    roster->RemoveAt(i);
            if (!alliance->rules->GetAllyState(ferrox::NewString(player)))
                roster->Add(ally);
            // A member's state written makes him a member of the group (an accepted
            // application or invitation); one already there stays as he is.
            m_Store.AddMember(kAllianceGroupType, group, player, Utf8(ally->nickname), why);
            touched.push_back(group);
        } else if (target.manifest == "ClearApplicationsListForPlayerManifest") {
            // The player's applications (to the one group named, else to all) are over: none
            // of them may be accepted again.
            for (auto& [alliance, applicants] : m_Data.joinRequests)
                if (group.empty() || alliance == group)
                    std::erase(applicants, player);
        } else if (target.manifest == "ClearInvitesListForPlayerManifest") {
            host.ForgetInvites(player);
        } else if (target.manifest == "JoinGroupTargetManifest") {
            ferrox::Ref<Vorn::Tarnwick::Game::Model::Rules::PlayRules> rules = host.Player(player);
            const std::vector<std::string> groups = m_Store.GroupsOf(kAllianceGroupType, player);
            // A state write earlier in the same run may already have made him a member, so
            // membership is looked up first and a second join is not reported as a refusal.
            if (std::find(groups.begin(), groups.end(), group) == groups.end() &&
                !m_Store.AddMember(kAllianceGroupType, group, player,
                                   rules ? Utf8(rules->GetPlayerNickname()) : player, why))
                note(why);
            joined.emplace_back(group, player);
            touched.push_back(group);
        } else if (target.manifest == "LeaveGroupManifest" ||
                   target.manifest == "KickMemberManifest") {
            // In a kick the one who goes is "memberId", and "playerId" is ignored; in a leave the
            // player himself goes. The store keeps a group's owner in it, so his leaving ends up
            // as a noted reason.
            const std::string member = target.manifest == "KickMemberManifest"
                                           ? StringParameter(parameters, "memberId")
                                           : player;
            if (!m_Store.RemoveMember(kAllianceGroupType, group, member, why))
                note(why);
            touched.push_back(group);
        } else if (target.manifest == "DeleteAllyStateManifest") {
            if (Host::ScriptedAlliance* alliance = host.Alliance(group);
                alliance && alliance->rules && alliance->rules->GetState()) {
                // Only the host's roster changes here; membership in the store ends with a leave
                // or kick target.
                auto roster = alliance->rules->GetState()->roster;
                for (std::int32_t i = roster->Count() - 1; i >= 0; --i)
                    if (Utf8((*roster)[i]->playerId) == player)
                        roster->RemoveAt(i);
            }
            touched.push_back(group);
        } else if (target.manifest == "BroadcastNotificationManifest") {
            // The members are told of a change the order made to their alliance on the host
            // (its channel names it): its summary goes to the store again.
            for (const std::string& id : m_Data.allianceIds)
                if (Utf8(Vorn::Tarnwick::Game::Model::Orders::Alliances::AllianceChannel(
                        ferrox::NewString(id))) == group)
                    touched.push_back(id);
        } else if (target.manifest == "DisbandGroupManifest") {
            if (!m_Store.DeleteGroup(kAllianceGroupType, group, why))
                note(why);
            // Without rules the alliance counts as gone: Seat and Publish both return early, even
            // if an earlier target of this run had marked the group as touched.
            if (Host::ScriptedAlliance* alliance = host.Alliance(group))
                alliance->rules = nullptr;
        }
    }
    // Seating comes before publishing, so that the ranks written to the store are the final ones.
    for (const auto& [group, player] : joined)
        Seat(host, group, player);
    // unique drops only neighbouring duplicates, hence the sort: B, A, B becomes A, B, and each
    // alliance is published once, from its state after the whole run.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const std::string& group : touched)
        Publish(host, group);
}

// False leaves m_Data untouched: the alliance is added only after the store has taken the group.
bool LoopbackAlliances::Adopt(Host::OrderHost& host, ferrox::Ref<AllianceRules> rules,
                              const std::string& ownerNickname, std::string& error) {
    ferrox::Ref<AllianceState> state = rules ? rules->GetState() : nullptr;
    if (!state || !state->name || !state->ownerId) {
        error = "an alliance without its state";
        return false;
    }
    const std::string id = Utf8(state->name);
    if (!m_Store.CreateGroup(kAllianceGroupType, id, Utf8(state->ownerId), ownerNickname,
                             state->recruitmentStatus == RecruitmentStatus::Open, error))
        return false;
    // CreateGroup has already made the owner the first member, so he is skipped here.
    for (const auto& ally : *state->roster)
        if (Utf8(ally->playerId) != Utf8(state->ownerId))
            m_Store.AddMember(kAllianceGroupType, id, Utf8(ally->playerId), Utf8(ally->nickname),
                              error);
    // A refusal of a single member does not fail the adoption, so its reason is cleared before
    // success is returned.
    error.clear();
    Host::ScriptedAlliance& made = m_Data.AddAlliance(host, id, rules);
    made.ownerNickname = ferrox::NewString(ownerNickname);
    // Publish finds the alliance through the host, so it has to run after AddAlliance.
    Publish(host, id);
    return true;
}

// Gives a joiner the rank in m_JoinerRank; with Unknown he keeps the rank his state was written
// with. A player without a roster entry is left alone.
void LoopbackAlliances::Seat(Host::OrderHost& host, const std::string& groupId,
                             const std::string& playerId) {
    using Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank;
    Host::ScriptedAlliance* alliance = host.Alliance(groupId);
    if (m_JoinerRank == AllyRank::Unknown || !alliance || !alliance->rules ||
        !alliance->rules->GetState())
        return;
    AllianceState& state = *alliance->rules->GetState();
    ferrox::Ref<AllyState> seated = alliance->rules->GetAllyState(ferrox::NewString(playerId));
    if (!seated)
        return;
    // A joiner seated as leader takes the place over: every other leader on the roster steps down
    // to officer and the state's owner becomes the joiner, so the roster keeps a single leader.
    if (m_JoinerRank == AllyRank::Leader) {
        for (const auto& ally : *state.roster)
            if (ally.Get() != seated.Get() && ally->rank == AllyRank::Leader)
                ally->rank = AllyRank::Officer;
        state.ownerId = ferrox::NewString(playerId);
    }
    seated->rank = m_JoinerRank;
}

// Writes the alliance's current state over the store's attributes instead of tracking changes, so
// it can be repeated at will. The store's refusals stay in `why` and do not reach the caller.
void LoopbackAlliances::Publish(Host::OrderHost& host, const std::string& groupId) {
    Host::ScriptedAlliance* alliance = host.Alliance(groupId);
    if (!alliance || !alliance->rules || !alliance->rules->GetState())
        return;
    AllianceState& state = *alliance->rules->GetState();
    std::string why;
    m_Store.SetOpen(kAllianceGroupType, groupId, state.recruitmentStatus == RecruitmentStatus::Open,
                    why);
    auto put = [&](const char* key, const Bytes& value) {
        m_Store.SetGroupAttribute(kAllianceGroupType, groupId, key, value, why);
    };
    // A null text is skipped, as Utf8 would otherwise store it as an empty one.
    auto putText = [&](const char* key, const ferrox::StringRef& text) {
        if (text)
            put(key, TextValue(Utf8(text)));
    };
    // The summary's keys as the client reads them back: texts, numbers, member names of the
    // enumerations, and the structured values in the game serializer's text.
    putText("name", state.name);
    putText("displayName", state.displayName);
    putText("banner", state.banner);
    putText("tag", state.tag);
    putText("description", state.description);
    put("recruitmentPolicy", TextValue(ferrox::corlib::EnumName(state.recruitmentPolicy)));
    put("timeGridMode", TextValue(ferrox::corlib::EnumName(state.timeGridMode)));
    // The list brings the fields to one 64-bit type; IntValue then picks the stored width for each
    // number by its value.
    for (const auto& [key, number] : std::initializer_list<std::pair<const char*, std::int64_t>>{
             {"level", state.level},
             {"xp", state.xp},
             {"xpNextLevel", state.xpNextLevel},
             {"funds", state.funds},
             {"playerLevelRequired", state.playerLevelRequired},
             {"playerBattleRankRequired", state.playerBattleRankRequired},
             {"lastDurableIndex", state.lastDurableIndex},
             {"warsWon", state.warsWon},
             {"warsFailed", state.warsFailed}})
        put(key, IntValue(number));
    put("creationTimeMS", IntValue(state.creationTimeMS));
    if (auto* codec = dynamic_cast<Vorn::ClientKit::Common::ISerializer*>(m_Serializer.Get())) {
        auto putStored = [&](const char* key, System::Object* value) {
            if (value)
                putText(key, codec->SerializeObject(value));
        };
        putStored("durables", state.durables.Get());
        putStored("timeSlotIds", state.timeSlotIds.Get());
        // A bastion without its headquarters (a catalogue without structures) is left out:
        // the client's rules refuse to read the effects of one.
        if (alliance->rules->GetHQ())
            putStored("bastion", state.bastion.Get());
        putStored("allianceSeasonState", state.allianceSeasonState.Get());
    }
    // Each member's rank (a quoted member name, as the client reads it) and player attributes.
    for (const auto& ally : *state.roster) {
        const std::string player = Utf8(ally->playerId);
        // Unlike the policy and grid mode above, the rank carries its quotes inside the text:
        // Officer is stored as nine characters. It belongs to the member within this group.
        m_Store.SetMemberAttribute(kAllianceGroupType, groupId, player, "rank",
                                   TextValue("\"" + ferrox::corlib::EnumName(ally->rank) + "\""),
                                   why);
        // Player attributes are keyed by the player alone, without the group, so the alliance
        // published last sets them.
        m_Store.SetPlayerAttribute(player, "playerLevel", IntValue(ally->playerLevel));
        m_Store.SetPlayerAttribute(player, "playerXpForAllTime",
                                   IntValue(ally->playerXpForAllTime));
        m_Store.SetPlayerAttribute(player, "battlePoints", IntValue(ally->battlePoints));
        m_Store.SetPlayerAttribute(player, "battleRank", IntValue(ally->battleRank));
        if (ally->teamLeaderRefId)
            m_Store.SetPlayerAttribute(player, "teamLeaderRefId",
                                       TextValue(Utf8(ally->teamLeaderRefId)));
        m_Store.SetPlayerAttribute(player, "teamLeaderTrainingLevel",
                                   IntValue(ally->teamLeaderTrainingLevel));
    }
}

} // namespace Tarnwick::LoopbackBackend
