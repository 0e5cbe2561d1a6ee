// Vorn.Tarnwick.Game.Model.Pushes: the game model's pushes from the game server (an
// administrator's push, a finished PvP fight, notification texts), on the client kit's
// ClientPush {playerId, statePatches}.
#pragma once

#include "ClientKit/Orders/ClientPush.h"
#include "ClientKit/Reference/EntityTypes.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Model::Pushes {

using ClientKit::Pushes::ClientPush;
using ClientKit::Reference::RList;
using ClientKit::Reference::RString;
using PatchRef = ferrox::Ref<ClientKit::Orders::StatePatch>;

// Adds no fields to ClientPush, so only its type tells it apart from a bare push.
class AdminPush final : public ClientPush {
    FERROX_CLASS(AdminPush, ClientPush)
public:
    AdminPush() = default;
    static ferrox::Ref<AdminPush> Create();
    static ferrox::Ref<AdminPush> Create(RString player);
};

class PvPFinishPush final : public ClientPush {
    FERROX_CLASS(PvPFinishPush, ClientPush)
public:
    PvPFinishPush() = default;
    static ferrox::Ref<PvPFinishPush> Create();
    static ferrox::Ref<PvPFinishPush> Create(RString player);
};

// The one place to add a field. The list is expanded twice, in the class to declare the members
// and in FERROX_DESCRIBE to record them, so both stay in step.
#define VORN_NOTIFICATIONPUSH_FIELDS(F)                                                            \
    F(ClientKit::Reference::StringList, notifications, ::ferrox::kFieldPublic)

class NotificationPush final : public ClientPush {
    FERROX_CLASS(NotificationPush, ClientPush)
public:
    VORN_NOTIFICATIONPUSH_FIELDS(FERROX_DECLARE_FIELD)
    NotificationPush() = default;
    // Each creates `notifications` first, then runs the base constructor of its arguments.
    static ferrox::Ref<NotificationPush> Create();
    static ferrox::Ref<NotificationPush> Create(RString player);
    static ferrox::Ref<NotificationPush> Create(RString player, PatchRef patch);
    static ferrox::Ref<NotificationPush> Create(RString player, PatchRef patch,
                                                RString notification);
    // Differs from the two-argument Create in what the second argument means: here it is the text
    // to append, there it is a patch for the base constructor.
    static ferrox::Ref<NotificationPush> CreateWithNotification(RString player,
                                                                RString notification);
    void AddNotification(RString notification);
    // Does on an existing object what Blank followed by the Ctor without arguments does in Create.
    void CtorNotification();

private:
    // Kept private because its result is not yet fully constructed.
    static ferrox::Ref<NotificationPush> Blank();
};

// A push class added to this header also needs its own line in this function to be registered with
// the others.
void RegisterPushClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Pushes
