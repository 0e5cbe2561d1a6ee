// Object layout, strings, arrays, boxes, counted and weak references.
#include "TestRuntime.h"

#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"

#include <cstring>

namespace TARNWICK_TEST_UNIT {

namespace {

using ferrox::Ref;

class ObjectModelTest : public RuntimeTest {};

// Gives the full name of the script exception the body raises. Only a ScriptException is caught;
// another C++ exception passes through and fails the test. A body that returns normally gives
// "nothing", which no expected class name matches. The parameter is a plain function pointer, so a
// lambda passed here cannot capture.
std::string RaisedClass(void (*body)()) {
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName();
    }
    return "nothing";
}

TEST_F(ObjectModelTest, HeaderIsTwoWordsAndFieldsFollowIt) {
    Ref<Demo::Animal> animal = ferrox::New<Demo::Animal>();
    const char* base = reinterpret_cast<const char*>(animal.Get());
    EXPECT_EQ(reinterpret_cast<const char*>(&animal->m_Name) - base, 16);
    const ferrox::Class* cls = animal->GetClass();
    EXPECT_EQ(cls, ferrox::ClassOf<Demo::Animal>());
    EXPECT_EQ(ferrox::FindField(cls, "m_Name")->offset, 16);
    // m_Name is one 8-byte reference, so the next field starts at 16 + 8 = 24.
    EXPECT_EQ(ferrox::FindField(cls, "m_Legs")->offset, 24);

    // The engine reads an engine object's instance ID at +16 and native pointer at +24.
    Ref<Demo::EngineObject> wrapper = ferrox::New<Demo::EngineObject>();
    wrapper->m_OndraRuntimeReferenceData.instanceID = -42;
    int probe = 0;
    wrapper->m_OndraRuntimeReferenceData.cachedPtr = &probe;
    const char* raw = reinterpret_cast<const char*>(wrapper.Get());
    std::int32_t id;
    void* ptr;
    // Copying from fixed offsets instead of reading the members makes a moved field show. The ID
    // takes bytes 16 to 19, and the pointer's 8-byte alignment leaves 20 to 23 as padding.
    std::memcpy(&id, raw + 16, 4);
    std::memcpy(&ptr, raw + 24, 8);
    EXPECT_EQ(id, -42);
    EXPECT_EQ(ptr, &probe);
    const ferrox::Field* link =
        ferrox::FindField(wrapper->GetClass(), "m_OndraRuntimeReferenceData");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->offset, 16);
    const ferrox::Field* cached =
        ferrox::FindField(link->type.GetClassOrElementClass(), "cachedPtr");
    // To find cachedPtr inside the wrapper, take one header off the sum: 16 + 24 - 16 = 24, the
    // offset read above.
    EXPECT_EQ(cached->offset, 16 + 8); // value-type offsets count the header too
}

TEST_F(ObjectModelTest, StringsFromUtf8KeepNonBmpCharacters) {
    struct Case {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"Agent", u"Agent"},
        {"caf\xc3\xa9", u"caf\u00e9"},
        {"\xe2\x82\xac", u"\u20ac"},
        {"\xf0\x9f\x95\xb5", u"\U0001F575"}, // outside the basic plane: a surrogate pair
    };
    // Each case goes to UTF-16 and back, so a loss in either direction shows. The last one,
    // U+1F575, is four bytes in UTF-8 and becomes the units D83D DD75, which puts its NUL at index
    // 2.
    for (const Case& c : cases) {
        Ref<System::String> str = ferrox::NewString(c.utf8);
        EXPECT_EQ(str->View(), c.utf16) << c.utf8;
        EXPECT_EQ(str->ToUtf8(), c.utf8);
        // Characters start right after the header and end with a NUL.
        const char16_t* chars =
            reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(str.Get()) + 16);
        EXPECT_EQ(chars, str->GetChars());
        EXPECT_EQ(chars[str->GetLength()], u'\0');
    }
    EXPECT_EQ(ferrox::NewString(std::string_view("ab\0cd", 5))->GetLength(), 5);
    EXPECT_EQ(ferrox::ToUtf8(nullptr), "");
    // Malformed input is replaced, never read past the end.
    EXPECT_EQ(ferrox::NewString("a\xff"
                                "b\xe2\x82")
                  ->View(),
              u"a\ufffdb\ufffd\ufffd");
}

TEST_F(ObjectModelTest, StringHashAndEquality) {
    Ref<System::String> a = ferrox::NewString("spy");
    Ref<System::String> b = ferrox::NewString("spy");
    EXPECT_TRUE(a->Equals(b.Get()));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_FALSE(a->Equals(ferrox::NewString("spies").Get()));
}

TEST_F(ObjectModelTest, ArraysHoldElementsAfterTheHeader) {
    auto numbers = ferrox::ArrayRef<std::int32_t>::New(3);
    numbers[0] = 10;
    numbers[2] = 30;
    const char* raw = reinterpret_cast<const char*>(numbers.Get());
    std::int32_t third;
    // Element 2 lies at 16 + 2 * 4 = 24, with nothing between the header and the first element.
    std::memcpy(&third, raw + 16 + 2 * 4, 4);
    EXPECT_EQ(third, 30);
    EXPECT_EQ(numbers->GetLength(), 3);
    EXPECT_EQ(numbers->GetClass()->name, "Int32[]");
    EXPECT_EQ(numbers->GetClass()->type.code, ferrox::TypeCode::SzArray);

    // Reference elements are pointer-sized and counted.
    auto nodes = ferrox::ArrayRef<Ref<Demo::Node>>::New(2);
    EXPECT_EQ(nodes->GetElementSize(), 8u);
    Ref<Demo::Node> node = ferrox::New<Demo::Node>();
    nodes[1] = node;
    // The local and the array slot hold one count each. Dropping the array's only reference
    // destroys it and releases its elements, which brings the node back to 1.
    EXPECT_EQ(node->m_FerroxCount.load(), 2u);
    nodes.Reset();
    EXPECT_EQ(node->m_FerroxCount.load(), 1u);
    EXPECT_EQ(ferrox::ArrayLength(nullptr), 0);
}

TEST_F(ObjectModelTest, RunTimeRaisesTheDocumentedExceptions) {
    EXPECT_EQ(RaisedClass([] { ferrox::ArrayRef<float>::New(2)[2] = 1; }),
              "System.IndexOutOfRangeException");
    EXPECT_EQ(RaisedClass([] { ferrox::ArrayRef<float>::New(2)[-1] = 1; }),
              "System.IndexOutOfRangeException");
    EXPECT_EQ(RaisedClass([] {
                  Ref<Demo::Animal> none;
                  none->m_Legs = 1;
              }),
              "System.NullReferenceException");
    // Box(1) holds an Int32, and unboxing refuses another type instead of converting the number.
    EXPECT_EQ(RaisedClass([] { ferrox::UnboxAs<float>(ferrox::Box(1).Get()); }),
              "System.InvalidCastException");
    EXPECT_EQ(RaisedClass([] { ferrox::NewArray(ferrox::ClassOf<int>(), -1); }),
              "System.ArgumentException");
}

TEST_F(ObjectModelTest, BoxesCopyTheValueAfterTheHeader) {
    OndraEngine::Vector3 v{1, 2, 3};
    ferrox::ObjectRef boxed = ferrox::Box(v);
    EXPECT_EQ(boxed->GetClass()->FullName(), "OndraEngine.Vector3");
    EXPECT_EQ(ferrox::Unbox(boxed.Get()), reinterpret_cast<char*>(boxed.Get()) + 16);
    EXPECT_EQ(ferrox::UnboxAs<OndraEngine::Vector3>(boxed.Get()).z, 3.0f);
    EXPECT_EQ(ferrox::Unbox(nullptr), nullptr);
    // From memory: a boxed copy for values, the stored reference for classes.
    ferrox::ObjectRef copy = ferrox::ValueFromMemory(ferrox::ClassOf<std::int32_t>(), &v);
    // The class passed in decides how the memory is read: the first four bytes of v are x, and
    // 1.0f has the bits 0x3f800000.
    EXPECT_EQ(ferrox::UnboxAs<std::int32_t>(copy.Get()), 0x3f800000);
    Ref<System::String> s = ferrox::NewString("x");
    // For a class the address must be that of the reference, hence &s and not s.Get(); the same
    // object comes back, not a copy.
    EXPECT_EQ(ferrox::ValueFromMemory(ferrox::ClassOf<System::String>(), &s).Get(), s.Get());
}

TEST_F(ObjectModelTest, NewObjectIsZeroedWithoutConstructorLogic) {
    ferrox::ObjectRef obj = ferrox::NewObject(ferrox::ClassOf<Demo::Animal>());
    auto* animal = static_cast<Demo::Animal*>(obj.Get());
    EXPECT_EQ(animal->m_Legs, 0);
    EXPECT_EQ(animal->m_Name.Get(), nullptr);
    ferrox::ExceptionRef exception;
    // NewObject did not run Animal::Ctor, the constructor registered for the class, so the legs
    // were 0 until this call set them to 4.
    EXPECT_TRUE(ferrox::RunConstructor(animal, &exception));
    EXPECT_EQ(animal->m_Legs, 4);
    // Abstract classes, interfaces and arrays have no plain new object.
    EXPECT_FALSE(ferrox::NewObject(ferrox::ClassOf<Demo::AbstractShape>()));
    EXPECT_FALSE(ferrox::NewObject(ferrox::ClassOf<Demo::IGreeter>()));
    EXPECT_FALSE(ferrox::NewObject(nullptr));
}

TEST_F(ObjectModelTest, WeakReferencesDoNotKeepObjectsAlive) {
    // The counter is shared by the whole process, so only the difference from this starting value
    // means anything.
    int before = Demo::Node::s_Destroyed;
    Ref<Demo::Node> node = ferrox::New<Demo::Node>();
    ferrox::WeakRef<Demo::Node> weak(node);
    ferrox::WeakRef<Demo::Node> copy = weak;
    // The reference Lock returns is a temporary that dies with this statement. Kept in a variable,
    // it would be a second owner and the Reset below would not destroy the node.
    EXPECT_EQ(weak.Lock().Get(), node.Get());
    node.Reset();
    EXPECT_EQ(Demo::Node::s_Destroyed, before + 1);
    EXPECT_EQ(weak.Lock().Get(), nullptr);
    EXPECT_EQ(copy.Lock().Get(), nullptr);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
