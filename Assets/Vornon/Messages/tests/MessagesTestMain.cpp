// Starts the run time with the protocol's and the service messages' classes once per test
// program.
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace {

void RegisterMessageClasses(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vorn::Vornon::RegisterVornonMessageClasses(image);
    Vorn::Vornon::RegisterServiceMessageClasses(image);
}

class MessagesEnvironment : public ferrox::harness::RuntimeEnvironment {
public:
    MessagesEnvironment()
        : RuntimeEnvironment({{"vorn.Vornon", &RegisterMessageClasses}},
                             ferrox::harness::ClassLibrary::CoreAndServices) {}
    void SetUp() override {
        RuntimeEnvironment::SetUp();
        Vorn::Vornon::RegisterVornonMessageCodes();
        Vorn::Vornon::RegisterServiceMessageCodes();
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MessagesEnvironment);

} // namespace
