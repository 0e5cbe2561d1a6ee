/*
 * Stores integers, floats and strings through the engine's PlayerPrefs and raises OnChanged once
 * after each write that succeeds. Reads go straight to the engine and raise nothing. On top of
 * this sits a one-time pass that marks what a new player can already use as seen, writing 1 under
 * each entity's id through SetInt, so listeners hear of every mark. A marker key in the same store
 * keeps that pass from running again until DeleteAll removes it.
 */
#include "Services/Prefs/PlayerPrefsWrapper.h"

#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "engine-api/Prefs/PlayerPrefs.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Services {

namespace {

using OndraEngine::PlayerPrefs;

} // namespace

FERROX_DESCRIBE(PlayerPrefsWrapper) {
    builder.AddInterface(ferrox::ClassOf<IPlayerPrefsWrapper>());
    VORN_PLAYERPREFSWRAPPER_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<PlayerPrefsWrapper> PlayerPrefsWrapper::New() {
    return ferrox::New<PlayerPrefsWrapper>();
}

void PlayerPrefsWrapper::add_OnChanged(ferrox::Ref<PrefsChangedHandler> value) {
    OnChanged = ferrox::corlib::Combine(OnChanged, value);
}

void PlayerPrefsWrapper::remove_OnChanged(ferrox::Ref<PrefsChangedHandler> value) {
    OnChanged = ferrox::corlib::Remove(OnChanged, value);
}

// Works on a local reference, so the handler list stays alive while it is being invoked even if a
// handler unsubscribes and replaces OnChanged. With no subscriber it does nothing.
void PlayerPrefsWrapper::RaiseChanged() {
    if (ferrox::Ref<PrefsChangedHandler> handlers = OnChanged)
        handlers->Invoke();
}

// An absent key reads as 0 and can't be told apart from a stored 0.
std::int32_t PlayerPrefsWrapper::GetInt(ferrox::StringRef key) {
    return PlayerPrefs::GetInt(key.Get(), 0);
}

void PlayerPrefsWrapper::SetInt(ferrox::StringRef key, std::int32_t value) {
    PlayerPrefs::SetInt(key.Get(), value);
    RaiseChanged();
}

// An absent key counts as 0. With 3 stored, a delta of -1 stores and returns 2. A delta of 0 still
// writes and raises the event.
std::int32_t PlayerPrefsWrapper::AddDelta(ferrox::StringRef key, std::int32_t delta) {
    const std::int32_t value = PlayerPrefs::GetInt(key.Get(), 0) + delta;
    PlayerPrefs::SetInt(key.Get(), value);
    RaiseChanged();
    return value;
}

float PlayerPrefsWrapper::GetFloat(ferrox::StringRef key) {
    return PlayerPrefs::GetFloat(key.Get(), 0.0f);
}

void PlayerPrefsWrapper::SetFloat(ferrox::StringRef key, float value) {
    PlayerPrefs::SetFloat(key.Get(), value);
    RaiseChanged();
}

// Also removes the default inventory marker, so the next marking pass runs in full.
void PlayerPrefsWrapper::DeleteAll() {
    PlayerPrefs::DeleteAll();
    RaiseChanged();
}

void PlayerPrefsWrapper::SetString(ferrox::StringRef key, ferrox::StringRef value) {
    PlayerPrefs::SetString(key.Get(), value.Get());
    RaiseChanged();
}

// An absent key gives null, unlike the numeric reads, so callers must check for it.
ferrox::StringRef PlayerPrefsWrapper::GetString(ferrox::StringRef key) {
    return PlayerPrefs::GetString(key.Get(), nullptr);
}

void PlayerPrefsWrapper::MarkDefaultPlayerInventoryAsShown(ferrox::Ref<System::Object> playInfo) {
    // The lists are the play rules' own (the query interface they implement has not grown to
    // them).
    auto* rules = dynamic_cast<Game::Model::Rules::PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::Throw<System::ArgumentException>(
            "Marking the default inventory needs the play rules");
    const ferrox::StringRef marked = ferrox::NewString(kDefaultInventoryMarked);
    if (GetInt(marked) != 0)
        return;
    // Written before the entities: each later SetInt raises OnChanged, and a handler that called
    // back into this method would return at the check above.
    SetInt(marked, 1);
    // The null check here covers owned gear and an agent's agentRef, which the loops pass on
    // unchecked.
    auto seen = [this](const auto& entity) {
        if (entity)
            SetInt(entity->id, 1);
    };
    for (const auto& item : rules->GetAllCraftableItems(false))
        if (item && !rules->IsItemLockedForCrafting(item.Get()))
            seen(item);
    for (const auto& gear : rules->GetGear())
        if (gear && !rules->GearIsLocked(gear.Get()))
            seen(gear);
    for (const auto& gear : rules->GetOwnedGear())
        seen(gear);
    for (const auto& agent : rules->GetAgentsForPurchase())
        if (agent && rules->AgentIsUnlocked(agent.Get()))
            seen(agent);
    if (auto agents = rules->GetAgents())
        for (const auto& agent : *agents)
            if (agent)
                seen(agent->agentRef);
    for (const auto& facility : rules->GetAllFacilities()) {
        if (!facility)
            continue;
        // A facility the player has counts as seen whatever its upgrades; one not yet there counts
        // only if its next upgrade exists and is unlocked.
        if (rules->FindFacility(facility.Get())) {
            seen(facility);
            continue;
        }
        auto upgrade = rules->FindNextUpgrade(facility.Get());
        if (upgrade && rules->IsUpgradeUnlocked(upgrade.Get()))
            seen(facility);
    }
    for (const auto& box : rules->GetAllMysteryBoxesInStore())
        if (box && !rules->IsMysteryBoxLockedForPurchase(box.Get()))
            seen(box);
}

void RegisterPlayerPrefsWrapperClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PlayerPrefsWrapper>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
