// The services whose bridges keep their state in the engine's player preferences, on the booted
// engine with recording kits: Nanigans started with the document's id and the backend's player
// id, reporting a 4.99 purchase as 499 and the tutorial's end; the support desk installed with
// the document's key and the player id, a 4.99 purchase counted as 4.99 dollars, the unread
// count passed on; the social login's own "Facebook" object. Keys never reach the log.
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "EngineApiTest.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/State/TutorialState.h"
#include "Platform/Attribution/Attribution.h"
#include "Platform/Facebook/FB.h"
#include "Platform/HelpShift/HelpShift.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Social/AttributionServices.h"
#include "Services/Social/FacebookService.h"
#include "Services/Social/HelpShiftService.h"
#include "Services/Social/SocialRegistration.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Prefs/PlayerPrefs.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Tests {

namespace {

using TutorialStep = Game::Model::Tutorial::Enums::TutorialStep;

std::vector<std::string> g_Calls;

class RecordingNanigans final : public NanigansNative {
public:
    void Nanigans_setFbAppId(const char* id) override {
        g_Calls.push_back(std::string("nan id ") + id);
    }
    void Nanigans_trackEvent(const char* user, const char* type, const char* name,
                             const char** keys, const char** values) override {
        std::string line = std::string("nan ") + (user ? user : "-") + " " + type + " " + name;
        for (int i = 0; keys && keys[i]; ++i)
            line += std::string(" ") + keys[i] + "=" + values[i];
        g_Calls.push_back(line);
    }
};

class RecordingDesk final : public HelpShiftSdk {
public:
    std::int32_t count = 0;
    void Install(const std::string& key, const std::string& domain, const std::string& appId,
                 const SupportPairs&) override {
        g_Calls.push_back("desk install " + std::to_string(key.size()) + " " + domain + " " +
                          appId);
    }
    void ShowFAQs(const SupportPairs&, const SupportMetadata& metadata) override {
        auto it = metadata.find("lifetimeValue");
        g_Calls.push_back("desk show " + (it == metadata.end() ? "" : it->second.text));
    }
    void SetUserIdentifier(const std::string& id) override { g_Calls.push_back("desk user " + id); }
    void SetNameAndEmail(const std::string&, const std::string&) override {}
    void PauseDisplayOfInAppNotification(bool pause) override {
        g_Calls.push_back(pause ? "desk pause" : "desk resume");
    }
    std::int32_t GetNotificationCount(bool) override { return count; }
};

class FixedPort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(FixedPort, System::Object)
public:
    FixedPort() = default;
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    Vornon::Vornon* VornOn() override { return nullptr; }
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override {
        return ClientKit::VornOn::VornOnPlayerInfo::New(S("player-4711"), S("nick"));
    }
    bool Authenticated() override { return true; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};

ferrox::Ref<Game::Model::Reference::Items::IAPRef> Product(float defaultPrice) {
    auto product = ferrox::New<Game::Model::Reference::Items::IAPRef>();
    product->defaultPrice = defaultPrice;
    return product;
}

} // namespace

FERROX_DESCRIBE(FixedPort) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::VornOn::IVornOnPort>());
}

class SocialEngineTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        g_Calls.clear();
        ResetAttributionForTests();
        ::Vorn::HelpShift::ResetForTests();
        OndraEngine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        ResetAttributionForTests();
        ::Vorn::HelpShift::ResetForTests();
        EngineApiTest::TearDown();
    }
    RecordingNanigans nanigansKit;
    ScopedServiceInstall<NanigansNative> nanigansInstall{NanigansNativeSlot(), nanigansKit};
    RecordingDesk desk;
    ScopedServiceInstall<HelpShiftSdk> deskInstall{HelpShiftSdkSlot(), desk};
};

TEST_F(SocialEngineTest, NanigansStartsWithThePlayerAndReportsCents) {
    auto cfg = ferrox::New<Configuration::NanigansCfg>();
    cfg->Switch = Configuration::Switch::ON;
    cfg->NanigansId = S("nanigans-id-3");
    auto service = NanigansService::New(ferrox::ObjectRef(ferrox::New<FixedPort>().Get()), cfg, {});
    service->Init();
    ASSERT_FALSE(g_Calls.empty());
    EXPECT_EQ(g_Calls.front(), "nan id nanigans-id-3");
    g_Calls.clear();
    service->HandleIapPurchased(Product(4.99f));
    service->HandleTutorialStepChanged(TutorialStep::Goals);
    service->HandleTutorialStepChanged(TutorialStep::FinalDialog);
    ASSERT_EQ(g_Calls.size(), 2u);
    EXPECT_NE(g_Calls[0].find("player-4711"), std::string::npos) << g_Calls[0];
    EXPECT_NE(g_Calls[0].find(" main value=499"), std::string::npos) << g_Calls[0];
    EXPECT_NE(g_Calls[1].find(" tutorial"), std::string::npos) << g_Calls[1];
    EXPECT_EQ(Logged().find("nanigans-id-3"), std::string::npos);
}

TEST_F(SocialEngineTest, TheDeskCountsDollarsAndPassesTheUnreadCountOn) {
    auto cfg = ferrox::New<Configuration::HelpshiftCfg>();
    cfg->Switch = Configuration::Switch::ON;
    cfg->HelpShiftApiKey = S("desk-api-key-0042");
    cfg->HelpShiftDomainName = S("support.example");
    cfg->HelpShiftAppId = S("desk-app");
    auto service = HelpShiftService::New(cfg.Get(), S("player-4711"), {});
    EXPECT_TRUE(service->Enabled());
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"desk install 17 support.example desk-app",
                                                 "desk user player-4711"}));
    g_Calls.clear();
    HelpShiftService::OnIAPPurchased(Product(4.99f));
    EXPECT_EQ(::Vorn::HelpShift::_LifetimeValue, 499);
    service->Launch();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"desk show 4.99"}));
    desk.count = 3;
    EXPECT_EQ(service->NotificationsCount(), 3);
    static std::vector<std::int32_t> s_Counts;
    s_Counts.clear();
    service->onNotificationsChangeCount =
        NotificationsCountHandler::Static([](std::int32_t count) { s_Counts.push_back(count); });
    ASSERT_TRUE(::Vorn::HelpShift::onNotificationCountReceived);
    ::Vorn::HelpShift::onNotificationCountReceived(5);
    EXPECT_EQ(s_Counts, (std::vector<std::int32_t>{5}));
    g_Calls.clear();
    service->PauseDisplayNotifications();
    service->ResumeDisplayNotifications();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"desk pause", "desk resume"}));
    EXPECT_EQ(Logged().find("desk-api-key-0042"), std::string::npos);
}

TEST_F(SocialEngineTest, TheSocialLoginLivesOnItsOwnObject) {
    ferrox::Ref<FacebookService> service = FacebookService::Create(false);
    ASSERT_TRUE(service);
    EXPECT_FALSE(service->Enabled());
    EXPECT_FALSE(service->IsLoggedIn());
    ferrox::Ref<OndraEngine::GameObject> object =
        OndraEngine::GameObject::Find(S("Facebook").Get());
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->GetComponent<FacebookService>());
}

} // namespace Vorn::Tarnwick::Services::Tests

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SocialEngineTests",
        [](ferrox::Image& image) {
            using namespace Vorn;
            Plexa::RegisterPlexaClasses(image);
            DI::RegisterDIClasses(image);
            JSON::RegisterJSONClasses(image);
            MarlJSON::RegisterMarlJSONClasses(image);
            ClientKit::Common::RegisterClientKitCommonClasses(image);
            ClientKit::Reference::RegisterReferenceClasses(image);
            ClientKit::Orders::RegisterOrdersClasses(image);
            ClientKit::Notifications::RegisterNotificationsClasses(image);
            ClientKit::Operations::RegisterOperationsClasses(image);
            Tarnwick::Game::Model::RegisterModelClasses(image);
            ferrox::RegisterInterface<ClientKit::VornOn::IVornOnPort>(image,
                                                                      "Vorn.ClientKit.VornOn");
            ferrox::RegisterClass<ClientKit::VornOn::VornOnPlayerInfo>(image,
                                                                       "Vorn.ClientKit.VornOn");
            Tarnwick::Configuration::RegisterClientCfgClasses(image);
            Tarnwick::Services::RegisterSocialClasses(image);
            ferrox::RegisterClass<Tarnwick::Services::Tests::FixedPort>(image, "Services.Tests");
        },
        nullptr};
    return image;
}
