// The pack loader, its simulated stand-in and the pack cacher over a scripted pack handler.
#include "DLC/Packs/PackLoader.h"
#include "EngineApiTest.h"
#include "Foundation/Async/AOps/Operation.h"
#include "ferrox/corlib/System/Exceptions.h"

// The image is a function-local static: it is built on the first call, and later calls return the
// same reference.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"DlcPacksTests",
                                          [](ferrox::Image& image) {
                                              Vorn::AOps::RegisterAOpsClasses(image);
                                              Vorn::AssetBundles::RegisterAssetBundlesClasses(
                                                  image);
                                          },
                                          nullptr};
    return image;
}

namespace Vorn::ClientKit::DLC::Tests {
namespace {

using namespace AssetBundlePacks;
using AssetBundles::PresetProgress;

// An operation the test finishes, with settable progress and result.
template <class P, class R> class Controlled final : public AOps::IProgressFunc<P, R> {
public:
    void add_finished(AOps::Callback c) override { _finished.Add(std::move(c)); }
    void remove_finished(const AOps::Callback& c) override { _finished.Remove(c); }
    bool isFinished() override { return _finished.IsFinished(); }
    AOps::Error exception() override { return _error; }
    // Goes through Finish, so cancelling an operation that has already ended changes nothing.
    void Cancel() override { Finish({}, AOps::NewOperationCanceled()); }
    P progress() override { return _progress; }
    R result() override { return _result; }
    // The first outcome stands and later calls are dropped. Result and error are stored before the
    // event fires, so a callback that reads them back sees the final values.
    void Finish(R result, AOps::Error error = {}) {
        if (_finished.IsFinished())
            return;
        _result = std::move(result);
        _error = std::move(error);
        _finished.Finish();
    }
    // Public so that a test can set it directly. Finish leaves it alone, so the last value set
    // stays readable after the end.
    P _progress{};

private:
    AOps::FinishedEvent _finished;
    AOps::Error _error;
    R _result{};
};

// Holds nothing, because the tests compare the pack only by its pointer: the one the handler
// loaded must be the one the provider receives.
class EmptyPack final : public IPack {
public:
    bool Contains(const std::string&) override { return false; }
    ferrox::ObjectRef Load(const std::string&, const ferrox::Class*) override { return {}; }
    std::vector<ferrox::ObjectRef> LoadAll(const ferrox::Class*) override { return {}; }
    Ptr<AssetBundles::AssetLoad> LoadAsync(const std::string&, const ferrox::Class*) override {
        return {};
    }
    void Unload() override {}
};

// The text matters as well as the type: with "offline" the loader is expected to log "Loading pack
// ui_5 failed: offline".
AOps::Error Failure(const char* text) {
    return ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(), text);
}

// Every step answers at once unless the test holds it; records the calls.
class ScriptedHandler final : public IPackHandler {
public:
    // Step names in call order. CheckCompressed also writes "checkReady", and loaders that share a
    // handler share this log.
    std::vector<std::string> log;
    PackState ready = PackState::Ready;
    // A null error lets the step succeed. A failed check or load has a null result, while a failed
    // download still carries its Compressed result beside the error.
    AOps::Error checkReadyError, downloadError, loadError;
    // While this is set, downloadError is ignored and the download stays open until the test ends
    // heldDownload. Each new Download call replaces heldDownload.
    bool holdDownload = false;
    std::shared_ptr<Controlled<Ptr<IPackDownloadProgress>, Ptr<IPackCheckResult>>> heldDownload;
    std::shared_ptr<IPack> pack = std::make_shared<EmptyPack>();

    // Limits checkReadyError to one check; without it the check fails for as long as the error is
    // set.
    bool failOnce = false;

    Ptr<PackCheckOperation> CheckReady() override {
        log.push_back("checkReady");
        // Copied first, because failOnce clears the field: this call still reports the failure,
        // and the next one succeeds with the state in ready.
        AOps::Error error = checkReadyError;
        if (failOnce)
            checkReadyError = nullptr;
        return AOps::Operation::ConstantFunc<Ptr<IPackCheckResult>>(
            error ? nullptr : std::make_shared<PackCheckResult>(ready), error);
    }
    Ptr<PackCheckOperation> CheckCompressed() override { return CheckReady(); }
    // Takes no notice of ready and cannot fail, so a loader under test gets past this step and any
    // failure comes from a later one.
    Ptr<PackCheckOperation> CheckOnline() override {
        log.push_back("checkOnline");
        return AOps::Operation::ConstantFunc<Ptr<IPackCheckResult>>(
            std::make_shared<PackCheckResult>(PackState::AvailableOnline), {});
    }
    Ptr<PackDownloadOperation> Download() override {
        log.push_back("download");
        if (holdDownload) {
            heldDownload =
                std::make_shared<Controlled<Ptr<IPackDownloadProgress>, Ptr<IPackCheckResult>>>();
            heldDownload->_progress = std::make_shared<PackDownloadProgress>(0.5f, 100);
            return heldDownload;
        }
        return AOps::Operation::ConstantFunc<Ptr<IPackDownloadProgress>, Ptr<IPackCheckResult>>(
            std::make_shared<PackDownloadProgress>(1.0f, 100),
            std::make_shared<PackCheckResult>(PackState::Compressed), downloadError);
    }
    Ptr<PackDecompressOperation> Decompress() override {
        log.push_back("decompress");
        return AOps::Operation::ConstantAction<BundleProgress>(
            std::make_shared<PresetProgress>(1.0f), {});
    }
    Ptr<PackLoadOperation> Load() override {
        log.push_back("load");
        return AOps::Operation::ConstantFunc<BundleProgress, Ptr<IPack>>(
            std::make_shared<PresetProgress>(1.0f), loadError ? nullptr : pack, loadError);
    }
};

// Keeps each AddPack call, repeats included, so the size of added counts calls and not distinct
// packs: 45 loads through one shared handler give 45 entries with the same pointer.
class RecordingProvider final : public IPackAssetsProvider {
public:
    std::vector<std::shared_ptr<IPack>> added;
    void AddPack(const std::shared_ptr<IPack>& pack) override { added.push_back(pack); }
    void RemovePack(const std::shared_ptr<IPack>&) override {}
};

class PackLoaderTest : public EngineApiTest {
protected:
    // Builds a loader whose handler, frame wait and retry pause are all in the test's hands. The
    // lambdas capture the fixture, and a second loader made in the same test shares the handler,
    // the cache and the recorded lists.
    std::shared_ptr<PackLoader> MakeLoader() {
        return PackLoader::Create(
            "ui_5", "http://h/c", 123,
            [this](const std::string& file, const std::string& dir) -> Ptr<IPackHandler> {
                handlerMadeFor = file + " in " + dir;
                return handler;
            },
            provider, cache,
            [this]() -> std::shared_ptr<AOps::IOperation> {
                // Left open, so that a test can look at the loader between the end of the load
                // step and the end of the frame wait.
                frames.push_back(std::make_shared<Controlled<AOps::None, AOps::None>>());
                return frames.back();
            },
            [this](float seconds, std::function<void()> action) {
                // No time passes here: the length is recorded and the action waits in retries, at
                // the same index as its pause, until the test calls it.
                pauses.push_back(seconds);
                retries.push_back(std::move(action));
            });
    }
    std::shared_ptr<ScriptedHandler> handler = std::make_shared<ScriptedHandler>();
    std::shared_ptr<RecordingProvider> provider = std::make_shared<RecordingProvider>();
    std::shared_ptr<PacksCache> cache = std::make_shared<PacksCache>();
    std::vector<std::shared_ptr<Controlled<AOps::None, AOps::None>>> frames;
    std::vector<float> pauses;
    std::vector<std::function<void()>> retries;
    std::string handlerMadeFor;
};

TEST_F(PackLoaderTest, LoadsThroughTheFourStepsAndOneFrame) {
    auto loader = MakeLoader();
    // Checked before Execute: the handler is asked for while the loader is being created, with the
    // extension already added to the pack name.
    EXPECT_EQ(handlerMadeFor, "ui_5.ondra3d in http://h/c");
    EXPECT_EQ(loader->TotalSize(), 123);
    std::vector<OperationStatus> statuses;
    loader->add_OnStatusChanged([&](OperationStatus s) { statuses.push_back(s); });
    loader->Execute();
    EXPECT_EQ(handler->log,
              (std::vector<std::string>{"checkOnline", "download", "decompress", "load"}));
    // All four steps have ended and progress is full, yet the loader is not done: it finalizes
    // only when the frame operation finishes.
    EXPECT_EQ(loader->Status(), OperationStatus::Executing);
    EXPECT_FLOAT_EQ(loader->Progress(), 1.0f);
    ASSERT_EQ(frames.size(), 1u);
    frames[0]->Finish({});
    EXPECT_EQ(loader->Status(), OperationStatus::Finalized);
    ASSERT_EQ(provider->added.size(), 1u);
    EXPECT_EQ(provider->added[0], handler->pack);
    EXPECT_TRUE(cache->IsCached("ui_5"));
    EXPECT_EQ(loader->GetLoadedPacks(), PackNames{"ui_5"});
    EXPECT_TRUE(loader->GetRemainingPacks().empty());
    // Only two changes are announced; the steps in between do not raise the event.
    EXPECT_EQ(statuses, (std::vector<OperationStatus>{OperationStatus::Executing,
                                                      OperationStatus::Finalized}));
    loader->StartDownloading(); // finished: nothing more
    EXPECT_EQ(handler->log.size(), 4u);
}

TEST_F(PackLoaderTest, FailuresRetryAfterADoublingPauseAndAStopCancels) {
    handler->downloadError = Failure("offline");
    auto loader = MakeLoader();
    int errors = 0;
    loader->add_onError([&](const ferrox::ExceptionRef&) { ++errors; });
    loader->StartDownloading();
    for (int attempt = 1; attempt < 9; ++attempt) {
        ASSERT_EQ(retries.size(), static_cast<std::size_t>(attempt));
        EXPECT_EQ(errors, attempt);
        EXPECT_EQ(loader->Status(), OperationStatus::Executing);
        retries.back()(); // the pause is over
    }
    // The first start and eight retries make nine failures, hence nine pauses. The pause doubles
    // from 1 to 32, and the next value, 64, is held at 60 from then on.
    EXPECT_EQ(pauses, (std::vector<float>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
    EXPECT_NE(Logged().find("Loading pack ui_5 failed: offline"), std::string::npos);

    // A stop during the download: the cancellation is reported, nothing is retried.
    handler->downloadError = nullptr;
    handler->holdDownload = true;
    auto held = MakeLoader();
    std::vector<std::string> errorClasses;
    held->add_onError(
        [&](const ferrox::ExceptionRef& e) { errorClasses.push_back(e->GetClass()->name); });
    const std::size_t retriesBefore = retries.size();
    held->StartDownloading();
    // The steps before the download account for 0.05 and the download itself for 0.8 of the whole,
    // so a half-finished download gives 0.45.
    EXPECT_FLOAT_EQ(held->Progress(), 0.05f + 0.8f * 0.5f);
    // Emptied before the stop, so that the front entry and the count below belong to the restarted
    // chain alone.
    handler->log.clear();
    held->StopDownloading();
    EXPECT_EQ(errorClasses, std::vector<std::string>{"OperationCanceledException"});
    // A stopped loader goes back to Pending, from which StartDownloading begins again at the first
    // step and does not resume the download.
    EXPECT_EQ(held->Status(), OperationStatus::Pending);
    EXPECT_EQ(retries.size(), retriesBefore);
    held->StartDownloading();
    EXPECT_EQ(handler->log.front(), "checkOnline");
    EXPECT_EQ(held->Status(), OperationStatus::Executing);
    // A retry scheduled for a chain that was stopped since does not start anything.
    retries.front()();
    // The single check counted is the one from the second loader's restart. The oldest retry
    // belongs to the first loader, which has been through eight later attempts, and running it
    // adds no check.
    EXPECT_EQ(std::count(handler->log.begin(), handler->log.end(), "checkOnline"), 1);
}

TEST_F(PackLoaderTest, InvalidationAndTermination) {
    handler->holdDownload = true;
    auto loader = MakeLoader();
    loader->StartDownloading();
    cache->Add("ui_5"); // another operation loaded it
    loader->InvalidateDownloading();
    // Finalized at once because the cache now has the name, although this loader's own download is
    // still open.
    EXPECT_EQ(loader->Status(), OperationStatus::Finalized);
    // Ending the held download lets the old chain run on through decompress and load up to its
    // frame wait, which is why there is a frame to finish. Even then the pack must not reach the
    // provider, since the loader was finalized earlier.
    handler->heldDownload->Finish(std::make_shared<PackCheckResult>(PackState::Compressed));
    ASSERT_FALSE(frames.empty());
    frames.back()->Finish({});
    EXPECT_TRUE(provider->added.empty()); // the late end is ignored

    auto dead = MakeLoader();
    dead->StartDownloading();
    dead->Terminate();
    // A terminated loader keeps the Executing status with full progress, and a later stop does not
    // move it to Pending as it does a live loader.
    EXPECT_EQ(dead->Status(), OperationStatus::Executing);
    EXPECT_FLOAT_EQ(dead->Progress(), 1.0f);
    dead->StopDownloading();
    EXPECT_EQ(dead->Status(), OperationStatus::Executing);
}

// The refused termination raises a script exception: the run time must be up, whichever test
// ran first.
class PackLoaderSimTest : public EngineApiTest {};

TEST_F(PackLoaderSimTest, FinishesWhenItsTimeIsUp) {
    // Filled in when the loader subscribes in its constructor; from then on the test plays the
    // clock by calling it.
    std::function<void(float)> tick;
    auto cache = std::make_shared<PacksCache>();
    // 0.35 of the way from 2 to 4 s: 2.7 s.
    PackLoaderSim sim(
        "ui_5", [&](std::function<void(float)> handler) { tick = std::move(handler); }, cache,
        nullptr, 0.35f);
    EXPECT_FLOAT_EQ(sim.targetTime(), 2.7f);
    tick(0.5f); // not downloading yet
    EXPECT_EQ(sim.Progress(), 0.0f);
    sim.Execute();
    tick(0.5f);
    tick(0.5f);
    // Only time spent executing counts: two ticks make 1.0 s of 2.7 s, about 0.37, and the tick
    // before Execute adds nothing.
    EXPECT_FLOAT_EQ(sim.Progress(), 1.0f / 2.7f);
    sim.StopDownloading();
    tick(0.5f);
    EXPECT_EQ(sim.Status(), OperationStatus::Pending);
    // The elapsed time survives the stop: 1.0 s from before and 1.5 s here make 2.5 s, short of
    // 2.7 s, and one more tick reaches 3.0 s. Counting from zero again, that tick would reach only
    // 2.0 s and the loader would still be executing.
    sim.StartDownloading();
    for (int i = 0; i < 3; ++i)
        tick(0.5f);
    EXPECT_EQ(sim.Status(), OperationStatus::Executing); // five ticks: 2.5 s
    tick(0.5f);
    EXPECT_EQ(sim.Status(), OperationStatus::Finalized);
    EXPECT_TRUE(cache->IsCached("ui_5"));
    EXPECT_EQ(sim.GetLoadedPacks(), PackNames{"ui_5"});
    EXPECT_EQ(sim.TotalSize(), 0);
    EXPECT_EQ(Raised([&] { sim.Terminate(); }),
              "System.InvalidOperationException: PackLoaderSim cannot be terminated");
}

// Pack i gets the name "p" plus i and the hash i, which the cacher joins with an underscore:
// MapOf(3) yields p0_0, p1_1 and p2_2. These joined names, plus the extension, are the keys the
// tests use in handlers.
std::string MapOf(int packs) {
    std::string xml = "<AssetsMap>";
    for (int i = 0; i < packs; ++i)
        xml += "<Pack name=\"p" + std::to_string(i) + "\" hash=\"" + std::to_string(i) +
               "\" size=\"1\" />";
    return xml + "</AssetsMap>";
}

class PackCacherTest : public EngineApiTest {
protected:
    // The map is parsed before the cacher is created. Entries in handlers must be in place before
    // Execute, as the factory looks them up when the cacher asks for a file.
    std::shared_ptr<PackCacher> MakeCacher(int packs) {
        map->ParseMap(MapOf(packs));
        return PackCacher::Create(
            map, "http://h/c",
            [this](const std::string& file, const std::string& dir) -> Ptr<IPackHandler> {
                made.push_back(file + " " + dir);
                // The count comes first because handlers[file] alone would insert a null handler
                // for a file that has no entry.
                return handlers.count(file) ? handlers[file] : handler;
            },
            cache, provider,
            [this]() -> std::shared_ptr<AOps::IOperation> {
                // The delay is finished as soon as it is returned, so with handlers that also
                // answer at once Execute comes back only after the whole run.
                ++delays;
                return AOps::Operation::ConstantAction<AOps::None>({}, {});
            });
    }
    std::shared_ptr<AssetsMap> map = std::make_shared<AssetsMap>();
    std::shared_ptr<ScriptedHandler> handler = std::make_shared<ScriptedHandler>();
    std::map<std::string, std::shared_ptr<ScriptedHandler>> handlers;
    std::shared_ptr<RecordingProvider> provider = std::make_shared<RecordingProvider>();
    std::shared_ptr<PacksCache> cache = std::make_shared<PacksCache>();
    std::vector<std::string> made;
    int delays = 0;
};

TEST_F(PackCacherTest, LoadsTheReadyPacksWithAFrameEveryTwenty) {
    auto cacher = MakeCacher(45);
    EXPECT_EQ(cacher->Code(), std::string("CACHPAKS"));
    cacher->Execute();
    // The frame waits follow the indices divisible by 20: with 45 packs those are 0, 20 and 40,
    // and the initial wait makes four.
    EXPECT_EQ(delays, 4); // before the first pack, after packs 0, 20 and 40
    EXPECT_EQ(cacher->Status(), OperationStatus::Finalized);
    EXPECT_EQ(provider->added.size(), 45u);
    EXPECT_EQ(cache->AllCached().size(), 45u);
    EXPECT_EQ(made.front(), "p0_0.ondra3d http://h/c");
    EXPECT_FLOAT_EQ(cacher->Progress(), 1.0f);
    EXPECT_EQ(Raised([&] { cacher->Terminate(); }),
              "System.InvalidOperationException: PackCacher cannot be terminated");
}

// Three packs take three paths in the first half: p0_0 falls to the default handler and is absent,
// p1_1 is ready but fails to load, and p2_2 loads. A failed load is passed over, so the run still
// finalizes with p2_2 alone in the cache.
TEST_F(PackCacherTest, SkipsAbsentPacksAndFailedLoadsAndRestartsOnAFailedCheck) {
    handler->ready = PackState::Absent;
    auto broken = std::make_shared<ScriptedHandler>();
    broken->loadError = Failure("bad bundle");
    handlers["p1_1.ondra3d"] = broken;
    auto good = std::make_shared<ScriptedHandler>();
    handlers["p2_2.ondra3d"] = good;
    auto cacher = MakeCacher(3);
    cacher->Execute();
    EXPECT_EQ(cacher->Status(), OperationStatus::Finalized);
    EXPECT_EQ(cache->AllCached(), PackNames{"p2_2"});
    ASSERT_EQ(provider->added.size(), 1u);

    // A failing readiness check starts everything again.
    auto flaky = std::make_shared<ScriptedHandler>();
    // The first check of p0_0 fails and the second succeeds with Absent, so the pack is then
    // skipped and the second run can reach its end.
    flaky->checkReadyError = Failure("disk");
    flaky->failOnce = true; // the second run's check succeeds
    flaky->ready = PackState::Absent;
    handlers["p0_0.ondra3d"] = flaky;
    // MakeCacher parses into the current map, so a fresh one keeps the second cacher's packs apart
    // from those parsed earlier.
    map = std::make_shared<AssetsMap>();
    made.clear();
    auto again = MakeCacher(3);
    again->Execute();
    EXPECT_EQ(again->Status(), OperationStatus::Finalized);
    EXPECT_EQ(std::count(flaky->log.begin(), flaky->log.end(), "checkReady"), 2);
    // New handlers for every pack on the second run.
    EXPECT_EQ(made,
              (std::vector<std::string>{"p0_0.ondra3d http://h/c", "p1_1.ondra3d http://h/c",
                                        "p2_2.ondra3d http://h/c", "p0_0.ondra3d http://h/c",
                                        "p1_1.ondra3d http://h/c", "p2_2.ondra3d http://h/c"}));
    EXPECT_EQ(cache->AllCached(), PackNames{"p2_2"}); // not added twice
}

TEST_F(PackCacherTest, ProgressCountsFinishedPackSteps) {
    auto cacher = MakeCacher(12);
    EXPECT_EQ(cacher->Progress(), 0.0f);
    // Hold the fourth pack's load: three steps have finished.
    auto slow = std::make_shared<ScriptedHandler>();
    handlers["p3_3.ondra3d"] = slow;
    slow->ready = PackState::Ready;
    // One operation serves all three checks, so the cacher stays at this pack until the test ends
    // it. The later steps return null and must not be reached, which holds because the check ends
    // with Absent.
    struct HoldingHandler final : IPackHandler {
        std::shared_ptr<Controlled<AOps::None, Ptr<IPackCheckResult>>> check =
            std::make_shared<Controlled<AOps::None, Ptr<IPackCheckResult>>>();
        Ptr<PackCheckOperation> CheckReady() override { return check; }
        Ptr<PackCheckOperation> CheckCompressed() override { return check; }
        Ptr<PackCheckOperation> CheckOnline() override { return check; }
        Ptr<PackDownloadOperation> Download() override { return {}; }
        Ptr<PackDecompressOperation> Decompress() override { return {}; }
        Ptr<PackLoadOperation> Load() override { return {}; }
    };
    auto holding = std::make_shared<HoldingHandler>();
    auto cacher2 = PackCacher::Create(
        map, "d",
        [&](const std::string& file, const std::string&) -> Ptr<IPackHandler> {
            if (file == "p3_3.ondra3d")
                return holding;
            return handler;
        },
        cache, provider, [] { return AOps::Operation::ConstantAction<AOps::None>({}, {}); });
    cacher2->Execute();
    // p0_0 to p2_2 have finished and p3_3 is waiting in its check, so 3 of 12 steps are done, or
    // 0.25. The total stays at the full pack count and does not shrink as packs finish.
    EXPECT_EQ(cacher2->progress().loaded, 3);
    EXPECT_EQ(cacher2->progress().toLoad, 12);
    EXPECT_FLOAT_EQ(cacher2->Progress(), 0.25f);
    // Absent ends the fourth step without a load, and the remaining eight packs then run through
    // within this same call.
    holding->check->Finish(std::make_shared<PackCheckResult>(PackState::Absent));
    EXPECT_EQ(cacher2->Status(), OperationStatus::Finalized);
}

} // namespace
} // namespace Vorn::ClientKit::DLC::Tests
