// Vorn.Tarnwick.Game.Orders: the typed contexts of the game server's processors (public fields
// only; the client never creates them) and the matchmaking records that PvP and boss orders
// give to their matchmaking steps and targets.
#pragma once

#include "ClientKit/Notifications/Records.h"
#include "Game/Rules/AllianceRules/AllianceHistory.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Manifests/ManifestTypes.h"

namespace Vorn::Tarnwick::Game::Orders {

namespace ContextTypes {
using ::ManifestTypes::AllianceOperationEntryList;
using ::ManifestTypes::AllianceRules;
using ::ManifestTypes::AllyState;
using ::ManifestTypes::PlayRules;
using ::ManifestTypes::PvpOpponentStateList;
} // namespace ContextTypes

// This list is expanded twice, by FERROX_DECLARE_FIELD in the class body and by
// FERROX_RECORD_FIELD in the class description. Types are written from the global namespace, so
// they mean the same in both places.
#define VORN_ALLIANCEPROCESSORCONTEXT_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Orders::ContextTypes::AllianceOperationEntryList>,       \
      history, ferrox::kFieldPublic)                                                               \
    F(ferrox::ObjectRef, reference, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Orders::ContextTypes::AllianceRules>, rules,             \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, groupSize, ferrox::kFieldPublic)                                               \
    F(ferrox::StringRef, ownerId, ferrox::kFieldPublic)                                            \
    F(ferrox::StringRef, ownerNickname, ferrox::kFieldPublic)                                      \
    F(ferrox::StringRef, groupName, ferrox::kFieldPublic)

// Joins the alliance's rules and operation history with facts about the group and its owner. It
// has no Ctor, so whoever creates one must fill the fields. The reference is held as a plain
// object and has to be cast before use as reference data.
class AllianceProcessorContext final : public ClientKit::Orders::ExecutionContext {
    FERROX_CLASS(AllianceProcessorContext, ClientKit::Orders::ExecutionContext)
public:
    VORN_ALLIANCEPROCESSORCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    AllianceProcessorContext() = default;
};

// Here `rules` means the AllianceRules, while the player and requester contexts below use the same
// field name for PlayRules.
#define VORN_ALLYSTATEPROCESSORCONTEXT_FIELDS(F)                                                   \
    F(ferrox::ObjectRef, reference, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Orders::ContextTypes::AllianceRules>, rules,             \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Orders::ContextTypes::AllyState>, state,                 \
      ferrox::kFieldPublic)

// Carries a single ally's state beside the alliance rules, with none of the group or owner fields
// of AllianceProcessorContext.
class AllyStateProcessorContext final : public ClientKit::Orders::ExecutionContext {
    FERROX_CLASS(AllyStateProcessorContext, ClientKit::Orders::ExecutionContext)
public:
    VORN_ALLYSTATEPROCESSORCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    AllyStateProcessorContext() = default;
};

// The list type is reached through ContextTypes, whose aliases point at ManifestTypes, so the
// context and the manifests share one type.
#define VORN_MATCHMAKERPROCESSORCONTEXT_FIELDS(F)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Orders::ContextTypes::PvpOpponentStateList>, opponents,  \
      ferrox::kFieldPublic)

// The one context here with its own Ctor and New, because its list has to exist before candidates
// can be added to it.
class MatchmakerProcessorContext final : public ClientKit::Orders::ExecutionContext {
    FERROX_CLASS(MatchmakerProcessorContext, ClientKit::Orders::ExecutionContext)
public:
    VORN_MATCHMAKERPROCESSORCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    MatchmakerProcessorContext() = default;
    // `opponents` starts empty.
    void Ctor();
    // Allocates and then runs Ctor, so callers get a usable list without a second call.
    static ferrox::Ref<MatchmakerProcessorContext> New();
};

// The field names equal the keys that RequesterStep::Execute sets in its dynamic context:
// "reference", "rules" and "playerId". Here they are typed members, so a wrong name fails at
// compile time and not at run time.
#define VORN_PLAYERPROCESSORCONTEXT_FIELDS(F)                                                      \
    F(ferrox::ObjectRef, reference, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Orders::ContextTypes::PlayRules>, rules,                 \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)

// Unlike RequesterProcessorContext, it carries the reference data as a field of its own beside the
// rules.
class PlayerProcessorContext final : public ClientKit::Orders::ExecutionContext {
    FERROX_CLASS(PlayerProcessorContext, ClientKit::Orders::ExecutionContext)
public:
    VORN_PLAYERPROCESSORCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    PlayerProcessorContext() = default;
};

// There is no `reference` field; code that needs the reference data can ask the rules through
// GetReference, as RequesterStep does.
#define VORN_REQUESTERPROCESSORCONTEXT_FIELDS(F)                                                   \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Orders::ContextTypes::PlayRules>, rules,                 \
      ferrox::kFieldPublic)

// Holds just the id and the PlayRules. Both are plain fields that start without a value set by
// this class.
class RequesterProcessorContext final : public ClientKit::Orders::ExecutionContext {
    FERROX_CLASS(RequesterProcessorContext, ClientKit::Orders::ExecutionContext)
public:
    VORN_REQUESTERPROCESSORCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    RequesterProcessorContext() = default;
};

// The upper bound is declared first, the reverse of the argument order of Ctor and New. Code that
// fills or reads the fields by position must follow this list, not the constructor.
#define VORN_MATCHMAKINGSEARCHATTEMPT_FIELDS(F)                                                    \
    F(std::int32_t, maxScore, ferrox::kFieldPublic)                                                \
    F(std::int32_t, minScore, ferrox::kFieldPublic)                                                \
    F(std::int32_t, count, ferrox::kFieldPublic)

// Up to `count` candidates whose matchmaking score lies between `minScore` and `maxScore`.
class MatchmakingSearchAttempt final : public System::Object {
    FERROX_CLASS(MatchmakingSearchAttempt, System::Object)
public:
    VORN_MATCHMAKINGSEARCHATTEMPT_FIELDS(FERROX_DECLARE_FIELD)
    MatchmakingSearchAttempt() = default;
    // Gives the class builder a constructor without parameters. It sets nothing, so bounds and
    // count must be assigned afterwards.
    void Ctor() {}
    // Note the argument order: the lower bound first.
    void Ctor(std::int32_t minScoreValue, std::int32_t maxScoreValue, std::int32_t countValue);
    // New(100, 200, 5) gives minScore 100, maxScore 200 and count 5. All three are 32-bit
    // integers, so swapped arguments compile without a warning from the types.
    static ferrox::Ref<MatchmakingSearchAttempt> New(std::int32_t minScore, std::int32_t maxScore,
                                                     std::int32_t count);
};

// The table is named by a string id and not by a reference to a table object, so the record can be
// built without loading the table.
#define VORN_MATCHMAKINGTABLESCORE_FIELDS(F)                                                       \
    F(std::int32_t, score, ferrox::kFieldPublic)                                                   \
    F(ferrox::StringRef, tableId, ferrox::kFieldPublic)

// A player's score in one named matchmaking table.
class MatchmakingTableScore final : public System::Object {
    FERROX_CLASS(MatchmakingTableScore, System::Object)
public:
    VORN_MATCHMAKINGTABLESCORE_FIELDS(FERROX_DECLARE_FIELD)
    MatchmakingTableScore() = default;
    // The counterpart for the class builder, as in MatchmakingSearchAttempt; score and tableId are
    // left untouched.
    void Ctor() {}
    void Ctor(std::int32_t scoreValue, ferrox::StringRef tableIdValue);
    // New(1200, id) stores 1200 and the id unchanged. No check is made on either, so a null id
    // stays null in the record.
    static ferrox::Ref<MatchmakingTableScore> New(std::int32_t score, ferrox::StringRef tableId);
};

// Registers the contexts and both matchmaking records under the name "Vorn.Tarnwick.Game.Orders",
// the dotted form of this C++ namespace.
void RegisterProcessorContextClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Orders
