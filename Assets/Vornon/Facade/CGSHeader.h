// The vocabulary of custom game-server payloads: the payload base and the header record that
// names the player, the game and the kind of payload. Nothing here builds a header by itself;
// the game's payloads may carry one.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Vornon {

class AbstractCGSPayload : public System::Object {
    FERROX_CLASS(AbstractCGSPayload, System::Object)
protected:
    AbstractCGSPayload() = default;
};

#define VORN_CGSHEADER_FIELDS(F)                                                                   \
    F(std::int64_t, utc_timestamp, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<System::String>, messageId, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<System::String>, playerId, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, gameId, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<System::String>, messageType, ferrox::kFieldPublic)

class CGSHeader final : public System::Object {
    FERROX_CLASS(CGSHeader, System::Object)
public:
    VORN_CGSHEADER_FIELDS(FERROX_DECLARE_FIELD)
    // The header of the current player: now (UTC, in ticks of 100 ns since 0001-01-01), the
    // player and game of the backend facade; no message id or type. Without a facade or its
    // player information it raises System.NullReferenceException.
    CGSHeader();
    CGSHeader(std::int64_t timestamp, ferrox::StringRef id, ferrox::StringRef player,
              ferrox::StringRef game, ferrox::StringRef type);
    // Indented to sit inside another message's text form.
    ferrox::StringRef ToString();
};

void RegisterCGSClasses(ferrox::Image& image);

} // namespace Vorn::Vornon
