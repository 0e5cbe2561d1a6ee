// Vorn.Tarnwick.Game.Model.Warfare.IWarfareInfo: the war information the tutorial reads (whether
// the player's alliance is at war, the opponent's structures and soldiers). The warfare digest
// implements it; until it lands the sticky war notifications carry any object implementing it
// (tests use a scripted double).
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Warfare/WarfareRecords.h"

namespace Vorn::Tarnwick::Game::Model::Warfare {

class IWarfareInfo {
    FERROX_INTERFACE(IWarfareInfo)
public:
    virtual ~IWarfareInfo() = default;
    virtual bool InWar() = 0;
    // The opponent's structure ids in the war's order.
    virtual ::Vorn::ClientKit::Reference::StringList GetStructureIds() = 0;
    virtual ferrox::Ref<StructureInfo> GetStructureInfo(ferrox::StringRef structureId) = 0;
    virtual ::Vorn::ClientKit::Reference::StringList
    GetSoldierIds(ferrox::StringRef structureId) = 0;
    virtual ferrox::Ref<SoldierInfo> GetSoldier(ferrox::StringRef soldierId) = 0;
};

} // namespace Vorn::Tarnwick::Game::Model::Warfare
