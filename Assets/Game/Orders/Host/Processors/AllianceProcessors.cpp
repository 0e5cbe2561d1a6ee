#include "AllianceProcessors.h"

#include "ClientKit/Reference/IReference.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Manifests/Manifests.h"

#include <algorithm>
#include <cctype>

namespace Vorn::Tarnwick::Game::Orders::Host {

namespace {

using StringList = Plexa::Collections::Generic::LinqList<ferrox::StringRef>;

std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}
ferrox::StringRef Text(const std::string& text) {
    return ferrox::NewString(text.c_str());
}
ferrox::ObjectRef Obj(System::Object* object) {
    return ferrox::ObjectRef(object);
}
std::string StringParameter(Parameters& parameters, const char* key) {
    if (!parameters.contains(Text(key)) || !parameters.get(Text(key)))
        return {};
    return Utf8(parameters.getAs<ferrox::StringRef>(Text(key)));
}
bool BoolParameter(Parameters& parameters, const char* key) {
    return parameters.contains(Text(key)) && parameters.get(Text(key)) &&
           parameters.getAs<bool>(Text(key));
}
bool HasInt(Parameters& parameters, const char* key) {
    return parameters.contains(Text(key)) && parameters.get(Text(key));
}
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What an alliance step reports, as the host's built-in alliance step does, with the history
// cut to the asked page: absent when the alliance has no history or the page lies past its end.
void PutAlliance(OrderHost& host, const std::string& groupId, Parameters& parameters,
                 DynamicProcessorContext& context) {
    ScriptedAlliance* alliance = host.Alliance(groupId);
    if (!alliance || !alliance->rules)
        return;
    AllianceRules& rules = *alliance->rules;
    context.set(Text("groupName"), Obj(rules.GetName().Get()));
    context.set("groupSize", alliance->groupSize);
    context.set(Text("ownerId"), Obj(rules.GetState() ? rules.GetState()->ownerId.Get() : nullptr));
    context.set(Text("ownerNickname"), Obj(alliance->ownerNickname.Get()));
    context.set(Text("reference"), Obj(dynamic_cast<System::Object*>(host.Reference())));
    context.set(Text("rules"), Obj(alliance->rules.Get()));
    ferrox::Ref<HistoryList> history = alliance->history;
    if (HasInt(parameters, "historyPage") && HasInt(parameters, "pageCount")) {
        const std::int32_t page = parameters.getAs<std::int32_t>(Text("historyPage"));
        const std::int32_t size = parameters.getAs<std::int32_t>(Text("pageCount"));
        const std::int32_t count = history ? history->Count() : 0;
        const std::int64_t first = static_cast<std::int64_t>(page) * size;
        if (count == 0 || page < 0 || size < 0 || (size > 0 && first >= count)) {
            history = nullptr;
        } else {
            ferrox::Ref<HistoryList> cut = HistoryList::New();
            for (std::int64_t i = first; i < count && i < first + size; ++i)
                cut->Add((*alliance->history)[static_cast<std::int32_t>(i)]);
            history = cut;
        }
    }
    context.set(Text("history"), Obj(history.Get()));
    context.set("softLocked",
                BoolParameter(parameters, "softLock") && !alliance->lockHeldElsewhere);
}

} // namespace

ScriptedAlliance& AllianceHostData::AddAlliance(OrderHost& host, const std::string& groupId,
                                                ferrox::Ref<AllianceRules> rules) {
    if (std::find(allianceIds.begin(), allianceIds.end(), groupId) == allianceIds.end())
        allianceIds.push_back(groupId);
    return host.AddAlliance(groupId, std::move(rules));
}

std::string AllianceHostData::AllianceOf(OrderHost& host, const std::string& playerId) const {
    if (playerId.empty())
        return {};
    for (const std::string& id : allianceIds) {
        ScriptedAlliance* alliance = host.Alliance(id);
        if (alliance && alliance->rules && alliance->rules->GetState() &&
            alliance->rules->GetAllyState(Text(playerId)))
            return id;
    }
    return {};
}

void InstallAllianceProcessors(OrderHost& host, AllianceHostData& data) {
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
            if (!groupId.empty())
                PutAlliance(h, groupId, parameters, context);
        });
    // Whether an alliance of that id or display name exists (letter case ignored).
    host.SetProcessor(
        ferrox::ClassOf<::CheckAllianceNameManifest>(),
        [known](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
            const std::string name = Lower(StringParameter(parameters, "groupId"));
            bool exists = known->takenNames.count(name) != 0;
            for (const std::string& id : known->allianceIds) {
                ScriptedAlliance* alliance = h.Alliance(id);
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
            const bool fresh = !player.empty() && !group.empty() &&
                               std::find(pending.begin(), pending.end(), player) == pending.end();
            if (fresh)
                pending.push_back(player);
            context.set("joinRequestSent", fresh);
        });
    // The player ids of the alliance's members, in roster order.
    host.SetProcessor(ferrox::ClassOf<::MyAllianceMembersManifest>(),
                      [](OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
                          ScriptedAlliance* alliance =
                              h.Alliance(StringParameter(parameters, "allianceId"));
                          if (!alliance || !alliance->rules || !alliance->rules->GetState())
                              return;
                          ferrox::Ref<StringList> members = StringList::New();
                          for (const auto& ally : *alliance->rules->GetRoster())
                              members->Add(ally->playerId);
                          context.set(Text("members"), Obj(members.Get()));
                      });
}

} // namespace Vorn::Tarnwick::Game::Orders::Host
