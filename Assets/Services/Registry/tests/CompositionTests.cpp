// The game's container built as the player builds it: the process-wide container over the
// game image's classes, with every registration class run. Offline emulation by default and
// online by the setting, the start-up's settings and state holders, the digests' identities,
// the backend environment before the configuration, the restart's order of steps and the
// time-stamp texts.
#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Reference/Reference.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/Object.h"
#include "ClientKit/Operations/OperationSet.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"
#include "ClientKit/VornOn/VornOnPort.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Platform/BuildInfo/BuildInfo.h"
#include "Player/ResourceManager.h"
#include "Ferrox/TextAsset.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/PlayTime/PlayTime.h"
#include "Services/Registry/FeatureRegistrations.h"
#include "Services/Registry/GameClasses.h"
#include "Services/Registry/MainRegistration.h"
#include "Services/Registry/OfflineEmulation.h"
#include "Services/Registry/ServiceRegistrations.h"
#include "Services/Startup/StartupNames.h"
#include "Services/Startup/StartupStatus.h"
#include "Services/Status/StatusTracker.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"

#include <span>
#include <string>
#include <vector>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "RegistryTests", [](ferrox::Image& image) { Vorn::Tarnwick::Registry::RegisterGameClasses(image); },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::Registry {
namespace {

using ObjectRef = ferrox::Ref<System::Object>;
namespace CK = ClientKit;

class CompositionTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        DI::Injector::ResetForTests();
        SetUseOfflineEmulation(true);
    }
    void TearDown() override {
        if (DI::Injector::_container)
            DI::Injector::_container->Dispose();
        DI::Injector::ResetForTests();
        SetUseOfflineEmulation(true);
        OndraBuildSystem::BuildInfo::ResetBuildTag();
        EngineApiTest::TearDown();
    }
    static ferrox::Ref<DI::Container> Game() {
        return DI::Injector::GetContainerInstance();
    }
    // The game record the play rules read once the start-up has loaded the reference.
    static void LoadGame(DI::Container* c) {
        const std::string xml = R"(<reference><t><records>)"
                                R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" )"
                                R"(maxNicknameLength="8"/>)"
                                R"(</records></t></reference>)";
        auto reference = c->Resolve<CK::Reference::IReference>();
        auto* store = dynamic_cast<CK::Reference::Reference*>(reference.Get());
        store->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto rules = c->Resolve<Game::Model::Rules::PlayRules>();
        rules->AssignGame(store->Get<Game::Model::Reference::Game::GameRef>(S("default")), {});
    }
    template <class T> static bool Is(const ObjectRef& value) {
        return dynamic_cast<T*>(value.Get()) != nullptr;
    }
};

TEST_F(CompositionTest, RunsOfflineByDefault) {
    auto c = Game();
    EXPECT_TRUE(c->Resolve<bool>(S(kUseOfflineEmulation)));
    EXPECT_TRUE(Is<CK::VornOn::VornOnPortOffline>(c->Resolve<CK::VornOn::IVornOnPort>()));
    EXPECT_TRUE(Is<CK::Common::PlayTimeOffline>(c->Resolve<CK::Common::ITimeProvider>()));
    EXPECT_TRUE(Is<CK::Pushes::ClientPushTransmitterOffline>(
        c->Resolve<CK::Pushes::IClientPushTransmitter>()));
}

TEST_F(CompositionTest, RunsOnlineWhenTheSettingIsOff) {
    SetUseOfflineEmulation(false);
    auto c = Game();
    EXPECT_FALSE(c->Resolve<bool>(S(kUseOfflineEmulation)));
    ObjectRef port, time, pushes;
    EXPECT_EQ(Raised([&] {
                  port = c->Resolve<CK::VornOn::IVornOnPort>();
                  time = c->Resolve<CK::Common::ITimeProvider>();
                  pushes = c->Resolve<CK::Pushes::IClientPushTransmitter>();
              }),
              "");
    EXPECT_TRUE(Is<CK::VornOn::VornOnPort>(port));
    EXPECT_TRUE(Is<Services::PlayTime>(time));
    EXPECT_TRUE(Is<CK::Pushes::ClientPushTransmitter>(pushes));
    // Both named variants stay reachable whatever the setting.
    EXPECT_TRUE(Is<CK::VornOn::VornOnPortOffline>(c->Resolve<CK::VornOn::IVornOnPort>(S("offline"))));
}

TEST_F(CompositionTest, StartupStateHoldersAreSingleAndTheVersionIsNot) {
    auto c = Game();
    EXPECT_EQ(c->Resolve<Services::Startup::Status>(), c->Resolve<Services::Startup::Status>());
    EXPECT_EQ(c->Resolve<CK::Operations::OperationSet>(S(Junk::kStartupOperation)),
              c->Resolve<CK::Operations::OperationSet>(S(Junk::kStartupOperation)));
    EXPECT_EQ(c->Resolve<Services::ClientConfiguration>(),
              c->Resolve<Services::ClientConfiguration>());
    EXPECT_EQ(c->Resolve<CK::VornOn::ClientVersion>(), c->Resolve<CK::VornOn::ClientVersion>());
    using StringMap =
        System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::StringRef>;
    EXPECT_EQ(c->Resolve<StringMap>(S(Junk::kABTestingResolution)),
              c->Resolve<StringMap>(S(Junk::kABTestingResolution)));
    auto status = c->Resolve<Services::Startup::Status>();
    EXPECT_FALSE(status->inited_pt1 || status->initComplete || status->introShown);
    // "rootUrl" and "gameVersion" are computed at each resolve.
    EXPECT_NE(c->Resolve<System::String>(S(Junk::kRootUrl)).Get(),
              c->Resolve<System::String>(S(Junk::kRootUrl)).Get());
}

// An untagged build takes its tag from the text resource "local_build_tag", trimmed; the
// configuration address is the content address, the version, "/Clients/" and the tag.
TEST_F(CompositionTest, UntaggedBuildTakesTheLocalBuildTag) {
    ASSERT_EQ(OndraBuildSystem::BuildInfo::buildTag(), "NOT_TAGGED");
    // The fixture has no resource manager: one holding the text resource only.
    Object* resources = CreateGameManagerFromCode(ResourceManager::kClassID);
    SetManagerInContext(kResourceManager, resources);
    auto* native = CreateObjectOfClass<::TextAsset>(::TextAsset::kClassID);
    native->SetScriptDirect("  sample-local-7\n");
    GetResourceManager().m_Container.emplace("local_build_tag",
                                             ObjectReference{native->GetInstanceID()});
    auto c = Game();
    EXPECT_EQ(Text(c->Resolve<System::String>(S(Junk::kBuildTag))), "sample-local-7");
    const std::string version = OndraBuildSystem::BuildInfo::bundleShortVersionString();
    EXPECT_EQ(Text(c->Resolve<System::String>(S(Junk::kRootUrl))),
              Junk::ContentServer() + "/marl-live/tarnwick/ios/" + version);
    EXPECT_EQ(Text(c->Resolve<System::String>(S(Junk::kClientConfigUrl))),
              Junk::ContentServer() + "/marl-live/tarnwick/ios/" + version +
                  "/Clients/sample-local-7");
    SetManagerInContext(kResourceManager, nullptr);
    DestroySingleObject(resources);
    DestroySingleObject(native);
}

TEST_F(CompositionTest, UntaggedBuildWithoutTheResourceHasNoTag) {
    auto c = Game();
    EXPECT_NE(Raised([&] { c->Resolve<System::String>(S(Junk::kBuildTag)); }), "");
    EXPECT_NE(Raised([&] { c->Resolve<System::String>(S(Junk::kClientConfigUrl)); }), "");
}

TEST_F(CompositionTest, BackendEnvironmentBeforeTheConfigurationIsTheDefault) {
    auto c = Game();
    auto environment = c->Resolve<CK::VornOn::VornOnEnvironment>();
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(Text(environment->GameId), "none");
    EXPECT_EQ(Text(environment->MainCgsId), "none");
    EXPECT_EQ(Text(environment->EdgeUri), "none");
    EXPECT_EQ(Text(environment->StoreId), "APP_STORE");
    EXPECT_EQ(Text(c->Resolve<System::String>(S(kMainCgsId))), "none");
}

TEST_F(CompositionTest, ThePlayersDigestIsAlsoItsOrderFacades) {
    auto c = Game();
    LoadGame(c.Get());
    ObjectRef digest = c->Resolve<Services::IPlayerAllianceDigest>();
    ASSERT_NE(digest, nullptr);
    EXPECT_EQ(digest, c->Resolve<Services::IPlayerAllianceDigest>());
    EXPECT_EQ(c->Resolve<Game::Operators::IAllianceOrders>(), digest);
    EXPECT_EQ(c->Resolve<Game::Operators::IBastionOrders>(), digest);
    auto factory = c->Resolve<PlayerAllianceDigestFactory>();
    EXPECT_EQ(factory, c->Resolve<PlayerAllianceDigestFactory>());
    // Without an alliance: offline, a named alliance's digest would open its backend rooms.
    ObjectRef first = factory->Invoke(ferrox::StringRef());
    EXPECT_NE(first, factory->Invoke(ferrox::StringRef()));
    EXPECT_NE(first, digest);
    ObjectRef war = c->Resolve<Game::Operators::IWarfareDigest>();
    ASSERT_NE(war, nullptr);
    using Getter = System::Func<ObjectRef>;
    EXPECT_EQ(c->Resolve<Getter>(S(kWarfareDigestGetter))->Invoke(), war);
    EXPECT_EQ(c->Resolve<Getter>(S(kPlayerAllianceDigestGetter))->Invoke(), digest);
}

TEST_F(CompositionTest, FactoryFunctionsAreSharedAndEachCallMakesAnObject) {
    auto c = Game();
    LoadGame(c.Get());
    using Getter = System::Func<ObjectRef>;
    for (const char* name : {kGameTimerFactory, kClientPushHandlerFactory}) {
        SCOPED_TRACE(name);
        auto made = c->Resolve<Getter>(S(name));
        EXPECT_EQ(made, c->Resolve<Getter>(S(name)));
        ObjectRef one = made->Invoke();
        ASSERT_NE(one, nullptr);
        EXPECT_NE(one, made->Invoke());
    }
}

TEST_F(CompositionTest, TimeStampTextsByAge) {
    const System::DateTime now =
        System::DateTime::Create(2026, 3, 14, 12, 0, 0, 0, System::DateTimeKind::Utc);
    struct Case {
        std::int64_t minutesAgo;
        const char* text;
    };
    const Case cases[] = {
        {0, "0m ago"},   {59, "59m ago"},    {60, "60m ago"},
        {61, "1h 1m ago"}, {23 * 60 + 59, "23h 59m ago"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.minutesAgo);
        const System::DateTime stamp = now - System::TimeSpan::FromMinutes(k.minutesAgo);
        EXPECT_EQ(Text(TimeStampText(now, stamp)), k.text);
    }
    // A day or more: the stamp's short date.
    const System::DateTime dayAgo = now - System::TimeSpan::FromMinutes(24 * 60);
    EXPECT_EQ(Text(TimeStampText(now, dayAgo)), Text(dayAgo.ToLocalTime().ToString("d")));
}

TEST_F(CompositionTest, TimeStampFunctionIsOnePerContainer) {
    auto c = Game();
    auto child = c->Child();
    auto mine = c->Resolve<TimeStampToLocalizedString>();
    EXPECT_EQ(mine, c->Resolve<TimeStampToLocalizedString>());
    EXPECT_NE(mine, child->Resolve<TimeStampToLocalizedString>());
}

} // namespace
} // namespace Vorn::Tarnwick::Registry
