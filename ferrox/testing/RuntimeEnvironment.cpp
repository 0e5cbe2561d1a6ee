#include "ferrox/testing/RuntimeEnvironment.h"

namespace ferrox::harness {

::testing::AssertionResult RuntimeStarted(std::span<const ImageDefinition> images,
                                          ClassLibrary classLibrary) {
    if (StartRuntime(images, classLibrary))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Ferrox run time did not start: " << StartError();
}

RuntimeEnvironment::RuntimeEnvironment(std::initializer_list<ImageDefinition> images,
                                       ClassLibrary classLibrary)
    : m_Images(images), m_ClassLibrary(classLibrary) {}

void RuntimeEnvironment::SetUp() {
    ASSERT_TRUE(RuntimeStarted(m_Images, m_ClassLibrary));
}

::testing::Environment* AddRuntimeEnvironment(std::initializer_list<ImageDefinition> images,
                                              ClassLibrary classLibrary) {
    return ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment(images, classLibrary));
}

} // namespace ferrox::harness
