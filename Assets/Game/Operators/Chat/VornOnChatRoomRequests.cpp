/*
 * Answers the chat's room requests by passing them to one backend queries object that is held as a
 * plain System::Object. Each request method recovers the IVornOnRequests interface with a checked
 * cast on every call and moves its arguments on, so the adapter keeps no state about requests in
 * progress. New runs the same cast once, so an object of the wrong type fails at construction and
 * not at the first request.
 */
#include "Game/Operators/Chat/VornOnChatRoomRequests.h"

#include "Game/Operators/Queries/VornOnRequests.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <type_traits>

namespace Vorn::Tarnwick::Game::Operators {

// The callbacks are handed over without conversion, so both sides must name the very same types.
// If one side changes its handler type, the build stops here.
static_assert(std::is_same_v<PlayersReceived, ShortcutListHandler>);
static_assert(std::is_same_v<ChatDone, QueryDone> && std::is_same_v<ChatFailed, QueryFail>);

namespace {
// The cast yields null for a null object as well as for one that lacks the interface, so both
// cases end in the same exception.
IVornOnRequests& Queries(System::Object* object) {
    auto* requests = dynamic_cast<IVornOnRequests*>(object);
    if (!requests)
        ferrox::Throw<System::InvalidCastException>("The chat has no backend queries.");
    return *requests;
}
} // namespace

FERROX_DESCRIBE(VornOnChatRoomRequests) {
    builder.AddInterface(ferrox::ClassOf<ChatRoomRequests>());
    VORN_VORNONCHATROOMREQUESTS_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<VornOnChatRoomRequests>
VornOnChatRoomRequests::New(ferrox::Ref<System::Object> requests) {
    auto adapter = ferrox::New<VornOnChatRoomRequests>();
    adapter->_requests = std::move(requests);
    // Called only for its throw; the returned reference is dropped.
    Queries(adapter->_requests.Get());
    return adapter;
}

void VornOnChatRoomRequests::JoinRoom(ferrox::StringRef roomName, ferrox::Ref<ChatDone> onJoined,
                                      ferrox::Ref<ChatFailed> onFailed) {
    Queries(_requests.Get())
        .JoinRoom(std::move(roomName), std::move(onJoined), std::move(onFailed));
}
void VornOnChatRoomRequests::LeaveRoom(ferrox::StringRef roomName, ferrox::Ref<ChatDone> onLeft,
                                       ferrox::Ref<ChatFailed> onFailed) {
    Queries(_requests.Get()).LeaveRoom(std::move(roomName), std::move(onLeft), std::move(onFailed));
}
void VornOnChatRoomRequests::SendRoomMessage(ferrox::StringRef roomName,
                                             ferrox::Ref<TextMessage> message,
                                             ferrox::Ref<ChatDone> onResponse,
                                             ferrox::Ref<ChatFailed> onFail) {
    Queries(_requests.Get())
        .SendRoomMessage(std::move(roomName), std::move(message), std::move(onResponse),
                         std::move(onFail));
}
void VornOnChatRoomRequests::GetPlayersInRoom(ferrox::StringRef roomName,
                                              ferrox::Ref<PlayersReceived> onResponse,
                                              ferrox::Ref<ChatFailed> onFail) {
    Queries(_requests.Get())
        .GetPlayersInRoom(std::move(roomName), std::move(onResponse), std::move(onFail));
}

void RegisterVornOnChatRoomRequestsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<VornOnChatRoomRequests>(image, "Vorn.Tarnwick.Game.Operators");
}

} // namespace Vorn::Tarnwick::Game::Operators
