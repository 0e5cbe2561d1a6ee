#include "DITestClasses.h"

namespace Vorn::DI::Tests {
namespace TARNWICK_TEST_UNIT {

TEST_F(DITest, ProcessContainerRunsMarkedRegistrationsOnceInOrder) {
    Injector::ResetForTests();
    g_RegistrationLog.clear();
    ferrox::Ref<Container> c = Injector::GetContainerInstance();
    EXPECT_EQ(Injector::GetContainerInstance(), c);
    EXPECT_EQ(g_RegistrationLog, (std::vector<std::string>{"first", "second"}));
    // The later registration of the same key replaced the earlier one.
    EXPECT_EQ(c->Resolve<Other>(ferrox::NewString("who"))->tag, 2);
    auto subject = ferrox::New<Service>();
    EXPECT_FALSE(Injector::TryInject<Service>(subject));
    Injector::ResetForTests();
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::DI::Tests
