/*
 * Keeps named string values in a local map and exchanges them with a remote store through
 * operations run by an executor. A StateDynamics owns the local values under short keys and
 * prefixes them with its base key when it talks to the provider. RedisDynamicsProvider turns
 * reads, writes and counter changes into operations, passing arguments and answers through its own
 * fields and its IOState. Reads and writes can also be queued and sent as one batch, and the
 * queues belong to the provider, so sets sharing a provider share its batches. Results are read
 * straight after execute returns, so the code relies on the callbacks having run by then.
 */
#include "Game/Model/State/Dynamics/StateDynamics.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Limits/PlexaNumbers.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Globalization/NumberFormat.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::State::Dynamics {

using ClientKit::Orders::ContextCallback;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ParametersCallback;
using Plexa::Collections::Generic::LinqDictionary;
using Plexa::Collections::Generic::LinqList;
using StringDictionary = LinqDictionary<ferrox::StringRef, ferrox::StringRef>;

namespace {
StringMap NewStringMap() {
    return StringDictionary::New();
}
StringList NewStringList() {
    return LinqList<ferrox::StringRef>::New();
}
ferrox::StringRef Text(const char* text) {
    return ferrox::NewString(text);
}
} // namespace

// ---- IOState ----

FERROX_DESCRIBE(IOState) {
    VORN_IOSTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&IOState::Ctor>();
}
// Every container starts as an empty object, because the provider uses them without null checks.
// packetRequestInput and setInput hold the queued reads and writes; the other fields carry a
// single operation's input or answer.
void IOState::Ctor() {
    requestInput = NewStringList();
    requestOutput = NewStringMap();
    setInput = NewStringMap();
    longValueOutput = 0;
    packetRequestInput = DynamicsMap::New();
}
// Creation takes two steps: ferrox::New makes the object and Ctor fills it. An IOState made
// without Ctor would lack its containers.
ferrox::Ref<IOState> IOState::New() {
    ferrox::Ref<IOState> io = ferrox::New<IOState>();
    io->Ctor();
    return io;
}

// ---- RedisDynamicsProvider ----

FERROX_DESCRIBE(RedisDynamicsProvider) {
    VORN_REDISDYNAMICSPROVIDER_FIELDS(FERROX_RECORD_FIELD)
}

// Both arguments are moved into the fields, so they must not be used after this.
void RedisDynamicsProvider::Ctor(ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> exec,
                                 ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> fact) {
    executor = std::move(exec);
    factory = std::move(fact);
    io = IOState::New();
    _singleSetInput = NewStringMap();
}

ferrox::Ref<RedisDynamicsProvider>
RedisDynamicsProvider::New(ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> exec,
                           ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> fact) {
    ferrox::Ref<RedisDynamicsProvider> provider = ferrox::New<RedisDynamicsProvider>();
    provider->Ctor(std::move(exec), std::move(fact));
    return provider;
}

// The keys are parked in io because the argument callback captures nothing and reaches them only
// through self. The answer comes back the same way, through requestOutput. The returned map is the
// one io holds, so callers finish by swapping in a new map instead of clearing this one.
StringMap RedisDynamicsProvider::RequestValues(StringList keys) {
    io->requestInput = std::move(keys);
    auto args = ParametersCallback::Bind(
        ferrox::Ref<RedisDynamicsProvider>(this),
        [](RedisDynamicsProvider* self, ferrox::Ref<Parameters> parameters) {
            parameters->put(Text("keys"),
                            ferrox::Ref<System::Object>(self->io->requestInput.Get()));
        });
    auto callback = ContextCallback::Bind(
        ferrox::Ref<RedisDynamicsProvider>(this),
        [](RedisDynamicsProvider* self, ferrox::Ref<DynamicProcessorContext> context) {
            self->io->requestOutput = context->As<StringMap>(Text("keyValues"));
        });
    executor->execute(factory->construct(nullptr, Text("dynamicGet"), args, callback));
    return io->requestOutput;
}

// Asks for a single full key and returns null when there is no answer map. The key is expanded
// once, so the request and the lookup use the same text.
RString RedisDynamicsProvider::RequestValue(StateDynamics* dynamics, RString key) {
    const RString fullKey = dynamics->GetFullKey(key);
    StringList keys = NewStringList();
    keys->Add(fullKey);
    StringMap answer = RequestValues(keys);
    RString value;
    if (answer)
        value = answer->get_Item(fullKey);
    // The value is already taken out, so both holders can be replaced; otherwise this answer would
    // linger in io until the next request.
    io->requestOutput = NewStringMap();
    io->requestInput = NewStringList();
    return value;
}

// The common path for single and batched writes. The map must stay in _singleSetInput until
// execute returns, since the argument callback reads it from there; afterwards an empty map takes
// its place. The reply is ignored.
void RedisDynamicsProvider::RunSet(StringMap values) {
    _singleSetInput = std::move(values);
    auto args = ParametersCallback::Bind(
        ferrox::Ref<RedisDynamicsProvider>(this),
        [](RedisDynamicsProvider* self, ferrox::Ref<Parameters> parameters) {
            parameters->put(Text("keyValues"),
                            ferrox::Ref<System::Object>(self->_singleSetInput.Get()));
        });
    auto callback = ContextCallback::Static([](ferrox::Ref<DynamicProcessorContext>) {});
    executor->execute(factory->construct(nullptr, Text("dynamicSet"), args, callback));
    _singleSetInput = NewStringMap();
}

void RedisDynamicsProvider::SetValue(StateDynamics* dynamics, RString key, RString value) {
    // A map of its own: writes batched but not yet sent stay pending.
    StringMap single = NewStringMap();
    single->set_Item(dynamics->GetFullKey(key), std::move(value));
    RunSet(single);
}

// Runs a counter operation and returns the new value from the reply. The key and amount travel
// through fields because the callbacks capture nothing. The operation name also decides how the
// amount is labelled: "dynamicIncrement" sends it as "increment", and any other name sends it as
// "decrement". The reply is 64-bit but the result is 32-bit, so 4294967301 comes back as 5 and
// 2147483648 as -2147483648.
std::int32_t RedisDynamicsProvider::RunCounter(const char* operation, RString fullKey,
                                               std::int64_t amount) {
    _operationKey = std::move(fullKey);
    _operationAmount = amount;
    ferrox::Ref<ParametersCallback> named;
    if (std::string(operation) == "dynamicIncrement")
        named = ParametersCallback::Bind(
            ferrox::Ref<RedisDynamicsProvider>(this),
            [](RedisDynamicsProvider* self, ferrox::Ref<Parameters> parameters) {
                parameters->put(Text("key"),
                                ferrox::Ref<System::Object>(self->_operationKey.Get()));
                parameters->put(Text("increment"),
                                ferrox::corlib::ToObject(self->_operationAmount));
            });
    else
        named = ParametersCallback::Bind(
            ferrox::Ref<RedisDynamicsProvider>(this),
            [](RedisDynamicsProvider* self, ferrox::Ref<Parameters> parameters) {
                parameters->put(Text("key"),
                                ferrox::Ref<System::Object>(self->_operationKey.Get()));
                parameters->put(Text("decrement"),
                                ferrox::corlib::ToObject(self->_operationAmount));
            });
    auto callback = ContextCallback::Bind(
        ferrox::Ref<RedisDynamicsProvider>(this),
        [](RedisDynamicsProvider* self, ferrox::Ref<DynamicProcessorContext> context) {
            self->io->longValueOutput = context->As<std::int64_t>(Text("value"));
        });
    executor->execute(factory->construct(nullptr, Text(operation), named, callback));
    // Cleared only after execute, because the argument callback reads it.
    _operationKey = {};
    // The low 32 bits, by explicit narrowing.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(io->longValueOutput) & 0xFFFFFFFFu));
}

std::int32_t RedisDynamicsProvider::IncreaseValue(StateDynamics* dynamics, RString key,
                                                  std::int32_t amount) {
    return RunCounter("dynamicIncrement", dynamics->GetFullKey(key), amount);
}
std::int32_t RedisDynamicsProvider::DecreaseValue(StateDynamics* dynamics, RString key,
                                                  std::int32_t amount) {
    return RunCounter("dynamicDecrement", dynamics->GetFullKey(key), amount);
}

// Queues a read for the next PacketRequestValues. The map holds one owner per full key, so the
// first set to ask goes there and others asking for the same key go to m_LaterPacketOwners. If
// sets A and B both ask for "p_gold", the key is sent once, A is found through the map and B
// through the list.
void RedisDynamicsProvider::AddPacketGetEntry(StateDynamics* dynamics, RString key) {
    const RString fullKey = dynamics->GetFullKey(key);
    // Asking twice for one key is no error: the pending read answers every set that asked.
    ferrox::Ref<StateDynamics> first;
    if (!io->packetRequestInput->TryGetValue(fullKey, &first)) {
        io->packetRequestInput->Add(fullKey, ferrox::Ref<StateDynamics>(dynamics));
        return;
    }
    if (first.Get() == dynamics)
        return;
    // Keeps one entry per set and key. The loop's key hides the parameter, so the comparison uses
    // fullKey.
    for (const auto& [key, owner] : m_LaterPacketOwners)
        if (owner.Get() == dynamics && key->Equals(fullKey.Get()))
            return;
    m_LaterPacketOwners.emplace_back(fullKey, ferrox::Ref<StateDynamics>(dynamics));
}

void RedisDynamicsProvider::PacketRequestValues() {
    StringList keys = NewStringList();
    for (auto pair : *io->packetRequestInput)
        keys->Add(pair.Key);
    // Nothing queued means no operation is run.
    if (keys->Count() == 0)
        return;
    // The batch is emptied once sent; the owners are kept for the answer.
    ferrox::Ref<DynamicsMap> owners = io->packetRequestInput;
    // Both queues are detached before the request runs, so a read queued while it is running joins
    // the next batch and is not lost.
    io->packetRequestInput = DynamicsMap::New();
    auto laterOwners = std::exchange(m_LaterPacketOwners, {});
    StringMap answer = RequestValues(keys);
    if (answer) {
        // Walks the answer, not the request: a key missing from the answer leaves its owner's
        // local value as it was, and a key nobody asked for is skipped.
        for (auto pair : *answer) {
            ferrox::Ref<StateDynamics> owner;
            if (owners->TryGetValue(pair.Key, &owner))
                owner->SetupValueWithFullKey(pair.Key, pair.Value);
        }
        // The remaining sets look up their keys in the same answer, so each gets the value without
        // a second request.
        for (const auto& [key, owner] : laterOwners) {
            RString value;
            if (answer->TryGetValue(key, &value))
                owner->SetupValueWithFullKey(key, value);
        }
    }
    io->requestInput = NewStringList();
    io->requestOutput = NewStringMap();
}

void RedisDynamicsProvider::AddPacketSetEntry(StateDynamics* dynamics, RString key, RString value) {
    // A key already pending takes the later value (last writer wins, as in the store).
    io->setInput->set_Item(dynamics->GetFullKey(key), std::move(value));
}

// The batch is swapped out before sending, so writes queued during the send go into a new map.
// With nothing queued, no operation is run.
void RedisDynamicsProvider::PacketSetValues() {
    if (io->setInput->Count() == 0)
        return;
    StringMap batch = io->setInput;
    io->setInput = NewStringMap();
    RunSet(batch);
}

// ---- StateDynamics ----

FERROX_DESCRIBE(StateDynamics) {
    VORN_STATEDYNAMICS_FIELDS(FERROX_RECORD_FIELD)
}

// The key may be null, which makes full and short keys identical. The provider may also be null,
// in which case the values are local only.
void StateDynamics::Ctor(RString key, ferrox::Ref<RedisDynamicsProvider> provider) {
    baseKey = std::move(key);
    dynamicsProvider = std::move(provider);
    _values = NewStringMap();
}

// Joins base and short key with an underscore: base "player" and key "gold" give "player_gold". A
// null key counts as empty text and gives "player_".
RString StateDynamics::GetFullKey(const RString& key) const {
    if (!baseKey)
        return key;
    return ferrox::NewString((baseKey->ToUtf8() + "_" + (key ? key->ToUtf8() : "")).c_str());
}

// Reverses GetFullKey. The underscore is part of the compared prefix, so with base "12" the key
// "12_gold" becomes "gold", while "123_gold" belongs to another base and is returned unchanged.
RString StateDynamics::GetShortKey(const RString& fullKey) const {
    if (!baseKey || !fullKey)
        return fullKey;
    const std::string prefix = baseKey->ToUtf8() + "_";
    const std::string text = fullKey->ToUtf8();
    // Only the leading base key is removed: a short key may itself contain the base key.
    if (text.compare(0, prefix.size(), prefix) != 0)
        return fullKey;
    return ferrox::NewString(text.substr(prefix.size()).c_str());
}

// Changes only the local map. Values arriving from the store come in this way, so they are not
// sent back.
void StateDynamics::SetupValue(RString key, RString value) {
    _values->set_Item(std::move(key), std::move(value));
}
void StateDynamics::SetupValues(const StringMap& values) {
    if (!values)
        return;
    for (auto pair : *values)
        SetupValue(pair.Key, pair.Value);
}
void StateDynamics::SetupValuesWithFullKeys(const StringMap& values) {
    if (!values)
        return;
    for (auto pair : *values)
        SetupValueWithFullKey(pair.Key, pair.Value);
}
void StateDynamics::SetupValueWithFullKey(const RString& fullKey, RString value) {
    SetupValue(GetShortKey(fullKey), std::move(value));
}

RString StateDynamics::AsString(const RString& key) {
    return _values->get_Item(key);
}
// A missing key and a null value both read as 0; only present text reaches the parser.
std::int32_t StateDynamics::AsInt(const RString& key) {
    RString value;
    if (!_values->TryGetValue(key, &value) || !value)
        return 0;
    return Plexa::Limits::PlexaInteger::Parse(value.Get());
}
float StateDynamics::AsFloat(const RString& key) {
    RString value;
    if (!_values->TryGetValue(key, &value) || !value)
        return 0;
    return Plexa::Limits::PlexaFloat::Parse(value.Get());
}
// A key stored with a null value counts as having none, in line with AsInt and AsFloat.
bool StateDynamics::HasValue(const RString& key) {
    RString value;
    return _values->TryGetValue(key, &value) && value;
}

// With a provider, the answer replaces the local value even when it is null, after which HasValue
// is false and AsInt gives 0.
RString StateDynamics::RequestStringValue(const RString& key) {
    if (!dynamicsProvider)
        return AsString(key);
    RString value = dynamicsProvider->RequestValue(this, key);
    SetupValue(key, value);
    return value;
}
// The returned string is dropped on purpose: the request has refreshed the local map, and AsInt
// handles null there.
std::int32_t StateDynamics::RequestIntValue(const RString& key) {
    RequestStringValue(key);
    return AsInt(key);
}

// The local map gets copies first, because the provider call moves from both arguments. The write
// is sent at once and does not wait for a batch.
void StateDynamics::SetStringValue(RString key, RString value) {
    SetupValue(key, value);
    if (dynamicsProvider)
        dynamicsProvider->SetValue(this, std::move(key), std::move(value));
}
void StateDynamics::SetIntValue(RString key, std::int32_t value) {
    SetStringValue(std::move(key), IntText(value));
}
void StateDynamics::SetFloatValue(RString key, float value) {
    SetStringValue(std::move(key), FloatText(value));
}

// With a provider, the store does the arithmetic and its result overwrites the local value.
// SetupValue is used there because SetStringValue would write the counter back to the store.
std::int32_t StateDynamics::IncreaseValue(RString key, std::int32_t amount) {
    std::int32_t result;
    if (dynamicsProvider) {
        result = dynamicsProvider->IncreaseValue(this, key, amount);
        SetupValue(std::move(key), IntText(result));
    } else {
        // Adding as unsigned makes overflow wrap where signed addition would be undefined:
        // 2147483647 plus 1 becomes -2147483648.
        result = static_cast<std::int32_t>(static_cast<std::uint32_t>(AsInt(key)) +
                                           static_cast<std::uint32_t>(amount));
        SetStringValue(std::move(key), IntText(result));
    }
    return result;
}
std::int32_t StateDynamics::DecreaseValue(RString key, std::int32_t amount) {
    std::int32_t result;
    if (dynamicsProvider) {
        result = dynamicsProvider->DecreaseValue(this, key, amount);
        SetupValue(std::move(key), IntText(result));
    } else {
        // The same unsigned route as for increases: 0 minus 5 is 4294967291 unsigned, which
        // converts to -5.
        result = static_cast<std::int32_t>(static_cast<std::uint32_t>(AsInt(key)) -
                                           static_cast<std::uint32_t>(amount));
        SetStringValue(std::move(key), IntText(result));
    }
    return result;
}
void StateDynamics::DeleteKey(const RString& key) {
    if (!dynamicsProvider)
        _values->Remove(key);
}

void StateDynamics::AddPacketGetEntry(RString key) {
    if (dynamicsProvider)
        dynamicsProvider->AddPacketGetEntry(this, std::move(key));
}
// Sends every read queued on the provider, including those of other sets that share it.
void StateDynamics::PacketRequestValues() {
    if (dynamicsProvider)
        dynamicsProvider->PacketRequestValues();
}
// The new value is visible locally at once, but it reaches the store only when PacketSetValues
// runs.
void StateDynamics::AddPacketSetEntry(RString key, RString value) {
    SetupValue(key, value);
    if (dynamicsProvider)
        dynamicsProvider->AddPacketSetEntry(this, std::move(key), std::move(value));
}
void StateDynamics::AddPacketSetEntry(RString key, std::int32_t value) {
    AddPacketSetEntry(std::move(key), IntText(value));
}
void StateDynamics::PacketSetValues() {
    if (dynamicsProvider)
        dynamicsProvider->PacketSetValues();
}

// For operations that make no sense without a store. They throw and name the caller, where the
// packet methods above quietly do nothing.
RedisDynamicsProvider& StateDynamics::Provider(const char* operation) {
    if (!dynamicsProvider)
        ferrox::Throw<System::InvalidOperationException>(
            std::string(operation) + ": the counter set has no dynamics provider");
    return *dynamicsProvider;
}

// Queues every local value, changed or not, and sends them together with any writes already
// pending on the provider. A pending write for the same full key is replaced by the local value.
void StateDynamics::CommitToReddis() {
    RedisDynamicsProvider& provider = Provider("CommitToReddis");
    for (auto pair : *_values)
        provider.AddPacketSetEntry(this, pair.Key, pair.Value);
    provider.PacketSetValues();
}

// Refreshes only the keys already held locally, so an empty set learns nothing new. With
// useFullKey false, the short keys are sent as they are, without the base key.
void StateDynamics::RequestAllValues(bool useFullKey) {
    RedisDynamicsProvider& provider = Provider("RequestAllValues");
    StringList keys = NewStringList();
    StringList shortKeys = NewStringList();
    for (auto pair : *_values) {
        // The two lists grow in step, so index i names the same value in both. This lets the
        // answer be matched to its short key without stripping the prefix.
        shortKeys->Add(pair.Key);
        keys->Add(useFullKey ? GetFullKey(pair.Key) : pair.Key);
    }
    StringMap answer = provider.RequestValues(keys);
    for (std::int32_t i = 0; i < shortKeys->Count(); ++i) {
        RString value;
        // A key absent from the answer keeps its local value.
        if (answer && answer->TryGetValue(keys->get_Item(i), &value))
            SetupValue(shortKeys->get_Item(i), value);
    }
}

// Empties the local values only; stored values and writes already queued on the provider are
// untouched.
void StateDynamics::Clear() {
    _values->Clear();
}

// Takes 64 bits, so the 32-bit callers widen without loss.
RString StateDynamics::IntText(std::int64_t value) {
    return ferrox::NewString(std::to_string(value).c_str());
}
RString StateDynamics::FloatText(float value) {
    return ferrox::NewString(ferrox::corlib::FormatSingle(value, "G").c_str());
}

// ---- RequestDynamics ----

FERROX_DESCRIBE(RequestDynamics) {}

// The null base key means that keys go to the provider exactly as given, with no prefix.
ferrox::Ref<RequestDynamics> RequestDynamics::New(ferrox::Ref<RedisDynamicsProvider> provider) {
    ferrox::Ref<RequestDynamics> dynamics = ferrox::New<RequestDynamics>();
    dynamics->Ctor(RString(), std::move(provider));
    return dynamics;
}

void RegisterDynamicsClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.State.Dynamics";
    ferrox::RegisterClass<IOState>(image, ns);
    ferrox::RegisterClass<RedisDynamicsProvider>(image, ns);
    ferrox::RegisterClass<StateDynamics>(image, ns);
    ferrox::RegisterClass<RequestDynamics>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::State::Dynamics
