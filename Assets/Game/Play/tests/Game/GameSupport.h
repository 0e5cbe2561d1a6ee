// What the scripted game and the play benchmark share: the run time's registrations (the
// backend client's image and the game classes the play layer needs, over the play rules' test
// support), the records both sides load, a serializer per side and the client's order executor.
#pragma once

#include "RulesTestSupport.h"

#include "ClientKit/Orders/OrderExecutor.h"

#include <string>

// The backend client's image (registered before the game's, see RulesTestSupport.cpp).
void RegisterGameTestBackendImage(ferrox::Image& image);
// What the game image needs besides the play rules' classes.
void RegisterGameTestClasses(ferrox::Image& image);

namespace Vorn::Tarnwick::Game::Play::Tests {

using Model::Rules::Tests::S;
using Model::Rules::Tests::U;
using Model::Rules::Tests::World;

inline constexpr const char* kPlayer = "player-7";

// The alliance settings of the game record: members from 3 to 6, creation at 15.
extern const char* const kAllianceSettings;

// The records both sides load: the rules' and alliances' base tables and agents "cheap" and
// "gold".
std::string GameRecords();

// A new "JSON_1_0_0" serializer with "@" ids resolved in `reference` (each side has its own).
ferrox::ObjectRef MakeSerializer(System::Object* reference);

// The client's order executor over a side's rules, as the order facade uses it (the client's
// pipeline steps for player `kPlayer`).
ferrox::Ref<ClientKit::Orders::OrderExecutorImpl> MakeExecutor(World& side);

} // namespace Vorn::Tarnwick::Game::Play::Tests
