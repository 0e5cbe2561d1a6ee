// The registered serializers resolved from a container, the polymorphic list, and chat time
// stamps in the binary date-time form.
#include "JsonTestModel.h"

#include "ClientKit/Common/ChatMessage.h"
#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Common/VornJSONAdapter.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "ferrox/runtime/Runtime.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <gtest/gtest.h>

namespace Vorn::JsonTests {

using ClientKit::Common::ISerializer;
using ClientKit::Common::SerializerSetup;

namespace {

void RegisterLibraries(ferrox::Image& image) {
    DI::RegisterDIClasses(image);
    JSON::RegisterJSONClasses(image);
    MarlJSON::RegisterMarlJSONClasses(image);
    ClientKit::Common::RegisterClientKitCommonClasses(image);
}

// Gives each test a new container whose only polymorphic base is Order, on top of the shared test
// runtime.
class SerializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The runtime must be up, with the libraries registered, before the module can be opened.
        // The assertion below leaves SetUp on failure, so the module is not handed on as null.
        EnsureRuntime(&RegisterLibraries);
        module = ferrox::OpenAssembly("Vorn.Game");
        ASSERT_NE(module, nullptr);
        container = DI::Container::New();
        SerializerSetup setup;
        setup.polymorphicBases = {ferrox::ClassOf<Order>()};
        setup.module = module;
        ClientKit::Common::RegisterSerializers(container.Get(), setup);
    }
    // Returns a raw pointer whose object is kept alive by `held`, which the next call overwrites.
    // Comparing pointers from several calls works because the container itself keeps its scoped
    // instances. No name means the unnamed registration, and null comes back if the result is not
    // an ISerializer.
    ISerializer* Resolve(const char* name = nullptr) {
        held = container->Resolve<ISerializer>(name ? S(name) : ferrox::StringRef());
        return dynamic_cast<ISerializer*>(held.Get());
    }
    const ferrox::Image* module = nullptr;
    ferrox::Ref<DI::Container> container;
    ferrox::ObjectRef held;
};

} // namespace

TEST_F(SerializerTest, TheUnnamedSerializerIsTheOneMarlSerializer) {
    ISerializer* first = Resolve();
    ISerializer* second = Resolve();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // The unnamed registration forwards to this name, so equal pointers show that no second Marl
    // serializer was made.
    EXPECT_EQ(first, Resolve("JSON_1_0_0"));
    EXPECT_NE(dynamic_cast<ClientKit::Serialization::MarlJSONSerializer*>(first), nullptr);
    EXPECT_NE(dynamic_cast<ClientKit::Serialization::VornJSONAdapter*>(Resolve("JSON_2_0_0")),
              nullptr);
}

TEST_F(SerializerTest, DerivedOrdersTravelWithTheirTypeFirst) {
    auto buy = ferrox::New<BuyOrder>();
    buy->item = S("say \"hi\"");
    buy->amount = 2;
    ISerializer* serializer = Resolve();
    // Passed as a reference to Order on purpose: the output must follow the object's real class,
    // BuyOrder, and not the declared one.
    ferrox::StringRef text = serializer->Serialize(ferrox::Ref<Order>(buy));
    // "@type" comes first, quotes inside the string are escaped, and fields never set are still
    // written, here as 0 and null.
    EXPECT_EQ(U(text), "{\"@type\":\"BuyOrder\",\"item\":\"say \\\"hi\\\"\",\"price\":0,"
                       "\"orderId\":null,\"amount\":2}");
    // Only Order is requested, so the "@type" entry alone decides that a BuyOrder is created.
    auto back = serializer->Deserialize<ferrox::Ref<Order>>(text.Get());
    ASSERT_EQ(back->GetClass(), ferrox::ClassOf<BuyOrder>());
    EXPECT_EQ(U(static_cast<BuyOrder*>(back.Get())->item), "say \"hi\"");

    // The second serializer: the JSON library with escaping and one converter per base class.
    ISerializer* json = Resolve("JSON_2_0_0");
    // The same object must give the same text through the other library, and each side reads back
    // its own output.
    text = json->Serialize(ferrox::Ref<Order>(buy));
    EXPECT_EQ(U(text), "{\"@type\":\"BuyOrder\",\"item\":\"say \\\"hi\\\"\",\"price\":0,"
                       "\"orderId\":null,\"amount\":2}");
    back = json->Deserialize<ferrox::Ref<Order>>(text.Get());
    EXPECT_EQ(back->GetClass(), ferrox::ClassOf<BuyOrder>());
}

TEST_F(SerializerTest, PolymorphicListHoldsDerivedClassesOnly) {
    const auto derived = ClientKit::Common::DerivedClasses(*module, ferrox::ClassOf<Order>());
    // The order is that of the module's class list, and Order itself is absent.
    const std::vector<const ferrox::Class*> expected = {ferrox::ClassOf<BuyOrder>(),
                                                        ferrox::ClassOf<SellOrder>()};
    EXPECT_EQ(derived, expected);
    SerializerSetup setup;
    setup.module = module;
    // Nothing derives from BuyOrder, so the first base adds no entries; Order then adds BuyOrder
    // and SellOrder, giving two entries in all.
    setup.polymorphicBases = {ferrox::ClassOf<BuyOrder>(), ferrox::ClassOf<Order>()};
    const std::vector<const ferrox::Class*> all = {ferrox::ClassOf<BuyOrder>(),
                                                   ferrox::ClassOf<SellOrder>()};
    EXPECT_EQ(ClientKit::Common::PolymorphicClasses(setup), all);
}

// A base that an earlier base's converter already accepts gets no second converter (the JSON
// library refuses one, which failed the whole serializer): its classes are read by the earlier.
TEST_F(SerializerTest, TheSecondSerializerResolvesWhenOneBaseLiesUnderAnother) {
    // A separate container is needed because the fixture's one is already registered with Order as
    // its only base.
    auto nested = DI::Container::New();
    SerializerSetup setup;
    setup.module = module;
    // Order comes first, so its converter already accepts BuyOrder when that base's turn comes,
    // and BuyOrder takes the joining path instead of getting its own converter.
    setup.polymorphicBases = {ferrox::ClassOf<Order>(), ferrox::ClassOf<BuyOrder>()};
    ClientKit::Common::RegisterSerializers(nested.Get(), setup);
    ferrox::ObjectRef resolved = nested->Resolve<ISerializer>(S("JSON_2_0_0"));
    auto* json = dynamic_cast<ISerializer*>(resolved.Get());
    ASSERT_NE(json, nullptr);
    // Each case pairs a text and the class asked for with the class that must be made. Together
    // they cover the nested base asked for directly, both derived classes asked for through Order,
    // and Order naming itself in "@type".
    const struct {
        const char* text;
        const ferrox::Class* requested;
        const ferrox::Class* made;
    } cases[] = {
        {"{\"@type\":\"BuyOrder\",\"amount\":2}", ferrox::ClassOf<BuyOrder>(),
         ferrox::ClassOf<BuyOrder>()},
        {"{\"@type\":\"BuyOrder\",\"amount\":2}", ferrox::ClassOf<Order>(),
         ferrox::ClassOf<BuyOrder>()},
        {"{\"@type\":\"SellOrder\",\"amount\":2}", ferrox::ClassOf<Order>(),
         ferrox::ClassOf<SellOrder>()},
        {"{\"@type\":\"Order\",\"amount\":2}", ferrox::ClassOf<Order>(), ferrox::ClassOf<Order>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ferrox::ObjectRef read = json->DeserializeObject(S(c.text).Get(), c.requested);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetClass(), c.made);
        // Reading through Order is valid in every case, as each class made is Order or derives
        // from it.
        EXPECT_EQ(static_cast<Order*>(read.Get())->amount, 2);
    }
    auto buy = ferrox::New<BuyOrder>();
    buy->amount = 3;
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this prefix.
    EXPECT_EQ(U(json->Serialize(ferrox::Ref<Order>(buy))).rfind("{\"@type\":\"BuyOrder\",", 0), 0u);
}

TEST_F(SerializerTest, ChatTimeStampsUseTheBinaryForm) {
    const auto utc = System::DateTime::Create(2015, 6, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    auto message = ClientKit::Chat::ChatMessage::New(utc);
    // The cast to unsigned matters for the local case below: with bit 63 set the signed value is
    // negative, and shifting it right would give -2 instead of 2.
    EXPECT_EQ(static_cast<std::uint64_t>(message->timeData) >> 62, 1u); // bit 62 alone: UTC
    EXPECT_EQ(message->GetTimeStamp(), utc);
    EXPECT_EQ(message->GetTimeStamp().Kind(), System::DateTimeKind::Utc);

    const auto local =
        System::DateTime::Create(2015, 6, 1, 12, 0, 0, 0, System::DateTimeKind::Local);
    message = ClientKit::Chat::ChatMessage::New(local);
    EXPECT_EQ(static_cast<std::uint64_t>(message->timeData) >> 62, 2u); // bit 63 alone: local
    // The local stamp is stored as its UTC instant, so equality here shows that reading converts
    // it back to the same local time. The kind is checked separately, since it lives in the top
    // two bits and not in the ticks.
    EXPECT_EQ(message->GetTimeStamp(), local);
    EXPECT_EQ(message->GetTimeStamp().Kind(), System::DateTimeKind::Local);

    // A message read from JSON starts empty and keeps its stamp through the Marl codec.
    auto read = Resolve()->Deserialize<ferrox::Ref<ClientKit::Chat::ChatMessage>>(
        Resolve()
            ->Serialize(
                ferrox::Ref<ClientKit::Chat::ChatMessage>(ClientKit::Chat::ChatMessage::New(utc)))
            .Get());
    // The codec carries the raw timeData number, so both the instant and the kind bits have to
    // survive the trip through text. The sender was never set and must come back empty.
    EXPECT_EQ(read->GetTimeStamp(), utc);
    EXPECT_FALSE(read->senderId);
}

} // namespace Vorn::JsonTests
