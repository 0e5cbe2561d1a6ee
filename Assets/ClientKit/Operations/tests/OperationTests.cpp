// The client kit's own operations: delegate, empty (with and without a timer) and sets, and the
// offline time provider.
#include "ClientKit/Operations/DelegateOperation.h"
#include "ClientKit/Operations/EmptyOperation.h"
#include "ClientKit/Operations/OperationSet.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Timer/Timer.h"
#include "FakeEngine.h"
#include "ScriptedOperation.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::ClientKit::Operations {
namespace TARNWICK_TEST_UNIT {

using Tests::ScriptedOperation;

using ObjectRef = ferrox::Ref<System::Object>;

// Shared log of what the callbacks did, in call order. The handler lambdas capture nothing, so
// they record through this global instead of a local.
std::vector<std::string> g_Events;

void Note(std::string what) {
    g_Events.push_back(std::move(what));
}

// Turns a typed reference into the base reference that sets, timers and AsOperation take. It
// points at the same object, so comparing the result with another reference to it still compares
// identity.
ObjectRef Obj(const auto& ref) {
    return ObjectRef(ref.Get());
}

class OperationTest : public ::testing::Test {
protected:
    // Several tests compare the complete log, so entries left over from an earlier test would
    // break them.
    void SetUp() override { g_Events.clear(); }
};

// Logs the enumerator's number, so a Finalized event reads "status 2".
auto Recorder() {
    return StatusChangedHandler::Static(
        [](OperationStatus s) { Note("status " + std::to_string(static_cast<int>(s))); });
}
// Uses a prefix of its own, so a set's result can't be mistaken for a status event in the same
// log.
auto FinishedRecorder() {
    return OperationsFinishedHandler::Static(
        [](OperationsResult r) { Note("finished " + std::to_string(static_cast<int>(r))); });
}

// The exact log fixes the order: the callback runs first, then one status event follows. Execute
// raises no separate event for an executing state.
TEST_F(OperationTest, ADelegateOperationRunsItsCallbackAndFinishesOnce) {
    auto op = DelegateOperation::New(ExecuteHandler::Static([] { Note("run"); }));
    op->add_OnStatusChanged(Recorder());
    EXPECT_EQ(op->Status(), OperationStatus::Pending);
    EXPECT_EQ(op->Progress(), 0.0f);
    op->Execute();
    EXPECT_EQ(op->Status(), OperationStatus::Finalized);
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"run", "status 2"}));
    EXPECT_EQ(op->Name()->ToUtf8(), "DelegateOperation");
    EXPECT_EQ(op->Code()->ToUtf8(), "DLGOP");
    EXPECT_EQ(op->ProgressLabelLocalized()->ToUtf8(), "Delegate operation");

    // An operation without a callback that was never executed must still end as Finalized when
    // terminated.
    auto other = DelegateOperation::New({});
    other->Terminate(TerminatedHandler::Static([](ObjectRef) { Note("terminated"); }));
    EXPECT_EQ(other->Status(), OperationStatus::Finalized);
    // Only the last entry is checked, because the log still holds "run" and "status 2" from the
    // first operation.
    EXPECT_EQ(g_Events.back(), "terminated");
}

// The status is Finalized from the start and only the event is delayed. Two frames of 0.4 add up
// to 0.8 and three to 1.2, so the event is due between those sums.
TEST_F(OperationTest, AnEmptyOperationWithATimerReportsOnTheThirdTickOfFourTenths) {
    Testing::FakeEngine engine;
    engine.deltaTime = 0.4f;
    auto timer = Common::Timer::Create();
    auto op = EmptyOperation::New(Obj(timer));
    op->add_OnStatusChanged(Recorder());
    // Frames 4 and 5 run past the event to show that it is not raised a second time.
    for (int frame = 1; frame <= 5; ++frame) {
        EXPECT_EQ(op->Status(), OperationStatus::Finalized);
        engine.Frame();
        EXPECT_EQ(g_Events.size(), frame >= 3 ? 1u : 0u) << frame;
    }
    EXPECT_EQ(op->Code()->ToUtf8(), "EMPTY");
    EXPECT_EQ(op->Progress(), 1.0f);

    // The log still holds the one event of the timed operation, so a count of 1 after another
    // frame means that neither operation added to it.
    auto plain = EmptyOperation::New();
    plain->add_OnStatusChanged(Recorder());
    engine.Frame();
    EXPECT_EQ(g_Events.size(), 1u); // without a timer it never raises
}

// The script-visible record of an empty operation: its four fields, in declaration order.
TEST_F(OperationTest, AnEmptyOperationRecordsItsFourFieldsInOrder) {
    // The assertion below ends the test on a null class, before the loop would read its fields.
    const ferrox::Class* cls = ferrox::ClassOf<EmptyOperation>();
    ASSERT_NE(cls, nullptr);
    std::vector<std::string> recorded;
    for (const auto& field : cls->fields)
        if (!field.IsStatic())
            recorded.push_back(field.name);
    // Comparing whole vectors catches an added or missing field as well as a changed order.
    EXPECT_EQ(recorded,
              (std::vector<std::string>{"_timer", "_total", "_queue", "OnStatusChanged"}));
}

TEST_F(OperationTest, SetStatusSummarisesTheMembers) {
    struct Case {
        std::vector<OperationStatus> members;
        OperationStatus expected;
        bool finishedRaised;
    };
    using S = OperationStatus;
    // A set that is partly done counts as Executing even when no member is running, as in the row
    // of Pending and Finalized. The row without members counts as finished and raises the event
    // too.
    const Case cases[] = {
        {{S::Pending, S::Pending}, S::Pending, false},
        {{S::Pending, S::Executing}, S::Executing, false},
        {{S::Pending, S::Finalized}, S::Executing, false},
        {{S::Finalized, S::Finalized}, S::Finalized, true},
        {{}, S::Finalized, true},
    };
    for (const Case& c : cases) {
        auto set = OperationSet::New();
        // Members go straight into the list because Add removes finished ones, which would empty
        // the row of two Finalized members.
        for (S s : c.members)
            set->GetOperations()->Add(Obj(ScriptedOperation::Make(s)));
        set->add_onOperationsFinished(FinishedRecorder());
        g_Events.clear();
        EXPECT_EQ(set->Status(), c.expected);
        // The repeated call is deliberate: two calls must leave two events, which shows that
        // Status itself raises the event and does not remember having done so.
        EXPECT_EQ(set->Status(), c.expected);
        EXPECT_EQ(g_Events.size(), c.finishedRaised ? 2u : 0u); // raised on every call
    }
}

// Without members there is nothing to average or to take a label from, so full progress and the
// label "Loading" are the expected fallbacks.
TEST_F(OperationTest, AnEmptySetIsFinishedWithFullProgress) {
    auto set = OperationSet::New();
    EXPECT_EQ(set->Name()->ToUtf8(), "{}");
    EXPECT_EQ(set->TotalSize(), 0);
    EXPECT_EQ(set->ProgressLabelLocalized()->ToUtf8(), "Loading");
    EXPECT_EQ(set->Progress(), 1.0f);
    EXPECT_EQ(set->Status(), OperationStatus::Finalized);
    EXPECT_EQ(set->Code()->ToUtf8(), "OPPSET");
}

// Each scripted member has size 10, which gives 20, and the progress is the mean (0.0 + 0.5) / 2 =
// 0.25. The label comes from the executing member although the pending one stands first.
TEST_F(OperationTest, SetNameSizeProgressAndLabelComeFromTheMembers) {
    auto a = ScriptedOperation::Make(OperationStatus::Pending, 0.0f);
    auto b = ScriptedOperation::Make(OperationStatus::Executing, 0.5f);
    auto set = OperationSet::New({Obj(a), Obj(b)});
    EXPECT_EQ(set->Name()->ToUtf8(), "{ScriptedOperation ,ScriptedOperation}");
    EXPECT_EQ(set->TotalSize(), 20);
    EXPECT_FLOAT_EQ(set->Progress(), 0.25f);
    EXPECT_EQ(set->ProgressLabelLocalized()->ToUtf8(), "scripted 0.500000");
}

TEST_F(OperationTest, AddHoldsAnOperationOnceAndCleansUpFinishedMembers) {
    auto set = OperationSet::New();
    auto pending = Obj(ScriptedOperation::Make(OperationStatus::Pending));
    auto done = Obj(ScriptedOperation::Make(OperationStatus::Finalized));
    // Placed directly in the list, so that the later Add calls have a finished member to clean up.
    set->GetOperations()->Add(done);
    set->Add(pending);
    set->Add(pending);
    // Stops the test unless exactly one member is left, since the next line indexes the list.
    ASSERT_EQ(set->GetOperations()->Count(), 1);
    EXPECT_EQ((*set->GetOperations())[0], pending);
}

TEST_F(OperationTest, TerminationReportsSuccessThenTerminatedAndLocksTheSet) {
    auto set = OperationSet::New({Obj(ScriptedOperation::Make(OperationStatus::Pending)),
                                  Obj(ScriptedOperation::Make(OperationStatus::Executing)),
                                  Obj(ScriptedOperation::Make(OperationStatus::Finalized))});
    set->add_onOperationsFinished(FinishedRecorder());
    set->Terminate(TerminatedHandler::Static([](ObjectRef) { Note("onTerminated"); }));
    // Two members were unfinished, yet the callback runs once for the whole set, between the two
    // finished events.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"finished 0", "onTerminated", "finished 2"}));
    EXPECT_EQ(set->GetOperations()->Count(), 0);
    try {
        set->Add(Obj(ScriptedOperation::Make(OperationStatus::Pending)));
        // Reached only when Add did not throw.
        FAIL() << "no error";
    } catch (const ferrox::ScriptException& e) {
        // Compares the exact class, so an exception of a derived class would not pass.
        EXPECT_EQ(e.Get()->GetClass(), ferrox::ClassOf<System::Exception>());
        // The message is compared letter for letter. Its closing {} matches the name of a set
        // without members, which this one is after termination.
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()),
                  "Cannot add new opearations to yet termianted operation: {}");
    }

    g_Events.clear();
    auto empty = OperationSet::New();
    empty->add_onOperationsFinished(FinishedRecorder());
    empty->Terminate(TerminatedHandler::Static([](ObjectRef) { Note("onTerminated"); }));
    EXPECT_TRUE(g_Events.empty()); // nothing terminated: no callback, no Terminated
}

TEST_F(OperationTest, OfflineTimeCallsBackAtOnceAndAnswersAFinishedOperation) {
    auto provider = ferrox::New<Common::PlayTimeOffline>();
    EXPECT_TRUE(provider->HasValidUtcTime());
    auto op =
        provider->RequestUtcTime(true, Common::TimeRequestFinished::Static([] { Note("done"); }));
    EXPECT_EQ(g_Events, std::vector<std::string>{"done"});
    EXPECT_EQ(AsOperation(op.Get()).Status(), OperationStatus::Finalized);
    // A null callback is allowed and the caller still gets an operation.
    EXPECT_NE(provider->RequestUtcTime(false, {}), nullptr);
}

// The interface of operations of several classes (its place in the object differs between
// them), asked for again and again in mixed order, is the one dynamic_cast finds; what is no
// operation still raises.
TEST_F(OperationTest, AsOperationFindsTheInterfaceOfEveryClass) {
    // EmptyOperation appears twice, so a class already looked up is met again through another
    // object.
    const std::vector<ObjectRef> operations = {
        Obj(DelegateOperation::New({})), Obj(EmptyOperation::New()), Obj(OperationSet::New()),
        Obj(ScriptedOperation::Make(OperationStatus::Executing)), Obj(EmptyOperation::New())};
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < operations.size(); ++i) {
            // Steps through the five objects by three, shifted by the round: round 0 visits 0, 3,
            // 1, 4, 2 and round 1 visits 1, 4, 2, 0, 3. As 3 and 5 share no factor, each round
            // reaches every object once.
            System::Object* object =
                operations[(i * 3 + static_cast<std::size_t>(round)) % operations.size()].Get();
            IOperation& found = AsOperation(object);
            // Compares addresses, so an interface pointer with the wrong offset inside the object
            // fails here.
            EXPECT_EQ(&found, dynamic_cast<IOperation*>(object)) << object->GetClass()->FullName();
            EXPECT_EQ(found.Status(), dynamic_cast<IOperation*>(object)->Status());
        }
    // Returns the class name of the script exception raised, or "nothing" when the lookup
    // succeeds.
    auto raised = [](System::Object* object) {
        try {
            AsOperation(object);
        } catch (const ferrox::ScriptException& e) {
            return e.GetRef()->GetClass()->FullName();
        }
        return std::string("nothing");
    };
    // A live object of the wrong class and a null pointer must raise different exceptions.
    EXPECT_EQ(raised(ferrox::NewString("no operation").Get()), "System.InvalidCastException");
    EXPECT_EQ(raised(nullptr), "System.NullReferenceException");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::Operations
