// App utilities against their baselines (ratios to compare: docs/BENCHMARKS.md).
#include "Localization/PortableObject.h"
#include "Localization/Strings.h"
#include "SoundManager/AudioSourcePool.h"
#include "Storage/StorageManager.h"
#include "Storage/StorageNative.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>
#include <gettext-po.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ios>
#include <map>
#include <string>
#include <system_error>
#include <unistd.h>
#include <unordered_map>

namespace {

using namespace Vorn;

// Sets app utilities beside simpler baselines in four areas: parsing a catalogue, looking up a
// string, saving a file and advancing volume fades. Catalogue generates the translation text for
// both parsers and for the string lookup, with a smaller plain table as the lookup's rival. The
// two save benchmarks share one synced write routine, so the difference between them lies in what
// surrounds it. Files go below a folder made on first use, which main removes after the benchmarks
// have run.
std::string Catalogue(int entries) {
    Localization::PortableObjectWriter writer;
    for (int i = 0; i < entries; ++i) {
        Localization::Entry entry;
        entry.TranslatorComment = "note " + std::to_string(i);
        // Every fourth entry carries a context, so the text mixes entries with and without one.
        // IDS_KEY_1001, the key looked up below, has none, as 1001 % 4 is 1.
        if (i % 4 == 0)
            entry.Context = "ctx";
        entry.Id = "IDS_KEY_" + std::to_string(i);
        // The quotes and the line break need escaping in the catalogue format, so the readers have
        // unescaping to do as well.
        entry.String = "Translation number " + std::to_string(i) + " with \"quotes\"\nand lines";
        writer.Write(entry);
    }
    return writer.Text();
}

// This run's own folder under the temporary directory (runs at once do not share files),
// removed when the run ends.
const std::filesystem::path& RunFolder() {
    // The initialiser runs once, on the first call; later calls return the same path without
    // touching the disk.
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("bench-apputilities-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

const std::string& CatalogueFile() {
    static const std::string path = [] {
        const std::string file = RunFolder() / "bench-catalogue.po";
        // The temporary stream is closed at the end of this statement, so the text is completely
        // written before a reader opens the file.
        std::ofstream(file, std::ios::binary) << Catalogue(20000);
        return file;
    }();
    return path;
}

// Reading the file and parsing it, as both readers do.
void BM_CatalogueOurReader(benchmark::State& state) {
    const std::string& file = CatalogueFile();
    for (auto _ : state) {
        // Opening and reading stay inside the timed loop because po_file_read in the rival
        // benchmark also starts from the file name.
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        Localization::Internal::StringManager strings;
        benchmark::DoNotOptimize(strings.Load(bytes));
    }
}
BENCHMARK(BM_CatalogueOurReader)->Unit(benchmark::kMillisecond);

void BM_CatalogueLibgettextpo(benchmark::State& state) {
    const std::string& file = CatalogueFile();
    // Callbacks that drop the library's messages, so no printing gets into the measurement.
    static const po_xerror_handler quiet = {
        [](int, po_message_t, const char*, size_t, size_t, int, const char*) {},
        [](int, po_message_t, const char*, size_t, size_t, int, const char*, po_message_t,
           const char*, size_t, size_t, int, const char*) {}};
    for (auto _ : state) {
        po_file_t po = po_file_read(file.c_str(), &quiet);
        // The texts belong to the library's file object, so they are copied into a table before it
        // is freed. emplace keeps the first of two equal msgids; the context is not part of the
        // key.
        std::unordered_map<std::string, std::string> table;
        po_message_iterator_t it = po_message_iterator(po, nullptr);
        while (po_message_t message = po_next_message(it))
            table.emplace(po_message_msgid(message), po_message_msgstr(message));
        po_message_iterator_free(it);
        po_file_free(po);
        benchmark::DoNotOptimize(table.size());
    }
}
BENCHMARK(BM_CatalogueLibgettextpo)->Unit(benchmark::kMillisecond);

// Answers any requested name with the same text from memory, which lets the manager load its
// language without a file.
struct Memory final : Localization::IStreamGetter {
    std::optional<std::string> GetStream(const std::string&) override { return text; }
    std::string text;
};

void NoClasses(ferrox::Image&) {}

void BM_StringsGetString(benchmark::State& state) {
    static const ferrox::ImageDefinition images[] = {{"Bench", &NoClasses}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::Core);
    auto files = std::make_shared<Memory>();
    files->text = Catalogue(2000);
    auto manager = std::make_shared<Localization::LocalizationManager>();
    // The getter and its text have to be in place before Load, which needs a source to read from.
    manager->StreamGetter = files;
    manager->Load("en");
    Localization::Strings::SetManager(manager);
    // The key is built once outside the loop, so its construction is not counted in the lookup.
    const Localization::Text key = std::string("IDS_KEY_1001");
    for (auto _ : state)
        benchmark::DoNotOptimize(Localization::Strings::Get(key));
}
BENCHMARK(BM_StringsGetString);

void BM_BareUnorderedMap(benchmark::State& state) {
    std::unordered_map<std::string, std::string> table;
    for (int i = 0; i < 2000; ++i)
        table["IDS_KEY_" + std::to_string(i)] = "Translation number " + std::to_string(i);
    const std::string key = "IDS_KEY_1001";
    for (auto _ : state) {
        auto it = table.find(key);
        // Yields a std::string by value, so each pass pays for a copy of the text as well as for
        // the search.
        benchmark::DoNotOptimize(it == table.end() ? std::string() : it->second);
    }
}
BENCHMARK(BM_BareUnorderedMap);

// ---- save files ----

struct FsyncNative final : StorageManagerInternals::StorageNative {
    std::string GetSafeDataForKey(const std::string& key) override {
        auto it = records.find(key);
        return it == records.end() ? std::string() : it->second;
    }
    bool SetSafeDataForKey(const std::string& key, const std::string& text) override {
        records[key] = text;
        return true;
    }
    void DeleteSafeDataForKey(const std::string& key) override { records.erase(key); }
    int WriteDataToFile(const std::string& path, const void* data, int size) override {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_SYNC, 0666);
        if (fd < 0)
            return -1;
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        const bool ok = ::fsync(fd) == 0;
        // close comes first in the condition, so the descriptor is released even when fsync
        // failed. The result is the byte count from write, which may be less than size, or -1 when
        // opening, writing, syncing or closing fails.
        return ::close(fd) == 0 && ok ? static_cast<int>(written) : -1;
    }
    std::map<std::string, std::string> records;
};

const std::string& SaveFolder() {
    static const std::string folder = [] {
        // Lies inside the run's folder, so the cleanup in main takes it away too.
        const std::string path = RunFolder() / "bench-save/Documents";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void BM_SaveWriteAndRead(benchmark::State& state) {
    FsyncNative native;
    // Declared after native, so it is destroyed first, while the object it installed still exists.
    ScopedServiceInstall<StorageManagerInternals::StorageNative> installed(
        StorageManagerInternals::StorageNativeSlot(), native);
    const Bytes data(static_cast<size_t>(state.range(0)), 7);
    const std::string path = SaveFolder() + "/history.dat";
    for (auto _ : state) {
        StorageManager::WriteToLocation(path, data);
        benchmark::DoNotOptimize(StorageManager::ReadFromLocation(path));
    }
}
BENCHMARK(BM_SaveWriteAndRead)->Arg(4096)->Arg(65536)->Unit(benchmark::kMicrosecond);

void BM_PlainFsyncWriteAndRead(benchmark::State& state) {
    FsyncNative native;
    const std::string data(static_cast<size_t>(state.range(0)), 7);
    const std::string path = SaveFolder() + "/plain.dat";
    for (auto _ : state) {
        // Calls the same synced write directly, without the storage manager. The 4096 and 65536
        // byte sizes match the other benchmark, and so does the fill value 7.
        native.WriteDataToFile(path, data.data(), static_cast<int>(data.size()));
        std::ifstream in(path, std::ios::binary);
        const std::string back((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(back.size());
    }
}
BENCHMARK(BM_PlainFsyncWriteAndRead)->Arg(4096)->Arg(65536)->Unit(benchmark::kMicrosecond);

// ---- the sound pump ----

struct Books final : SoundManager::SourceBookkeeping {
    void OnPlay(SoundManager::AudioSourceWrapper&) override {}
    void OnPause(SoundManager::AudioSourceWrapper&) override {}
    void OnStop(SoundManager::AudioSourceWrapper&) override {}
    float GetGlobalVolume(SoundManager::AudioType) const override { return 0.5f; }
};

struct Owner final : SoundManager::IAudioSourceOwner {
    void OnAudioSourceRevoked() override {}
    SoundManager::AudioType type() const override { return SoundManager::AudioType::Sound; }
};

// One frame: 64 sources fading (a fade long enough never to end while measured).
void BM_PumpWith64Fades(benchmark::State& state) {
    float now = 0;
    // The pump reads its time through a reference to the local variable, so advancing now moves
    // the clock. The instance is cleared at the end of the function, before that variable goes
    // away.
    SoundManager::UpdatePump::SetInstance(
        std::make_unique<SoundManager::UpdatePump>([&now] { return now; }));
    Books books;
    auto owner = std::make_shared<Owner>();
    SoundManager::AudioSourcePool pool(64, "bench", books);
    for (int i = 0; i < 64; ++i)
        pool.GetNextAudioSource(owner)->Play(1e9f);
    for (auto _ : state) {
        now += 0.016f;
        SoundManager::UpdatePump::Instance().Update();
    }
    SoundManager::UpdatePump::SetInstance(nullptr);
}
BENCHMARK(BM_PumpWith64Fades);

void BM_PlainLoop64Fades(benchmark::State& state) {
    struct Fade {
        // The fade time equals the 1e9 passed to Play above. After 1,000 frames now is about 16
        // and progress about 0.000000016, so the clamp to 1 is evaluated but does not take effect.
        float start = 0, from = 0, to = 1, time = 1e9f, level = 0, volume = 0;
    };
    std::vector<Fade> fades(64);
    float now = 0;
    for (auto _ : state) {
        now += 0.016f;
        for (Fade& fade : fades) {
            const float progress = (now - fade.start) / fade.time;
            fade.level = fade.from + (fade.to - fade.from) * std::min(progress, 1.0f);
            fade.volume = fade.level * 0.5f;
        }
        // Makes the array count as used, so the compiler cannot drop the stores to level and
        // volume.
        benchmark::DoNotOptimize(fades.data());
    }
}
BENCHMARK(BM_PlainLoop64Fades);

} // namespace

// Written out instead of using BENCHMARK_MAIN because the run's folder has to be removed after the
// last benchmark. The early return needs no cleanup, as no benchmark has run and the folder is not
// made yet.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    // This overload reports failure through the error code instead of throwing, so a failed
    // cleanup does not change the exit status. If no benchmark used the folder, this call creates
    // it and removes it straight away.
    std::filesystem::remove_all(RunFolder(), ignored);
    return 0;
}
