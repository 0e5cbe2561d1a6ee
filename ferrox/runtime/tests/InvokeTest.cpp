// Method search, override lookup, invocation and exception capture.
#include "TestRuntime.h"

#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Threads.h"

#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

using ferrox::ClassOf;
using ferrox::FindMethod;
using ferrox::Ref;

class InvokeTest : public RuntimeTest {
protected:
    // Class records exist only once the run time has started, which SetUp makes sure of: read
    // them there, not in member initialisers (those run before SetUp, and in the first test of
    // the process the run time has not started yet).
    void SetUp() override {
        RuntimeTest::SetUp();
        animal = ClassOf<Demo::Animal>();
        dog = ClassOf<Demo::Dog>();
        ASSERT_NE(animal, nullptr);
        ASSERT_NE(dog, nullptr);
    }

    const ferrox::Class* animal = nullptr;
    const ferrox::Class* dog = nullptr;

    static std::string Text(const ferrox::ObjectRef& obj) {
        return ferrox::ToUtf8(static_cast<System::String*>(obj.Get()));
    }
    static std::string ClassName(const ferrox::ExceptionRef& e) {
        return e ? e->GetClass()->FullName() : "none";
    }
};

TEST_F(InvokeTest, SearchByNameCountAndFlags) {
    struct Case {
        const ferrox::Class* cls;
        const char* name;
        int count;
        std::uint32_t flags;
        const ferrox::Class* declaredIn; // null: not found
        int params;
    } cases[] = {
        {animal, "Overload", -1, 0, animal, 1}, // first overload of the name
        {animal, "Overload", 2, 0, animal, 2},
        {animal, "Overload", 3, 0, nullptr, 0},
        {animal, "Add", -1, ferrox::kFindInstanceOnly, nullptr, 0}, // only static
        {animal, "Add", -1, ferrox::kFindStaticOnly, animal, 2},
        {animal, "GetLegs", -1, ferrox::kFindNoParameters, animal, 0},
        {animal, "Overload", -1, ferrox::kFindNoParameters, nullptr, 0},
        {dog, "Hidden", 0, 0, dog, 0},     // derived hides the base method
        {dog, "GetLegs", 0, 0, animal, 0}, // found in the base class
        {dog, "GetLegs", 0, ferrox::kFindThisClassOnly, nullptr, 0},
        {dog, "Fetch", -1, ferrox::kFindThisClassOnly, dog, 0},
        {animal, "Find", -1, 0, animal, 1},                  // the open generic one is skipped
        {ClassOf<Demo::Holder>(), "Get", -1, 0, nullptr, 0}, // only an open generic
        {nullptr, "Fetch", -1, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        const ferrox::Method* method = FindMethod(c.cls, c.name, c.count, c.flags);
        if (!c.declaredIn) {
            EXPECT_EQ(method, nullptr) << c.name << " " << c.count << " " << c.flags;
            continue;
        }
        ASSERT_NE(method, nullptr) << c.name << " " << c.count << " " << c.flags;
        EXPECT_EQ(method->parent, c.declaredIn) << c.name;
        EXPECT_EQ(method->ParamCount(), c.params) << c.name;
        EXPECT_FALSE(method->IsOpenGeneric());
    }
    EXPECT_EQ(FindMethod(animal, "Find", -1)->ParamType(0)->code, ferrox::TypeCode::I4);
    EXPECT_EQ(FindMethod(animal, "Find", -1)->ParamType(1), nullptr);
}

TEST_F(InvokeTest, MethodRecordsDescribeTheSignature) {
    const ferrox::Method* mix = FindMethod(animal, "Mix", 4);
    ASSERT_NE(mix, nullptr);
    EXPECT_TRUE(mix->IsInstance());
    EXPECT_EQ(mix->returnType.code, ferrox::TypeCode::I8);
    EXPECT_EQ(mix->params[3].code, ferrox::TypeCode::Boolean);
    EXPECT_FALSE(FindMethod(animal, "Add", 2)->IsInstance());
    EXPECT_EQ(FindMethod(animal, "Move", 1)->params[0].GetClassOrElementClass(),
              ClassOf<OndraEngine::Vector3>());
    EXPECT_EQ(FindMethod(animal, "Fail", 1)->returnType.code, ferrox::TypeCode::Void);
}

TEST_F(InvokeTest, OverrideLookupForAnObjectsClass) {
    Ref<Demo::Dog> rex = ferrox::New<Demo::Dog>();
    Ref<Demo::Animal> generic = ferrox::New<Demo::Animal>();
    const ferrox::Method* speak = FindMethod(animal, "Speak", 0);
    const ferrox::Method* dogSpeak = ferrox::GetVirtualMethod(rex.Get(), speak);
    EXPECT_EQ(dogSpeak->parent, dog);
    EXPECT_EQ(dogSpeak->baseMethod, speak);
    EXPECT_EQ(ferrox::GetVirtualMethod(generic.Get(), speak), speak);
    // A hiding method is not an override.
    const ferrox::Method* hidden = FindMethod(animal, "Hidden", 0);
    EXPECT_EQ(ferrox::GetVirtualMethod(rex.Get(), hidden), hidden);
    // Interface methods map to the implementing class's method.
    Ref<Demo::Greeter> greeter = ferrox::New<Demo::Greeter>();
    const ferrox::Method* greet = FindMethod(ClassOf<Demo::IGreeter>(), "Greet", 1);
    EXPECT_EQ(ferrox::GetVirtualMethod(greeter.Get(), greet)->parent, ClassOf<Demo::Greeter>());
}

TEST_F(InvokeTest, InvokePassesArgumentsAndBoxesResults) {
    Ref<Demo::Dog> rex = ferrox::New<Demo::Dog>();
    rex->m_Legs = 3;
    ferrox::ExceptionRef exception;

    EXPECT_EQ(Text(ferrox::Invoke(FindMethod(animal, "Speak", 0), rex.Get(), nullptr, &exception)),
              "Woof"); // C++ virtual dispatch through the base record
    EXPECT_EQ(
        ferrox::UnboxAs<std::int32_t>(
            ferrox::Invoke(FindMethod(dog, "GetLegs", 0), rex.Get(), nullptr, &exception).Get()),
        3);

    std::int32_t a = 2, b = 40;
    void* addArgs[] = {&a, &b};
    ferrox::ObjectRef sum =
        ferrox::Invoke(FindMethod(animal, "Add", 2), nullptr, addArgs, &exception);
    EXPECT_EQ(ferrox::UnboxAs<std::int32_t>(sum.Get()), 42);

    // An array result (and a null one) is handed on as the reference it is, never boxed.
    for (std::int32_t count : {3, -1}) {
        void* zerosArgs[] = {&count};
        ferrox::ExceptionRef raised;
        ferrox::ObjectRef zeros =
            ferrox::Invoke(FindMethod(animal, "Zeros", 1), nullptr, zerosArgs, &raised);
        EXPECT_EQ(raised, nullptr) << ClassName(raised);
        if (count < 0) {
            EXPECT_EQ(zeros, nullptr);
        } else {
            ASSERT_NE(zeros, nullptr);
            EXPECT_EQ(ferrox::ArrayLength(static_cast<System::Array*>(zeros.Get())), 3);
        }
    }

    // A 64-bit argument followed by 32-bit ones: each keeps its own value.
    std::int64_t big = 1ll << 40;
    std::int32_t small = 5;
    float f = 2.5f;
    std::int32_t yes = 1; // booleans arrive as 32-bit cells
    void* mixArgs[] = {&big, &small, &f, &yes};
    ferrox::ObjectRef mixed =
        ferrox::Invoke(FindMethod(animal, "Mix", 4), rex.Get(), mixArgs, &exception);
    EXPECT_EQ(ferrox::UnboxAs<std::int64_t>(mixed.Get()), (1ll << 40) + 5 + 2 + 1000);

    // Value types by address, also as by-reference parameters.
    OndraEngine::Vector3 v{3, 4, 0};
    void* vArgs[] = {&v};
    EXPECT_EQ(
        ferrox::UnboxAs<float>(
            ferrox::Invoke(FindMethod(animal, "Length", 1), rex.Get(), vArgs, &exception).Get()),
        5.0f);
    EXPECT_FALSE(ferrox::Invoke(FindMethod(animal, "Move", 1), rex.Get(), vArgs, &exception));
    EXPECT_EQ(rex->m_Position.y, 4.0f);
    EXPECT_EQ(v.x, 0.0f);

    // Reference arguments are the objects themselves; an enum result is boxed as its class.
    Ref<System::String> word = ferrox::NewString("four");
    void* sArgs[] = {word.Get()};
    const ferrox::Method* byString = nullptr;
    for (const ferrox::Method& m : animal->methods)
        if (m.name == "Overload" && m.ParamCount() == 1 &&
            m.params[0].code == ferrox::TypeCode::String)
            byString = &m;
    ASSERT_NE(byString, nullptr);
    EXPECT_EQ(
        ferrox::UnboxAs<std::int32_t>(ferrox::Invoke(byString, rex.Get(), sArgs, &exception).Get()),
        4);
    rex->m_Kind = Demo::Kind::Dog;
    ferrox::ObjectRef kind =
        ferrox::Invoke(FindMethod(animal, "GetKind", 0), rex.Get(), nullptr, &exception);
    EXPECT_EQ(kind->GetClass(), ClassOf<Demo::Kind>());
    EXPECT_EQ(ferrox::UnboxAs<Demo::Kind>(kind.Get()), Demo::Kind::Dog);
    EXPECT_FALSE(exception);
}

// The unboxed invoke writes exactly the value the boxed one boxes, raises where it raises, and
// clears a stale exception on success.
TEST_F(InvokeTest, UnboxedInvokeMatchesTheBoxedResults) {
    Ref<Demo::Dog> rex = ferrox::New<Demo::Dog>();
    rex->m_Legs = 3;
    rex->m_Kind = Demo::Kind::Dog;
    std::int32_t a = 2, b = 40;
    std::int64_t big = 1ll << 40;
    std::int32_t small = 5, yes = 1;
    float f = 2.5f;
    OndraEngine::Vector3 v{3, 4, 0};
    void* addArgs[] = {&a, &b};
    void* mixArgs[] = {&big, &small, &f, &yes};
    void* vArgs[] = {&v};
    struct Case {
        const char* method;
        int params;
        System::Object* target;
        void* const* args;
    } cases[] = {
        {"GetLegs", 0, rex.Get(), nullptr}, {"Add", 2, nullptr, addArgs},
        {"Mix", 4, rex.Get(), mixArgs},     {"Length", 1, rex.Get(), vArgs},
        {"GetKind", 0, rex.Get(), nullptr},
    };
    for (const Case& c : cases) {
        const ferrox::Method* method = FindMethod(animal, c.method, c.params);
        ASSERT_NE(method, nullptr) << c.method;
        EXPECT_NE(method->invokeValue, nullptr) << c.method;
        ferrox::ExceptionRef exception;
        ferrox::ObjectRef boxed = ferrox::Invoke(method, c.target, c.args, &exception);
        ASSERT_TRUE(boxed) << c.method;
        const std::uint32_t size = boxed->GetClass()->valueSize;
        ASSERT_LE(size, 8u);
        alignas(8) unsigned char cell[16];
        std::memset(cell, 0xAB, sizeof cell);
        exception = ferrox::CreateException(ClassOf<System::Exception>(), "stale");
        EXPECT_TRUE(ferrox::InvokeValue(method, c.target, c.args, cell, &exception)) << c.method;
        EXPECT_FALSE(exception) << c.method;
        EXPECT_EQ(std::memcmp(cell, ferrox::Unbox(boxed.Get()), size), 0) << c.method;
        EXPECT_EQ(cell[size], 0xAB) << c.method; // nothing written past the value
        // The value may be dropped.
        EXPECT_TRUE(ferrox::InvokeValue(method, c.target, c.args, nullptr, &exception));
    }
    // A void method has no unboxed thunk of its own and runs through the boxed one.
    const ferrox::Method* move = FindMethod(animal, "Move", 1);
    ferrox::ExceptionRef exception;
    EXPECT_TRUE(ferrox::InvokeValue(move, rex.Get(), vArgs, nullptr, &exception));
    EXPECT_EQ(rex->m_Position.y, 4.0f);
    // Errors: a raising body, no target, a reference result, no method.
    std::int32_t cell = 7;
    EXPECT_FALSE(
        ferrox::InvokeValue(FindMethod(animal, "GetLegs", 0), nullptr, nullptr, &cell, &exception));
    EXPECT_EQ(ClassName(exception), "System.NullReferenceException");
    EXPECT_EQ(cell, 7);
    EXPECT_FALSE(
        ferrox::InvokeValue(FindMethod(animal, "Speak", 0), rex.Get(), nullptr, &cell, &exception));
    EXPECT_EQ(ClassName(exception), "System.ArgumentException");
    EXPECT_FALSE(ferrox::InvokeValue(nullptr, rex.Get(), nullptr, &cell, &exception));
    EXPECT_EQ(ClassName(exception), "System.MissingMethodException");
    EXPECT_FALSE(ferrox::InvokeValue(FindMethod(animal, "FailNative", 0), rex.Get(), nullptr,
                                     nullptr, nullptr));
}

TEST_F(InvokeTest, ExceptionsAreCapturedOnEveryPath) {
    Ref<Demo::Animal> cat = ferrox::New<Demo::Animal>();
    Ref<System::String> message = ferrox::NewString("bad paw");
    void* args[] = {message.Get()};
    System::Object* boxedArgs[] = {message.Get()};
    struct Case {
        const char* method;
        bool converted;
        System::Object* target;
        const char* expected;
    } cases[] = {
        {"Fail", false, cat.Get(), "System.ArgumentException"},
        {"Fail", true, cat.Get(), "System.ArgumentException"},
        {"FailNative", false, cat.Get(), "System.Exception"},
        {"FailAlloc", false, cat.Get(), "System.OutOfMemoryException"},
        {"Nested", false, cat.Get(), "System.NullReferenceException"},
        {"GetLegs", false, nullptr, "System.NullReferenceException"},     // no target
        {"GetLegs", false, message.Get(), "System.InvalidCastException"}, // wrong target
        {"Fetch", false, cat.Get(), "System.InvalidCastException"},       // base is no Dog
    };
    for (const Case& c : cases) {
        const ferrox::Method* method = FindMethod(ClassOf<Demo::Dog>(), c.method, -1);
        ASSERT_NE(method, nullptr) << c.method;
        ferrox::ExceptionRef exception;
        ferrox::ObjectRef result =
            c.converted ? ferrox::InvokeConverted(method, c.target, boxedArgs, &exception)
                        : ferrox::Invoke(method, c.target, args, &exception);
        EXPECT_FALSE(result) << c.method;
        EXPECT_EQ(ClassName(exception), c.expected) << c.method;
    }
    // Messages and stack traces are kept.
    ferrox::ExceptionRef exception;
    ferrox::Invoke(FindMethod(animal, "Fail", 1), cat.Get(), args, &exception);
    EXPECT_EQ(ferrox::ExceptionMessage(exception.Get()), "bad paw");
    EXPECT_EQ(exception->get_StackTrace()->ToUtf8().rfind("Fail ()", 0), 0u);
    EXPECT_NE(exception->get_StackTrace()->ToUtf8().find("Demo.Animal:Fail ()"), std::string::npos);
    // A null exception pointer simply drops the exception.
    EXPECT_FALSE(ferrox::Invoke(FindMethod(animal, "FailNative", 0), cat.Get(), nullptr, nullptr));
    // The out-value is cleared by a successful call.
    ferrox::Invoke(FindMethod(animal, "GetLegs", 0), cat.Get(), nullptr, &exception);
    EXPECT_FALSE(exception);
    // No method, or an open generic one, is a missing method.
    ferrox::Invoke(nullptr, cat.Get(), nullptr, &exception);
    EXPECT_EQ(ClassName(exception), "System.MissingMethodException");
}

std::string InnerTrace() {
    ferrox::FrameScope frame("Inner", "inner.cpp", 3);
    return ferrox::CurrentStackTrace();
}

TEST_F(InvokeTest, StackTracesComeFromTheShadowStack) {
    ferrox::FrameScope frame("Outer", "outer.cpp", 9);
    EXPECT_EQ(InnerTrace(), "Inner () (at inner.cpp:3)\nOuter () (at outer.cpp:9)\n");
    // Invoke thunks push the method's frame; an exception keeps the trace of its raise.
    Ref<Demo::Animal> cat = ferrox::New<Demo::Animal>();
    ferrox::ExceptionRef exception;
    ferrox::Invoke(FindMethod(animal, "Nested", 0), cat.Get(), nullptr, &exception);
    ASSERT_TRUE(exception);
    EXPECT_EQ(exception->get_StackTrace()->ToUtf8(),
              "Demo.Animal:Nested ()\nOuter () (at outer.cpp:9)\n");
    EXPECT_EQ(ferrox::CurrentStackTrace(), "Outer () (at outer.cpp:9)\n");
}

TEST_F(InvokeTest, ConstructorExceptionsAreCaptured) {
    Ref<Demo::Animal> cat = ferrox::New<Demo::Animal>();
    ferrox::ExceptionRef exception;
    EXPECT_TRUE(ferrox::RunConstructor(cat.Get(), &exception));
    EXPECT_EQ(cat->m_Legs, 4);
    EXPECT_TRUE(ferrox::RunConstructor(nullptr, &exception));
    // A class without its own ".ctor" runs its parent's.
    Ref<Demo::Dog> rex = ferrox::New<Demo::Dog>();
    EXPECT_TRUE(ferrox::RunConstructor(rex.Get(), &exception));
    EXPECT_EQ(rex->m_Legs, 4);
}

TEST_F(InvokeTest, ConvertingInvokeConvertsObjectsToParameterTypes) {
    Ref<Demo::Animal> cat = ferrox::New<Demo::Animal>();
    ferrox::ExceptionRef exception;
    const ferrox::Method* mix = FindMethod(animal, "Mix", 4);
    ferrox::ObjectRef a = ferrox::Box(std::int32_t{7}); // widened to Int64
    ferrox::ObjectRef b = ferrox::Box(std::int32_t{1});
    ferrox::ObjectRef c = ferrox::Box(3.0f);
    ferrox::ObjectRef d = ferrox::Box(true);
    System::Object* args[] = {a.Get(), b.Get(), c.Get(), d.Get()};
    ferrox::ObjectRef result = ferrox::InvokeConverted(mix, cat.Get(), args, &exception);
    ASSERT_FALSE(exception) << ferrox::ExceptionMessage(exception.Get());
    EXPECT_EQ(ferrox::UnboxAs<std::int64_t>(result.Get()), 1011);

    Ref<System::String> wrong = ferrox::NewString("x");
    System::Object* bad[] = {wrong.Get(), b.Get(), c.Get(), d.Get()};
    EXPECT_FALSE(ferrox::InvokeConverted(mix, cat.Get(), bad, &exception));
    EXPECT_EQ(ClassName(exception), "System.ArgumentException");
    EXPECT_EQ(ferrox::ExceptionMessage(exception.Get()),
              "Object of type 'System.String' cannot be converted to type 'System.Int64'.");

    // Interface methods dispatch on the implementing object.
    Ref<Demo::Greeter> greeter = ferrox::New<Demo::Greeter>();
    Ref<System::String> name = ferrox::NewString("Ada");
    System::Object* greetArgs[] = {name.Get()};
    const ferrox::Method* greet = FindMethod(ClassOf<Demo::IGreeter>(), "Greet", 1);
    EXPECT_EQ(Text(greet->invokeConverted(greet, greeter.Get(), greetArgs, &exception)),
              "Hello, Ada!");
}

// Results of invokes boxed in a thread's reusable box: whatever a caller drops around them, a
// result it keeps (a count, or only a weak reference while the box is alive) keeps its value and
// its class. Steps: a letter picks the method (i: Int32, l: Int64, f: Single), upper case keeps
// the result, lower case drops it at once, 'w' keeps only a weak reference to an Int32 result.
TEST_F(InvokeTest, KeptResultBoxesKeepTheirValues) {
    const char* const cases[] = {"IIII", "iIiIiI",  "IiiiiI",  "iiiI",    "IwiI",
                                 "wwI",  "IfFlLiI", "fiFilIw", "lLlLiiFf"};
    const ferrox::Method* add = FindMethod(animal, "Add", 2);
    const ferrox::Method* mix = FindMethod(animal, "Mix", 4);
    const ferrox::Method* length = FindMethod(animal, "Length", 1);
    ASSERT_TRUE(add && mix && length);
    Ref<Demo::Dog> rex = ferrox::New<Demo::Dog>();
    struct Kept {
        ferrox::ObjectRef box;
        ferrox::WeakRef<System::Object> weak;
        char kind;
        std::int64_t value;
    };
    // The result's value as a whole number, by its class.
    const auto valueOf = [](System::Object* box, char kind) -> std::int64_t {
        switch (kind) {
        case 'i':
            return ferrox::UnboxAs<std::int32_t>(box);
        case 'l':
            return ferrox::UnboxAs<std::int64_t>(box);
        default:
            return static_cast<std::int64_t>(ferrox::UnboxAs<float>(box));
        }
    };
    std::int32_t next = 1;
    for (const char* steps : cases) {
        SCOPED_TRACE(steps);
        std::vector<Kept> kept;
        for (const char* step = steps; *step; ++step) {
            const char kind = *step == 'w' ? 'i' : static_cast<char>(*step | 0x20);
            std::int32_t n = next++;
            std::int32_t zero = 0, no = 0;
            std::int64_t wide = std::int64_t{n} << 33;
            float none = 0.0f;
            OndraEngine::Vector3 v{static_cast<float>(n), 0, 0};
            void* addArgs[] = {&n, &zero};
            void* mixArgs[] = {&wide, &zero, &none, &no};
            void* lengthArgs[] = {&v};
            ferrox::ExceptionRef exception;
            ferrox::ObjectRef result =
                kind == 'i'   ? ferrox::Invoke(add, nullptr, addArgs, &exception)
                : kind == 'l' ? ferrox::Invoke(mix, rex.Get(), mixArgs, &exception)
                              : ferrox::Invoke(length, rex.Get(), lengthArgs, &exception);
            ASSERT_TRUE(result) << ClassName(exception);
            const std::int64_t expected = kind == 'l' ? wide : n;
            ASSERT_EQ(valueOf(result.Get(), kind), expected);
            if (*step == 'w')
                kept.push_back({{}, ferrox::WeakRef<System::Object>(result.Get()), kind, expected});
            else if (*step != kind)
                kept.push_back({result, {}, kind, expected});
        }
        for (const Kept& k : kept) {
            ferrox::ObjectRef box = k.box ? k.box : k.weak.Lock();
            if (!k.box && !box)
                continue; // gone with its last count: never written again
            EXPECT_EQ(valueOf(box.Get(), k.kind), k.value) << k.kind;
        }
        // Kept boxes are boxes of their own.
        for (std::size_t a = 0; a < kept.size(); ++a)
            for (std::size_t b = a + 1; b < kept.size(); ++b)
                if (kept[a].box && kept[b].box)
                    EXPECT_NE(kept[a].box.Get(), kept[b].box.Get());
    }
}

std::int64_t LiveCount(const ferrox::Class* cls) {
    return cls->liveCount.load();
}

ferrox::ObjectRef AddBoxed(const ferrox::Method* add, std::int32_t a) {
    std::int32_t b = 0;
    void* args[] = {&a, &b};
    ferrox::ExceptionRef exception;
    return ferrox::Invoke(add, nullptr, args, &exception);
}

// A result dropped at once leaves its box to the next result: no box is made per call and the
// class's live count holds still; boxes callers keep are counted as the objects they are.
TEST_F(InvokeTest, DroppedResultBoxesAreReusedAndCounted) {
    const ferrox::Method* add = FindMethod(animal, "Add", 2);
    ASSERT_NE(add, nullptr);
    const ferrox::Class* int32 = ClassOf<std::int32_t>();
    (void)AddBoxed(add, 0);
    const std::int64_t before = LiveCount(int32);
    System::Object* reused = AddBoxed(add, 0).Get();
    for (std::int32_t i = 1; i <= 50; ++i) {
        ferrox::ObjectRef result = AddBoxed(add, i);
        EXPECT_EQ(result.Get(), reused);
        EXPECT_EQ(ferrox::UnboxAs<std::int32_t>(result.Get()), i);
    }
    EXPECT_EQ(LiveCount(int32), before);
    std::vector<ferrox::ObjectRef> kept;
    for (std::int32_t i = 0; i < 5; ++i)
        kept.push_back(AddBoxed(add, 1000 + i));
    // The thread's box is the last one kept: four more objects than before.
    EXPECT_EQ(LiveCount(int32), before + 4);
    for (std::int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(ferrox::UnboxAs<std::int32_t>(kept[i].Get()), 1000 + i);
    kept.clear();
    EXPECT_EQ(LiveCount(int32), before);
    EXPECT_EQ(ferrox::UnboxAs<std::int32_t>(AddBoxed(add, 7).Get()), 7);
}

// Each thread has its own result box: two threads calling at once get their own values, a box
// handed to another thread is not written while that thread holds it, a box dropped there is
// reused by its own thread afterwards, and a thread's box goes with the thread.
TEST_F(InvokeTest, ResultBoxesOfTwoThreads) {
    const ferrox::Method* add = FindMethod(animal, "Add", 2);
    ASSERT_NE(add, nullptr);
    const ferrox::Class* int32 = ClassOf<std::int32_t>();
    (void)AddBoxed(add, 0);
    const std::int64_t before = LiveCount(int32);

    // Both at once, each keeping every seventh result.
    {
        std::promise<void> go;
        std::shared_future<void> started = go.get_future().share();
        const auto work = [&](std::int32_t base, int* wrong) {
            started.wait();
            std::vector<std::pair<ferrox::ObjectRef, std::int32_t>> kept;
            for (std::int32_t i = 0; i < 3000; ++i) {
                ferrox::ObjectRef result = AddBoxed(add, base + i);
                if (ferrox::UnboxAs<std::int32_t>(result.Get()) != base + i)
                    ++*wrong;
                if (i % 7 == 0)
                    kept.emplace_back(std::move(result), base + i);
            }
            for (const auto& [box, value] : kept)
                if (ferrox::UnboxAs<std::int32_t>(box.Get()) != value)
                    ++*wrong;
        };
        int wrongFirst = 0, wrongSecond = 0;
        std::thread first(work, 1'000'000, &wrongFirst);
        std::thread second(work, 2'000'000, &wrongSecond);
        go.set_value();
        first.join();
        second.join();
        EXPECT_EQ(wrongFirst, 0);
        EXPECT_EQ(wrongSecond, 0);
        EXPECT_EQ(LiveCount(int32), before) << "the threads' boxes went with them";
    }

    // A result handed to a worker. Replaced: the main thread goes on calling while the worker
    // holds it. Dropped there: the worker drops it while it is still the main thread's box,
    // which the main thread then reuses. Dropped here last: the main thread kept a count too
    // and drops it after the worker dropped its own, then reuses the box.
    enum Handoff { kReplaced, kDroppedThere, kDroppedHereLast };
    for (const Handoff handoff : {kReplaced, kDroppedThere, kDroppedHereLast}) {
        SCOPED_TRACE(handoff);
        std::promise<ferrox::ObjectRef> handed;
        std::promise<void> check, dropped;
        std::int32_t seen = 0;
        std::thread worker([&] {
            ferrox::ObjectRef box = handed.get_future().get();
            check.get_future().wait();
            seen = ferrox::UnboxAs<std::int32_t>(box.Get());
            box.Reset();
            dropped.set_value();
        });
        ferrox::ObjectRef mine = AddBoxed(add, 111);
        System::Object* handedBox = mine.Get();
        if (handoff == kDroppedHereLast)
            handed.set_value(mine);
        else
            handed.set_value(std::move(mine));
        if (handoff == kReplaced) {
            ferrox::ObjectRef other = AddBoxed(add, 222);
            EXPECT_NE(other.Get(), handedBox);
            EXPECT_EQ(ferrox::UnboxAs<std::int32_t>(other.Get()), 222);
        }
        check.set_value();
        dropped.get_future().wait();
        worker.join();
        EXPECT_EQ(seen, 111);
        if (handoff == kDroppedHereLast)
            EXPECT_EQ(ferrox::UnboxAs<std::int32_t>(mine.Get()), 111);
        mine.Reset();
        ferrox::ObjectRef after = AddBoxed(add, 333);
        EXPECT_EQ(ferrox::UnboxAs<std::int32_t>(after.Get()), 333);
        if (handoff != kReplaced)
            EXPECT_EQ(after.Get(), handedBox) << "dropped by its last holders, reused here";
        after.Reset();
        EXPECT_EQ(LiveCount(int32), before);
    }
}

// The thread's result box is not an object left alive: the census at shutdown does not list it.
// In a child process: shutdown ends the run time.
TEST_F(InvokeTest, ShutdownDropsTheResultBox) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ferrox::Method* add = FindMethod(animal, "Add", 2);
    ASSERT_NE(add, nullptr);
    EXPECT_EXIT(
        {
            const bool boxed = ferrox::UnboxAs<std::int32_t>(AddBoxed(add, 5).Get()) == 5;
            const std::string report = ferrox::Shutdown();
            std::exit(boxed && report.find("System.Int32") == std::string::npos ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
