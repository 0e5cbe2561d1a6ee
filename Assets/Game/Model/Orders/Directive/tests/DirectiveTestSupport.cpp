/*
 * Builds the client that the directive order tests run orders through, and the texts they compare.
 * A Client owns a rules world, and its executor draws pipelines from the steps factory bound to
 * that world's reference data and rules, so running an order changes that world. ArgsJson cuts the
 * arguments out of an order's JSON, while StateJson writes a whole state, so two worlds can be
 * compared as strings.
 */
#include "DirectiveTestSupport.h"

#include "ClientKit/Orders/Pipeline.h"
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Rules/State/PlayState.h"

void RegisterOrdersTestClasses(ferrox::Image& image);

// Everything the order tests register, then this library's orders.
void RegisterDirectiveOrdersTestClasses(ferrox::Image& image) {
    RegisterOrdersTestClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::RegisterDirectiveOrderClasses(image);
}

namespace Vorn::Tarnwick::Game::Orders::Tests {

using ClientKit::Orders::OrderExecutorImpl;
using ClientKit::Orders::PipelineBuilderImpl;
using ClientKit::Orders::PipelineFactory;

// The world is built in the initializer list because the steps below need its reference data and
// rules.
Client::Client(const std::string& records) : world(records) {
    steps = PipelineStepsFactoryImpl::New({}, world.reference.Get(), world.rules, S("player-42"));
    executor = OrderExecutorImpl::New(
        PipelineFactory::Bind(
            steps,
            [](PipelineStepsFactoryImpl* factory) {
                // Each call wraps the raw factory pointer in a new Ref and gives it to a new
                // builder.
                return ferrox::Ref<System::Object>(
                    PipelineBuilderImpl::New(ferrox::Ref<PipelineStepsFactoryImpl>(factory)).Get());
            }),
        {}, steps, ferrox::New<TargetsFactoryImpl>());
}

std::string ArgsJson(const std::string& orderJson) {
    // The first match counts, so an earlier member with this name would be taken instead.
    const std::string key = "\"args\":";
    const std::size_t at = orderJson.find(key);
    if (at == std::string::npos)
        return "";
    // The args object: up to its matching brace (texts in the tests hold no braces).
    std::size_t i = at + key.size();
    if (orderJson.compare(i, 4, "null") == 0)
        return "null";
    int depth = 0;
    const std::size_t start = i;
    // For {"cheat":{"addHC":1}} the depth runs 1, 2, 1, 0 and the loop stops on the last brace,
    // which the +1 below includes.
    for (; i < orderJson.size(); ++i) {
        if (orderJson[i] == '{')
            ++depth;
        else if (orderJson[i] == '}' && --depth == 0)
            break;
    }
    return orderJson.substr(start, i - start + 1);
}

std::string StateJson(World& world) {
    return ToJsonText(world.state.Get());
}

std::string DirectiveRecords() {
    // The records have no enclosing element, so a test can append more, as in DirectiveRecords() +
    // TimedRecords().
    return R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentLevelRef" id="l1" xpLevel="1" xp="0"/>
    <r refClass="AgentLevelRef" id="l2" xpLevel="2" xp="100"/>
    <r refClass="AgentRef" id="cheap" cost_MON="30" isInShop="true" rate_OFF="2" rate_DEF="1" tDelta_O="1:5,2:3" tDelta_D="1:4,2:2"/>
    <r refClass="AgentRef" id="spare" cost_MON="30" isInShop="true" rate_OFF="2" rate_DEF="1" tDelta_O="1:5,2:3" tDelta_D="1:4,2:2"/>
    <r refClass="AgentRef" id="gold" tDelta_O="1:0" tDelta_D="1:0" cost_HC="5" cost_MON="50" isInShop="true" unlockType="PlayerLevel" unlockValue="3"/>
    <r refClass="FacilityRef" id="mine" effectIds="" facilityType="Income" tag="mine"/>
    <r refClass="FacilityUpgradeRef" id="mine1" tag="mine" level="1" upgCost="20" incomePerHour="90"/>
    <r refClass="FacilityUpgradeRef" id="mine2" tag="mine" level="2" upgCost="20" incomePerHour="120"/>
    <r refClass="GearRef" id="knife" priceSC="5" priceHC="0" purchaseDurationSec="60"/>
    <r refClass="GearRef" id="vest" priceSC="3" priceHC="0" purchaseDurationSec="120"/>
)";
}

} // namespace Vorn::Tarnwick::Game::Orders::Tests
