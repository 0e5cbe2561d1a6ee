// Small reads the alliance war screens share: the war digest and the play rules behind the
// objects the screens hold, the player's own id as the war sees it, and the one markup escape
// for other players' text.
#pragma once

#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace System {
class Object;
}
namespace Vorn::Tarnwick::Game::Operators {
class IWarfareDigest;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {
class AllianceRules;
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
// One side's alliance information and whether its summary is valid (the information is held
// only then).
struct AllianceSide {
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules> info;
    bool valid = false;
};
// The own side from the own alliance digest (an IWarAllianceDigest object).
AllianceSide OwnSide(System::Object* ownAllianceDigest);
// The opponent's side: its digest's summary valid and the war information's opponent rules.
AllianceSide OpponentSide(::Vorn::Tarnwick::Game::Operators::IWarfareDigest& digest);
// The icon of the side's league for `rank`; empty without a valid side or league.
ferrox::StringRef LeagueIcon(const AllianceSide& side, std::int32_t rank);

// Other players' text (alliance, opponent and soldier names) made safe for the label markup.
ferrox::StringRef PlayerText(const ferrox::StringRef& text);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
