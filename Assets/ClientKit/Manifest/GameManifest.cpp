#include "ClientKit/Manifest/GameManifest.h"

#include "ClientKit/Common/ChatMessage.h"
#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Orders/Order.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Runtime.h"

#include <string_view>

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

namespace {
// A game-record base class registered in one of the loaded images, or null. The game records
// sit above the client kit, so the list finds them by name; an image without them leaves them
// out.
const ferrox::Class* GameRecordBase(std::string_view ns, std::string_view name) {
    for (const ferrox::Image* image : ferrox::Images())
        if (const ferrox::Class* cls = ferrox::ClassFromName(image, ns, name))
            return cls;
    return nullptr;
}
} // namespace

std::vector<const ferrox::Class*> GameManifest::PolymorphicBaseClasses() {
    using namespace Vorn::ClientKit;
    // The list's order: Durable, StatePatch, Order, OrderResponse, Mail, MailAttachment,
    // AllianceOperationEntry, ClientPush, ChatMessage, Notification, IObjective, ObjectiveState,
    // PendingPush. The game records' bases are listed when their classes are registered.
    std::vector<const ferrox::Class*> classes;
    auto add = [&](const ferrox::Class* cls) {
        if (cls)
            classes.push_back(cls);
    };
    add(GameRecordBase("Vorn.Tarnwick.Game.Model.State.Durables.Abstracts", "Durable"));
    add(ferrox::ClassOf<Orders::StatePatch>());
    add(ferrox::ClassOf<Orders::Order>());
    add(ferrox::ClassOf<Orders::OrderResponse>());
    add(ferrox::ClassOf<Mail::Mail>());
    add(ferrox::ClassOf<Mail::MailAttachment>());
    add(GameRecordBase("Vorn.Tarnwick.Game.Model.Alliances.State", "AllianceOperationEntry"));
    add(ferrox::ClassOf<Pushes::ClientPush>());
    add(ferrox::ClassOf<Chat::ChatMessage>());
    add(GameRecordBase("Vorn.Tarnwick.Game.Model.State.Notifications", "Notification"));
    add(GameRecordBase("Vorn.Tarnwick.Game.Model.State.Objectives", "IObjective"));
    add(GameRecordBase("Vorn.Tarnwick.Game.Model.State.Objectives", "ObjectiveState"));
    add(GameRecordBase("Vorn.Tarnwick.Game.Model.State.Pushes.Abstracts", "PendingPush"));
    return classes;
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
