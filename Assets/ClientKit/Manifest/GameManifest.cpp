#include "ClientKit/Manifest/GameManifest.h"

#include "ClientKit/Common/ChatMessage.h"
#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Orders/Order.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Assets::Scripts::Model {

FERROX_DESCRIBE(GameManifest) {
    builder.Def<&GameManifest::currentVersion>("currentVersion", ferrox::kMethodStatic);
    builder.Def<&GameManifest::getDefaultConfigurationName>("getDefaultConfigurationName",
                                                            ferrox::kMethodStatic);
    builder.Def<&GameManifest::robotPrefix>("robotPrefix", ferrox::kMethodStatic);
    builder.Def<&GameManifest::polymorphicClasses>("polymorphicClasses", ferrox::kMethodStatic);
}

ferrox::StringRef GameManifest::currentVersion() {
    return ferrox::NewString("0.0.1");
}
ferrox::StringRef GameManifest::getDefaultConfigurationName() {
    return ferrox::NewString("default");
}
ferrox::StringRef GameManifest::robotPrefix() {
    return ferrox::NewString("##robot_");
}

std::vector<const ferrox::Class*> GameManifest::PolymorphicBaseClasses() {
    using namespace Vorn::ClientKit;
    // The list's order: Durable, StatePatch, Order, OrderResponse, Mail, MailAttachment,
    // AllianceOperationEntry, ClientPush, ChatMessage, Notification, IObjective, ObjectiveState,
    // PendingPush. The player-state durables, notifications, objectives and pending pushes and
    // the alliance history entries join in their places when the game records are built.
    return {ferrox::ClassOf<Orders::StatePatch>(),    ferrox::ClassOf<Orders::Order>(),
            ferrox::ClassOf<Orders::OrderResponse>(), ferrox::ClassOf<Mail::Mail>(),
            ferrox::ClassOf<Mail::MailAttachment>(),  ferrox::ClassOf<Pushes::ClientPush>(),
            ferrox::ClassOf<Chat::ChatMessage>()};
}

ferrox::ArrayRef<ferrox::Ref<System::Type>> GameManifest::polymorphicClasses() {
    const std::vector<const ferrox::Class*> classes = PolymorphicBaseClasses();
    auto array =
        ferrox::ArrayRef<ferrox::Ref<System::Type>>::New(static_cast<std::int32_t>(classes.size()));
    for (std::size_t i = 0; i < classes.size(); ++i)
        array[static_cast<std::int32_t>(i)] = ferrox::TypeObjectOf(classes[i]);
    return array;
}

void RegisterManifestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<GameManifest>(image, "Assets.Scripts.Model");
}

} // namespace Assets::Scripts::Model
