// Reads a generated level file of about 100 MB of small objects and compares the parse with
// a plain pread of the same file in the same run.
//
//   raw_pread          pread of the whole file into memory (the reference throughput)
//   open_metadata      header and metadata (object table) only
//   read_into_objects  open + every object's read transfer into existing objects
//   read_from_memory   the same from memory blocks (no file cache, no system calls)
//   read_and_create    open + create every object through the class registry + read
//   destroy_created    destroying and freeing what read_and_create made (the unload side)
//   load_file_threaded the persistent manager's whole-file load (preallocated IDs) and the
//                      main thread's integration: collecting the queue and entering every
//                      object into the ID map (the awake calls are the objects' own work)
//   level_memory       resident size of the process around read_and_create's load, twice
//                      over (a player loads level after level), in MiB: before the load, its
//                      peak during the load, with the loaded objects alive, and after they are
//                      destroyed. The figures are the process's: run it alone, with
//                      BENCH_PERSISTENCE_REUSE_LEVEL=1 after a run that wrote the level
#include "BenchObject.h"
#include "SerializedFileWriter.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Memory/MemoryManager.h"
#include "Persistence/AwakeFromLoadQueue.h"
#include "Persistence/PersistenceModule.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Persistence/SerializedFile.h"
#include "Testing/EngineWorld.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t kTargetBytes = 100u * 1024u * 1024u;

// The persistence module with the benchmark's one class.
EngineWorldOptions BenchWorldOptions() {
    EngineWorldOptions options;
    options.modules = {&PersistenceModule()};
    options.registerClasses = [] {
        RegisterClass(ClassID_Object, -1, "Object", 0, nullptr, true);
        RegisterClass(BenchObject::kClassID, ClassID_Object, "BenchObject",
                      int(sizeof(BenchObject)), &ProduceObject<BenchObject>, false);
    };
    return options;
}

// The level is written beside the program, in its own build tree: one fixed folder under /tmp
// was shared by every tree's run, and two runs at once (two clones' CI on one machine) wrote and
// read each other's file.
std::string LevelFolder() {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program = length > 0 ? std::string(self, size_t(length)) : std::string("./x");
    return program.substr(0, program.rfind('/')) + "/bench_persistence_level";
}

// BENCH_PERSISTENCE_REUSE_LEVEL set: the level file an earlier run wrote is read again rather
// than written anew, so that level_memory sees a process that has not just held the writer's
// buffers (run the benchmark once without it first).
struct Fixture {
    EngineWorld world{BenchWorldOptions()};
    std::string folder;
    std::string path;
    size_t fileSize = 0;
    size_t objectCount = 0;

    bool ReuseWrittenLevel() {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0)
            return false;
        SerializedFile file;
        if (!file.OpenFromPath(path, ResourceImageGroup(), 7168, 2, 0, 0))
            return false;
        fileSize = static_cast<size_t>(info.st_size);
        objectCount = file.GetObjects().size();
        return objectCount != 0;
    }

    Fixture() {
        folder = LevelFolder();
        ::mkdir(folder.c_str(), 0755);
        path = folder + "/level0";
        SetCurrentDirectory(folder);
        if (std::getenv("BENCH_PERSISTENCE_REUSE_LEVEL") != nullptr && ReuseWrittenLevel())
            return;

        serialized_file_writer::SerializedFileWriter writer;
        BenchObject object;
        std::vector<uint8_t> bytes;
        size_t total = 0;
        for (int32_t pathID = 1; total < kTargetBytes; ++pathID) {
            object.m_Name = "Agent_" + std::to_string(pathID);
            object.m_Position[0] = float(pathID);
            object.m_Layer = pathID % 32;
            object.m_Values.assign(size_t(2 + pathID % 6), pathID);
            object.m_Parent.SetInstanceID(0);
            object.m_Enabled = (pathID & 1) != 0;
            WriteObjectToBytes(object, bytes, 0);
            total += bytes.size() + 20;
            writer.AddObject(pathID, BenchObject::kClassID, bytes);
            ++objectCount;
        }
        if (!writer.WriteToFile(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
        struct stat info {};
        ::stat(path.c_str(), &info);
        fileSize = static_cast<size_t>(info.st_size);
    }
};

Fixture& GetFixture() {
    // The labelled allocators are set up as the run time's start-up does on the main thread;
    // without it every allocation would go to the fallback heap of the early start-up.
    static const bool memoryReady = (MemoryManagerThreadInitialize(), true);
    static Fixture fixture;
    (void)memoryReady;
    return fixture;
}

#if TARNWICK_ALLOCATOR_MIMALLOC
[[maybe_unused]] const bool kHeapContext = (benchmark::AddCustomContext("heap", "mimalloc"), true);
#else
[[maybe_unused]] const bool kHeapContext = (benchmark::AddCustomContext("heap", "glibc"), true);
#endif

void Report(benchmark::State& state, const Fixture& fixture) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.fileSize));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(fixture.objectCount));
    state.counters["objects"] = double(fixture.objectCount);
}

void raw_pread(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    std::vector<uint8_t> buffer(fixture.fileSize);
    for (auto _ : state) {
        int fd = ::open(fixture.path.c_str(), O_RDONLY);
        size_t done = 0;
        while (done < buffer.size()) {
            ssize_t got = ::pread(fd, buffer.data() + done, buffer.size() - done, off_t(done));
            if (got <= 0)
                break;
            done += size_t(got);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    Report(state, fixture);
}

std::unique_ptr<SerializedFile> Open(const Fixture& fixture) {
    auto file = std::make_unique<SerializedFile>();
    if (!file->OpenFromPath(fixture.path, ResourceImageGroup(), 7168, 2, 0, 0))
        std::abort();
    return file;
}

void open_metadata(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Open(fixture));
    Report(state, fixture);
}

void read_into_objects(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    std::vector<BenchObject> objects(fixture.objectCount);
    for (auto _ : state) {
        std::unique_ptr<SerializedFile> file = Open(fixture);
        size_t index = 0;
        for (const ObjectEntry& entry : file->GetObjects()) {
            Object* object = &objects[index++];
            file->LoadObject(entry.pathID, 0, 1, false, nullptr, object);
        }
    }
    Report(state, fixture);
}

// The same reads from memory blocks: the difference to read_into_objects is the file cache.
void read_from_memory(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    std::vector<uint8_t> memory((fixture.fileSize / SerializedFile::kMemoryBlockSize + 1) *
                                SerializedFile::kMemoryBlockSize);
    FILE* in = std::fopen(fixture.path.c_str(), "rb");
    if (in == nullptr || std::fread(memory.data(), 1, fixture.fileSize, in) != fixture.fileSize)
        std::abort();
    std::fclose(in);
    std::vector<uint8_t*> blocks;
    for (size_t at = 0; at < memory.size(); at += SerializedFile::kMemoryBlockSize)
        blocks.push_back(memory.data() + at);
    std::vector<BenchObject> objects(fixture.objectCount);
    for (auto _ : state) {
        SerializedFile file;
        if (!file.OpenFromMemoryBlocks(blocks, fixture.fileSize, 0, 0))
            std::abort();
        size_t index = 0;
        for (const ObjectEntry& entry : file.GetObjects()) {
            Object* object = &objects[index++];
            file.LoadObject(entry.pathID, 0, 1, false, nullptr, object);
        }
    }
    Report(state, fixture);
}

void read_and_create(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    std::vector<Object*> objects(fixture.objectCount);
    for (auto _ : state) {
        std::unique_ptr<SerializedFile> file = Open(fixture);
        size_t index = 0;
        for (const ObjectEntry& entry : file->GetObjects()) {
            // Creation mode 1 with an instance ID: created and read, kept out of the ID map.
            Object* object = nullptr;
            file->LoadObject(entry.pathID, int32_t(2 * index + 2), 1, false, nullptr, object);
            objects[index++] = object;
        }
        state.PauseTiming();
        for (Object* object : objects)
            DestroyAndFreeObject(object);
        state.ResumeTiming();
    }
    Report(state, fixture);
}

// The unload side of read_and_create: destroying and freeing every created object.
void destroy_created(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    std::vector<Object*> objects(fixture.objectCount);
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::unique_ptr<SerializedFile> file = Open(fixture);
            size_t index = 0;
            for (const ObjectEntry& entry : file->GetObjects()) {
                Object* object = nullptr;
                file->LoadObject(entry.pathID, int32_t(2 * index + 2), 1, false, nullptr, object);
                objects[index++] = object;
            }
        }
        state.ResumeTiming();
        for (Object* object : objects)
            DestroyAndFreeObject(object);
    }
    Report(state, fixture);
}

// A "VmRSS:"-style line of /proc/self/status in MiB.
double StatusMiB(const char* key) {
    FILE* in = std::fopen("/proc/self/status", "r");
    if (in == nullptr)
        return 0;
    char line[256];
    double kib = 0;
    size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, in) != nullptr) {
        if (std::strncmp(line, key, keyLength) == 0) {
            kib = std::atof(line + keyLength);
            break;
        }
    }
    std::fclose(in);
    return kib / 1024.0;
}

// Starts the peak resident size (VmHWM) afresh from the current size.
void ResetPeakResident() {
    int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0)
        return;
    (void)!::write(fd, "5", 1);
    ::close(fd);
}

void level_memory(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    std::vector<Object*> objects(fixture.objectCount);
    for (int load = 1; load <= 2; ++load) {
        const std::string n = std::to_string(load);
        state.counters["load" + n + "_rss_before_MiB"] = StatusMiB("VmRSS:");
        ResetPeakResident();
        {
            std::unique_ptr<SerializedFile> file = Open(fixture);
            size_t index = 0;
            for (const ObjectEntry& entry : file->GetObjects()) {
                Object* object = nullptr;
                file->LoadObject(entry.pathID, int32_t(2 * index + 2), 1, false, nullptr, object);
                objects[index++] = object;
            }
        }
        state.counters["load" + n + "_loaded_MiB"] = StatusMiB("VmRSS:");
        state.counters["load" + n + "_peak_MiB"] = StatusMiB("VmHWM:");
        for (Object* object : objects)
            DestroyAndFreeObject(object);
        state.counters["load" + n + "_unloaded_MiB"] = StatusMiB("VmRSS:");
    }
    for (auto _ : state) {
    }
    state.counters["objects"] = double(fixture.objectCount);
}

void load_file_threaded(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    for (auto _ : state) {
        state.PauseTiming();
        CreatePersistentManager();
        state.ResumeTiming();
        GetPersistentManager()->LoadFileCompletelyThreaded("level0", nullptr, nullptr, -1, true,
                                                           nullptr);
        AwakeFromLoadQueue queue;
        GetPersistentManager()->CollectIntegratedObjects(queue);
        queue.RegisterObjectInstanceIDs();
        state.PauseTiming();
        for (int bucket = 0; bucket < AwakeFromLoadQueue::kBucketCount; ++bucket) {
            for (const AwakeFromLoadQueue::Item& item : queue.GetBucket(bucket))
                DestroyAndFreeObject(item.object);
        }
        DestroyPersistentManager();
        state.ResumeTiming();
    }
    Report(state, fixture);
}
} // namespace

BENCHMARK(raw_pread)->Unit(benchmark::kMillisecond);
BENCHMARK(open_metadata)->Unit(benchmark::kMillisecond);
BENCHMARK(read_into_objects)->Unit(benchmark::kMillisecond);
BENCHMARK(read_from_memory)->Unit(benchmark::kMillisecond);
BENCHMARK(read_and_create)->Unit(benchmark::kMillisecond);
BENCHMARK(destroy_created)->Unit(benchmark::kMillisecond);
BENCHMARK(load_file_threaded)->Unit(benchmark::kMillisecond);
BENCHMARK(level_memory)->Iterations(1);

BENCHMARK_MAIN();
