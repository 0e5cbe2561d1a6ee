/*
 * Supplies a small set of reference records and the starting holdings that go with them, so that
 * tests of timed work can both start jobs and be refused them. The records must be in the world
 * before the arming step, which looks one of their items up by id. The amounts are matched: the
 * holdings cover some prices and fall short of others.
 */
#include "TimedWorkTestSupport.h"

#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/TutorialState.h"

namespace Vorn::Tarnwick::Game::Orders::Tests {

std::string TimedRecords() {
    // A job of 3600 seconds sits at the top of the time bracket, which is why it meets maxHC.
    // Ability ab has a record for level 1 only, so deep1, which asks for level 2, stays locked.
    return R"(<r refClass="UpsellRef" id="time" resource="Time" minValue="0" maxValue="3600" minHC="1" maxHC="60"/>
    <r refClass="FacilityRef" id="lab" effectIds="" facilityType="Bonus" tag="lab"/>
    <r refClass="FacilityUpgradeRef" id="lab1" tag="lab" level="1" upgCost="10" upgTime="3600"/>
    <r refClass="FacilityUpgradeRef" id="lab2" tag="lab" level="2" upgCost="10" upgTime="3600"/>
    <r refClass="FacilityUpgradeRef" id="lab3" tag="lab" level="3" upgCost="10" upgTime="3600"/>
    <r refClass="FacilityRef" id="vault" effectIds="" facilityType="Bonus" tag="vault"/>
    <r refClass="FacilityUpgradeRef" id="vault1" tag="vault" level="1" upgCost="10" upgReqPlayerLevel="30"/>
    <r refClass="FacilityRef" id="costly" effectIds="" facilityType="Bonus" tag="costly"/>
    <r refClass="FacilityUpgradeRef" id="costly1" tag="costly" level="1" upgCost="1000000"/>
    <r refClass="ItemRef" id="bolt"/>
    <r refClass="ItemRef" id="scope" isCraftable="true" ingredientIds="bolt:1" craftDuration="3600"/>
    <r refClass="ItemRef" id="lens" isCraftable="true" ingredientIds="bolt:5" craftDuration="60"/>
    <r refClass="GearRef" id="rifle" priceSC="10" priceHC="0" purchaseDurationSec="3600"/>
    <r refClass="PlayerClassAbilityRef" id="ab" classTags="a" isActiveAbility="true"/>
    <r refClass="PlayerClassAbilityUpgradeRef" id="ab1" abilityId="ab" abilityLevel="1" costCF="4" duration="3600"/>
    <r refClass="PlayerClassAbilityRef" id="deep" classTags="a"/>
    <r refClass="PlayerClassAbilityUpgradeRef" id="deep1" abilityId="deep" abilityLevel="1" costCF="1" upgReqAbilityId="ab" upgReqAbilityAtLevel="2"/>
)";
}

void ArmTimed(World& world) {
    using Model::Enums::Resource;
    // 100 money covers the three lab levels at 10 each but not costly1 at 1000000.
    world.state->resources->set_Item(Resource::Money, 100);
    world.state->resources->set_Item(Resource::CF, 10);
    // One bolt is enough for a scope and too few for a lens.
    world.rules->AddItemToInventory(world.Get<Model::Reference::Items::ItemRef>("bolt"), 1,
                                    nullptr);
    world.state->tutorialState->currentStep = Model::Tutorial::Enums::TutorialStep::Goals;
}

} // namespace Vorn::Tarnwick::Game::Orders::Tests
