// Vorn.Tarnwick.Game.Model.Reference.Game.GameRef: the game's tuning constants. The reference
// data holds one record of this class, id "default"; its attributes override the defaults
// below field by field.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Game {

using ::Vorn::ClientKit::Reference::EntityIntMap;
using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::EnumIntHashMap;
using ::Vorn::ClientKit::Reference::EnumIntMap;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;
using ::Vorn::Tarnwick::Game::Model::Enums::CoreStat;
using ::Vorn::Tarnwick::Game::Model::Enums::Resource;

// Misspelled names (`boss_dagame_coef_by_player_low_hp`, `debug_dontations`) are the tables'.
#define VORN_GAMEREF_FIELDS(F)                                                                     \
    F(float, xpCoef, 6.25)                                                                         \
    F(std::int32_t, levelUpAP, 5)                                                                  \
    F(std::int32_t, apCost_O, 1)                                                                   \
    F(std::int32_t, apCost_D, 1)                                                                   \
    F(std::int32_t, apCost_EPvE, 1)                                                                \
    F(std::int32_t, apCost_EPvP, 2)                                                                \
    F(std::int32_t, apCost_HP, 1)                                                                  \
    F(EnumIntMap<CoreStat>, apCosts, kAbsent)                                                      \
    F(float, healingCoef, 1.5)                                                                     \
    F(std::int32_t, healingHCCost, 1)                                                              \
    F(float, xpCoef_a, 1.0)                                                                        \
    F(float, xpCoef_b, 1.0)                                                                        \
    F(float, xpCoef_c, 1.0)                                                                        \
    F(float, xpPower_a, 1.0)                                                                       \
    F(float, xpPower_b, 1.0)                                                                       \
    F(StringMap, newgame_AGNT, kAbsent)                                                            \
    F(EntityIntMap<Agents::AgentRef>, newgame_AGNTs, kAbsent)                                      \
    F(StringMap, newgame_GEAR, kAbsent)                                                            \
    F(EntityIntMap<Gear::GearRef>, newgame_GEARs, kAbsent)                                         \
    F(StringMap, newgame_ITEM, kAbsent)                                                            \
    F(EntityIntMap<Items::ItemRef>, newgame_ITEMs, kAbsent)                                        \
    F(StringList, newgame_FCLT, kAbsent)                                                           \
    F(EntityList<Facilities::FacilityRef>, newgame_FCLTs, kAbsent)                                 \
    F(std::int32_t, newgame_pvp_energy, 50)                                                        \
    F(std::int32_t, newgame_aw_energy, 70)                                                         \
    F(std::int32_t, newgame_pve_energy, 100)                                                       \
    F(std::int32_t, newgame_O, 1)                                                                  \
    F(std::int32_t, newgame_D, 1)                                                                  \
    F(std::int32_t, newgame_HP, 100)                                                               \
    F(std::int32_t, newgame_influence, 0)                                                          \
    F(EnumIntHashMap<CoreStat>, newgame_Stats, kAbsent)                                            \
    F(std::int32_t, newgame_MON, 5000)                                                             \
    F(std::int32_t, newgame_HC, 20)                                                                \
    F(std::int32_t, newgame_CF, 100)                                                               \
    F(EnumIntHashMap<Resource>, newgame_Resources, kAbsent)                                        \
    F(std::int32_t, regenPeriod_HP, 10)                                                            \
    F(std::int32_t, regenPeriod_EPvE, 10)                                                          \
    F(std::int32_t, regenPeriod_EPvP, 10)                                                          \
    F(std::int32_t, regenPeriod_EAW_nonAlerted, 10)                                                \
    F(std::int32_t, regenPeriod_EAW_alerted, 1)                                                    \
    F(std::int32_t, energyRefillCost, 10)                                                          \
    F(std::int32_t, energyRefillMax, 1000)                                                         \
    F(std::int32_t, executionHP, 20)                                                               \
    F(float, downedDR, 0.75)                                                                       \
    F(std::int32_t, maxLoyalty, 6000)                                                              \
    F(std::int32_t, mmr_min, 0)                                                                    \
    F(std::int32_t, mmr_initial, 1000)                                                             \
    F(std::int32_t, mmr_k1, 32)                                                                    \
    F(std::int32_t, mmr_k2, 24)                                                                    \
    F(std::int32_t, mmr_k3, 16)                                                                    \
    F(std::int32_t, mmr_k2_rating, 2000)                                                           \
    F(std::int32_t, mmr_k3_rating, 2500)                                                           \
    F(float, mmr_matchmaking_radius, 0.05)                                                         \
    F(std::int32_t, pvpOpponentsCount, 10)                                                         \
    F(std::int32_t, maxPvpInfDifference, 1)                                                        \
    F(std::int32_t, pvpInfluencePerWin, 1)                                                         \
    F(std::int32_t, pvpInfluenceAdjustment, 1)                                                     \
    F(float, pvp_steal_coef, 1.0)                                                                  \
    F(bool, hidePvPIfPvE, false)                                                                   \
    F(std::int32_t, pvpStatRandomRoll, 14)                                                         \
    F(float, pvpSecondaryStatCoef, 0.5)                                                            \
    F(float, pvpPillageCoef, 0.5)                                                                  \
    F(std::int32_t, pvpMaxXpGain, 3)                                                               \
    F(std::int32_t, pvpWinnerHpMaxChange, 3)                                                       \
    F(std::int32_t, pvpLoserHpMaxChange, 7)                                                        \
    F(std::int32_t, pvpHpThreshold, 1)                                                             \
    F(std::int32_t, pvpHpMinimum, 1)                                                               \
    F(std::int32_t, team_presets_count, 0)                                                         \
    F(std::int32_t, maxPvpExecutionAttempts, 3)                                                    \
    F(std::int32_t, maxFailedExecutionHpPenalty, 10)                                               \
    F(float, pvpSocialAgentsCoef, 1.0)                                                             \
    F(float, pvpSocialGearCoef, 1.0)                                                               \
    F(float, pvpSocialDonateCoef, 0.2)                                                             \
    F(RString, pvpWinStatusUpdateId, "su_empty")                                                   \
    F(RString, pvpLoseStatusUpdateId, "su_empty")                                                  \
    F(ferrox::Ref<Pve::StatusUpdateRef>, pvpWinStatusUpdate, kAbsent)                              \
    F(ferrox::Ref<Pve::StatusUpdateRef>, pvpLoseStatusUpdate, kAbsent)                             \
    F(RString, saWinStatusUpdateId, "su_empty")                                                    \
    F(RString, saLoseStatusUpdateId, "su_empty")                                                   \
    F(ferrox::Ref<Pve::StatusUpdateRef>, saWinStatusUpdate, kAbsent)                               \
    F(ferrox::Ref<Pve::StatusUpdateRef>, saLoseStatusUpdate, kAbsent)                              \
    F(float, chanceToWoundAgent, 0.01)                                                             \
    F(std::int32_t, incapacitationDuration, 60)                                                    \
    F(std::int32_t, agentHealingPriceSC, 10)                                                       \
    F(RString, emptyStatusUpdateId, "su_empty")                                                    \
    F(ferrox::Ref<Pve::StatusUpdateRef>, emptyStatusUpdate, kAbsent)                               \
    F(float, allianceXpCoef_a, 1.0)                                                                \
    F(float, allianceXpPower_a, 1.0)                                                               \
    F(float, allianceXpCoef_b, 1.0)                                                                \
    F(float, allianceXpPower_b, 1.0)                                                               \
    F(float, allianceXpCoef_c, 1.0)                                                                \
    F(std::int32_t, alliance_name_max_length, 20)                                                  \
    F(std::int32_t, alliance_name_min_length, 4)                                                   \
    F(std::int32_t, alliance_player_level_required, 1)                                             \
    F(std::int32_t, alliance_creation_cost, 0)                                                     \
    F(std::int32_t, alliance_member_cap, 0)                                                        \
    F(std::int32_t, alliance_roster_page_size, 64)                                                 \
    F(std::int32_t, alliance_member_min, 5)                                                        \
    F(std::int32_t, alliance_name_edit_cost, 0)                                                    \
    F(float, alliance_sc_to_funds, 0)                                                              \
    F(float, alliance_sc_to_xp, 0)                                                                 \
    F(std::int32_t, invite_mail_expiration_time_sec, 600)                                          \
    F(std::int32_t, alliance_base_donation_limit, 10000)                                           \
    F(std::int32_t, aw_timeslot_duration, 600)                                                     \
    F(std::int32_t, aw_timeslot_cap, 3)                                                            \
    F(float, aw_unalerted_player_counter_coef, 0.1)                                                \
    F(float, aw_unalerted_player_damage_coef, 2.0)                                                 \
    F(float, aw_dead_player_damage_coef, 0.1)                                                      \
    F(std::int32_t, aw_basicEnergy, 40)                                                            \
    F(std::int32_t, aw_win_attack_points, 100)                                                     \
    F(std::int32_t, aw_loss_attack_points, 10)                                                     \
    F(float, aw_points_per_damage, 10.0)                                                           \
    F(std::int32_t, aw_points_elimination, 100)                                                    \
    F(std::int32_t, aw_points_elimination_keycard, 200)                                            \
    F(std::int32_t, aw_points_exposing_HQ, 400)                                                    \
    F(std::int32_t, aw_alliance_BP_win, 10)                                                        \
    F(std::int32_t, aw_alliance_BP_loss, -3)                                                       \
    F(std::int32_t, aw_alliance_BP_win_higher, 10)                                                 \
    F(std::int32_t, aw_alliance_BP_loss_higher, 2)                                                 \
    F(std::int32_t, aw_alliance_BP_win_lower, -2)                                                  \
    F(std::int32_t, aw_alliance_BP_loss_lower, -10)                                                \
    F(std::int32_t, aw_elo_base, 1200)                                                             \
    F(std::int32_t, aw_r_min, -15)                                                                 \
    F(std::int32_t, aw_r_max, 15)                                                                  \
    F(std::int32_t, aw_ally_war_win_XP, 1000)                                                      \
    F(std::int32_t, aw_ally_war_loss_XP, 100)                                                      \
    F(std::int32_t, aw_ally_war_win_classXP, 1000)                                                 \
    F(std::int32_t, aw_ally_war_loss_classXP, 100)                                                 \
    F(std::int32_t, aw_ally_war_win_SC, 1000)                                                      \
    F(std::int32_t, aw_ally_war_loss_SC, 100)                                                      \
    F(float, aw_ally_SC_per_war_point, 10.0)                                                       \
    F(float, aw_ally_war_win_CF_coef, 1.0)                                                         \
    F(float, aw_ally_war_loss_CF_coef, 0.3)                                                        \
    F(float, aw_ally_CF_per_war_point, 10.0)                                                       \
    F(std::int32_t, aw_ally_cf_win, 100)                                                           \
    F(std::int32_t, aw_ally_cf_loss, 10)                                                           \
    F(std::int32_t, aw_ally_axp_win, 1000)                                                         \
    F(std::int32_t, aw_ally_axp_loss, 10)                                                          \
    F(std::int32_t, aw_ally_af_win, 100)                                                           \
    F(std::int32_t, aw_ally_af_loss, 10)                                                           \
    F(std::int32_t, aw_keycard_cap, 4)                                                             \
    F(float, aw_crit_chance, 0.1)                                                                  \
    F(std::int32_t, aw_stat_random_roll, 10)                                                       \
    F(std::int32_t, aw_damage_min, 5)                                                              \
    F(std::int32_t, aw_damage_max, 10)                                                             \
    F(float, aw_damage_coeff, 1.0)                                                                 \
    F(std::int32_t, aw_counter_min, 1)                                                             \
    F(std::int32_t, aw_counter_max, 5)                                                             \
    F(float, aw_counter_coeff, 1.0)                                                                \
    F(float, aw_propagate_ratio, 0.1)                                                              \
    F(std::int32_t, aw_base_structure_cap, 5)                                                      \
    F(std::int32_t, aw_base_rows_count, 3)                                                         \
    F(std::int32_t, aw_base_col_count, 3)                                                          \
    F(float, aw_base_mitigation, 0.25)                                                             \
    F(float, aw_base_critical_bonus, 1.5)                                                          \
    F(std::int32_t, aw_min_member_count, 2)                                                        \
    F(std::int32_t, boss_damage_min, 5)                                                            \
    F(std::int32_t, boss_damage_max, 5)                                                            \
    F(float, boss_damage_coef, 0.1)                                                                \
    F(float, player_low_hp_threshold, 0.2)                                                         \
    F(float, boss_dagame_coef_by_player_low_hp, 0.1)                                               \
    F(float, boss_damage_dealt_to_point_coef, 1.0)                                                 \
    F(float, boss_damage_taken_to_point_coef, 1.0)                                                 \
    F(std::int32_t, boss_fight_points_rnd, 5)                                                      \
    F(std::int32_t, maxMessageLength, 0)                                                           \
    F(std::int32_t, maxMessagesCount, 0)                                                           \
    F(std::int32_t, maxMiniChatMessagesCount, 2)                                                   \
    F(std::int32_t, maxActiveRooms, 0)                                                             \
    F(std::int32_t, maxChatHistoryEntries, 100)                                                    \
    F(std::int32_t, maxChatHistoryEntriesAlliance, 100)                                            \
    F(std::int32_t, maxChatHistoryEntriesPrivate, 100)                                             \
    F(float, chatHistorySaveInterval, 30.0)                                                        \
    F(std::int32_t, unlockClassesLevel, 1)                                                         \
    F(std::int32_t, minNicknameLength, 0)                                                          \
    F(std::int32_t, maxNicknameLength, 0)                                                          \
    F(float, iap_whale_factor, 0)                                                                  \
    F(bool, disableNotifications, false)                                                           \
    F(bool, disableStatusUpdates, false)                                                           \
    F(StringList, landingPageBannerIds, kEmpty)                                                    \
    F(EntityList<Game::BannerRef>, landingPageBanners, kAbsent)                                    \
    F(bool, debug_dontations, true)

// Overrides apply per field, so paired limits have to be checked together: a record that sets only
// boss_damage_min, to 8, leaves boss_damage_max at 5, below it. Signs are part of the values, and
// a loss row is not always negative: aw_alliance_BP_loss is -3, but aw_alliance_BP_loss_higher is
// 2 and aw_alliance_BP_win_lower is -2. Five status update ids start as "su_empty" while the
// StatusUpdateRef fields paired with them start as kAbsent, so a filled id does not mean that its
// reference is filled. The flat apCost_ fields and the apCosts map are separate storage too;
// setting one leaves the other as it was.
class GameRef : public EntityRef {
    // The list is passed by name, without parentheses, so the preprocessor leaves it unexpanded
    // and the body macro can apply it to a row macro. Rows pass three arguments, and a type with a
    // bare comma, such as std::map<int, int>, would split into two; the templates used here take
    // one parameter. A // comment inside the list would swallow the rows after it, because the
    // backslashes join the lines first. Type names are looked up here, not at the #define:
    // Game::BannerRef resolves to Reference::Game before the outer Tarnwick::Game is considered,
    // and using a banner's members needs its definition from ScreenRefs.h.
    VORN_ENTITY_BODY(GameRef, EntityRef, VORN_GAMEREF_FIELDS)
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Game
