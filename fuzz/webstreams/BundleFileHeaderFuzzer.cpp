// Bundle files opened from disk on arbitrary bytes: the header, the level table, the sizes
// and the directory, then the files registered with the persistent manager. A bundle that
// opens is unloaded again, so every input starts from nothing loaded. Also the directory
// block parser on the raw bytes.
#include "AssetBundles/AssetBundle.h"
#include "AssetBundles/AssetBundleLoading.h"
#include "AssetBundles/AssetBundlesModule.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/FileUtilities.h"
#include "Player/PreloadManager.h"
#include "SerializedFileWriter.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include "FuzzSeeds.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void StartEngineOnce() {
    static EngineLogCapture silence;
    static EngineWorld world([] {
        EngineWorldOptions options;
        options.modules = {&AssetBundlesModule()};
        return options;
    }());
    silence.Clear();
}

// A file in a scratch folder of this process, removed at exit.
const std::string& BundlePath() {
    static char folder[] = "/tmp/fuzz-bundle-file-XXXXXX";
    static const std::string path = [] {
        const bool made = ::mkdtemp(folder) != nullptr;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return made ? std::string(folder) + "/fuzz.bundle" : std::string();
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        serialized_file_writer::SerializedFileWriter writer;
        const std::vector<uint8_t> file = writer.Build();
        webstream_writer::StreamOptions options;
        webstream_writer::WrittenStream stream;
        webstream_writer::WriteStream({{"CAB-seed", file}}, options, stream);
        webstream_fuzz::WriteSeed(directory, "bundle-one-file", stream.bytes);
        webstream_writer::WriteStream({{"CAB-seed", file}, {"CAB-second", file}}, options, stream);
        webstream_fuzz::WriteSeed(directory, "bundle-two-files", stream.bytes);
        options.streamVersion = 2;
        webstream_writer::WriteStream({{"BuildPlayer-seed", file}}, options, stream);
        webstream_fuzz::WriteSeed(directory, "bundle-v2", stream.bytes);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20 || BundlePath().empty())
        return 0;
    StartEngineOnce();
    std::vector<AssetBundleFileRecord> records;
    ParseAssetBundleDirectory(records, data, data + size, 64);
    WriteBytesToFile(data, size, BundlePath());
    if (AssetBundle* bundle = LoadAssetBundleFromFile(BundlePath(), 0))
        bundle->Unload(true);
    std::vector<Object*> objects;
    {
        ObjectIDMapLock lock;
        FindObjectsOfClass(ClassID_Object, &objects, false);
    }
    for (Object* object : objects)
        DeleteObjectLocked(object);
    return 0;
}
