// The engine core: construction, binding, the state-changed and list events with their
// deferral, the clock, the seed provider, names.
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PveRules.h"
#include "Game/Rules/PlayRules/PvpRules.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Rules {

FERROX_DESCRIBE(PlayRulesSeedProvider) {
    // Names the interface in the runtime's class description, beside the C++ base list in the
    // header.
    builder.AddInterface(ferrox::ClassOf<Effects::ISeedProvider>());
}
FERROX_DESCRIBE(AgentStat) {}
FERROX_DESCRIBE(TutorialRules) {}
FERROX_DESCRIBE(ITutorialSteps) {}
FERROX_DESCRIBE(AllianceRules) {}
FERROX_DESCRIBE(PlayRules) {
    builder.AddInterface(ferrox::ClassOf<IPlayInfo>());
}

// Holds the engine weakly: the engine owns the effect rules this provider is made for, so a strong
// reference back could keep both alive for good.
ferrox::Ref<PlayRulesSeedProvider> PlayRulesSeedProvider::New(PlayRules* rules, bool serverOnly) {
    ferrox::Ref<PlayRulesSeedProvider> provider = ferrox::New<PlayRulesSeedProvider>();
    provider->m_Rules = ferrox::WeakRef<PlayRules>(rules);
    provider->m_ServerOnly = serverOnly;
    return provider;
}

// Draws a seed by returning the stored value and leaving the next one in the state: with 41
// stored, the caller gets 41 and the state holds 42. The state is looked up at each draw, so a
// newly bound one is followed. A state must be bound first.
std::int32_t PlayRulesSeedProvider::NextSeed() {
    ferrox::Ref<PlayRules> rules = m_Rules.Lock();
    ferrox::Ref<PlayState> state = rules->GetPlayState();
    // Bound by reference so that the advance below is written into the state itself, keeping the
    // two seed sequences independent.
    std::int32_t& field = m_ServerOnly ? state->seedServerOnly : state->seed;
    const std::int32_t seed = field;
    // Seeds wrap at the integer's end rather than overflowing.
    field = static_cast<std::int32_t>(static_cast<std::uint32_t>(field) + 1u);
    return seed;
}

void TutorialRules::SetAllianceRules(const ferrox::Ref<AllianceRules>& alliance) {
    m_Alliance = ferrox::WeakRef<AllianceRules>(alliance.Get());
}

// Builds an engine with its effect and tutorial rules but no player state. AssignGame or
// AssignPlayState must bind one before any operation that reaches S().
ferrox::Ref<PlayRules> PlayRules::New(ferrox::Ref<R::Game::GameRef> cfg,
                                      ClientKit::Reference::IReference* reference,
                                      ClientKit::Common::ITimeProvider* timeProvider,
                                      ferrox::Ref<System::Action<>> onTutorialEnd) {
    ferrox::Ref<PlayRules> rules = ferrox::New<PlayRules>();
    rules->cfg = std::move(cfg);
    rules->reference = reference;
    // The cast goes from the interface to the script object behind it, which is what can be held;
    // the raw interface pointer owns nothing.
    rules->_referenceObject = ferrox::ObjectRef(dynamic_cast<System::Object*>(reference));
    rules->effectRules =
        Effects::EffectRules::New(reference, PlayRulesSeedProvider::New(rules.Get(), false).Get());
    rules->tutorialRules = ferrox::New<TutorialRules>();
    rules->tutorialRules->playRules = ferrox::WeakRef<PlayRules>(rules.Get());
    rules->tutorialRules->onTutorialEnd = std::move(onTutorialEnd);
    rules->timeProvider = timeProvider;
    rules->_timeProviderObject = ferrox::ObjectRef(dynamic_cast<System::Object*>(timeProvider));
    return rules;
}

// Accepts an empty state, in which case the tutorial set-up is skipped. Unlike AssignPlayState, it
// adds no influence entry and raises no event.
void PlayRules::AssignGame(ferrox::Ref<R::Game::GameRef> newCfg, ferrox::Ref<PlayState> newState) {
    cfg = std::move(newCfg);
    state = std::move(newState);
    if (state)
        tutorialRules->Setup();
}

// Binds a state that must not be empty, since its stats are read right after the tutorial set-up.
// Listeners are told last, when the influence entry is in place.
void PlayRules::AssignPlayState(ferrox::Ref<PlayState> newState) {
    state = std::move(newState);
    tutorialRules->Setup();
    PlayState& s = S();
    // A state without influence starts at 0 with the largest 32-bit value as maximum, so the
    // maximum sets no practical cap. An existing entry keeps both its values.
    if (!s.curStats->ContainsKey(CoreStat::Influence)) {
        s.curStats->set_Item(CoreStat::Influence, 0);
        s.maxStats->set_Item(CoreStat::Influence, 2147483647);
    }
    ThrowEvent();
}

void PlayRules::AssignAlliance(ferrox::Ref<AllianceRules> newAlliance) {
    alliance = std::move(newAlliance);
    // Passes the member, because the parameter was emptied by the move above. The tutorial rules
    // keep only a weak reference; the engine's own keeps the alliance alive.
    tutorialRules->SetAllianceRules(alliance);
    ThrowEvent();
}

System::DateTime PlayRules::DateTimeUtcNow() {
    if (!timeProvider)
        ferrox::RaiseNullReference();
    return timeProvider->GetUtcTime();
}

PlayState& PlayRules::S() {
    return *state;
}

R::Game::GameRef& PlayRules::Cfg() {
    return *cfg;
}

// ---- Names ----

bool PlayRules::ValidateNickname(const ferrox::StringRef& nickname) {
    // Empty and absent names are refused before the configuration is read. Both length limits are
    // inclusive.
    if (!nickname || nickname->GetLength() == 0)
        return false;
    const std::int32_t length = nickname->GetLength();
    if (length < Cfg().minNicknameLength || length > Cfg().maxNicknameLength)
        return false;
    const std::u16string_view text = nickname->View();
    const auto letter = [](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The first character must be an ASCII letter: "Ace_7" passes this scan, while "7Ace" and
        // "_Ace" stop here. Accented letters are refused at any position.
        if (i == 0 && !letter(c))
            return false;
        if (!letter(c) && !(c >= u'0' && c <= u'9') && c != u'_')
            return false;
    }
    return true;
}

std::int32_t PlayRules::GetMaxNicknameLength() {
    return Cfg().maxNicknameLength;
}

// Stores the name as given; ValidateNickname is not called here, so checking is up to the caller.
void PlayRules::ChangeNickname(ferrox::StringRef nickname) {
    S().nickname = std::move(nickname);
    ThrowEvent();
}

void PlayRules::ChangeMotto(ferrox::StringRef motto) {
    S().motto = std::move(motto);
    ThrowEvent();
}

std::int32_t PlayRules::GetPlayerLevel() {
    return S().playerLevel;
}

std::int32_t PlayRules::GetPlayerBattleRank() {
    return S().battleRank;
}

// ---- Events ----

void PlayRules::add_OnSomeStateChanged(const ferrox::Ref<StateChangedHandler>& handler) {
    _onSomeStateChanged.Add(handler);
}

void PlayRules::remove_OnSomeStateChanged(const ferrox::Ref<StateChangedHandler>& handler) {
    _onSomeStateChanged.Remove(handler);
}

void PlayRules::ThrowEvent() {
    // Deferral is tested first, so a deferred raise is only counted and the effects cache stays
    // until RaiseDefferedEvents.
    if (_deferedEventRaising) {
        ++_defferedEvents;
        return;
    }
    InvalidateEffectsCache();
    if (_raiseOnceDepth > 0) {
        _raiseOncePending = true;
        return;
    }
    ThrowEvent(_onSomeStateChanged);
}

void PlayRules::EndRaisingOnce() {
    // Only the outermost change raises: when a nested one ends, the depth goes from 2 to 1 and the
    // pending flag is left for the outer one.
    if (--_raiseOnceDepth > 0 || !_raiseOncePending)
        return;
    // Cleared before the handlers run, so a compound change started by a handler begins with its
    // own flag.
    _raiseOncePending = false;
    // The cache was cleared at each write; the raise itself is what waited.
    if (_deferedEventRaising) {
        // However many writes the change made, it adds one to the deferred count.
        ++_defferedEvents;
        return;
    }
    ThrowEvent(_onSomeStateChanged);
}

// Goes from general to specific: state changed, some list changed, then the list named by the
// type. These raises go straight to the handlers, past deferral and RaisingOnce, and do not clear
// the effects cache.
void PlayRules::ThrowEvent(EventListType type) {
    ThrowEvent(_onSomeStateChanged);
    ThrowEvent(m_OnSomeListChanged);
    switch (type) {
    case EventListType::Agents:
        ThrowEvent(m_OnAgentsListChanged);
        break;
    case EventListType::Contacts:
        ThrowEvent(m_OnContactsListChanged);
        break;
    case EventListType::GearRecipies:
        ThrowEvent(m_OnGearRecipiesListChanged);
        break;
    case EventListType::GearOwned:
        ThrowEvent(m_OnGearOwnedListChanged);
        break;
    case EventListType::Schematics:
        ThrowEvent(m_OnSchematicsListChanged);
        break;
    case EventListType::Operatives:
        ThrowEvent(m_OnOperativesListChanged);
        break;
    case EventListType::Inventory:
        ThrowEvent(m_OnInventoryListChanged);
        break;
    case EventListType::Structures:
        ThrowEvent(m_OnStructuresListChanged);
        break;
    case EventListType::Missions:
        ThrowEvent(m_OnMissionsListChanged);
        break;
    }
}

// Tells the state listeners at once and keeps the effects cache, unlike the plain ThrowEvent().
void PlayRules::ThrowResourceChangeEvent() {
    ThrowEvent(_onSomeStateChanged);
}

// Sets a flag, not a depth: after two calls, a single RaiseDefferedEvents still ends the deferral.
// Returns the engine so that calls can be chained.
PlayRules* PlayRules::EnableDefferentEventRaising() {
    _deferedEventRaising = true;
    return this;
}

void PlayRules::RaiseDefferedEvents() {
    // Must be cleared before the raise, or ThrowEvent() would count it again instead of making it.
    _deferedEventRaising = false;
    // Several deferred events become one: a count of 3 gives a single ThrowEvent(), and 0 gives
    // none. Inside RaisingOnce that raise still waits for the change to end.
    if (_defferedEvents > 0)
        ThrowEvent();
    _defferedEvents = 0;
}

void RegisterPlayRulesClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Rules";
    ferrox::RegisterClass<PlayRulesSeedProvider>(image, ns);
    ferrox::RegisterClass<AgentStat>(image, ns);
    ferrox::RegisterClass<TutorialRules>(image, ns);
    ferrox::RegisterClass<AllianceRules>(image, ns);
    ferrox::RegisterClass<PlayRules>(image, ns);
    RegisterPveRulesClasses(image);
    RegisterPvpRulesClasses(image);
#ifdef TARNWICK_CHEATS
    RegisterCheatClasses(image);
#endif
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
