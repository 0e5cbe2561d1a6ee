#include "ferrox/testing/RuntimeEnvironment.h"

#include "ferrox/testing/JoinedTestMember.h"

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

namespace {
// The environment of one member of a joined program: every member's environment is registered
// before main, but only the running member's may start the run time (with its images).
class MemberRuntimeEnvironment final : public RuntimeEnvironment {
public:
    MemberRuntimeEnvironment(std::initializer_list<ImageDefinition> images,
                             ClassLibrary classLibrary, const char* file)
        : RuntimeEnvironment(images, classLibrary), m_File(file) {}
    void SetUp() override {
        if (JoinedTestMemberDefines(m_File))
            RuntimeEnvironment::SetUp();
    }

private:
    const char* m_File;
};
} // namespace

::testing::Environment* AddRuntimeEnvironment(std::initializer_list<ImageDefinition> images,
                                              ClassLibrary classLibrary, const char* callerFile) {
    return ::testing::AddGlobalTestEnvironment(
        new MemberRuntimeEnvironment(images, classLibrary, callerFile));
}

} // namespace ferrox::harness
