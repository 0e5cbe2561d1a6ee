// Vorn.Tarnwick.Game.Model.State.Dynamics: shared counter sets. A counter set is a table of text
// values under short keys; without a provider it is an in-memory map (the client's only mode),
// with a RedisDynamicsProvider it also reads and writes the game server's shared store through
// the operations "dynamicGet", "dynamicSet", "dynamicIncrement" and "dynamicDecrement". Full key
// = base key + "_" + short key (the short key itself without a base key). Numbers are written and
// read in the invariant culture.
#pragma once

#include "ClientKit/Orders/Pipeline.h"
#include "ClientKit/Reference/EntityTypes.h"
#include "ferrox/runtime/Declare.h"

#include <utility>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::State::Dynamics {

using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;

class StateDynamics;
class RedisDynamicsProvider;

using DynamicsMap = ::Vorn::Plexa::Collections::Generic::LinqDictionary<ferrox::StringRef,
                                                                        ferrox::Ref<StateDynamics>>;

#define VORN_IOSTATE_FIELDS(F)                                                                     \
    F(::Vorn::Tarnwick::Game::Model::State::Dynamics::StringList, requestInput,                    \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::State::Dynamics::StringMap, requestOutput,                    \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::State::Dynamics::StringMap, setInput, ferrox::kFieldPublic)   \
    F(std::int64_t, longValueOutput, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Dynamics::DynamicsMap>,                    \
      packetRequestInput, ferrox::kFieldPublic)

// The provider's exchange buffers (the provider's nested IOState).
class IOState final : public System::Object {
    FERROX_CLASS(IOState, System::Object)
public:
    VORN_IOSTATE_FIELDS(FERROX_DECLARE_FIELD)
    IOState() = default;
    void Ctor();
    static ferrox::Ref<IOState> New();
};

#define VORN_REDISDYNAMICSPROVIDER_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::InstantOperationExecutor>, executor,                  \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::AbstractOperationsFactory>, factory,                  \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Dynamics::IOState>, io,                    \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::State::Dynamics::StringMap, _singleSetInput,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::StringRef, _operationKey, ferrox::kFieldPrivate)                                     \
    F(std::int64_t, _operationAmount, ferrox::kFieldPrivate)

// The channel of counter sets to the shared store. Every key argument is a short key of the given
// counter set; the provider turns it into a full key with that set's GetFullKey.
class RedisDynamicsProvider final : public System::Object {
    FERROX_CLASS(RedisDynamicsProvider, System::Object)
public:
    VORN_REDISDYNAMICSPROVIDER_FIELDS(FERROX_DECLARE_FIELD)
    RedisDynamicsProvider() = default;
    void Ctor(ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> executor,
              ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory);
    static ferrox::Ref<RedisDynamicsProvider>
    New(ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> executor,
        ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory);

    // One "dynamicGet" of the full keys; the answer (also left in io.requestOutput).
    StringMap RequestValues(StringList keys);
    RString RequestValue(StateDynamics* dynamics, RString key);
    // One "dynamicSet" of that key alone; a pending write batch is kept as it is.
    void SetValue(StateDynamics* dynamics, RString key, RString value);
    // Atomic in the store; the low 32 bits of the new value.
    std::int32_t IncreaseValue(StateDynamics* dynamics, RString key, std::int32_t amount);
    std::int32_t DecreaseValue(StateDynamics* dynamics, RString key, std::int32_t amount);
    // Adds the key to the read batch; a key already pending is asked once and its answer goes to
    // every counter set that asked for it.
    void AddPacketGetEntry(StateDynamics* dynamics, RString key);
    // One "dynamicGet" of the read batch (none when empty); the batch is emptied once sent.
    void PacketRequestValues();
    // Adds the key to the write batch (a key already pending takes the later value).
    void AddPacketSetEntry(StateDynamics* dynamics, RString key, RString value);
    // One "dynamicSet" of the write batch (none when empty), then empties it.
    void PacketSetValues();

private:
    void RunSet(StringMap values);
    std::int32_t RunCounter(const char* operation, RString fullKey, std::int64_t amount);
    // Counter sets that asked for a pending key after its first owner (packetRequestInput holds
    // one owner per key).
    std::vector<std::pair<RString, ferrox::Ref<StateDynamics>>> m_LaterPacketOwners;
};

#define VORN_STATEDYNAMICS_FIELDS(F)                                                               \
    F(ferrox::StringRef, baseKey, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Dynamics::RedisDynamicsProvider>,          \
      dynamicsProvider, ferrox::kFieldPublic)                                                      \
    F(::Vorn::Tarnwick::Game::Model::State::Dynamics::StringMap, _values, ferrox::kFieldFamily)

class StateDynamics : public System::Object {
    FERROX_CLASS(StateDynamics, System::Object)
public:
    VORN_STATEDYNAMICS_FIELDS(FERROX_DECLARE_FIELD)
    StateDynamics() = default;
    void Ctor(RString baseKey, ferrox::Ref<RedisDynamicsProvider> provider);

    RString GetFullKey(const RString& key) const;
    // The short key of a full key: the leading base key and "_" removed (the key unchanged
    // without a base key or when it does not start with them).
    RString GetShortKey(const RString& fullKey) const;
    void SetBaseKey(RString key) { baseKey = std::move(key); }
    void SetRedisProvider(ferrox::Ref<RedisDynamicsProvider> provider) {
        dynamicsProvider = std::move(provider);
    }
    bool HasDynamicsProvider() const { return static_cast<bool>(dynamicsProvider); }
    StringMap GetValues() { return _values; }

    void SetupValue(RString key, RString value);
    void SetupValues(const StringMap& values);
    void SetupValuesWithFullKeys(const StringMap& values);
    void SetupValueWithFullKey(const RString& fullKey, RString value);

    // Local reads. AsString fails on a missing key; AsInt and AsFloat read 0 for a missing or
    // null value and fail on text that is not a number.
    RString AsString(const RString& key);
    std::int32_t AsInt(const RString& key);
    float AsFloat(const RString& key);
    bool HasValue(const RString& key);

    RString RequestStringValue(const RString& key);
    std::int32_t RequestIntValue(const RString& key);
    void SetStringValue(RString key, RString value);
    void SetIntValue(RString key, std::int32_t value);
    void SetFloatValue(RString key, float value);
    std::int32_t IncreaseValue(RString key, std::int32_t amount);
    std::int32_t DecreaseValue(RString key, std::int32_t amount);
    void DeleteKey(const RString& key);

    void AddPacketGetEntry(RString key);
    void PacketRequestValues();
    void AddPacketSetEntry(RString key, RString value);
    void AddPacketSetEntry(RString key, std::int32_t value);
    void PacketSetValues();
    // Requires a provider: the whole table in one "dynamicSet".
    void CommitToReddis();
    // Requires a provider: every key of the table in one "dynamicGet".
    void RequestAllValues(bool useFullKey);
    void Clear();

    // Invariant-culture texts of numbers.
    static RString IntText(std::int64_t value);
    static RString FloatText(float value);

private:
    RedisDynamicsProvider& Provider(const char* operation);
};

// A counter set without base key, always over a provider: its keys are full store keys.
class RequestDynamics final : public StateDynamics {
    FERROX_CLASS(RequestDynamics, StateDynamics)
public:
    RequestDynamics() = default;
    static ferrox::Ref<RequestDynamics> New(ferrox::Ref<RedisDynamicsProvider> provider);
    RString GetValue(const RString& key) { return AsString(key); }
    std::int32_t GetValueInt(const RString& key) { return AsInt(key); }
    float GetValueFloat(const RString& key) { return AsFloat(key); }
    void AssignIntValue(RString key, std::int32_t value) { SetIntValue(std::move(key), value); }
};

void RegisterDynamicsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::State::Dynamics
