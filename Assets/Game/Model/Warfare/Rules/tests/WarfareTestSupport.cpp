/*
 * Builds a small war between two alliances on one clock, with counters for both bastions and the
 * rules under test on top. Post places soldiers, Launch writes a pending war straight into the
 * alliance state, and Start lets the rules fill the starting counters and sends them. Soldiers
 * have to be posted before Start to be counted. The bastions share one provider, which can be
 * backed by an in-memory store whose content tests inspect.
 */
#include "WarfareTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/State/StateRegistration.h"

#include <map>

void RegisterWarfareRedisTestClasses(ferrox::Image& image);

void RegisterWarfareTestClasses(ferrox::Image& image) {
    Vorn::Tarnwick::Game::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    Vorn::Tarnwick::Game::Model::Warfare::Rules::RegisterWarfareRulesClasses(image);
    Vorn::Tarnwick::Game::Model::State::Testing::RegisterDynamicsStoreClasses(image);
    RegisterWarfareRedisTestClasses(image);
}

namespace Vorn::Tarnwick::Game::Model::Warfare::Tests {

// The two strings change places on the way to the inner world, which takes the extra definitions
// first; both have the same type, so a mix-up would still compile. The parameter provider_ is
// moved from, so the body uses the member.
WarWorld::WarWorld(const std::string& gameAttributes, const std::string& extra,
                   ferrox::Ref<RedisDynamicsProvider> provider_)
    : world(extra, gameAttributes), provider(std::move(provider_)) {
    opponent = AR::AllianceRules::New(nullptr, world.player.reference.Get());
    opponent->SetTimeProvider(world.player.clock.Get());
    opponent->CreateAllianceState(S("xyz"), S("banner2"), Alliances::Terms::RecruitmentStatus::Open,
                                  Alliances::Terms::RecruitmentPolicy::Applications, S("d"),
                                  S("e1"), world.player.rules.Get());
    // Runs once both alliances exist, as it walks both, and leaves Post as the only source of
    // soldiers.
    ClearSoldiers();
    own = BastionDynamics::New(S("abc"), provider);
    opp = BastionDynamics::New(S("xyz"), provider);
    logger = ClientKit::Orders::ServerOrderLogger::New();
    rules = WarfareRules::New(world.alliance, own, world.player.rules, logger.Get(),
                              world.player.reference.Get());
    rules->SetAlliance(true, opponent, opp);
}

// Returns the live soldier state, so tests can edit it directly; edits that touch effects need
// another cache invalidation.
ferrox::Ref<SoldierState> WarWorld::Post(bool opponentSide, const char* playerId,
                                         const char* structureId, bool keycard) {
    AR::AllianceRules& side = opponentSide ? O() : A();
    side.PutSoldierIntoStructure(S(playerId), S(playerId), world.player.rules.Get(),
                                 side.GetStructure(S(structureId)).Get());
    ferrox::Ref<SoldierState> soldier = side.GetSoldier(S(structureId), S(playerId));
    soldier->hasKeycard = keycard;
    side.InvalidateEffectsCache();
    return soldier;
}

void WarWorld::ClearSoldiers() {
    for (AR::AllianceRules* side : {world.alliance.Get(), opponent.Get()})
        for (const auto& structure : *side->GetStructures())
            structure->soldiers->Clear();
}

void WarWorld::Launch() {
    auto war = A().GetWarState();
    if (!war) {
        war = ferrox::New<WarState>();
        A().GetState()->currentWar = war;
    }
    A().SetWarTimeslots(Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New(),
                        TimeGrid::Debug_Mode);
    // The slot starts at the current time instead of on a grid boundary, and its index and
    // reference keep their defaults.
    auto slot = ferrox::New<TimeSlotState>();
    slot->grid = TimeGrid::Debug_Mode;
    slot->timeStamp = world.player.clock->now;
    slot->starting = world.player.clock->now;
    slot->ending = slot->starting.AddMinutes(WarfareRules::INTERVAL);
    war->launchedWar = slot;
    war->warResult = AllianceWarResult::Pending;
    war->opponentId = S("xyz");
    war->opponentDisplayName = S("The Other");
}

void WarWorld::Start() {
    rules->ApplyBastionState(false);
    rules->ApplyBastionState(true);
    // With the shared provider this first call already carries both bastions' queued values.
    own->PacketSetValues();
    opp->PacketSetValues();
}

std::vector<std::string> WarWorld::Log() {
    std::vector<std::string> lines;
    for (const auto& line : *logger->GetLogEntries())
        lines.push_back(U(line));
    return lines;
}

// The executor gets the store's address, not a copy, so the store must outlive the provider.
ferrox::Ref<RedisDynamicsProvider> StoreProvider(MemoryDynamicsStore& store) {
    auto executor = StoreOperationExecutor::New(&store);
    return RedisDynamicsProvider::New(executor, executor->factory());
}

// Sorting by key makes the text independent of the dictionary's order, for example
// "a=<null>;b=2;". A null map gives the same empty text as an empty one.
std::string Sorted(const ::Vorn::ClientKit::Reference::StringMap& values) {
    std::map<std::string, std::string> sorted;
    if (values)
        for (auto pair : *values)
            sorted[U(pair.Key)] = pair.Value ? U(pair.Value) : "<null>";
    std::string text;
    for (const auto& [key, value] : sorted)
        text += key + "=" + value + ";";
    return text;
}

} // namespace Vorn::Tarnwick::Game::Model::Warfare::Tests
