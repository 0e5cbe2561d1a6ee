// Story targets (Missions), objectives (Objectives) and action movies (Assignments): entities
// whose Link is EntityRef's.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Missions {

using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::RString;

// Declares story targets, objectives and action movies as plain data entities, with one field-list
// macro per class expanded through VORN_ENTITY_DECLARE. They declare no Link of their own, so a
// field that needed resolving would also need a Link override. Display text is kept as an id and
// resolved when its getter is called.
#define VORN_TARGETREF_FIELDS(F)                                                                   \
    F(RString, firstNameId, kAbsent)                                                               \
    F(RString, lastNameId, kAbsent)                                                                \
    F(bool, isStoryTarget, false)

class TargetRef : public EntityRef {
    FERROX_CLASS(TargetRef, EntityRef)
public:
    VORN_TARGETREF_FIELDS(VORN_ENTITY_DECLARE)
    TargetRef() = default;
    // An ordinary member function: the defaulted constructor above does not call it.
    void Ctor();
    RString get_firstName() { return ResolveString(firstNameId); }
    RString get_lastName() { return ResolveString(lastNameId); }
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Missions

namespace Vorn::Tarnwick::Game::Model::Reference::Objectives {

using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::Tarnwick::Game::Model::Enums::ObjectiveType;

// unlock, dependsOn, parameter and value are raw text with no resolved field beside them, so code
// that follows or compares them must do its own lookup or parsing. GCpoints is text too, unlike
// the integer hcReward. enabled defaults to false, so an objective has to be switched on by its
// data.
#define VORN_OBJECTIVEREF_FIELDS(F)                                                                \
    F(bool, enabled, false)                                                                        \
    F(RString, earnedDescriptionId, kAbsent)                                                       \
    F(RString, unlock, kAbsent)                                                                    \
    F(RString, dependsOn, kAbsent)                                                                 \
    F(bool, hasGCAchievement, false)                                                               \
    F(RString, GCid, kAbsent)                                                                      \
    F(RString, GCpoints, kAbsent)                                                                  \
    F(ObjectiveType, objectiveType, kAbsent)                                                       \
    F(RString, parameter, kAbsent)                                                                 \
    F(RString, value, kAbsent)                                                                     \
    F(std::int32_t, hcReward, 0)

// get_earnedDescription resolves its id at each call, and the id defaults to absent.
class ObjectiveRef : public EntityRef {
    FERROX_CLASS(ObjectiveRef, EntityRef)
public:
    VORN_OBJECTIVEREF_FIELDS(VORN_ENTITY_DECLARE)
    ObjectiveRef() = default;
    void Ctor();
    RString get_earnedDescription() { return ResolveString(earnedDescriptionId); }
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Objectives

namespace Vorn::Tarnwick::Game::Model::Reference::Assignments {

using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::RString;

#define VORN_ACTIONMOVIEREF_FIELDS(F) F(RString, fileName, kAbsent)

// Holds a file name as plain text and no reference to a loaded movie, so loading is up to the code
// that reads it.
class ActionMovieRef : public EntityRef {
    FERROX_CLASS(ActionMovieRef, EntityRef)
public:
    VORN_ACTIONMOVIEREF_FIELDS(VORN_ENTITY_DECLARE)
    ActionMovieRef() = default;
    void Ctor();
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Assignments
