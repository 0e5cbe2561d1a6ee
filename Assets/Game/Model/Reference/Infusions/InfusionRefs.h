// Vorn.Tarnwick.Game.Model.Reference.Infusions: boss events, their stages and their targets.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Infusions {

using ::Vorn::ClientKit::Reference::EntityIntMap;
using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::IntEntityMap;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;
using ::Vorn::Tarnwick::Game::Model::Enums::InfusionType;

// Ids and resolved objects sit side by side: stageIds with stages, reqMissionId with reqMission,
// reqItemIds with reqItems, rewardIds with rewards, and clickRewardRefId with clickRewardRef. The
// resolved half starts as kAbsent in each pair. Both reqItemIds and rewardIds are StringMaps, but
// their counterparts differ in type: reqItems is an EntityIntMap and rewards an IntEntityMap, so
// code written for one does not fit the other. Limits and times such as lifeTimeSec start at 0.
#define VORN_INFUSIONREF_FIELDS(F)                                                                 \
    F(InfusionType, eventType, InfusionType::Boss)                                                 \
    F(StringList, stageIds, kEmpty)                                                                \
    F(EntityList<InfusionStageRef>, stages, kAbsent)                                               \
    F(std::int32_t, lifeTimeSec, 0)                                                                \
    F(std::int32_t, coolDownTimeSec, 0)                                                            \
    F(std::int32_t, maxParticipantsCount, 0)                                                       \
    F(float, damagePerSecondAOE, 0)                                                                \
    F(RString, background, kAbsent)                                                                \
    F(std::int32_t, reqLevel, 0)                                                                   \
    F(RString, reqMissionId, kAbsent)                                                              \
    F(StringMap, reqItemIds, kAbsent)                                                              \
    F(ferrox::Ref<Pve::PveMissionRef>, reqMission, kAbsent)                                        \
    F(EntityIntMap<Items::ItemRef>, reqItems, kAbsent)                                             \
    F(System::DateTime, starting, kAbsent)                                                         \
    F(System::DateTime, ending, kAbsent)                                                           \
    F(StringMap, rewardIds, kAbsent)                                                               \
    F(IntEntityMap<Prizes::MysteryBoxRef>, rewards, kAbsent)                                       \
    F(RString, clickRewardRefId, kAbsent)                                                          \
    F(ferrox::Ref<Prizes::RewardRef>, clickRewardRef, kAbsent)

// InfusionStageRef is named in the field list but defined further down, so a declaration of it
// must already come in through ReferenceClasses.h, and it is still an incomplete type where this
// class is expanded. Inline code placed here could not touch a stage's members; it belongs after
// the stage class or in a source file.
class InfusionRef : public EntityRef {
    VORN_ENTITY_BODY(InfusionRef, EntityRef, VORN_INFUSIONREF_FIELDS)
};

#define VORN_INFUSIONSTAGEREF_FIELDS(F)                                                            \
    F(StringList, targetIds, kEmpty)                                                               \
    F(EntityList<InfusionTargetRef>, targets, kAbsent)

// The middle level of the chain: an event lists its stages and a stage lists its targets.
// InfusionTargetRef is likewise incomplete at this point, being defined below.
class InfusionStageRef : public EntityRef {
    VORN_ENTITY_BODY(InfusionStageRef, EntityRef, VORN_INFUSIONSTAGEREF_FIELDS)
};

// defaultDamageProbability is a whole number, so a fraction such as 0.25 would be cut to 0 if
// assigned to it. The per-class values are held apart from it, as playerClassDamageProbabilityIds
// with string entries and playerClassDamageProbability with PlayerClassRef entries, and both of
// these maps start as kAbsent.
#define VORN_INFUSIONTARGETREF_FIELDS(F)                                                           \
    F(RString, playerClassId, kAbsent)                                                             \
    F(ferrox::Ref<PlayerClasses::PlayerClassRef>, playerClass, kAbsent)                            \
    F(std::int32_t, maxPoints, 0)                                                                  \
    F(std::int32_t, attack, 0)                                                                     \
    F(std::int32_t, defence, 0)                                                                    \
    F(std::int32_t, defaultDamageProbability, 0)                                                   \
    F(StringMap, playerClassDamageProbabilityIds, kAbsent)                                         \
    F(EntityIntMap<PlayerClasses::PlayerClassRef>, playerClassDamageProbability, kAbsent)

// The last level of the chain, with no link back to its stage or event: code that starts from a
// target and needs either one has to carry it along.
class InfusionTargetRef : public EntityRef {
    VORN_ENTITY_BODY(InfusionTargetRef, EntityRef, VORN_INFUSIONTARGETREF_FIELDS)
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Infusions
