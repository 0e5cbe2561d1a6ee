// Bundles served from the bundle cache: cached-bundle loads on the preload thread and the
// cached request's walks (hit, misses, broken downloads, refusals, cancel), with downloads
// played by the scripted request stand-in and streams written by the project's stream writer.

#include "AssetBundles/AssetBundlesModule.h"
#include "AssetBundles/AsyncCachedOndraWebStream.h"
#include "AssetBundles/ScriptedWWW.h"
#include "AssetBundles/WWWCached.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Files/PathNames.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "WebStreams/BundleCache.h"
#include "WebStreams/WebStreamData.h"

#include "BundleTestSupport.h"
#include "WebStreamWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using namespace bundle_test;

class CachedBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/cached-bundle-XXXXXX";
        m_Folder = ::mkdtemp(pattern);
        m_Settings = GetBundleCacheSettings();
        GetBundleCacheSettings().libraryDirectory = AppendPathName(m_Folder, "Library");
        EngineWorldOptions options;
        options.modules = {&AssetBundlesModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_BridgeInstall = std::make_unique<ScopedServiceInstall<ScriptingBridge>>(
            ScriptingBridgeSlot(), m_Bridge);
        m_ScriptingInstall = std::make_unique<ScopedServiceInstall<AssetBundleScripting>>(
            AssetBundleScriptingSlot(), m_Scripting);
        m_BackendInstall =
            std::make_unique<ScopedServiceInstall<WWWBackend>>(WWWBackendSlot(), m_Backend);
        GetCachingManager().GetCache().WaitForScan();
    }
    void TearDown() override {
        ReleasePreloadManager();
        ShutdownWebStreams();
        m_BackendInstall.reset();
        m_ScriptingInstall.reset();
        m_BridgeInstall.reset();
        std::vector<Object*> objects;
        {
            ObjectIDMapLock lock;
            FindObjectsOfClass(ClassID_Object, &objects, false);
        }
        for (Object* object : objects)
            DeleteObjectLocked(object);
        m_World.reset();
        DestroyCachingManager();
        GetBundleCacheSettings() = m_Settings;
        DeleteFileOrDirectory(m_Folder);
    }

    // A stream of one bundle main file, as the server sends it.
    std::vector<uint8_t> BundleStream(const std::string& mainName, bool compressed,
                                      const BundleContent& content = BundleContent(),
                                      uint32_t* crc = nullptr) {
        webstream_writer::StreamOptions options;
        options.compressed = compressed;
        webstream_writer::WrittenStream stream;
        EXPECT_TRUE(webstream_writer::WriteStream({{mainName, BuildMainFile(mainName, content)}},
                                                  options, stream));
        if (crc != nullptr)
            *crc = stream.crc;
        return stream.bytes;
    }
    // Puts a bundle into the cache the way a caching download does.
    void Cache(const std::string& url, int version, const std::vector<uint8_t>& bytes) {
        auto* stream = new WebStreamData(url, version, 0);
        stream->Feed(bytes.data(), bytes.size(), true);
        stream->Join();
        EXPECT_EQ(stream->GetError(), "");
        stream->Release();
        ASSERT_TRUE(GetCachingManager().IsVersionCached(url, version));
    }
    std::string CachedFolder(const std::string& url, int version) {
        return GetCachingManager().GetCache().GetPath(BundleCache::GetFolderName(url, version));
    }
    // Drives a request the way frames do until it is done.
    void RunUntilDone(WWW& request) {
        for (int frame = 0; frame < 2000 && !request.IsDone(); ++frame) {
            PollScriptedRequests();
            PollWebStreams();
            GetPreloadManager().UpdatePreloadingSingleStep(false);
            Thread::Sleep(0.002);
        }
        ASSERT_TRUE(request.IsDone());
    }
    AsyncCachedOndraWebStream* RunCacheLoad(const std::string& url, int version, uint32_t crc) {
        AsyncCachedOndraWebStream* load = LoadCachedBundleAsync(url, version, crc);
        EXPECT_NE(load, nullptr);
        for (int frame = 0; frame < 2000 && load != nullptr && !load->IsDone(); ++frame) {
            GetPreloadManager().UpdatePreloadingSingleStep(false);
            Thread::Sleep(0.002);
        }
        return load;
    }
    int ConsoleCount(const std::string& text) {
        int count = 0;
        for (const CapturedConsoleLine& line : log.Console())
            count += line.text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    EngineLogCapture log;
    ClassIDBridge m_Bridge;
    ClassIDScripting m_Scripting;
    ScriptedWWWBackend m_Backend;
    std::string m_Folder;

private:
    BundleCacheSettings m_Settings;
    std::unique_ptr<EngineWorld> m_World;
    std::unique_ptr<ScopedServiceInstall<ScriptingBridge>> m_BridgeInstall;
    std::unique_ptr<ScopedServiceInstall<AssetBundleScripting>> m_ScriptingInstall;
    std::unique_ptr<ScopedServiceInstall<WWWBackend>> m_BackendInstall;
};

TEST_F(CachedBundleTest, CachedLoadsFindTheBundleCheckTheCrcAndRenewTheTime) {
    const std::string url = "http://host/hit.bundle";
    uint32_t crc = 0;
    Cache(url, 2, BundleStream("CAB-hit", true, BundleContent(), &crc));
    const std::string folder = CachedFolder(url, 2);
    WriteBundleInfoFile(folder, {"CAB-hit"}, 1000);

    AsyncCachedOndraWebStream* load = RunCacheLoad(url, 2, crc);
    ASSERT_TRUE(load->IsDone());
    EXPECT_EQ(load->GetError(), "");
    auto* bundle =
        dynamic_cast<AssetBundle*>(FindObjectByInstanceIDNoLock(load->GetBundleInstanceID()));
    ASSERT_NE(bundle, nullptr);
    ASSERT_NE(bundle->m_CachedFiles, nullptr);
    EXPECT_EQ(bundle->m_CachedFiles->version, 2);
    EXPECT_EQ(bundle->m_CachedFiles->names, std::vector<std::string>{"CAB-hit"});
    EXPECT_NE(bundle->LoadNamedObject("assets/helmet", ClassOf(ClassID_NamedObject)), nullptr);
    int64_t time = 0;
    ASSERT_TRUE(ReadBundleInfoFile(folder, &time, nullptr));
    EXPECT_GT(time, GetUnixTimeNow() - 100);
    load->Release();

    // A second load while the first bundle lives: already loaded; nothing of it stays open.
    AsyncCachedOndraWebStream* again = RunCacheLoad(url, 2, 0);
    EXPECT_EQ(again->GetBundleInstanceID(), 0);
    EXPECT_TRUE(again->IsAlreadyLoaded());
    EXPECT_EQ(again->GetError(), "Cannot load cached AssetBundle. A file of the same name is "
                                 "already loaded from another AssetBundle.");
    again->Release();
    bundle->Unload(true);
    EXPECT_FALSE(GetPersistentManager()->IsFileLoaded("CAB-hit"));

    // A damaged file with no checksum wanted still opens; with one, the folder goes.
    {
        // The last byte of the file: its object data, not its header.
        std::fstream file(AppendPathName(folder, "CAB-hit"),
                          std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-1, std::ios::end);
        file.put('\x7f');
    }
    AsyncCachedOndraWebStream* unchecked = RunCacheLoad(url, 2, 0);
    EXPECT_NE(unchecked->GetBundleInstanceID(), 0);
    if (auto* loaded = dynamic_cast<AssetBundle*>(
            FindObjectByInstanceIDNoLock(unchecked->GetBundleInstanceID())))
        loaded->Unload(true);
    unchecked->Release();
    AsyncCachedOndraWebStream* checked = RunCacheLoad(url, 2, crc);
    EXPECT_EQ(checked->GetBundleInstanceID(), 0);
    EXPECT_NE(checked->GetError().find("CRC Mismatch. Provided"), std::string::npos);
    EXPECT_FALSE(GetCachingManager().IsVersionCached(url, 2));
    checked->Release();

    // Missing "__info", and a file that does not open as a serialized file.
    Cache(url, 3, BundleStream("CAB-three", false));
    DeleteFileOrDirectory(AppendPathName(CachedFolder(url, 3), "__info"));
    AsyncCachedOndraWebStream* noInfo = RunCacheLoad(url, 3, 0);
    EXPECT_EQ(noInfo->GetError(), "Could not read __info file.");
    noInfo->Release();
    Cache(url, 4, BundleStream("CAB-four", false));
    WriteBytesToFile("garbage", 7, AppendPathName(CachedFolder(url, 4), "CAB-four"));
    AsyncCachedOndraWebStream* bad = RunCacheLoad(url, 4, 0);
    EXPECT_EQ(bad->GetError(), "Cannot load cached AssetBundle.");
    EXPECT_FALSE(GetPersistentManager()->IsFileLoaded("CAB-four"));
    bad->Release();
}

TEST_F(CachedBundleTest, CachedRequestWalks) {
    struct Case {
        const char* label;
        bool cachedBefore;
        WWWScript script;
        uint32_t crc;
        int expectedRequests;
        // Finished caching downloads, each followed by a load from the cache folder.
        int expectedCacheReloads;
        bool bundle;
        std::string error;
        bool cachedAfter;
    };
    auto served = [&](const std::string& name, bool compressed, const BundleContent& content) {
        WWWScript script;
        script.body = BundleStream(name, compressed, content);
        script.pieces = {7000, 1, 130000};
        return script;
    };
    BundleContent refused;
    refused.runtimeCompatibility = 0;
    std::vector<Case> cases;
    cases.push_back({"hit", true, served("CAB-a", true, {}), 0, 0, 0, true, "", true});
    cases.push_back(
        {"miss, cached then loaded", false, served("CAB-b", true, {}), 0, 1, 1, true, "", true});
    cases.push_back(
        {"miss of a stored stream", false, served("CAB-c", false, {}), 0, 1, 1, true, "", true});
    WWWScript broken = served("CAB-d", false, {});
    broken.breakAfter = broken.body.size() / 2;
    broken.error = "Connection reset";
    cases.push_back({"broken twice", false, broken, 0, 2, 0, false, "Connection reset", false});
    WWWScript missing;
    missing.error = "404 Not Found";
    cases.push_back({"not found", false, missing, 0, 1, 0, false, "404 Not Found", false});
    cases.push_back({"refused bundle", false, served("CAB-e", true, refused), 0, 1, 1, false,
                     "is not compatible with this newer version", true});
    WWWScript unopenable;
    {
        webstream_writer::WrittenStream stream;
        webstream_writer::WriteStream({{"CAB-garbage", std::vector<uint8_t>(64, 0xAB)}}, {},
                                      stream);
        unopenable.body = stream.bytes;
    }
    cases.push_back({"cached but unopenable", false, unopenable, 0, 2, 1, false, "", true});
    // The cached copy fails its checksum and goes; the download without caching fails it too,
    // and the request reports the stream's error.
    cases.push_back({"wrong checksum", false, served("CAB-f", true, {}), 0x1234, 2, 1, false,
                     "CRC Mismatch. Provided 1234", false});
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        log.Clear();
        const std::string url = "http://user:pw@host/walk" + std::to_string(i) + ".bundle";
        if (c.cachedBefore)
            Cache(url, 1, c.script.body);
        m_Backend.SetScript(url, c.script);
        auto* request = new WWWCached(url, 1, c.crc);
        RunUntilDone(*request);
        EXPECT_EQ(m_Backend.GetRequestCount(url), c.expectedRequests);
        EXPECT_EQ(ConsoleCount("starting www download: http://host/walk"), c.expectedRequests);
        EXPECT_EQ(ConsoleCount("loading from cache: http://host/walk"), c.expectedCacheReloads);
        EXPECT_EQ(ConsoleCount(":pw@"), 0);
        const char* error = request->GetError();
        if (c.error.empty()) {
            EXPECT_EQ(error, nullptr) << error;
            EXPECT_EQ(request->GetProgress(), 1.0f);
        } else {
            ASSERT_NE(error, nullptr);
            EXPECT_NE(std::string(error).find(c.error), std::string::npos) << error;
        }
        AssetBundle* bundle = request->GetAssetBundle();
        EXPECT_EQ(bundle != nullptr, c.bundle);
        if (bundle != nullptr) {
            EXPECT_NE(bundle->m_CachedFiles, nullptr);
            EXPECT_NE(bundle->LoadNamedObject("assets/helmet", ClassOf(ClassID_NamedObject)),
                      nullptr);
            bundle->Unload(true);
        }
        EXPECT_EQ(GetCachingManager().IsVersionCached(url, 1), c.cachedAfter);
        EXPECT_EQ(request->GetData(), nullptr);
        EXPECT_EQ(log.Count("WWWCached data can only be accessed using the assetBundle"), 1);
        request->Release();
        DeleteFileOrDirectory(CachedFolder(url, 1));
    }
}

TEST_F(CachedBundleTest, WithoutACacheFolderTheBundleComesFromTheDownload) {
    const std::string url = "http://host/uncached.bundle";
    WWWScript script;
    script.body = BundleStream("CAB-uncached", true);
    m_Backend.SetScript(url, script);
    GetBundleCacheSettings().libraryDirectory.clear();
    auto* request = new WWWCached(url, 0, 0);
    EXPECT_EQ(request->GetCacheLoad(), nullptr);
    ASSERT_NE(request->GetDownload(), nullptr);
    EXPECT_FALSE(request->GetDownload()->IsCaching());
    RunUntilDone(*request);
    AssetBundle* bundle = request->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->m_CachedFiles, nullptr);
    EXPECT_NE(bundle->m_StreamData, nullptr);
    bundle->Unload(true);
    request->Release();
}

TEST_F(CachedBundleTest, CancelUnloadsABundleNotYetHandedOut) {
    const std::string url = "http://host/cancel.bundle";
    Cache(url, 0, BundleStream("CAB-cancel", true));
    auto* request = new WWWCached(url, 0, 0);
    ASSERT_NE(request->GetCacheLoad(), nullptr);
    request->Cancel();
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(GetPersistentManager()->IsFileLoaded("CAB-cancel"));
    request->Release();

    auto* kept = new WWWCached(url, 0, 0);
    AssetBundle* bundle = kept->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    const int32_t id = bundle->GetInstanceID();
    kept->Cancel();
    EXPECT_EQ(FindObjectByInstanceIDNoLock(id), bundle);
    bundle->Unload(true);
    kept->Release();
}

TEST_F(CachedBundleTest, ScriptedRequestsFeedTheStreamPieceByPiece) {
    const std::string url = "http://host/pieces.bundle";
    WWWScript script;
    script.body = BundleStream("CAB-pieces", false);
    script.pieces = {10, 33, 100};
    script.declaredLength = script.body.size();
    script.responseHeaders = "HTTP/1.1 200 OK\r\n";
    m_Backend.SetScript(url, script);
    WWW* request = WWW::Create(url.c_str(), nullptr, 0, {{"A", "b"}}, false, 0, 0);
    EXPECT_EQ(m_Backend.GetLastHeaders().at("X-Ondra-Version").empty(), false);
    EXPECT_EQ(request->GetStreamData(), nullptr);
    auto* scripted = static_cast<ScriptedWWW*>(request);
    scripted->Step();
    EXPECT_EQ(request->GetPartialSize(), 10u);
    EXPECT_EQ(request->GetStreamData(), nullptr); // no complete header yet
    scripted->Step();
    scripted->Step();
    EXPECT_EQ(request->GetPartialSize(), 10u + 33u + 100u);
    ASSERT_NE(request->GetStreamData(), nullptr);
    EXPECT_GT(request->GetProgress(), 0.0f);
    EXPECT_LT(request->GetProgress(), 1.0f);
    request->BlockUntilDone();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetResponseHeaders(), "HTTP/1.1 200 OK\r\n");
    AssetBundle* bundle = request->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    bundle->Unload(true);
    request->Release();

    WWW* refused = WWW::Create(url.c_str(), nullptr, 0, {{"A", "b\r\nX: y"}}, false, 0, 0);
    static_cast<ScriptedWWW*>(refused)->BlockUntilDone();
    ASSERT_NE(refused->GetError(), nullptr);
    EXPECT_EQ(refused->GetSize(), 0u);
    refused->Release();
}

} // namespace
