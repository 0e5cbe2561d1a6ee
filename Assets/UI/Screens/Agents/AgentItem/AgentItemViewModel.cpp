/*
 * Presents one agent as a set of observable values computed from the play rules, and handles the
 * tap on its card. Each public getter wraps a Read method in a cached readable, and most readers
 * of player-dependent data start from GetAgentState, which remembers its lookup. Changes of the
 * rules or of the list mode both arrive at HandleChanged, which drops that lookup before
 * signalling, so readers that run afterwards see fresh state. Open acts according to the current
 * list mode and can send an order.
 */
#include "UI/Screens/Agents/AgentItem/AgentItemViewModel.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentItem {

namespace M = Tarnwick::Game::Model;
using M::Enums::CoreStat;
using M::Enums::Resource;
using M::Enums::TeamSlot;
using ItemRef = ferrox::Ref<AgentItemViewModel>;

namespace {

std::int32_t StatOf(const M::Rules::StatMap& stats, CoreStat stat) {
    std::int32_t value = 0;
    // A missing map and a missing stat both read as 0.
    if (stats && stats->TryGetValue(stat, &value))
        return value;
    return 0;
}

} // namespace

FERROX_DESCRIBE(IAgentItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AgentItemViewModel) {
    // The remembered agent state and its flag are plain members outside this field list, so they
    // are not recorded here.
    VORN_AGENTITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open);
}

ItemRef AgentItemViewModel::New(ferrox::Ref<System::Object> info,
                                ferrox::Ref<System::Object> orders, ferrox::Ref<AgentRef> agent,
                                ferrox::Ref<System::Object> listMode,
                                ferrox::Ref<StatusMapper> statusMapper,
                                ferrox::Ref<System::Action<>> open) {
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    // The cast also yields null for a null reference, so a missing object and one of the wrong
    // type raise the same exception.
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!agent)
        ferrox::corlib::ThrowArgumentNull("agent");
    if (!listMode)
        ferrox::corlib::ThrowArgumentNull("listMode");
    if (!open)
        ferrox::corlib::ThrowArgumentNull("open");
    ItemRef vm = ferrox::New<AgentItemViewModel>();
    vm->_info = std::move(info);
    vm->_playOrders = std::move(orders);
    vm->_agentRef = std::move(agent);
    vm->_listMode = std::move(listMode);
    // The one argument left unchecked; FormatAgentStatus copes with its absence.
    vm->_statusMapper = std::move(statusMapper);
    vm->_open = std::move(open);
    // One handler serves both sources, because shading depends on the list mode and nearly
    // everything else on the rules.
    auto changed = System::Action<>::Create<&AgentItemViewModel::HandleChanged>(vm);
    AddModeListener(vm->_listMode.Get(), changed);
    RulesOf(vm->_info).add_OnSomeStateChanged(changed);
    return vm;
}

void AgentItemViewModel::OnDestroyed() {
    // Holds the object until the base call returns, since dropping the two subscriptions may
    // release other references to it.
    ItemRef keep(this);
    auto changed = System::Action<>::Create<&AgentItemViewModel::HandleChanged>(keep);
    // Both subscriptions made in New must be undone here, with a delegate for the same method and
    // target.
    RemoveModeListener(_listMode.Get(), changed);
    if (IsRules(_info))
        RulesOf(_info).remove_OnSomeStateChanged(changed);
    IAgentItemViewModel::OnDestroyed();
}

#define VORN_AGENTITEM_CACHED(Type_, Getter_, Reader_)                                             \
    Readable<Type_> AgentItemViewModel::Getter_() {                                                \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AgentItemViewModel::Reader_>(ItemRef(this)));             \
    }
// Read on every timer update while the agent is out of action (on state changes without a
// timer).
#define VORN_AGENTITEM_VOLATILE(Type_, Getter_, Reader_)                                           \
    Readable<Type_> AgentItemViewModel::Getter_() {                                                \
        if (!timer())                                                                              \
            return Cache<Type_>(                                                                   \
                System::Func<Type_>::Create<&AgentItemViewModel::Reader_>(ItemRef(this)));         \
        return CacheVolatile<Type_>(                                                               \
            System::Func<bool>::Create<&AgentItemViewModel::ReadCachedIncapacitated>(              \
                ItemRef(this)),                                                                    \
            System::Func<Type_>::Create<&AgentItemViewModel::Reader_>(ItemRef(this)));             \
    }
// Each entry defines a getter bound to its reader. The two volatile entries are those whose
// readers first call ReadCachedIncapacitated, the same condition that gates their timer updates.
VORN_AGENTITEM_CACHED(std::int32_t, level, ReadLevel)
VORN_AGENTITEM_CACHED(std::int32_t, levelMax, ReadLevelMax)
VORN_AGENTITEM_CACHED(std::int32_t, state, ReadState)
VORN_AGENTITEM_CACHED(std::int32_t, defenseCur, ReadDefense)
VORN_AGENTITEM_CACHED(std::int32_t, offenseCur, ReadOffense)
VORN_AGENTITEM_CACHED(bool, isLocked, ReadLocked)
VORN_AGENTITEM_CACHED(AgentAction, availableAction, ReadAction)
VORN_AGENTITEM_CACHED(std::int32_t, purchasePrice, ReadPurchasePrice)
VORN_AGENTITEM_VOLATILE(std::int32_t, healingPrice, ReadHealingPrice)
VORN_AGENTITEM_CACHED(bool, isShaded, ReadShaded)
VORN_AGENTITEM_CACHED(ferrox::StringRef, name, ReadName)
VORN_AGENTITEM_CACHED(ferrox::StringRef, iconId, ReadIcon)
VORN_AGENTITEM_CACHED(ferrox::StringRef, backgroundId, ReadBackground)
VORN_AGENTITEM_CACHED(std::int32_t, trainingLevel, ReadTrainingLevel)
VORN_AGENTITEM_CACHED(ferrox::StringRef, factionIcon, ReadFactionIcon)
VORN_AGENTITEM_CACHED(Rarity, rarity, ReadRarity)
VORN_AGENTITEM_VOLATILE(System::TimeSpan, incapacitationRemainingTime, ReadRemaining)
VORN_AGENTITEM_CACHED(bool, isAssigned, ReadAssigned)
VORN_AGENTITEM_CACHED(ferrox::StringRef, teamSlotName, ReadSlotName)
#undef VORN_AGENTITEM_CACHED
#undef VORN_AGENTITEM_VOLATILE

Readable<bool> AgentItemViewModel::isIncapacitated() {
    // Made once and kept: the countdowns' condition reads it on every timer update.
    if (!_cachedIsIncapacitated)
        _cachedIsIncapacitated = Cache<bool>(
            System::Func<bool>::Create<&AgentItemViewModel::ReadIncapacitated>(ItemRef(this)));
    return _cachedIsIncapacitated;
}

// Null is a valid remembered answer, which is why a separate flag marks the lookup as done.
// Without it, an agent the player lacks would be looked up on every read. HandleChanged clears
// both.
ferrox::Ref<AgentState> AgentItemViewModel::GetAgentState() {
    if (!m_AgentStateKnown) {
        m_AgentState = RulesOf(_info).GetAgentState(_agentRef->id);
        m_AgentStateKnown = true;
    }
    return m_AgentState;
}

// Without a status mapper the result is a default StringRef.
ferrox::StringRef AgentItemViewModel::FormatAgentStatus(AgentState* agent) {
    const auto state = static_cast<std::int32_t>(RulesOf(_info).GetAgentOperatingState(agent));
    return _statusMapper ? _statusMapper->Invoke(state) : ferrox::StringRef();
}

std::int32_t AgentItemViewModel::ReadLevel() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    // An agent without player state is shown at level 1, matching the default in
    // ReadTrainingLevel.
    return agent ? agent->xpLevel : 1;
}

std::int32_t AgentItemViewModel::ReadLevelMax() {
    // The cap depends on training level, so an agent without state gets the cap for training level
    // 1.
    return PlayRules::GetAgentMaxXpLevel(_agentRef.Get(), ReadTrainingLevel());
}

std::int32_t AgentItemViewModel::ReadState() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    // Without player state there is nothing to ask the rules about, so the card reports Idle.
    if (!agent)
        return static_cast<std::int32_t>(M::Rules::AgentOperatingState::Idle);
    return static_cast<std::int32_t>(RulesOf(_info).GetAgentOperatingState(agent.Get()));
}

std::int32_t AgentItemViewModel::ReadDefense() {
    // Stats are computed for the current training and experience levels. For an agent without
    // state both are 1, so the card previews its starting defense.
    return StatOf(PlayRules::GetAgentStats(_agentRef.Get(), ReadTrainingLevel(), ReadLevel()),
                  CoreStat::Defense);
}

std::int32_t AgentItemViewModel::ReadOffense() {
    return StatOf(PlayRules::GetAgentStats(_agentRef.Get(), ReadTrainingLevel(), ReadLevel()),
                  CoreStat::Offense);
}

bool AgentItemViewModel::ReadLocked() {
    return !AgentIsUnlockedSafely(RulesOf(_info), _agentRef.Get());
}

// Player state decides first, and the lock matters only without it. With state: Heal if
// incapacitated, otherwise Assign. Without state: SeeDossier if locked, otherwise Buy.
AgentAction AgentItemViewModel::ReadAction() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    if (agent)
        return RulesOf(_info).IsAgentIncapacitated(agent.Get()) ? AgentAction::Heal
                                                                : AgentAction::Assign;
    return ReadLocked() ? AgentAction::SeeDossier : AgentAction::Buy;
}

std::int32_t AgentItemViewModel::ReadPurchasePrice() {
    return _agentRef->cost_MON;
}

// Gives only the money part of the healing cost; any other resource in the price map is ignored.
// The result is 0 when the agent is not incapacitated, has no state, or has no money entry.
std::int32_t AgentItemViewModel::ReadHealingPrice() {
    if (!ReadCachedIncapacitated())
        return 0;
    ferrox::Ref<AgentState> agent = GetAgentState();
    if (!agent)
        return 0;
    std::int32_t money = 0;
    auto price = RulesOf(_info).GetHealingResourcesRequired(agent.Get());
    if (price)
        price->TryGetValue(Resource::Money, &money);
    return money;
}

bool AgentItemViewModel::ReadShaded() {
    ferrox::Ref<AgentMode> mode = ReadAgentMode(_listMode.Get());
    // While a slot is being picked for an agent, every card but that agent's is shaded. The match
    // is by object identity.
    if (auto* slotMode = dynamic_cast<AssignSlotMode*>(mode.Get()))
        return slotMode->currentAgent.Get() != _agentRef.Get();
    if (auto* agentMode = dynamic_cast<AssignAgentMode*>(mode.Get())) {
        ferrox::Ref<AgentState> agent = GetAgentState();
        // While an agent is being picked for a slot, those without state or out of action can't be
        // chosen, so they are shaded.
        if (!agent || RulesOf(_info).IsAgentIncapacitated(agent.Get()))
            return true;
        // The current leader of the preset is shaded too. If the preset has no leader, the
        // comparison fails and the card stays bright, because agent is non-null here.
        return RulesOf(_info).GetTeamLeader(agentMode->currentPresetIndex).Get() == agent.Get();
    }
    return false;
}

ferrox::StringRef AgentItemViewModel::ReadName() {
    return _agentRef->get_name();
}

ferrox::StringRef AgentItemViewModel::ReadIcon() {
    return _agentRef->icon;
}

ferrox::StringRef AgentItemViewModel::ReadBackground() {
    return _agentRef->backgroundImage;
}

std::int32_t AgentItemViewModel::ReadTrainingLevel() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    return agent ? PlayRules::GetTrainingLevel(agent.Get()) : 1;
}

ferrox::StringRef AgentItemViewModel::ReadFactionIcon() {
    return _agentRef->factionRef ? _agentRef->factionRef->smallIcon : ferrox::StringRef();
}

Rarity AgentItemViewModel::ReadRarity() {
    return _agentRef->rarity;
}

bool AgentItemViewModel::ReadIncapacitated() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    return agent && RulesOf(_info).IsAgentIncapacitated(agent.Get());
}

// Goes through the shared readable instead of asking the rules directly, creating it on first use.
bool AgentItemViewModel::ReadCachedIncapacitated() {
    return isIncapacitated()->get_value();
}

System::TimeSpan AgentItemViewModel::ReadRemaining() {
    // An agent that is not incapacitated has a zero remaining time, and the rules are not asked
    // for a countdown.
    if (!ReadCachedIncapacitated())
        return System::TimeSpan();
    ferrox::Ref<AgentState> agent = GetAgentState();
    if (!agent)
        return System::TimeSpan();
    return Seconds(RulesOf(_info).GetIncapacitationActivityRemainingSeconds(agent.Get()));
}

bool AgentItemViewModel::ReadAssigned() {
    return RulesOf(_info).IsAgentActive(_agentRef.Get());
}

ferrox::StringRef AgentItemViewModel::ReadSlotName() {
    PlayRules& rules = RulesOf(_info);
    // The slot is requested only for an active agent; otherwise the name is an empty string.
    if (!rules.IsAgentActive(_agentRef.Get()))
        return ferrox::NewString("");
    return rules.GetSlotName(rules.GetAgentTeamSlot(_agentRef.Get()));
}

void AgentItemViewModel::Open() {
    // The callback or the mode change below may cause this card to be released, so it holds itself
    // until Open returns.
    ItemRef keep(this);
    ferrox::Ref<AgentMode> mode = ReadAgentMode(_listMode.Get());
    // In the default mode a tap just runs the callback given to New, whether or not the player has
    // the agent.
    if (AgentMode::IsDefault(mode.Get())) {
        _open->Invoke();
        return;
    }
    auto* assign = dynamic_cast<AssignAgentMode*>(mode.Get());
    // Any mode other than default and agent picking ignores the tap, including AssignSlotMode.
    if (!assign)
        return;
    PlayRules& rules = RulesOf(_info);
    ferrox::Ref<AgentState> agent = GetAgentState();
    // These two checks mirror ReadShaded, so a card shaded in this mode does nothing when tapped.
    // Change them together.
    if (!agent || rules.IsAgentIncapacitated(agent.Get()))
        return;
    // The leader is refused whichever slot is being filled, as currentSlot is not consulted.
    if (rules.GetTeamLeader(assign->currentPresetIndex).Get() == agent.Get())
        return;
    // The reference cast would throw on a wrong type, but New has already checked it. The order
    // identifies the agent by its passport.
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_playOrders)
        .SetTeamPresetSlot(assign->currentPresetIndex,
                           static_cast<std::int32_t>(assign->currentSlot), agent->passport);
    // Done after the order, which still needs the preset and slot from the old mode. Returning to
    // the default mode makes the next tap open an agent instead of assigning again.
    WriteAgentMode(_listMode.Get(), AgentMode::GetDefaultMode());
}

void RegisterAgentItemClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<AgentAction>(image, kAgentItemNamespace);
    ferrox::RegisterClass<IAgentItemViewModel>(image, kAgentItemNamespace);
    ferrox::RegisterClass<AgentItemViewModel>(image, kAgentItemNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentItem
