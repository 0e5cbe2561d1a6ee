// Vorn.Tarnwick.Game.Model.State: the state patches that the backend computes and the play rules
// apply (resources, experience, core stats, rating, news of a PvP action against the player, the
// pending pushes), and the pending pushes themselves (Vorn.Tarnwick.Game.Model.State.Pushes and
// .Pushes.Abstracts): payments the backend holds until the client collects them.
#pragma once

#include "ClientKit/Orders/StatePatch.h"
#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Model::State::Pushes::Abstracts {

// Has no members of its own. It gives the pending-push list one element type, so pushes of
// different classes can stand in the same list, and code that handles an entry must find its
// actual class from the object, for example with dynamic_cast.
class PendingPush : public System::Object {
    // The second argument repeats the C++ base class named in the line above, so a change of base
    // has to be made in both places.
    FERROX_CLASS(PendingPush, System::Object)
public:
    PendingPush() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::State::Pushes::Abstracts

namespace Vorn::Tarnwick::Game::Model::State::Pushes {

// A field list takes a macro F and applies it to each field. The class body passes
// FERROX_DECLARE_FIELD to get the members, and another macro can be passed to visit the same
// fields, so fields are added here and not in the class body.
#define VORN_ADDMONEYPUSH_FIELDS(F) F(std::int32_t, amount, ferrox::kFieldPublic)
class AddMoneyPush final : public Abstracts::PendingPush {
    FERROX_CLASS(AddMoneyPush, Abstracts::PendingPush)
public:
    VORN_ADDMONEYPUSH_FIELDS(FERROX_DECLARE_FIELD)
    AddMoneyPush() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::State::Pushes

namespace Vorn::Tarnwick::Game::Model::State {

using ClientKit::Orders::StatePatch;
using Objectives::WardogRole;

// The numbers are written out, so reordering the members does not change the stored values.
enum class PvpInfoPatchType : std::int32_t { PvpAttackPerformed = 0, PvpExecutionPerformed = 1 };

using ResourceAmounts = ClientKit::Reference::EnumIntMap<Enums::Resource>;
using CoreStatAmounts = ClientKit::Reference::EnumIntMap<Enums::CoreStat>;
using PendingPushList = ClientKit::Reference::EntityList<Pushes::Abstracts::PendingPush>;

// The map type is spelled from the global namespace so that it names the same type in whatever
// namespace the list is expanded.
#define VORN_RESOURCEPATCH_FIELDS(F)                                                               \
    F(::Vorn::Tarnwick::Game::Model::State::ResourceAmounts, resources, ferrox::kFieldPublic)      \
    F(ferrox::StringRef, source, ferrox::kFieldPublic)                                             \
    F(ferrox::StringRef, sourceType, ferrox::kFieldPublic)
// The defaulted C++ constructor does not run Ctor, so an object made through it alone lacks the
// empty map that Ctor supplies.
class ResourcePatch final : public StatePatch {
    FERROX_CLASS(ResourcePatch, StatePatch)
public:
    VORN_RESOURCEPATCH_FIELDS(FERROX_DECLARE_FIELD)
    ResourcePatch() = default;
    // An empty resources map (the script constructors).
    void Ctor();
    // The parameters are called from and fromType because source and sourceType are fields, which
    // parameters of the same name would hide inside the body.
    void CtorWithSource(ferrox::StringRef from, ferrox::StringRef fromType);
    static ferrox::Ref<ResourcePatch> New();
    static ferrox::Ref<ResourcePatch> New(ferrox::StringRef source, ferrox::StringRef sourceType);
};

#define VORN_PLAYERXPPATCH_FIELDS(F)                                                               \
    F(std::int32_t, xp, ferrox::kFieldPublic)                                                      \
    F(ferrox::StringRef, source, ferrox::kFieldPublic)                                             \
    F(ferrox::StringRef, sourceType, ferrox::kFieldPublic)
class PlayerXpPatch final : public StatePatch {
    FERROX_CLASS(PlayerXpPatch, StatePatch)
public:
    VORN_PLAYERXPPATCH_FIELDS(FERROX_DECLARE_FIELD)
    PlayerXpPatch() = default;
    // The two texts, with xp 0 (the script constructor).
    void CtorWithSource(ferrox::StringRef from, ferrox::StringRef fromType);
    // Takes no amount, so the caller sets xp on the returned object.
    static ferrox::Ref<PlayerXpPatch> New(ferrox::StringRef source, ferrox::StringRef sourceType);
};

#define VORN_CORESTATPATCH_FIELDS(F)                                                               \
    F(::Vorn::Tarnwick::Game::Model::State::CoreStatAmounts, stats, ferrox::kFieldPublic)
// Declares no Ctor or New that would create the map, so code that builds one by hand assigns stats
// itself.
class CoreStatPatch final : public StatePatch {
    FERROX_CLASS(CoreStatPatch, StatePatch)
public:
    VORN_CORESTATPATCH_FIELDS(FERROX_DECLARE_FIELD)
    CoreStatPatch() = default;
};

#define VORN_MMRPATCH_FIELDS(F) F(std::int32_t, matchmakingRating, ferrox::kFieldPublic)
class MMRPatch final : public StatePatch {
    FERROX_CLASS(MMRPatch, StatePatch)
public:
    VORN_MMRPATCH_FIELDS(FERROX_DECLARE_FIELD)
    MMRPatch() = default;
};

// The winner is given as a role and not as a player. The outcome for the player is read by
// comparing the two role fields: equal values mean that the player's side won.
#define VORN_PVPINFOPATCH_FIELDS(F)                                                                \
    F(::Vorn::Tarnwick::Game::Model::State::PvpInfoPatchType, type, ferrox::kFieldPublic)          \
    F(::Vorn::Tarnwick::Game::Model::State::WardogRole, playerRole, ferrox::kFieldPublic)          \
    F(::Vorn::Tarnwick::Game::Model::State::WardogRole, winner, ferrox::kFieldPublic)              \
    F(std::int32_t, scGained, ferrox::kFieldPublic)                                                \
    F(std::int32_t, xpGained, ferrox::kFieldPublic)
class PvpInfoPatch final : public StatePatch {
    FERROX_CLASS(PvpInfoPatch, StatePatch)
public:
    VORN_PVPINFOPATCH_FIELDS(FERROX_DECLARE_FIELD)
    PvpInfoPatch() = default;
};

#define VORN_PENDINGPUSHPATCH_FIELDS(F)                                                            \
    F(::Vorn::Tarnwick::Game::Model::State::PendingPushList, pushes, ferrox::kFieldPublic)
// The list is typed on the abstract base, so an AddMoneyPush in it is seen as a PendingPush, and
// its amount is reached only after a cast to the concrete class.
class PendingPushPatch final : public StatePatch {
    FERROX_CLASS(PendingPushPatch, StatePatch)
public:
    VORN_PENDINGPUSHPATCH_FIELDS(FERROX_DECLARE_FIELD)
    PendingPushPatch() = default;
};

void RegisterPatchClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::State
