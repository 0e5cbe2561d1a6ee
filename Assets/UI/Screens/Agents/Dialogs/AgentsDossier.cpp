/*
 * Supplies the data and commands of an agent's dossier dialog: what the agent is now, what one
 * more training level would bring, and whether it can be assigned, bought or healed. Getters wrap
 * small reader methods in cached values, and the readers ask the rules for the agent's current
 * state each time they run. New checks its inputs, marks the agent as seen and subscribes to state
 * changes; OnDestroyed must remove that subscription. Commands work through the delegates passed
 * to New, and those that finish the dialog's work close it last. Gear bonuses form a cached
 * collection with a small view model per known gear.
 */
#include "UI/Screens/Agents/Dialogs/AgentsDossier.h"
#include "UI/Screens/Agents/Dialogs/AgentsDossierView.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentTalentRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/Strings.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

namespace M = Tarnwick::Game::Model;
using M::Enums::AgentUnlockRequirement;
using M::Enums::CoreStat;
using M::Enums::Rarity;
using M::Enums::Resource;
using M::State::Agents::AgentState;
using DossierRef = ferrox::Ref<AgentsDossierViewModel>;
using GearItemRef = ferrox::Ref<GearViewModel>;
using KeyList = System::Collections::Generic::List<ferrox::Ref<DossierGearKey>>;
using SpendMoney = UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand;

namespace {

// A null map and a stat absent from it both read as 0, so callers can pass the result of
// GetAgentStats straight in.
std::int32_t DossierStat(const M::Rules::StatMap& stats, CoreStat stat) {
    std::int32_t value = 0;
    if (stats)
        stats->TryGetValue(stat, &value);
    return value;
}

// The catalogue gives the agent's stat deltas of the training level (the rules' stats of a level
// without them raise); logged when it does not.
bool HasTrainingDeltas(AgentRef& agent, std::int32_t level) {
    // Both tables are checked even when the caller wants only one stat, because GetAgentStats
    // works out the whole map. An agent with an offense delta but no defense delta for the level
    // is refused too.
    if (agent.trainingDeltas_O && agent.trainingDeltas_O->ContainsKey(level) &&
        agent.trainingDeltas_D && agent.trainingDeltas_D->ContainsKey(level))
        return true;
    // The temporary string lives until the end of the full statement, so the raw pointer from Get
    // stays valid during the call.
    OndraEngine::Debug::LogWarning(
        ferrox::NewString(("Agents: " + (agent.id ? agent.id->ToUtf8() : std::string()) +
                           " has no stat deltas for training level " + std::to_string(level))
                              .c_str())
            .Get());
    return false;
}

// Decides whether two gear keys stand for the same list entry. ReadGear makes new key objects on
// each run, so comparing the keys themselves would make every entry look changed.
bool SameGearKey(ferrox::Ref<DossierGearKey> a, ferrox::Ref<DossierGearKey> b) {
    // If either key is null, they are equal only when both are.
    if (!a || !b)
        return a.Get() == b.Get();
    const std::string x = a->gearId ? a->gearId->ToUtf8() : std::string();
    const std::string y = b->gearId ? b->gearId->ToUtf8() : std::string();
    // The id is compared by its text and the bonus by identity. The same gear with a different
    // bonus object therefore counts as a new entry.
    return x == y && a->bonus.Get() == b->bonus.Get();
}

// Given to the gear collection as its remover, so an item view model that drops out of the list is
// destroyed and not merely forgotten.
void DestroyGearItem(ferrox::Ref<IGearViewModel> item) {
    if (item)
        item->Destroy();
}

// A linear search by id text that returns the first match, or null if there is none. A null id is
// searched for as the empty string. It runs once per bonus in ReadGear and again in MakeGear.
DossierGearRef GearNamed(PlayRules& rules, const ferrox::StringRef& id) {
    const std::string wanted = id ? id->ToUtf8() : std::string();
    for (const DossierGearRef& gear : rules.GetGear())
        if (gear && gear->id && gear->id->ToUtf8() == wanted)
            return gear;
    return nullptr;
}

} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(DossierGearFactory)

FERROX_DESCRIBE(IGearViewModel) {
    // The runtime sees this type as abstract; instances are made of GearViewModel, through its
    // New.
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(GearViewModel) {
    VORN_GEARVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open);
}
FERROX_DESCRIBE(DossierGearKey){
    VORN_DOSSIERGEARKEY_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IAgentsDossierViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// Only the commands are recorded as methods. PurchaseNow is left out because it is reached through
// the delegate built in Buy and not as a command of the dialog.
FERROX_DESCRIBE(AgentsDossierViewModel) {
    VORN_AGENTSDOSSIERVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, Assign);
    FERROX_METHOD(builder, Buy);
    FERROX_METHOD(builder, Heal);
    FERROX_METHOD(builder, ShowHelp);
}

// ---- a gear item

GearItemRef GearViewModel::New(ferrox::Ref<System::Object> info, DossierGearRef gear,
                               GearBonusRef bonus, ferrox::Ref<System::Action<>> showDetails) {
    // Gear and showDetails are required because ReadIcon, ReadRarity and Open use them without a
    // test. Info and bonus are stored as they come, null included.
    if (!gear)
        ferrox::corlib::ThrowArgumentNull("gear");
    if (!showDetails)
        ferrox::corlib::ThrowArgumentNull("showDetails");
    GearItemRef vm = ferrox::New<GearViewModel>();
    vm->_info = std::move(info);
    vm->_gear = std::move(gear);
    vm->_bonus = std::move(bonus);
    vm->_showDetails = std::move(showDetails);
    return vm;
}

// The getter doesn't read the gear itself; it passes a reader bound to this object to Cache.
// Rarity is built the same way.
DossierValue<ferrox::StringRef> GearViewModel::icon() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&GearViewModel::ReadIcon>(GearItemRef(this)));
}
DossierValue<Rarity> GearViewModel::rarity() {
    return Cache<Rarity>(
        System::Func<Rarity>::Create<&GearViewModel::ReadRarity>(GearItemRef(this)));
}
ferrox::StringRef GearViewModel::ReadIcon() {
    return _gear->icon;
}
Rarity GearViewModel::ReadRarity() {
    return _gear->rarity;
}
void GearViewModel::Open() {
    _showDetails->Invoke();
}

// ---- the dossier

DossierRef AgentsDossierViewModel::New(ferrox::Ref<System::Object> info,
                                       ferrox::Ref<System::Object> orders,
                                       ferrox::Ref<AgentRef> agent, ferrox::Ref<AgentMode> mode,
                                       const DossierActions& actions,
                                       ferrox::Ref<System::Object> askConfirmation,
                                       ferrox::Ref<DossierGearFactory> gearFactory,
                                       ferrox::Ref<System::Object> prefs) {
    // The loosely typed arguments are checked by class, so an object of the wrong type raises the
    // same exception as a null. Later code relies on this when it casts them without testing
    // again.
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!agent)
        ferrox::corlib::ThrowArgumentNull("agent");
    // The four delegates are checked together and reported under one name, so the exception
    // doesn't tell which of them was null.
    if (!actions.close || !actions.assign || !actions.showHealAgent || !actions.showHelp)
        ferrox::corlib::ThrowArgumentNull("actions");
    if (!dynamic_cast<SpendMoney*>(askConfirmation.Get()))
        ferrox::corlib::ThrowArgumentNull("askConfirmation");
    if (!gearFactory)
        ferrox::corlib::ThrowArgumentNull("gearFactory");
    auto* seen = dynamic_cast<Services::IPlayerPrefsWrapper*>(prefs.Get());
    if (!seen)
        ferrox::corlib::ThrowArgumentNull("prefs");
    DossierRef vm = ferrox::New<AgentsDossierViewModel>();
    // Creating a dossier stores 1 under the agent's id in the player preferences. This comes after
    // all the checks, so a rejected call leaves no mark, and before agent is moved into the view
    // model, after which the local reference can no longer be used.
    seen->SetInt(agent->id, 1);
    vm->_info = std::move(info);
    vm->_playOrders = std::move(orders);
    vm->_agentRef = std::move(agent);
    vm->_agentMode = std::move(mode);
    vm->_close = actions.close;
    vm->_assign = actions.assign;
    vm->_showHealAgent = actions.showHealAgent;
    vm->_askConfirmation = std::move(askConfirmation);
    vm->_gearFactory = std::move(gearFactory);
    vm->_showHelp = actions.showHelp;
    // Subscribing comes last, so a change raised straight afterwards finds every field set.
    RulesOf(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&AgentsDossierViewModel::HandleChanged>(vm));
    return vm;
}

// The local reference keeps the object alive while its subscription, possibly the last thing
// holding it, is removed. The delegate is built afresh but has the same target and method as the
// one added in New, which is what makes the removal match. The rules are tested first because an
// instance not made by New has none.
void AgentsDossierViewModel::OnDestroyed() {
    DossierRef keep(this);
    if (IsRules(_info))
        RulesOf(_info).remove_OnSomeStateChanged(
            System::Action<>::Create<&AgentsDossierViewModel::HandleChanged>(keep));
    IAgentsDossierViewModel::OnDestroyed();
}

// Defines a getter that caches what its reader returns. The macro's arguments are the value type,
// the getter's name and the reader's name, so a new property is one line in the list below plus
// its reader.
#define VORN_DOSSIER_CACHED(Type_, Getter_, Reader_)                                               \
    DossierValue<Type_> AgentsDossierViewModel::Getter_() {                                        \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AgentsDossierViewModel::Reader_>(DossierRef(this)));      \
    }
// For values that depend on a running recovery. With a timer, the getter also passes on whether
// the agent is incapacitated; without one it falls back to the plain cache, and the value then
// changes only when that cache is refreshed.
#define VORN_DOSSIER_VOLATILE(Type_, Getter_, Reader_)                                             \
    DossierValue<Type_> AgentsDossierViewModel::Getter_() {                                        \
        if (!timer())                                                                              \
            return Cache<Type_>(                                                                   \
                System::Func<Type_>::Create<&AgentsDossierViewModel::Reader_>(DossierRef(this)));  \
        return CacheVolatile<Type_>(                                                               \
            System::Func<bool>::Create<&AgentsDossierViewModel::ReadCachedIncapacitated>(          \
                DossierRef(this)),                                                                 \
            System::Func<Type_>::Create<&AgentsDossierViewModel::Reader_>(DossierRef(this)));      \
    }
VORN_DOSSIER_CACHED(DossierMode, mode, ReadMode)
VORN_DOSSIER_CACHED(ferrox::StringRef, factionIcon, ReadFactionIcon)
VORN_DOSSIER_CACHED(ferrox::StringRef, name, ReadName)
VORN_DOSSIER_CACHED(ferrox::StringRef, photo, ReadPhoto)
VORN_DOSSIER_CACHED(ferrox::StringRef, background, ReadBackground)
VORN_DOSSIER_CACHED(Rarity, rarity, ReadRarity)
VORN_DOSSIER_CACHED(ferrox::StringRef, biography, ReadBiography)
VORN_DOSSIER_CACHED(ferrox::StringRef, talentsCur, ReadTalentsCur)
VORN_DOSSIER_CACHED(ferrox::StringRef, talentsNext, ReadTalentsNext)
VORN_DOSSIER_CACHED(std::int32_t, level, ReadLevel)
VORN_DOSSIER_CACHED(std::int32_t, levelMax, ReadLevelMax)
VORN_DOSSIER_CACHED(std::int32_t, xp, ReadXp)
VORN_DOSSIER_CACHED(std::int32_t, xpMax, ReadXpMax)
VORN_DOSSIER_CACHED(std::int32_t, trainingLevel, TrainingLevel)
VORN_DOSSIER_CACHED(std::int32_t, nextTrainingLevel, ReadNextTrainingLevel)
VORN_DOSSIER_CACHED(std::int32_t, defenseCur, ReadDefenseCur)
VORN_DOSSIER_CACHED(std::int32_t, offenseCur, ReadOffenseCur)
VORN_DOSSIER_CACHED(std::int32_t, defenseNext, ReadDefenseNext)
VORN_DOSSIER_CACHED(std::int32_t, offenseNext, ReadOffenseNext)
VORN_DOSSIER_CACHED(bool, isCurrentTrainingLevelVisible, ReadTrue)
VORN_DOSSIER_CACHED(bool, isNextTrainingLevelVisible, ReadNotAtMax)
VORN_DOSSIER_CACHED(bool, isTrainingLevelTransitionVisible, ReadNotAtMax)
VORN_DOSSIER_CACHED(bool, isAtMaxTrainingLevel, ReadAtMax)
VORN_DOSSIER_CACHED(bool, isLocked, ReadLocked)
VORN_DOSSIER_CACHED(ferrox::StringRef, lockReason, ReadLockReason)
VORN_DOSSIER_CACHED(bool, canAssign, ReadCanAssign)
VORN_DOSSIER_CACHED(bool, isLeader, ReadLeader)
VORN_DOSSIER_CACHED(bool, canBeBought, ReadCanBeBought)
VORN_DOSSIER_CACHED(std::int32_t, price, ReadPrice)
VORN_DOSSIER_VOLATILE(std::int32_t, healingPrice, ReadHealingPrice)
VORN_DOSSIER_CACHED(bool, isIncapacitated, ReadIncapacitated)
VORN_DOSSIER_VOLATILE(System::TimeSpan, incapacitationRemainingTime, ReadRemaining)
#undef VORN_DOSSIER_CACHED
#undef VORN_DOSSIER_VOLATILE

ferrox::Ref<AgentState> AgentsDossierViewModel::GetAgentState() {
    // A null result means the rules hold no state for this agent, and the readers build on that:
    // level and training level read as 1, experience as 0, assigning is refused, and buying is
    // possible only in this case.
    return RulesOf(_info).GetAgentState(_agentRef->id);
}

std::int32_t AgentsDossierViewModel::TrainingLevel() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    return agent ? PlayRules::GetTrainingLevel(agent.Get()) : 1;
}

// The mode is told by its class. A null mode passes New but matches neither cast, so it ends in
// the exception like an unknown class. ReadCanBeBought calls this too and can raise the same
// exception.
DossierMode AgentsDossierViewModel::ReadMode() {
    if (dynamic_cast<OverviewAgentMode*>(_agentMode.Get()))
        return DossierMode::Overview;
    if (dynamic_cast<BuyAgentMode*>(_agentMode.Get()))
        return DossierMode::Buy;
    ferrox::Throw<System::NotImplementedException>("Unknown dossier mode");
}

ferrox::StringRef AgentsDossierViewModel::ReadFactionIcon() {
    // An agent without a faction gives a null string, not an error.
    return _agentRef->factionRef ? _agentRef->factionRef->smallIcon : ferrox::StringRef();
}
ferrox::StringRef AgentsDossierViewModel::ReadName() {
    return _agentRef->get_name();
}
ferrox::StringRef AgentsDossierViewModel::ReadPhoto() {
    return _agentRef->icon;
}
ferrox::StringRef AgentsDossierViewModel::ReadBackground() {
    return _agentRef->backgroundImage;
}
Rarity AgentsDossierViewModel::ReadRarity() {
    return _agentRef->rarity;
}
ferrox::StringRef AgentsDossierViewModel::ReadBiography() {
    return _agentRef->get_description();
}

// An agent with no talents shows the localized "none" text instead of an empty description.
ferrox::StringRef AgentsDossierViewModel::ReadTalentsCur() {
    if (!_agentRef->talents || _agentRef->talents->get_Count() == 0)
        return Localization::Strings::GetString("IDS_NONE");
    return RulesOf(_info).GetTalentsDescription(_agentRef.Get(), TrainingLevel());
}

// At the highest training level there is nothing further to describe, so the same "none" text is
// used. Otherwise it describes one level up: an agent at training level 3 shows level 4, and one
// without state shows level 2.
ferrox::StringRef AgentsDossierViewModel::ReadTalentsNext() {
    if (!_agentRef->talents || _agentRef->talents->get_Count() == 0 || ReadAtMax())
        return Localization::Strings::GetString("IDS_NONE");
    return RulesOf(_info).GetTalentsDescription(_agentRef.Get(), TrainingLevel() + 1);
}

std::int32_t AgentsDossierViewModel::ReadLevel() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    return agent ? agent->xpLevel : 1;
}

// The highest experience level depends on the training level, so training an agent can raise this
// without its own level changing.
std::int32_t AgentsDossierViewModel::ReadLevelMax() {
    return PlayRules::GetAgentMaxXpLevel(_agentRef.Get(), TrainingLevel());
}

// Experience for the progress bar. If the training level allows level 20 and the agent is at 20,
// this returns the same next-level amount as ReadXpMax, so the bar is full whatever experience is
// stored. Below that it returns the stored experience, and an agent without state has 0.
std::int32_t AgentsDossierViewModel::ReadXp() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    if (!agent)
        return 0;
    const std::int32_t t = PlayRules::GetTrainingLevel(agent.Get());
    // At the top level of its training level the bar shows full.
    if (PlayRules::GetAgentMaxXpLevel(_agentRef.Get(), t) == agent->xpLevel)
        return RulesOf(_info).GetAgentNextLevelXP(_agentRef.Get(), t, agent->xpLevel);
    return agent->xp;
}

// Without state it gives the amount needed from level 1 at training level 1, which together with
// an experience of 0 shows an empty bar.
std::int32_t AgentsDossierViewModel::ReadXpMax() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    if (!agent)
        return RulesOf(_info).GetAgentNextLevelXP(_agentRef.Get(), 1, 1);
    return RulesOf(_info).GetAgentNextLevelXP(
        _agentRef.Get(), PlayRules::GetTrainingLevel(agent.Get()), agent->xpLevel);
}

std::int32_t AgentsDossierViewModel::ReadDefenseCur() {
    return DossierStat(PlayRules::GetAgentStats(_agentRef.Get(), TrainingLevel(), ReadLevel()),
                       CoreStat::Defense);
}
std::int32_t AgentsDossierViewModel::ReadOffenseCur() {
    return DossierStat(PlayRules::GetAgentStats(_agentRef.Get(), TrainingLevel(), ReadLevel()),
                       CoreStat::Offense);
}
// Defense after one more training level at the same experience level: from training level 2 and
// level 15 it asks for the stats of 3 and 15. The result -1 means there is no such value. The
// maximum is tested first so that a fully trained agent logs no warning, and the deltas are tested
// before GetAgentStats because it raises without them.
std::int32_t AgentsDossierViewModel::ReadDefenseNext() {
    if (ReadAtMax() || !HasTrainingDeltas(*_agentRef, TrainingLevel() + 1))
        return -1;
    return DossierStat(PlayRules::GetAgentStats(_agentRef.Get(), TrainingLevel() + 1, ReadLevel()),
                       CoreStat::Defense);
}
// Has the same guard as ReadDefenseNext, so the two next values are either both real or both -1.
std::int32_t AgentsDossierViewModel::ReadOffenseNext() {
    if (ReadAtMax() || !HasTrainingDeltas(*_agentRef, TrainingLevel() + 1))
        return -1;
    return DossierStat(PlayRules::GetAgentStats(_agentRef.Get(), TrainingLevel() + 1, ReadLevel()),
                       CoreStat::Offense);
}

// An agent without state is never at the maximum, so its next-level values are still offered.
bool AgentsDossierViewModel::ReadAtMax() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    return agent && PlayRules::IsAgentAtMaxTrainingLevel(agent.Get());
}
bool AgentsDossierViewModel::ReadNotAtMax() {
    return !ReadAtMax();
}

bool AgentsDossierViewModel::ReadLocked() {
    return !AgentIsUnlockedSafely(RulesOf(_info), _agentRef.Get());
}

// Chosen from the unlock type alone, without asking whether the agent is locked, so it only makes
// sense beside isLocked. A required level of 12 fills "12" into the localized text. Other unlock
// types, and a level that can't be read, end at the plain text at the bottom.
ferrox::StringRef AgentsDossierViewModel::ReadLockReason() {
    switch (_agentRef->unlockType) {
    case AgentUnlockRequirement::MysteryBox:
        return Localization::Strings::GetString("IDS_UNLOCKED-IN-MYSTERY-FOLDER");
    case AgentUnlockRequirement::PlayerLevel:
        // A requirement that reads as no number falls back to the plain text (logged).
        if (std::optional<std::int32_t> level = RequiredPlayerLevel(*_agentRef))
            return Localization::Strings::GetStringFormat("IDS_UNLOCKED_AT_LEVEL_X",
                                                          {std::to_string(*level)});
        break;
    default:
        break;
    }
    return ferrox::NewString("Locked");
}

// Refused for an agent without state, for the current team leader and for an incapacitated agent.
bool AgentsDossierViewModel::ReadCanAssign() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    if (!agent)
        return false;
    PlayRules& rules = RulesOf(_info);
    // The leader is recognized by object identity, which works as long as the rules return the
    // same state object from both lookups.
    return rules.GetActiveTeamLeader().Get() != agent.Get() &&
           !rules.IsAgentIncapacitated(agent.Get());
}

bool AgentsDossierViewModel::ReadLeader() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    return agent && RulesOf(_info).GetActiveTeamLeader().Get() == agent.Get();
}

// All three conditions must hold: the dialog is in buy mode, the agent has no state yet, and it is
// unlocked. An agent already owned is therefore never offered for sale.
bool AgentsDossierViewModel::ReadCanBeBought() {
    return ReadMode() == DossierMode::Buy && !GetAgentState() &&
           AgentIsUnlockedSafely(RulesOf(_info), _agentRef.Get());
}

std::int32_t AgentsDossierViewModel::ReadPrice() {
    return _agentRef->cost_MON;
}

// Reads 0 for an agent without state, for one that is not incapacitated, and for a healing cost
// that contains no money. Other resources in the cost are not reported here.
std::int32_t AgentsDossierViewModel::ReadHealingPrice() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    if (!agent || !ReadCachedIncapacitated())
        return 0;
    std::int32_t money = 0;
    if (auto price = RulesOf(_info).GetHealingResourcesRequired(agent.Get()))
        price->TryGetValue(Resource::Money, &money);
    return money;
}

bool AgentsDossierViewModel::ReadIncapacitated() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    return agent && RulesOf(_info).IsAgentIncapacitated(agent.Get());
}

// Goes through the cached property and not the rules, so the healing price and remaining time
// agree with the incapacitated flag the view shows.
bool AgentsDossierViewModel::ReadCachedIncapacitated() {
    return isIncapacitated()->get_value();
}

// An agent that is not incapacitated, or has no state, gives a zero time span.
System::TimeSpan AgentsDossierViewModel::ReadRemaining() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    if (!agent || !ReadCachedIncapacitated())
        return System::TimeSpan();
    return Seconds(RulesOf(_info).GetIncapacitationActivityRemainingSeconds(agent.Get()));
}

// Builds the keys for the gear list in the order of the agent's bonuses. An agent without bonuses
// gives an empty list, never null.
ferrox::Ref<KeyList> AgentsDossierViewModel::ReadGear() {
    ferrox::Ref<KeyList> keys = KeyList::New();
    if (!_agentRef->gearEffectsRef)
        return keys;
    PlayRules& rules = RulesOf(_info);
    for (const auto& pair : _agentRef->gearEffectsRef->GetKeyValueList()) {
        // A bonus for a gear the game does not have is left out (logged), not shown broken.
        if (!GearNamed(rules, pair.Key)) {
            OndraEngine::Debug::LogWarning(
                ferrox::NewString(("Agents: agent " + _agentRef->id->ToUtf8() +
                                   " has a bonus for unknown gear " +
                                   (pair.Key ? pair.Key->ToUtf8() : std::string("?")))
                                      .c_str())
                    .Get());
            continue;
        }
        ferrox::Ref<DossierGearKey> key = ferrox::New<DossierGearKey>();
        key->gearId = pair.Key;
        key->bonus = pair.Value;
        keys->Add(std::move(key));
    }
    return keys;
}

// The key holds only the id, so the gear is looked up again here. ReadGear has already dropped ids
// without a gear, which is why the result is passed on untested.
ferrox::Ref<IGearViewModel> AgentsDossierViewModel::MakeGear(ferrox::Ref<DossierGearKey> key) {
    return _gearFactory->Invoke(GearNamed(RulesOf(_info), key->gearId), key->bonus);
}

// Joins the four parts of the list: ReadGear supplies the keys, SameGearKey matches new keys to
// old ones, MakeGear builds an item for a new key and DestroyGearItem ends one that is gone. Items
// whose key is unchanged can so outlive a refresh.
ferrox::Ref<DossierGearCollection> AgentsDossierViewModel::gear() {
    return CacheCollection<ferrox::Ref<DossierGearKey>, ferrox::Ref<IGearViewModel>>(
        DossierGearCollection::Query::Create<&AgentsDossierViewModel::ReadGear>(DossierRef(this)),
        DossierGearCollection::Comparer::Static(&SameGearKey),
        DossierGearCollection::Factory::Create<&AgentsDossierViewModel::MakeGear>(DossierRef(this)),
        DossierGearCollection::Remover::Static(&DestroyGearItem));
}

void AgentsDossierViewModel::Close() {
    _close->Invoke();
}

// The local reference is needed because the assign delegate may drop the last outside reference to
// this dialog, and _close is still read from it afterwards.
void AgentsDossierViewModel::Assign() {
    DossierRef keep(this);
    _assign->Invoke();
    _close->Invoke();
}

// Runs as the callback of the confirmation in Buy, possibly long after Buy has returned. The
// purchase is ordered before closing, since closing may end this view model.
void AgentsDossierViewModel::PurchaseNow() {
    DossierRef keep(this);
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_playOrders).PurchaseAgent(_agentRef->id);
    _close->Invoke();
}

// Asks for confirmation and buys nothing itself. The first callback is empty, so on that path the
// dossier stays open and unchanged; the second is PurchaseNow, which orders the purchase and
// closes. The amount asked for is the same field that ReadPrice shows.
void AgentsDossierViewModel::Buy() {
    DossierRef keep(this);
    ferrox::Ref<M::Enums::AnalyticSinkInfo> sink = M::Enums::AnalyticSinkInfo::New();
    sink->itemName = _agentRef->id;
    sink->itemCategory = ferrox::NewString(std::string(M::Enums::ItemCategory::AGENT).c_str());
    // The cast to a reference would throw on a wrong type, but New has already refused such an
    // object.
    dynamic_cast<SpendMoney&>(*_askConfirmation)
        .Invoke(_agentRef->cost_MON, Resource::Money, System::Action<>::Static([] {}),
                System::Action<>::Create<&AgentsDossierViewModel::PurchaseNow>(keep), sink);
}

// Opens the healing dialog first and then closes this one, holding itself alive in between as
// Assign does.
void AgentsDossierViewModel::Heal() {
    DossierRef keep(this);
    _showHealAgent->Invoke();
    _close->Invoke();
}

// Leaves the dossier open, unlike assigning and healing, so the player returns to it after the
// help.
void AgentsDossierViewModel::ShowHelp() {
    _showHelp->Invoke();
}

// Registers the dialog's view classes and then the types of this file, with each abstract type
// ahead of the class built on it. A new runtime class created here with ferrox::New needs its own
// line.
void RegisterAgentsDossierClasses(ferrox::Image& image) {
    RegisterAgentsDossierViewClasses(image);
    ferrox::RegisterClass<DossierGearFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<IGearViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<GearViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<DossierGearKey>(image, kAgentsNamespace);
    ferrox::RegisterClass<IAgentsDossierViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentsDossierViewModel>(image, kAgentsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
