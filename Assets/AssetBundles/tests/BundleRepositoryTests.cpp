/*
 * Tests how BundleRepository keeps one handler per file name and when it forgets it, and how
 * TrackingBundleRepository reports requests while passing them on. The repository is built from a
 * factory function and a file cache. The factory function puts each RecordingHandler into made,
 * where a test can set its state or end its download, and the handlers write to one shared log.
 * The tracking tests wrap the same repository, and RecordingNotifications notes a plus for a start
 * and a minus for an end.
 */
#include "AssetBundles/BundleRepository.h"

#include "Foundation/Async/AOps/Operation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace Vorn::AssetBundles::Tests {
namespace TARNWICK_TEST_UNIT {

Ptr<IBundleCheckResult> Result(BundleState state) {
    return std::make_shared<BundleCheckResult>(state, std::nullopt);
}

// A handler that records the calls it gets, under its file name.
class RecordingHandler final : public IBundleHandler {
public:
    // The log is borrowed and must outlive the handler; here the fixture owns it.
    RecordingHandler(std::string name, std::vector<std::string>* log)
        : name(std::move(name)), log(log) {}
    bool isBusy() override { return busy; }
    Ptr<IBundleCheckResult> CheckReady() override {
        log->push_back(name + " ready");
        return Result(BundleState::Unknown);
    }
    Ptr<CheckOperation> CheckCompressed() override {
        log->push_back(name + " compressed");
        // Finished on return, so the tracking repository can report start and end within one call.
        return AOps::Operation::ConstantFunc<Ptr<IBundleCheckResult>>(Result(BundleState::Ready),
                                                                      {});
    }
    Ptr<CheckOperation> CheckOnline(const std::string& url) override {
        log->push_back(name + " online " + url);
        return AOps::Operation::ConstantFunc<Ptr<IBundleCheckResult>>(nullptr, {});
    }
    Ptr<DownloadOperation> Download(const std::string& url) override {
        log->push_back(name + " download " + url);
        // Stays open until the test calls Finish on it, so that start and end can be looked at
        // apart. A second Download replaces the pointer.
        download = std::make_shared<AOps::StubOperation::StubOperation<
            Ptr<DownloadableFiles::IDownloadProgress>, Ptr<IBundleCheckResult>>>();
        return download;
    }
    Ptr<DecompressOperation> Decompress() override {
        log->push_back(name + " decompress");
        return AOps::Operation::ConstantAction<Ptr<IProgress>>(nullptr, {});
    }
    Ptr<LoadOperation> Load() override {
        // Logged before the throw, so a failing load leaves its entry as well.
        log->push_back(name + " load");
        if (throwOnLoad)
            throw std::runtime_error("not a bundle: " + name);
        return AOps::Operation::ConstantFunc<Ptr<IProgress>, Ptr<IBundle>>(nullptr, nullptr, {});
    }
    std::string name;
    std::vector<std::string>* log;
    // Set by a test to play a bundle in use, whose file and handler ClearCache must spare.
    bool busy = false;
    bool throwOnLoad = false;
    Ptr<AOps::StubOperation::StubOperation<Ptr<DownloadableFiles::IDownloadProgress>,
                                           Ptr<IBundleCheckResult>>>
        download;
};

class FakeFileCache final : public IFileCache {
public:
    // Returns a copy, so the caller's list stays whole while DeleteCachedFiles shrinks files.
    std::vector<std::string> cachedFileNames() override { return files; }
    // Deletes in order; a name in `undeletable` stops there with an error.
    void DeleteCachedFiles(const std::vector<std::string>& names) override {
        // Recorded before anything is removed, so a call with an empty list or one that fails
        // halfway is counted too.
        deleted.push_back(names);
        for (const auto& name : names) {
            // Names ahead of this one are gone by now and those after it are untouched.
            if (name == undeletable)
                throw std::runtime_error("cannot delete " + name);
            // A name that is not in files changes nothing: remove finds no match and erase gets an
            // empty range.
            files.erase(std::remove(files.begin(), files.end(), name), files.end());
        }
    }
    std::string undeletable;
    std::vector<std::string> files;
    std::vector<std::vector<std::string>> deleted;
};

class RecordingNotifications final : public IBundleRepositoryNotifications {
public:
    void CheckReadyStarted(const std::string& n) override { log.push_back("ready+ " + n); }
    void CheckReadyFinished(const std::string& n, const Ptr<IBundleCheckResult>&) override {
        log.push_back("ready- " + n);
    }
    void CheckCompressedStarted(const std::string& n) override {
        log.push_back("compressed+ " + n);
    }
    void CheckCompressedFinished(const std::string& n, AOps::IOperation&) override {
        log.push_back("compressed- " + n);
    }
    void CheckOnlineStarted(const std::string& n) override { log.push_back("online+ " + n); }
    void CheckOnlineFinished(const std::string& n, AOps::IOperation&) override {
        log.push_back("online- " + n);
    }
    // Receives the URL as the caller gave it, not the file name cut from it.
    void DownloadStarted(const std::string& n) override { log.push_back("download+ " + n); }
    void DownloadFinished(const std::string& n, AOps::IOperation&) override {
        log.push_back("download- " + n);
    }
    void DecompressStarted(const std::string& n) override { log.push_back("decompress+ " + n); }
    void DecompressFinished(const std::string& n, AOps::IOperation&) override {
        log.push_back("decompress- " + n);
    }
    void LoadStarted(const std::string& n) override { log.push_back("load+ " + n); }
    void LoadFinished(const std::string& n, AOps::IOperation&) override {
        log.push_back("load- " + n);
    }
    void ClearCacheStarted(const KeptNames&) override { log.push_back("clear+"); }
    void ClearCacheFinished() override { log.push_back("clear-"); }
    // Separate from the log of the fixture, which holds the calls that reached the handlers.
    std::vector<std::string> log;
};

class BundleRepositoryTest : public ::testing::Test {
protected:
    // Declared ahead of made and repository, so it outlives the handlers that write to it through
    // a pointer.
    std::vector<std::string> log;
    // The latest handler for each name, shared with the repository. An entry stays after the
    // repository has dropped its own, so only handlersMade tells whether a fresh one was built.
    std::map<std::string, std::shared_ptr<RecordingHandler>> made;
    int handlersMade = 0;
    Ptr<FakeFileCache> files = std::make_shared<FakeFileCache>();
    Ptr<BundleRepository> repository = std::make_shared<BundleRepository>(
        [this](const std::string& name) {
            ++handlersMade;
            auto handler = std::make_shared<RecordingHandler>(name, &log);
            made[name] = handler;
            return handler;
        },
        files);
};

TEST_F(BundleRepositoryTest, ANameAndItsUrlReachOneHandler) {
    // The URL is cut to its last component without the query, so this reaches the same a.bundle
    // that Load names. The handler still gets the URL whole.
    repository->Download("http://cdn/bundles/a.bundle?v=1");
    repository->Load("a.bundle");
    repository->CheckOnline("http://cdn/bundles/a.bundle");
    EXPECT_EQ(handlersMade, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.bundle download http://cdn/bundles/a.bundle?v=1",
                                             "a.bundle load",
                                             "a.bundle online http://cdn/bundles/a.bundle"}));
    // One busy handler is enough to make the whole repository busy.
    made["a.bundle"]->busy = true;
    EXPECT_TRUE(repository->isBusy());
}

TEST_F(BundleRepositoryTest, ClearCacheKeepsBusyAndKeptBundles) {
    // The cases differ on purpose: a will be busy, b has a file and an idle handler, c has a file
    // but no handler, and d has a handler but no file.
    files->files = {"a.bundle", "b.bundle", "c.bundle"};
    repository->CheckReady("a.bundle");
    repository->CheckReady("b.bundle");
    repository->CheckReady("d.bundle"); // named, but no file
    made["a.bundle"]->busy = true;      // loaded or downloading

    // Kept names are left out of the list to delete, yet DeleteCachedFiles is still called once,
    // with an empty list.
    repository->ClearCache(std::vector<std::string>{"a.bundle", "b.bundle", "c.bundle"});
    ASSERT_EQ(files->deleted.size(), 1u);
    EXPECT_TRUE(files->deleted[0].empty()); // everything kept

    // Nothing is kept by name now, so only the busy a is spared. The file of c goes although no
    // handler was ever made for it.
    repository->ClearCache(std::nullopt);
    EXPECT_EQ(files->deleted[1], (std::vector<std::string>{"b.bundle", "c.bundle"}));
    EXPECT_EQ(files->files, std::vector<std::string>{"a.bundle"});

    // Counted anew to see which handlers survived: b was deleted and needs a new one, a was busy,
    // and d had no file to delete, which makes 1.
    handlersMade = 0;
    repository->CheckReady("b.bundle"); // forgotten: a fresh handler
    repository->CheckReady("a.bundle");
    repository->CheckReady("d.bundle");
    EXPECT_EQ(handlersMade, 1);
}

TEST_F(BundleRepositoryTest, TrackingReportsEveryRequestOnce) {
    auto notifications = std::make_shared<RecordingNotifications>();
    TrackingBundleRepository tracking(repository, notifications);
    tracking.CheckReady("a.bundle");
    tracking.CheckCompressed("a.bundle"); // finished already: reported at once
    auto download = tracking.Download("http://cdn/b.bundle");
    EXPECT_EQ(notifications->log.back(), "download+ http://cdn/b.bundle");
    // The tracking repository reports the end during this call, so "download-" stands ahead of
    // "decompress+" in the list below.
    made["b.bundle"]->download->Finish(Result(BundleState::Compressed));
    tracking.Decompress("b.bundle");
    tracking.Load("b.bundle");
    tracking.ClearCache(std::nullopt);
    // Six requests give twelve entries, each start directly followed by its own end.
    EXPECT_EQ(notifications->log,
              (std::vector<std::string>{
                  "ready+ a.bundle", "ready- a.bundle", "compressed+ a.bundle",
                  "compressed- a.bundle", "download+ http://cdn/b.bundle",
                  "download- http://cdn/b.bundle", "decompress+ b.bundle", "decompress- b.bundle",
                  "load+ b.bundle", "load- b.bundle", "clear+", "clear-"}));
}

// A file that cannot be deleted stops the clearing with its error: the files deleted before it
// stay deleted and every handler is kept.
TEST_F(BundleRepositoryTest, AFailedDeletionLeavesTheHandlers) {
    files->files = {"a.bundle", "b.bundle", "c.bundle"};
    // The checks are there to create the handlers, since only existing ones could be lost.
    for (const char* name : {"a.bundle", "b.bundle", "c.bundle"})
        repository->CheckReady(name);
    files->undeletable = "b.bundle";
    EXPECT_THROW(repository->ClearCache(std::nullopt), std::runtime_error);
    EXPECT_EQ(files->files, (std::vector<std::string>{"b.bundle", "c.bundle"}));
    // Even a needs no new handler, although its file is gone: handlers are dropped only once the
    // deletion has come back without an error.
    handlersMade = 0;
    for (const char* name : {"a.bundle", "b.bundle", "c.bundle"})
        repository->CheckReady(name);
    EXPECT_EQ(handlersMade, 0);
}

// An error a handler throws at once reaches the caller through both repositories, and the
// tracking repository reports the start only.
TEST_F(BundleRepositoryTest, ASynchronousHandlerErrorPassesThroughTracking) {
    auto notifications = std::make_shared<RecordingNotifications>();
    TrackingBundleRepository tracking(repository, notifications);
    // Creates the handler, so that made has an entry to set up; for an unknown name made would
    // give a null pointer.
    tracking.CheckReady("x.bundle");
    made["x.bundle"]->throwOnLoad = true;
    notifications->log.clear();
    EXPECT_THROW(tracking.Load("x.bundle"), std::runtime_error);
    // Load threw before it returned an operation, so there is no end to report. Whoever pairs
    // these notifications must allow for a start without one.
    EXPECT_EQ(notifications->log, std::vector<std::string>{"load+ x.bundle"});
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::AssetBundles::Tests
