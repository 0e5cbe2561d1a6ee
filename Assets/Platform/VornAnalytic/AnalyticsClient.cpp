/*
 * Turns typed game events (purchases, tutorial steps, mission results, currency spent or earned)
 * into one general LogEvent call and hands it to the native client. A typed method checks its
 * required arguments, then LogTyped takes the lock, gathers the caller's pairs and the event's own
 * fields in the shared _data dictionary and calls the virtual LogEvent. AnalyticsClientCocoa
 * overrides that step to split the dictionary into text and number arrays for the native call; the
 * base version does nothing. AnalyticClientLogging sits in front of another client and forwards to
 * it. Ctor has to run before a Cocoa client logs extra data, as it creates the lists used for the
 * split.
 */
#include "Platform/VornAnalytic/AnalyticsClient.h"

#include "Platform/VornAnalytic/VornAnalyticNative.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Vorn::VornAnalytic {
namespace {

// Keep the returned reference for as long as a raw pointer from Get() is in use. In calls such as
// Text("IAP_SUCCESS").Get() the temporary lasts until the whole call expression has ended, which
// covers the logging.
ferrox::StringRef Text(const char* text) {
    return ferrox::NewString(text);
}

// Dictionary values are object references, so integers have to be boxed. The box has the int32
// class, which IsNumber accepts, so these fields reach the native side as numbers.
ferrox::Ref<System::Object> BoxInt(std::int32_t value) {
    return ferrox::Box(value);
}

// Gives the name at the position equal to the enumeration's value, so `names` must follow the
// declaration order from 0 without gaps. With the three mission names, 1 gives
// "MISSION_COMPLETED", while 3 or -1 lies outside the list and gives the number itself as text,
// "3" or "-1".
template <class E> ferrox::StringRef MemberName(E value, std::initializer_list<const char*> names) {
    const auto index = static_cast<std::int32_t>(value);
    if (index >= 0 && index < static_cast<std::int32_t>(names.size()))
        return Text(names.begin()[index]);
    return ferrox::NewString(std::to_string(index));
}

// Rejects null only; an empty string passes. Callers run it before LogTyped, so a refused call has
// neither taken the lock nor touched _data.
void Require(const String* value, const char* name) {
    if (!value)
        ferrox::corlib::ThrowArgumentNull(name ? name : "");
}

// A UTF-8 copy that lives for the native call; null stays null.
class NativeText {
public:
    // Null is remembered in a flag of its own because an empty std::string could not tell a null
    // text from an empty one.
    explicit NativeText(const String* text) : m_Null(text == nullptr) {
        if (text)
            m_Text = ferrox::ToUtf8(text);
    }
    // The pointer belongs to m_Text, so it must not be used after this object is destroyed or
    // moved.
    const char* Get() const { return m_Null ? nullptr : m_Text.c_str(); }

private:
    std::string m_Text;
    bool m_Null;
};

// The copies of a string list and the pointer array over them.
class NativeTextArray {
public:
    explicit NativeTextArray(AnalyticsClientCocoa::StringList* list) {
        // A null or empty list builds nothing, and Get() then returns a null pointer, not an array
        // holding just the terminator.
        if (!list || list->Count() == 0)
            return;
        m_Texts.reserve(static_cast<std::size_t>(list->Count()));
        for (std::int32_t i = 0; i < list->Count(); ++i)
            m_Texts.emplace_back((*list)[i].Get());
        // Pointers are collected in a second pass, once all texts are in their final place. A
        // short text can be stored inside the std::string object itself, so moving the elements
        // during growth would leave earlier pointers dangling.
        for (const NativeText& text : m_Texts)
            m_Pointers.push_back(text.Get());
        m_Pointers.push_back(nullptr); // arrays end in NULL as well
    }
    const char* const* Get() const { return m_Texts.empty() ? nullptr : m_Pointers.data(); }

private:
    std::vector<NativeText> m_Texts;
    std::vector<const char*> m_Pointers;
};

bool IsNumber(const ferrox::Class* cls) {
    return cls == ferrox::ClassOf<std::int8_t>() || cls == ferrox::ClassOf<std::uint8_t>() ||
           cls == ferrox::ClassOf<std::int16_t>() || cls == ferrox::ClassOf<std::uint16_t>() ||
           cls == ferrox::ClassOf<std::int32_t>() || cls == ferrox::ClassOf<std::uint32_t>() ||
           cls == ferrox::ClassOf<std::int64_t>() || cls == ferrox::ClassOf<std::uint64_t>() ||
           cls == ferrox::ClassOf<float>() || cls == ferrox::ClassOf<double>();
}

// Requires a non-null object for which IsNumber is true.
double ToDouble(System::Object* boxed) {
    const ferrox::Class* cls = boxed->GetClass();
    // Points at the raw value inside the box, which must be read with exactly its own type; hence
    // one branch for each class.
    const void* value = ferrox::Unbox(boxed);
    if (cls == ferrox::ClassOf<std::int8_t>())
        return *static_cast<const std::int8_t*>(value);
    if (cls == ferrox::ClassOf<std::uint8_t>())
        return *static_cast<const std::uint8_t*>(value);
    if (cls == ferrox::ClassOf<std::int16_t>())
        return *static_cast<const std::int16_t*>(value);
    if (cls == ferrox::ClassOf<std::uint16_t>())
        return *static_cast<const std::uint16_t*>(value);
    if (cls == ferrox::ClassOf<std::int32_t>())
        return *static_cast<const std::int32_t*>(value);
    if (cls == ferrox::ClassOf<std::uint32_t>())
        return *static_cast<const std::uint32_t*>(value);
    // Whole numbers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992. The
    // same holds for uint64 below.
    if (cls == ferrox::ClassOf<std::int64_t>())
        return static_cast<double>(*static_cast<const std::int64_t*>(value));
    if (cls == ferrox::ClassOf<std::uint64_t>())
        return static_cast<double>(*static_cast<const std::uint64_t*>(value));
    if (cls == ferrox::ClassOf<float>())
        return *static_cast<const float*>(value);
    // Only double is left here, given the IsNumber precondition.
    return *static_cast<const double*>(value);
}

VornAnalyticNative& Native() {
    return VornAnalyticNativeSlot().Get();
}

} // namespace

FERROX_DESCRIBE(IVornAnalytic) {}

// Describes the class to the runtime: its interface, the fields from the shared field macro, and
// Ctor as the constructor.
FERROX_DESCRIBE(AnalyticsClientBase) {
    builder.AddInterface(ferrox::ClassOf<IVornAnalytic>());
    VORN_ANALYTICS_CLIENT_BASE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AnalyticsClientBase::Ctor>();
}

FERROX_DESCRIBE(AnalyticsClientDummy) {}
FERROX_DESCRIBE(AnalyticsClientEditor) {}

FERROX_DESCRIBE(AnalyticsClientCocoa){VORN_ANALYTICS_CLIENT_COCOA_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(AnalyticClientLogging) {
    builder.AddInterface(ferrox::ClassOf<IVornAnalytic>());
    VORN_ANALYTIC_CLIENT_LOGGING_FIELDS(FERROX_RECORD_FIELD)
}

// Creates the objects that the C++ constructor leaves unset. A subclass with its own Ctor has to
// call this one, as AnalyticsClientCocoa does.
void AnalyticsClientBase::Ctor() {
    _lock = ferrox::New<System::Object>();
    _data = EventData::New();
}

void AnalyticsClientBase::LogEvent(String* name, String* st1, String* st2, String* st3,
                                   std::int32_t level, std::int32_t val) {
    // Virtual call, so a subclass gets the short form through its seven-argument override, with
    // null meaning no extra data.
    LogEvent(name, st1, st2, st3, level, val, nullptr);
}

// Without an override, events end here, after the typed methods have already checked their
// arguments and filled the dictionary.
void AnalyticsClientBase::LogEvent(String*, String*, String*, String*, std::int32_t, std::int32_t,
                                   EventData*) {}

ferrox::StringRef AnalyticsClientBase::GetUserID() {
    return ferrox::EmptyString();
}

void AnalyticsClientBase::SetHeartbeatPeriod(std::int32_t) {}

void AnalyticsClientBase::TrackRevenue(std::int32_t) {}

// Common path of the typed methods: lock, copy the caller's pairs, let `fill` add the event's
// fields, log, report revenue if asked, clear. `fill` runs under the lock and receives the shared
// dictionary by reference, so it must not keep it.
template <class Fill>
void AnalyticsClientBase::LogTyped(EventData* userData, Fill&& fill, String* name, const char* st1,
                                   String* st2, String* st3, std::int32_t level, std::int32_t val,
                                   bool trackRevenue) {
    // Declared before `clear`, hence destroyed after it: the dictionary is emptied while the lock
    // is still held, and the next thread finds it empty.
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (!_data)
        _data = EventData::New();
    // The scratch dictionary is cleared whatever happens, so a failed call leaves nothing for
    // the next one.
    struct ClearOnExit {
        EventData* data;
        ~ClearOnExit() { data->Clear(); }
    } clear{_data.Get()};
    // The caller's pairs go in first, and `fill` then uses set_Item, so the event's own fields win
    // on equal keys: a caller's "hc" of 5 with HCBalance 100 is logged as 100. The caller's
    // dictionary itself is not changed.
    if (userData)
        for (auto pair : *userData)
            _data->Add(pair.Key, pair.Value);
    fill(*_data);
    const ferrox::StringRef category = Text(st1);
    // Hands over the shared dictionary, not a copy. It is cleared when this method ends, so an
    // override must take what it needs before returning.
    LogEvent(name, category.Get(), st2, st3, level, val, _data.Get());
    // Runs after the event, so an exception from LogEvent skips the revenue report.
    if (trackRevenue)
        TrackRevenue(val);
}

namespace {

// Writes all four fields unconditionally; a balance of 0 is logged as 0, unlike a time of 0, which
// SetTimeAndTier leaves out.
void SetBalances(EventData& data, std::int32_t hc, std::int32_t sc, String* missionId,
                 String* missionType) {
    data.set_Item(Text("hc"), BoxInt(hc));
    data.set_Item(Text("sc"), BoxInt(sc));
    data.set_Item(Text("mid"), ferrox::ObjectRef(missionId));
    data.set_Item(Text("mt"), ferrox::ObjectRef(missionType));
}

void SetTimeAndTier(EventData& data, std::int32_t secondsInGame, String* tier) {
    // Zero counts as "no time given" and the key is omitted. Any other value is written, negative
    // ones included.
    if (secondsInGame != 0)
        data.set_Item(Text("tig"), BoxInt(secondsInGame));
    if (tier)
        data.set_Item(Text("tier"), ferrox::ObjectRef(tier));
}

} // namespace

// Logs a purchase with the price in cents as the event's value. It is the one typed event that
// also reports revenue: a price of 499 is logged as value 499 and then passed to TrackRevenue as
// 499. tier and userData may be null.
void AnalyticsClientBase::LogIAP(std::int32_t PriceInUSCents, String* productId, String* missionId,
                                 String* missionType, String* tier, std::int32_t HCBalance,
                                 std::int32_t SCBalance, std::int32_t secondsInGame,
                                 EventData* userData) {
    Require(productId, nullptr);
    Require(missionId, nullptr);
    Require(missionType, nullptr);
    LogTyped(
        userData,
        [&](EventData& data) {
            SetBalances(data, HCBalance, SCBalance, missionId, missionType);
            data.set_Item(Text("iap_pack"), ferrox::ObjectRef(productId));
            SetTimeAndTier(data, secondsInGame, tier);
        },
        nullptr, "IAP", Text("IAP_SUCCESS").Get(), nullptr, 0, PriceInUSCents, true);
}

// Logs a finished step with the step name as event name and the step number as level. Balances,
// mission and tier are not part of this event.
void AnalyticsClientBase::LogTutorialStepComplete(String* stepName, std::int32_t stepNumber,
                                                  std::int32_t secondsInGame, EventData* userData) {
    Require(stepName, "stepName");
    // At least three digits after the sign: -7 is "-007" (a printf width would count the sign).
    char number[16];
    // Widened before taking the absolute value, since the magnitude of -2147483648 does not fit in
    // 32 bits. The longest result, a sign and ten digits with the terminator, needs 12 of the 16
    // bytes.
    const long long magnitude = std::llabs(static_cast<long long>(stepNumber));
    std::snprintf(number, sizeof number, "%s%03lld", stepNumber < 0 ? "-" : "", magnitude);
    // The number and the name form one identifier: step 3 named "intro" gives "003_intro", step
    // 1234 gives "1234_intro". Padding is a minimum, so longer numbers are not cut.
    const ferrox::StringRef tid =
        ferrox::NewString(std::string(number) + "_" + ferrox::ToUtf8(stepName));
    LogTyped(
        userData,
        [&](EventData& data) {
            data.set_Item(Text("tid"), ferrox::ObjectRef(tid.Get()));
            if (secondsInGame != 0)
                data.set_Item(Text("tig"), BoxInt(secondsInGame));
        },
        stepName, "PROG", Text("TUTORIAL_STEP_COMPLETED").Get(), nullptr, stepNumber, 0, false);
}

// Logs a mission's start, completion or failure, with the resolution's name as second sub-type and
// the reason as third.
void AnalyticsClientBase::LogMissionResolution(MissionResolution resolution, String* failureReason,
                                               String* missionId, String* missionType, String* tier,
                                               std::int32_t HCBalance, std::int32_t SCBalance,
                                               std::int32_t secondsInGame, EventData* userData) {
    Require(missionId, nullptr);
    Require(missionType, nullptr);
    // The reason is compulsory for a failure only. For the other resolutions it may be null, but
    // one that is given is still logged as the third sub-type.
    if (resolution == MissionResolution::MISSION_FAILED)
        Require(failureReason, "failureReason");
    // Held in a local so that the raw pointer taken from it below stays valid through the whole
    // LogTyped call.
    const ferrox::StringRef st2 =
        MemberName(resolution, {"MISSION_STARTED", "MISSION_COMPLETED", "MISSION_FAILED"});
    LogTyped(
        userData,
        [&](EventData& data) {
            SetBalances(data, HCBalance, SCBalance, missionId, missionType);
            SetTimeAndTier(data, secondsInGame, tier);
        },
        nullptr, "PROG", st2.Get(), failureReason, 0, 0, false);
}

// Logs currency spent. The cost is the event's value, passed on with its sign unchanged, and the
// kind of currency is the second sub-type.
void AnalyticsClientBase::LogCurrencySink(std::int32_t cost, CurrencySinkType currency,
                                          String* thirdCurrencyName, String* item,
                                          String* itemCategory, String* missionId,
                                          String* missionType, String* tier, std::int32_t HCBalance,
                                          std::int32_t SCBalance, std::int32_t secondsInGame,
                                          EventData* userData) {
    Require(item, nullptr);
    Require(itemCategory, nullptr);
    Require(missionId, nullptr);
    Require(missionType, nullptr);
    // TC_SINK does not say which currency is meant, so the name becomes compulsory; for the other
    // two kinds it may be null.
    if (currency == CurrencySinkType::TC_SINK)
        Require(thirdCurrencyName, "thirdCurrencyName");
    const ferrox::StringRef st2 = MemberName(currency, {"HC_SINK", "SC_SINK", "TC_SINK"});
    LogTyped(
        userData,
        [&](EventData& data) {
            SetBalances(data, HCBalance, SCBalance, missionId, missionType);
            data.set_Item(Text("item"), ferrox::ObjectRef(item));
            data.set_Item(Text("item_category"), ferrox::ObjectRef(itemCategory));
            if (secondsInGame != 0)
                data.set_Item(Text("tig"), BoxInt(secondsInGame));
            // Depends on the name alone, not on the kind: a name given along with HC_SINK is
            // logged under "cur" too.
            if (thirdCurrencyName)
                data.set_Item(Text("cur"), ferrox::ObjectRef(thirdCurrencyName));
            if (tier)
                data.set_Item(Text("tier"), ferrox::ObjectRef(tier));
        },
        nullptr, "ECO", st2.Get(), nullptr, 0, cost, false);
}

// Counterpart of LogCurrencySink for currency earned: same category "ECO" and same value, but
// *_SOURCE sub-types and the keys "source" and "source_type" in place of "item" and
// "item_category".
void AnalyticsClientBase::LogCurrencySource(std::int32_t cost, CurrencySourceType currency,
                                            String* thirdCurrencyName, String* source,
                                            String* sourceType, String* missionId,
                                            String* missionType, String* tier,
                                            std::int32_t HCBalance, std::int32_t SCBalance,
                                            std::int32_t secondsInGame, EventData* userData) {
    Require(source, nullptr);
    Require(sourceType, nullptr);
    Require(missionId, nullptr);
    Require(missionType, nullptr);
    if (currency == CurrencySourceType::TC_SOURCE)
        Require(thirdCurrencyName, "thirdCurrencyName");
    // The names must stay in the order of CurrencySourceType, as MemberName picks by position:
    // value 1 gives "SC_SOURCE".
    const ferrox::StringRef st2 = MemberName(currency, {"HC_SOURCE", "SC_SOURCE", "TC_SOURCE"});
    LogTyped(
        userData,
        [&](EventData& data) {
            SetBalances(data, HCBalance, SCBalance, missionId, missionType);
            data.set_Item(Text("source"), ferrox::ObjectRef(source));
            data.set_Item(Text("source_type"), ferrox::ObjectRef(sourceType));
            if (secondsInGame != 0)
                data.set_Item(Text("tig"), BoxInt(secondsInGame));
            if (thirdCurrencyName)
                data.set_Item(Text("cur"), ferrox::ObjectRef(thirdCurrencyName));
            if (tier)
                data.set_Item(Text("tier"), ferrox::ObjectRef(tier));
        },
        nullptr, "ECO", st2.Get(), nullptr, 0, cost, false);
}

// The object is created first and then set up by Ctor, so a client from here has its lists and has
// made the StartSession call.
ferrox::Ref<AnalyticsClientCocoa>
AnalyticsClientCocoa::New(AWSRegion region, String* accountId, String* identityPoolId,
                          String* unauthRoleArn, String* authRoleArn, String* streamName,
                          String* appName, String* environment, bool nativeVerboseLogging) {
    ferrox::Ref<AnalyticsClientCocoa> client = ferrox::New<AnalyticsClientCocoa>();
    client->Ctor(region, accountId, identityPoolId, unauthRoleArn, authRoleArn, streamName, appName,
                 environment, nativeVerboseLogging);
    return client;
}

void AnalyticsClientCocoa::Ctor(AWSRegion region, String* accountId, String* identityPoolId,
                                String* unauthRoleArn, String* authRoleArn, String* streamName,
                                String* appName, String* environment, bool nativeVerboseLogging) {
    // Ten is the starting capacity, not a limit; the lists grow when an event carries more fields.
    _stringKeys = StringList::New(10);
    _stringValues = StringList::New(10);
    _numKeys = StringList::New(10);
    _numValues = NumberList::New(10);
    // Runs before StartSession, so the object's own state is complete by the time the native
    // session starts. The NativeText temporaries in that call live until it returns, which makes
    // their pointers valid for its duration only.
    AnalyticsClientBase::Ctor();
    // The native side takes the logging flag before the stream name.
    Native().StartSession(static_cast<std::int32_t>(region), NativeText(accountId).Get(),
                          NativeText(identityPoolId).Get(), NativeText(unauthRoleArn).Get(),
                          NativeText(authRoleArn).Get(), nativeVerboseLogging,
                          NativeText(streamName).Get(), NativeText(appName).Get(),
                          NativeText(environment).Get());
}

// Converts one event to C strings and parallel arrays and passes it on in a single native call.
// The member lists serve as working space and are filled anew for each event.
void AnalyticsClientCocoa::LogEvent(String* name, String* st1, String* st2, String* st3,
                                    std::int32_t level, std::int32_t val, EventData* data) {
    const NativeText nameText(name), st1Text(st1), st2Text(st2), st3Text(st3);
    // Without a dictionary the lists are not touched; the native side gets null arrays and counts
    // of 0.
    if (!data) {
        Native().LogEvent(nameText.Get(), st1Text.Get(), st2Text.Get(), st3Text.Get(), level, val,
                          nullptr, nullptr, 0, nullptr, nullptr, 0);
        return;
    }
    // Empties the lists on every way out, including an exception from a conversion. Entries left
    // behind would be sent again with the next event.
    struct EmptyOnExit {
        AnalyticsClientCocoa* client;
        ~EmptyOnExit() {
            client->_stringKeys->Clear();
            client->_stringValues->Clear();
            client->_numKeys->Clear();
            client->_numValues->Clear();
        }
    } empty{this};
    // Sorts the pairs into two groups. For example, "hc" 100, "sc" 5 and "mid" "m7" give the texts
    // "mid"/"m7" with count 1 and the numbers "hc", "sc"/100.0, 5.0 with count 2.
    for (auto pair : *data) {
        // A null value drops the pair from both groups, so its key is not sent at all.
        System::Object* value = pair.Value.Get();
        if (!value)
            continue;
        // Key and value are added together in either branch, which keeps the two lists of a group
        // equal in length; the single count passed for each group relies on that.
        if (IsNumber(value->GetClass())) {
            _numKeys->Add(pair.Key);
            _numValues->Add(ToDouble(value));
        } else {
            _stringKeys->Add(pair.Key);
            _stringValues->Add(ferrox::corlib::ObjectToString(value));
        }
    }
    // These locals own the UTF-8 copies and pointer arrays, so they have to stay alive until the
    // native call below returns.
    const NativeTextArray stringKeys(_stringKeys.Get()), stringValues(_stringValues.Get()),
        numKeys(_numKeys.Get());
    const auto numCount = static_cast<std::uint32_t>(_numValues->Count());
    std::vector<double> values(numCount);
    for (std::uint32_t i = 0; i < numCount; ++i)
        values[i] = (*_numValues)[static_cast<std::int32_t>(i)];
    // An empty group is passed as null pointers with count 0. For the numbers this needs the
    // explicit test, since data() of an empty vector need not be null.
    Native().LogEvent(nameText.Get(), st1Text.Get(), st2Text.Get(), st3Text.Get(), level, val,
                      stringKeys.Get(), stringValues.Get(),
                      static_cast<std::uint32_t>(_stringValues->Count()), numKeys.Get(),
                      numCount ? values.data() : nullptr, numCount);
}

// A null from the native side becomes a null reference, not an empty string as in the base class.
ferrox::StringRef AnalyticsClientCocoa::GetUserID() {
    const char* id = Native().GetUserID();
    return id ? ferrox::NewString(id) : ferrox::StringRef();
}

void AnalyticsClientCocoa::SetHeartbeatPeriod(std::int32_t seconds) {
    Native().SetHeartbeatPeriod(seconds);
}

void AnalyticsClientCocoa::TrackRevenue(std::int32_t val) {
    Native().TrackRevenue(val);
}

// Wraps an existing client. Null is accepted here; the first forwarded call then raises the null
// reference error in Concrete().
ferrox::Ref<AnalyticClientLogging> AnalyticClientLogging::New(System::Object* concrete) {
    if (concrete && !dynamic_cast<IVornAnalytic*>(concrete))
        ferrox::Throw<System::ArgumentException>("concrete is not an IVornAnalytic");
    ferrox::Ref<AnalyticClientLogging> logging = ferrox::New<AnalyticClientLogging>();
    logging->_concrete = ferrox::Ref<System::Object>(concrete);
    return logging;
}

// Finds the interface anew for each call, as the field is typed as a plain object. New has already
// refused objects of the wrong kind, so a failed cast here means null.
IVornAnalytic& AnalyticClientLogging::Concrete() {
    auto* concrete = dynamic_cast<IVornAnalytic*>(_concrete.Get());
    if (!concrete)
        ferrox::RaiseNullReference();
    return *concrete;
}

// Forwards the short form as such, leaving it to the wrapped client how missing extra data is
// handled.
void AnalyticClientLogging::LogEvent(String* name, String* st1, String* st2, String* st3,
                                     std::int32_t level, std::int32_t val) {
    Concrete().LogEvent(name, st1, st2, st3, level, val);
}

void AnalyticClientLogging::LogEvent(String* name, String* st1, String* st2, String* st3,
                                     std::int32_t level, std::int32_t val, EventData* data) {
    Concrete().LogEvent(name, st1, st2, st3, level, val, data);
}

ferrox::StringRef AnalyticClientLogging::GetUserID() {
    return Concrete().GetUserID();
}

void AnalyticClientLogging::SetHeartbeatPeriod(std::int32_t seconds) {
    Concrete().SetHeartbeatPeriod(seconds);
}

void AnalyticClientLogging::LogIAP(std::int32_t PriceInUSCents, String* productId,
                                   String* missionId, String* missionType, String* tier,
                                   std::int32_t HCBalance, std::int32_t SCBalance,
                                   std::int32_t secondsInGame, EventData* userData) {
    // Argument checks are left to the wrapped client, so its exceptions pass through to the caller
    // here and in the other typed methods.
    Concrete().LogIAP(PriceInUSCents, productId, missionId, missionType, tier, HCBalance, SCBalance,
                      secondsInGame, userData);
}

void AnalyticClientLogging::LogTutorialStepComplete(String* stepName, std::int32_t stepNumber,
                                                    std::int32_t secondsInGame,
                                                    EventData* userData) {
    Concrete().LogTutorialStepComplete(stepName, stepNumber, secondsInGame, userData);
}

void AnalyticClientLogging::LogMissionResolution(MissionResolution resolution,
                                                 String* failureReason, String* missionId,
                                                 String* missionType, String* tier,
                                                 std::int32_t HCBalance, std::int32_t SCBalance,
                                                 std::int32_t secondsInGame, EventData* userData) {
    Concrete().LogMissionResolution(resolution, failureReason, missionId, missionType, tier,
                                    HCBalance, SCBalance, secondsInGame, userData);
}

void AnalyticClientLogging::LogCurrencySink(std::int32_t cost, CurrencySinkType currency,
                                            String* thirdCurrencyName, String* item,
                                            String* itemCategory, String* missionId,
                                            String* missionType, String* tier,
                                            std::int32_t HCBalance, std::int32_t SCBalance,
                                            std::int32_t secondsInGame, EventData* userData) {
    Concrete().LogCurrencySink(cost, currency, thirdCurrencyName, item, itemCategory, missionId,
                               missionType, tier, HCBalance, SCBalance, secondsInGame, userData);
}

void AnalyticClientLogging::LogCurrencySource(std::int32_t cost, CurrencySourceType currency,
                                              String* thirdCurrencyName, String* source,
                                              String* sourceType, String* missionId,
                                              String* missionType, String* tier,
                                              std::int32_t HCBalance, std::int32_t SCBalance,
                                              std::int32_t secondsInGame, EventData* userData) {
    Concrete().LogCurrencySource(cost, currency, thirdCurrencyName, source, sourceType, missionId,
                                 missionType, tier, HCBalance, SCBalance, secondsInGame, userData);
}

void RegisterVornAnalyticClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.VornAnalytic";
    // Names and numbers repeat the enumerations in the header by hand. A member added or
    // renumbered there has to be changed here too, and for the first three enumerations also in
    // the MemberName lists.
    ferrox::corlib::SetEnumConstants(
        &ferrox::RegisterEnum<MissionResolution>(image, ns),
        {{"MISSION_STARTED", 0}, {"MISSION_COMPLETED", 1}, {"MISSION_FAILED", 2}});
    ferrox::corlib::SetEnumConstants(&ferrox::RegisterEnum<CurrencySinkType>(image, ns),
                                     {{"HC_SINK", 0}, {"SC_SINK", 1}, {"TC_SINK", 2}});
    ferrox::corlib::SetEnumConstants(&ferrox::RegisterEnum<CurrencySourceType>(image, ns),
                                     {{"HC_SOURCE", 0}, {"SC_SOURCE", 1}, {"TC_SOURCE", 2}});
    ferrox::corlib::SetEnumConstants(&ferrox::RegisterEnum<AWSRegion>(image, ns),
                                     {{"Unknown", 0},
                                      {"USEast1", 1},
                                      {"USWest1", 2},
                                      {"USWest2", 3},
                                      {"EUWest1", 4},
                                      {"EUCentral1", 5},
                                      {"APSoutheast1", 6},
                                      {"APNortheast1", 7},
                                      {"APSoutheast2", 8},
                                      {"SAEast1", 9},
                                      {"CNNorth1", 10}});
    ferrox::RegisterInterface<IVornAnalytic>(image, ns);
    // The base class is registered ahead of the three classes derived from it.
    ferrox::RegisterClass<AnalyticsClientBase>(image, ns);
    ferrox::RegisterClass<AnalyticsClientDummy>(image, ns);
    ferrox::RegisterClass<AnalyticsClientEditor>(image, ns);
    ferrox::RegisterClass<AnalyticsClientCocoa>(image, ns);
    ferrox::RegisterClass<AnalyticClientLogging>(image, ns);
}

} // namespace Vorn::VornAnalytic
