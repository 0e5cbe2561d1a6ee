/*
 * Gathers profiler samples from the components on one game object and hands them to stores in
 * batches. The collector's Awake finds the sources and stores and sizes a ring of records, Start
 * begins an identity lookup, and Update takes no sample until that lookup has ended. Collect lets
 * the sources write into the current record and passes the whole ring to the stores when it wraps.
 * Custom events enter the record at the current position through the same collector, so they go
 * out with the next sample taken.
 */
#include "Services/Profiler/ProfilerSpyComponents.h"

#include "Diagnostics/FileDescriptorDetector.h"
#include "Platform/System/PlatformSystem.h"
#include "Services/Profiler/ProfilerWebStores.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Utilities/SystemInfo.h"
#include "engine-api/Utilities/Time.h"
#include "engine-api/Web/WWW.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>

namespace Vorn::Tarnwick::Services {

namespace {

void LogSpyError(const std::string& text) {
    OndraEngine::Debug::LogError(ferrox::NewString(text).Get());
}

std::string TextOf(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

float Now() {
    return OndraEngine::Time::get_realtimeSinceStartup();
}

} // namespace

// The field list used here also declares the members in the class, so a field added to the list
// reaches both places. Members declared outside it, such as the collector's Platforms and
// _records, are not recorded by these blocks.
FERROX_DESCRIBE(FPSMemSpyChecker) {
    VORN_FPSMEMSPYCHECKER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
}
FERROX_DESCRIBE(FPSMemSpyData) {}
FERROX_DESCRIBE(FPSMemSpyDataBase) {
    VORN_FPSMEMSPYDATABASE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
}
FERROX_DESCRIBE(FPSMemSpyDataProfiler) {}
FERROX_DESCRIBE(FPSMemSpyDataSceneInfo) {
    VORN_FPSMEMSPYDATASCENEINFO_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
}
FERROX_DESCRIBE(FPSMemSpyStore) {}
FERROX_DESCRIBE(FPSMemSpyStoreConsole) {}
FERROX_DESCRIBE(FPSMemSpyCollector) {
    VORN_FPSMEMSPYCOLLECTOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, OnDestroy);
}
FERROX_DESCRIBE(FPSMemSpyDataCustom) {
    VORN_FPSMEMSPYDATACUSTOM_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, OnDestroy);
}

FPSMemSpyChecker::FPSMemSpyChecker()
    : UpdateInterval(0.5f), _lastFPSTime(0), _frameCount(0), _fps(0), _curMemory(0) {}

void FPSMemSpyChecker::Start() {
    _fps = 0;
    _curMemory = 0;
    OndraEngine::Object::Destroy(get_gameObject().Get());
}

void FPSMemSpyDataBase::Awake() {
    _checker = get_gameObject()->GetComponent<FPSMemSpyChecker>();
    if (!_checker)
        LogSpyError("FpsMemDataSimple requires FPSMemSpyChecker component on same GameObject");
}

// Without a checker the fps and mem keys are still written, as 0, so the sample keeps the same
// keys.
void FPSMemSpyDataBase::Fill(FPSMemSpyRecord& record) {
    ferrox::Ref<FPSMemSpyChecker> checker = _checker;
    record.Add("fps", std::to_string(checker ? checker->get_FPS() : 0));
    record.Add("mem", std::to_string(checker ? checker->get_Memory() : 0));
    record.Add("descriptor", std::to_string(FileDescriptorDetector::GetOpenedFiles().size()));
}

void FPSMemSpyDataProfiler::Fill(FPSMemSpyRecord& record) {
    record.Add("profilerData", "0");
}

FPSMemSpyDataSceneInfo::FPSMemSpyDataSceneInfo() : _sceneTime(0), _timeStartScene(0) {}

void FPSMemSpyDataSceneInfo::Awake() {
    _timeStartScene = Now();
}

void FPSMemSpyDataSceneInfo::Fill(FPSMemSpyRecord& record) {
    std::string level = TextOf(OndraEngine::Application::get_loadedLevelName());
    // A level change is noticed when a sample is taken, not when the level loads, so the time
    // spent counts from the first sample that sees the new name. The first sample usually restarts
    // the clock set in Awake too, since _sceneName is still null and reads as empty text. Loading
    // the same level again keeps the count running.
    if (level != TextOf(_sceneName)) {
        _previousScene = _sceneName;
        _sceneName = ferrox::NewString(level);
        _timeStartScene = Now();
    }
    _sceneTime = Now() - _timeStartScene;
    record.Add("sceneName", level);
    // A level first seen at 100.0 seconds and sampled at 104.6 gives 5.
    record.Add("timeInScene", std::to_string(static_cast<long long>(std::lround(_sceneTime))));
}

// The records arrive oldest first, because the collector fills the ring from position 0 and calls
// the stores only when it is full.
void FPSMemSpyStoreConsole::Store(const std::vector<FPSMemSpyRecord>& records) {
    for (const FPSMemSpyRecord& record : records)
        OndraEngine::Debug::Log(ferrox::NewString(FPSMemStoreConsole::LineOf(record)).Get());
}

// With these defaults a sample is taken every 5 seconds and stored at once, as the cache holds one
// record. The zero identity set here remains in use whenever the lookup is not made, fails or
// times out.
FPSMemSpyCollector::FPSMemSpyCollector()
    : CollectorTypeValue(CollectorType::PER_SECOND), CollectPeriod(5), CacheSize(1),
      _macAddress(ferrox::NewString("000000000000")), _macAddressReceived(false), _timeStart(0),
      _currentCachePosition(0), _framesLeftToCollect(0),
      _lastCollectTime(0), Platforms{OndraEngine::RuntimePlatform::WindowsEditor,
                                     OndraEngine::RuntimePlatform::OSXEditor,
                                     OndraEngine::RuntimePlatform::IPhonePlayer,
                                     OndraEngine::RuntimePlatform::Android} {}

void FPSMemSpyCollector::Awake() {
    // A reference to a destroyed collector does not count, so a new one can take its place.
    // Returning here leaves _records empty, which Update, Collect and CustomCollect take as a sign
    // to do nothing.
    if (_instance && _instance.Get() != this && OndraEngine::IsAlive(_instance)) {
        OndraEngine::Object::Destroy(get_gameObject().Get());
        return;
    }
    _instance = ferrox::Ref<FPSMemSpyCollector>(this);
    OndraEngine::Object::DontDestroyOnLoad(get_gameObject().Get());
    _datas.clear();
    _stores.clear();
    for (const ferrox::Ref<FPSMemSpyData>& data : get_gameObject()->GetComponents<FPSMemSpyData>())
        _datas.push_back(data);
    for (const ferrox::Ref<FPSMemSpyStore>& store :
         get_gameObject()->GetComponents<FPSMemSpyStore>())
        _stores.push_back(store);
    if (_datas.empty())
        LogSpyError("FpsMemCollector requires FPSMemData component on same GameObject");
    if (_stores.empty())
        LogSpyError("FpsMemCollector requires FPSMemStore component on same GameObject");
    // Leaving before the cache is sized keeps _records empty, so no sample is taken on an unlisted
    // platform while the object is being destroyed.
    if (std::find(Platforms.begin(), Platforms.end(), OndraEngine::Application::get_platform()) ==
        Platforms.end()) {
        _datas.clear();
        _stores.clear();
        OndraEngine::Object::Destroy(get_gameObject().Get());
        return;
    }
    // A cache of no records could never be filled: it holds one at least.
    _records.assign(static_cast<std::size_t>(std::max(1, CacheSize)), FPSMemSpyRecord());
    _currentCachePosition = 0;
}

// CollectPeriod is read as frames or as seconds depending on CollectorTypeValue, so both counters
// are prepared here.
void FPSMemSpyCollector::Start() {
    _framesLeftToCollect = CollectPeriod;
    _lastCollectTime = Now();
    _timeStart = Now();
    StartLookup();
}

void FPSMemSpyCollector::StartLookup() {
    // An empty server must give an empty endpoint, not the bare page path.
    _lookupEndpoint = IdentityServer.empty() ? std::string() : IdentityServer + kIdentityPage;
    // Without an identity server set on purpose nothing is sent: the samples carry the unknown
    // identity.
    if (!IsProfilerWebAddress(_lookupEndpoint)) {
        _macAddressReceived = true;
        return;
    }
    // The advertising identifier only where the player allows tracking.
    std::string idfa;
    // An unknown tracking answer counts as a refusal; the idfa field is then still sent, but
    // empty.
    if (Platform::System::AdvertisingTrackingEnabled().value_or(false))
        idfa = Platform::System::AdvertisingIdentifier().value_or("");
    ProfilerPosts::Fields fields = {
        {"deviceModel", TextOf(OndraEngine::SystemInfo::get_deviceModel())},
        {"platform", ferrox::corlib::EnumName(OndraEngine::Application::get_platform())},
        {"OSVersion", TextOf(OndraEngine::SystemInfo::get_operatingSystem())},
        {"deviceName", TextOf(OndraEngine::SystemInfo::get_deviceName())},
        {"idfa", idfa},
    };
    _webClient = ProfilerPosts::Start(_lookupEndpoint, fields);
}

// Called by Update on each frame until the lookup ends. An answer, an error and a timeout all
// reach the clean-up at the bottom; only a request still within its time returns early and is
// looked at again on the next frame.
void FPSMemSpyCollector::FollowLookup() {
    if (!_webClient) {
        _macAddressReceived = true;
        return;
    }
    if (_webClient->get_isDone()) {
        if (ferrox::StringRef error = _webClient->get_error())
            LogSpyError(TextOf(error));
        else
            _macAddress = _webClient->get_text();
    } else if (Now() - _timeStart >= kLookupTimeout) {
        OndraEngine::Debug::Log(ferrox::NewString("Server FPSMemSpy(" + _lookupEndpoint +
                                                  ") does not respond within 3 seconds")
                                    .Get());
    } else {
        return;
    }
    // The request is released once, here, and the flag then stops Update from calling this method
    // again.
    _webClient->Dispose();
    _webClient = nullptr;
    _macAddressReceived = true;
}

void FPSMemSpyCollector::OnDestroy() {
    if (_webClient) {
        _webClient->Dispose();
        _webClient = nullptr;
    }
    // A duplicate that is destroyed must not clear the reference to the collector that stays.
    if (_instance.Get() == this)
        _instance = nullptr;
}

void FPSMemSpyCollector::Update() {
    if (!_macAddressReceived)
        FollowLookup();
    // The flag is tested again because FollowLookup may just have set it, in which case sampling
    // can begin in this same frame.
    if (!_macAddressReceived || _records.empty())
        return;
    if (CollectorTypeValue == CollectorType::PER_SECOND) {
        if (Now() - _lastCollectTime >= static_cast<float>(CollectPeriod)) {
            Collect();
            // The next period counts from the end of this sample, so a long stall leads to one
            // late sample and not to several in a row.
            _lastCollectTime = Now();
        }
    } else if (--_framesLeftToCollect <= 0) {
        // With a period of 5 the counter goes 4, 3, 2, 1, 0 and the fifth counted frame is
        // sampled. Frames spent waiting for the lookup are not counted, whereas in the per-second
        // mode that time is.
        Collect();
        _framesLeftToCollect = CollectPeriod;
    }
}

// Completes the current record, which may already hold custom events, then moves on.
// _currentCachePosition stays within the ring between calls, as the other methods index with it
// unchecked.
void FPSMemSpyCollector::Collect() {
    if (_records.empty())
        return;
    FPSMemSpyRecord& record = _records[static_cast<std::size_t>(_currentCachePosition)];
    record.Add("macAddress", TextOf(_macAddress));
    for (const ferrox::Ref<FPSMemSpyData>& data : _datas)
        data->Collect(record);
    // With a cache of 3 the stores run after the third, sixth and ninth samples. They must run
    // before the clearing below: after a wrap that empties record 0, which still belongs to the
    // batch being stored.
    if (++_currentCachePosition >= static_cast<std::int32_t>(_records.size())) {
        _currentCachePosition = 0;
        for (const ferrox::Ref<FPSMemSpyStore>& store : _stores)
            store->Store(_records);
    }
    // The next record gathers the next sample's events.
    _records[static_cast<std::size_t>(_currentCachePosition)].Clear();
}

// A key sent twice before the next sample becomes a list in that record.
void FPSMemSpyCollector::CustomCollect(const std::string& key, const std::string& value) {
    if (!_records.empty())
        _records[static_cast<std::size_t>(_currentCachePosition)].Add(key, value);
}

// The result may be null even after the error is logged, so callers still need to test it;
// get_Exists asks without logging.
ferrox::Ref<FPSMemSpyDataCustom> FPSMemSpyDataCustom::get_instance() {
    if (!_instance)
        LogSpyError("FPSMemSpyDataCustom.instance is null");
    return _instance;
}

void FPSMemSpyDataCustom::Awake() {
    _instance = ferrox::Ref<FPSMemSpyDataCustom>(this);
    _collector = get_gameObject()->GetComponent<FPSMemSpyCollector>();
    if (!_collector)
        LogSpyError("FPSMemSpyDataCustom requires FPSMemSpyCollector component on same GameObject");
}

// Clears the shared reference only if it is this object's own, since a later Awake may have
// replaced it.
void FPSMemSpyDataCustom::OnDestroy() {
    if (_instance.Get() == this)
        _instance = nullptr;
}

// Without a collector the event is dropped silently. A null name gives the key "cust_" and a null
// value gives empty text.
void FPSMemSpyDataCustom::SendEvent(ferrox::StringRef name, ferrox::StringRef value) {
    if (ferrox::Ref<FPSMemSpyCollector> collector = _collector)
        collector->CustomCollect("cust_" + TextOf(name), TextOf(value));
}

// The time is recorded in whole milliseconds with the fraction cut off: 1.5 seconds becomes 1500.
void FPSMemSpyDataCustom::SendTimeLoadingGame(float seconds) {
    if (ferrox::Ref<FPSMemSpyCollector> collector = _collector)
        collector->CustomCollect("time_LoadingGame",
                                 std::to_string(static_cast<long long>(seconds * 1000.0f)));
}

// A scene named LoadingGame would share its key with SendTimeLoadingGame, and both times would
// then gather in one list.
void FPSMemSpyDataCustom::SendTimeLoadingScene(ferrox::StringRef sceneName, float seconds) {
    if (ferrox::Ref<FPSMemSpyCollector> collector = _collector)
        collector->CustomCollect("time_" + TextOf(sceneName),
                                 std::to_string(static_cast<long long>(seconds * 1000.0f)));
}

// A new component class needs an entry here as well as its describe block; base classes are listed
// ahead of the classes derived from them.
void RegisterProfilerSpyClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services";
    ferrox::RegisterClass<FPSMemSpyChecker>(image, ns);
    ferrox::RegisterClass<FPSMemSpyData>(image, ns);
    ferrox::RegisterClass<FPSMemSpyDataBase>(image, ns);
    ferrox::RegisterClass<FPSMemSpyDataProfiler>(image, ns);
    ferrox::RegisterClass<FPSMemSpyDataSceneInfo>(image, ns);
    ferrox::RegisterClass<FPSMemSpyStore>(image, ns);
    ferrox::RegisterClass<FPSMemSpyStoreConsole>(image, ns);
    ferrox::RegisterClass<FPSMemSpyCollector>(image, ns);
    ferrox::RegisterClass<FPSMemSpyDataCustom>(image, ns);
}

} // namespace Vorn::Tarnwick::Services
