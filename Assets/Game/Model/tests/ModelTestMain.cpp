/*
 * Brings up the run time for the model's tests with the class library, the support libraries and
 * the model registered.
 */
#include "ModelTestRuntime.h"

#include "ClientKit/Reference/Reference.h"
#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/ModelRegistration.h"
#include "ferrox/corlib/System/CorlibRegistration.h"
#include "ferrox/corlib/System/IO/ServicesRegistration.h"
#include "ferrox/runtime/Runtime.h"
#include "Json/JSON/JSONCodec.h"

namespace Vorn::Tarnwick::Game::Model::Tests {

namespace {
void RegisterAll(ferrox::Image& image) {
    Plexa::RegisterPlexaClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    ClientKit::Reference::RegisterReferenceClasses(image);
    RegisterModelClasses(image);
}
} // namespace

void EnsureRuntime() {
    // The initialiser runs once and its result is kept, so a failed start is not retried and each
    // later test fails too.
    static const bool started = [] {
        // Failed records are logged as engine exceptions; keep the test output readable.
        Diagnostics::EngineLog log;
        log.debugLog = [](Diagnostics::LogType, const std::string&, const System::Object*) {};
        Diagnostics::SetEngineLog(log);
        ferrox::AddCorlibRegistration(&ferrox::corlib::RegisterCoreClasses);
        ferrox::AddCorlibRegistration(&ferrox::corlib::RegisterServiceClasses);
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        return ferrox::Initialize("Ferrox Root Domain", images);
    }();
    // A fatal failure during SetUp makes googletest skip the test body.
    ASSERT_TRUE(started);
}

} // namespace Vorn::Tarnwick::Game::Model::Tests
