// The alliance-war analytics events of the game events hub (GameEvents), as far as the war digest
// raises them: each is a plain multicast callback, raised only when it has subscribers. The game
// services' events hub (a later library) takes these over.
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Warfare {
class HitSoldierResult;
class PreviousWarResult;
} // namespace Vorn::Tarnwick::Game::Model::Warfare

namespace Vorn::Tarnwick::Services {

// (result, is-opponent, target id, plain hit)
using AWMissionActionHandler =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::HitSoldierResult>, bool,
                   ferrox::StringRef, bool>;
using AWWarStartedHandler = System::Action<bool>;
using AWWarEndedHandler =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::PreviousWarResult>>;
using AWWarParticipatedChangedHandler = System::Action<std::int32_t>;
using AWMatchmakingFailedHandler = System::Action<ferrox::StringRef>;

#define VORN_ALLIANCEWAREVENTS_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::AWMissionActionHandler>, OnAWMissionAction,          \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::AWWarStartedHandler>, OnAWWarStarted,                \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::AWWarEndedHandler>, OnAWWarEnded,                    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::AWWarParticipatedChangedHandler>,                    \
      OnAWWarParticipatedChanged, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::AWMatchmakingFailedHandler>, OnAWMatchmakingFailed,  \
      ferrox::kFieldPublic)

class AllianceWarEvents final : public System::Object {
    FERROX_CLASS(AllianceWarEvents, System::Object)
public:
    VORN_ALLIANCEWAREVENTS_FIELDS(FERROX_DECLARE_FIELD)
    AllianceWarEvents() = default;
};

} // namespace Vorn::Tarnwick::Services
