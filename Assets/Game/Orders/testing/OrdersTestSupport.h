// What the order tests share: the run time with the alliance rules', manifests', order kinds',
// pipeline's and order host's classes (over the play rules' test support), and an alliance
// world to run orders against.
#pragma once

#include "AllianceTestSupport.h"
#include "ClientKit/Orders/Order.h"

#include <string>

namespace Vorn::Tarnwick::Game::Orders::Tests {

using Model::Alliances::Tests::AllianceWorld;
using Model::Rules::Tests::EnsureRuntime;
using Model::Rules::Tests::Json;
using Model::Rules::Tests::MessageOf;
using Model::Rules::Tests::S;
using Model::Rules::Tests::U;
using Model::Rules::Tests::World;

// The JSON text of a value through the game's "JSON_1_0_0" serializer.
std::string ToJsonText(System::Object* value);

class OrdersTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};

} // namespace Vorn::Tarnwick::Game::Orders::Tests
