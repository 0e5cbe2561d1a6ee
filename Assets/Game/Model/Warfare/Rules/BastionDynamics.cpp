/*
 * Turns calls on named bastion counters into string keys and hands those keys to the value and
 * packet calls inherited from StateDynamics. No counter value is kept in this class itself, so two
 * calls meet only through the key they build. The Get, Set, Increase and Decrease calls work on
 * one counter directly, while the AddRequest, AddInit and AddSet calls only add an entry to a
 * packet. A queued read hands back nothing, so the matching Get call has to follow to see the
 * number.
 */
#include "Game/Model/Warfare/Rules/BastionDynamics.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Warfare {

namespace {
RString BastionKey(const char* text) {
    return ferrox::NewString(text);
}
// A null id counts as empty text, so the key is then the bare suffix and null ids share one
// counter: "a7" with "_hp" gives "a7_hp", null gives "_hp". The suffix is widened char by char
// with no decoding, so it must stay plain ASCII.
RString BastionSuffixed(const RString& id, const char* suffix) {
    std::u16string text = id ? std::u16string(id->View()) : std::u16string();
    for (const char* c = suffix; *c; ++c)
        text.push_back(static_cast<char16_t>(*c));
    return ferrox::NewStringUtf16(text);
}
} // namespace

FERROX_DESCRIBE(BastionDynamics) {}

ferrox::Ref<BastionDynamics>
BastionDynamics::New(RString baseKey,
                     ferrox::Ref<State::Dynamics::RedisDynamicsProvider> provider) {
    // Built in two steps: the default constructor makes the object, then Ctor gives it the base
    // key and the provider, so no counter call belongs between the two. Both arguments are moved
    // from and must not be read after that.
    ferrox::Ref<BastionDynamics> dynamics = ferrox::New<BastionDynamics>();
    dynamics->Ctor(std::move(baseKey), std::move(provider));
    return dynamics;
}

RString BastionDynamics::GetPlayersLiveKey() {
    return BastionKey("playersLive");
}
RString BastionDynamics::GetAWPointsKey() {
    return BastionKey("aw_points");
}
RString BastionDynamics::GetKeycardCountKey() {
    return BastionKey("aw_keycard_count");
}
RString BastionDynamics::GetClassCFKey() {
    return BastionKey("aw_class_cf");
}
// Structure and soldier keys end in the same suffix, so the two kinds stay apart only while no
// structure id equals a player id.
RString BastionDynamics::GetStructureHPKey(const RString& structureId) {
    return BastionSuffixed(structureId, "_hp");
}
RString BastionDynamics::GetSoldierHPKey(const RString& playerId) {
    return BastionSuffixed(playerId, "_hp");
}
RString BastionDynamics::GetAlertKey(const RString& playerId) {
    return BastionSuffixed(playerId, "_alert");
}

std::int32_t BastionDynamics::DecreaseSoldierHP(const RString& playerId, std::int32_t amount) {
    return DecreaseValue(GetSoldierHPKey(playerId), amount);
}
void BastionDynamics::SetSoldierHP(const RString& playerId, std::int32_t hp) {
    SetIntValue(GetSoldierHPKey(playerId), hp);
}
std::int32_t BastionDynamics::GetSoldierHP(const RString& playerId) {
    return AsInt(GetSoldierHPKey(playerId));
}
void BastionDynamics::AddRequestSoldierHP(const RString& playerId) {
    AddPacketGetEntry(GetSoldierHPKey(playerId));
}

std::int32_t BastionDynamics::DecreaseStructureHP(const RString& structureId, std::int32_t amount) {
    return DecreaseValue(GetStructureHPKey(structureId), amount);
}
void BastionDynamics::SetStructureHP(const RString& structureId, std::int32_t hp) {
    SetIntValue(GetStructureHPKey(structureId), hp);
}
std::int32_t BastionDynamics::GetStructureHP(const RString& structureId) {
    return AsInt(GetStructureHPKey(structureId));
}
void BastionDynamics::AddRequestStructureHP(const RString& structureId) {
    AddPacketGetEntry(GetStructureHPKey(structureId));
}

std::int32_t BastionDynamics::DecreasePlayersLive(std::int32_t amount) {
    return DecreaseValue(GetPlayersLiveKey(), amount);
}
void BastionDynamics::SetPlayersLive(std::int32_t value) {
    SetIntValue(GetPlayersLiveKey(), value);
}
std::int32_t BastionDynamics::GetPlayersLive() {
    return AsInt(GetPlayersLiveKey());
}
void BastionDynamics::AddRequestPlayersLive() {
    AddPacketGetEntry(GetPlayersLiveKey());
}

std::int32_t BastionDynamics::DecreaseKeycardCount(std::int32_t amount) {
    return DecreaseValue(GetKeycardCountKey(), amount);
}
void BastionDynamics::SetKeycardCount(std::int32_t value) {
    SetIntValue(GetKeycardCountKey(), value);
}
std::int32_t BastionDynamics::GetKeycardCount() {
    return AsInt(GetKeycardCountKey());
}
void BastionDynamics::AddRequestKeycardCount() {
    AddPacketGetEntry(GetKeycardCountKey());
}

std::int32_t BastionDynamics::IncreaseAWPoints(std::int32_t amount) {
    return IncreaseValue(GetAWPointsKey(), amount);
}
void BastionDynamics::SetAWPoints(std::int32_t value) {
    SetIntValue(GetAWPointsKey(), value);
}
std::int32_t BastionDynamics::GetAWPoints() {
    return AsInt(GetAWPointsKey());
}
void BastionDynamics::AddRequestAWPoints() {
    AddPacketGetEntry(GetAWPointsKey());
}

std::int32_t BastionDynamics::IncreaseClassCF(std::int32_t amount) {
    return IncreaseValue(GetClassCFKey(), amount);
}
std::int32_t BastionDynamics::GetClassCF() {
    return AsInt(GetClassCFKey());
}
void BastionDynamics::AddRequestClassCF() {
    AddPacketGetEntry(GetClassCFKey());
}
// The starting 0 travels as a packet entry, so it can go out together with other queued writes;
// this counter has no direct setter.
void BastionDynamics::AddInitClassCF() {
    AddPacketSetEntry(GetClassCFKey(), 0);
}

// The flag is stored as a number, 1 or 0, because the counters hold integers. GetAlert and
// CreateSoldierInfo both compare with 1, so the three must change together.
void BastionDynamics::AddSetAlert(bool alertStatus, const RString& playerId) {
    AddPacketSetEntry(GetAlertKey(playerId), alertStatus ? 1 : 0);
}
// Exactly 1 means alerted; 0 or another number reads as false. No HasValue test is made here, so a
// caller that must tell "not alerted" from "no value" has to test the key itself.
bool BastionDynamics::GetAlert(const RString& playerId) {
    return AsInt(GetAlertKey(playerId)) == 1;
}
void BastionDynamics::AddRequestAlert(const RString& playerId) {
    AddPacketGetEntry(GetAlertKey(playerId));
}

} // namespace Vorn::Tarnwick::Game::Model::Warfare
