// Small reads the alliance war screens share: the war digest and the play rules behind the
// objects the screens hold, the player's own id as the war sees it, and the one markup escape
// for other players' text.
#pragma once

#include "ferrox/runtime/String.h"

namespace System {
class Object;
}
namespace Vorn::Tarnwick::Game::Operators {
class IWarfareDigest;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// The digest behind `digest`; NullReferenceException when it is none or of another kind.
::Vorn::Tarnwick::Game::Operators::IWarfareDigest& WarDigestOf(System::Object* digest);
// The play rules behind `info`, or null.
::Vorn::Tarnwick::Game::Model::Rules::PlayRules* PlayRulesOf(System::Object* info);
// Whether the digest's war information says a war is in progress (false without any).
bool IsInWar(::Vorn::Tarnwick::Game::Operators::IWarfareDigest& digest);
// The player's id: the own alliance digest's player record when it has one, else the id the
// war digest watches for.
ferrox::StringRef OwnPlayerId(::Vorn::Tarnwick::Game::Operators::IWarfareDigest& digest);
// Other players' text (alliance, opponent and soldier names) made safe for the label markup.
ferrox::StringRef PlayerText(const ferrox::StringRef& text);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
