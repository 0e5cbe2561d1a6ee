/*
 * Checks both JSON routes for entities against a registry holding the single entity "agent_7". One
 * test sends it through a codec whose settings include the converter; the other calls the
 * functions of the Marl binding directly.
 */
#include "ReferenceTestRuntime.h"

#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Reference/ReferenceConverter.h"
#include "SampleEntities.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/JSON/JSONReader.h"
#include "Json/JSON/JSONSettings.h"
#include "Json/MarlJSON/EntityReferences.h"

#include <string>

namespace Vorn::ClientKit::Reference::Tests {
namespace TARNWICK_TEST_UNIT {

using ::Test::Game::Model::Sample::SampleAgentRef;
using ::Test::Game::Model::Sample::SampleItemRef;

class ReferenceConverterTest : public ReferenceTest {
protected:
    // The base SetUp must run first, because the objects made below need the started runtime. The
    // converter is tied to this registry, so the registry is created and filled before the codec.
    void SetUp() override {
        ReferenceTest::SetUp();
        reference = ferrox::New<Reference>();
        const std::string xml =
            R"(<r><t><records><r refClass="SampleAgentRef" id="agent_7"/></records></t></r>)";
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        settings = JSON::JSONSettings::New();
        settings->AddConverter(ReferenceConverter::New(reference.Get()));
        codec = JSON::JSONCodec::New(settings);
    }
    ferrox::Ref<Reference> reference;
    ferrox::Ref<JSON::JSONSettings> settings;
    ferrox::Ref<JSON::JSONCodec> codec;
};

TEST_F(ReferenceConverterTest, EntitiesTravelAsAtAndId) {
    auto agent = reference->Get<SampleAgentRef>(ferrox::NewString("agent_7"));
    EXPECT_EQ(ferrox::ToUtf8(codec->Encode(agent.Get()).Get()), "\"@agent_7\"");
    // Reading: the converter takes a quoted token as "@" and an id.
    auto reader = JSON::JSONReader::New(settings);
    reader->Tokenize(u"[\"@agent_7\",\"@nobody\",null]");
    reader->ConsumeToken(); // the array
    // The very same object must come back, not a copy with equal members.
    EXPECT_EQ(reader->ReadValue(ferrox::ClassOf<SampleAgentRef>()).Get(), agent.Get());
    // An unknown id reads as no entity and raises no error; the unquoted null after it takes the
    // reader's default path.
    EXPECT_FALSE(reader->ReadValue(ferrox::ClassOf<SampleItemRef>()));
    EXPECT_FALSE(reader->ReadValue(ferrox::ClassOf<SampleItemRef>()));
}

TEST_F(ReferenceConverterTest, MarlCodecBindingUsesTheRegistry) {
    const auto& binding = MarlJSON::GetEntityReferences();
    // The binding is not set up here: RegisterReferenceClasses installs it.
    ASSERT_TRUE(binding.entityClass && binding.idOf && binding.find);
    EXPECT_EQ(binding.entityClass(), ferrox::ClassOf<EntityRef>());
    auto agent = reference->Get<SampleAgentRef>(ferrox::NewString("agent_7"));
    EXPECT_EQ(ferrox::ToUtf8(binding.idOf(agent.Get()).Get()), "agent_7");
    // The binding is given the bare id, without the "@" that the converter expects.
    EXPECT_EQ(binding.find(reference.Get(), ferrox::NewString("agent_7")).Get(), agent.Get());
    EXPECT_FALSE(binding.find(reference.Get(), ferrox::NewString("x")));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::Reference::Tests
