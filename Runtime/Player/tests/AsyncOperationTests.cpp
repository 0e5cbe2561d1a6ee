// Reference counting and the completion and clean-up callbacks of asynchronous operations.
#include "Player/AsyncOperation.h"

#include "PlayerTestSupport.h"

#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Player/PlayerModule.h"
#include "Testing/EngineWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An operation that is done from the start and adds one to the caller's counter when destroyed.
// The destructor is protected, so a test has to create it with new and end it through Release.
class CountedOperation : public AsyncOperation {
public:
    explicit CountedOperation(int* destroyed) : m_Destroyed(destroyed) {}
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }

protected:
    ~CountedOperation() override { ++*m_Destroyed; }

private:
    int* m_Destroyed;
};

// The callbacks are plain functions with no state of their own, so they log here; SetUp empties
// the list for each test.
std::vector<std::string> g_Calls;
// Reads the waiter's ID, so it must not be called for a missing or deleted waiter.
void Completion(Object* waiting, void* user) {
    g_Calls.push_back("completion " + std::to_string(waiting->GetInstanceID()) + " " +
                      static_cast<const char*>(user));
}
void Cleanup(void* user) {
    g_Calls.push_back(std::string("cleanup ") + static_cast<const char*>(user));
}

class AsyncOperationTest : public ::testing::Test {
protected:
    void SetUp() override { g_Calls.clear(); }
    EngineWorld world{PlayerWorldOptions()};
};

TEST_F(AsyncOperationTest, RetainThenTwoReleasesDestroyAtTheSecond) {
    int destroyed = 0;
    auto* operation = new CountedOperation(&destroyed);
    // A new operation starts with one reference, so this makes two: the first Release leaves one
    // and the second destroys it.
    operation->Retain();
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    operation->Release();
    EXPECT_EQ(destroyed, 0);
    operation->Release();
    EXPECT_EQ(destroyed, 1);
    ReleaseAsyncOperation(nullptr); // changes nothing
}

TEST_F(AsyncOperationTest, CompletionRunsOnceThenCleanup) {
    int destroyed = 0;
    auto* operation = new CountedOperation(&destroyed);
    operation->InvokeCompletionCallback(); // none set: nothing
    EXPECT_TRUE(g_Calls.empty());
    GameObject* waiting = CreateObjectOfClass<GameObject>(ClassID_GameObject);
    static char user[] = "u";
    operation->SetCoroutineCallback(&Completion, waiting, user, &Cleanup);
    operation->InvokeCompletionCallback();
    // The first completion used up the callback and its clean-up, so this one adds nothing to the
    // list.
    operation->InvokeCompletionCallback();
    const std::string id = std::to_string(waiting->GetInstanceID());
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"completion " + id + " u", "cleanup u"}));
    operation->Release();
    DeleteObjectInternal(waiting);
}

// The clean-up has to run even when nobody is left to notify, since it is the one chance to free
// the user data.
TEST_F(AsyncOperationTest, MissingWaiterRunsOnlyCleanupAndCancelRunsCleanup) {
    int destroyed = 0;
    auto* operation = new CountedOperation(&destroyed);
    static char user[] = "v";
    operation->SetCoroutineCallback(&Completion, nullptr, user, &Cleanup); // instance ID 0
    operation->InvokeCompletionCallback();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"cleanup v"}));

    GameObject* gone = CreateObjectOfClass<GameObject>(ClassID_GameObject);
    operation->SetCoroutineCallback(&Completion, gone, user, &Cleanup);
    // The waiter goes while the wait still stands. The completion must then be left out, because
    // it would read a deleted object.
    DeleteObjectInternal(gone);
    operation->InvokeCompletionCallback();
    // The list is not cleared between the parts of this test, so the counts run on: one clean-up
    // from the null waiter, one from the deleted waiter and one from the cancel.
    EXPECT_EQ(g_Calls.size(), 2u);
    EXPECT_EQ(g_Calls.back(), "cleanup v");

    operation->SetCoroutineCallback(&Completion, nullptr, user, &Cleanup);
    operation->CancelCompletionCallback();
    // The first cancel removed the wait, so the second finds nothing to clean up.
    operation->CancelCompletionCallback();
    EXPECT_EQ(g_Calls.size(), 3u);
    EXPECT_FALSE(operation->HasCoroutineCallback());
    operation->Release();
    EXPECT_EQ(destroyed, 1);
}

// The completion callback is taken before it runs: a callback that completes the operation
// again runs once, and one that installs a new wait keeps it for the next completion. Setting
// everything empty clears a wait: neither completing nor cancelling then calls anything.
AsyncOperation* g_Reentered = nullptr;
// Would recurse without end if the callback were still installed while it runs.
void CompleteAgain(Object*, void* user) {
    g_Calls.push_back(std::string("again ") + static_cast<const char*>(user));
    g_Reentered->InvokeCompletionCallback();
}
void WaitAgain(Object* waiting, void* user) {
    g_Calls.push_back(std::string("wait ") + static_cast<const char*>(user));
    // Static because the pointer is used at a later completion, long after this function has
    // returned.
    static char next[] = "next";
    g_Reentered->SetCoroutineCallback(&Completion, waiting, next, &Cleanup);
}

TEST_F(AsyncOperationTest, ACallbackTakenBeforeItRunsAndAnEmptyWaitClears) {
    int destroyed = 0;
    auto* operation = new CountedOperation(&destroyed);
    g_Reentered = operation;
    GameObject* waiting = CreateObjectOfClass<GameObject>(ClassID_GameObject);
    const std::string id = std::to_string(waiting->GetInstanceID());
    static char user[] = "w";
    struct Case {
        const char* what;
        AsyncOperation::CompletionCallback completion;
        std::vector<std::string> calls;
        bool stillWaiting;
    };
    // In both cases "cleanup w" comes from the wait that just ended, after its callback; the new
    // wait's own clean-up has not run yet. The case that waits again must stay last, because the
    // completion after the loop uses the wait it leaves behind.
    const Case cases[] = {
        {"completes again from its callback", &CompleteAgain, {"again w", "cleanup w"}, false},
        {"waits again from its callback", &WaitAgain, {"wait w", "cleanup w"}, true},
    };
    for (const Case& c : cases) {
        g_Calls.clear();
        operation->SetCoroutineCallback(c.completion, waiting, user, &Cleanup);
        operation->InvokeCompletionCallback();
        EXPECT_EQ(g_Calls, c.calls) << c.what;
        EXPECT_EQ(operation->HasCoroutineCallback(), c.stillWaiting) << c.what;
    }
    // The wait installed from the callback runs at the next completion.
    g_Calls.clear();
    operation->InvokeCompletionCallback();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"completion " + id + " next", "cleanup next"}));

    g_Calls.clear();
    operation->SetCoroutineCallback(&Completion, waiting, user, &Cleanup);
    // Replacing a wait drops it silently: the clean-up of the old wait is not called, which the
    // empty list below confirms.
    operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(operation->HasCoroutineCallback());
    operation->InvokeCompletionCallback();
    operation->CancelCompletionCallback();
    EXPECT_TRUE(g_Calls.empty());
    g_Reentered = nullptr;
    operation->Release();
    EXPECT_EQ(destroyed, 1);
    DeleteObjectInternal(waiting);
}

} // namespace
