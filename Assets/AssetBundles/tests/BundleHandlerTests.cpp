/*
 * Drives a bundle handler through its checks, download, decompression and loads with a fake
 * factory whose asynchronous steps end only when the test finishes their stubs. That lets a test
 * look at the handler in the middle of a run, choose each outcome, and count how many runs were
 * really started. The cases cover which steps a kept state allows, how callers share a run, what
 * is left after an error, and when the shared bundle is unloaded.
 */
#include "AssetBundles/BundleHandler.h"

#include "Foundation/Async/AOps/Operation.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace Vorn::AssetBundles::Tests {
namespace TARNWICK_TEST_UNIT {

template <class P, class R> using Stub = AOps::StubOperation::StubOperation<P, R>;
using CheckStub = Stub<AOps::None, Ptr<IBundleCheckResult>>;

Ptr<IBundleCheckResult> Result(BundleState state, std::optional<std::int64_t> size = {}) {
    return std::make_shared<BundleCheckResult>(state, size);
}
// "none" stands for no error, so an expectation that misses its error fails with a readable name
// and does not dereference null.
std::string ClassName(const AOps::Error& e) {
    return e ? e->GetClass()->name : std::string("none");
}

// Stands in for the loaded bundle and counts the unloads that get through to it, as opposed to
// those made on the callers' handles. The load methods give empty results and are not meant to be
// used.
class CountingBundle final : public IBundle {
public:
    bool Contains(const std::string&) override { return true; }
    ferrox::ObjectRef Load(const std::string&, const ferrox::Class*) override { return {}; }
    std::vector<ferrox::ObjectRef> LoadAll(const ferrox::Class*) override { return {}; }
    Ptr<AssetLoad> LoadAsync(const std::string&, const ferrox::Class*) override { return {}; }
    void Unload() override { ++unloads; }
    int unloads = 0;
};

// Every step is a stub the test finishes; calls are counted.
class FakeOperations final : public IBundleOperationsFactory {
public:
    // The one step that answers at once. It reads the field "ready", which a test may change
    // between two calls.
    Ptr<IBundleCheckResult> CheckReady(const std::string&) override {
        ++readyChecks;
        return Result(ready);
    }
    Ptr<CheckOperation> CheckCompressed(const std::string&) override {
        // Each call adds a stub of its own, so the size of the list is the number of runs started
        // and the index picks the run to finish. The other asynchronous steps work the same way.
        compressed.push_back(std::make_shared<CheckStub>());
        return compressed.back();
    }
    Ptr<CheckOperation> CheckOnline(const std::string& url) override {
        onlineUrls.push_back(url);
        online.push_back(std::make_shared<CheckStub>());
        return online.back();
    }
    Ptr<DownloadOperation> Download(const std::string&) override {
        downloads.push_back(
            std::make_shared<
                Stub<Ptr<DownloadableFiles::IDownloadProgress>, Ptr<IBundleCheckResult>>>());
        return downloads.back();
    }
    Ptr<DecompressOperation> Decompress(const std::string&) override {
        decompressions.push_back(std::make_shared<Stub<Ptr<IProgress>, AOps::None>>());
        return decompressions.back();
    }
    Ptr<LoadOperation> Load(const std::string&) override {
        loads.push_back(std::make_shared<Stub<Ptr<IProgress>, Ptr<IBundle>>>());
        return loads.back();
    }
    // With this default a handler finds nothing ready until a test sets another state.
    BundleState ready = BundleState::Unknown;
    int readyChecks = 0;
    std::vector<Ptr<CheckStub>> compressed, online;
    std::vector<std::string> onlineUrls;
    std::vector<Ptr<Stub<Ptr<DownloadableFiles::IDownloadProgress>, Ptr<IBundleCheckResult>>>>
        downloads;
    std::vector<Ptr<Stub<Ptr<IProgress>, AOps::None>>> decompressions;
    std::vector<Ptr<Stub<Ptr<IProgress>, Ptr<IBundle>>>> loads;
};

class BundleHandlerTest : public ::testing::Test {
protected:
    // Must stay declared before the handler: members are initialised in order of declaration, and
    // the handler is created with this factory.
    Ptr<FakeOperations> operations = std::make_shared<FakeOperations>();
    Ptr<BundleHandler> handler = BundleHandler::Create("a.bundle", operations);
};

// Walks one handler from Unknown through Compressed to Ready. A refused step gives back an
// operation that carries the error; it does not throw.
TEST_F(BundleHandlerTest, StepsRefusedOrAnsweredByTheKeptState) {
    // Unknown: no download, no decompression, no load.
    EXPECT_EQ(BundleStateOf(handler->Download("http://h/a.bundle")->exception()),
              BundleState::Unknown);
    EXPECT_EQ(ClassName(handler->Download("u")->exception()), "DownloadBundleStateException");
    EXPECT_EQ(ClassName(handler->Decompress()->exception()), "DecompressBundleStateException");
    EXPECT_EQ(ClassName(handler->Load()->exception()), "LoadBundleStateException");
    // The refusals above came from the kept state alone: the factory was never asked for a
    // download.
    EXPECT_TRUE(operations->downloads.empty());

    // Found compressed: the load is refused with that state; the download answers at once.
    auto check = handler->CheckCompressed();
    // Finishing the stub passes the result on to the caller's reference and makes Compressed, with
    // size 500, the kept state that the next steps are judged by.
    operations->compressed[0]->Finish(Result(BundleState::Compressed, 500));
    EXPECT_EQ(check->result()->bundleState(), BundleState::Compressed);
    auto load = handler->Load();
    EXPECT_EQ(ClassName(load->exception()), "LoadBundleStateException");
    EXPECT_EQ(BundleStateOf(load->exception()), BundleState::Compressed);
    auto download = handler->Download("u");
    ASSERT_TRUE(download->isFinished());
    // No download ran. The kept size of 500 is given as both the amount done and the total, so the
    // progress reads as complete.
    EXPECT_EQ(download->progress()->bytesDownloaded(), 500);
    EXPECT_EQ(download->progress()->bytesToDownload(), 500);
    EXPECT_EQ(download->result()->bundleState(), BundleState::Compressed);

    // Decompressed: Ready, and a second decompression answers with progress 1.
    auto decompress = handler->Decompress();
    // The stub reports no state of its own; the handler itself moves to Ready when the
    // decompression ends without an error.
    operations->decompressions[0]->Finish(AOps::None{});
    EXPECT_EQ(handler->KeptResult()->bundleState(), BundleState::Ready);
    EXPECT_EQ(handler->Decompress()->progress()->fraction(), 1.0f);
    // Still one run: the second request was answered from the kept state.
    EXPECT_EQ(operations->decompressions.size(), 1u);
}

// Two requests made during one check share it, and a state once reached answers later requests.
TEST_F(BundleHandlerTest, ChecksShareRunsAndNeverLowerTheState) {
    auto first = handler->CheckCompressed();
    auto second = handler->CheckCompressed();
    EXPECT_EQ(operations->compressed.size(), 1u);
    EXPECT_TRUE(handler->isBusy());
    // Taken as the base for the comparison below, so that the test does not depend on how many
    // ready checks were made before.
    const int readyChecks = operations->readyChecks;
    EXPECT_EQ(handler->CheckReady()->bundleState(), BundleState::Unknown);
    EXPECT_EQ(operations->readyChecks, readyChecks); // not asked while the check runs
    // One finish ends the run for both callers; the second reference is the one looked at, since
    // it started nothing itself.
    operations->compressed[0]->Finish(Result(BundleState::Ready, 7));
    EXPECT_EQ(second->result()->bundleState(), BundleState::Ready);
    EXPECT_FALSE(handler->isBusy());

    // Known Ready: an online check answers at once, without the server.
    auto online = handler->CheckOnline("http://h/a.bundle");
    ASSERT_TRUE(online->isFinished());
    EXPECT_EQ(online->result()->bundleState(), BundleState::Ready);
    // No URL was recorded, so the kept Ready state alone gave the answer.
    EXPECT_TRUE(operations->onlineUrls.empty());
}

// Follows a bundle that is missing locally: compressed check, then server, then download. The URL
// list shows when the server is asked.
TEST_F(BundleHandlerTest, OnlineCheckAsksTheServerOnlyWithoutALocalCopy) {
    auto online = handler->CheckOnline("http://h/a.bundle");
    ASSERT_EQ(operations->compressed.size(), 1u); // the compressed check first
    // Unknown means no local copy, and only this answer makes the handler go on to the server with
    // the caller's URL.
    operations->compressed[0]->Finish(Result(BundleState::Unknown));
    ASSERT_EQ(operations->onlineUrls, std::vector<std::string>{"http://h/a.bundle"});
    operations->online[0]->Finish(Result(BundleState::AvailableOnline, 99));
    EXPECT_EQ(online->result()->bundleState(), BundleState::AvailableOnline);
    // The size the server gave is kept along with the state.
    EXPECT_EQ(handler->KeptResult()->bundleSize(), 99);

    // Allowed now because the kept state is AvailableOnline; from Unknown the same call is
    // refused.
    auto download = handler->Download("http://h/a.bundle");
    ASSERT_EQ(operations->downloads.size(), 1u);
    operations->downloads[0]->Finish(Result(BundleState::Compressed, 99));
    EXPECT_EQ(handler->KeptResult()->bundleState(), BundleState::Compressed);

    // A later check that finds less does not lower the state.
    auto again = std::make_shared<FakeOperations>();
    // A new handler with its own factory starts without the state reached above. It is raised to
    // Ready, then the factory's answer drops to Unknown, and the second check must still say
    // Ready.
    auto other = BundleHandler::Create("b.bundle", again);
    again->ready = BundleState::Ready;
    EXPECT_EQ(other->CheckReady()->bundleState(), BundleState::Ready);
    again->ready = BundleState::Unknown;
    EXPECT_EQ(other->CheckReady()->bundleState(), BundleState::Ready);
}

// A run that ends with an error: both callers sharing it get the error, the kept state stays,
// and the next request starts a new run.
TEST_F(BundleHandlerTest, AFailedRunReachesEveryCallerKeepsTheStateAndIsRunAnew) {
    // Created once and shared by the cases; its class name differs from those of the refusal
    // errors, so a refused step cannot pass for a failed run.
    const AOps::Error failure = ferrox::CreateException(
        ferrox::ClassOf<System::InvalidOperationException>(), "the server went away");
    // One row for each step that can fail: the state it needs first, how to ask for it, how to
    // make it fail and how to count its runs.
    struct Case {
        const char* step;
        BundleState before;
        // The step's reference, from the handler.
        std::function<Ptr<AOps::IOperation>(BundleHandler&)> ask;
        // Ends the current run of the step with the error.
        std::function<void(FakeOperations&, const AOps::Error&)> fail;
        // For the online check this counts the compressed checks, because each of its runs begins
        // with one.
        std::function<std::size_t(FakeOperations&)> runs;
    };
    const Case cases[] = {
        {"compressed check", BundleState::Unknown,
         [](BundleHandler& h) { return Ptr<AOps::IOperation>(h.CheckCompressed()); },
         [](FakeOperations& o, const AOps::Error& e) { o.compressed.back()->Finish(nullptr, e); },
         [](FakeOperations& o) { return o.compressed.size(); }},
        {"online check", BundleState::Unknown,
         [](BundleHandler& h) { return Ptr<AOps::IOperation>(h.CheckOnline("http://h/a.bundle")); },
         [](FakeOperations& o, const AOps::Error& e) {
             // The online stub does not exist until the compressed check has ended with Unknown,
             // so this line must come before the failure.
             o.compressed.back()->Finish(Result(BundleState::Unknown));
             o.online.back()->Finish(nullptr, e);
         },
         [](FakeOperations& o) { return o.compressed.size(); }},
        {"download", BundleState::AvailableOnline,
         [](BundleHandler& h) { return Ptr<AOps::IOperation>(h.Download("http://h/a.bundle")); },
         [](FakeOperations& o, const AOps::Error& e) { o.downloads.back()->Finish(nullptr, e); },
         [](FakeOperations& o) { return o.downloads.size(); }},
        {"decompression", BundleState::Compressed,
         [](BundleHandler& h) { return Ptr<AOps::IOperation>(h.Decompress()); },
         [](FakeOperations& o, const AOps::Error& e) {
             o.decompressions.back()->Finish(AOps::None{}, e);
         },
         [](FakeOperations& o) { return o.decompressions.size(); }},
    };
    for (const Case& k : cases) {
        // A new factory and handler for each row, so no state or run count carries over.
        auto ops = std::make_shared<FakeOperations>();
        auto h = BundleHandler::Create("a.bundle", ops);
        // Brings the handler to the state the step needs by real checks. Unknown needs no
        // preparation, as a new handler starts there.
        if (k.before == BundleState::AvailableOnline) {
            auto online = h->CheckOnline("http://h/a.bundle");
            ops->compressed.back()->Finish(Result(BundleState::Unknown));
            ops->online.back()->Finish(Result(BundleState::AvailableOnline, 10));
        } else if (k.before == BundleState::Compressed) {
            auto check = h->CheckCompressed();
            ops->compressed.back()->Finish(Result(BundleState::Compressed, 10));
        }
        // If the preparation failed, the step would be refused and the counts below would mean
        // nothing, so the test stops here.
        ASSERT_EQ(h->KeptResult()->bundleState(), k.before) << k.step;
        // The preparation starts no run of the step itself, so this is 0 in each row: the two
        // shared requests bring it to 1, and the request after the failure to 2.
        const std::size_t runs = k.runs(*ops);

        auto first = k.ask(*h);
        auto second = k.ask(*h);
        EXPECT_EQ(k.runs(*ops), runs + 1) << k.step; // one shared run
        EXPECT_TRUE(h->isBusy()) << k.step;
        k.fail(*ops, failure);
        EXPECT_EQ(ClassName(first->exception()), "InvalidOperationException") << k.step;
        EXPECT_EQ(ClassName(second->exception()), "InvalidOperationException") << k.step;
        EXPECT_EQ(h->KeptResult()->bundleState(), k.before) << k.step;
        // Failure must also release the run, or the handler would stay busy and the next request
        // would join a dead run.
        EXPECT_FALSE(h->isBusy()) << k.step;

        auto again = k.ask(*h);
        EXPECT_EQ(k.runs(*ops), runs + 2) << k.step; // a new run
        // The new reference waits for its own stub; the earlier error is not handed out again.
        EXPECT_FALSE(again->isFinished()) << k.step;
    }
}

// Follows the count of handles on one shared bundle down to zero, then checks that a later load
// starts from the beginning, also after a failed one.
TEST_F(BundleHandlerTest, LoadsShareOneBundleUntilTheLastHandleIsUnloaded) {
    operations->ready = BundleState::Ready;
    // Load is judged by the kept state, so setting the field is not enough; this check carries
    // Ready into the handler.
    handler->CheckReady();
    auto first = handler->Load();
    auto second = handler->Load();
    ASSERT_EQ(operations->loads.size(), 1u);
    auto bundle = std::make_shared<CountingBundle>();
    operations->loads[0]->Finish(bundle);
    ASSERT_TRUE(first->result());
    ASSERT_TRUE(second->result());
    // Separate handles let one caller unload without taking the bundle from the other.
    EXPECT_NE(first->result(), second->result()); // a handle each

    // The bundle is still held, so no new run starts and the load is finished on return. There are
    // now three handles.
    auto third = handler->Load(); // held: a handle at once
    ASSERT_TRUE(third->isFinished());
    EXPECT_EQ(operations->loads.size(), 1u);

    first->result()->Unload();
    // The handles left go 3, 2, 2, 1. If this repeated call counted, the second handle's unload
    // would already bring them to 0, and the expectation of no unload below would fail.
    first->result()->Unload(); // no further effect
    second->result()->Unload();
    EXPECT_EQ(bundle->unloads, 0);
    EXPECT_TRUE(handler->isBusy());
    // The last handle: only now is the real bundle unloaded and the handler idle.
    third->result()->Unload();
    EXPECT_EQ(bundle->unloads, 1);
    EXPECT_FALSE(handler->isBusy());

    auto fourth = handler->Load(); // loads again
    EXPECT_EQ(operations->loads.size(), 2u);
    // The second run ends with a cancel error and no bundle, and the error reaches the waiting
    // caller unchanged.
    operations->loads[1]->Finish(nullptr, AOps::NewOperationCanceled());
    EXPECT_EQ(ClassName(fourth->exception()), "OperationCanceledException");
    EXPECT_FALSE(handler->isBusy()); // a failed load holds nothing
    auto fifth = handler->Load();    // and the next load starts anew
    EXPECT_EQ(operations->loads.size(), 3u);
    EXPECT_FALSE(fifth->isFinished());
    // The same counting bundle is used again, so its count goes on from 1 to 2 when the only
    // handle of this load is unloaded.
    operations->loads[2]->Finish(bundle);
    ASSERT_TRUE(fifth->result());
    fifth->result()->Unload();
    EXPECT_EQ(bundle->unloads, 2);
}

// A load that ends without an error but with no bundle fails every caller sharing it, holds
// nothing, and the next load starts anew.
TEST_F(BundleHandlerTest, ALoadThatGivesNoBundleFailsAndHoldsNothing) {
    operations->ready = BundleState::Ready;
    handler->CheckReady();
    auto first = handler->Load();
    auto second = handler->Load();
    ASSERT_EQ(operations->loads.size(), 1u);
    // Ends the run with a null bundle and no error. The handler itself must turn that into an
    // error, or a caller would take the load for a success and use a null result.
    operations->loads[0]->Finish(nullptr);
    EXPECT_EQ(ClassName(first->exception()), "InvalidOperationException");
    EXPECT_EQ(ClassName(second->exception()), "InvalidOperationException");
    EXPECT_FALSE(handler->isBusy());
    auto again = handler->Load();
    EXPECT_EQ(operations->loads.size(), 2u);
    auto bundle = std::make_shared<CountingBundle>();
    // The second run gives a bundle. One unload then reaches it, which shows that the two failed
    // callers left no handle behind in the count.
    operations->loads[1]->Finish(bundle);
    ASSERT_TRUE(again->result());
    again->result()->Unload();
    EXPECT_EQ(bundle->unloads, 1);
    EXPECT_FALSE(handler->isBusy());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::AssetBundles::Tests
