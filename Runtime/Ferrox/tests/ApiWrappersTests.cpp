// The plain functions over the run time: each answers what the run time itself answers, on the
// bridge test image's classes.
#include "BridgeTestSupport.h"

#include "BridgeTestImage.h"
#include "Ferrox/ScriptingApiWrappers.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Ferrox/ScriptingWrappers.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/String.h"
#include "ferrox/runtime/Threads.h"

#include <cstdlib>
#include <string>
#include <thread>

namespace {

ScriptingMethodPtr OwnMethod(ScriptingClassPtr cls, const char* name) {
    return ScriptingFindMethodWithFlags(cls, name, -1, 8);
}

// Copies the name before freeing it: the wrapper returns a malloc-style buffer that the caller
// must release. A null name becomes "(none)", so a failed comparison prints something readable,
// and std::free accepts the null.
std::string TypeNameOf(const ferrox::Type* type) {
    char* name = ScriptingTypeGetName(type);
    std::string copy = name != nullptr ? name : "(none)";
    std::free(name);
    return copy;
}

// Walks from a class to its reflection object, its type and its array class, and back again.
// Comparing pointers rather than names shows that each way round ends at the same class record.
TEST_F(BridgeTest, ClassTypeAndArrayClassQueriesAnswerAsTheRunTime) {
    ScriptingClassPtr callee = Class("Game", "Callee");
    ScriptingClassPtr intClass = ferrox::ClassOf<std::int32_t>();
    ASSERT_NE(callee, nullptr);
    EXPECT_EQ(ScriptingClassFromName(callee->image, "Game", "Callee"), callee);
    EXPECT_EQ(ScriptingClassFromName(callee->image, "Game", "Nobody"), nullptr);
    EXPECT_EQ(ScriptingClassFromName(nullptr, "Game", "Callee"), nullptr);
    EXPECT_EQ(std::string(ScriptingClassGetAssemblyName(callee)), callee->image->name);
    EXPECT_EQ(ScriptingClassGetInstanceSize(callee), callee->instanceSize);
    EXPECT_GT(ScriptingClassGetInstanceSize(callee), 0u);
    EXPECT_FALSE(ScriptingClassIsGeneric(callee));

    // Adopt takes over the count that the call hands to its caller, so the reference releases the
    // reflection object at the end of the test.
    const ferrox::ObjectRef typeObject =
        ferrox::ObjectRef::Adopt(ScriptingClassToSystemType(callee));
    EXPECT_EQ(ScriptingClassFromSystemTypeImpl(typeObject.Get()), callee);
    EXPECT_EQ(ScriptingClassToSystemType(nullptr), nullptr);

    const ferrox::Type* type = ScriptingClassGetType(callee);
    EXPECT_EQ(ScriptingClassFromType(type), callee);
    EXPECT_EQ(ScriptingTypeGetClassOrElementClass(type), callee);
    EXPECT_EQ(ScriptingClassFromType(nullptr), nullptr);
    EXPECT_EQ(TypeNameOf(type), "Game.Callee");

    ScriptingClassPtr calleeArray = ScriptingClassGetArrayClass(callee, 1);
    ASSERT_NE(calleeArray, nullptr);
    EXPECT_EQ(calleeArray, ferrox::ArrayClassOf(callee));
    EXPECT_EQ(ScriptingTypeGetType(ScriptingClassGetType(calleeArray)),
              static_cast<int>(ferrox::TypeCode::SzArray));
    // The type of an array class leads back to its element class, while for a plain class the same
    // call above answers the class itself.
    EXPECT_EQ(ScriptingTypeGetClassOrElementClass(ScriptingClassGetType(calleeArray)), callee);
    EXPECT_EQ(ScriptingClassGetArrayClass(callee, 2), nullptr); // one-dimensional arrays only
    // The three answers differ by kind: an int array stores its values inline at 4 bytes each, an
    // array of a reference class stores one slot per element, and a class that is no array gives
    // 0.
    EXPECT_EQ(ScriptingArrayClassGetElementSize(ScriptingClassGetArrayClass(intClass, 1)), 4u);
    EXPECT_EQ(ScriptingArrayClassGetElementSize(calleeArray), ferrox::kReferenceSize);
    EXPECT_EQ(ScriptingArrayClassGetElementSize(callee), 0u);
}

TEST_F(BridgeTest, FieldAndMethodQueriesReadTheClassRecords) {
    ScriptingClassPtr engineObject = Class("OndraEngine", "Object");
    ScriptingClassPtr component = Class("OndraEngine", "Component");
    ASSERT_NE(engineObject, nullptr);
    ASSERT_NE(component, nullptr);
    // Starts with one null entry on purpose. If the query appended instead of replacing, the size
    // would be one more than the class's field count and the check below would fail.
    std::vector<ScriptingFieldPtr> fields{nullptr};
    ScriptingClassGetFields(engineObject, fields);
    ASSERT_EQ(fields.size(), engineObject->fields.size());
    ASSERT_FALSE(fields.empty());
    // The handle is the address of the entry inside the class record, not a copy, so it stays
    // comparable by pointer with what the lookup by name returns.
    EXPECT_EQ(fields[0], &engineObject->fields[0]);
    EXPECT_EQ(ScriptingClassGetFieldByName(engineObject, fields[0]->name.c_str()), fields[0]);
    EXPECT_EQ(ScriptingFieldGetType(fields[0]), &fields[0]->type);
    // Only the class's own fields: the base's are not the component's.
    EXPECT_EQ(ScriptingClassGetFieldByName(component, fields[0]->name.c_str()), nullptr);
    // Fills the vector that still holds the other class's fields, which checks the replacement a
    // second time.
    ScriptingClassGetFields(component, fields);
    EXPECT_EQ(fields.size(), component->fields.size());

    ScriptingClassPtr callee = Class("Game", "Callee");
    std::vector<ScriptingMethodPtr> methods;
    ScriptingClassGetMethods(callee, methods);
    ASSERT_EQ(methods.size(), callee->methods.size());
    std::string names;
    for (ScriptingMethodPtr m : methods)
        names += std::string(ScriptingMethodGetName(m)) + " ";
    // The names are joined with single spaces, so this one search checks that the seven methods
    // are listed next to each other and in this order. Other methods may come before or after
    // them.
    EXPECT_NE(names.find("One True False Throws Mixed OnlyStatic Shadowed"), std::string::npos)
        << names;

    // TypeCode::End stands here for "no first parameter"; the loop puts the same code in place of
    // a null parameter type.
    struct Case {
        const char* method;
        int params;
        ferrox::TypeCode firstParam, result;
        bool instance;
    } const cases[] = {
        {"One", 1, ferrox::TypeCode::I4, ferrox::TypeCode::I4, true},
        {"True", 0, ferrox::TypeCode::End, ferrox::TypeCode::Boolean, true},
        {"Mixed", 3, ferrox::TypeCode::I8, ferrox::TypeCode::I8, false},
        {"OnlyStatic", 0, ferrox::TypeCode::End, ferrox::TypeCode::Void, false},
    };
    for (const Case& c : cases) {
        ScriptingMethodPtr m = OwnMethod(callee, c.method);
        ASSERT_NE(m, nullptr) << c.method;
        EXPECT_EQ(ScriptingMethodGetParamCountImpl(m), c.params) << c.method;
        const ferrox::Type* first = ScriptingMethodGetParamTypeImpl(m, 0);
        EXPECT_EQ(first != nullptr ? first->code : ferrox::TypeCode::End, c.firstParam) << c.method;
        // The index equal to the count is the first one out of range: 3 for Mixed, and 0 for True,
        // where it repeats the lookup of the first parameter.
        EXPECT_EQ(ScriptingMethodGetParamTypeImpl(m, c.params), nullptr) << c.method;
        EXPECT_EQ(ScriptingMethodGetReturnType(m)->code, c.result) << c.method;
        EXPECT_EQ(ScriptingMethodIsInstance(m), c.instance) << c.method;
    }

    ScriptingClassPtr painter = Class("Game", "Painter");
    ScriptingClassPtr opaque = Class("OndraEngine", "ImageEffectOpaque");
    ASSERT_NE(painter, nullptr);
    ASSERT_NE(opaque, nullptr);
    // The same attribute is asked of two methods of one class, so the answer has to come from the
    // method and not from its class. A null attribute class gives false even for the method that
    // carries one.
    EXPECT_TRUE(ScriptingMethodHasAttribute(OwnMethod(painter, "OnRenderImage"), opaque));
    EXPECT_FALSE(ScriptingMethodHasAttribute(OwnMethod(painter, "OnGUI"), opaque));
    EXPECT_FALSE(ScriptingMethodHasAttribute(OwnMethod(painter, "OnRenderImage"), nullptr));
}

// A string made from bytes and a length keeps every one of them, a NUL among them, on the short
// ASCII path and on the general one alike.
TEST_F(BridgeTest, AStringFromBytesAndALengthKeepsEveryByte) {
    // The explicit lengths matter: a std::string built from a bare literal would end at the first
    // zero byte, and "a\0b" would be one byte long instead of three.
    const std::string cases[] = {std::string(), std::string("plain"), std::string("a\0b", 3),
                                 std::string("\xc3\xa9\0z", 4),
                                 std::string(300, 'x') + std::string("\0y", 2)};
    for (const std::string& bytes : cases) {
        const ferrox::ObjectRef made =
            ferrox::ObjectRef::Adopt(CreateScriptingStringWithLength(bytes.data(), bytes.size()));
        ASSERT_TRUE(made);
        EXPECT_EQ(ScriptingStringToStdString(static_cast<const System::String*>(made.Get())), bytes)
            << bytes.size() << " bytes";
    }
}

// Takes one object through class lookup, construction, boxing, arrays and invocation. The objects
// and the exception reference are shared from step to step, so the order of the steps matters:
// raised must still be empty when the constructor is checked, and is filled only by the last call.
TEST_F(BridgeTest, ObjectsBoxesArraysAndInvocationForwardToTheRunTime) {
    ScriptingClassPtr callee = Class("Game", "Callee");
    ferrox::ObjectRef object = ferrox::NewObject(callee);
    EXPECT_EQ(ScriptingObjectGetClassImpl(object.Get()), callee);
    EXPECT_EQ(ScriptingObjectGetClassImpl(ScriptingNullObject()), nullptr);
    ScriptingMethodPtr one = OwnMethod(callee, "One");
    // The object's class is the one that declares the method, so the virtual lookup ends at the
    // method it started from.
    EXPECT_EQ(ScriptingObjectGetVirtualMethod(object.Get(), one), one);
    EXPECT_EQ(ScriptingObjectGetVirtualMethod(nullptr, one), nullptr);
    ferrox::ExceptionRef raised;
    EXPECT_TRUE(ScriptingObjectInitWithException(object.Get(), &raised));
    EXPECT_FALSE(raised);
    ScriptingObjectInit(object.Get());
    // Covers both constructor runs above, the one that reports through an exception reference and
    // the one that has none: neither logged anything.
    EXPECT_TRUE(log->Logs().empty());

    // Values come boxed from memory, references as they are stored.
    const std::int32_t seven = 7;
    const ferrox::ObjectRef boxed =
        ferrox::ObjectRef::Adopt(ScriptingValueFromMemory(ferrox::ClassOf<std::int32_t>(), &seven));
    EXPECT_EQ(*static_cast<std::int32_t*>(ScriptingUnbox(boxed.Get())), 7);
    ferrox::StringRef text = ferrox::NewString("held");
    // For a reference class the memory is read as a slot, which is why the address of the
    // reference is passed. The result is the stored string itself, not a box around it.
    const ferrox::ObjectRef same = ferrox::ObjectRef::Adopt(
        ScriptingValueFromMemory(ferrox::ClassOf<System::String>(), &text));
    EXPECT_EQ(same.Get(), static_cast<System::Object*>(text.Get()));

    const auto numbers =
        ferrox::Ref<System::Array>::Adopt(CreateScriptingArray(ferrox::ClassOf<std::int32_t>(), 3));
    *GetScriptingArrayIntElementPtr(numbers.Get(), 2) = 40;
    // Index 2 is the last element of the three, so the write and the read both touch the end of
    // the data.
    EXPECT_EQ(GetScriptingArrayIntElement(numbers.Get(), 2), 40);
    EXPECT_EQ(ScriptingArrayGetLength(numbers.Get()), 3);
    EXPECT_EQ(ScriptingArrayGetLength(nullptr), 0);
    EXPECT_EQ(ScriptingObjectToArray(numbers.Get()), numbers.Get());
    // An object that is no array gives null instead of being cast blindly.
    EXPECT_EQ(ScriptingObjectToArray(object.Get()), nullptr);
    const auto texts = ferrox::Ref<System::Array>::Adopt(
        CreateScriptingArray(ferrox::ClassOf<System::String>(), 1));
    SetScriptingArrayStringElement(texts.Get(), 0, text.Get());
    EXPECT_EQ(GetScriptingArrayElement(texts.Get(), 0), static_cast<System::Object*>(text.Get()));

    std::int32_t argument = 21;
    // The plain invocation takes the address of the raw int for a value parameter, here 21, which
    // the method doubles to 42.
    void* args[] = {&argument};
    ferrox::ObjectRef result = ScriptingInvokeMethod(one, object.Get(), args, nullptr);
    ASSERT_TRUE(result);
    EXPECT_EQ(ferrox::UnboxAs<std::int32_t>(result.Get()), 42);
    ferrox::ObjectRef boxedArgument = ferrox::Box<std::int32_t>(5);
    // Here the argument is the boxed object itself, not an address of the raw value; with the last
    // parameter true the call accepts it and 5 comes back as 10.
    void* converted[] = {boxedArgument.Get()};
    result = ScriptingInvokeMethodWithArguments(one, object.Get(), converted, nullptr, true);
    ASSERT_TRUE(result);
    EXPECT_EQ(ferrox::UnboxAs<std::int32_t>(result.Get()), 10);
    result = ScriptingInvokeMethodWithArguments(OwnMethod(callee, "Throws"), object.Get(), nullptr,
                                                &raised, false);
    // A throwing method shows itself in two ways that callers can test: the result is empty and
    // the exception reference is set.
    EXPECT_FALSE(result);
    EXPECT_TRUE(raised);
}

// Checks the lifetime side of the bridge: a handle, a collection, a liveness pass and a worker
// thread. The local reference holds the object throughout, so what changes in the answers comes
// from the handle and the pass, not from the object going away.
TEST_F(BridgeTest, HandlesLivenessDomainAndThreadsForwardToTheRunTime) {
    ScriptingClassPtr callee = Class("Game", "Callee");
    ferrox::ObjectRef object = ferrox::NewObject(callee);
    const ferrox::GCHandle handle = ScriptingGCHandleNew(object.Get(), true);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), object.Get());
    ScriptingGCHandleFree(handle);
    // The object is still alive through the local reference, so the null answer comes from the
    // freed handle alone.
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), nullptr);
    EXPECT_EQ(ScriptingPreCollectHook(), 0);
    ScriptingGCCollect();
    EXPECT_EQ(ScriptingObjectGetClassImpl(object.Get()), callee); // still held by us

    int reported = 0;
    // The callback captures nothing, as a plain function pointer requires, and reaches the counter
    // through the user pointer instead. It adds the count it is given, so the total is right
    // whether objects arrive singly or in groups.
    ferrox::LivenessState* pass = ScriptingLivenessBegin(
        callee, 8,
        [](System::Object**, int count, void* user) { *static_cast<int*>(user) += count; },
        &reported);
    ASSERT_NE(pass, nullptr);
    ScriptingLivenessFromRoot(object.Get(), pass);
    ScriptingLivenessFromRoot(object.Get(), pass); // once per pass
    ScriptingLivenessFromStatics(pass);
    ScriptingLivenessEnd(pass);
    // Read after the pass has ended, so it does not matter when during the pass the callback runs.
    // Two walks from the same root and one over the statics still give a total of 1.
    EXPECT_EQ(reported, 1);

    ASSERT_NE(GetScriptingDomain(), nullptr);
    EXPECT_EQ(GetScriptingDomain(), ferrox::GetDomain());
    bool attached = false, detached = false;
    // A fresh thread is needed to see the change from unattached to attached and back. The worker
    // only stores its findings in the two flags, which are read after the join, so they need no
    // lock.
    std::thread worker([&] {
        ferrox::ThreadRecord* record = ScriptingAttachCurrentThread();
        // Attaching again on the same thread must return the record it already has, not a second
        // one.
        attached = record != nullptr && record->attached && ferrox::CurrentThread() == record &&
                   ScriptingAttachCurrentThread() == record;
        ScriptingDetachThread(record);
        // Detaching null must be harmless; the check after it confirms that the thread has no
        // current record left.
        ScriptingDetachThread(nullptr);
        detached = ferrox::CurrentThread() == nullptr;
    });
    worker.join();
    EXPECT_TRUE(attached);
    EXPECT_TRUE(detached);
}

} // namespace
