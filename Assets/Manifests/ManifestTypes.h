// What the manifest classes need to name: the processor context their accessors read, the
// types of the values they hand back (declared only; callers include the full headers), and the
// prefix of every server type name.
#pragma once

#include "ClientKit/Orders/Pipeline.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"

#include <cstdint>

// The server type name of a manifest: this prefix followed by the target's or step's suffix.
#define VORN_MANIFEST_TYPE(suffix) "com.vorn.tarnwick.game.orders." suffix

namespace Vorn::ClientKit::Reference {
class IReference;
}
namespace Vorn::ClientKit::Leaderboards {
class GroupLeaderboardEntry;
class PlayerLeaderboardEntry;
} // namespace Vorn::ClientKit::Leaderboards
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {
class AllianceRules;
}
namespace Vorn::Tarnwick::Game::Model::Alliances::State {
class AllianceOperationEntry;
class AllyState;
class ApplicationState;
class InviteState;
} // namespace Vorn::Tarnwick::Game::Model::Alliances::State
namespace Vorn::Tarnwick::Game::Model::Alliances::Terms {
class AllianceProperty;
}
namespace Vorn::Tarnwick::Game::Model::State::Pvp {
class PvpOpponentState;
}

// The types the manifests' context accessors answer with.
namespace ManifestTypes {
namespace Game = ::Vorn::Tarnwick::Game::Model;
template <class T> using List = ::Vorn::Plexa::Collections::Generic::LinqList<T>;

using IReference = ::Vorn::ClientKit::Reference::IReference;
using ContextRef = ferrox::Ref<::Vorn::ClientKit::Orders::DynamicProcessorContext>;
using StringList = List<ferrox::StringRef>;
using StringMap =
    ::Vorn::Plexa::Collections::Generic::LinqDictionary<ferrox::StringRef, ferrox::StringRef>;
using PlayRules = Game::Rules::PlayRules;
using AllianceRules = Game::Alliances::Rules::AllianceRules;
using AllyState = Game::Alliances::State::AllyState;
using GroupLeaderboardEntry = ::Vorn::ClientKit::Leaderboards::GroupLeaderboardEntry;
using PlayerLeaderboardEntry = ::Vorn::ClientKit::Leaderboards::PlayerLeaderboardEntry;
using AllianceOperationEntryList =
    List<ferrox::Ref<Game::Alliances::State::AllianceOperationEntry>>;
using AlliancePropertyList = List<ferrox::Ref<Game::Alliances::Terms::AllianceProperty>>;
using ApplicationStateList = List<ferrox::Ref<Game::Alliances::State::ApplicationState>>;
using InviteStateList = List<ferrox::Ref<Game::Alliances::State::InviteState>>;
using GroupLeaderboardEntryList = List<ferrox::Ref<GroupLeaderboardEntry>>;
using PlayerLeaderboardEntryList = List<ferrox::Ref<PlayerLeaderboardEntry>>;
using PvpOpponentStateList = List<ferrox::Ref<Game::State::Pvp::PvpOpponentState>>;
} // namespace ManifestTypes
