// Iterators over C++20 coroutines: laziness, Current, the end, exceptions and frame lifetime.
#include "TestCorlib.h"

#include "TestImage.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Invoke.h"

#include <string>

namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using ferrox::corlib::IteratorTask;
using System::Collections::Iterator;

namespace {

int g_started = 0;
int g_framesAlive = 0;

struct FrameProbe {
    FrameProbe() { ++g_framesAlive; }
    ~FrameProbe() { --g_framesAlive; }
};

IteratorTask CountTo(std::int32_t n) {
    FrameProbe probe;
    ++g_started;
    for (std::int32_t i = 1; i <= n; ++i)
        co_yield i;
}

IteratorTask FailAfterOne() {
    co_yield ferrox::NewString("one");
    ferrox::corlib::ThrowInvalidOperation("body failed");
}

IteratorTask NativeFailure() {
    co_yield nullptr;
    throw std::runtime_error("native");
}

IteratorTask Objects(Ref<corlibtest::Agent> agent) {
    co_yield agent;
    co_yield nullptr;
    co_yield 2.5;
}

std::int32_t IntOf(const ferrox::ObjectRef& box) {
    return *static_cast<std::int32_t*>(ferrox::Unbox(box.Get()));
}

} // namespace

TEST_F(CorlibTest, IteratorRunsLazilyAndEnds) {
    g_started = 0;
    Ref<Iterator> it = CountTo(3);
    EXPECT_EQ(g_started, 0); // nothing runs before the first MoveNext
    EXPECT_EQ(it->get_Current(), nullptr);
    std::string seen;
    while (it->MoveNext())
        seen += std::to_string(IntOf(it->get_Current()));
    EXPECT_EQ(seen, "123");
    EXPECT_EQ(g_started, 1);
    EXPECT_FALSE(it->MoveNext());
    EXPECT_EQ(it->get_Current(), nullptr);
    EXPECT_TRUE(it->IsFinished());
    EXPECT_TRUE(
        ferrox::IsSubclassOf(it->GetClass(), ferrox::ClassOf<System::Collections::IEnumerator>()));
}

TEST_F(CorlibTest, IteratorYieldsObjectsNullAndBoxes) {
    auto agent = ferrox::New<corlibtest::Agent>();
    Ref<Iterator> it = Objects(agent);
    ASSERT_TRUE(it->MoveNext());
    EXPECT_EQ(it->get_Current().Get(), agent.Get());
    ASSERT_TRUE(it->MoveNext());
    EXPECT_EQ(it->get_Current(), nullptr);
    ASSERT_TRUE(it->MoveNext());
    EXPECT_EQ(*static_cast<double*>(ferrox::Unbox(it->get_Current().Get())), 2.5);
    EXPECT_FALSE(it->MoveNext());
}

TEST_F(CorlibTest, IteratorExceptionIsCapturedByMoveNextThunk) {
    Ref<Iterator> it = FailAfterOne();
    const ferrox::Method* moveNext =
        ferrox::FindMethod(it->GetClass(), "MoveNext", 0, ferrox::kFindInstanceOnly);
    ferrox::ExceptionRef exception;
    ferrox::ObjectRef result = ferrox::Invoke(moveNext, it.Get(), nullptr, &exception);
    ASSERT_FALSE(exception);
    EXPECT_TRUE(*static_cast<bool*>(ferrox::Unbox(result.Get())));
    result = ferrox::Invoke(moveNext, it.Get(), nullptr, &exception);
    ASSERT_TRUE(exception);
    EXPECT_EQ(exception->GetClass()->FullName(), "System.InvalidOperationException");
    EXPECT_EQ(ferrox::ExceptionMessage(exception.Get()), "body failed");
    // The iterator is over afterwards.
    EXPECT_FALSE(it->MoveNext());

    Ref<Iterator> native = NativeFailure();
    ASSERT_TRUE(native->MoveNext());
    ferrox::Invoke(moveNext, native.Get(), nullptr, &exception);
    ASSERT_TRUE(exception);
    EXPECT_EQ(exception->GetClass()->FullName(), "System.Exception");
    EXPECT_EQ(ferrox::ExceptionMessage(exception.Get()), "native");
}

TEST_F(CorlibTest, IteratorFrameDiesWithTheObject) {
    g_framesAlive = 0;
    {
        Ref<Iterator> it = CountTo(5);
        ASSERT_TRUE(it->MoveNext());
        EXPECT_EQ(g_framesAlive, 1);
    }
    EXPECT_EQ(g_framesAlive, 0); // released half-way: the suspended frame is destroyed
    Ref<Iterator> it = CountTo(5);
    it->MoveNext();
    it->Dispose();
    EXPECT_EQ(g_framesAlive, 0);
    EXPECT_FALSE(it->MoveNext());
    try {
        it->Reset();
        FAIL() << "Reset must raise";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(e.Get()->GetClass()->FullName(), "System.NotSupportedException");
    }
}

} // namespace TARNWICK_TEST_UNIT
