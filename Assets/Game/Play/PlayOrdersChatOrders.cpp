/*
 * Passes chat requests on to the order facade, with each request going to the facade method of the
 * same name. The facade is held as a plain System::Object, and Orders() casts it to IPlayOrders on
 * each use. New performs that cast once while creating the adapter, so a wrong object is refused
 * before a chat call is made. Results come back through the caller's own callbacks, which are
 * moved along unwrapped.
 */
#include "Game/Play/PlayOrdersChatOrders.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <type_traits>

namespace Vorn::Tarnwick::Game::Play {

// The chat seam's callbacks are the facade's own delegate types: calls pass them through as they
// are.
static_assert(std::is_same_v<Operators::RoomNameAssigned, ChatRoomNameReceived>);
static_assert(std::is_same_v<Operators::PlayerBlocked, ChatUserBlocked>);
static_assert(std::is_same_v<Operators::ChatDone, PlayOrderDone>);
static_assert(std::is_same_v<Operators::ChatFailed, PlayOrderFailed>);

FERROX_DESCRIBE(PlayOrdersChatOrders) {
    // Tells the runtime that the class implements the chat interface, in addition to the C++
    // inheritance.
    builder.AddInterface(ferrox::ClassOf<Operators::ChatOrders>());
    VORN_PLAYORDERSCHATORDERS_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<PlayOrdersChatOrders>
PlayOrdersChatOrders::New(ferrox::Ref<System::Object> playOrders) {
    auto adapter = ferrox::New<PlayOrdersChatOrders>();
    adapter->_playOrders = std::move(playOrders);
    // Called only for its check: the returned reference is dropped, but a null or unsuitable
    // facade throws here.
    adapter->Orders();
    return adapter;
}

IPlayOrders& PlayOrdersChatOrders::Orders() {
    // A null object and one without the interface both cast to null, so they raise the same
    // exception.
    auto* orders = dynamic_cast<IPlayOrders*>(_playOrders.Get());
    if (!orders)
        ferrox::Throw<System::InvalidCastException>("The chat orders have no order facade.");
    return *orders;
}

void PlayOrdersChatOrders::GetGeneralChatRoomName(
    ferrox::StringRef prefix, ferrox::Ref<Operators::RoomNameAssigned> onResponse,
    ferrox::Ref<Operators::ChatFailed> onFail) {
    Orders().GetGeneralChatRoomName(std::move(prefix), std::move(onResponse), std::move(onFail));
}

void PlayOrdersChatOrders::SendPrivateChatMail(ferrox::Ref<Model::Mailing::PrivateChatMail> mail,
                                               ferrox::Ref<Operators::ChatDone> onSuccess,
                                               ferrox::Ref<Operators::ChatFailed> onFail) {
    Orders().SendPrivateChatMail(std::move(mail), std::move(onSuccess), std::move(onFail));
}

void PlayOrdersChatOrders::BlockChatUser(ferrox::StringRef targetId,
                                         ferrox::Ref<Operators::PlayerBlocked> onResponse,
                                         ferrox::Ref<Operators::ChatFailed> onFail) {
    Orders().BlockChatUser(std::move(targetId), std::move(onResponse), std::move(onFail));
}

void PlayOrdersChatOrders::UnblockChatUser(ferrox::StringRef targetId,
                                           ferrox::Ref<Operators::ChatDone> onResponse,
                                           ferrox::Ref<Operators::ChatFailed> onFail) {
    // Unblocking reports plain completion through ChatDone, whereas blocking answers through
    // PlayerBlocked.
    Orders().UnblockChatUser(std::move(targetId), std::move(onResponse), std::move(onFail));
}

void RegisterPlayActionClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PlayOrdersChatOrders>(image, "Vorn.Tarnwick.Game.Play");
}

} // namespace Vorn::Tarnwick::Game::Play
