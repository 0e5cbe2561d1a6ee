// The engine-facing bundle pieces on the booted engine: the device's bundle folders, the shipped
// folder per platform, the bundle cache's request operation and its failures.
#include "AssetBundles/AssetBundle.h"
#include "AssetBundles/CurlWWW.h"
#include "AssetBundles/LocalRepository.h"
#include "AssetBundles/OndraCache.h"
#include "AssetBundles/OnlineRepository.h"
#include "AssetBundles/RealBundle.h"
#include "Core/BaseObject/Object.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/TextAsset.h"
#include "Foundation/Async/AOps/Operation.h"
#include "Persistence/SerializeUtility.h"
#include "Serialize/TransferFlags.h"
#include "SerializedFileWriter.h"
#include "WebStreamWriter.h"
#include "WebStreams/BundleCache.h"
#include "WebStreams/WebStreamData.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Resources/TextAsset.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

// The image is a function-local static: it is built on the first call, and every later call
// returns the same object, so the reference stays good for the rest of the process.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"AssetBundlesEngineTests",
                                          [](ferrox::Image& image) {
                                              Vorn::AOps::RegisterAOpsClasses(image);
                                              Vorn::AssetBundles::RegisterAssetBundlesClasses(
                                                  image);
                                          },
                                          nullptr};
    return image;
}

namespace Vorn::AssetBundles::Tests {
namespace {

// Steps the started routines once a frame, as the engine's scheduler does.
class SteppedStarter final : public AOps::Coroutines::ICoroutineStarter {
public:
    // The returned object is the enumerator itself, so whoever holds the result of a start holds
    // the routine.
    ferrox::Ref<System::Object>
    StartCoroutine(const ferrox::Ref<System::Object>& enumerator) override {
        // The cast is unchecked: callers must pass an object that really is an Iterator, not just
        // some enumerator.
        auto* iterator = static_cast<System::Collections::Iterator*>(enumerator.Get());
        // The reference is stored before the first step and is not dropped when the routine ends,
        // so the list keeps each routine alive until the starter goes.
        _routines.emplace_back(iterator);
        if (firstStepAtOnce)
            iterator->MoveNext(); // the first step runs at once
        return enumerator;
    }
    // Does nothing: a routine passed here stays in the list and goes on being stepped until it
    // ends by itself.
    void StopCoroutine(const ferrox::Ref<System::Object>&) override {}
    // With true a routine has already run up to its first yield when StartCoroutine returns. With
    // false it has not run at all until the next Step, which lets a test act on an operation in
    // between.
    bool firstStepAtOnce = true;
    // One call stands for one frame: each unfinished routine gets one MoveNext, in the order in
    // which they were started. Finished ones are passed over, so further calls are harmless to
    // them.
    void Step() {
        for (auto& routine : _routines)
            if (!routine->IsFinished())
                routine->MoveNext();
    }

private:
    std::vector<ferrox::Ref<System::Collections::Iterator>> _routines;
};

std::string Message(const AOps::Error& error) {
    return error == nullptr ? std::string("<none>") : ferrox::ExceptionMessage(error.Get());
}
// Gives the bare class name, such as "IOException". Raised, used elsewhere in these tests, gives
// the full name with the message, as in "System.Exception: ...", so the two are not
// interchangeable.
std::string ClassName(const AOps::Error& error) {
    return error == nullptr ? std::string("<none>") : std::string(error->GetClass()->name);
}

// A bundle that records its unload.
class RecordingBundle final : public IBundle {
public:
    // The count lives with the test, not in the bundle, so it can still be read after the
    // operation holding the bundle has dropped it. The counter must outlive the bundle.
    explicit RecordingBundle(int& unloads) : _unloads(unloads) {}
    bool Contains(const std::string&) override { return false; }
    ferrox::ObjectRef Load(const std::string&, const ferrox::Class*) override { return {}; }
    std::vector<ferrox::ObjectRef> LoadAll(const ferrox::Class*) override { return {}; }
    Ptr<AssetLoad> LoadAsync(const std::string&, const ferrox::Class*) override { return {}; }
    void Unload() override { ++_unloads; }

private:
    int& _unloads;
};

// Gives each test its own folder, its own coroutine starter and the bundle cache settings it
// found, and puts the shared settings back afterwards. Tests that use the engine cache call
// UseCacheIn first, so that the cache lies in that folder.
class EngineBundlesTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The process id and the test name make the folder unique, for example
        // vorn_bundles_4711_CacheListsAndDeletesOnlyBundleFiles, so test processes running side by
        // side do not share files.
        _root = fs::temp_directory_path() /
                ("vorn_bundles_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run with the same process id would otherwise bring its files
        // into this test. Removing a path that does not exist is no error.
        fs::remove_all(_root);
        // This is a copy. The settings are shared by the whole process, and UseCacheIn changes
        // them in place.
        _keptCacheSettings = GetBundleCacheSettings();
    }
    void TearDown() override {
        // The manager goes first, so none that was opened on this test's folder is left when the
        // settings return to their old values and the folder is deleted.
        DestroyCachingManager();
        GetBundleCacheSettings() = _keptCacheSettings;
        fs::remove_all(_root);
        EngineApiTest::TearDown();
    }
    // The engine cache below the test's own folder, opened afresh.
    void UseCacheIn(const fs::path& library) {
        // The directory is set before the manager is dropped, so the manager opened next finds the
        // new one.
        GetBundleCacheSettings().libraryDirectory = library.string();
        DestroyCachingManager();
    }
    // Replaces a file that already exists. The stream is a temporary that closes at the end of its
    // statement, so the bytes can be read by others as soon as this returns. Binary mode keeps
    // them unchanged.
    void Write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Repositories made here in one test share one folder, so files written for one are seen by
    // another. The order of the arguments differs from the constructor's, which takes the www
    // factory before the lookup of expected files. Both lookups and the www factory may be left
    // null by tests that do not need them.
    std::shared_ptr<LocalRepository> Local(ExpectedBundleFileLookup expected = nullptr,
                                           WWWLoadFromCacheOrDownloadFactory www = nullptr,
                                           BundleVersionLookup versionOf = nullptr) {
        return std::make_shared<LocalRepository>((_root / "cache" / "AssetBundles").string(),
                                                 std::move(www), MakeRealBundleFactory(_starter),
                                                 std::move(expected), std::move(versionOf));
    }
    // Frames until the operation ends: each waits for the bundle cache's scan and for the
    // streams whose data has all come, so the course does not depend on the machine's speed.
    void RunUntilFinished(const Ptr<AOps::IOperation>& operation) {
        // Two limits apply: at most 20000 frames, and a deadline of 30 seconds that is set anew
        // for the waits of each frame.
        for (int frame = 0; frame < 20000 && !operation->isFinished(); ++frame) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            AwaitBundleCacheScan(deadline);
            PollCurlRequests();
            AwaitReceivedWebStreams(deadline);
            // The engine's frame runs before the routines are stepped, so a routine sees the state
            // this frame has produced.
            Frame();
            _starter->Step();
            if (!operation->isFinished())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion in a helper leaves only the helper. The calling test goes on, which is
        // why callers check the error or the result again before they use it.
        ASSERT_TRUE(operation->isFinished());
    }
    fs::path _root;
    BundleCacheSettings _keptCacheSettings;
    // Shared with the bundle factories and operations a test creates. Their routines advance only
    // when the test steps this starter, directly or through RunUntilFinished.
    std::shared_ptr<SteppedStarter> _starter = std::make_shared<SteppedStarter>();
};

TEST_F(EngineBundlesTest, CheckTellsBundlesByTheirFirstEightBytes) {
    auto local = Local();
    EXPECT_TRUE(fs::is_directory(_root / "cache" / "AssetBundles")); // made with its parents
    const fs::path folder = local->path();
    // The sizes matter as much as the contents: 8 + 12 = 20 bytes for the web file, exactly the 8
    // signature bytes for the raw one, and only 5 bytes for the short one, which cannot hold a
    // whole signature.
    Write(folder / "web.ondra3d", "OndraWeb" + std::string(12, 'x'));
    Write(folder / "raw.ondra3d", "OndraRaw");
    Write(folder / "short.ondra3d", "Ondra");
    Write(folder / "other.ondra3d", "Something else entirely");
    Write(folder / "sub" / "nested.ondra3d", "OndraRaw1");

    // For a name that raises, state and size are left empty and are not compared.
    struct Case {
        const char* name;
        LocalBundleState state;
        std::optional<std::int64_t> size;
        const char* raised; // "" when it answers
    };
    const std::string full = folder.string();
    // A missing file is an answer, Absent without a size, while a file with another beginning is
    // an error. Names are refused for their form alone: a parent or "." segment, an absolute path,
    // a backslash or an empty name raises even where a matching file exists, as with
    // "./raw.ondra3d" and the backslash form of the nested file.
    const Case cases[] = {
        {"missing.ondra3d", LocalBundleState::Absent, std::nullopt, ""},
        {"web.ondra3d", LocalBundleState::RequiresCaching, 20, ""},
        {"raw.ondra3d", LocalBundleState::Ready, 8, ""},
        {"sub/nested.ondra3d", LocalBundleState::Ready, 9, ""},
        {"short.ondra3d", {}, {}, "NotSupportedException"},
        {"other.ondra3d", {}, {}, "NotSupportedException"},
        {"../raw.ondra3d", {}, {}, "ArgumentException"},
        {"sub/../../x", {}, {}, "ArgumentException"},
        {"/etc/passwd", {}, {}, "ArgumentException"},
        {"sub\\nested.ondra3d", {}, {}, "ArgumentException"},
        {"", {}, {}, "ArgumentException"},
        {"./raw.ondra3d", {}, {}, "ArgumentException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr<ILocalCheckResult> result;
        // Capture hands the raised error back as a value. If Check raises, the assignment does not
        // happen and result stays null.
        const AOps::Error error = AOps::Capture([&] { result = local->Check(c.name); });
        // Looks at the first character, which is the terminating zero for "" and anything else for
        // a class name.
        if (*c.raised) {
            EXPECT_EQ(ClassName(error), c.raised);
            // The text is compared only for this class. It holds the full path, built from the
            // repository's folder and the name as given.
            if (std::string(c.raised) == "NotSupportedException") {
                EXPECT_EQ(Message(error),
                          "File " + full + "/" + c.name + " is not detected as asset bundle");
            }
            // There is no result to look at after an error, so the checks below must be skipped.
            continue;
        }
        // Fatal on purpose: going on after an unexpected error would dereference a null result.
        ASSERT_FALSE(error) << Message(error);
        EXPECT_EQ(result->localBundleState(), c.state);
        EXPECT_EQ(result->localBundleSize(), c.size);
    }
}

TEST_F(EngineBundlesTest, AFileUnlikeItsIndexEntryIsRefusedAndKept) {
    // The digest is the well-known SHA-256 test value for "abc". The lambda writes the file first
    // and then yields its path, so the file exists before it is hashed.
    EXPECT_EQ(Sha256OfFile([&] {
                  Write(_root / "abc", "abc");
                  return (_root / "abc").string();
              }()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string content = "OndraRaw-payload";
    std::map<std::string, ExpectedBundleFile> index;
    // The index is captured by reference, so one repository sees each change the loop makes below.
    // A name without an entry gives nullopt, meaning nothing is known about that file.
    auto local = Local([&index](const std::string& name) -> std::optional<ExpectedBundleFile> {
        auto it = index.find(name);
        if (it == index.end())
            return std::nullopt;
        return it->second;
    });
    const fs::path file = fs::path(local->path()) / "a.ondra3d";
    Write(file, content);
    const std::string good = Sha256OfFile(file.string());
    struct Case {
        ExpectedBundleFile expected;
        const char* raised;
    };
    // The content is 16 bytes long, so size + 1 gives "has 16 bytes, expected 17" although the
    // digest is right. A digest that differs is refused although the size is right. A part left as
    // nullopt is not checked, and with both left out the file passes. The last case shows that the
    // digest may be written in upper case.
    const Case cases[] = {
        {{std::int64_t(content.size()), good}, ""},
        {{std::nullopt, std::nullopt}, ""},
        {{std::int64_t(content.size()), std::string(64, '0')}, "does not match its SHA-256"},
        {{std::int64_t(content.size() + 1), good}, "has 16 bytes, expected 17"},
        {{std::nullopt,
          [&] {
              std::string upper = good;
              // toupper takes its argument as an unsigned char value; a negative char would be
              // undefined behaviour.
              for (char& c : upper)
                  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
              return upper;
          }()},
         ""},
    };
    for (const Case& c : cases) {
        index["a.ondra3d"] = c.expected;
        Ptr<ILocalCheckResult> result;
        const AOps::Error error = AOps::Capture([&] { result = local->Check("a.ondra3d"); });
        if (*c.raised) {
            EXPECT_EQ(ClassName(error), "IOException");
            // Only a part of the message is compared, so the rest of its wording is left open.
            EXPECT_NE(Message(error).find(c.raised), std::string::npos) << Message(error);
        } else {
            ASSERT_FALSE(error) << Message(error);
            EXPECT_EQ(result->localBundleState(), LocalBundleState::Ready);
        }
        // Holds for both outcomes: a refused file must still be on disk after the check.
        EXPECT_TRUE(fs::exists(file));
    }
}

TEST_F(EngineBundlesTest, CacheListsAndDeletesOnlyBundleFiles) {
    auto local = Local();
    const fs::path folder = local->path();
    // The names probe the edges of the suffix rule: "ondra3d" lacks the dot, and "x.ondra3d.part"
    // has the suffix only in the middle. "b" is written before "a" so that the expected list shows
    // sorting rather than the order of creation.
    for (const char* name : {"b.ondra3d", "a.ondra3d", "notes.txt", "ondra3d", "x.ondra3d.part"})
        Write(folder / name, "OndraRaw");
    Write(folder / "sub" / "c.ondra3d", "OndraRaw");
    // The file in "sub" is missing from the list: only the folder's own files count, not those
    // below it.
    EXPECT_EQ(local->cachedFileNames(), (std::vector<std::string>{"a.ondra3d", "b.ondra3d"}));
    local->DeleteCachedFiles({"a.ondra3d"});
    EXPECT_FALSE(fs::exists(folder / "a.ondra3d"));
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this class name. The message after it is left open.
    EXPECT_EQ(Raised([&] {
                  local->DeleteCachedFiles({"../outside"});
              }).rfind("System.ArgumentException", 0),
              0u);
    EXPECT_EQ(Raised([&] { local->Decompress("b.ondra3d"); }),
              "System.NotImplementedException: LocalRepository doesn't support decompression into "
              "local file");
    // The file is there but is no bundle, so this reaches the loading error and not the one for a
    // missing file.
    Write(folder / "junk.ondra3d", "not a bundle at all");
    EXPECT_EQ(Raised([&] { local->Load("junk.ondra3d"); }),
              "System.Exception: Couldn't load uncompressed bundle junk.ondra3d");
}

TEST_F(EngineBundlesTest, CachingGoesThroughTheEngineCacheAtTheBundlesVersion) {
    int unloads = 0;
    std::vector<std::pair<std::string, std::int32_t>> asked;
    AOps::Error failure;
    // Stands in for the engine's cached download: it notes the URL and version and returns an
    // operation that has already ended. The variable failure is captured by reference, so setting
    // it later decides how the next call ends, with a RecordingBundle or with that error and no
    // bundle.
    auto www = [&](const std::string& url, std::int32_t version) -> Ptr<LoadOperation> {
        asked.emplace_back(url, version);
        return AOps::Operation::ConstantFunc<Ptr<IProgress>, Ptr<IBundle>>(
            std::make_shared<PresetProgress>(1.0f),
            failure ? nullptr : std::make_shared<RecordingBundle>(unloads), failure);
    };
    // Only "v.ondra3d" has a version, 0x1234; other names get 0. The two values show below that
    // the lookup's answer reaches the download.
    auto local = Local(nullptr, www,
                       [](const std::string& name) { return name == "v.ondra3d" ? 0x1234 : 0; });
    Ptr<CacheOperation> cached = local->Cache("v.ondra3d");
    EXPECT_TRUE(cached->isFinished());
    EXPECT_FALSE(cached->exception());
    EXPECT_EQ(unloads, 1); // nothing stays loaded
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair("file://" + local->path() + "/v.ondra3d", 0x1234));

    // With a failure set there is no bundle to unload, so the count below must stay at 1 while the
    // error reaches the cache operation unchanged.
    failure = ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(), "no room");
    Ptr<CacheOperation> failed = local->Cache("w.ondra3d");
    EXPECT_EQ(Message(failed->exception()), "no room");
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(asked[1].second, 0);

    OndraCache cache(www, [](const std::string&) { return 77; });
    failure = nullptr;
    (void)cache.Load("z.ondra3d");
    EXPECT_EQ(asked.back(), std::make_pair(std::string("file://z.ondra3d"), 77));
    EXPECT_FALSE(cache.Check("z.ondra3d"));
}

TEST_F(EngineBundlesTest, TheShippedFolderDependsOnThePlatform) {
    struct Case {
        std::int32_t platform;
        const char* folder;
        const char* raised;
    };
    // Platform 8 adds "Raw" to the data path, 1 adds a further "Data" before "StreamingAssets",
    // and 0, 2 and 7 add "StreamingAssets" alone. The others raise, and a number without a known
    // name, such as 99, appears in the message as it is.
    const Case cases[] = {
        {8, "/app/Data/Raw/AssetBundles", ""},
        {0, "/app/Data/StreamingAssets/AssetBundles", ""},
        {7, "/app/Data/StreamingAssets/AssetBundles", ""},
        {2, "/app/Data/StreamingAssets/AssetBundles", ""},
        {1, "/app/Data/Data/StreamingAssets/AssetBundles", ""},
        {11, "",
         "System.NotSupportedException: LocalStreamingAssetsRepository doesn't work on "
         "Android, please use an Androis-specific IStreamingAssets implementation"},
        {3, "",
         "System.NotSupportedException: LocalStreamingAssetsRepository doesn't support "
         "OSXWebPlayer"},
        {13, "",
         "System.NotSupportedException: LocalStreamingAssetsRepository doesn't support "
         "LinuxPlayer"},
        {99, "", "System.NotSupportedException: LocalStreamingAssetsRepository doesn't support 99"},
    };
    for (const Case& c : cases) {
        std::string folder;
        // The trailing slashes of "AssetBundles//" must be gone from the answer. When FolderFor
        // raises, folder is not assigned and stays empty, which is what the raising cases expect.
        EXPECT_EQ(Raised([&] {
                      folder = LocalStreamingAssetsRepository::FolderFor(c.platform, "/app/Data",
                                                                         "AssetBundles//");
                  }),
                  c.raised);
        EXPECT_EQ(folder, c.folder);
    }

    int made = 0;
    // Counts its calls, which shows whether a repository was asked for at all.
    auto factory = [&](const std::string& folder) -> Ptr<ILocalRepository> {
        ++made;
        return std::make_shared<LocalRepository>(folder, nullptr, nullptr);
    };
    // No shipped folder: every bundle is absent and nothing is created.
    LocalStreamingAssetsRepository none(8, (_root / "app").string(), "AssetBundles", factory);
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(fs::exists(_root / "app"));
    EXPECT_EQ(none.CheckReady("a.ondra3d")->localBundleState(), LocalBundleState::Absent);

    Write(_root / "app" / "Raw" / "AssetBundles" / "a.ondra3d", "OndraRaw+");
    // The folder is looked for when the object is constructed, so a new one is needed now that the
    // file exists. On platform 8 it is app/Raw/AssetBundles, where the file was just written.
    LocalStreamingAssetsRepository shipped(8, (_root / "app").string(), "AssetBundles", factory);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(shipped.CheckReady("a.ondra3d")->localBundleState(), LocalBundleState::Ready);
    // The check has ended by the time it is returned, so no frames are run. The size is the 9
    // bytes of "OndraRaw+".
    auto compressed = shipped.CheckCompressed("a.ondra3d");
    ASSERT_TRUE(compressed->isFinished());
    EXPECT_EQ(compressed->result()->localBundleSize(), 9);
    EXPECT_EQ(Raised([&] { shipped.Decompress("a.ondra3d", "/tmp"); }),
              "System.NotSupportedException: Local decompression is not supported");
}

TEST_F(EngineBundlesTest, UrlsAreFixedForTheHostsSeparators) {
    struct Case {
        const char* url;
        bool backslashHost;
        const char* fixed;
    };
    const Case cases[] = {
        {"file:///a\\b/c.ondra3d", false, "file:///a/b/c.ondra3d"},
        {"http://h/a\\b", false, "http://h/a/b"},
        {"FILE://C:/x/y", true, "file://C:\\x\\y#FILE://C:/x/y"},
        {"file://C:\\x/y", true, "file://C:\\x\\y#file://C:/x/y"},
        {"http://h/a\\b", true, "http://h/a/b"},
        {"", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WWWLoadFromCacheOrDownload::FixUrlToSupportWWW(c.url, c.backslashHost), c.fixed)
            << c.url;
    // Without the second argument the function goes by the host it runs on, and the expected value
    // is that of a host with forward slashes.
    EXPECT_EQ(WWWLoadFromCacheOrDownload::FixUrlToSupportWWW("file://a\\b"), "file://a/b");
    OnlineRepository online(nullptr, nullptr);
    EXPECT_EQ(Raised([&] { online.DownloadToOndraCache("https://h/a.ondra3d"); }),
              "System.NotImplementedException: Downloading to Ondra cache is not supported.");
    // Backslashes turn into slashes and letters into lower case, the form in which the container
    // entries below are named.
    EXPECT_EQ(RealBundle::NormalizeAssetName("Art\\Icons/Big.PNG"), "art/icons/big.png");
}

TEST_F(EngineBundlesTest, AMissingFileFailsTheEngineRequestAndACancelEndsOnTheNextFrame) {
    // The file is not created, so the transfer itself has to fail.
    const std::string url = "file://" + (_root / "missing.ondra3d").string();
    auto operation =
        WWWLoadFromCacheOrDownload::Start(url, 0, _starter, MakeRealBundleFactory(_starter));
    int calls = 0;
    operation->add_finished([&calls] { ++calls; });
    EXPECT_FALSE(operation->wasCachedAlready());
    // Drives the frames by hand, with at most 2000 rounds of at least 2 ms, so a request that does
    // not end fails the test after some seconds instead of hanging it.
    for (int frame = 0; frame < 2000 && !operation->isFinished(); ++frame) {
        // The device's platform layer polls the transfers each frame; the test platform does not.
        PollWebStreams();
        PollCurlRequests();
        Frame();
        _starter->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(operation->isFinished());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ClassName(operation->exception()), "OndraException");
    // Only the beginning is compared, since what follows is the transfer's own error text.
    EXPECT_EQ(Message(operation->exception())
                  .rfind("Failed to WWW asset bundle " + url + " with error ", 0),
              0u)
        << Message(operation->exception());
    EXPECT_EQ(operation->result(), nullptr);
    EXPECT_EQ(operation->progress()->fraction(), 0.0f);
    operation->add_finished([&calls] { ++calls; }); // at once
    EXPECT_EQ(calls, 2);

    auto cancelled =
        WWWLoadFromCacheOrDownload::Start(url, 0, _starter, MakeRealBundleFactory(_starter));
    int cancelCalls = 0;
    // Kept in a variable because removing a handler needs the same callback that was added; an
    // equal lambda written a second time would be another one.
    AOps::Callback removed([] { FAIL() << "a removed handler ran"; });
    cancelled->add_finished(removed);
    cancelled->add_finished([&cancelCalls] { ++cancelCalls; });
    cancelled->remove_finished(removed);
    // Cancel does not end this operation inside the call: its routine notices on the next step.
    // The handler therefore runs during Step, and the checks on both sides of that step pin the
    // order.
    cancelled->Cancel();
    EXPECT_FALSE(cancelled->isFinished());
    EXPECT_EQ(cancelled->progress()->fraction(), 0.0f);
    _starter->Step();
    EXPECT_TRUE(cancelled->isFinished());
    EXPECT_EQ(cancelCalls, 1);
    EXPECT_EQ(ClassName(cancelled->exception()), "OperationCanceledException");
    // Cancelling an operation that has ended must change nothing, so the handler's count stays at
    // 1.
    cancelled->Cancel();
    _starter->Step();
    EXPECT_EQ(cancelCalls, 1);
}

// A bundle file (stored, or compressed as downloads are): one main file holding just its bundle
// object.
std::vector<uint8_t> EmptyBundleFile(const std::string& mainName, bool compressed = false) {
    auto* bundle = CreateObjectOfClass<::AssetBundle>(::AssetBundle::kClassID);
    std::vector<uint8_t> object;
    WriteObjectToBytes(*bundle, object, kTransferReadWriteFromSerializedFile);
    serialized_file_writer::SerializedFileWriter file;
    file.AddObject(1, ::AssetBundle::kClassID, std::move(object));
    webstream_writer::StreamOptions options;
    options.compressed = compressed;
    webstream_writer::WrittenStream stream;
    // A fatal assertion cannot be used in a function that returns a value, so a failed write is
    // recorded here and the function still returns.
    EXPECT_TRUE(
        webstream_writer::WriteStream({{"CAB-" + mainName, file.Build()}}, options, stream));
    return stream.bytes;
}

TEST_F(EngineBundlesTest, ABundleIsCachedOnceAndThenServedFromTheCacheAlone) {
    UseCacheIn(_root / "Library");
    const std::vector<uint8_t> bytes = EmptyBundleFile("held");
    const fs::path file = _root / "dl" / "held.ondra3d";
    Write(file, std::string(bytes.begin(), bytes.end()));
    const std::string url = "file://" + file.string();
    const auto factory =
        MakeWWWLoadFromCacheOrDownloadFactory(_starter, MakeRealBundleFactory(_starter));
    // Check takes a bare name, so the cache tries it in each folder it was given. Only the last
    // one, "dl", leads to the URL under which the bundle is stored.
    OndraCache cache(factory, nullptr,
                     {"", (_root / "elsewhere").string(), (_root / "dl").string()});
    OndraCache byNameOnly(factory);
    EXPECT_FALSE(cache.Check("held.ondra3d"));

    auto first =
        WWWLoadFromCacheOrDownload::Start(url, 0, _starter, MakeRealBundleFactory(_starter));
    RunUntilFinished(first);
    EXPECT_FALSE(first->wasCachedAlready());
    EXPECT_EQ(Message(first->exception()), "<none>");
    ASSERT_NE(first->result(), nullptr);
    EXPECT_EQ(first->progress()->fraction(), 0.0f); // the request is gone
    first->result()->Unload();
    // Found again by the file name, as the operations factory asks for it: the entry is keyed by
    // the whole URL, so through the folder it was cached from.
    EXPECT_TRUE(cache.Check("held.ondra3d"));
    EXPECT_FALSE(byNameOnly.Check("held.ondra3d"));
    EXPECT_FALSE(cache.Check("other.ondra3d"));

    // With the source file gone, a load of the same URL can succeed only from the cache.
    fs::remove(file);
    // The cast reaches url() and wasCachedAlready(), which the general load operation does not
    // offer here. It yields null if the cache returned another kind of operation.
    auto again = std::dynamic_pointer_cast<WWWLoadFromCacheOrDownload>(cache.Load("held.ondra3d"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->url(), url);
    RunUntilFinished(again);
    EXPECT_TRUE(again->wasCachedAlready());
    EXPECT_EQ(Message(again->exception()), "<none>");
    ASSERT_NE(again->result(), nullptr);
    again->result()->Unload();

    // A cache that cannot store the bundle: it is loaded, unloaded, and the request fails.
    Write(_root / "not-a-folder", "a file");
    // The library path is now a plain file, so no cache folders can be made below it.
    UseCacheIn(_root / "not-a-folder");
    // The source is readable and holds a proper bundle, so the failure can come only from storing
    // it.
    const fs::path other = _root / "dl" / "other.ondra3d";
    Write(other, std::string(bytes.begin(), bytes.end()));
    const std::string otherUrl = "file://" + other.string();
    auto refused =
        WWWLoadFromCacheOrDownload::Start(otherUrl, 0, _starter, MakeRealBundleFactory(_starter));
    RunUntilFinished(refused);
    EXPECT_EQ(ClassName(refused->exception()), "OndraException");
    EXPECT_EQ(Message(refused->exception()), "Failed to cache asset bundle " + otherUrl);
    // The inner error is read through this pointer next, so a missing error must stop the test
    // here.
    ASSERT_NE(refused->exception(), nullptr);
    EXPECT_EQ(ClassName(ferrox::corlib::GetInnerException(refused->exception().Get())),
              "IOException");
    EXPECT_EQ(refused->result(), nullptr);
}

TEST_F(EngineBundlesTest, ADownloadedCompressedBundleIsCachedAndThenLoadedFromTheEngineCache) {
    UseCacheIn(_root / "Library");
    const auto www =
        MakeWWWLoadFromCacheOrDownloadFactory(_starter, MakeRealBundleFactory(_starter));
    // Its Cache operation goes through the same www factory as the OndraCache below, so both work
    // on one engine cache.
    std::shared_ptr<LocalRepository> local = Local(nullptr, www);
    const std::vector<uint8_t> bytes = EmptyBundleFile("packed", true);
    Write(fs::path(local->path()) / "packed.ondra3d", std::string(bytes.begin(), bytes.end()));
    // No shipped folder exists under "app", so there is no repository to make here.
    auto none = [](const std::string&) -> Ptr<ILocalRepository> { return nullptr; };
    // The OndraCache gets the local repository's folder so that a bare name leads to the same file
    // URL under which the repository caches it. Without that folder the bundle would be stored but
    // not found again.
    BundleOperationsFactory factory(
        std::make_shared<OnlineRepository>(nullptr, nullptr), local,
        std::make_shared<LocalStreamingAssetsRepository>(8, (_root / "app").string(),
                                                         "AssetBundles", none),
        std::make_shared<OndraCache>(www, nullptr, std::vector<std::string>{local->path()}));
    // The file is present but compressed, so it does not count as ready until the engine cache
    // holds it.
    EXPECT_EQ(factory.CheckReady("packed.ondra3d")->bundleState(), BundleState::Unknown);
    // Despite its name, Decompress writes no unpacked file into the local folder here; it puts the
    // bundle into the engine cache, and the following check then answers Ready.
    auto cached = factory.Decompress("packed.ondra3d");
    RunUntilFinished(cached);
    EXPECT_EQ(Message(cached->exception()), "<none>");
    EXPECT_EQ(factory.CheckReady("packed.ondra3d")->bundleState(), BundleState::Ready);
    auto loaded = factory.Load("packed.ondra3d");
    RunUntilFinished(loaded);
    EXPECT_EQ(Message(loaded->exception()), "<none>");
    ASSERT_NE(loaded->result(), nullptr);
    loaded->result()->Unload();
}

TEST_F(EngineBundlesTest, RealBundlesNormaliseNamesAndTurnMissesIntoErrors) {
    auto* native = CreateObjectOfClass<::AssetBundle>(::AssetBundle::kClassID);
    // Makes a native text asset and returns its instance id, which is what a container entry
    // refers to.
    auto text = [](const std::string& content) {
        auto* asset = CreateObjectOfClass<::TextAsset>(::TextAsset::kClassID);
        asset->SetScriptDirect(content);
        return asset->GetInstanceID();
    };
    native->AddContainerEntry("art/icons/big.png", ::AssetInfo{0, 0, {text("A")}});
    native->AddContainerEntry("texts/other.txt", ::AssetInfo{0, 0, {text("B")}});
    auto engineBundle =
        OndraEngine::As<OndraEngine::AssetBundle>(GetScriptingWrapperForObject(native));
    ASSERT_NE(engineBundle, nullptr);
    Ptr<IBundle> bundle = MakeRealBundleFactory(_starter)(engineBundle);
    const ferrox::Class* textType = ferrox::ClassOf<OndraEngine::TextAsset>();
    // Neither asset is a GameObject, so asking for this type finds nothing under a name that does
    // exist.
    const ferrox::Class* objectType = ferrox::ClassOf<OndraEngine::GameObject>();
    auto textOf = [](const ferrox::ObjectRef& object) {
        auto asset = OndraEngine::As<OndraEngine::TextAsset>(object.Get());
        return asset == nullptr ? std::string("<none>") : Text(asset->get_text());
    };

    EXPECT_TRUE(bundle->Contains("Art\\Icons/Big.PNG"));
    // A name must match a whole entry; the folder part of one is not enough.
    EXPECT_FALSE(bundle->Contains("art/icons"));
    EXPECT_EQ(textOf(bundle->Load("Art\\Icons/Big.PNG", textType)), "A");
    // The message repeats the name as the caller wrote it, with its backslash and capitals, and
    // not the normalised form used for the search.
    EXPECT_EQ(Raised([&] { bundle->Load("Missing\\Thing.TXT", textType); }),
              "System.Exception: Can't load asset Missing\\Thing.TXT");
    EXPECT_EQ(Raised([&] { bundle->Load("texts/other.txt", objectType); }),
              "System.Exception: Can't load asset texts/other.txt");
    EXPECT_EQ(bundle->LoadAll(textType).size(), 2u);
    EXPECT_TRUE(bundle->LoadAll(objectType).empty());

    auto load = bundle->LoadAsync("Texts\\Other.txt", textType);
    // The load needs only the starter's steps and no engine frames. The limit of 10 keeps a load
    // that does not end from hanging the test.
    for (int frame = 0; frame < 10 && !load->isFinished(); ++frame)
        _starter->Step();
    ASSERT_TRUE(load->isFinished());
    EXPECT_FALSE(load->exception()) << Message(load->exception());
    EXPECT_EQ(textOf(load->result()), "B");
    EXPECT_EQ(load->progress()->fraction(), 1.0f);
    auto missing = bundle->LoadAsync("nowhere", textType);
    for (int frame = 0; frame < 10 && !missing->isFinished(); ++frame)
        _starter->Step();
    ASSERT_TRUE(missing->isFinished());
    EXPECT_EQ(Message(missing->exception()), "Can't load asset nowhere");
    EXPECT_EQ(missing->progress()->fraction(), 1.0f); // the request's own progress

    bundle->Unload();
    // After Unload even a question about names raises, whether or not the entry existed.
    EXPECT_EQ(Raised([&] { bundle->Contains("texts/other.txt"); }),
              "System.InvalidOperationException: The bundle was unloaded");
    bundle->Unload(); // once only
}

TEST_F(EngineBundlesTest, AsyncLoadsEndAtOnceOnCancelOrARefusedStart) {
    // The entry is present and has the right type, so without the cancel the load below would have
    // something to find.
    auto* native = CreateObjectOfClass<::AssetBundle>(::AssetBundle::kClassID);
    auto* asset = CreateObjectOfClass<::TextAsset>(::TextAsset::kClassID);
    asset->SetScriptDirect("A");
    native->AddContainerEntry("a.txt", ::AssetInfo{0, 0, {asset->GetInstanceID()}});
    auto engineBundle =
        OndraEngine::As<OndraEngine::AssetBundle>(GetScriptingWrapperForObject(native));
    ASSERT_NE(engineBundle, nullptr);
    const ferrox::Class* textType = ferrox::ClassOf<OndraEngine::TextAsset>();

    // The routine has not looked at the request yet: a cancel ends the load inside the call.
    _starter->firstStepAtOnce = false;
    auto load = RealBundleLoadAsset::Start("A.txt", textType, engineBundle, _starter);
    int finished = 0;
    load->add_finished([&] { ++finished; });
    ASSERT_FALSE(load->isFinished());
    load->Cancel();
    EXPECT_TRUE(load->isFinished());
    EXPECT_EQ(ClassName(load->exception()), "OperationCanceledException");
    // The starter still holds the routine, so these steps let it run after the cancel. It must
    // neither finish the load a second time nor give it a result.
    for (int frame = 0; frame < 3; ++frame)
        _starter->Step();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(load->result(), nullptr);
    _starter->firstStepAtOnce = true;

    // An engine bundle already destroyed refuses the load: finished on return, progress 0.
    auto* gone = CreateObjectOfClass<::AssetBundle>(::AssetBundle::kClassID);
    auto goneBundle = OndraEngine::As<OndraEngine::AssetBundle>(GetScriptingWrapperForObject(gone));
    ASSERT_NE(goneBundle, nullptr);
    // Destroys only the native object. The wrapper is still held by goneBundle and is not null, so
    // the refusal comes from the load and not from a null argument.
    DestroySingleObject(gone);
    auto refused = RealBundleLoadAsset::Start("a.txt", textType, goneBundle, _starter);
    EXPECT_TRUE(refused->isFinished());
    EXPECT_NE(refused->exception(), nullptr);
    EXPECT_EQ(refused->progress()->fraction(), 0.0f);
    int late = 0;
    refused->add_finished([&] { ++late; }); // a handler added after the end runs at once
    EXPECT_EQ(late, 1);
}

} // namespace
} // namespace Vorn::AssetBundles::Tests
