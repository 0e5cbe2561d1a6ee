#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/MailReader.h"
#include "InfusionOrdersTestSupport.h"
#include "InfusionSignInPort.h"

void RegisterOrdersTestClasses(ferrox::Image& image);
void RegisterInfusionHelpMailClasses(ferrox::Image& image);

// The order tests' classes, the boss rules' and the boss orders', and the mailbox with the
// backend's mail messages, and the port the sign-in tests sign in on.
void RegisterInfusionOrdersTestClasses(ferrox::Image& image) {
    RegisterOrdersTestClasses(image);
    Vorn::Tarnwick::Game::Model::Infusions::RegisterInfusionRulesClasses(image);
    Vorn::Tarnwick::Game::Model::Chat::RegisterChatClasses(image);
    Vorn::Tarnwick::Game::Model::Mailing::RegisterMailClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::Infusions::RegisterInfusionOrderClasses(image);
    RegisterInfusionHelpMailClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests::RegisterSigningInPortClass(image);
}
