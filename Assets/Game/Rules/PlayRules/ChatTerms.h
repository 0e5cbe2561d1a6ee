// Vorn.Tarnwick.Game.Model.Chat.RoomType: the kinds of chat room, whose history limits the play
// rules answer.
#pragma once

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Chat {

enum class RoomType : std::int32_t {
    General = 0,
    Alliance = 1,
    AllianceNotifications = 2,
    Private = 3
};

} // namespace Vorn::Tarnwick::Game::Model::Chat
