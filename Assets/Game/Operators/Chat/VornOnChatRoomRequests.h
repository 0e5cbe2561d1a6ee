// The ChatRoomRequests seam answered by the backend queries (IVornOnRequests): each room request
// is handed on unchanged (the queries enqueue their command, and do nothing offline).
#pragma once

#include "Game/Operators/Chat/ChatSeams.h"

namespace Vorn::Tarnwick::Game::Operators {

#define VORN_VORNONCHATROOMREQUESTS_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, _requests, ferrox::kFieldPrivate)

class VornOnChatRoomRequests final : public System::Object, public ChatRoomRequests {
    FERROX_CLASS(VornOnChatRoomRequests, System::Object)
public:
    VORN_VORNONCHATROOMREQUESTS_FIELDS(FERROX_DECLARE_FIELD)
    VornOnChatRoomRequests() = default;
    // requests: the IVornOnRequests.
    static ferrox::Ref<VornOnChatRoomRequests> New(ferrox::Ref<System::Object> requests);

    void JoinRoom(ferrox::StringRef roomName, ferrox::Ref<ChatDone> onJoined,
                  ferrox::Ref<ChatFailed> onFailed) override;
    void LeaveRoom(ferrox::StringRef roomName, ferrox::Ref<ChatDone> onLeft,
                   ferrox::Ref<ChatFailed> onFailed) override;
    void SendRoomMessage(ferrox::StringRef roomName, ferrox::Ref<TextMessage> message,
                         ferrox::Ref<ChatDone> onResponse, ferrox::Ref<ChatFailed> onFail) override;
    void GetPlayersInRoom(ferrox::StringRef roomName, ferrox::Ref<PlayersReceived> onResponse,
                          ferrox::Ref<ChatFailed> onFail) override;
};

void RegisterVornOnChatRoomRequestsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Operators
