// Forward declarations of every reference entity class, so that family headers can hold typed
// references to each other without including each other.
#pragma once

#include "ClientKit/Reference/EntityRef.h"
#include "Game/Model/Enums/ModelEnums.h"

namespace Vorn::Tarnwick::Game::Model::Reference {
namespace Game {
class GameRef;
class BannerRef;
class HelpSectionRef;
class HelpTextRef;
} // namespace Game
namespace Items {
class ItemRef;
class StoreItemRef;
class IAPRef;
class RecombinatorRef;
class PackageItemRef;
class StoreItemBundleRef;
} // namespace Items
namespace Prizes {
class PrizeRef;
class MysteryBoxRef;
class RewardRef;
} // namespace Prizes
namespace Economy {
class UpsellRef;
}
namespace Agents {
class AgentRef;
class AgentUpsellRef;
class AgentRarityRef;
class AgentLevelRef;
class AgentTalentRef;
class AgentTalentSetRef;
class AgentGearBonusRef;
} // namespace Agents
namespace Gear {
class GearRef;
class GearUpsellRef;
class TeamSlotRef;
} // namespace Gear
namespace Player {
class PlayerLevelupRef;
}
namespace Effects {
class EffectRef;
class EffectTargetRef;
} // namespace Effects
namespace Factions {
class FactionRef;
}
namespace Pve {
class PveMissionRef;
class NarrativeThemeRef;
class StatusUpdateRef;
class PveDialogRef;
class PveDialogPhraseRef;
class PveDialogActorRef;
class SecretOperationRef;
} // namespace Pve
namespace World {
class LocationRef;
}
namespace PlayerClasses {
class PlayerClassRef;
class PlayerClassAbilityRef;
class PlayerClassAbilityUpgradeRef;
class PlayerClassLevelRef;
} // namespace PlayerClasses
namespace Facilities {
class FacilityRef;
class FacilityUpgradeRef;
} // namespace Facilities
namespace Pvp {
class BotGameRef;
class InfluenceRankRef;
class PvpExecutionRef;
class PvpRewardRef;
} // namespace Pvp
namespace Leaderboards {
class LeaderboardRef;
}
namespace Alliances {
class SeasonRef;
class SeasonRewardRef;
class AWLeagueRef;
class AllianceRewardRef;
class AllianceBannerRef;
} // namespace Alliances
namespace Infusions {
class InfusionRef;
class InfusionStageRef;
class InfusionTargetRef;
} // namespace Infusions
} // namespace Vorn::Tarnwick::Game::Model::Reference

// An entity class body's common part: the field list, the script constructor and Link.
#define VORN_ENTITY_BODY(Class_, Base_, FIELDS_)                                                   \
    FERROX_CLASS(Class_, Base_)                                                                    \
public:                                                                                            \
    FIELDS_(VORN_ENTITY_DECLARE)                                                                   \
    Class_() = default;                                                                            \
    void Ctor();                                                                                   \
    void Link(::Vorn::ClientKit::Reference::IReference* reference) override;
