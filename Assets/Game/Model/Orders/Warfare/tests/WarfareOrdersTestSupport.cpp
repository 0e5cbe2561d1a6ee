/*
 * Builds the war that the warfare order tests run on and turns the outcome of a run into plain
 * values they can compare. A WarHost ties one store to both the war world and the order host, so
 * what an order writes there is visible to the test. The helpers then read the targets and the
 * response of the finished run. Class registration gathers the order, rules and probe classes in
 * one call.
 */
#include "WarfareOrdersTestSupport.h"

#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Warfare/Rules/WarfareRules.h"

void RegisterOrdersTestClasses(ferrox::Image& image);
void RegisterWarfareOrdersProbeClasses(ferrox::Image& image);

// The warfare rules' fixtures are shared with their own tests, whose redis classes this
// program does not build.
void RegisterWarfareRedisTestClasses(ferrox::Image&) {}

void RegisterWarfareOrdersTestClasses(ferrox::Image& image) {
    RegisterOrdersTestClasses(image);
    Vorn::Tarnwick::Game::Model::Warfare::Rules::RegisterWarfareRulesClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::Warfare::RegisterWarfareOrderClasses(image);
    RegisterWarfareOrdersProbeClasses(image);
}

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests {

// The world comes first because the host takes its reference, rules and alliances from it. Both
// use the store member, which is declared before them and so outlives them.
WarHost::WarHost(const std::string& gameAttributes, const std::string& extra) {
    war = std::make_unique<WarWorld>(gameAttributes, extra, StoreProvider(store));
    host = std::make_unique<OrderHost>(&store);
    host->SetReference(war->world.player.reference.Get());
    host->SetRequester("p1", war->world.player.rules);
    host->AddAlliance("abc", war->world.alliance).groupSize = 3;
    host->AddAlliance("xyz", war->opponent).groupSize = 3;
}

std::vector<std::string> TargetNames(const HostRun& run) {
    std::vector<std::string> names;
    for (const auto& target : run.targets)
        names.push_back(target.manifest);
    return names;
}

// Failed lookups come back as marker texts, so a wrong index or key shows in the failed comparison
// instead of reading out of range.
std::string Param(const HostRun& run, std::size_t target, const char* key) {
    if (target >= run.targets.size())
        return "<no target>";
    auto& parameters = *run.targets[target].parameters;
    if (!parameters.contains(S(key)))
        return "<absent>";
    ferrox::ObjectRef value = parameters.get(S(key));
    return value ? ferrox::corlib::ObjectToUtf8(value.Get()) : "<null>";
}

std::string Code(ValidationResult result) {
    return Model::Alliances::Tests::Name(result);
}

// A null response or one of another class also gives Passed, so tests check run.validated as well.
ValidationResult CodeOf(const ferrox::Ref<ClientKit::Orders::OrderResponse>& response) {
    auto* validated = dynamic_cast<ValidatedResponse*>(response.Get());
    return validated ? validated->validationResult : ValidationResult::Passed;
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests
