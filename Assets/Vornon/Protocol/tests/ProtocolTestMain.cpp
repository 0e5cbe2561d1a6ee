// Starts the run time with the protocol's classes once per test program.
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace {

// Passed to the runtime environment as a callback, which fills the image named "vorn.Vornon".
void RegisterProtocolClasses(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vorn::Vornon::RegisterVornonMessageClasses(image);
    Vorn::Vornon::RegisterFrameClasses(image);
}

class ProtocolEnvironment : public ferrox::harness::RuntimeEnvironment {
public:
    ProtocolEnvironment()
        : RuntimeEnvironment({{"vorn.Vornon", &RegisterProtocolClasses}},
                             ferrox::harness::ClassLibrary::CoreAndServices) {}
    // The base class starts the runtime first; the message codes are registered only after that.
    void SetUp() override {
        RuntimeEnvironment::SetUp();
        Vorn::Vornon::RegisterVornonMessageCodes();
    }
};

// The initialiser runs before main, so the environment is known before tests start. GoogleTest
// owns and deletes the object.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ProtocolEnvironment);

} // namespace
