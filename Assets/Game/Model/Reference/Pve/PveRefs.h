// Vorn.Tarnwick.Game.Model.Reference.Pve: PvE missions, narrative themes, status updates,
// dialogs, secret operations, and the plain records the PvE rules pass around.
#pragma once

#include "Game/Model/Reference/Prizes/PrizeRefs.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Pve {

using ::Vorn::ClientKit::Reference::EntityBoolMap;
using ::Vorn::ClientKit::Reference::EntityIntMap;
using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::EnumIntMap;
using ::Vorn::ClientKit::Reference::IntEntityMap;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringIntMap;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;
using ::Vorn::Tarnwick::Game::Model::Enums::PveStatusUpdateType;
using ::Vorn::Tarnwick::Game::Model::Enums::Rarity;
using ::Vorn::Tarnwick::Game::Model::Enums::Resource;
using ::Vorn::Tarnwick::Game::Model::Enums::StoreItemType;

// `choiseNum` is spelled so in the tables.
#define VORN_PVEMISSIONREF_FIELDS(F)                                                               \
    F(RString, actionTextId, kAbsent)                                                              \
    F(std::int32_t, missionNum, 1)                                                                 \
    F(RString, narrativeAgent, kAbsent)                                                            \
    F(RString, reqMission, kAbsent)                                                                \
    F(StringList, reqAgents, kEmpty)                                                               \
    F(StringMap, reqGear, kEmpty)                                                                  \
    F(std::int32_t, actionsNum, 0)                                                                 \
    F(std::int32_t, actionCostNrj, 0)                                                              \
    F(RString, actionRewardId, kAbsent)                                                            \
    F(RString, narrativeThemeId, kAbsent)                                                          \
    F(std::int32_t, maxIntelCount, 5)                                                              \
    F(std::int32_t, choiseNum, 1)                                                                  \
    F(RString, choiseFaction1, kAbsent)                                                            \
    F(RString, choiseFaction2, kAbsent)                                                            \
    F(std::int32_t, loyaltyGain, 0)                                                                \
    F(std::int32_t, loyaltyGrindGain, 0)                                                           \
    F(RString, choice1TextId, kAbsent)                                                             \
    F(RString, choice2TextId, kAbsent)                                                             \
    F(RString, choiceTextId, kAbsent)                                                              \
    F(ferrox::Ref<NarrativeThemeRef>, narrativeTheme, kAbsent)                                     \
    F(ferrox::Ref<Prizes::RewardRef>, actionRewardRef, kAbsent)                                    \
    F(EntityList<Agents::AgentRef>, reqAgentsRef, kAbsent)                                         \
    F(EntityIntMap<Gear::GearRef>, reqGearRef, kAbsent)                                            \
    F(ferrox::Ref<PveMissionRef>, reqMissionRef, kAbsent)                                          \
    F(float, chanceGain, 0)                                                                        \
    F(RString, specialRewardId, kAbsent)                                                           \
    F(ferrox::Ref<Prizes::MysteryBoxRef>, specialReward, kAbsent)

// Holds ids as loaded and, beside them, the references that Link fills in, so the Ref fields are
// of use only after linking. reqMissionRef points at another object of this same class, which lets
// missions form a chain, each naming at most one predecessor. choiseFaction1, choiseFaction2 and
// narrativeAgent have no resolved partner in the field list and stay plain text.
class PveMissionRef : public EntityRef {
    // The list mentions NarrativeThemeRef, which is defined later in this header, and
    // PveMissionRef itself. That compiles because the classes are declared beforehand and are held
    // through Ref, not by value.
    VORN_ENTITY_BODY(PveMissionRef, EntityRef, VORN_PVEMISSIONREF_FIELDS)
    RString get_actionText() { return ResolveString(actionTextId); }
    // The text is looked up again on each call and not kept, so the result follows the current id.
    RString get_choice1Text() { return ResolveString(choice1TextId); }
    // Takes a text id, not display text: the value goes into choice1TextId, and the getter passes
    // it through ResolveString. Setting a finished sentence would make the getter look that
    // sentence up as if it were an id.
    void set_choice1Text(RString value) { choice1TextId = std::move(value); }
    RString get_choice2Text() { return ResolveString(choice2TextId); }
    // The parameter is taken by value and then moved, so storing the string adds no second copy.
    void set_choice2Text(RString value) { choice2TextId = std::move(value); }
    RString get_choiceText() { return ResolveString(choiceTextId); }
    // Writes choiceTextId, a field of its own next to the two numbered choices; changing one of
    // the three leaves the others as they were.
    void set_choiceText(RString value) { choiceTextId = std::move(value); }
};

// actionSequenceIds maps text to text, while statusUpdates has integer keys. The keys must
// therefore be numbers written as text: a pair with key "3" ends up under the integer 3. The two
// single updates are kept outside the map, each with its own id.
#define VORN_NARRATIVETHEMEREF_FIELDS(F)                                                           \
    F(StringMap, actionSequenceIds, kEmpty)                                                        \
    F(RString, endingUpdateId, "")                                                                 \
    F(RString, incapacitationUpdateId, "")                                                         \
    F(IntEntityMap<StatusUpdateRef>, statusUpdates, kAbsent)                                       \
    F(ferrox::Ref<StatusUpdateRef>, endingUpdate, kAbsent)                                         \
    F(ferrox::Ref<StatusUpdateRef>, incapacitationUpdate, kAbsent)

// The status updates it refers to are entities in their own right, found by id, so several themes
// may name the same one. A change made to a shared update shows up in each theme that refers to
// it.
class NarrativeThemeRef : public EntityRef {
    VORN_ENTITY_BODY(NarrativeThemeRef, EntityRef, VORN_NARRATIVETHEMEREF_FIELDS)
};

// Three text ids and no Ref fields, so there is nothing to resolve at link time.
#define VORN_STATUSUPDATEREF_FIELDS(F)                                                             \
    F(RString, actionTextId, "")                                                                   \
    F(RString, updateTextId, "")                                                                   \
    F(RString, soundId, "")

// Has no Link override and uses the one from EntityRef. Its texts are resolved when they are read,
// through the two getters; soundId has no getter here and is read as the raw id.
class StatusUpdateRef : public EntityRef {
    FERROX_CLASS(StatusUpdateRef, EntityRef)
public:
    VORN_STATUSUPDATEREF_FIELDS(VORN_ENTITY_DECLARE)
    StatusUpdateRef() = default;
    // Declared by hand because the class does not use VORN_ENTITY_BODY, which would bring it along
    // together with Link.
    void Ctor();
    // Works before linking as far as this class is concerned, since it reads only the id field and
    // no resolved reference.
    RString get_actionText() { return ResolveString(actionTextId); }
    RString get_updateText() { return ResolveString(updateTextId); }
};

// The ids and the resolved phrases are two separate collections. Editing phraseIds after Link
// leaves phrases as it was until Link runs again.
#define VORN_PVEDIALOGREF_FIELDS(F)                                                                \
    F(StringList, phraseIds, kEmpty)                                                               \
    F(EntityList<PveDialogPhraseRef>, phrases, kAbsent)

// Top of a chain of three: a dialog refers to its phrases, and each phrase to one actor. Each of
// the first two classes resolves just its own step, so the actor of a phrase is reached through
// the phrase and not from here.
class PveDialogRef : public EntityRef {
    VORN_ENTITY_BODY(PveDialogRef, EntityRef, VORN_PVEDIALOGREF_FIELDS)
};

// isLeft starts as true, so a phrase whose data says nothing about it counts as left. The flag
// belongs to the phrase and not to the actor, so one actor can appear on either side within the
// same dialog.
#define VORN_PVEDIALOGPHRASEREF_FIELDS(F)                                                          \
    F(RString, textId, "")                                                                         \
    F(RString, actorId, "")                                                                        \
    F(ferrox::Ref<PveDialogActorRef>, actor, kAbsent)                                              \
    F(bool, isLeft, true)

// Of its two ids, textId is resolved on each read, while actorId is resolved once by Link into
// actor.
class PveDialogPhraseRef : public EntityRef {
    VORN_ENTITY_BODY(PveDialogPhraseRef, EntityRef, VORN_PVEDIALOGPHRASEREF_FIELDS)
    RString get_text() { return ResolveString(textId); }
    // Replaces the id and not the text, so the next get_text resolves the new id. The actor is
    // untouched.
    void set_text(RString value) { textId = std::move(value); }
};

// The names are text ids like the others in this header, not names ready to show.
#define VORN_PVEDIALOGACTORREF_FIELDS(F)                                                           \
    F(RString, firstNameId, kAbsent)                                                               \
    F(RString, lastNameId, kAbsent)

// Like StatusUpdateRef, it only has texts to resolve on reading, so it declares no Link of its
// own. The two name parts are resolved separately, and joining them is left to the caller.
class PveDialogActorRef : public EntityRef {
    FERROX_CLASS(PveDialogActorRef, EntityRef)
public:
    VORN_PVEDIALOGACTORREF_FIELDS(VORN_ENTITY_DECLARE)
    PveDialogActorRef() = default;
    void Ctor();
    RString get_firstName() { return ResolveString(firstNameId); }
    RString get_lastName() { return ResolveString(lastNameId); }
};

// Two lists of the same entity type with different roles: reqMissions and missions. Their types
// are identical, so the compiler will not notice if they are swapped.
#define VORN_SECRETOPERATIONREF_FIELDS(F)                                                          \
    F(StringList, reqMissionIds, kEmpty)                                                           \
    F(StringList, missionIds, kEmpty)                                                              \
    F(EntityList<PveMissionRef>, reqMissions, kAbsent)                                             \
    F(EntityList<PveMissionRef>, missions, kAbsent)

// Refers to missions without owning them: a mission may be listed in an operation and also be
// reached from a location.
class SecretOperationRef : public EntityRef {
    VORN_ENTITY_BODY(SecretOperationRef, EntityRef, VORN_SECRETOPERATIONREF_FIELDS)
};

// Plain records of the PvE rules (not entities).
#define VORN_PVEREQUIREMENT_FIELDS(F)                                                              \
    F(EntityBoolMap<Agents::AgentRef>, agents, ::ferrox::kFieldPublic)                             \
    F(EntityIntMap<Gear::GearRef>, gears, ::ferrox::kFieldPublic)

// Unlike the entities above, the records from here on derive straight from System::Object, so they
// have no Link and no ids to resolve. This one pairs agents with a yes or no and gear with an
// integer, which lets a check report on several agents and items at once.
class PveRequirement final : public System::Object {
    FERROX_CLASS(PveRequirement, System::Object)
public:
    VORN_PVEREQUIREMENT_FIELDS(FERROX_DECLARE_FIELD)
    PveRequirement() = default;
};

// One record serves all update types, so it has room for every kind of gain, and type tells them
// apart. loyaltyFaction is kept as text, whereas the mission, location and agent are held as
// references to entities.
#define VORN_PVESTATUSUPDATE_FIELDS(F)                                                             \
    F(PveStatusUpdateType, type, ::ferrox::kFieldPublic)                                           \
    F(std::int32_t, intelGained, ::ferrox::kFieldPublic)                                           \
    F(std::int32_t, attributePointGained, ::ferrox::kFieldPublic)                                  \
    F(std::int32_t, loyaltyGained, ::ferrox::kFieldPublic)                                         \
    F(RString, loyaltyFaction, ::ferrox::kFieldPublic)                                             \
    F(RString, text, ::ferrox::kFieldPublic)                                                       \
    F(ferrox::Ref<PveMissionRef>, pveMissionRef, ::ferrox::kFieldPublic)                           \
    F(ferrox::Ref<World::LocationRef>, locationRef, ::ferrox::kFieldPublic)                        \
    F(std::int32_t, agentPassport, ::ferrox::kFieldPublic)                                         \
    F(std::int32_t, agentLevel, ::ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<Agents::AgentRef>, agentRef, ::ferrox::kFieldPublic)

class PveStatusUpdate final : public System::Object {
    FERROX_CLASS(PveStatusUpdate, System::Object)
public:
    // The flag in the third slot is not a value: a reader of this list cannot learn from it what a
    // field starts with.
    VORN_PVESTATUSUPDATE_FIELDS(FERROX_DECLARE_FIELD)
    PveStatusUpdate() = default;
    // Sets type alone; the caller fills in whichever other fields suit that type. Being explicit,
    // it keeps a bare enum value from turning into a record unnoticed.
    explicit PveStatusUpdate(PveStatusUpdateType updateType) : type(updateType) {}
};

// Cost and reward each exist twice, as shown and as actual. The pairs share a type, so exchanging
// shown and actual compiles without complaint; always pick them by name.
#define VORN_PVESTEP_FIELDS(F)                                                                     \
    F(std::int32_t, actionCostNrjShown, ::ferrox::kFieldPublic)                                    \
    F(std::int32_t, actionCostNrjActual, ::ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<Prizes::RewardInfo>, rewardShown, ::ferrox::kFieldPublic)                        \
    F(ferrox::Ref<Prizes::RewardInfo>, rewardActual, ::ferrox::kFieldPublic)                       \
    F(std::int32_t, stepIdx, ::ferrox::kFieldPublic)

// rewardShown and rewardActual are references, so both may point at one RewardInfo. In that case a
// change made through one is visible through the other.
class PveStep final : public System::Object {
    FERROX_CLASS(PveStep, System::Object)
public:
    VORN_PVESTEP_FIELDS(FERROX_DECLARE_FIELD)
    PveStep() = default;
};

// The two costs stand in the opposite order from PveStep: actual first, then shown. Copying fields
// from a step in declaration order would swap them.
#define VORN_PVESTEPOUTCOME_FIELDS(F)                                                              \
    F(std::int32_t, actionCostNrjActual, ::ferrox::kFieldPublic)                                   \
    F(std::int32_t, actionCostNrjShown, ::ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<Prizes::RewardInfo>, rewardForStep, ::ferrox::kFieldPublic)                      \
    F(ferrox::Ref<Prizes::MysteryBoxRef>, specialReward, ::ferrox::kFieldPublic)                   \
    F(std::int32_t, stepIdx, ::ferrox::kFieldPublic)                                               \
    F(EntityList<PveStatusUpdate>, statusUpdates, ::ferrox::kFieldPublic)                          \
    F(bool, lastStep, ::ferrox::kFieldPublic)                                                      \
    F(std::int32_t, rewardIntel, ::ferrox::kFieldPublic)

// Has a single reward for the step where PveStep has two. statusUpdates uses the EntityList alias
// for PveStatusUpdate records even though they are not entities; the alias is a reference to a
// list of references, so the list has to be created before anything is added.
class PveStepOutcome final : public System::Object {
    FERROX_CLASS(PveStepOutcome, System::Object)
public:
    VORN_PVESTEPOUTCOME_FIELDS(FERROX_DECLARE_FIELD)
    PveStepOutcome() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Pve
