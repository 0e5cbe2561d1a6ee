// A double of the game server's shared key-value store and of the order host's operation
// machinery, for tests of counter sets in provider mode. The store is an in-memory map guarded
// by a mutex; it answers the four store operations exactly as the counter sets expect:
//   "dynamicGet"       parameters "keys" (list of full keys)  -> context "keyValues" (map; a
//                      value for every key asked for, null when the key was never written)
//   "dynamicSet"       parameters "keyValues" (map)           -> nothing
//   "dynamicIncrement" parameters "key", "increment" (64-bit) -> context "value" (64-bit, new)
//   "dynamicDecrement" parameters "key", "decrement" (64-bit) -> context "value" (64-bit, new)
// Increments and decrements are atomic (one lock around read, change and write); values are
// decimal texts. Every operation run is counted by id, so tests can check how many exchanges a
// batch made. The executor runs an operation at once: parameters action, store, context action.
#pragma once

#include "ClientKit/Orders/Pipeline.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::State::Testing {

class MemoryDynamicsStore {
public:
    std::optional<std::string> Get(const std::string& key) const;
    void Set(const std::string& key, const std::string& value);
    // Atomic: the stored value (0 when absent) plus delta, stored and returned.
    std::int64_t Add(const std::string& key, std::int64_t delta);
    void Clear();
    // Every value stored, by key (a copy).
    std::map<std::string, std::string> Values() const;
    // Operations run so far with that id, and all of them in order.
    int Count(const std::string& operation) const;
    std::vector<std::string> Operations() const;
    void Record(const std::string& operation);
    // Every key "dynamicGet" asked for, in the order asked, over all batches.
    std::vector<std::string> KeysRead() const;
    void RecordRead(const std::string& key);

private:
    mutable std::mutex _mutex;
    std::map<std::string, std::string> _values;
    std::vector<std::string> _operations;
    std::vector<std::string> _keysRead;
};

using ObjectMap =
    Plexa::Collections::Generic::LinqDictionary<ferrox::StringRef, ferrox::Ref<System::Object>>;

#define VORN_STOREPARAMETERS_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Testing::ObjectMap>, _values,              \
      ferrox::kFieldPrivate)

class StoreParameters final : public ClientKit::Orders::Parameters {
    FERROX_CLASS(StoreParameters, ClientKit::Orders::Parameters)
public:
    VORN_STOREPARAMETERS_FIELDS(FERROX_DECLARE_FIELD)
    StoreParameters() = default;
    static ferrox::Ref<StoreParameters> New();
    ferrox::Ref<ClientKit::Orders::Parameters> put(ferrox::StringRef key,
                                                   ferrox::Ref<System::Object> value) override;
    ferrox::Ref<System::Object> get(ferrox::StringRef key) override;
    ferrox::Ref<System::Object> getOrDefault(ferrox::StringRef key,
                                             ferrox::Ref<System::Object> value) override;
    bool contains(ferrox::StringRef key) override;
};

#define VORN_STOREOPERATION_FIELDS(F)                                                              \
    F(ferrox::StringRef, id, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ParametersCallback>, args, ferrox::kFieldPublic)      \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ContextCallback>, callback, ferrox::kFieldPublic)

class StoreOperation final : public ClientKit::Orders::InstantOperation {
    FERROX_CLASS(StoreOperation, ClientKit::Orders::InstantOperation)
public:
    VORN_STOREOPERATION_FIELDS(FERROX_DECLARE_FIELD)
    StoreOperation() = default;
};

class StoreOperationsFactory final : public ClientKit::Orders::AbstractOperationsFactory {
    FERROX_CLASS(StoreOperationsFactory, ClientKit::Orders::AbstractOperationsFactory)
public:
    StoreOperationsFactory() = default;
    ferrox::Ref<ClientKit::Orders::InstantOperation>
    construct(const ferrox::Class* manifest, ferrox::StringRef id,
              ferrox::Ref<ClientKit::Orders::ParametersCallback> args,
              ferrox::Ref<ClientKit::Orders::ContextCallback> callback) override;
};

#define VORN_STOREOPERATIONEXECUTOR_FIELDS(F)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Testing::StoreOperationsFactory>,          \
      _factory, ferrox::kFieldPrivate)

class StoreOperationExecutor final : public ClientKit::Orders::InstantOperationExecutor {
    FERROX_CLASS(StoreOperationExecutor, ClientKit::Orders::InstantOperationExecutor)
public:
    VORN_STOREOPERATIONEXECUTOR_FIELDS(FERROX_DECLARE_FIELD)
    StoreOperationExecutor() = default;
    // The store must outlive the executor.
    static ferrox::Ref<StoreOperationExecutor> New(MemoryDynamicsStore* store);
    void execute(ferrox::Ref<ClientKit::Orders::InstantOperation> operation) override;
    ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory() override;

private:
    MemoryDynamicsStore* _store = nullptr;
};

void RegisterDynamicsStoreClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::State::Testing
