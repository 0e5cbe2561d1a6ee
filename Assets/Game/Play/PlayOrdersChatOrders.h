// The chat operators' ChatOrders answered by the order facade: the chat rooms and the chat
// service call the general channel's name, private chat mail, blocking and unblocking through
// it, and each call goes to the facade's action of the same name with the same callbacks.
#pragma once

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Operators/Chat/ChatSeams.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Play {

#define VORN_PLAYORDERSCHATORDERS_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)

class PlayOrdersChatOrders final : public System::Object, public Operators::ChatOrders {
    FERROX_CLASS(PlayOrdersChatOrders, System::Object)
public:
    VORN_PLAYORDERSCHATORDERS_FIELDS(FERROX_DECLARE_FIELD)
    PlayOrdersChatOrders() = default;
    // playOrders: the IPlayOrders (InvalidCastException for anything else).
    static ferrox::Ref<PlayOrdersChatOrders> New(ferrox::Ref<System::Object> playOrders);

    void GetGeneralChatRoomName(ferrox::StringRef prefix,
                                ferrox::Ref<Operators::RoomNameAssigned> onResponse,
                                ferrox::Ref<Operators::ChatFailed> onFail) override;
    void SendPrivateChatMail(ferrox::Ref<Model::Mailing::PrivateChatMail> mail,
                             ferrox::Ref<Operators::ChatDone> onSuccess,
                             ferrox::Ref<Operators::ChatFailed> onFail) override;
    void BlockChatUser(ferrox::StringRef targetId, ferrox::Ref<Operators::PlayerBlocked> onResponse,
                       ferrox::Ref<Operators::ChatFailed> onFail) override;
    void UnblockChatUser(ferrox::StringRef targetId, ferrox::Ref<Operators::ChatDone> onResponse,
                         ferrox::Ref<Operators::ChatFailed> onFail) override;

private:
    IPlayOrders& Orders();
};

// The classes of the facade's PvP, leaderboard and social actions that are not the facade's
// own: the chat adapter.
void RegisterPlayActionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Play
