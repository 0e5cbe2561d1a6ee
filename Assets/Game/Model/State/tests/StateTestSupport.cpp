/*
 * Provides what the state tests share: a started run time, a configuration parsed from XML records
 * and the JSON serializer. EnsureRuntime comes first, as it registers the classes of the
 * "Vorn.Game" image that the other helpers rely on. Json then opens that image by name and builds
 * its serializer once, and later calls share it.
 */
#include "StateTestSupport.h"

#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/State/StateRegistration.h"
#include "MemoryDynamicsStore.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <cstdio>
#include <fstream>
#include <span>
#include <unistd.h>

namespace Vorn::Tarnwick::Game::Model::State::Tests {

// Declared by hand because no header carries them. The signatures must match the definitions
// beside the tests, or the link fails.
void RegisterPlayerRecordTestClasses(ferrox::Image& image);
void RegisterRuleOperationTestClasses(ferrox::Image& image);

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
    RegisterModelClasses(image);
    RegisterStateClasses(image);
    Testing::RegisterDynamicsStoreClasses(image);
    RegisterPlayerRecordTestClasses(image);
    RegisterRuleOperationTestClasses(image);
}
} // namespace

std::vector<const ferrox::Class*> PolymorphicBases() {
    return Assets::Scripts::Model::GameManifest::PolymorphicBaseClasses();
}

void EnsureRuntime() {
    // Initialising a static runs the function once per process, however many tests call this. It
    // replaces the log output with a function that does nothing.
    static const bool quietLog = [] {
        Diagnostics::EngineLog log;
        log.debugLog = [](Diagnostics::LogType, const std::string&, const System::Object*) {};
        Diagnostics::SetEngineLog(log);
        return true;
    }();
    (void)quietLog;
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
    // ASSERT_TRUE only returns from this function, but a fatal failure during SetUp also makes
    // GoogleTest skip the test body.
    ASSERT_TRUE(
        ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::CoreAndServices));
}

ferrox::Ref<ClientKit::Reference::Reference> LoadRecords(const std::string& records) {
    const std::string xml = "<reference><t><records>" + records + "</records></t></reference>";
    ferrox::Ref<ClientKit::Reference::Reference> reference =
        ferrox::New<ClientKit::Reference::Reference>();
    // The span points into xml without copying, so the string has to outlive the call. Its size
    // leaves out the terminating zero.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    return reference;
}

ClientKit::Common::ISerializer* Json() {
    static ferrox::Ref<DI::Container> container;
    // Container and serializer are kept in statics, so the bare pointer returned below stays valid
    // between calls.
    static ferrox::ObjectRef held;
    if (!held) {
        container = DI::Container::New();
        ClientKit::Common::SerializerSetup setup;
        // The name has to equal the one in EnsureRuntime's image table.
        setup.module = ferrox::OpenAssembly("Vorn.Game");
        setup.polymorphicBases = PolymorphicBases();
        ClientKit::Common::RegisterSerializers(container.Get(), setup);
        held = container->Resolve<ClientKit::Common::ISerializer>(S("JSON_1_0_0"));
    }
    return dynamic_cast<ClientKit::Common::ISerializer*>(held.Get());
}

std::string U(const ferrox::StringRef& text) {
    // A null string gets a visible text of its own, so a failed comparison tells it apart from an
    // empty one.
    return text ? ferrox::ToUtf8(text.Get()) : std::string("<null>");
}

} // namespace Vorn::Tarnwick::Game::Model::State::Tests
