// The main bar in the game's own composition (the process-wide container over every class of
// the game image, offline): its registration replaces the shell's stand-ins and the root's
// empty forget delegate, and a bar builds from what the composition registers.
#include "MainBarTestWorld.h"

#include "ClientKit/Reference/Reference.h"
#include "Foundation/DI/Injector.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/State/PlayState.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Registry/MainRegistration.h"
#include "Services/Registry/OfflineEmulation.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/MainBar/IMainBar.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "UI/Screens/MainBar/Notifications/INotificationCenter.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/GameSeams.h"

#include <gtest/gtest.h>
#include <span>

namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing {
namespace {

namespace Shell = UIIoC::Game::Common;

class MainBarCompositionTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        DI::Injector::ResetForTests();
        Registry::SetUseOfflineEmulation(true);
    }
    void TearDown() override {
        if (DI::Injector::_container)
            DI::Injector::_container->Dispose();
        DI::Injector::ResetForTests();
        EngineApiTest::TearDown();
    }
};

TEST_F(MainBarCompositionTest, TheBarsRegistrationStandsInTheComposedContainer) {
    ferrox::Ref<DI::Container> c = DI::Injector::GetContainerInstance();
    ferrox::Ref<System::Object> state = c->Resolve<UIIoC::Common::Fsm::IState>(S("MainBarUIState"));
    EXPECT_TRUE(ferrox::IsInstanceOf(state.Get(), ferrox::ClassOf<Shell::UIState>()));
    EXPECT_EQ(c->Resolve<std::int32_t>(S(kMainBarTopHeight)), 371);
    // The root's restart forgets the bar through the bar's own delegate.
    ferrox::Ref<Junk::ForgetMainBarDelegate> forget = c->Resolve<Junk::ForgetMainBarDelegate>();
    ASSERT_TRUE(forget);
    EXPECT_EQ(Raised([&] { forget->Invoke(); }), "");
    // The composed centre: switched by the shell's delegate.
    c->Resolve<Shell::EnableNotifications>()->Invoke(true);
    ferrox::Ref<Notifications::INotificationCenterViewModel> centre =
        c->Resolve<Notifications::INotificationCenterViewModel>();
    EXPECT_TRUE(centre->get_enabled());
    EXPECT_EQ(centre.Get(), c->Resolve<Notifications::INotificationCenterViewModel>().Get());
}

TEST_F(MainBarCompositionTest, ABarBuildsFromTheComposition) {
    ferrox::Ref<DI::Container> c = DI::Injector::GetContainerInstance();
    // The configuration, the reference's game record and a player, as the start-up leaves them.
    c->Resolve<Services::ClientConfiguration>()->Apply(ferrox::New<Configuration::ClientCfg>());
    World local(false);
    auto rules = c->Resolve<Tarnwick::Game::Model::Rules::PlayRules>();
    rules->AssignGame(
        local.reference->Get<Tarnwick::Game::Model::Reference::Game::GameRef>(S("default")),
        local.state);
    ferrox::Ref<IMainBar> bar;
    EXPECT_EQ(Raised([&] { bar = c->Resolve<IMainBar>(); }), "");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->money()->get_value(), 1000);
    c->Resolve<Shell::SetMainBarMode>()->Invoke(MainBarMode::Home);
    EXPECT_TRUE(bar->isHomeSelected()->get_value());
    bar->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing
