#include "RulesTestSupport.h"

#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/State/StateRegistration.h"
#include "Game/Rules/State/PlayState.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <span>
#include <unistd.h>

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {

FERROX_DESCRIBE(TestClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}
FERROX_DESCRIBE(EventLog) {}

namespace {
void RegisterAll(ferrox::Image& image) {
    Plexa::RegisterPlexaClasses(image);
    DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    ClientKit::Common::RegisterClientKitCommonClasses(image);
    ClientKit::Reference::RegisterReferenceClasses(image);
    ClientKit::Orders::RegisterOrdersClasses(image);
    ClientKit::Notifications::RegisterNotificationsClasses(image);
    ClientKit::Operations::RegisterOperationsClasses(image);
    RegisterModelClasses(image);
    State::RegisterStateClasses(image);
    State::RegisterPlayStateClasses(image);
    RegisterPlayRulesClasses(image);
    ferrox::RegisterClass<TestClock>(image, "Vorn.Tarnwick.Game.Model.Rules.Tests");
    ferrox::RegisterClass<EventLog>(image, "Vorn.Tarnwick.Game.Model.Rules.Tests");
}
} // namespace

void EnsureRuntime() {
    static const bool quietLog = [] {
        Diagnostics::EngineLog log;
        log.debugLog = [](Diagnostics::LogType, const std::string&, const System::Object*) {};
        Diagnostics::SetEngineLog(log);
        return true;
    }();
    (void)quietLog;
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
    ASSERT_TRUE(
        ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::CoreAndServices));
}

ferrox::Ref<ClientKit::Reference::Reference> LoadRecords(const std::string& records) {
    const std::string xml = "<reference><t><records>" + records + "</records></t></reference>";
    ferrox::Ref<ClientKit::Reference::Reference> reference =
        ferrox::New<ClientKit::Reference::Reference>();
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    return reference;
}

ClientKit::Common::ISerializer* Json() {
    static ferrox::Ref<DI::Container> container;
    static ferrox::ObjectRef held;
    if (!held) {
        container = DI::Container::New();
        ClientKit::Common::SerializerSetup setup;
        setup.module = ferrox::OpenAssembly("Vorn.Game");
        setup.polymorphicBases = Assets::Scripts::Model::GameManifest::PolymorphicBaseClasses();
        ClientKit::Common::RegisterSerializers(container.Get(), setup);
        held = container->Resolve<ClientKit::Common::ISerializer>(S("JSON_1_0_0"));
    }
    return dynamic_cast<ClientKit::Common::ISerializer*>(held.Get());
}

bool PythonAcceptsJson(const std::string& text) {
    char path[] = "/tmp/playstate-json-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return false;
    close(fd);
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    const std::string command =
        std::string("python3 -c 'import json,sys; json.load(open(sys.argv[1]))' ") + path;
    const int status = std::system(command.c_str());
    std::remove(path);
    return status == 0;
}

std::string U(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string("<null>");
}

System::DateTime At(int year, int month, int day, int hour, int minute, int second,
                    int millisecond) {
    return System::DateTime::Create(year, month, day, hour, minute, second, millisecond,
                                    System::DateTimeKind::Utc);
}

void TestClock::AddSeconds(int seconds) {
    now = System::DateTime::FromTicks(now.Ticks() + static_cast<std::int64_t>(seconds) * 10000000,
                                      System::DateTimeKind::Utc);
}

std::int32_t EventLog::Count(const std::string& name) const {
    return static_cast<std::int32_t>(std::count(calls.begin(), calls.end(), name));
}

void EventLog::StateChanged() {
    calls.push_back("state");
    if (onState)
        onState();
}

void Subscribe(PlayRules& rules, const ferrox::Ref<EventLog>& log) {
    rules.add_OnSomeStateChanged(System::Action<>::Create<&EventLog::StateChanged>(log));
    rules.add_OnResourcesChanged(System::Action<>::Create<&EventLog::ResourcesChanged>(log));
    rules.add_OnHardCurrencyChanged(System::Action<>::Create<&EventLog::HardCurrencyChanged>(log));
    rules.add_OnScChanged(System::Action<std::int32_t>::Create<&EventLog::ScChanged>(log));
    rules.add_OnSomeListChanged(System::Action<>::Create<&EventLog::ListChanged>(log));
    rules.add_OnInventoryListChanged(System::Action<>::Create<&EventLog::InventoryChanged>(log));
    rules.add_OnPlayerLevelup(System::Action<>::Create<&EventLog::Levelup>(log));
    rules.add_OnInfluenceRankUp(System::Action<>::Create<&EventLog::InfluenceRankUp>(log));
    rules.add_OnHcSpent(PlayRulesTypes::HcSpentHandler::Create<&EventLog::HcSpent>(log));
    using ItemHandler = PlayRulesTypes::ItemInfoHandler;
    rules.add_OnTCAcquired(ItemHandler::Create<&EventLog::Item>(log));
    rules.add_OnTCLost(ItemHandler::Create<&EventLog::Item>(log));
    rules.add_OnHCAcquired(ItemHandler::Create<&EventLog::Item>(log));
    rules.add_OnHCLost(ItemHandler::Create<&EventLog::Item>(log));
    rules.add_OnAPAcquired(ItemHandler::Create<&EventLog::Item>(log));
    rules.add_OnAPLost(ItemHandler::Create<&EventLog::Item>(log));
    rules.add_OnGameItemAcquired(ItemHandler::Create<&EventLog::Item>(log));
}

} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
