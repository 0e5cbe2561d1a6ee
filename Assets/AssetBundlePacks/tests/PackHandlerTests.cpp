// The pack handler, repository and tracking over a scripted bundle repository; index bundles
// hand out real engine text assets.
#include "AssetBundlePacks/PackHandler.h"
#include "AssetBundles/LocalRepository.h"
#include "Core/BaseObject/Object.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/TextAsset.h"
#include "Foundation/Async/AOps/Operation.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Resources/TextAsset.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <map>

// The image is built at the first call, and later calls get the same one. Its callback registers
// the script classes of the operations and the asset bundles; the lambda's image parameter is the
// ferrox image passed in, not the static being built.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"AssetBundlePacksHandlerTests",
                                          [](ferrox::Image& image) {
                                              Vorn::AOps::RegisterAOpsClasses(image);
                                              Vorn::AssetBundles::RegisterAssetBundlesClasses(
                                                  image);
                                          },
                                          nullptr};
    return image;
}

namespace Vorn::AssetBundlePacks::Tests {
namespace {

using namespace AssetBundles;

// Makes a native text asset, sets its text directly and returns the script object that wraps it,
// so the index reader meets the type it would get from a real bundle.
ferrox::ObjectRef NewTextAsset(const std::string& text) {
    auto* native = CreateObjectOfClass<::TextAsset>(::TextAsset::kClassID);
    native->SetScriptDirect(text);
    return ferrox::ObjectRef(GetScriptingWrapperForObject(native));
}

// Also called with an empty error when a check fails, so null is answered before the message is
// asked for.
std::string Message(const AOps::Error& error) {
    return error == nullptr ? std::string("<none>") : ferrox::ExceptionMessage(error.Get());
}

// A bundle answering with its own name and the path; the index bundle answers the container.
class NamedBundle final : public IBundle {
public:
    // The log is held by reference and must outlive the bundle. The repository passes its own log;
    // a test that makes a bundle directly has to declare its vector first.
    NamedBundle(std::string name, std::vector<std::string>& log, std::string indexText = {})
        : _name(std::move(name)), _log(log), _indexText(std::move(indexText)) {}
    // Says yes to every path, so when a pack answers no, the answer comes from the pack's own
    // asset map.
    bool Contains(const std::string&) override { return true; }
    // The answer names both the bundle and the path it was asked for, which lets a test see where
    // a pack sent the request and in which spelling.
    ferrox::ObjectRef Load(const std::string& path, const ferrox::Class*) override {
        return ferrox::ObjectRef(ferrox::NewString(_name + ":" + path).Get());
    }
    std::vector<ferrox::ObjectRef> LoadAll(const ferrox::Class*) override { return {}; }
    // Returns an operation that is already finished. With an index text the asset is a text asset
    // whatever the path; without one it is the plain string from Load, which an index reader must
    // refuse.
    Ptr<AssetLoad> LoadAsync(const std::string& path, const ferrox::Class* type) override {
        _log.push_back("loadAsset " + path);
        ferrox::ObjectRef asset = _indexText.empty() ? Load(path, type) : NewTextAsset(_indexText);
        return AOps::Operation::ConstantFunc<Ptr<AssetBundles::IProgress>, ferrox::ObjectRef>(
            std::make_shared<PresetProgress>(1.0f), asset, {});
    }
    // Only records the call. The bundle still answers afterwards, so tests check unloading through
    // the log.
    void Unload() override { _log.push_back("unload " + _name); }

private:
    std::string _name;
    std::vector<std::string>& _log;
    std::string _indexText;
};

struct BundleInfo {
    BundleState state = BundleState::Ready;
    std::optional<std::int64_t> size;
};

// Answers every step at once from a table of bundles (by file name); records the calls.
class ScriptedRepository final : public IBundleRepository {
public:
    // Names missing from this table count as Absent. The repository's own steps never change an
    // entry, so a test moves a bundle to another state by writing here.
    std::map<std::string, BundleInfo> bundles;
    std::map<std::string, std::string> indexes; // index bundle name -> index document
    std::vector<std::string> log;
    // The outer optional tells whether ClearCache was called at all, and the value inside is what
    // it was told to keep. Tests therefore dereference twice to reach the names.
    std::optional<KeptNames> cleared;
    // The key must be the whole URL as the handler builds it, query included; otherwise the table
    // answers at once.
    std::map<std::string, Ptr<DownloadOperation>> heldDownloads; // by URL, answered instead

    bool isBusy() override { return false; }
    // The call is logged before the name is checked, so an empty log proves that a bad name was
    // never passed down. A bad name throws straight out of this call instead of giving a failed
    // operation.
    Ptr<IBundleCheckResult> CheckReady(const std::string& name) override {
        log.push_back("checkReady " + name);
        // As the device's local look-up does.
        if (!BundleRepository::IsPlainRelativeName(name))
            ferrox::Throw<System::ArgumentException>("Not a bundle file name: " + name);
        return Result(name);
    }
    Ptr<CheckOperation> CheckCompressed(const std::string& name) override {
        log.push_back("checkCompressed " + name);
        return AOps::Operation::ConstantFunc<Ptr<IBundleCheckResult>>(Result(name), {});
    }
    Ptr<CheckOperation> CheckOnline(const std::string& url) override {
        log.push_back("checkOnline " + url);
        return AOps::Operation::ConstantFunc<Ptr<IBundleCheckResult>>(
            Result(BundleRepository::FileNameOfUrl(url)), {});
    }
    Ptr<DownloadOperation> Download(const std::string& url) override {
        log.push_back("download " + url);
        // Held downloads come before the table, so such a URL needs no entry in bundles for the
        // download itself; the later local steps still look the name up.
        if (auto held = heldDownloads.find(url); held != heldDownloads.end())
            return held->second;
        const std::string name = BundleRepository::FileNameOfUrl(url);
        const BundleInfo info = Info(name);
        AOps::Error error;
        // Relies on the order of the enum: a state below AvailableOnline fails, and bundles
        // already on the device pass. On failure the result is null and the error carries the
        // state, which the handler can turn back into a check result.
        if (info.state < BundleState::AvailableOnline)
            error = MakeBundleStateException<DownloadBundleStateException>(info.state);
        return AOps::Operation::ConstantFunc<Ptr<DownloadableFiles::IDownloadProgress>,
                                             Ptr<IBundleCheckResult>>(
            std::make_shared<PresetDownloadProgress>(info.size, info.size),
            error ? nullptr : Result(name), error);
    }
    // Passes for Compressed and for anything above it, so decompressing a bundle that is already
    // Ready succeeds.
    Ptr<DecompressOperation> Decompress(const std::string& name) override {
        log.push_back("decompress " + name);
        const BundleInfo info = Info(name);
        AOps::Error error;
        if (info.state < BundleState::Compressed)
            error = MakeBundleStateException<DecompressBundleStateException>(info.state);
        return AOps::Operation::ConstantAction<Ptr<AssetBundles::IProgress>>(
            std::make_shared<PresetProgress>(1.0f), error);
    }
    Ptr<LoadOperation> Load(const std::string& name) override {
        log.push_back("load " + name);
        const BundleInfo info = Info(name);
        // Loading needs exactly Ready. Because a download or decompression leaves the table as it
        // was, an index bundle must be entered as Ready before a test runs a whole chain of steps.
        if (info.state != BundleState::Ready)
            return AOps::Operation::ConstantFunc<Ptr<AssetBundles::IProgress>, Ptr<IBundle>>(
                nullptr, nullptr, MakeBundleStateException<LoadBundleStateException>(info.state));
        // A bundle without an index document gets an empty text and then answers plain strings, as
        // ordinary bundles do here.
        auto it = indexes.find(name);
        return AOps::Operation::ConstantFunc<Ptr<AssetBundles::IProgress>, Ptr<IBundle>>(
            std::make_shared<PresetProgress>(1.0f),
            std::make_shared<NamedBundle>(name, log, it == indexes.end() ? "" : it->second), {});
    }
    void ClearCache(const KeptNames& keep) override { cleared = keep; }

private:
    // Returns a copy, with Absent and no size for an unknown name, so looking up a name adds no
    // entry to the table.
    BundleInfo Info(const std::string& name) {
        auto it = bundles.find(name);
        return it == bundles.end() ? BundleInfo{BundleState::Absent, std::nullopt} : it->second;
    }
    Ptr<IBundleCheckResult> Result(const std::string& name) {
        const BundleInfo info = Info(name);
        return std::make_shared<BundleCheckResult>(info.state, info.size);
    }
};

// An index of bundles, each listing its assets.
std::string IndexOf(const std::vector<std::pair<std::string, std::vector<std::string>>>& list) {
    // The document goes through the real writer, so the handler parses what the build would write.
    // The order of the list is kept, and tests rely on it for the order of calls and for which
    // bundle wins an asset.
    auto index = Index::CreateInstance();
    for (const auto& [url, assets] : list) {
        auto bundle = std::make_shared<Index::AssetBundle>();
        // The URL serves as file name too; the tests look bundles up by a name taken from the URL.
        bundle->m_filename = url;
        bundle->m_urls = std::vector<OptionalString>{url};
        for (const std::string& asset : assets)
            bundle->m_assets->push_back({asset, std::nullopt, std::nullopt});
        index->m_assetBundles->push_back(bundle);
    }
    return Index::SaveInstance(*index);
}

// Each test gets a new repository with an empty table and log. The base SetUp has to be called
// here because this override replaces it, and it runs before anything is made for the test.
class PackHandlerTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        repository = std::make_shared<ScriptedRepository>();
    }
    std::shared_ptr<ScriptedRepository> repository;
};

// The engine version is the running engine's, as scripts read it, and decides whether
// uncompressed bundles may be used.
TEST_F(PackHandlerTest, TheEngineVersionIsTheRunningEngines) {
    const std::string text = Text(OndraEngine::Application::get_ondraVersion());
    const RTUtils::Version& version = RTUtils::OndraVersion();
    EXPECT_EQ(version, RTUtils::ParseOndraVersion(text)) << text;
    // Guards the comparison above: if the text could not be read as a version, both sides might
    // agree on a useless value.
    EXPECT_GT(version.major, 0) << text;
    EXPECT_EQ(&RTUtils::OndraVersion(), &version); // read once
    // The form without an argument must decide by the running engine's version.
    EXPECT_EQ(RTUtils::UncompressedAssetBundlesAllowed(),
              RTUtils::UncompressedAssetBundlesAllowed(version));
}

TEST_F(PackHandlerTest, CheckReadyFoldsTheBundlesAndReadsTheIndexOnce) {
    // One handler serves the whole test, as the last part counts how often it read the index.
    PackHandler handler("packs/ui.pack", "http://h/c", repository);
    // No index bundle on the device yet: Unknown, not Absent.
    auto missing = handler.CheckReady();
    ASSERT_TRUE(missing->isFinished());
    EXPECT_FALSE(missing->exception()) << Message(missing->exception());
    EXPECT_EQ(missing->result()->packState(), PackState::Unknown);
    EXPECT_EQ(missing->result()->packSize(), std::nullopt);

    repository->bundles["packs/ui.pack"] = {BundleState::Ready, 5};
    // The index says "./a.bundle" while the table below says "a.bundle": the leading "./" has to
    // be dropped, or the bundle would count as Absent.
    repository->indexes["packs/ui.pack"] = IndexOf({{"./a.bundle", {}}, {"b.bundle", {}}});
    struct Case {
        BundleInfo a, b;
        PackState state;
        std::optional<std::int64_t> size;
    };
    // The pack takes the least ready state of its bundles and the sum of their sizes. Compressed
    // with 10 and Ready with 20 give Compressed and 30; one unknown size makes the whole size
    // unknown, which is the empty braces in the second row.
    const Case cases[] = {
        {{BundleState::Ready, 10}, {BundleState::Ready, 20}, PackState::Ready, 30},
        {{BundleState::Ready, 10}, {BundleState::Ready, std::nullopt}, PackState::Ready, {}},
        {{BundleState::Compressed, 10}, {BundleState::Ready, 20}, PackState::Compressed, 30},
        {{BundleState::Ready, 1}, {BundleState::AvailableOnline, 2}, PackState::AvailableOnline, 3},
    };
    for (const Case& c : cases) {
        // The states change under the same handler, so each check must ask for the bundles again
        // even though the index itself is kept.
        repository->bundles["a.bundle"] = c.a;
        repository->bundles["b.bundle"] = c.b;
        auto check = handler.CheckReady();
        ASSERT_TRUE(check->isFinished());
        ASSERT_FALSE(check->exception()) << Message(check->exception());
        EXPECT_EQ(check->result()->packState(), c.state);
        EXPECT_EQ(check->result()->packSize(), c.size);
    }
    // Five checks ran. The first logged a load that failed because the bundle was absent, the
    // second loaded and read the index, and the other three used the index already read.
    const auto loads = std::count(repository->log.begin(), repository->log.end(),
                                  std::string("load packs/ui.pack"));
    EXPECT_EQ(loads, 2); // the failed first read, then one read kept
    // The asset name comes from the pack's name without folder and extension, so "packs/ui.pack"
    // gives "ui" before the fixed ending.
    EXPECT_NE(std::find(repository->log.begin(), repository->log.end(),
                        "loadAsset ui_VornAssetBundlesIndexContainer.xml"),
              repository->log.end());
    EXPECT_NE(std::find(repository->log.begin(), repository->log.end(), "unload packs/ui.pack"),
              repository->log.end());
}

// A refused index lets its bundle go as a read one does: an index bundle left loaded would make
// every later load of the same file fail.
TEST_F(PackHandlerTest, ARefusedIndexStillUnloadsItsBundle) {
    struct Case {
        const char* name;
        std::string indexText; // empty: the bundle answers a string, not a text asset
    };
    const Case cases[] = {{"not a text asset", ""}, {"not an index", "<no-index/>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the bundle because the bundle writes to it through a reference, also
        // when it is unloaded.
        std::vector<std::string> log;
        auto bundle = std::make_shared<NamedBundle>("packs/ui.pack", log, c.indexText);
        // Calls the reader directly, without a handler, so the log holds only what this one read
        // did to the bundle.
        auto read = RTUtils::LoadIndexAndUnloadBundle("packs/ui.pack", bundle);
        ASSERT_TRUE(read->isFinished());
        EXPECT_TRUE(read->exception()) << "a refused index was read";
        // Exactly one: none would leave the bundle loaded, and two would unload it again after it
        // was let go.
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("unload packs/ui.pack")), 1);
    }
}

TEST_F(PackHandlerTest, OnlineStepsGoThroughTheIndexBundleFirst) {
    PackHandler handler("p.pack", "http://h/c", repository);
    // Not online: the download's state error gives its state.
    auto absent = handler.CheckOnline();
    ASSERT_TRUE(absent->isFinished());
    EXPECT_FALSE(absent->exception()) << Message(absent->exception());
    EXPECT_EQ(absent->result()->packState(), PackState::Absent);
    // The failed download ends the chain: nothing is decompressed or loaded.
    EXPECT_EQ(repository->log, (std::vector<std::string>{"checkOnline http://h/c/p.pack",
                                                         "download http://h/c/p.pack"}));

    repository->log.clear();
    // Ready, although this is the online check, because the index bundle still has to pass
    // download, decompression and loading to be read. The two content bundles only need to be
    // online.
    repository->bundles["p.pack"] = {BundleState::Ready, 1};
    repository->bundles["x.bundle"] = {BundleState::AvailableOnline, 100};
    repository->bundles["y.bundle"] = {BundleState::AvailableOnline, 50};
    repository->indexes["p.pack"] = IndexOf({{"x.bundle", {}}, {"y.bundle", {}}});
    auto online = handler.CheckOnline();
    ASSERT_FALSE(online->exception()) << Message(online->exception());
    EXPECT_EQ(online->result()->packState(), PackState::AvailableOnline);
    EXPECT_EQ(online->result()->packSize(), 150);
    // Only the first four entries are compared: the index bundle is fetched and opened before any
    // listed bundle is asked for. The constructor needs at least four entries in the log.
    EXPECT_EQ(
        std::vector<std::string>(repository->log.begin(), repository->log.begin() + 4),
        (std::vector<std::string>{"checkOnline http://h/c/p.pack", "download http://h/c/p.pack",
                                  "decompress p.pack", "load p.pack"}));
    // The bundles are asked in the order of the index, so y.bundle comes last.
    EXPECT_EQ(repository->log.back(), "checkOnline http://h/c/y.bundle");

    auto download = handler.Download();
    ASSERT_TRUE(download->isFinished());
    ASSERT_FALSE(download->exception()) << Message(download->exception());
    // The sum of the two bundles, 100 + 50; the index bundle's own size of 1 is not in it.
    EXPECT_EQ(download->result()->packSize(), 150);
    EXPECT_EQ(repository->log.back(), "download http://h/c/y.bundle");
    // A bundle that cannot be downloaded fails the pack download.
    repository->bundles["y.bundle"] = {BundleState::Absent, std::nullopt};
    auto failed = handler.Download();
    // The bundle's own error becomes the pack's error, with its class kept, so callers can still
    // tell a state error from other failures.
    EXPECT_EQ(std::string(failed->exception()->GetClass()->name), "DownloadBundleStateException");
}

TEST_F(PackHandlerTest, LoadMapsEachAssetToTheFirstBundleListingIt) {
    repository->bundles["p.pack"] = {BundleState::Ready, 1};
    repository->bundles["a.bundle"] = {BundleState::Ready, 1};
    repository->bundles["b.bundle"] = {BundleState::Ready, 1};
    // "Assets\UI\Icon.png" and "assets/ui/icon.PNG" are one asset to the pack, since slashes and
    // case do not count. Both bundles list it, and the first in the index gets it.
    repository->indexes["p.pack"] =
        IndexOf({{"a.bundle", {"Assets\\UI\\Icon.png", "Assets/Only/A.txt"}},
                 {"b.bundle", {"assets/ui/icon.PNG", "Assets/Only/B.txt"}}});
    PackHandler handler("p.pack", "http://h/c", repository);
    auto load = handler.Load();
    ASSERT_TRUE(load->isFinished());
    ASSERT_FALSE(load->exception()) << Message(load->exception());
    Ptr<IPack> pack = load->result();
    ASSERT_TRUE(pack);
    // Each bundle answers with "name:path", so the text shows which bundle was asked. The cast
    // holds because NamedBundle::Load makes strings.
    auto text = [&](const std::string& path) {
        return ferrox::ToUtf8(static_cast<System::String*>(pack->Load(path, nullptr).Get()));
    };
    // The path reaches the bundle as the caller spelled it, not as the index lists it.
    EXPECT_EQ(text("assets/ui/icon.png"), "a.bundle:assets/ui/icon.png");
    EXPECT_EQ(text("Assets/Only/B.txt"), "b.bundle:Assets/Only/B.txt");
    // Both bundles and the index bundle are Ready already, so decompressing again must succeed and
    // not report a state error.
    auto decompress = handler.Decompress();
    ASSERT_TRUE(decompress->isFinished());
    EXPECT_FALSE(decompress->exception()) << Message(decompress->exception());

    // An empty index: Ready with 0 from every check, an empty pack.
    repository->bundles["e.pack"] = {BundleState::Ready, 1};
    repository->indexes["e.pack"] = IndexOf({});
    PackHandler empty("e.pack", "http://h/c", repository);
    // All three checks must agree, although each reaches the index in its own way.
    for (const Ptr<PackCheckOperation>& check :
         {empty.CheckReady(), empty.CheckCompressed(), empty.CheckOnline()}) {
        ASSERT_FALSE(check->exception()) << Message(check->exception());
        EXPECT_EQ(check->result()->packState(), PackState::Ready);
        EXPECT_EQ(check->result()->packSize(), 0);
    }
    auto emptyLoad = empty.Load();
    ASSERT_FALSE(emptyLoad->exception()) << Message(emptyLoad->exception());
    // The scripted bundles contain every path, so this answer can only come from a pack that has
    // no bundles to ask.
    EXPECT_FALSE(emptyLoad->result()->Contains("anything"));
}

TEST_F(PackHandlerTest, CheckCompressedMapsOnlyTheDecompressStateError) {
    PackHandler handler("p.pack", "http://h/c", repository);
    // The index bundle is only online, so decompressing it fails with a state error. The check
    // turns that into Unknown, since nothing can be said of the bundles before their index is
    // read.
    repository->bundles["p.pack"] = {BundleState::AvailableOnline, 1};
    auto check = handler.CheckCompressed();
    ASSERT_FALSE(check->exception()) << Message(check->exception());
    EXPECT_EQ(check->result()->packState(), PackState::Unknown);
    // A broken index is a failure, not a state.
    repository->bundles["p.pack"] = {BundleState::Ready, 1};
    repository->indexes["p.pack"] = "<Index><AssetBundles><AssetBundle Filename=\"x\">"
                                    "<Urls><string>../../x</string></Urls></AssetBundle>"
                                    "</AssetBundles></Index>";
    auto broken = handler.CheckCompressed();
    ASSERT_TRUE(broken->isFinished());
    EXPECT_TRUE(broken->exception());
}

// A download still running, with its bytes so far.
class RunningDownload final : public DownloadOperation {
public:
    // With no byte count there is no progress object at all, and the total is then not used. This
    // gives the averages a null progress to deal with.
    RunningDownload(std::optional<std::int64_t> done, std::optional<std::int64_t> total)
        : _progress(done ? std::make_shared<PresetDownloadProgress>(done, total) : nullptr) {}
    Ptr<DownloadableFiles::IDownloadProgress> progress() override { return _progress; }
    Ptr<IBundleCheckResult> result() override { return nullptr; }
    // The callback is dropped and the operation never finishes, so this class suits only code that
    // reads progress; anything waiting for it would wait forever.
    void add_finished(AOps::Callback) override {}
    void remove_finished(const AOps::Callback&) override {}
    bool isFinished() override { return false; }
    AOps::Error exception() override { return {}; }
    void Cancel() override {}

private:
    Ptr<DownloadableFiles::IDownloadProgress> _progress;
};

// A download that finishes, with the bundle's check result, only when told to.
class HeldDownload final : public DownloadOperation {
public:
    explicit HeldDownload(Ptr<IBundleCheckResult> result) : _result(std::move(result)) {}
    // Runs the callbacks added so far before it returns, so a test sees the next steps of the
    // chain done on the following line.
    void Finish() { _finished.Finish(); }
    Ptr<DownloadableFiles::IDownloadProgress> progress() override {
        // Stays at 0 of 10 even after Finish, so a test should read it only while the download is
        // held.
        return std::make_shared<PresetDownloadProgress>(0, 10);
    }
    // Null until finished, as the result of a running operation is not there yet.
    Ptr<IBundleCheckResult> result() override { return _finished.IsFinished() ? _result : nullptr; }
    void add_finished(AOps::Callback callback) override { _finished.Add(std::move(callback)); }
    void remove_finished(const AOps::Callback& callback) override { _finished.Remove(callback); }
    bool isFinished() override { return _finished.IsFinished(); }
    AOps::Error exception() override { return {}; }
    void Cancel() override {}

private:
    Ptr<IBundleCheckResult> _result;
    AOps::FinishedEvent _finished;
};

// While the index bundle is still downloading there is no pack progress; once the index is read
// the progress is the bundles'.
TEST_F(PackHandlerTest, DownloadProgressIsAbsentUntilTheIndexIsRead) {
    // Ready from the start, because once the held download finishes the index bundle is
    // decompressed and loaded from the table.
    repository->bundles["p.pack"] = {BundleState::Ready, 1};
    repository->indexes["p.pack"] = IndexOf({{"x.bundle", {}}});
    auto bundle = std::make_shared<HeldDownload>(
        std::make_shared<BundleCheckResult>(BundleState::Ready, std::optional<std::int64_t>(10)));
    // Both downloads must be registered before the handler starts: the index bundle's is asked for
    // at once, this one as soon as the index is read.
    repository->heldDownloads["http://h/c/x.bundle"] = bundle;
    auto index = std::make_shared<HeldDownload>(
        std::make_shared<BundleCheckResult>(BundleState::Ready, std::optional<std::int64_t>(1)));
    repository->heldDownloads["http://h/c/p.pack"] = index;
    PackHandler handler("p.pack", "http://h/c", repository);
    auto download = handler.Download();
    EXPECT_FALSE(download->isFinished());
    EXPECT_EQ(download->progress(), nullptr);
    // Everything up to the start of the x.bundle download happens inside this call, since the
    // scripted repository answers the steps between at once.
    index->Finish();
    ASSERT_FALSE(download->isFinished());
    ASSERT_NE(download->progress(), nullptr);
    // The progress now comes from x.bundle alone: 0 of 10 bytes. The index bundle's finished
    // download is not counted as a share of it.
    EXPECT_FLOAT_EQ(download->progress()->fraction(), 0.0f);
    EXPECT_EQ(download->progress()->bytesToDownload(), 10);
    bundle->Finish();
    ASSERT_TRUE(download->isFinished());
    ASSERT_FALSE(download->exception()) << Message(download->exception());
    EXPECT_EQ(download->result()->packState(), PackState::Ready);
    // The size is that of x.bundle; the index bundle's 1 is left out.
    EXPECT_EQ(download->result()->packSize(), 10);
}

TEST(PackProgressTest, DownloadProgressRulesAndAverages) {
    auto finished = AOps::Operation::ConstantFunc<Ptr<DownloadableFiles::IDownloadProgress>,
                                                  Ptr<IBundleCheckResult>>(
        std::make_shared<PresetDownloadProgress>(40, 40), nullptr, {});
    struct Case {
        BundleDownloads downloads;
        float asymptotic, linear;
        std::optional<std::int64_t> bytes;
    };
    // The linear value is the plain mean of the fractions: 40/40 and 30/60 give 0.75. A download
    // without progress or without a usable total counts 0 but still takes its share, so beside a
    // finished one the mean is 0.5. With no downloads at all the pack counts as done.
    const Case cases[] = {
        {{finished, std::make_shared<RunningDownload>(30, 60)}, 0.8f, 0.75f, 100},
        {{}, 1.0f, 1.0f, std::nullopt},
        {{std::make_shared<RunningDownload>(5, std::nullopt)}, 0.0f, 0.0f, std::nullopt},
        {{std::make_shared<RunningDownload>(std::nullopt, std::nullopt), finished}, 0.5f, 0.5f, 40},
        {{std::make_shared<RunningDownload>(0, 0)}, 0.0f, 0.0f, std::nullopt},
        // Every known size is summed, a nonsensical negative one too; it counts 0 itself.
        {{std::make_shared<RunningDownload>(1, 10), std::make_shared<RunningDownload>(1, -4)},
         0.1153846f,
         0.05f,
         6},
        {{std::make_shared<RunningDownload>(1, -4)}, 0.0f, 0.0f, std::nullopt},
    };
    // Both ways of averaging read the same downloads; they differ in the fraction and not in the
    // rule for bytes. A sum that is not positive is reported as unknown, as the rows with totals
    // of 0 and -4 show.
    for (const Case& c : cases) {
        auto asymptotic = PackHandler::AsympthoticAggregateDownloadProgress(c.downloads);
        auto linear = PackHandler::LinearAggregateDownloadProgress(c.downloads);
        EXPECT_FLOAT_EQ(asymptotic->fraction(), c.asymptotic);
        EXPECT_FLOAT_EQ(linear->fraction(), c.linear);
        EXPECT_EQ(asymptotic->bytesToDownload(), c.bytes);
    }
    auto p = [](std::optional<float> f) -> BundleProgress {
        return std::make_shared<PresetProgress>(f);
    };
    // Unknown fractions are left out here instead of counted as 0: (0.5 + 1.0) / 2 = 0.75. With
    // nothing known the average is unknown too, unlike the download averages, which give a number
    // even for an empty list.
    EXPECT_EQ(PackHandler::AverageProgress({p(0.5f), p(std::nullopt), p(1.0f)})->fraction(), 0.75f);
    EXPECT_EQ(PackHandler::AverageProgress({})->fraction(), std::nullopt);
    EXPECT_EQ(PackHandler::AverageProgress({p(std::nullopt)})->fraction(), std::nullopt);
}

TEST_F(PackHandlerTest, ClearingKeepsWhatThePacksNeedAndNothingOnAFailure) {
    repository->bundles["one.pack"] = {BundleState::Ready, 1};
    repository->bundles["two.pack"] = {BundleState::Ready, 1};
    // shared.bundle is in both packs, to show what happens to a bundle that is needed twice.
    repository->indexes["one.pack"] = IndexOf({{"a.bundle", {}}, {"shared.bundle", {}}});
    repository->indexes["two.pack"] = IndexOf({{"shared.bundle", {}}});
    PackRepository packs(
        [this](const std::string& name, const std::string& dir) -> Ptr<IPackHandler> {
            return std::make_shared<PackHandler>(name, dir, repository);
        },
        repository);
    EXPECT_TRUE(packs.GetHandler("one.pack", "http://h"));

    auto none = packs.ClearCache({});
    ASSERT_TRUE(none->isFinished());
    ASSERT_TRUE(none->progress());
    EXPECT_EQ(none->progress()->fraction(), 1.0f); // nothing to fetch counts as done
    // Clearing with no packs still reaches the bundle repository, with an empty list of names to
    // keep.
    ASSERT_TRUE(repository->cleared);
    EXPECT_EQ(**repository->cleared, std::vector<std::string>{});

    repository->cleared.reset();
    auto both = packs.ClearCache({"http://h/one.pack", "http://h/two.pack"});
    ASSERT_TRUE(both->isFinished());
    ASSERT_FALSE(both->exception()) << Message(both->exception());
    // The names follow the order of the packs and then of each index, and a bundle needed by two
    // packs appears twice. The index bundles are not in the list.
    const std::vector<std::string> kept{"a.bundle", "shared.bundle", "shared.bundle"};
    EXPECT_EQ(both->result(), kept);
    ASSERT_TRUE(repository->cleared);
    EXPECT_EQ(**repository->cleared, kept);

    // Emptied again so that the last check can tell a call that was never made from the earlier
    // one.
    repository->cleared.reset();
    // gone.pack has no entry and counts as Absent, so its index cannot be read. The names from
    // one.pack alone would be an incomplete list, and clearing with it could delete bundles the
    // other pack needs.
    auto failed = packs.ClearCache({"http://h/one.pack", "http://h/gone.pack"});
    ASSERT_TRUE(failed->isFinished());
    EXPECT_TRUE(failed->exception());
    EXPECT_FALSE(repository->cleared);
}

TEST_F(PackHandlerTest, IndexesReadTellTheBundleFacts) {
    auto index = Index::CreateInstance();
    const std::string sha = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
    struct Entry {
        const char* url;
        std::optional<std::int64_t> size;
        OptionalString hash;
    };
    // The entries cover a SHA-256 with a size above 32 bits, a short hash that is no SHA-256, and
    // a bundle of which neither size nor hash is given.
    for (const Entry& e : {Entry{"./a.bundle", 3000000000, sha}, Entry{"b.bundle", 7, "80ff0001"},
                           Entry{"c.bundle", std::nullopt, std::nullopt}}) {
        auto bundle = std::make_shared<Index::AssetBundle>();
        bundle->m_urls = std::vector<OptionalString>{std::string(e.url)};
        bundle->m_size = e.size;
        bundle->m_contentHash = e.hash;
        index->m_assetBundles->push_back(bundle);
    }
    repository->bundles["p.pack"] = {BundleState::Ready, 1};
    repository->indexes["p.pack"] = Index::SaveInstance(*index);
    // Shared between the test and the handler: the handler fills it when it reads an index, and
    // the look-ups made from it below answer from the same object.
    auto facts = std::make_shared<BundleFacts>();
    PackHandler handler("p.pack", "http://h", repository, DefaultPackFactory(),
                        &PackHandler::LinearAggregateDownloadProgress, facts);
    EXPECT_FALSE(facts->Expected("a.bundle"));
    // The check is run for its side effect of reading the index. The listed bundles are not in the
    // table, which makes them Absent but does not fail the check.
    ASSERT_FALSE(handler.CheckReady()->exception());
    auto expected = BundleFacts::ExpectedLookup(facts);
    auto version = BundleFacts::VersionLookup(facts);
    // The index gave "./a.bundle"; the facts are kept under the plain name.
    ASSERT_TRUE(expected("a.bundle"));
    EXPECT_EQ(expected("a.bundle")->size, 3000000000);
    EXPECT_EQ(expected("a.bundle")->sha256, sha);
    ASSERT_TRUE(expected("b.bundle"));
    EXPECT_EQ(expected("b.bundle")->size, 7);
    EXPECT_EQ(expected("b.bundle")->sha256, std::nullopt); // not a SHA-256
    // The short hash cannot be used to check the content but still gives a version.
    EXPECT_EQ(version("b.bundle"), RTUtils::HashToVersion("80ff0001"));
    // An unknown bundle answers 0, so this shows that the hash really arrived.
    EXPECT_NE(version("b.bundle"), 0);
    EXPECT_EQ(version("c.bundle"), 0);
    EXPECT_FALSE(expected("missing.bundle"));
    EXPECT_EQ(version("missing.bundle"), 0);
}

// A name the asset map gives that no folder can hold: the pack is unavailable (its checks answer
// Absent at once, its other steps fail), nothing is asked of the bundle layer, whose local
// look-up would raise an argument error the pack cacher cannot get past.
TEST_F(PackHandlerTest, ABadPackNameIsRefusedAndThePackIsUnavailable) {
    for (const std::string name : {"../../x.ondra3d", "/x.ondra3d", "a/../x.ondra3d", ""}) {
        SCOPED_TRACE(name);
        repository->log.clear();
        // Building a handler with a bad name does not throw; the refusal shows when a step is
        // asked for.
        PackHandler handler(name, "http://h/c", repository);
        for (const Ptr<PackCheckOperation>& check :
             {handler.CheckReady(), handler.CheckCompressed(), handler.CheckOnline()}) {
            ASSERT_TRUE(check->isFinished());
            ASSERT_FALSE(check->exception()) << Message(check->exception());
            EXPECT_EQ(check->result()->packState(), PackState::Absent);
        }
        // The operations are kept in variables because the loop below works on plain pointers to
        // them.
        const Ptr<PackDownloadOperation> download = handler.Download();
        const Ptr<PackDecompressOperation> decompress = handler.Decompress();
        const Ptr<PackLoadOperation> load = handler.Load();
        for (AOps::IOperation* step : {static_cast<AOps::IOperation*>(download.get()),
                                       static_cast<AOps::IOperation*>(decompress.get()),
                                       static_cast<AOps::IOperation*>(load.get())}) {
            ASSERT_TRUE(step->isFinished());
            ASSERT_TRUE(step->exception());
            // The other steps give a failed operation of this class instead of throwing, so a
            // caller finds the error where it looks for others.
            EXPECT_EQ(std::string(step->exception()->GetClass()->name), "ArgumentException");
        }
        EXPECT_EQ(repository->log, std::vector<std::string>{});
    }
}

// A bundle whose index URL has a folder part or a query is stored on the device under the URL's
// last path component: the local steps ask for that name, the online steps for the whole URL.
TEST_F(PackHandlerTest, BundlesWithFoldersOrQueriesLoadWhatWasDownloaded) {
    repository->bundles["p.pack"] = {BundleState::Ready, 1};
    // The table uses the names on the device, without folder or query, so a lookup by the whole
    // URL would find nothing and give Absent.
    repository->bundles["a.bundle"] = {BundleState::Ready, 10};
    repository->bundles["b.bundle"] = {BundleState::Ready, 20};
    repository->indexes["p.pack"] =
        IndexOf({{"sub/dir/a.bundle", {"Assets/A.txt"}}, {"b.bundle?v=2", {"Assets/B.txt"}}});
    auto facts = std::make_shared<BundleFacts>();
    PackHandler handler("p.pack", "http://h/c", repository, DefaultPackFactory(),
                        &PackHandler::LinearAggregateDownloadProgress, facts);
    auto check = handler.CheckReady();
    ASSERT_FALSE(check->exception()) << Message(check->exception());
    EXPECT_EQ(check->result()->packState(), PackState::Ready);
    // 10 + 20: both bundles were found under their short names.
    EXPECT_EQ(check->result()->packSize(), 30);
    EXPECT_TRUE(facts->Expected("a.bundle"));
    EXPECT_TRUE(facts->Expected("b.bundle"));

    auto download = handler.Download();
    ASSERT_FALSE(download->exception()) << Message(download->exception());
    // The last two calls are the bundles' downloads, after the steps for the index bundle. They
    // must keep folder and query, as the server needs the whole URL.
    const std::vector<std::string> urls(repository->log.end() - 2, repository->log.end());
    EXPECT_EQ(urls, (std::vector<std::string>{"download http://h/c/sub/dir/a.bundle",
                                              "download http://h/c/b.bundle?v=2"}));

    auto load = handler.Load();
    ASSERT_FALSE(load->exception()) << Message(load->exception());
    ASSERT_TRUE(load->result());
    // The asset map is filled from the index, so both assets are known whatever their bundle's URL
    // looks like.
    EXPECT_TRUE(load->result()->Contains("Assets/A.txt"));
    EXPECT_TRUE(load->result()->Contains("Assets/B.txt"));

    PackRepository packs(
        [this](const std::string& name, const std::string& dir) -> Ptr<IPackHandler> {
            return std::make_shared<PackHandler>(name, dir, repository);
        },
        repository);
    auto cleared = packs.ClearCache({"http://h/c/p.pack"});
    ASSERT_FALSE(cleared->exception()) << Message(cleared->exception());
    // The names to keep are the short ones too; with whole URLs the stored files would not match
    // and could be cleared.
    EXPECT_EQ(cleared->result(), (std::vector<std::string>{"a.bundle", "b.bundle"}));
}

// The pack's own index bundle is checked against what the asset map says of the pack: the
// SHA-256 its hashed name carries is the index document's, the map's size is the index bundle
// and the bundles together. A mismatch is refused as a damaged index is (the step's error),
// never loaded.
TEST_F(PackHandlerTest, TheIndexBundleMustMatchTheHashAndSizeOfThePack) {
    // Read back only to give the bundle a size, which IndexOf does not write, and saved again. The
    // hash is taken from this final text.
    auto index = Index::LoadInstance(IndexOf({{"a.bundle", {"Assets/A.txt"}}}));
    (*index->m_assetBundles)[0]->m_size = 10;
    const std::string document = Index::SaveInstance(*index);
    const std::string sha = AssetBundles::Sha256OfBytes(document);
    const std::string other = AssetBundles::Sha256OfBytes("another document");
    // The same hash in capitals: the comparison must not depend on case.
    std::string upper = sha;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    struct Case {
        std::string hash;                    // in the pack's name
        std::optional<std::int64_t> mapSize; // the asset map's size of the pack
        bool accepted;
    };
    // The size to match is the index bundle's 5 from the table plus the 10 the index gives for
    // a.bundle. A map size of 15 passes and 16 is refused; 99 is refused even though that name
    // carries no SHA-256.
    const Case cases[] = {
        {sha, std::nullopt, true},
        {upper, std::nullopt, true},
        {other, std::nullopt, false},
        {sha, 5 + 10, true},
        {sha, 5 + 11, false},
        {sha, 0, true}, // the map gives no size
        {"80ff0001", 99, false},
        {"80ff0001", std::nullopt, true}, // no SHA-256 in the name: only the size counts
    };
    repository->bundles["a.bundle"] = {BundleState::Ready, 10};
    for (const Case& c : cases) {
        const std::string name = "pack_" + c.hash + ".ondra3d";
        SCOPED_TRACE(name + " " + std::to_string(c.mapSize.value_or(-1)));
        repository->bundles[name] = {BundleState::Ready, 5};
        repository->indexes[name] = document;
        // New for each case, so facts from an accepted index cannot hide that a refused one told
        // nothing.
        auto facts = std::make_shared<BundleFacts>();
        // The lambda refers to name and c of this turn of the loop; facts is local to the same
        // turn and ends before them. The check inside shows that the size is asked for under the
        // full pack name.
        facts->SetPackSizeLookup([&](const std::string& asked) -> std::optional<std::int64_t> {
            EXPECT_EQ(asked, name);
            return c.mapSize;
        });
        PackHandler handler(name, "http://h/c", repository, DefaultPackFactory(),
                            &PackHandler::LinearAggregateDownloadProgress, facts);
        auto check = handler.CheckReady();
        // Both steps are tried because each relies on the index and neither may get past a refused
        // one.
        auto load = handler.Load();
        ASSERT_TRUE(check->isFinished());
        ASSERT_TRUE(load->isFinished());
        if (c.accepted) {
            ASSERT_FALSE(check->exception()) << Message(check->exception());
            EXPECT_EQ(check->result()->packState(), PackState::Ready);
            EXPECT_FALSE(load->exception()) << Message(load->exception());
            // The rest of the loop body is for refused packs only.
            continue;
        }
        for (AOps::IOperation* step : {static_cast<AOps::IOperation*>(check.get()),
                                       static_cast<AOps::IOperation*>(load.get())}) {
            ASSERT_TRUE(step->exception()) << "a damaged index bundle passed";
            EXPECT_EQ(std::string(step->exception()->GetClass()->name), "IOException")
                << Message(step->exception());
        }
        EXPECT_FALSE(load->result());
        EXPECT_FALSE(facts->Expected("a.bundle")); // a refused index tells nothing
    }
}

// Records the ready check and the load, the two steps the test uses. The other calls do nothing,
// so a test of those steps would need them filled in first.
class RecordingNotifications final : public IPackHandlerNotifications {
public:
    std::vector<std::string> calls;
    void CheckReadyStarted() override { calls.push_back("checkReady"); }
    void CheckReadyFinished(AOps::IOperation& op) override {
        // The ending shows whether the operation already carried its error when the notification
        // came.
        calls.push_back(std::string("checkReady done ") + (op.exception() ? "failed" : "ok"));
    }
    void CheckCompressedStarted() override {}
    void CheckCompressedFinished(AOps::IOperation&) override {}
    void CheckOnlineStarted() override {}
    void CheckOnlineFinished(AOps::IOperation&) override {}
    void DownloadStarted() override {}
    void DownloadFinished(AOps::IOperation&) override {}
    void DecompressStarted() override {}
    void DecompressFinished(AOps::IOperation&) override {}
    void LoadStarted() override { calls.push_back("load"); }
    void LoadFinished(AOps::IOperation& op) override {
        calls.push_back(std::string("load done ") + (op.exception() ? "failed" : "ok"));
    }
};

TEST_F(PackHandlerTest, TrackingReportsStartAndEndAndPassesTheSameOperation) {
    auto notifications = std::make_shared<RecordingNotifications>();
    auto inner = std::make_shared<PackHandler>("p.pack", "http://h", repository);
    TrackingPackHandler tracking(inner, notifications);
    // Runs before the check so that the list holds one failed and one good step, in that order.
    auto load = tracking.Load(); // no index bundle: fails
    EXPECT_TRUE(load->exception());
    auto check = tracking.CheckReady();
    EXPECT_FALSE(check->exception());
    // Each start comes before its end. The same absent index bundle fails the load but not the
    // check, which answers with a state instead.
    EXPECT_EQ(notifications->calls, (std::vector<std::string>{"load", "load done failed",
                                                              "checkReady", "checkReady done ok"}));
    // The logger is only run with a failed operation; no output is compared, so this shows that
    // the call goes through without throwing.
    PackHandlerNotificationsLogger logger("p.pack");
    logger.LoadFinished(*load);
}

} // namespace
} // namespace Vorn::AssetBundlePacks::Tests
