/*
 * Fills a script image with the game model's classes through one call, RegisterModelClasses.
 * Enumerations and analytic classes go in first, then the reference classes one at a time, then
 * the effect and push groups through functions of their own. A local macro turns a sub-namespace
 * and a class name into one ferrox::RegisterClass call, so the C++ namespace and the registered
 * name cannot drift apart. The list is a fixed sequence without conditions, and its order matters,
 * because a class may build on one registered above it.
 */
#include "Game/Model/ModelRegistration.h"

#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Enums/EnumRegistration.h"
#include "Game/Model/Pushes/GamePushes.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Economy/UpsellRef.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Game/ScreenRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Gear/TeamSlotRef.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Leaderboards/LeaderboardRef.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/Player/PlayerLevelupRef.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/Reference/Talents/TalentRef.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model {

// Nothing here remembers that it has run, so it is up to the caller how often the classes are
// registered into `image`.
void RegisterModelClasses(ferrox::Image& image) {
    RegisterModelEnums(image);
    Enums::RegisterAnalyticClasses(image);
    // The trailing dot is part of the prefix: in("Pve") appends straight to it and gives
    // "Vorn.Tarnwick.Game.Model.Reference.Pve".
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Reference.";
    // Returns a fresh string each time. The temporary lives to the end of the statement that uses
    // it, so its c_str() pointer holds for the whole RegisterClass call.
    auto in = [&](const char* sub) { return std::string(ns) + sub; };
// Sub_ is used twice, as a C++ namespace and as text: (Gear, GearRef) registers
// Reference::Gear::GearRef under a name ending in "Reference.Gear". The macro brings its own
// semicolon, so the lines below end without one. A class outside Reference cannot go through it.
#define VORN_REGISTER(Sub_, Class_)                                                                \
    ferrox::RegisterClass<Reference::Sub_::Class_>(image, in(#Sub_).c_str());
    // In the order of the class tree: parents before children.
    VORN_REGISTER(Game, GameRef)
    VORN_REGISTER(Game, BannerRef)
    VORN_REGISTER(Game, HelpSectionRef)
    VORN_REGISTER(Game, HelpTextRef)
    VORN_REGISTER(Items, ItemRef)
    VORN_REGISTER(Items, StoreItemRef)
    VORN_REGISTER(Items, IAPRef)
    VORN_REGISTER(Items, RecombinatorRef)
    VORN_REGISTER(Prizes, PrizeRef)
    VORN_REGISTER(Prizes, MysteryBoxRef)
    VORN_REGISTER(Prizes, RewardRef)
    VORN_REGISTER(Prizes, RewardInfo)
    VORN_REGISTER(Items, PackageItemRef)
    VORN_REGISTER(Items, StoreItemBundleRef)
    VORN_REGISTER(Economy, UpsellRef)
    VORN_REGISTER(Agents, AgentRef)
    VORN_REGISTER(Agents, AgentUpsellRef)
    VORN_REGISTER(Agents, AgentRarityRef)
    VORN_REGISTER(Agents, AgentLevelRef)
    VORN_REGISTER(Gear, GearRef)
    VORN_REGISTER(Gear, GearUpsellRef)
    VORN_REGISTER(Player, PlayerLevelupRef)
    VORN_REGISTER(Effects, EffectRef)
    VORN_REGISTER(Effects, EffectTargetRef)
    VORN_REGISTER(Talents, TalentRef)
    VORN_REGISTER(Agents, AgentTalentRef)
    VORN_REGISTER(Agents, AgentTalentSetRef)
    VORN_REGISTER(Agents, AgentGearBonusRef)
    VORN_REGISTER(Gear, TeamSlotRef)
    VORN_REGISTER(Pve, PveMissionRef)
    VORN_REGISTER(Pve, NarrativeThemeRef)
    VORN_REGISTER(Pve, StatusUpdateRef)
    VORN_REGISTER(Pve, PveDialogRef)
    VORN_REGISTER(Pve, PveDialogPhraseRef)
    VORN_REGISTER(Pve, PveDialogActorRef)
    VORN_REGISTER(Pve, SecretOperationRef)
    VORN_REGISTER(Pve, PveRequirement)
    VORN_REGISTER(Pve, PveStatusUpdate)
    VORN_REGISTER(Pve, PveStep)
    VORN_REGISTER(Pve, PveStepOutcome)
    VORN_REGISTER(World, LocationRef)
    VORN_REGISTER(Missions, TargetRef)
    VORN_REGISTER(Objectives, ObjectiveRef)
    VORN_REGISTER(Assignments, ActionMovieRef)
    VORN_REGISTER(PlayerClasses, PlayerClassRef)
    VORN_REGISTER(PlayerClasses, PlayerClassAbilityRef)
    VORN_REGISTER(PlayerClasses, PlayerClassAbilityUpgradeRef)
    VORN_REGISTER(PlayerClasses, PlayerClassLevelRef)
    VORN_REGISTER(Factions, FactionRef)
    VORN_REGISTER(Facilities, FacilityRef)
    VORN_REGISTER(Facilities, FacilityUpgradeRef)
    VORN_REGISTER(Pvp, BotGameRef)
    VORN_REGISTER(Pvp, InfluenceRankRef)
    VORN_REGISTER(Pvp, PvpExecutionRef)
    VORN_REGISTER(Pvp, PvpRewardRef)
    VORN_REGISTER(Alliances, SeasonRef)
    VORN_REGISTER(Alliances, SeasonRewardRef)
    VORN_REGISTER(Alliances, AWLeagueRef)
    VORN_REGISTER(Alliances, AllianceRewardRef)
    VORN_REGISTER(Alliances, AllianceBannerRef)
    ferrox::RegisterClass<State::Leaderboards::LeaderboardReward>(
        image, "Vorn.Tarnwick.Game.Model.State.Leaderboards");
    // LeaderboardReward, just above, is a State class, so its namespace is spelled out by hand. If
    // it ever moves, the C++ type and the string have to be changed together.
    VORN_REGISTER(Leaderboards, LeaderboardRef)
    VORN_REGISTER(Infusions, InfusionRef)
    VORN_REGISTER(Infusions, InfusionStageRef)
    VORN_REGISTER(Infusions, InfusionTargetRef)
#undef VORN_REGISTER
    Effects::RegisterEffectClasses(image);
    // Effects and pushes come after the whole list, so the reference classes are already in the
    // image by then.
    Pushes::RegisterPushClasses(image);
}

} // namespace Vorn::Tarnwick::Game::Model
