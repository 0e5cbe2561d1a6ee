// The preload queue and its thread: priority order with ties, must-complete operations,
// Stop with queued operations, a blocking wait over an operation whose scene activation is
// off, done operations that are never queued, and the step budget.
#include "PlayerTestSupport.h"

#include "Core/BaseObject/Object.h"
#include "Core/Threads/Thread.h"
#include "Player/PreloadManager.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"
#include "ferrox/runtime/ScriptWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex g_OrderMutex;
std::vector<std::string> g_Order; // perform (thread) and integrate/complete (main) events
// Script-work scopes open while an operation performed (preload thread) and integrated (main).
std::atomic<int> g_ScopesWhilePerforming{-1};
std::atomic<int> g_ScopesWhileIntegrating{-1};

void Note(const std::string& event) {
    std::lock_guard<std::mutex> lock(g_OrderMutex);
    g_Order.push_back(event);
}

std::vector<std::string> Events() {
    std::lock_guard<std::mutex> lock(g_OrderMutex);
    return g_Order;
}

class NamedOperation : public PreloadManagerOperation {
public:
    NamedOperation(std::string name, int priority, bool integrate = false,
                   bool mustComplete = false)
        : m_Name(std::move(name)), m_Integrate(integrate), m_MustComplete(mustComplete) {
        SetPriority(priority);
    }
    void Perform() override {
        g_ScopesWhilePerforming = static_cast<int>(ferrox::OpenScriptWorkScopes());
        Note("perform " + m_Name);
        if (!m_Integrate) {
            m_Progress = 1.0f;
            SetDone();
        }
    }
    bool IntegrateMainThread() override {
        g_ScopesWhileIntegrating = static_cast<int>(ferrox::OpenScriptWorkScopes());
        Note("integrate " + m_Name);
        m_Progress = 1.0f;
        SetDone();
        return true;
    }
    bool HasIntegrateMainThread() override { return m_Integrate; }
    bool MustCompleteNextFrame() override { return m_MustComplete; }
    bool GetAllowSceneActivation() override { return m_Allow; }
    void SetAllowSceneActivation(bool allow) override { m_Allow = allow; }

private:
    std::string m_Name;
    bool m_Integrate;
    bool m_MustComplete;
    std::atomic<bool> m_Allow{true};
};

void Completed(Object*, void* user) {
    Note(std::string("complete ") + static_cast<const char*>(user));
}
void CleanedUp(void* user) {
    Note(std::string("cleanup ") + static_cast<const char*>(user));
}

class PreloadManagerTest : public ::testing::Test {
protected:
    PreloadManagerTest() {
        std::lock_guard<std::mutex> lock(g_OrderMutex);
        g_Order.clear();
    }
    // Queued with a completion callback on behalf of no object: only the clean-up runs on
    // completion, the same as on cancellation, so the completion goes through a live object.
    NamedOperation* Queue(const std::string& name, int priority, bool integrate = false,
                          bool mustComplete = false) {
        auto* operation = new NamedOperation(name, priority, integrate, mustComplete);
        names.push_back(name);
        operation->SetCoroutineCallback(&Completed, waiter, names.back().data(), &CleanedUp);
        GetPreloadManager().AddToQueue(operation);
        operations.push_back(operation);
        return operation;
    }
    ~PreloadManagerTest() override {
        ReleasePreloadManager();
        for (NamedOperation* operation : operations)
            operation->Release();
        DeleteObjectInternal(waiter);
    }

    RecordingModules modules;
    EngineWorld world{PlayerWorldOptions()};
    EngineLogCapture log;
    Object* waiter = CreateObjectFromClassID(150, 0, kMemBaseObject, kCreateObjectDefault);
    std::list<std::string> names;
    std::vector<NamedOperation*> operations;
};

TEST_F(PreloadManagerTest, HighestPriorityFirstAndTiesInQueueOrder) {
    Queue("a", 0);
    Queue("b", 0);
    Queue("c", 5);
    Queue("d", 0);
    Queue("e", 5);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    // The thread performs in the queue's order and the main thread completes in the order the
    // thread finished; how the two threads' events interleave is the scheduler's (a completion
    // may come before the next operation is performed), so each thread's events are checked
    // apart, and each completion after its operation's perform.
    const std::vector<std::string> events = Events();
    std::vector<std::string> performed, completed;
    for (const std::string& event : events)
        (event.rfind("perform ", 0) == 0 ? performed : completed).push_back(event);
    EXPECT_EQ(performed, (std::vector<std::string>{"perform c", "perform e", "perform a",
                                                   "perform b", "perform d"}));
    EXPECT_EQ(completed, (std::vector<std::string>{
                             "complete c", "cleanup c", "complete e", "cleanup e", "complete a",
                             "cleanup a", "complete b", "cleanup b", "complete d", "cleanup d"}));
    for (const char* name : {"c", "e", "a", "b", "d"}) {
        const auto at = [&events](const std::string& event) {
            return std::find(events.begin(), events.end(), event) - events.begin();
        };
        EXPECT_LT(at(std::string("perform ") + name), at(std::string("complete ") + name));
    }
    for (NamedOperation* operation : operations) {
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(operation->GetReferenceCount(), 1); // the queue's reference is gone
    }
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
}

TEST_F(PreloadManagerTest, MustCompleteMakesTheNextStepWait) {
    Queue("level", 0, true, true);
    GetPreloadManager().UpdatePreloading();
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    EXPECT_EQ(Events(), (std::vector<std::string>{"perform level", "integrate level",
                                                  "complete level", "cleanup level"}));
}

// Loading makes script objects on the preload thread, so a collection must wait for it: the
// thread performs inside a script-work scope, and leaves it while it waits for the main thread.
TEST_F(PreloadManagerTest, ThePreloadThreadPerformsInsideAScriptWorkScopeAndWaitsOutsideIt) {
    Queue("level", 0, true, true);
    GetPreloadManager().UpdatePreloading();
    EXPECT_EQ(g_ScopesWhilePerforming.load(), 1);
    EXPECT_EQ(g_ScopesWhileIntegrating.load(), 0);
    EXPECT_EQ(ferrox::OpenScriptWorkScopes(), 0u);
}

TEST_F(PreloadManagerTest, StopCancelsQueuedOperations) {
    Queue("first", 0);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    // The thread is stopped before these are queued, so they stay queued.
    GetPreloadManager().Stop();
    Queue("queued1", 0);
    Queue("queued2", 3);
    GetPreloadManager().Stop();
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"perform first", "complete first", "cleanup first",
                                        "cleanup queued1", "cleanup queued2"}));
    EXPECT_FALSE(operations[1]->IsDone());
    EXPECT_EQ(operations[1]->GetReferenceCount(), 1);
}

TEST_F(PreloadManagerTest, BlockingWaitActivatesAScenePendingActivation) {
    NamedOperation* held = Queue("held", 0, true);
    held->SetAllowSceneActivation(false);
    // Frames leave it waiting for activation.
    for (int i = 0; i < 50 && Events().empty(); ++i) {
        GetPreloadManager().UpdatePreloading();
        Thread::Sleep(0.002);
    }
    for (int i = 0; i < 5; ++i)
        GetPreloadManager().UpdatePreloading();
    EXPECT_EQ(Events(), std::vector<std::string>{"perform held"});
    EXPECT_TRUE(GetPreloadManager().IsLoadingOrQueued());
    // A blocking wait integrates it instead of waiting forever, and says so.
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(held->IsDone());
    EXPECT_EQ(log.Count("activated because the main thread waits for all loading"), 1);
}

TEST_F(PreloadManagerTest, DoneOperationsAreNeverQueuedAndTheBudgetFollowsThePriority) {
    PreloadLevelOperation* done = CreateDoneOperation();
    EXPECT_TRUE(done->IsDone());
    EXPECT_EQ(done->GetProgress(), 1.0f);
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    done->Release();
    EXPECT_EQ(GetPreloadManager().GetIntegrationBudgetMilliseconds(), 10.0f);
    EXPECT_EQ(PreloadManager::kThreadStackSize, 512u * 1024u);
    EXPECT_EQ(PreloadManager::kThreadTempAllocatorSize, 256u * 1024u);
}

// Textures that the loading thread read reach the device in the main thread's next step.
TEST_F(PreloadManagerTest, TheStepUploadsTexturesThePreloadThreadRead) {
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatARGB32, 0, 1));
    texture.AwakeFromLoadThreaded();
    EXPECT_FALSE(texture.IsUploaded());
    GetPreloadManager().UpdatePreloadingSingleStep(false);
    EXPECT_TRUE(texture.IsUploaded());
}

} // namespace
