// Vorn.Tarnwick.Game.Model.Pushes: the game model's pushes from the game server (an
// administrator's push, a finished PvP fight, notification texts).
//
// Their base should be the client kit's Vorn.ClientKit.Pushes.ClientPush {playerId,
// statePatches}, which does not exist yet: ClientPushStandIn below has its fields and
// constructors and is to be replaced by it (statePatches then holds StatePatch objects).
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Model::Pushes {

using ClientKit::Reference::RList;
using ClientKit::Reference::RString;
using PatchList = RList<ferrox::Ref<System::Object>>;

#define VORN_CLIENTPUSHSTANDIN_FIELDS(F)                                                           \
    F(RString, playerId, ::ferrox::kFieldPublic)                                                   \
    F(PatchList, statePatches, ::ferrox::kFieldPublic)

class ClientPushStandIn : public System::Object {
    FERROX_CLASS(ClientPushStandIn, System::Object)
public:
    VORN_CLIENTPUSHSTANDIN_FIELDS(FERROX_DECLARE_FIELD)
    ClientPushStandIn() = default;
    // The ClientPush constructors: a new empty patch list; then the player id; then the patch.
    void Ctor();
    void Ctor(RString player);
    void Ctor(RString player, ferrox::Ref<System::Object> patch);
    void AddPatch(ferrox::Ref<System::Object> patch);
};

class AdminPush final : public ClientPushStandIn {
    FERROX_CLASS(AdminPush, ClientPushStandIn)
public:
    AdminPush() = default;
    static ferrox::Ref<AdminPush> Create();
    static ferrox::Ref<AdminPush> Create(RString player);
};

class PvPFinishPush final : public ClientPushStandIn {
    FERROX_CLASS(PvPFinishPush, ClientPushStandIn)
public:
    PvPFinishPush() = default;
    static ferrox::Ref<PvPFinishPush> Create();
    static ferrox::Ref<PvPFinishPush> Create(RString player);
};

#define VORN_NOTIFICATIONPUSH_FIELDS(F)                                                            \
    F(ClientKit::Reference::StringList, notifications, ::ferrox::kFieldPublic)

class NotificationPush final : public ClientPushStandIn {
    FERROX_CLASS(NotificationPush, ClientPushStandIn)
public:
    VORN_NOTIFICATIONPUSH_FIELDS(FERROX_DECLARE_FIELD)
    NotificationPush() = default;
    // Each creates `notifications` first, then runs the base constructor of its arguments.
    static ferrox::Ref<NotificationPush> Create();
    static ferrox::Ref<NotificationPush> Create(RString player);
    static ferrox::Ref<NotificationPush> Create(RString player, ferrox::Ref<System::Object> patch);
    static ferrox::Ref<NotificationPush> Create(RString player, ferrox::Ref<System::Object> patch,
                                                RString notification);
    static ferrox::Ref<NotificationPush> CreateWithNotification(RString player,
                                                                RString notification);
    void AddNotification(RString notification);
    void CtorNotification();

private:
    static ferrox::Ref<NotificationPush> Blank();
};

void RegisterPushClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Pushes
