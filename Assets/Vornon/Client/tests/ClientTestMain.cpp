// Starts the run time with the backend client's classes once per test program.
#include "ClientTestSupport.h"

#include "Vornon/Client/VornonClient.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace {

void RegisterBackendClasses(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vorn::Vornon::RegisterVornonMessageClasses(image);
    Vorn::Vornon::RegisterFrameClasses(image);
    Vorn::Vornon::RegisterClientClasses(image);
    // Brings in RefusingConnection, which the tests derive from the client's own EdgeConnection.
    Vorn::VornonTests::RegisterClientTestClasses(image);
}

class BackendEnvironment : public ferrox::harness::RuntimeEnvironment {
public:
    BackendEnvironment()
        : RuntimeEnvironment({{"vorn.Vornon", &RegisterBackendClasses}},
                             ferrox::harness::ClassLibrary::CoreAndServices) {}
    void SetUp() override {
        // This override replaces the base set-up, so it must call it itself; the message codes are
        // registered only after that returns.
        RuntimeEnvironment::SetUp();
        Vorn::Vornon::RegisterVornonMessageCodes();
    }
};

// The variable exists so that the call runs during static initialization, before the tests start.
// GoogleTest takes ownership of the environment and deletes it, so it must not be deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new BackendEnvironment);

} // namespace
