// The start helper starts the run time once and refuses a second, different start with a
// reason that names both requests.
#include "ferrox/testing/RuntimeEnvironment.h"

#include "ferrox/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// These two must stay separate functions: a request compares registration functions by address,
// and one case below differs in nothing else.
void RegisterFirst(ferrox::Image&) {}
void RegisterSecond(ferrox::Image&) {}

using ferrox::harness::ClassLibrary;

// Both tests start with this one request, because the process can hold only one. Either test can
// therefore run first, or alone.
const ferrox::ImageDefinition kImages[] = {{"Harness.First", &RegisterFirst}};

TEST(RuntimeStartTest, StartsOnceAndRepeatsTheSameRequest) {
    ASSERT_TRUE(ferrox::harness::RuntimeStarted(kImages, ClassLibrary::Core));
    EXPECT_TRUE(ferrox::IsInitialized());
    // The image is registered as "Harness.First" and opened with ".dll" added.
    EXPECT_NE(ferrox::OpenAssembly("Harness.First.dll"), nullptr);
    EXPECT_EQ(ferrox::GetDomain()->name, ferrox::harness::kRootDomainName);
    // The same request again is a no-op that succeeds.
    EXPECT_TRUE(ferrox::harness::StartRuntime(kImages, ClassLibrary::Core));
    EXPECT_EQ(ferrox::harness::StartError(), "");
}

TEST(RuntimeStartTest, RefusesADifferentRequestWithBothDescribed) {
    ASSERT_TRUE(ferrox::harness::RuntimeStarted(kImages, ClassLibrary::Core));
    const ferrox::ImageDefinition other[] = {{"Harness.Second", &RegisterSecond}};
    // Same name but another function, so the two descriptions come out alike and only the added
    // remark tells them apart.
    const ferrox::ImageDefinition sameNameOtherFunction[] = {{"Harness.First", &RegisterSecond}};
    // Each case departs from the first request in its images or its class library; `mentions` is
    // text that only the refused request, or the remark on it, brings into the error.
    struct Case {
        const char* what;
        std::span<const ferrox::ImageDefinition> images;
        ClassLibrary classLibrary;
        const char* mentions;
    } cases[] = {
        {"other image", other, ClassLibrary::Core, "Harness.Second"},
        {"same name, other registration", sameNameOtherFunction, ClassLibrary::Core,
         "other registration functions"},
        {"other class library", kImages, ClassLibrary::CoreAndServices, "core and services"},
        {"no image", {}, ClassLibrary::Core, "images []"},
    };
    for (const Case& c : cases) {
        // The refusal happens before anything is registered, so the cases do not affect one
        // another and their order does not matter.
        EXPECT_FALSE(ferrox::harness::StartRuntime(c.images, c.classLibrary)) << c.what;
        const std::string error = ferrox::harness::StartError();
        // The running request must be quoted in full whichever part of the new one differs.
        EXPECT_NE(error.find("already started with the class library core and images "
                             "[Harness.First]"),
                  std::string::npos)
            << c.what << ": " << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
        // The assertion form goes through StartRuntime again, so this is a second refusal of the
        // same case and must fail just like the first.
        const ::testing::AssertionResult asserted =
            ferrox::harness::RuntimeStarted(c.images, c.classLibrary);
        EXPECT_FALSE(asserted) << c.what;
        EXPECT_NE(std::string(asserted.message()).find("did not start"), std::string::npos)
            << c.what;
    }
    // A refused request leaves the run time as it was; the first request still succeeds.
    EXPECT_TRUE(ferrox::harness::StartRuntime(kImages, ClassLibrary::Core));
    // The successful repeat also clears the reason left by the last refused case.
    EXPECT_EQ(ferrox::harness::StartError(), "");
}

} // namespace
