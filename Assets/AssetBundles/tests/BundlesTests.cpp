/*
 * Checks the value types that carry a bundle's state and size from a local or remote check into
 * one bundle result, and the counters that let several callers share one run of an operation. The
 * state tests push values through conversions and constructors and compare what comes out. The
 * counter tests pass in a factory, mostly one that returns stubs they end by hand, and watch
 * whether a new run starts, what each reference reports and whether the counter is still in
 * progress.
 */
#include "AssetBundles/Bundles.h"
#include "AssetBundles/RepeatingRefCounters.h"

#include "Foundation/Async/AOps/Operation.h"
#include "Foundation/Async/AOps/OperationCanceledException.h"

#include <gtest/gtest.h>

namespace Vorn::AssetBundles::Tests {
namespace TARNWICK_TEST_UNIT {

// An empty error gives "none", so a test that expects an error fails on the comparison instead of
// reading through null.
std::string ClassName(const AOps::Error& e) {
    return e ? e->GetClass()->name : std::string("none");
}

TEST(BundleStatesTest, ConversionsAndCheckResults) {
    // Absent on the device becomes Unknown, while NotAvailable on the server becomes Absent: a
    // missing local file leaves open whether the bundle can be had elsewhere. The cast 9 checks
    // that a number without a listed state gives Unknown.
    const std::pair<LocalBundleState, BundleState> local[] = {
        {LocalBundleState::Absent, BundleState::Unknown},
        {LocalBundleState::RequiresCaching, BundleState::Compressed},
        {LocalBundleState::Compressed, BundleState::Compressed},
        {LocalBundleState::Ready, BundleState::Ready},
        {static_cast<LocalBundleState>(9), BundleState::Unknown},
    };
    for (const auto& [from, to] : local)
        EXPECT_EQ(LocalBundleStateExtension::ToBundleState(from), to) << int(from);
    const std::pair<RemoteBundleState, BundleState> remote[] = {
        {RemoteBundleState::Available, BundleState::AvailableOnline},
        {RemoteBundleState::NotAvailable, BundleState::Absent},
        {RemoteBundleState::NoConnection, BundleState::Unknown},
        {static_cast<RemoteBundleState>(-1), BundleState::Unknown},
    };
    for (const auto& [from, to] : remote)
        EXPECT_EQ(RemoteBundleStateExtension::ToBundleState(from), to) << int(from);

    LocalCheckResult missing(LocalBundleState::Absent, std::nullopt);
    BundleCheckResult fromLocal(missing);
    EXPECT_EQ(fromLocal.bundleState(), BundleState::Unknown);
    EXPECT_EQ(fromLocal.bundleSize(), std::nullopt);

    // The size 42 has to survive two steps, from the file check to the remote result and from
    // there to the bundle check.
    DownloadableFiles::FileCheckResult online(DownloadableFiles::FileStatus::Available, 42,
                                              "\"t\"");
    RemoteCheckResult fromFile(online);
    EXPECT_EQ(fromFile.remoteBundleState(), RemoteBundleState::Available);
    BundleCheckResult fromRemote(fromFile);
    EXPECT_EQ(fromRemote.bundleState(), BundleState::AvailableOnline);
    EXPECT_EQ(fromRemote.bundleSize(), 42);

    // The two missing values read differently: an absent count of downloaded bytes becomes 0,
    // while an absent total stays absent, so a caller must test it before working out a fraction.
    PresetDownloadProgress unknown(std::nullopt, std::nullopt);
    EXPECT_EQ(unknown.bytesDownloaded(), 0);
    EXPECT_EQ(unknown.bytesToDownload(), std::nullopt);
    EXPECT_EQ(PresetProgress(1.0f).fraction(), 1.0f);
}

// A file check's status becomes the remote state of the same name, and through it the bundle
// state; the size passes unchanged, absent included.
TEST(BundleStatesTest, FileChecksCarryTheirStatusAndSizeToTheBundleCheck) {
    using DownloadableFiles::FileStatus;
    struct Case {
        FileStatus status;
        std::optional<std::int64_t> size;
        RemoteBundleState remote;
        BundleState bundle;
    };
    // 1234567890123 does not fit into 32 bits, so a narrowing on the way would show. The size 0
    // checks that zero is not turned into absent.
    const Case cases[] = {
        {FileStatus::NoConnection, std::nullopt, RemoteBundleState::NoConnection,
         BundleState::Unknown},
        {FileStatus::NotAvailable, 0, RemoteBundleState::NotAvailable, BundleState::Absent},
        {FileStatus::Available, 1234567890123, RemoteBundleState::Available,
         BundleState::AvailableOnline},
    };
    for (const Case& c : cases) {
        DownloadableFiles::FileCheckResult file(c.status, c.size, std::nullopt);
        RemoteCheckResult remote(file);
        EXPECT_EQ(remote.remoteBundleState(), c.remote) << int(c.status);
        EXPECT_EQ(remote.remoteBundleSize(), c.size) << int(c.status);
        BundleCheckResult bundle(remote);
        EXPECT_EQ(bundle.bundleState(), c.bundle) << int(c.status);
        EXPECT_EQ(bundle.bundleSize(), c.size) << int(c.status);
    }
    // The remote result's setters change what it answers, and what a check made from it carries.
    RemoteCheckResult changed(RemoteBundleState::NoConnection, std::nullopt);
    changed.set_remoteBundleState(RemoteBundleState::Available);
    changed.set_remoteBundleSize(7);
    BundleCheckResult after(changed);
    EXPECT_EQ(after.bundleState(), BundleState::AvailableOnline);
    EXPECT_EQ(after.bundleSize(), 7);
}

TEST(BundleStatesTest, StateErrorsCarryTheirStateAndKind) {
    auto load = MakeBundleStateException<LoadBundleStateException>(BundleState::Compressed);
    EXPECT_EQ(ClassName(load), "LoadBundleStateException");
    // The load error passes as the common base but not as its download sibling, so code can react
    // to both kinds or to one.
    EXPECT_TRUE(ferrox::IsInstanceOf(load.Get(), ferrox::ClassOf<BundleStateException>()));
    EXPECT_FALSE(ferrox::IsInstanceOf(load.Get(), ferrox::ClassOf<DownloadBundleStateException>()));
    EXPECT_EQ(BundleStateOf(load), BundleState::Compressed);
    // An error of another kind carries no state, and the answer is then nullopt, not a default
    // state.
    EXPECT_EQ(BundleStateOf(AOps::NewOperationCanceled()), std::nullopt);
}

using Stub = AOps::StubOperation::StubOperation<int, std::string>;

// Keeps each run the factory started: made.size() counts them, and a test ends one through its
// index. It must outlive the counter, whose lambda refers to it.
struct Runs {
    std::vector<AOps::Ptr<Stub>> made;
    AOps::Ptr<AOps::IProgressFunc<int, std::string>> Make() {
        // The lambda supplies the progress, 7, which references to the run must pass on.
        made.push_back(std::make_shared<Stub>([] { return 7; }));
        return made.back();
    }
};

TEST(RepeatingRefCountersTest, CallersShareARunUntilItEnds) {
    Runs runs;
    RepeatingFuncRefCounter<int, std::string> counter([&runs] { return runs.Make(); });
    EXPECT_FALSE(counter.inProgress());
    EXPECT_TRUE(runs.made.empty()); // the constructor starts nothing
    // The first reference calls the factory and the second joins the open run, so made has one
    // entry and not two.
    auto first = counter.GetRef();
    auto second = counter.GetRef();
    ASSERT_EQ(runs.made.size(), 1u);
    EXPECT_TRUE(counter.inProgress());
    EXPECT_EQ(second->progress(), 7);
    // One Finish ends both references and sets the counter idle, so the next GetRef calls the
    // factory again.
    runs.made[0]->Finish("one");
    EXPECT_FALSE(counter.inProgress());
    EXPECT_EQ(first->result(), "one");
    EXPECT_EQ(second->result(), "one");

    auto third = counter.GetRef(); // a new run
    ASSERT_EQ(runs.made.size(), 2u);
    EXPECT_FALSE(third->isFinished());
    runs.made[1]->Finish("two");
    EXPECT_EQ(third->result(), "two");
}

TEST(RepeatingRefCountersTest, OneCancelLeavesTheRunForTheOthers) {
    Runs runs;
    RepeatingFuncRefCounter<int, std::string> counter([&runs] { return runs.Make(); });
    auto first = counter.GetRef();
    auto second = counter.GetRef();
    // Cancelling ends this reference alone; the stub behind it stays open because second still
    // waits for it.
    first->Cancel();
    EXPECT_EQ(ClassName(first->exception()), "OperationCanceledException");
    EXPECT_FALSE(runs.made[0]->isFinished());
    runs.made[0]->Finish("kept");
    EXPECT_EQ(second->result(), "kept");

    // The first run has ended, so these two share a new one, made[1].
    auto a = counter.GetRef();
    auto b = counter.GetRef();
    a->Cancel();
    b->Cancel(); // every reference cancelled: the run is cancelled
    EXPECT_TRUE(runs.made[1]->isFinished());
    EXPECT_EQ(ClassName(runs.made[1]->exception()), "OperationCanceledException");
    EXPECT_FALSE(counter.inProgress());
}

TEST(RepeatingRefCountersTest, AFinishedRunStartsAnewEveryTime) {
    int calls = 0;
    RepeatingResultRefCounter<std::string> counter([&calls] {
        ++calls;
        return AOps::Operation::ConstantFunc<std::string>("done", {});
    });
    // The run has already ended when the factory returns it, so there is no open run to join:
    // calls is 1 after the first pass and 2 after the second.
    for (int i = 1; i <= 2; ++i) {
        auto ref = counter.GetRef();
        EXPECT_TRUE(ref->isFinished());
        EXPECT_EQ(ref->result(), "done");
        EXPECT_FALSE(counter.inProgress());
        EXPECT_EQ(calls, i);
    }

    // Held here as well as by the factory, so that the test can end the run itself.
    auto action =
        std::make_shared<AOps::StubOperation::StubOperation<int, AOps::None>>([] { return 3; });
    RepeatingActionRefCounter<int> actions(
        [action]() -> AOps::Ptr<AOps::IAction<int>> { return action; });
    auto ref = actions.GetRef();
    EXPECT_EQ(ref->progress(), 3);
    // The run ends with a cancellation of its own, without Cancel on the reference. The reference
    // takes over that error, and the counter goes idle as it does after a success.
    action->Finish(AOps::None{}, AOps::NewOperationCanceled());
    EXPECT_EQ(ClassName(ref->exception()), "OperationCanceledException");
    EXPECT_FALSE(actions.inProgress());

    // This variant shares only the end of a run, with neither progress nor result.
    RepeatingOperationRefCounter plain([] { return AOps::Operation::ConstantOperation({}); });
    EXPECT_TRUE(plain.GetRef()->isFinished());
}

TEST(RepeatingRefCountersTest, AFailingFactoryLeavesTheCounterIdle) {
    RepeatingFuncRefCounter<int, std::string> counter(
        []() -> AOps::Ptr<AOps::IProgressFunc<int, std::string>> {
            ferrox::corlib::ThrowInvalidOperation("no run");
        });
    // The error reaches the caller of GetRef and the counter stays idle. If it counted as in
    // progress, later callers would wait for a run that does not exist.
    EXPECT_THROW(counter.GetRef(), ferrox::ScriptException);
    EXPECT_FALSE(counter.inProgress());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::AssetBundles::Tests
