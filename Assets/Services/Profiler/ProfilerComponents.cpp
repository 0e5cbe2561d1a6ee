/*
 * Samples figures about the running game at a set period and hands them on in batches.
 * FPSMemCollector drives it: Awake gathers the sources and stores on its game object and sizes the
 * cache, Start sets the first deadline, and Update calls Collect when a sample is due. Collect
 * lets each source add its pairs to one record, and once the last slot is filled passes the whole
 * cache to each store.
 */
#include "Services/Profiler/ProfilerComponents.h"

#include "engine-api/Application/Application.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::Services {

namespace {

void LogError(const char* text) {
    OndraEngine::Debug::LogError(ferrox::NewString(text).Get());
}

} // namespace

// The field list from the header both declares the members and records them here, so a field added
// to the list reaches both places.
FERROX_DESCRIBE(FPSMemChecker) {
    VORN_FPSMEMCHECKER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
}
FERROX_DESCRIBE(FPSMemData) {}
FERROX_DESCRIBE(FPSMemDataBase) {
    VORN_FPSMEMDATABASE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
}
FERROX_DESCRIBE(FPSMemDataPlatform) {}
FERROX_DESCRIBE(FPSMemDataScene) {}
FERROX_DESCRIBE(FPSMemStore) {}
FERROX_DESCRIBE(FPSMemStoreConsole) {}
// Platforms and the three private vectors are plain C++ members outside the field list, so they
// are not recorded.
FERROX_DESCRIBE(FPSMemCollector) {
    VORN_FPSMEMCOLLECTOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Update);
}
FERROX_DESCRIBE(FpsCounter){VORN_FPSCOUNTER_FIELDS(FERROX_RECORD_FIELD)}

FPSMemChecker::FPSMemChecker()
    : UpdateInterval(0.5f), _lastFPSTime(0), _frameCount(0), _fps(0), _curMemory(0),
      AlignHorz(AlignHorzEnum::LEFT), AlignVert(AlignVertEnum::UP) {}

void FPSMemChecker::Start() {
    _fps = 0;
    _curMemory = 0;
    // The target is the game object, not this component alone, so the collector, sources and
    // stores placed on it go too.
    OndraEngine::Object::Destroy(get_gameObject().Get());
}

// A missing checker is only logged; Fill then still writes its keys, with 0 for both figures.
void FPSMemDataBase::Awake() {
    _checker = get_gameObject()->GetComponent<FPSMemChecker>();
    if (!_checker)
        LogError("FpsMemDataSimple requires FPSMemChecker component on same GameObject");
}

void FPSMemDataBase::Fill(FPSMemRecord& record) {
    record.Add("timestamp", ferrox::ToUtf8(System::DateTime::Now().ToString().Get()));
    ferrox::Ref<FPSMemChecker> checker = _checker;
    record.Add("fps", std::to_string(checker ? checker->get_FPS() : 0));
    record.Add("mem", std::to_string(checker ? checker->get_Memory() : 0));
}

void FPSMemDataPlatform::Fill(FPSMemRecord& record) {
    record.Add("platform", ferrox::corlib::EnumName(OndraEngine::Application::get_platform()));
}

void FPSMemDataScene::Fill(FPSMemRecord& record) {
    // Without a level name the key is still written, with an empty value, so records keep the same
    // keys.
    ferrox::StringRef level = OndraEngine::Application::get_loadedLevelName();
    record.Add("scene", level ? ferrox::ToUtf8(level.Get()) : std::string());
}

// Each pair is followed by ", " and the last one is cut off: fps 60 and mem 0 give "fps: 60, mem:
// 0, " and then "fps: 60, mem: 0".
std::string FPSMemStoreConsole::LineOf(const FPSMemRecord& record) {
    std::string line;
    for (const FPSMemRecord::Pair& pair : record.Data())
        line += pair.first + ": " + pair.second.ToString() + ", ";
    // An empty record has nothing to cut: size() - 2 would wrap round to a huge length.
    if (!line.empty())
        line.resize(line.size() - 2);
    return line;
}

void FPSMemStoreConsole::Store(const std::vector<FPSMemRecord>& records) {
    for (const FPSMemRecord& record : records)
        OndraEngine::Debug::Log(ferrox::NewString(LineOf(record)).Get());
}

// By default a sample is taken every 5 seconds, and with a cache of one record each goes to the
// stores at once.
FPSMemCollector::FPSMemCollector()
    : CollectorTypeValue(CollectorType::PER_SECOND), CollectPeriod(5), CacheSize(1),
      _currentCachePosition(0), _framesLeftToCollect(0),
      _lastCollectTime(0), Platforms{OndraEngine::RuntimePlatform::WindowsEditor,
                                     OndraEngine::RuntimePlatform::OSXEditor,
                                     OndraEngine::RuntimePlatform::IPhonePlayer,
                                     OndraEngine::RuntimePlatform::Android} {}

void FPSMemCollector::Awake() {
    // Cleared first, so that a second call does not list the same components twice.
    _datas.clear();
    _stores.clear();
    for (const ferrox::Ref<FPSMemData>& data : get_gameObject()->GetComponents<FPSMemData>())
        _datas.push_back(data);
    for (const ferrox::Ref<FPSMemStore>& store : get_gameObject()->GetComponents<FPSMemStore>())
        _stores.push_back(store);
    if (_datas.empty())
        LogError("FpsMemCollector requires FPSMemData component on same GameObject");
    if (_stores.empty())
        LogError("FpsMemCollector requires FPSMemStore component on same GameObject");
    // Checked after the lists are filled, because they name the components to destroy.
    if (std::find(Platforms.begin(), Platforms.end(), OndraEngine::Application::get_platform()) ==
        Platforms.end()) {
        OndraEngine::Object::Destroy(this);
        for (const ferrox::Ref<FPSMemData>& data : _datas)
            OndraEngine::Object::Destroy(data.Get());
        for (const ferrox::Ref<FPSMemStore>& store : _stores)
            OndraEngine::Object::Destroy(store.Get());
        _datas.clear();
        _stores.clear();
        // Returning here skips the cache, so _records stays empty as constructed, and that is what
        // makes Update and Collect do nothing.
        return;
    }
    // A cache of no records could never be filled: it holds one at least.
    _records.assign(static_cast<std::size_t>(std::max(1, CacheSize)), FPSMemRecord());
    _currentCachePosition = 0;
}

// The first sample comes a full period after the start, not on the first frame.
void FPSMemCollector::Start() {
    _framesLeftToCollect = CollectPeriod;
    _lastCollectTime = OndraEngine::Time::get_realtimeSinceStartup();
}

void FPSMemCollector::Update() {
    if (_records.empty())
        return;
    // CollectPeriod counts seconds in this mode and Update calls in the other, where 5 means every
    // fifth call. With zero or less, either mode collects at each Update.
    if (CollectorTypeValue == CollectorType::PER_SECOND) {
        float now = OndraEngine::Time::get_realtimeSinceStartup();
        if (now - _lastCollectTime >= static_cast<float>(CollectPeriod)) {
            Collect();
            // The next period runs from the end of this collection, not from the ideal time: with
            // a period of 5, a sample taken at 15.3 makes the next one due at about 20.3. Periods
            // missed in a long pause are not made up.
            _lastCollectTime = OndraEngine::Time::get_realtimeSinceStartup();
        }
    } else if (--_framesLeftToCollect <= 0) {
        Collect();
        _framesLeftToCollect = CollectPeriod;
    }
}

void FPSMemCollector::Collect() {
    if (_records.empty())
        return;
    FPSMemRecord& record = _records[static_cast<std::size_t>(_currentCachePosition)];
    // The slot may still hold a sample from the previous round, as records are not emptied after
    // being stored.
    record.Clear();
    for (const ferrox::Ref<FPSMemData>& data : _datas)
        data->Collect(record);
    // With a CacheSize of 3 the first two samples only move the position; the third brings it to
    // 3, which resets it to 0 and sends all three records. Stores receive a reference to the live
    // cache, so one that keeps records must copy them before the next Collect.
    if (++_currentCachePosition >= static_cast<std::int32_t>(_records.size())) {
        _currentCachePosition = 0;
        for (const ferrox::Ref<FPSMemStore>& store : _stores)
            store->Store(_records);
    }
}

FpsCounter::FpsCounter()
    : updateInterval(0.25f), padding(5), showFrameTime(true), showFullFpsInfo(false),
      numbersFormat(ferrox::NewString("0.")), blockScale(2.0f), showDebugInfo(true),
      debugInfoOffsetX(30), debugInfoOffsetY(60) {}

// The argument is ignored and the fields are not consulted: the text is fixed.
ferrox::StringRef FpsCounter::GetText(ferrox::StringRef) {
    return ferrox::NewString("(disabled)");
}

// The names and numbers of the enum constants repeat the header's by hand, so a new enumerator has
// to be added in both places. Base classes are listed ahead of those derived from them.
void RegisterProfilerClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services";
    ferrox::corlib::SetEnumConstants(&ferrox::RegisterEnum<AlignHorzEnum>(image, ns),
                                     {{"LEFT", 0}, {"CENTER", 1}, {"RIGHT", 2}});
    ferrox::corlib::SetEnumConstants(&ferrox::RegisterEnum<AlignVertEnum>(image, ns),
                                     {{"UP", 0}, {"CENTER", 1}, {"DOWN", 2}});
    ferrox::corlib::SetEnumConstants(&ferrox::RegisterEnum<CollectorType>(image, ns),
                                     {{"PER_FRAME", 0}, {"PER_SECOND", 1}});
    ferrox::RegisterClass<FPSMemChecker>(image, ns);
    ferrox::RegisterClass<FPSMemData>(image, ns);
    ferrox::RegisterClass<FPSMemDataBase>(image, ns);
    ferrox::RegisterClass<FPSMemDataPlatform>(image, ns);
    ferrox::RegisterClass<FPSMemDataScene>(image, ns);
    ferrox::RegisterClass<FPSMemStore>(image, ns);
    ferrox::RegisterClass<FPSMemStoreConsole>(image, ns);
    ferrox::RegisterClass<FPSMemCollector>(image, ns);
    ferrox::RegisterClass<FpsCounter>(image, ns);
}

} // namespace Vorn::Tarnwick::Services
