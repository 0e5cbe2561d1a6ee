// Vorn.Tarnwick.Game.Model.Warfare.BastionDynamics: the shared counters of one bastion during a
// war, under the owning alliance's id: "playersLive", "aw_points", "aw_keycard_count",
// "aw_class_cf", and per structure and soldier "<id>_hp", per soldier "<id>_alert".
#pragma once

#include "Game/Model/State/Dynamics/StateDynamics.h"

namespace Vorn::Tarnwick::Game::Model::Warfare {

using ::Vorn::ClientKit::Reference::RString;

// Adds key names and typed calls to StateDynamics but no fields, so storage and packets are the
// base's concern. The calls for one counter must go through the same key builder, or a value set
// by one would not be seen by the others.
class BastionDynamics final : public State::Dynamics::StateDynamics {
    FERROX_CLASS(BastionDynamics, State::Dynamics::StateDynamics)
public:
    BastionDynamics() = default;
    // The provider may be null (a local set, the client's only form).
    static ferrox::Ref<BastionDynamics>
    New(RString baseKey, ferrox::Ref<State::Dynamics::RedisDynamicsProvider> provider);

    // Static and public so that a caller can test HasValue on a key before it reads the counter,
    // as WarfareRules does for points, keycards and hit points.
    static RString GetPlayersLiveKey();
    static RString GetAWPointsKey();
    static RString GetKeycardCountKey();
    static RString GetClassCFKey();
    static RString GetStructureHPKey(const RString& structureId);
    static RString GetSoldierHPKey(const RString& playerId);
    static RString GetAlertKey(const RString& playerId);

    std::int32_t DecreaseSoldierHP(const RString& playerId, std::int32_t amount);
    void SetSoldierHP(const RString& playerId, std::int32_t hp);
    // The same write as SetSoldierHP: it does not look for an existing value first, so a second
    // call for a soldier already hit puts the hit points back to hp.
    void InitSoldierHP(const RString& playerId, std::int32_t hp) { SetSoldierHP(playerId, hp); }
    std::int32_t GetSoldierHP(const RString& playerId);
    void AddRequestSoldierHP(const RString& playerId);

    std::int32_t DecreaseStructureHP(const RString& structureId, std::int32_t amount);
    void SetStructureHP(const RString& structureId, std::int32_t hp);
    std::int32_t GetStructureHP(const RString& structureId);
    void AddRequestStructureHP(const RString& structureId);

    std::int32_t DecreasePlayersLive(std::int32_t amount);
    void SetPlayersLive(std::int32_t value);
    std::int32_t GetPlayersLive();
    void AddRequestPlayersLive();

    std::int32_t DecreaseKeycardCount(std::int32_t amount);
    void SetKeycardCount(std::int32_t value);
    std::int32_t GetKeycardCount();
    void AddRequestKeycardCount();

    std::int32_t IncreaseAWPoints(std::int32_t amount);
    void SetAWPoints(std::int32_t value);
    std::int32_t GetAWPoints();
    void AddRequestAWPoints();

    std::int32_t IncreaseClassCF(std::int32_t amount);
    std::int32_t GetClassCF();
    void AddRequestClassCF();
    void AddInitClassCF();

    // The flag comes before the id here, while the other per-soldier calls take the id first.
    void AddSetAlert(bool alertStatus, const RString& playerId);
    bool GetAlert(const RString& playerId);
    void AddRequestAlert(const RString& playerId);
};

} // namespace Vorn::Tarnwick::Game::Model::Warfare
