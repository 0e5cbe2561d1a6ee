// A small generated boss over real play rules (the play rules' test support): three player
// classes that counter each other in a ring, a click reward, and a boss of two stages (two
// "grunt" targets, then one "chief").
#pragma once

#include "ClientKit/Orders/OrderLoggers.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/Infusions/InfusionDynamics.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/Infusions/InfusionRules.h"
#include "RulesTestSupport.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Infusions::Tests {

using Reference::Infusions::InfusionRef;
using Reference::PlayerClasses::PlayerClassRef;
using Rules::Tests::S;
using Rules::Tests::U;
using State::Infusions::InfusionDynamics;
using State::Infusions::InfusionState;

// The boss tables; `grunt` and `chief` attributes are appended to their targets.
std::string BossRecords(const std::string& gruntAttributes = "",
                        const std::string& chiefAttributes = "");
// The tuning the traces use: a points spread of 5, base damage 4 to 9, coefficient 0.1.
extern const char* const kBossTuning;

struct BossWorld : Rules::Tests::World {
    explicit BossWorld(const std::string& gruntAttributes = "",
                       const std::string& chiefAttributes = "", const std::string& extraGame = "",
                       const std::string& extraRecords = "");
    ferrox::Ref<InfusionRef> Boss(const char* id = "boss") { return Get<InfusionRef>(id); }
    ferrox::Ref<PlayerClassRef> Class(const char* id) {
        return id ? Get<PlayerClassRef>(id) : nullptr;
    }
    // A personal boss started now (the player is its one participant) and rules over it that
    // log into `log`.
    void Start(const char* id = "boss");
    std::int64_t NowMS() const;

    ferrox::Ref<InfusionState> boss;
    ferrox::Ref<InfusionDynamics> dynamics;
    ferrox::Ref<ClientKit::Orders::ServerOrderLogger> orderLog;
    ferrox::Ref<InfusionRules> infusion;
};

} // namespace Vorn::Tarnwick::Game::Model::Infusions::Tests
