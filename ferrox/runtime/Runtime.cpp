// Start of the run time: images in a fixed order, the root domain, the census.
#include "ferrox/runtime/Runtime.h"

#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/ObjectInternal.h"
#include "ferrox/runtime/ReleaseQueue.h"
#include "ferrox/runtime/Threads.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

namespace ferrox {

namespace {
// How long the frame's safe point waits for other threads' script work before it leaves the
// wanted collection to the next frame, so that a long burst elsewhere never stalls a frame.
constexpr long kSafePointScriptWorkWaitMs = 50;

struct State {
    std::mutex mutex;
    bool initialized = false;
    Domain domain;
    std::deque<Image> images;
    std::vector<std::string> errors;
    std::vector<void (*)(Image&)> corlibExtensions;
    std::mutex unlistedMutex;
    std::vector<const Class*> unlisted; // guarded by unlistedMutex
};
// Never destroyed: class records must outlive every object released at exit.
State& GetState() {
    static State* state = new State;
    return *state;
}

std::vector<const Class*> UnlistedClasses() {
    State& state = GetState();
    std::lock_guard lock(state.unlistedMutex);
    return state.unlisted;
}

// Every class record: each image's classes, then the unlisted ones.
template <class F> void ForEachClass(F&& visit) {
    for (Image& image : GetState().images)
        for (const Class& cls : image.classes)
            visit(cls);
    for (const Class* cls : UnlistedClasses())
        visit(*cls);
}

Image& AddImage(State& state, const char* name) {
    Image& image = state.images.emplace_back();
    image.name = name;
    image.fileName = std::string(name) + ".dll";
    return image;
}
} // namespace

void ReportRegistrationError(std::string message) {
    GetState().errors.push_back(std::move(message));
}

bool Initialize(const char* rootDomainName, std::span<const ImageDefinition> images) {
    State& state = GetState();
    if (state.initialized)
        return false;
    MarkMainThread(AttachCurrentThread());
    Image& corlib = AddImage(state, kCorlibImageName);
    RegisterCorlibClasses(corlib);
    for (auto* registerClasses : state.corlibExtensions)
        registerClasses(corlib);
    for (const ImageDefinition& definition : images) {
        Image& image = AddImage(state, definition.name);
        if (definition.registerClasses)
            definition.registerClasses(image);
    }
    state.domain.name = rootDomainName ? rootDomainName : "";
    if (!state.errors.empty())
        return false;
    CreatePreallocatedExceptions();
    state.initialized = true;
    return true;
}

void AddCorlibRegistration(void (*registerClasses)(Image&)) {
    State& state = GetState();
    if (!registerClasses || std::find(state.corlibExtensions.begin(), state.corlibExtensions.end(),
                                      registerClasses) != state.corlibExtensions.end())
        return;
    state.corlibExtensions.push_back(registerClasses);
}

bool IsInitialized() noexcept {
    return GetState().initialized;
}

Domain* GetDomain() noexcept {
    State& state = GetState();
    return state.initialized ? &state.domain : nullptr;
}

void SetDataFolder(std::string_view folder) {
    GetState().domain.dataFolder = folder;
}
void SetConfigFolder(std::string_view folder) {
    GetState().domain.configFolder = folder;
}
void SetCommandLine(int argc, const char* const* argv) {
    auto& arguments = GetState().domain.arguments;
    arguments.clear();
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
}

Image* OpenAssembly(std::string_view fileName) noexcept {
    for (Image& image : GetState().images)
        if (image.fileName == fileName || image.name == fileName)
            return &image;
    return nullptr;
}

Image* CorlibImage() noexcept {
    State& state = GetState();
    return state.images.empty() ? nullptr : &state.images.front();
}

std::vector<Image*> Images() {
    std::vector<Image*> result;
    for (Image& image : GetState().images)
        result.push_back(&image);
    return result;
}

std::vector<std::string> RegistrationErrors() {
    return GetState().errors;
}

SafePointResult RunSafePoint() {
    SafePointResult result;
    if (!IsMainThread())
        return result;
    result.releasesRun = DrainMainThreadReleases();
    if (CollectionWanted())
        result.collected =
            detail::TryCollectCycles(kSafePointScriptWorkWaitMs, result.garbageFreed);
    return result;
}

void AddUnlistedClass(const Class* cls) {
    if (!cls)
        return;
    State& state = GetState();
    std::lock_guard lock(state.unlistedMutex);
    if (std::find(state.unlisted.begin(), state.unlisted.end(), cls) == state.unlisted.end())
        state.unlisted.push_back(cls);
}

std::string Shutdown() {
    // The calling thread's result box is kept for reuse, by no caller: it goes before the census.
    detail::DropResultBoxes();
    // The script statics go first, while every table of the run time is still there: nothing
    // then depends on the order in which the process destroys its own statics.
    ForEachClass([](const Class& cls) {
        for (const Field& field : cls.fields)
            if (field.IsStatic() && field.type.IsReference() && field.staticAddress)
                static_cast<RefBase*>(field.staticAddress)->Reset();
        cls.typeObject.Reset();
    });
    ReleasePreallocatedExceptions();
    // Destructors may post main-thread releases and those may free more; run both until done.
    for (int round = 0; round < 16; ++round) {
        const std::size_t released = DrainMainThreadReleases();
        const std::size_t freed = CollectCycles();
        if (released == 0 && freed == 0)
            break;
    }
    return CensusReport();
}

std::vector<CensusEntry> Census() {
    std::vector<CensusEntry> entries;
    ForEachClass([&](const Class& cls) {
        const std::int64_t count = cls.liveCount.load(std::memory_order_relaxed);
        if (count > 0)
            entries.push_back({&cls, count});
    });
    return entries;
}

std::string CensusReport() {
    std::vector<CensusEntry> entries = Census();
    if (entries.empty())
        return "No script objects alive.\n";
    std::int64_t total = 0;
    for (const CensusEntry& entry : entries)
        total += entry.count;
    std::string text = std::to_string(total) + " script objects alive:\n";
    for (const CensusEntry& entry : entries) {
        text += "  " + entry.cls->FullName();
        text += ": " + std::to_string(entry.count) + "\n";
    }
    return text;
}

} // namespace ferrox
