#include "ValueTestEnvironment.h"

#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/InternalCallRegistration.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace valuetest {
namespace {

// Registers the bindings' bodies (the maths among them) before the run time starts.
class ValueEnvironment : public ferrox::harness::RuntimeEnvironment {
public:
    ValueEnvironment()
        : RuntimeEnvironment({{"OndraEngine", &OndraEngine::RegisterEngineValueTypes}}) {}
    void SetUp() override {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        RuntimeEnvironment::SetUp();
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ValueEnvironment());

} // namespace
} // namespace valuetest
