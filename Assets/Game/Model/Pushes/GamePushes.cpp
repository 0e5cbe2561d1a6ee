/*
 * Builds the three push types and describes them to the ferrox runtime. Each Create overload
 * allocates with ferrox::New and then has a ClientPush Ctor overload run on the new object, so
 * allocation and construction are separate steps. NotificationPush adds a step in between: its
 * list is made before the base constructor runs, and AddNotification depends on that list.
 * RegisterPushClasses finally adds the three classes to an image under one namespace name.
 */
#include "Game/Model/Pushes/GamePushes.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::Game::Model::Pushes {

using Plexa::Collections::Generic::LinqList;

// ClientPush::Ctor is overloaded, so the cast is needed to pick the version without arguments.
// This class declares no Ctor of its own and registers the inherited one.
FERROX_DESCRIBE(AdminPush) {
    builder.Constructor<static_cast<void (ClientPush::*)()>(&ClientPush::Ctor)>();
}
ferrox::Ref<AdminPush> AdminPush::Create() {
    auto push = ferrox::New<AdminPush>();
    push->Ctor();
    return push;
}
ferrox::Ref<AdminPush> AdminPush::Create(RString player) {
    auto push = ferrox::New<AdminPush>();
    push->Ctor(std::move(player));
    return push;
}

FERROX_DESCRIBE(PvPFinishPush) {
    builder.Constructor<static_cast<void (ClientPush::*)()>(&ClientPush::Ctor)>();
}
ferrox::Ref<PvPFinishPush> PvPFinishPush::Create() {
    auto push = ferrox::New<PvPFinishPush>();
    push->Ctor();
    return push;
}
ferrox::Ref<PvPFinishPush> PvPFinishPush::Create(RString player) {
    auto push = ferrox::New<PvPFinishPush>();
    push->Ctor(std::move(player));
    return push;
}

FERROX_DESCRIBE(NotificationPush) {
    VORN_NOTIFICATIONPUSH_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&NotificationPush::CtorNotification>();
    FERROX_METHOD(builder, AddNotification);
}
// The constructor the runtime is given for this class. Registering ClientPush::Ctor here, as the
// other two pushes do, would leave notifications without a list.
void NotificationPush::CtorNotification() {
    notifications = LinqList<RString>::New();
    Ctor();
}
// Returns a half-built push: the list exists, but no base constructor has run. The caller must run
// exactly one Ctor overload on it before handing it out.
ferrox::Ref<NotificationPush> NotificationPush::Blank() {
    auto push = ferrox::New<NotificationPush>();
    push->notifications = LinqList<RString>::New();
    return push;
}
ferrox::Ref<NotificationPush> NotificationPush::Create() {
    auto push = Blank();
    push->Ctor();
    return push;
}
ferrox::Ref<NotificationPush> NotificationPush::Create(RString player) {
    auto push = Blank();
    push->Ctor(std::move(player));
    return push;
}
ferrox::Ref<NotificationPush> NotificationPush::Create(RString player, PatchRef patch) {
    auto push = Blank();
    push->Ctor(std::move(player), std::move(patch));
    return push;
}
ferrox::Ref<NotificationPush> NotificationPush::Create(RString player, PatchRef patch,
                                                       RString notification) {
    // Appending comes last because it needs the list from Blank. A call with the text "hi" gives a
    // push whose list holds that one entry.
    auto push = Create(std::move(player), std::move(patch));
    push->AddNotification(std::move(notification));
    return push;
}
ferrox::Ref<NotificationPush> NotificationPush::CreateWithNotification(RString player,
                                                                       RString notification) {
    auto push = Create(std::move(player));
    push->AddNotification(std::move(notification));
    return push;
}
// Needs notifications to be set already. Texts are kept in call order, and repeated texts are not
// filtered here.
void NotificationPush::AddNotification(RString notification) {
    notifications->Add(std::move(notification));
}

void RegisterPushClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Pushes";
    ferrox::RegisterClass<AdminPush>(image, ns);
    ferrox::RegisterClass<PvPFinishPush>(image, ns);
    ferrox::RegisterClass<NotificationPush>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Pushes
