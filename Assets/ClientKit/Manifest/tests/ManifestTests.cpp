// The manifest's facts, its polymorphic class list (a new array per call) feeding the serializer,
// and the robot marker anywhere in an id.
#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Orders/Order.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "ferrox/corlib/System/Reflection/TypeApi.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <gtest/gtest.h>

namespace Assets::Scripts::Model {
namespace TARNWICK_TEST_UNIT {

// No call here registers classes of the Vorn.Tarnwick.Game namespaces, so the by-name lookups in
// PolymorphicBaseClasses find nothing and those bases stay out of the list. The order test below
// depends on that.
void RegisterAll(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    Vorn::ClientKit::Common::RegisterClientKitCommonClasses(image);
    Vorn::ClientKit::Reference::RegisterReferenceClasses(image);
    Vorn::ClientKit::Orders::RegisterOrdersClasses(image);
    Vorn::ClientKit::Notifications::RegisterNotificationsClasses(image);
    RegisterManifestClasses(image);
}
// The initializer runs during static initialization, before any test body. The image name given
// here is the one the serializer test passes to OpenAssembly, so the two must stay equal.
const auto* const kRuntime = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterAll}}, ferrox::harness::ClassLibrary::CoreAndServices);

TEST(GameManifestTest, Facts) {
    EXPECT_EQ(GameManifest::currentVersion()->ToUtf8(), "0.0.1");
    EXPECT_EQ(GameManifest::getDefaultConfigurationName()->ToUtf8(), "default");
    EXPECT_EQ(GameManifest::robotPrefix()->ToUtf8(), "##robot_");
    const std::string prefix = GameManifest::robotPrefix()->ToUtf8();
    // The marker sits at offset 0, 4 and 6 in these ids, which covers the start, the middle and
    // the end of an id.
    for (const char* id : {"##robot_17", "pvp-##robot_3", "player##robot_"})
        EXPECT_NE(std::string(id).find(prefix), std::string::npos) << id;
    // The trailing underscore belongs to the marker: "##robot17" matches its first seven
    // characters but not the eighth, so it does not count.
    EXPECT_EQ(std::string("##robot17").find(prefix), std::string::npos);
}

TEST(GameManifestTest, EachCallGivesANewEqualArrayInTheListsOrder) {
    auto first = GameManifest::polymorphicClasses();
    auto second = GameManifest::polymorphicClasses();
    EXPECT_NE(first.Get(), second.Get());
    ASSERT_EQ(first.Length(), second.Length());
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < first.Length(); ++i) {
        // Compared by pointer: both calls must give the same type object for a class, although the
        // arrays holding them differ.
        EXPECT_EQ(first[i].Get(), second[i].Get());
        names.push_back(ferrox::ClassFromTypeObject(first[i].Get())->name);
    }
    // Seven of the thirteen listed bases appear. The other six (Durable, AllianceOperationEntry,
    // Notification, IObjective, ObjectiveState and PendingPush) are looked up by name and skipped
    // when not found, and the rest close up in the list's order.
    EXPECT_EQ(names, (std::vector<std::string>{"StatePatch", "Order", "OrderResponse", "Mail",
                                               "MailAttachment", "ClientPush", "ChatMessage"}));
    first[0] = {};
    EXPECT_NE(second[0], nullptr); // changing one leaves the other
}

TEST(GameManifestTest, TheListFeedsTheSerializersPolymorphicBases) {
    auto container = Vorn::DI::Container::New();
    Vorn::ClientKit::Common::SerializerSetup setup;
    // The setup takes class records, so this uses PolymorphicBaseClasses and not the array of type
    // objects.
    setup.polymorphicBases = GameManifest::PolymorphicBaseClasses();
    setup.module = ferrox::OpenAssembly("Vorn.Game");
    Vorn::ClientKit::Common::RegisterSerializers(container.Get(), setup);
    // The interface pointer below is borrowed from held, which therefore stays in scope until the
    // last use of the serializer.
    auto held = container->Resolve<Vorn::ClientKit::Common::ISerializer>();
    auto* serializer = dynamic_cast<Vorn::ClientKit::Common::ISerializer*>(held.Get());
    ASSERT_NE(serializer, nullptr);
    auto entry = ferrox::New<Vorn::ClientKit::Leaderboards::PlayerLeaderboardEntry>();
    // Not a derived class of a listed base: no "@type".
    EXPECT_EQ(serializer->Serialize(entry)->ToUtf8().find("@type"), std::string::npos);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Assets::Scripts::Model
