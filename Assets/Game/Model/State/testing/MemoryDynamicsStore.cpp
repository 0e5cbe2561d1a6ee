/*
 * Runs the counter store's operations in memory and logs them. The factory packs an id and two
 * actions into a StoreOperation. The executor then lets the first action fill a StoreParameters,
 * picks the work by id, and hands the results to the second action through a context, all before
 * execute returns. The store methods that touch shared data each take the mutex for themselves, so
 * one call is atomic but a series of calls is not. None of them may call another while holding it,
 * since std::mutex is not recursive.
 */
#include "MemoryDynamicsStore.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"

#include <charconv>

namespace Vorn::Tarnwick::Game::Model::State::Testing {

using ClientKit::Orders::DynamicProcessorContext;
using StringList = Plexa::Collections::Generic::LinqList<ferrox::StringRef>;
using StringMap = Plexa::Collections::Generic::LinqDictionary<ferrox::StringRef, ferrox::StringRef>;

std::map<std::string, std::string> MemoryDynamicsStore::Values() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _values;
}

std::optional<std::string> MemoryDynamicsStore::Get(const std::string& key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _values.find(key);
    if (found == _values.end())
        return std::nullopt;
    // The copy is made while the lock is still held, so a later Set cannot change what the caller
    // received.
    return found->second;
}
void MemoryDynamicsStore::Set(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(_mutex);
    _values[key] = value;
}
std::int64_t MemoryDynamicsStore::Add(const std::string& key, std::int64_t delta) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::int64_t value = 0;
    auto found = _values.find(key);
    if (found != _values.end()) {
        const std::string& text = found->second;
        // The value stays 0 when the text does not begin with a number, and reading stops at the
        // first other character, so "12x" counts as 12.
        std::from_chars(text.data(), text.data() + text.size(), value);
    }
    value += delta;
    // With "5" stored and a delta of -7, the text becomes "-2" and -2 is returned. There is no
    // floor at zero.
    _values[key] = std::to_string(value);
    return value;
}
// Empties the logs along with the values, so counts start again from zero.
void MemoryDynamicsStore::Clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _values.clear();
    _operations.clear();
    _keysRead.clear();
}
int MemoryDynamicsStore::Count(const std::string& operation) const {
    std::lock_guard<std::mutex> lock(_mutex);
    int count = 0;
    for (const std::string& name : _operations)
        count += name == operation;
    return count;
}
std::vector<std::string> MemoryDynamicsStore::Operations() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _operations;
}
void MemoryDynamicsStore::Record(const std::string& operation) {
    std::lock_guard<std::mutex> lock(_mutex);
    _operations.push_back(operation);
}
std::vector<std::string> MemoryDynamicsStore::KeysRead() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _keysRead;
}
void MemoryDynamicsStore::RecordRead(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    _keysRead.push_back(key);
}

FERROX_DESCRIBE(StoreParameters){VORN_STOREPARAMETERS_FIELDS(
    FERROX_RECORD_FIELD)} ferrox::Ref<StoreParameters> StoreParameters::New() {
    ferrox::Ref<StoreParameters> parameters = ferrox::New<StoreParameters>();
    // put, get and the other lookups use the map without a null check, so it must exist before the
    // object is handed out.
    parameters->_values = ObjectMap::New();
    return parameters;
}
ferrox::Ref<ClientKit::Orders::Parameters> StoreParameters::put(ferrox::StringRef key,
                                                                ferrox::Ref<System::Object> value) {
    _values->set_Item(std::move(key), std::move(value));
    // Returns this same object, so calls to put can be chained.
    return ferrox::Ref<ClientKit::Orders::Parameters>(this);
}
ferrox::Ref<System::Object> StoreParameters::get(ferrox::StringRef key) {
    return _values->get_Item(key);
}
ferrox::Ref<System::Object> StoreParameters::getOrDefault(ferrox::StringRef key,
                                                          ferrox::Ref<System::Object> value) {
    ferrox::Ref<System::Object> found;
    // The default is for an absent key only: a key stored with a null value gives back that null.
    return _values->TryGetValue(key, &found) ? found : value;
}
bool StoreParameters::contains(ferrox::StringRef key) {
    return _values->ContainsKey(key);
}

FERROX_DESCRIBE(StoreOperation){
    VORN_STOREOPERATION_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(StoreOperationsFactory) {}

ferrox::Ref<ClientKit::Orders::InstantOperation>
StoreOperationsFactory::construct(const ferrox::Class*, ferrox::StringRef id,
                                  ferrox::Ref<ClientKit::Orders::ParametersCallback> args,
                                  ferrox::Ref<ClientKit::Orders::ContextCallback> callback) {
    // The class argument is ignored and the result is a StoreOperation in every case. Neither
    // action runs until the executor receives the operation.
    ferrox::Ref<StoreOperation> operation = ferrox::New<StoreOperation>();
    operation->id = std::move(id);
    operation->args = std::move(args);
    operation->callback = std::move(callback);
    return operation;
}

FERROX_DESCRIBE(StoreOperationExecutor){
    VORN_STOREOPERATIONEXECUTOR_FIELDS(FERROX_RECORD_FIELD)} ferrox::
    Ref<StoreOperationExecutor> StoreOperationExecutor::New(MemoryDynamicsStore* store) {
    ferrox::Ref<StoreOperationExecutor> executor = ferrox::New<StoreOperationExecutor>();
    executor->_store = store;
    executor->_factory = ferrox::New<StoreOperationsFactory>();
    return executor;
}
ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> StoreOperationExecutor::factory() {
    return _factory;
}

namespace {
std::string Utf8(const ferrox::StringRef& text) {
    // Null and empty texts both become an empty string, so a null value written by "dynamicSet"
    // reads back as an empty text and not as null.
    return text ? text->ToUtf8() : std::string();
}
ferrox::StringRef Text(const char* text) {
    return ferrox::NewString(text);
}
} // namespace

void StoreOperationExecutor::execute(ferrox::Ref<ClientKit::Orders::InstantOperation> operation) {
    // Only StoreOperation carries the id and the two actions. A null operation also fails this
    // cast and raises the same error.
    auto* op = dynamic_cast<StoreOperation*>(operation.Get());
    if (!op)
        ferrox::RaiseArgument("StoreOperationExecutor: not an operation of its factory");
    ferrox::Ref<StoreParameters> parameters = StoreParameters::New();
    // Must run before the branches below, which read their arguments from what this action puts
    // into the parameters.
    if (op->args)
        op->args->Invoke(ferrox::Ref<ClientKit::Orders::Parameters>(parameters.Get()));
    ferrox::Ref<DynamicProcessorContext> context = DynamicProcessorContext::New();
    const std::string id = Utf8(op->id);
    // Logged before the id is examined, so an unknown operation is counted too, although it then
    // raises.
    _store->Record(id);
    if (id == "dynamicGet") {
        auto keys = parameters->getAs<ferrox::Ref<StringList>>(Text("keys"));
        auto answer = StringMap::New();
        // The lock is taken anew for each key, so the answer is not one snapshot: another thread
        // may write between two keys.
        for (const ferrox::StringRef& key : *keys) {
            _store->RecordRead(Utf8(key));
            std::optional<std::string> value = _store->Get(Utf8(key));
            // A missing key still gets an entry, with null as its value, so the caller can tell it
            // from a stored empty text.
            answer->set_Item(key, value ? ferrox::NewString(value->c_str()) : ferrox::StringRef());
        }
        context->set(Text("keyValues"), ferrox::Ref<System::Object>(answer.Get()));
    } else if (id == "dynamicSet") {
        auto values = parameters->getAs<ferrox::Ref<StringMap>>(Text("keyValues"));
        for (auto pair : *values)
            _store->Set(Utf8(pair.Key), Utf8(pair.Value));
    } else if (id == "dynamicIncrement" || id == "dynamicDecrement") {
        const bool up = id == "dynamicIncrement";
        const std::string key = Utf8(parameters->getAs<ferrox::StringRef>(Text("key")));
        const std::int64_t amount =
            parameters->getAs<std::int64_t>(Text(up ? "increment" : "decrement"));
        // A decrement is an addition with the sign turned: a "decrement" of 3 on a stored 10 calls
        // Add with -3 and reports 7.
        context->set("value", _store->Add(key, up ? amount : -amount));
    } else {
        ferrox::RaiseArgument("StoreOperationExecutor: unknown operation " + id);
    }
    // Comes last so that the action sees the finished store and a filled context, which
    // "dynamicSet" leaves without results. No store lock is held here, so the action may itself
    // run another operation.
    if (op->callback)
        op->callback->Invoke(context);
}

void RegisterDynamicsStoreClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.State.Testing";
    ferrox::RegisterClass<StoreParameters>(image, ns);
    ferrox::RegisterClass<StoreOperation>(image, ns);
    ferrox::RegisterClass<StoreOperationsFactory>(image, ns);
    ferrox::RegisterClass<StoreOperationExecutor>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::State::Testing
