// Vorn.Tarnwick.Game.Model.Warfare.IWarfareInfo: the war information that the screens and the
// tutorial read: the own war state, the two sides, their structures and soldiers as views, war
// points, keycards and the classes soldiers show. WarfareRules answers it.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Warfare/WarfareRecords.h"

#include <utility>

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {
class AllianceRules;
}

namespace Vorn::Tarnwick::Game::Model::Warfare {

using PlayerClassRefHandle =
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassRef>;

class IWarfareInfo {
    FERROX_INTERFACE(IWarfareInfo)
public:
    virtual ~IWarfareInfo() = default;
    virtual ferrox::Ref<WarState> GetWarState() = 0;
    virtual bool InWar() = 0;
    virtual ferrox::StringRef GetOpponentId() = 0;
    // The own and the opponent side's alliance rules (the alliance information); the opponent's
    // may be absent.
    virtual ferrox::Ref<Alliances::Rules::AllianceRules> GetAllianceInfo() = 0;
    virtual ferrox::Ref<Alliances::Rules::AllianceRules> GetOpponentAllianceInfo() = 0;
    // The side's structure ids in bastion order (the headquarters only when asked); null when
    // the side is absent.
    virtual ::Vorn::ClientKit::Reference::StringList GetStructureIds(bool isOpponent,
                                                                     bool includeHQ) = 0;
    virtual ferrox::Ref<StructureInfo> GetStructureInfo(bool isOpponent,
                                                        ferrox::StringRef structureId) = 0;
    virtual ::Vorn::ClientKit::Reference::StringList
    GetSoldierIds(bool isOpponent, ferrox::StringRef structureId) = 0;
    virtual ferrox::Ref<SoldierInfo> GetSoldier(bool isOpponent, ferrox::StringRef structureId,
                                                ferrox::StringRef playerId) = 0;
    virtual ferrox::Ref<SoldierInfo> GetSoldier(bool isOpponent, ferrox::StringRef playerId) = 0;
    virtual std::int32_t GetAWPoints(bool isOpponent) = 0;
    virtual std::int32_t GetKeycardsLeft(bool isOpponent) = 0;
    // The class shown for the target, and whether it is confirmed.
    virtual std::pair<PlayerClassRefHandle, bool>
    GetTargetSoldierVisiblePlayerClass(SoldierInfo* nullableSourceSoldier,
                                       SoldierInfo* targetSoldier) = 0;
    virtual PlayerClassRefHandle GetOurSoldierPlayerClass(ferrox::StringRef playerId) = 0;
};

} // namespace Vorn::Tarnwick::Game::Model::Warfare
