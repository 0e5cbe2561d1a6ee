// The enumerations of the alliance war's records (values as stored), and the registration of
// their member names.
#pragma once

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::Warfare {

// clang-format off
#define VORN_WARFARE_ENUM_TimeGrid(E) E(Configured, 0) E(Debug_Mode, 1) E(None, 2)
#define VORN_WARFARE_ENUM_StructureCategory(E) E(HQ, 0) E(Warehouse, 1) E(Specialized, 2)
#define VORN_WARFARE_ENUM_AllianceWarResult(E) E(None, 0) E(Pending, 1) E(Finished, 2) E(NoOpponent, 3)
#define VORN_WARFARE_ENUM_HitSoldierAdditionalInfo(E)                                              \
    E(AttackerIsEliminated, 0) E(DefenderIsEliminated, 1) E(KeycardFound, 2) E(StructureIsDown, 3) \
    E(AllOpponentSoldiersKilled, 4) E(AllAllySoldiersKilled, 5) E(HealPerformed, 6)               \
    E(AOEPerformed, 7)
// clang-format on

#define VORN_WARFARE_ENUM_MEMBER(name_, value_) name_ = value_,
// Zero is Configured and None is 2, so a zeroed grid reads as Configured; in AllianceWarResult
// zero is None.
enum class TimeGrid : std::int32_t { VORN_WARFARE_ENUM_TimeGrid(VORN_WARFARE_ENUM_MEMBER) };
enum class StructureCategory : std::int32_t {
    VORN_WARFARE_ENUM_StructureCategory(VORN_WARFARE_ENUM_MEMBER)
};
enum class AllianceWarResult : std::int32_t {
    VORN_WARFARE_ENUM_AllianceWarResult(VORN_WARFARE_ENUM_MEMBER)
};
// The entry list is expanded twice, here as enumerators and in RegisterWarfareEnums as name and
// value pairs, so one added entry reaches both. Values are written out: moving an entry is
// harmless, while renumbering it changes the meaning of stored data.
enum class HitSoldierAdditionalInfo : std::int32_t {
    VORN_WARFARE_ENUM_HitSoldierAdditionalInfo(VORN_WARFARE_ENUM_MEMBER)
};
#undef VORN_WARFARE_ENUM_MEMBER

// RegisterWarfareClasses calls this before it registers a class.
void RegisterWarfareEnums(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Warfare
