/*
 * Runs BundleOperationsFactory against in-memory repositories and checks which place it turns to
 * for a bundle name, and what it answers when that place has no copy, refuses it or has not
 * finished yet. The fakes for the shipped files, the server and the engine cache hold a reference
 * to one Places object, which is also the download folder. A test sets states there and reads the
 * calls back from a single log. The last test leaves the factory out and drives OnlineRepository
 * through two lambdas, one that checks a file and one that downloads it.
 */
#include "AssetBundles/BundleOperationsFactory.h"
#include "AssetBundles/OnlineRepository.h"

#include "Foundation/Async/AOps/Operation.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <gtest/gtest.h>

#include <map>

namespace Vorn::AssetBundles::Tests {
namespace TARNWICK_TEST_UNIT {

// Holds nothing but a label for the place it came from, so that Where can tell which repository
// served a load.
class NamedBundle final : public IBundle {
public:
    explicit NamedBundle(std::string where) : where(std::move(where)) {}
    bool Contains(const std::string&) override { return false; }
    ferrox::ObjectRef Load(const std::string&, const ferrox::Class*) override { return {}; }
    std::vector<ferrox::ObjectRef> LoadAll(const ferrox::Class*) override { return {}; }
    Ptr<AssetLoad> LoadAsync(const std::string&, const ferrox::Class*) override { return {}; }
    void Unload() override {}
    std::string where;
};

using Action = AOps::StubOperation::StubOperation<Ptr<IProgress>, AOps::None>;

// The download folder; the other places below read and log through it.
struct Places final : ILocalRepository {
    // A name missing from either map counts as Absent, so a test lists only the copies that exist.
    std::map<std::string, LocalBundleState> local, shipped;
    std::map<std::string, bool> cached;
    // The class decides how the factory reacts: its checks take an IOException as a missing copy,
    // while a NotSupportedException passes through to the caller.
    std::map<std::string, const ferrox::Class*> refused; // the check raises this class
    // Calls in the order they came. CheckReady of Shipped and Check of EngineCache add no entry,
    // so back() names the last step that asked the folder or the server, or that acted on a
    // bundle.
    std::vector<std::string> log;
    RemoteBundleState remote = RemoteBundleState::NotAvailable; // what the server answers
    // The latest download, kept so that a test can end it by hand. It is null until
    // DownloadToLocalFolder has run, and each later call replaces it.
    Ptr<AOps::StubOperation::StubOperation<Ptr<DownloadableFiles::IDownloadProgress>, AOps::None>>
        download;

    std::string path() override { return "/cache/AssetBundles"; }
    // Logs before it can raise, so a refused check still leaves its entry. The size is 5 for every
    // name, against 7 from Shipped, which lets a test tell from bundleSize which copy answered.
    Ptr<ILocalCheckResult> Check(const std::string& name) override {
        log.push_back("local check " + name);
        if (const auto bad = refused.find(name); bad != refused.end())
            ferrox::Raise(ferrox::corlib::MakeException(bad->second, "File " + name + " differs"));
        const auto it = local.find(name);
        return std::make_shared<LocalCheckResult>(
            it == local.end() ? LocalBundleState::Absent : it->second, 5);
    }
    Ptr<IBundle> Load(const std::string& name) override {
        log.push_back("load " + name);
        return std::make_shared<NamedBundle>("device");
    }
    Ptr<CacheOperation> Cache(const std::string& name) override {
        log.push_back("cache " + name);
        // Left unfinished: the tests look at which step was started, not at its end.
        return std::make_shared<Action>();
    }
    Ptr<CacheOperation> Decompress(const std::string& name) override {
        log.push_back("decompress " + name);
        return std::make_shared<Action>();
    }
};

struct Shipped final : IStreamingAssetsRepository {
    explicit Shipped(Places& p) : p(p) {}
    Ptr<ILocalCheckResult> CheckReady(const std::string& name) override {
        const auto it = p.shipped.find(name);
        return std::make_shared<LocalCheckResult>(
            it == p.shipped.end() ? LocalBundleState::Absent : it->second, 7);
    }
    // Finished from the start with the answer of CheckReady; the empty second argument is the
    // error, so the check counts as succeeded.
    Ptr<AOps::IFunc<Ptr<ILocalCheckResult>>> CheckCompressed(const std::string& name) override {
        return AOps::Operation::ConstantFunc<Ptr<ILocalCheckResult>>(CheckReady(name), {});
    }
    Ptr<IBundle> Load(const std::string& name) override {
        p.log.push_back("shipped load " + name);
        return std::make_shared<NamedBundle>("shipped");
    }
    Ptr<CacheOperation> Cache(const std::string& name) override {
        p.log.push_back("shipped cache " + name);
        return std::make_shared<Action>();
    }
    // The target folder goes into the entry, so a test can see that the factory passed on the
    // path() of the download folder.
    Ptr<CacheOperation> Decompress(const std::string& name, const std::string& folder) override {
        p.log.push_back("shipped decompress " + name + " to " + folder);
        return std::make_shared<Action>();
    }
    Places& p;
};
struct Online final : IOnlineRepository {
    explicit Online(Places& p) : p(p) {}
    // Answers at once with whatever p.remote holds at that moment and without a size, so a test
    // must set the state before the call.
    Ptr<AOps::IFunc<Ptr<IRemoteCheckResult>>> Check(const std::string& url) override {
        p.log.push_back("online check " + url);
        return AOps::Operation::ConstantFunc<Ptr<IRemoteCheckResult>>(
            std::make_shared<RemoteCheckResult>(p.remote, std::nullopt), {});
    }
    Ptr<AOps::IAction<Ptr<DownloadableFiles::IDownloadProgress>>>
    DownloadToLocalFolder(const std::string& url, const std::string& folder) override {
        p.log.push_back("download " + url + " to " + folder);
        // A new open operation for each call. The test ends it through p.download to play the
        // moment at which the file has arrived.
        p.download = std::make_shared<AOps::StubOperation::StubOperation<
            Ptr<DownloadableFiles::IDownloadProgress>, AOps::None>>();
        return p.download;
    }
    Places& p;
};
struct EngineCache final : IOndraCache {
    explicit EngineCache(Places& p) : p(p) {}
    // operator[] adds an entry with false for a name not seen before, so an unknown name reads as
    // not cached.
    bool Check(const std::string& name) override { return p.cached[name]; }
    Ptr<LoadOperation> Load(const std::string& name) override {
        p.log.push_back("engine load " + name);
        // Stays open, which sets a load through the engine apart from the folder and shipped
        // loads, whose results can be read at once.
        return std::make_shared<AOps::StubOperation::StubOperation<Ptr<IProgress>, Ptr<IBundle>>>();
    }
    Places& p;
};

class BundleOperationsFactoryTest : public ::testing::Test {
protected:
    // Declared before the factory because members are built in this order: the fakes bind
    // references to *places, and on teardown the factory goes first.
    std::shared_ptr<Places> places = std::make_shared<Places>();
    BundleOperationsFactory factory{std::make_shared<Online>(*places), places,
                                    std::make_shared<Shipped>(*places),
                                    std::make_shared<EngineCache>(*places)};
};

// Reads the result straight away, so the load must not be null and must have finished. A null
// result or a bundle of another type gives "(none)".
std::string Where(const Ptr<LoadOperation>& load) {
    auto* bundle = dynamic_cast<NamedBundle*>(load->result().get());
    return bundle ? bundle->where : "(none)";
}

TEST_F(BundleOperationsFactoryTest, TheDownloadFolderIsAskedFirst) {
    // Only a is in both places, so it alone shows that the folder comes before the shipped files;
    // s, e and x have one source or none.
    places->local["a"] = LocalBundleState::Ready;
    places->shipped["a"] = LocalBundleState::Ready;
    places->shipped["s"] = LocalBundleState::Ready;
    EXPECT_EQ(Where(factory.Load("a")), "device");
    EXPECT_EQ(Where(factory.Load("s")), "shipped");
    // 7 is the size from Shipped; the download folder would have said 5.
    EXPECT_EQ(factory.CheckReady("s")->bundleSize(), 7);

    places->cached["e"] = true;
    auto engine = factory.Load("e");
    EXPECT_FALSE(engine->isFinished()); // the engine's asynchronous load
    EXPECT_EQ(places->log.back(), "engine load e");

    // A bundle found nowhere still gives an operation: the error sits inside it and is not raised
    // to the caller of Load.
    auto missing = factory.Load("x");
    ASSERT_TRUE(missing->isFinished());
    EXPECT_EQ(ferrox::ExceptionMessage(missing->exception().Get()), "Can't load asset bundle x");
    // Without a local copy the answer is Unknown; Absent comes from the server or from a name that
    // no folder can hold.
    EXPECT_EQ(factory.CheckReady("x")->bundleState(), BundleState::Unknown);
}

// A copy in the download folder that differs from its index (or cannot be read) is no copy for
// the checks, so the bundle is fetched again; it is never loaded. Other errors still surface.
TEST_F(BundleOperationsFactoryTest, ARefusedDownloadedCopyCountsAsMissingButIsNotLoaded) {
    // The state stays Ready for the whole test, but Check raises before it reads this map, so the
    // refusal wins.
    places->local["a"] = LocalBundleState::Ready;
    places->refused["a"] = ferrox::ClassOf<System::IO::IOException>();
    EXPECT_EQ(factory.CheckReady("a")->bundleState(), BundleState::Unknown);
    places->shipped["a"] = LocalBundleState::Ready;
    EXPECT_EQ(factory.CheckReady("a")->bundleSize(), 7); // the shipped copy answers
    // With no copy left to answer, the compressed check must still end with a result and not with
    // an error.
    places->shipped.erase("a");
    auto compressed = factory.CheckCompressed("a");
    ASSERT_TRUE(compressed->isFinished());
    ASSERT_FALSE(compressed->exception());
    EXPECT_EQ(compressed->result()->bundleState(), BundleState::Unknown); // as a missing file
    // The load keeps the folder's own message instead of "Can't load asset bundle a", so a refused
    // copy can be told from a missing one.
    auto load = factory.Load("a");
    ASSERT_TRUE(load->isFinished());
    EXPECT_EQ(ferrox::ExceptionMessage(load->exception().Get()), "File a differs");

    // An error of another class is not taken as a missing copy: CheckReady raises it at the call,
    // and Capture turns it into a value to inspect.
    places->refused["a"] = ferrox::ClassOf<System::NotSupportedException>();
    EXPECT_EQ(AOps::Capture([&] { factory.CheckReady("a"); })->GetClass(),
              ferrox::ClassOf<System::NotSupportedException>());
}

// A name no folder can hold is a bundle found nowhere: the checks answer Absent without asking
// a repository (whose argument error would be no answer), decompression and load fail cleanly.
TEST_F(BundleOperationsFactoryTest, ANameNoFolderCanHoldIsMissing) {
    // The names include a path that climbs out of the folder, an absolute one, one with a dot
    // component, one with a doubled slash and one with a backslash.
    for (const std::string name :
         {"../../x.ondra3d", "/abs.ondra3d", "a/./b.ondra3d", "a//b.ondra3d", "a\\b", ""}) {
        SCOPED_TRACE(name);
        // Places logs a check before it raises, so the empty log expected below also rules out a
        // call whose error was swallowed.
        places->refused[name] = ferrox::ClassOf<System::ArgumentException>(); // as on the device
        // The load and decompression of the previous name may have left entries, and the log is
        // compared as a whole.
        places->log.clear();
        Ptr<IBundleCheckResult> ready;
        ASSERT_FALSE(AOps::Capture([&] { ready = factory.CheckReady(name); }));
        EXPECT_EQ(ready->bundleState(), BundleState::Absent);
        Ptr<CheckOperation> compressed;
        ASSERT_FALSE(AOps::Capture([&] { compressed = factory.CheckCompressed(name); }));
        ASSERT_TRUE(compressed->isFinished());
        ASSERT_FALSE(compressed->exception());
        EXPECT_EQ(compressed->result()->bundleState(), BundleState::Absent);
        EXPECT_EQ(places->log, std::vector<std::string>{});
        const Ptr<LoadOperation> load = factory.Load(name);
        const Ptr<DecompressOperation> decompress = factory.Decompress(name);
        // The two operations have different types, so they are viewed through IOperation. Both
        // must have ended with an error by the time they are returned.
        for (AOps::IOperation* step : {static_cast<AOps::IOperation*>(load.get()),
                                       static_cast<AOps::IOperation*>(decompress.get())}) {
            EXPECT_TRUE(step->isFinished());
            EXPECT_TRUE(step->exception());
        }
    }
}

TEST_F(BundleOperationsFactoryTest, DecompressionByWhereTheCopyIs) {
    places->local["c"] = LocalBundleState::RequiresCaching;
    places->local["z"] = LocalBundleState::Compressed;
    places->shipped["sz"] = LocalBundleState::Compressed;
    places->local["r"] = LocalBundleState::Ready;
    factory.Decompress("c");
    EXPECT_EQ(places->log.back(), "cache c");
    factory.Decompress("z");
    EXPECT_EQ(places->log.back(), "decompress z");
    // A compressed shipped copy is unpacked into the download folder, hence the path from Places
    // in the entry.
    factory.Decompress("sz");
    EXPECT_EQ(places->log.back(), "shipped decompress sz to /cache/AssetBundles");
    // A name found nowhere falls through to the caching step of the shipped repository; Decompress
    // does not sort it out as missing.
    factory.Decompress("nowhere");
    EXPECT_EQ(places->log.back(), "shipped cache nowhere");
    // A ready copy leaves nothing to unpack, so the progress reads 1.0 right after the call.
    EXPECT_EQ(factory.Decompress("r")->progress()->fraction(), 1.0f);

    // Cached through the engine: ready by the engine cache, while the file still needs caching.
    places->cached["c"] = true;
    EXPECT_EQ(factory.CheckReady("c")->bundleState(), BundleState::Ready);
    // The engine cache answers with a bool only, so there is no size to pass on, although the
    // folder would have given 5.
    EXPECT_EQ(factory.CheckReady("c")->bundleSize(), std::nullopt);
    // The compressed check goes by the file: RequiresCaching becomes Compressed, whatever the
    // engine cache holds.
    EXPECT_EQ(factory.CheckCompressed("c")->result()->bundleState(), BundleState::Compressed);
}

TEST_F(BundleOperationsFactoryTest, OnlineStepsAndTheCheckAfterADownload) {
    // The fake server says NotAvailable unless told otherwise, and that becomes Absent.
    EXPECT_EQ(factory.CheckOnline("http://cdn/b/a.bundle")->result()->bundleState(),
              BundleState::Absent);
    auto download = factory.Download("http://cdn/packs/x/a.bundle");
    EXPECT_EQ(places->log.back(), "download http://cdn/packs/x/a.bundle to /cache/AssetBundles");
    // Set after the download has begun and before it ends. The follow-up check reads the state
    // only when Finish runs, so this plays the arrival of the file.
    places->local["a.bundle"] = LocalBundleState::RequiresCaching;
    // The follow-up check runs inside Finish, so the log and the result can be read on the next
    // lines.
    places->download->Finish(AOps::None{});
    EXPECT_EQ(places->log.back(), "local check a.bundle"); // the folders are dropped
    EXPECT_EQ(download->result()->bundleState(), BundleState::Compressed);

    // A shipped copy that only needs caching counts as Compressed too, just like one in the
    // download folder.
    places->shipped["s"] = LocalBundleState::RequiresCaching;
    EXPECT_EQ(factory.CheckCompressed("s")->result()->bundleState(), BundleState::Compressed);
}

TEST_F(BundleOperationsFactoryTest, TheServersAnswerBecomesTheBundleState) {
    // Absent needs a server that said no; without a connection nothing is known about the bundle,
    // hence Unknown.
    const std::pair<RemoteBundleState, BundleState> cases[] = {
        {RemoteBundleState::Available, BundleState::AvailableOnline},
        {RemoteBundleState::NotAvailable, BundleState::Absent},
        {RemoteBundleState::NoConnection, BundleState::Unknown},
    };
    for (const auto& [remote, expected] : cases) {
        places->remote = remote;
        auto check = factory.CheckOnline("http://cdn/b/a.bundle");
        ASSERT_TRUE(check->isFinished());
        EXPECT_EQ(check->result()->bundleState(), expected) << static_cast<int>(remote);
    }
}

// The check after a download runs only once it has finished: a downloaded file that is no
// bundle fails the download, and nothing was raised to the caller that started it.
TEST_F(BundleOperationsFactoryTest, ADownloadedFileThatIsNoBundleFailsTheDownload) {
    // Refused before the download starts, so a check made too early would raise at the call or end
    // the operation at once; the two expectations before Finish exclude both.
    places->refused["a.bundle"] = ferrox::ClassOf<System::IO::IOException>();
    Ptr<DownloadOperation> download;
    ASSERT_FALSE(AOps::Capture([&] { download = factory.Download("http://cdn/x/a.bundle"); }));
    EXPECT_FALSE(download->isFinished());
    // The transfer itself succeeds, and the error comes from the folder check after it. CheckReady
    // would take this IOException as a missing copy, while here it becomes the error of the
    // download.
    places->download->Finish(AOps::None{});
    ASSERT_TRUE(download->isFinished());
    ASSERT_TRUE(download->exception());
    EXPECT_EQ(ferrox::ExceptionMessage(download->exception().Get()), "File a.bundle differs");
    EXPECT_FALSE(download->result());
}

TEST(OnlineRepositoryTest, ChecksAndDownloadsIntoTheFolderByTheLastPathComponent) {
    std::vector<std::string> paths;
    // The first function checks a URL, the second downloads it to a path. A URL containing
    // "missing" is reported as NotAvailable, still with size 12.
    OnlineRepository online(
        [](const std::string& url) -> Ptr<DownloadableFiles::FileCheckOperation> {
            return AOps::Operation::ConstantFunc<Ptr<DownloadableFiles::IFileCheckResult>>(
                std::make_shared<DownloadableFiles::FileCheckResult>(
                    url.find("missing") == std::string::npos
                        ? DownloadableFiles::FileStatus::Available
                        : DownloadableFiles::FileStatus::NotAvailable,
                    12, std::nullopt),
                {});
        },
        [&paths](const std::string&,
                 const std::string& path) -> Ptr<DownloadableFiles::FileDownloadOperation> {
            paths.push_back(path);
            // Ended at once with neither progress nor result, since only the chosen path matters
            // here.
            return AOps::Operation::ConstantFunc<Ptr<DownloadableFiles::IDownloadProgress>,
                                                 Ptr<DownloadableFiles::IDownloadToFileResult>>(
                nullptr, nullptr, {});
        });
    auto found = online.Check("http://cdn/a.bundle")->result();
    EXPECT_EQ(found->remoteBundleState(), RemoteBundleState::Available);
    EXPECT_EQ(found->remoteBundleSize(), 12);
    EXPECT_EQ(online.Check("http://cdn/missing.bundle")->result()->remoteBundleState(),
              RemoteBundleState::NotAvailable);

    // The folders before the last component and the query after it are dropped, which leaves
    // a.bundle to be joined to the folder.
    online.DownloadToLocalFolder("http://cdn/packs/x/a.bundle?v=2", "/cache/AssetBundles");
    EXPECT_EQ(paths, std::vector<std::string>{"/cache/AssetBundles/a.bundle"});
    // These end in no usable file name: nothing after the slash, or a component that means the
    // parent or the folder itself. The error comes before the download function is called, so
    // paths keeps its one entry.
    for (const char* bad : {"http://cdn/packs/", "http://cdn/packs/..", "http://cdn/."})
        EXPECT_THROW(online.DownloadToLocalFolder(bad, "/cache/AssetBundles"),
                     ferrox::ScriptException)
            << bad;
    EXPECT_EQ(paths.size(), 1u);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::AssetBundles::Tests
