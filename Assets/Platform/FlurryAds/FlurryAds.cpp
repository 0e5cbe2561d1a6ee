/*
 * Connects script code to a native ad service in both directions. Calls go down through
 * platform::Native, which hands over the callbacks before each use; events come back through
 * static entry functions, which make the calling thread known to the script runtime and then
 * invoke the script's handlers. Init starts the service and, where an engine is present, a
 * coroutine that asks for an ad at intervals.
 */
#include "Platform/FlurryAds/FlurryAds.h"

#include "Foundation/Async/Engine/EngineCoroutines.h"
#include "engine-api/Behaviours/WaitForSeconds.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Threads.h"

#include <exception>
#include <string>

namespace Vorn::FlurryAds {
namespace {

// A NUL-terminated UTF-8 copy that lives for the call; null stays null.
class NativeText {
public:
    explicit NativeText(System::String* text)
        : m_Null(text == nullptr), m_Text(text ? ferrox::ToUtf8(text) : std::string()) {}
    const char* Get() const { return m_Null ? nullptr : m_Text.c_str(); }

private:
    // Kept apart from the text, since null and an empty string both leave m_Text empty.
    bool m_Null;
    std::string m_Text;
};

// The rule for native callbacks: attach a foreign thread for the call, catch what the script
// side raises (logged here: the native caller cannot handle it), detach what was attached.
template <class Call> void EnterFromNative(const char* what, Call call) {
    ferrox::ThreadRecord* attached = nullptr;
    // A thread that already has a record leaves attached null, so the end of the function does not
    // detach a thread the runtime was using before. The detach comes after the handlers, so a
    // caught failure reaches it too.
    if (!ferrox::CurrentThread())
        attached = ferrox::AttachCurrentThread();
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        FlurryAds::Logger::Instance()->Error("{0} failed: {1}", std::string(what),
                                             ferrox::ToUtf8(e.Get()->ToString().Get()));
    } catch (const std::exception& e) {
        FlurryAds::Logger::Instance()->Error("{0} failed: {1}", std::string(what),
                                             std::string(e.what()));
    }
    if (attached)
        ferrox::DetachThread(attached);
}

} // namespace

ONDRA_DEFINE_SERVICE_SLOT(FlurryAdsNativeSlot, FlurryAdsNative, NullFlurryAdsNative)

FERROX_DESCRIBE(FlurryAds) {
    builder.AddStaticField("_isInitialized", &_isInitialized,
                           ferrox::kFieldPrivate | ferrox::kFieldStatic);
    builder.AddStaticField("_rewardAmount", &_rewardAmount,
                           ferrox::kFieldPrivate | ferrox::kFieldStatic);
    builder.AddStaticField("onStarted", &onStarted, ferrox::kFieldPrivate | ferrox::kFieldStatic);
    builder.AddStaticField("onFinished", &onFinished, ferrox::kFieldPrivate | ferrox::kFieldStatic);
    builder.AddStaticField("onReward", &onReward, ferrox::kFieldPrivate | ferrox::kFieldStatic);
    FERROX_METHOD(builder, Init, ferrox::kMethodStatic);
    FERROX_METHOD(builder, IsAvailable, ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetExpectedReward, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Show, ferrox::kMethodStatic);
    FERROX_METHOD(builder, SetUserID, ferrox::kMethodStatic);
    FERROX_METHOD(builder, OnFetch, ferrox::kMethodStatic);
    FERROX_METHOD(builder, add_onStarted, ferrox::kMethodStatic);
    FERROX_METHOD(builder, remove_onStarted, ferrox::kMethodStatic);
    FERROX_METHOD(builder, add_onFinished, ferrox::kMethodStatic);
    FERROX_METHOD(builder, remove_onFinished, ferrox::kMethodStatic);
    FERROX_METHOD(builder, add_onReward, ferrox::kMethodStatic);
    FERROX_METHOD(builder, remove_onReward, ferrox::kMethodStatic);
}

FERROX_DESCRIBE(FlurryAdsFetcher) {
    VORN_FLURRY_ADS_FETCHER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&FlurryAdsFetcher::Ctor>();
}

FlurryAdsNative& FlurryAds::platform::Native() {
    // Handed over on every use: the installed kit may have been replaced by another at the same
    // address, and setting them again costs nothing.
    FlurryAdsNative& native = FlurryAdsNativeSlot().Get();
    native.SetCallbacks(&ViewOpenedEntry, &ViewClosedEntry, &RewardReceivedEntry);
    return native;
}

void FlurryAds::Init(System::String* apiKey, System::String* adSpaceName,
                     std::uint32_t rewardAmount) {
    if (_isInitialized)
        return;
    {
        // The UTF-8 copies end with this block, so the pointers given to Initialize are valid only
        // until then.
        const NativeText key(apiKey);
        const NativeText space(adSpaceName);
        platform::Native().Initialize(key.Get(), space.Get());
    }
    _rewardAmount = rewardAmount;

    // The fetcher: a scene object that outlives scene loads, whose behaviour runs the periodic
    // fetch. Without an engine (a process with no scenes) there is no object and no periodic
    // fetch; the fetches at start and after each ad still happen.
    Engine::EngineCoroutines& engine = Engine::GetEngineCoroutines();
    const Engine::EngineObjectId object = engine.newGameObject(std::string(GAME_OBJECT_NAME));
    // Zero means no object was made; the same holds for the behaviour below, and without either no
    // coroutine starts.
    if (object != 0) {
        const Engine::EngineObjectId fetcher =
            engine.addBehaviour(object, "Vorn.FlurryAds.FlurryAdsFetcher");
        engine.dontDestroyOnLoad(object);
        if (fetcher != 0)
            engine.startCoroutine(
                fetcher, FlurryAdsFetcher::FetchLoop(FlurryAdsFetcher::kSleepInterval,
                                                     AdEvent::Static(&FlurryAds::OnFetch)));
        else
            VORN_LOG_ERROR(Logger, "No fetcher behaviour on {0}", std::string(GAME_OBJECT_NAME));
    }
    // Set last: until here IsAvailable answers false, and an Init that threw earlier can be called
    // again.
    _isInitialized = true;
}

bool FlurryAds::IsAvailable() {
    // The flag is tested first, so before Init this neither asks the kit nor hands it the
    // callbacks.
    return _isInitialized && platform::Native().IsAvailable();
}

void FlurryAds::Show() {
    platform::Native().Show();
}

void FlurryAds::SetUserID(System::String* userId) {
    const NativeText id(userId);
    (void)platform::Native().SetUserID(id.Get());
}

void FlurryAds::OnFetch() {
    platform::Native().FetchAd();
}

void FlurryAds::add_onStarted(AdEvent* handler) {
    onStarted = ferrox::corlib::Combine(onStarted, ferrox::Ref<AdEvent>(handler));
}
void FlurryAds::remove_onStarted(AdEvent* handler) {
    onStarted = ferrox::corlib::Remove(onStarted, ferrox::Ref<AdEvent>(handler));
}
void FlurryAds::add_onFinished(AdEvent* handler) {
    onFinished = ferrox::corlib::Combine(onFinished, ferrox::Ref<AdEvent>(handler));
}
void FlurryAds::remove_onFinished(AdEvent* handler) {
    onFinished = ferrox::corlib::Remove(onFinished, ferrox::Ref<AdEvent>(handler));
}
void FlurryAds::add_onReward(RewardEvent* handler) {
    onReward = ferrox::corlib::Combine(onReward, ferrox::Ref<RewardEvent>(handler));
}
void FlurryAds::remove_onReward(RewardEvent* handler) {
    onReward = ferrox::corlib::Remove(onReward, ferrox::Ref<RewardEvent>(handler));
}

// Only the statics are cleared; a fetcher object and coroutine from an earlier Init are left
// alone.
void FlurryAds::ResetForTests() {
    _isInitialized = false;
    _rewardAmount = 0;
    onStarted = nullptr;
    onFinished = nullptr;
    onReward = nullptr;
}

void FlurryAds::platform::ViewOpened() {
    // The local reference keeps the delegate alive through the call, even when a handler
    // unsubscribes and remove_onStarted assigns the field anew. A null field means there are no
    // subscribers.
    if (ferrox::Ref<AdEvent> handlers = onStarted)
        handlers->Invoke();
}

void FlurryAds::platform::ViewClosed() {
    if (ferrox::Ref<AdEvent> handlers = onFinished)
        handlers->Invoke();
}

void FlurryAds::platform::RewardReceived() {
    // The amount comes from Init, as the native callback carries none: after Init with 5, each
    // reward reports 5.
    if (ferrox::Ref<RewardEvent> handlers = onReward)
        handlers->Invoke(_rewardAmount);
}

// Handed to the kit as a plain function pointer. It goes through EnterFromNative because the
// caller may be on a thread the runtime does not know; the name serves only the log.
void FlurryAds::platform::ViewOpenedEntry() {
    EnterFromNative("ViewOpened", &ViewOpened);
}
void FlurryAds::platform::ViewClosedEntry() {
    EnterFromNative("ViewClosed", &ViewClosed);
}
void FlurryAds::platform::RewardReceivedEntry() {
    EnterFromNative("RewardReceived", &RewardReceived);
}

// onFetch is taken by value, so the coroutine frame holds its own reference while suspended. The
// wait comes first: with an interval of 30, fetches fall at about 30, 60 and 90 seconds, with none
// at the start. The loop has no end of its own.
ferrox::corlib::IteratorTask FlurryAdsFetcher::FetchLoop(float interval,
                                                         ferrox::Ref<AdEvent> onFetch) {
    for (;;) {
        co_yield OndraEngine::WaitForSeconds::New(interval);
        if (onFetch)
            onFetch->Invoke();
    }
}

// Init asks for the behaviour by the text Vorn.FlurryAds.FlurryAdsFetcher, so the namespace here
// and that text have to change together.
void RegisterFlurryAdsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FlurryAds>(image, "Vorn.FlurryAds");
    ferrox::RegisterClass<FlurryAdsFetcher>(image, "Vorn.FlurryAds");
}

} // namespace Vorn::FlurryAds
