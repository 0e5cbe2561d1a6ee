// The run time the catalogue tests read the sample's catalogue in: the game model's classes and
// the alliance war's records (the bastion's structure types), as the game has both.
#include "ModelTestRuntime.h"

#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

namespace Vorn::Tarnwick::Game::Model::Tests {

namespace {
void RegisterAll(ferrox::Image& image) {
    Plexa::RegisterPlexaClasses(image);
    DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    ClientKit::Common::RegisterClientKitCommonClasses(image);
    ClientKit::Reference::RegisterReferenceClasses(image);
    ClientKit::Orders::RegisterOrdersClasses(image);
    RegisterModelClasses(image);
    Warfare::RegisterWarfareClasses(image);
}
} // namespace

void EnsureRuntime() {
    static const bool quietLog = [] {
        // Failed records are logged as engine exceptions; keep the test output readable.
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

} // namespace Vorn::Tarnwick::Game::Model::Tests
