// Link of PvE missions, narrative themes, dialogs, secret operations, locations and the story
// entities.
#include "ClientKit/Reference/EntityLinks.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::Game::Model::Reference {

using namespace ::Vorn::ClientKit::Reference;
using Plexa::Collections::Generic::LinqDictionary;
using Plexa::Collections::Generic::LinqList;

namespace Pve {
// The last argument is a run of statements that hand accessor methods to the builder, one per
// method and each with its own semicolon. A method added to the class does not join this run by
// itself.
VORN_DESCRIBE_ENTITY(PveMissionRef, VORN_PVEMISSIONREF_FIELDS,
                     FERROX_METHOD(builder, get_actionText);
                     FERROX_METHOD(builder, set_choice1Text);
                     FERROX_METHOD(builder, set_choice2Text);
                     FERROX_METHOD(builder, set_choiceText);)
void PveMissionRef::Link(IReference* reference) {
    // The base part is linked first, so what EntityRef does with the shared fields is finished
    // before the tag is appended.
    EntityRef::Link(reference);
    AppendTag(tags, "Missions");
    narrativeTheme = reference->Get<NarrativeThemeRef>(narrativeThemeId);
    actionRewardRef = reference->Get<Prizes::RewardRef>(actionRewardId);
    // This id is optional: when it is null or empty the field is set to an empty reference and no
    // lookup is made. Code that uses specialReward must therefore allow for its absence.
    specialReward = IsNullOrEmpty(specialRewardId)
                        ? ferrox::Ref<Prizes::MysteryBoxRef>()
                        : reference->Get<Prizes::MysteryBoxRef>(specialRewardId);
    // Also optional, but without an else: a mission with no predecessor leaves reqMissionRef as it
    // was, which on a new object is kAbsent.
    if (!IsNullOrEmpty(reqMission))
        reqMissionRef = reference->Get<PveMissionRef>(reqMission);
    // The last argument repeats the name of the source field as text; keep it in step when a field
    // is renamed.
    reqAgentsRef = ResolveList<Agents::AgentRef>(reference, reqAgents, "reqAgents");
    reqGearRef = ResolveCountMap<Gear::GearRef>(reference, reqGear, "reqGear");
}

// The comma before the closing parenthesis passes an empty third argument: this class has no
// accessors to list.
VORN_DESCRIBE_ENTITY(NarrativeThemeRef, VORN_NARRATIVETHEMEREF_FIELDS, )
void NarrativeThemeRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    // A null map stops the link here, before statusUpdates is replaced. An empty map passes and
    // gives an empty dictionary.
    if (!actionSequenceIds)
        ThrowMissingField("actionSequenceIds");
    statusUpdates = LinqDictionary<std::int32_t, ferrox::Ref<StatusUpdateRef>>::New();
    // Each key is parsed from text to an integer and each value is looked up as an id, so the pair
    // "2" and some id becomes key 2 with that status update.
    for (auto pair : *actionSequenceIds)
        statusUpdates->Add(ParseCount(pair.Key.Get(), "actionSequenceIds"),
                           reference->Get<StatusUpdateRef>(pair.Value));
    endingUpdate = reference->Get<StatusUpdateRef>(endingUpdateId);
    incapacitationUpdate = reference->Get<StatusUpdateRef>(incapacitationUpdateId);
}

VORN_DESCRIBE_ENTITY(StatusUpdateRef, VORN_STATUSUPDATEREF_FIELDS,
                     FERROX_METHOD(builder, get_actionText);
                     FERROX_METHOD(builder, get_updateText);)

VORN_DESCRIBE_ENTITY(PveDialogRef, VORN_PVEDIALOGREF_FIELDS, )
void PveDialogRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    phrases = ResolveList<PveDialogPhraseRef>(reference, phraseIds, "phraseIds");
}

VORN_DESCRIBE_ENTITY(PveDialogPhraseRef, VORN_PVEDIALOGPHRASEREF_FIELDS,
                     FERROX_METHOD(builder, set_text);)
void PveDialogPhraseRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    // Stores a reference and reads nothing from the actor, so this step does not depend on the
    // actor having been linked.
    actor = reference->Get<PveDialogActorRef>(actorId);
}

VORN_DESCRIBE_ENTITY(PveDialogActorRef, VORN_PVEDIALOGACTORREF_FIELDS, )

VORN_DESCRIBE_ENTITY(SecretOperationRef, VORN_SECRETOPERATIONREF_FIELDS, )
void SecretOperationRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    AppendTag(tags, "SecretOps");
    reqMissions = ResolveList<PveMissionRef>(reference, reqMissionIds, "reqMissionIds");
    missions = ResolveList<PveMissionRef>(reference, missionIds, "missionIds");
}

// Four describe bodies run together: each closing brace ends one record, and the next begins on
// the same line. When adding a record, keep its field list between its own pair of braces.
FERROX_DESCRIBE(PveRequirement){
    VORN_PVEREQUIREMENT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PveStatusUpdate){
    VORN_PVESTATUSUPDATE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PveStep){
    VORN_PVESTEP_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PveStepOutcome) {
    VORN_PVESTEPOUTCOME_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Pve

namespace World {
namespace {
// Fills two views of the same entities: area finds one by its key, list goes through them in the
// map's order. With a pair "a" to "m1" and a pair "b" to "m2", area holds both keys and list holds
// the entities of m1 and m2. T is deduced from the two output parameters, so they must agree on
// the entity type.
template <class T>
void LinkArea(IReference* reference, const StringMap& ids, const char* field,
              StringEntityMap<T>& area, EntityList<T>& list) {
    if (!ids)
        ThrowMissingField(field);
    // Both outputs are new objects, so linking again replaces the old contents and does not append
    // to them.
    area = LinqDictionary<RString, ferrox::Ref<T>>::New();
    list = LinqList<ferrox::Ref<T>>::New();
    for (auto pair : *ids) {
        // Looked up once and put into both, so the two views share the same object. An id under
        // two keys appears twice in the list.
        ferrox::Ref<T> entity = reference->Get<T>(pair.Value);
        area->Add(pair.Key, entity);
        list->Add(entity);
    }
}
} // namespace

VORN_DESCRIBE_ENTITY(LocationRef, VORN_LOCATIONREF_FIELDS, )
void LocationRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    intro = reference->Get<Pve::PveDialogRef>(introId);
    // Plain list of ids with no area keys, so it goes through ResolveList and not LinkArea.
    reqMissions = ResolveList<Pve::PveMissionRef>(reference, reqMissionIds, "reqMissionIds");
    LinkArea(reference, pveMissionAreaIds, "pveMissionAreaIds", pveMissionArea, pveMissions);
    LinkArea(reference, specialMissionAreaIds, "specialMissionAreaIds", specialMissionArea,
             specialMissions);
    LinkArea(reference, secretOperationAreaIds, "secretOperationAreaIds", secretOperationArea,
             secretOperations);
}
} // namespace World

namespace Missions {
// The class name is given unqualified, so each of these stands inside the namespace of its own
// class.
VORN_DESCRIBE_ENTITY(TargetRef, VORN_TARGETREF_FIELDS, )
}
namespace Objectives {
VORN_DESCRIBE_ENTITY(ObjectiveRef, VORN_OBJECTIVEREF_FIELDS, )
}
namespace Assignments {
VORN_DESCRIBE_ENTITY(ActionMovieRef, VORN_ACTIONMOVIEREF_FIELDS, )
}

} // namespace Vorn::Tarnwick::Game::Model::Reference
