// The text lookup stand-in: keys, contexts, formats, locales, and the reference entities' names
// answered through it.
#include "ClientKit/Reference/ReferenceStrings.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Localization/Strings.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

namespace Vorn::Localization::Tests {
namespace {

void RegisterAll(ferrox::Image& image) {
    Plexa::RegisterPlexaClasses(image);
}

class StringsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
        Strings::SetCatalogue("en", {{{"", "IDS_HELLO"}, "Hello"},
                                     {{"", "IDS_LVL"}, "Level {0} of {1}"},
                                     {{"Reference", "agent_name"}, "Agent Smith"}});
        Strings::SetCatalogue("de", {{{"", "IDS_HELLO"}, "Hallo"}});
        Strings::SetLocale("en");
    }
    void TearDown() override { ClientKit::Reference::SetParticularStringResolver(nullptr); }
};

std::string U(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string("<null>");
}

TEST_F(StringsTest, KeysContextsAndFormats) {
    EXPECT_EQ(U(Strings::GetString("IDS_HELLO")), "Hello");
    EXPECT_EQ(U(Strings::GetString("IDS_MISSING")), "IDS_MISSING");
    EXPECT_EQ(U(Strings::GetString(static_cast<const System::String*>(nullptr))), "<null>");
    EXPECT_EQ(U(Strings::GetStringFormat("IDS_LVL", {3, 10})), "Level 3 of 10");
    EXPECT_EQ(U(Strings::GetParticularString(ferrox::NewString("Reference").Get(),
                                             ferrox::NewString("agent_name").Get())),
              "Agent Smith");
    // The plain keys are not the reference context's.
    EXPECT_EQ(U(Strings::GetParticularString(ferrox::NewString("Reference").Get(),
                                             ferrox::NewString("IDS_HELLO").Get())),
              "IDS_HELLO");
}

TEST_F(StringsTest, LocaleSwitchesTheCatalogue) {
    EXPECT_EQ(Strings::Locale(), "en");
    Strings::SetLocale("de");
    EXPECT_EQ(U(Strings::GetString("IDS_HELLO")), "Hallo");
    EXPECT_EQ(U(Strings::GetString("IDS_LVL")), "IDS_LVL");
    Strings::SetLocale("fr"); // no catalogue: every key shows as itself
    EXPECT_EQ(U(Strings::GetString("IDS_HELLO")), "IDS_HELLO");
}

TEST_F(StringsTest, ReferenceNamesGoThroughTheSameLookup) {
    const auto context = ferrox::NewString("Reference");
    const auto id = ferrox::NewString("agent_name");
    EXPECT_EQ(U(ClientKit::Reference::GetParticularString(context.Get(), id.Get())), "agent_name");
    Strings::InstallAsReferenceResolver();
    EXPECT_EQ(U(ClientKit::Reference::GetParticularString(context.Get(), id.Get())), "Agent Smith");
}

} // namespace
} // namespace Vorn::Localization::Tests
