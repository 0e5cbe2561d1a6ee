// A downloading operation as the client kit's operation inside an operations queue or set:
// whatever its downloading class does with its own termination (the list loader finalizes, the
// pack loader keeps its status, the simulated loader refuses), terminating the holder finishes it
// and calls the holder's callback once.
#include "AssetBundlePacks/PackHandler.h"
#include "ClientKit/Operations/OperationSet.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Timer/Timer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "DLC/PackListLoader.h"
#include "DLC/Packs/PackLoader.h"
#include "DLC/Registration/DownloadingOperation.h"
#include "FakeEngine.h"
#include "Foundation/Async/AOps/Operation.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::ClientKit::DLC {
namespace TARNWICK_TEST_UNIT {

using Operations::OperationStatus;
using ObjectRef = ferrox::Ref<System::Object>;
using CheckResult = std::shared_ptr<AssetBundlePacks::IPackCheckResult>;

// Runs three kinds of download, each inside a queue and then inside a set, and checks that
// terminating the holder ends the download and reports back a single time. The test body builds a
// loader through the fixture, wraps it in a downloading operation and lets a static handler record
// each status change in globals. The simulated loaders hand their tick callbacks to the fixture
// instead of running them, so the test decides when late progress arrives. The runtime classes
// registered here have to be in place before the test creates its operation, queue or set.
void RegisterTestImage(ferrox::Image& image) {
    Plexa::RegisterPlexaClasses(image);
    DI::RegisterDIClasses(image);
    AOps::RegisterAOpsClasses(image);
    Common::RegisterTimerClasses(image);
    Operations::RegisterOperationsClasses(image);
    ferrox::RegisterInterface<Operations::IOperationsQueue>(image, "Vorn.ClientKit.Operations");
    ferrox::RegisterClass<Operations::OperationsQueue>(image, "Vorn.ClientKit.Operations");
    RegisterDownloadingOperationClasses(image);
}
// The pointer is not read again; what counts is the call in its initializer, which runs during
// static initialization, before the tests start.
const auto* const kEnvironment =
    ferrox::harness::AddRuntimeEnvironment({{"DlcDownloadingOperationTests", &RegisterTestImage}},
                                           ferrox::harness::ClassLibrary::CoreAndServices);

// The pack loader's online check never answers: the loader stays Executing.
class HeldCheckHandler final : public AssetBundlePacks::IPackHandler {
public:
    std::shared_ptr<AssetBundlePacks::PackCheckOperation> CheckReady() override { return {}; }
    std::shared_ptr<AssetBundlePacks::PackCheckOperation> CheckCompressed() override { return {}; }
    // The stub operation is returned without being finished and no reference to it is kept here,
    // so nothing in this test can complete the check.
    std::shared_ptr<AssetBundlePacks::PackCheckOperation> CheckOnline() override {
        return std::make_shared<AOps::StubOperation::StubOperation<AOps::None, CheckResult>>();
    }
    std::shared_ptr<AssetBundlePacks::PackDownloadOperation> Download() override { return {}; }
    std::shared_ptr<AssetBundlePacks::PackDecompressOperation> Decompress() override { return {}; }
    std::shared_ptr<AssetBundlePacks::PackLoadOperation> Load() override { return {}; }
};

// These are globals because the handlers that fill them are built from lambdas that capture
// nothing.
std::vector<OperationStatus> g_Statuses;
int g_Callbacks = 0;

enum class Kind { List, Loader, Simulated };
enum class Holder { Queue, Set };

class TerminatedDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Statuses.clear();
        g_Callbacks = 0;
        timer = Common::Timer::Create();
    }
    // The tick callback is only stored, so a simulated load makes no progress until the test calls
    // it.
    std::shared_ptr<IAssetsDownloading> Simulated(const std::string& pack) {
        // Fraction 0: the simulated load takes 2 s of ticks.
        return std::make_shared<PackLoaderSim>(
            pack, [this](std::function<void(float)> tick) { ticks.push_back(std::move(tick)); },
            cache, nullptr, 0.0f);
    }
    std::shared_ptr<IAssetsDownloading> Make(Kind kind) {
        switch (kind) {
        case Kind::List:
            // The list builds its members through the same helper, so their ticks land in the
            // fixture's vector too.
            return PackListLoader::Create(
                {"ui_1", "map_2"}, [this](const std::string& pack) { return Simulated(pack); });
        case Kind::Loader:
            // The last callback drops the action it is given, so nothing handed to it for later
            // ever runs.
            return PackLoader::Create(
                "ui_1", "http://h/c", 10,
                [](const std::string&, const std::string&) {
                    return std::make_shared<HeldCheckHandler>();
                },
                nullptr, cache, [] { return std::shared_ptr<AOps::IOperation>(); },
                [](float, std::function<void()>) {});
        case Kind::Simulated:
            return Simulated("ui_1");
        }
        return {};
    }

    // Declared first, so it is constructed before the timer, cache and ticks and destroyed after
    // them.
    Testing::FakeEngine engine;
    ferrox::Ref<Common::Timer> timer;
    std::shared_ptr<PacksCache> cache = std::make_shared<PacksCache>();
    std::vector<std::function<void(float)>> ticks;
};

TEST_F(TerminatedDownloadTest, AHolderTerminatingARunningDownloadFinishesAndCallsBackOnce) {
    const auto onTerminated =
        Operations::TerminatedHandler::Static([](ObjectRef) { ++g_Callbacks; });
    const auto recorder = Operations::StatusChangedHandler::Static(
        [](OperationStatus status) { g_Statuses.push_back(status); });
    struct Case {
        const char* name;
        Kind kind;
    };
    for (const Case c :
         {Case{"list loader", Kind::List}, Case{"loader kept Executing", Kind::Loader},
          Case{"loader that refuses", Kind::Simulated}}) {
        for (const Holder holder : {Holder::Queue, Holder::Set}) {
            const char* holderName = holder == Holder::Queue ? "queue" : "set";
            // SetUp runs once for all six runs (three kinds, two holders), so each run has to
            // clear what the previous one recorded.
            g_Statuses.clear();
            g_Callbacks = 0;
            ticks.clear();
            ferrox::Ref<DownloadingOperation> operation = DownloadingOperation::New(Make(c.kind));
            operation->add_OnStatusChanged(recorder);
            // Refers to the same operation as a plain object, the form in which the queue and the
            // set take their entries.
            ObjectRef wrapper(operation.Get());
            if (holder == Holder::Queue) {
                auto queue = Operations::OperationsQueue::New(ObjectRef(timer.Get()), {}, false);
                queue->Enqueue(wrapper);
                queue->Execute();
                engine.Frame(); // the queue starts its head
                // Without a started operation the termination would test something else, and the
                // status list below would lack its Executing entry.
                ASSERT_EQ(operation->Status(), OperationStatus::Executing) << c.name;
                queue->Terminate(onTerminated);
                EXPECT_EQ(queue->Status(), OperationStatus::Finalized) << c.name;
                EXPECT_EQ(queue->Entries()->Count(), 0) << c.name;
                queue->StopTimer();
            } else {
                // The operation is started directly and the set is not executed, so no engine
                // frame is needed on this path.
                operation->Execute();
                auto set = Operations::OperationSet::New({wrapper});
                set->Terminate(onTerminated);
            }
            // Zero would mean the holder never reported its end, two that it reported it twice.
            EXPECT_EQ(g_Callbacks, 1) << c.name << " in a " << holderName;
            EXPECT_EQ(operation->Status(), OperationStatus::Finalized) << c.name;
            // The simulated loads run on after the termination: nothing more is raised.
            for (const auto& tick : std::vector(ticks))
                tick(5.0f);
            // One tick of 5 s exceeds the 2 s a simulated load takes, so a late completion would
            // show up here. The pack loader case stores no ticks, so its loop is empty.
            EXPECT_EQ(operation->Status(), OperationStatus::Finalized) << c.name;
            // The whole history is compared, not just the last status: a second Finalized raised
            // by a late tick would make three entries and fail.
            EXPECT_EQ(g_Statuses, (std::vector<OperationStatus>{OperationStatus::Executing,
                                                                OperationStatus::Finalized}))
                << c.name << " in a " << holderName;
        }
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::DLC
