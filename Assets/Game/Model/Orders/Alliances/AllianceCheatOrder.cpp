// The alliance cheat order: in builds with cheats only, and for the alliance's leader only.
#include "Game/Model/Orders/Alliances/AllianceOrderDescribe.h"

#ifdef TARNWICK_CHEATS

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances {

VORN_ALLIANCE_ORDER_DESCRIBE(AllianceCheatOrder, VORN_ALLIANCECHEATORDER_ARGS, ,
                             VORN_MY_ALLIANCE_INTERFACE)

void AllianceCheatOrder::BuildSteps(PipelineBuilder& pipeline,
                                    AbstractPipelineStepsFactory& factory) {
    using My = ::MyAllianceStateManifest::Parameters;
    using Ally = ::AllyStateManifest::Parameters;
    Step(pipeline, factory, ferrox::ClassOf<::RequesterStateManifest>(), {},
         [this](const ContextRef& c) {
             states.requesterPlayerId = ::RequesterStateManifest::Context::GetPlayerId(c);
             states.playerRules = ::RequesterStateManifest::Context::GetRules(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::MyAllianceStateManifest>(),
         {{My::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {My::GroupId, [this] { return Value(args->allianceId); }}},
         [this](const ContextRef& c) {
             states.requesterAllianceRules = ::MyAllianceStateManifest::Context::GetRules(c);
             // The ally lookup in the next step is keyed by this name as read back, not by
             // args->allianceId, so the two steps cannot swap places.
             states.allianceId = ::MyAllianceStateManifest::Context::GetGroupName(c);
         });
    Step(pipeline, factory, ferrox::ClassOf<::AllyStateManifest>(),
         {{Ally::PlayerId, [this] { return Value(states.requesterPlayerId); }},
          {Ally::GroupId, [this] { return Value(states.allianceId); }}},
         [this](const ContextRef& c) {
             states.requesterAllyState = ::AllyStateManifest::Context::GetState(c);
         });
}

// Execute dereferences requesterAllianceRules and relies on the test made here. A missing ally
// record gives RequesterIsNotInAlliance, while a member of another rank than Leader gets
// InvalidArgs.
bool AllianceCheatOrder::Validate() {
    if (NamesAnotherAlliance())
        return Refuse(ValidationResult::RequesterIsNotInAlliance);
    if (!states.requesterAllianceRules)
        return Refuse(ValidationResult::AllianceDoesNotExist);
    // Only the alliance's leader may change its figures.
    if (!states.requesterAllyState)
        return Refuse(ValidationResult::RequesterIsNotInAlliance);
    if (states.requesterAllyState->rank != AllyRank::Leader)
        return Refuse(ValidationResult::InvalidArgs);
    return Refuse(ValidationResult::Passed);
}

void AllianceCheatOrder::Execute() {
    AllianceRules& alliance = *states.requesterAllianceRules;
    // The zero flag wins over the amount: with awZeroBP set and awBP at 500, the 500 is ignored.
    // With the flag unset and awBP at 0, neither call is made.
    if (args->awZeroBP)
        alliance.CheatZeroBattlePoints();
    else if (args->awBP != 0)
        alliance.CheatBattlePoints(args->awBP);
    // Funds follow the same rule on their own, so one order can zero the points and still pass an
    // amount of funds.
    if (args->awZeroAF)
        alliance.CheatZeroFunds();
    else if (args->awAF != 0)
        alliance.CheatFunds(args->awAF);
    // There is no zero test here: CheatELO is called with whatever awELO holds, 0 included.
    alliance.CheatELO(args->awELO);
    if (args->awCheatSeason)
        alliance.CheatSeason();
}

// The order registers no targets of its own; Execute works on the alliance's rules directly.
void AllianceCheatOrder::RegisterOwnTargets(TargetsRegister&, AbstractTargetsFactory&) {}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances

#endif
