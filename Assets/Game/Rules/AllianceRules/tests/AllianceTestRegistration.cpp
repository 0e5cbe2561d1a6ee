// The alliance rules' classes and the test helpers' classes in the tests' run time.
#include "AllianceTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Tests {
void RegisterBastionTestClasses(ferrox::Image& image);
void RegisterChatTestClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::Game::Model::Alliances::Tests

void RegisterAllianceRulesTestClasses(ferrox::Image& image) {
    Vorn::Tarnwick::Game::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    Vorn::Tarnwick::Game::Model::Alliances::Tests::RegisterBastionTestClasses(image);
    Vorn::Tarnwick::Game::Model::Alliances::Tests::RegisterChatTestClasses(image);
}
