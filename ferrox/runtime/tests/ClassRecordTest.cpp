// Class records: registration, queries, fields, attributes, types and images.
#include "TestRuntime.h"

#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"

#include <string_view>
#include <type_traits>

namespace TARNWICK_TEST_UNIT {

namespace {

using ferrox::ClassOf;
using ferrox::TypeCode;

// Checks the class records that the run time builds from C++ declarations, using the Demo,
// OndraEngine and System types. The tests fetch a record by C++ type or by name and compare its
// parent, flags, fields, attributes and type codes with literals or with what the compiler itself
// reports, such as sizeof and member addresses. Several of them run a local table of cases through
// one loop and stream the name of the row into the failure text. The static_asserts near the end
// cover the compile-time half, declared names and direct script bases, so a mismatch there stops
// the build instead of failing a test.
class ClassRecordTest : public RuntimeTest {};

// Expands the type list into one ClassOf call per type, in the order written, so that a plain loop
// can walk the records of unrelated types.
template <class... T> std::vector<const ferrox::Class*> Classes() {
    return {ClassOf<T>()...};
}

TEST_F(ClassRecordTest, EveryClassOfTheTestImageIsRegisteredInOrder) {
    EXPECT_TRUE(ferrox::RegistrationErrors().empty());
    for (const ferrox::Class* cls :
         Classes<Demo::Kind, Demo::Small, Demo::Big, Demo::RangeAttribute, Demo::Animal, Demo::Dog,
                 Demo::IGreeter, Demo::IPoliteGreeter, Demo::Greeter, Demo::Node,
                 Demo::EngineObject, Demo::Holder, Demo::AbstractShape, OndraEngine::Vector3,
                 OndraEngine::ReferenceData>()) {
        // ASSERT leaves the test on a null record, because the next line reads through it.
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->image, TestImage());
    }
    // Declaration order is registration order.
    std::vector<std::string> names;
    // The image also holds OndraEngine classes such as Vector3, so the list is narrowed to one
    // namespace before the order is compared.
    for (const ferrox::Class& cls : TestImage()->classes)
        if (cls.namespaze == "Demo")
            names.push_back(cls.name);
    // The generic class appears under its script name, Holder`1, and its parameter T has a record
    // of its own directly after it. Adding, removing or moving a Demo registration means changing
    // this list too.
    std::vector<std::string> expected = {
        "Kind",           "Small",   "Big",  "RangeAttribute", "Animal",   "Dog", "IGreeter",
        "IPoliteGreeter", "Greeter", "Node", "EngineObject",   "Holder`1", "T",   "AbstractShape",
        "Tracked",        "Bag"};
    EXPECT_EQ(names, expected);
}

TEST_F(ClassRecordTest, ImagesAndLookupByName) {
    // The name is accepted with or without the .dll ending, and both spellings must give the same
    // image.
    EXPECT_EQ(ferrox::OpenAssembly("Ferrox.Tests.dll"), ferrox::OpenAssembly("Ferrox.Tests"));
    EXPECT_EQ(ferrox::OpenAssembly("Missing.dll"), nullptr);
    EXPECT_EQ(ferrox::CorlibImage()->name, ferrox::kCorlibImageName);
    EXPECT_EQ(ferrox::GetDomain()->name, "Ferrox Root Domain");
    EXPECT_EQ(ferrox::ClassFromName(TestImage(), "Demo", "Dog"), ClassOf<Demo::Dog>());
    EXPECT_EQ(ferrox::ClassFromName(TestImage(), "Demo", "Cat"), nullptr);
    EXPECT_EQ(ferrox::ClassFromName(ferrox::CorlibImage(), "System", "String"),
              ClassOf<System::String>());
    // A nested namespace is passed as one dotted string, separate from the class name.
    EXPECT_EQ(ferrox::ClassFromName(ferrox::CorlibImage(), "System.Security", "SecurityException"),
              ClassOf<System::Security::SecurityException>());
    // Demo.Dog does exist in the test image, so null here shows that a null image is not taken to
    // mean a search through the loaded images.
    EXPECT_EQ(ferrox::ClassFromName(nullptr, "Demo", "Dog"), nullptr);
}

TEST_F(ClassRecordTest, ClassQueries) {
    const ferrox::Class* dog = ClassOf<Demo::Dog>();
    EXPECT_EQ(dog->parent, ClassOf<Demo::Animal>());
    EXPECT_EQ(dog->FullName(), "Demo.Dog");
    // The instance size is the full C++ size, header included, unlike valueSize below, which
    // covers the bare value.
    EXPECT_EQ(dog->instanceSize, sizeof(Demo::Dog));
    EXPECT_FALSE(dog->valueType);
    // Flags are tested with a mask, so other bits may be set on the same class without failing
    // these lines.
    EXPECT_TRUE(ClassOf<Demo::Animal>()->flags & ferrox::kClassSerializable);
    EXPECT_TRUE(ClassOf<Demo::AbstractShape>()->flags & ferrox::kClassAbstract);
    EXPECT_TRUE(ClassOf<Demo::IGreeter>()->flags & ferrox::kClassInterface);
    EXPECT_TRUE(ClassOf<Demo::Holder>()->generic);
    // The generic parameter is found by name like an ordinary class, and only its genericParameter
    // mark tells it apart.
    EXPECT_TRUE(ferrox::ClassFromName(TestImage(), "Demo", "T")->genericParameter);
    EXPECT_TRUE(ClassOf<OndraEngine::Vector3>()->valueType);
    EXPECT_EQ(ClassOf<OndraEngine::Vector3>()->valueSize, 12u);
    // An array holds value types inline, so a Vector3 element takes its full 12 bytes. A Dog
    // element is a reference and takes 8 bytes whatever the size of the object, which ties the
    // next check to 64-bit pointers.
    EXPECT_EQ(ClassOf<OndraEngine::Vector3>()->ElementSizeInArray(), 12u);
    EXPECT_EQ(ClassOf<Demo::Dog>()->ElementSizeInArray(), 8u);
}

TEST_F(ClassRecordTest, EnumerationsKnowTheirBaseType) {
    struct Case {
        const ferrox::Class* cls;
        // The code of the underlying integer. The rows use an unsigned byte, a signed byte and a
        // 64-bit base, so a record that took the same base for all enumerations would fail.
        TypeCode base;
    } cases[] = {{ClassOf<Demo::Kind>(), TypeCode::U1},
                 {ClassOf<Demo::Small>(), TypeCode::I1},
                 {ClassOf<Demo::Big>(), TypeCode::I8}};
    for (const Case& c : cases) {
        EXPECT_TRUE(c.cls->isEnum) << c.cls->name;
        EXPECT_TRUE(c.cls->valueType);
        EXPECT_EQ(c.cls->parent, ClassOf<System::Enum>());
        EXPECT_EQ(c.cls->enumBaseType.code, c.base) << c.cls->name;
    }
    // Vector3 is a value type as well, so valueType alone must not make a class an enumeration.
    EXPECT_FALSE(ClassOf<OndraEngine::Vector3>()->isEnum);
}

// The class comes first and the base second: Dog against Animal is true, the same pair reversed is
// false. Kind's parent is Enum, so its ValueType row needs more than one step up the chain.
TEST_F(ClassRecordTest, SubclassTestCountsEqualClassesAndInterfaces) {
    struct Case {
        const ferrox::Class* cls;
        const ferrox::Class* base;
        bool expected;
    } cases[] = {
        {ClassOf<Demo::Dog>(), ClassOf<Demo::Dog>(), true},
        {ClassOf<Demo::Dog>(), ClassOf<Demo::Animal>(), true},
        {ClassOf<Demo::Dog>(), ClassOf<System::Object>(), true},
        {ClassOf<Demo::Animal>(), ClassOf<Demo::Dog>(), false},
        {ClassOf<Demo::Greeter>(), ClassOf<Demo::IPoliteGreeter>(), true},
        {ClassOf<Demo::Greeter>(), ClassOf<Demo::IGreeter>(), true}, // through IPoliteGreeter
        {ClassOf<Demo::Dog>(), ClassOf<Demo::IGreeter>(), false},
        {ClassOf<Demo::Kind>(), ClassOf<System::ValueType>(), true},
        {ClassOf<System::NullReferenceException>(), ClassOf<System::Exception>(), true},
        {nullptr, ClassOf<System::Object>(), false},
    };
    // The table has a row with a null class, which must give false. The failure text therefore
    // tests cls before reading its name; base is set in all rows.
    for (const Case& c : cases)
        EXPECT_EQ(ferrox::IsSubclassOf(c.cls, c.base), c.expected)
            << (c.cls ? c.cls->name : "null") << " : " << c.base->name;
}

TEST_F(ClassRecordTest, FieldRecordsComeFromTheSingleDeclaration) {
    const ferrox::Class* animal = ClassOf<Demo::Animal>();
    // One row per field, in the order of the records. A new field in Animal needs a row at the
    // matching place.
    struct Case {
        const char* name;
        TypeCode code;
        // For the array m_Scores this is the element class, Int32, and not the array class. For
        // the value types and references it is the class of the field itself.
        const ferrox::Class* cls;
        // Compared as a whole value rather than by mask, so an unexpected extra flag fails the
        // row.
        std::uint16_t flags;
    } cases[] = {
        {"m_Name", TypeCode::String, ClassOf<System::String>(), ferrox::kFieldPublic},
        {"m_Legs", TypeCode::I4, ClassOf<std::int32_t>(), ferrox::kFieldPublic},
        {"m_Weight", TypeCode::R4, ClassOf<float>(), ferrox::kFieldPublic},
        {"m_Kind", TypeCode::ValueType, ClassOf<Demo::Kind>(), ferrox::kFieldPublic},
        {"m_Position", TypeCode::ValueType, ClassOf<OndraEngine::Vector3>(), ferrox::kFieldPublic},
        {"m_Scores", TypeCode::SzArray, ClassOf<std::int32_t>(), ferrox::kFieldPublic},
        {"m_Friend", TypeCode::Class, animal, ferrox::kFieldPublic},
        {"m_Secret", TypeCode::I8, ClassOf<std::int64_t>(),
         ferrox::kFieldPrivate | ferrox::kFieldNotSerialized},
        {"s_Registry", TypeCode::Object, ClassOf<System::Object>(),
         ferrox::kFieldPublic | ferrox::kFieldStatic},
    };
    // The loop below indexes fields by row, so a shorter list would be read past its end; ASSERT
    // stops the test first. The static s_Registry counts as a field here.
    ASSERT_EQ(animal->fields.size(), std::size(cases));
    std::size_t index = 0;
    for (const Case& c : cases) {
        // Rows and fields are paired by position, not looked up by name, so this checks the order
        // as well.
        const ferrox::Field& field = animal->fields[index++];
        EXPECT_EQ(field.name, c.name);
        EXPECT_EQ(field.type.code, c.code) << c.name;
        // m_Friend names Animal, the very class that declares it. Type allows that by keeping a
        // getter and calling it only when the class is asked for.
        EXPECT_EQ(field.type.GetClassOrElementClass(), c.cls) << c.name;
        EXPECT_EQ(field.flags, c.flags) << c.name;
        EXPECT_EQ(field.parent, animal);
    }
    // The search goes on into the parent class, and the field found still names Animal, its
    // declaring class, as parent, not the Dog it was asked of.
    EXPECT_EQ(ferrox::FindField(ClassOf<Demo::Dog>(), "m_Legs")->parent, animal);
    EXPECT_EQ(ferrox::FindField(animal, "m_Missing"), nullptr);
    // The field's type carries only the element class, so ClassFromType has to turn SzArray of
    // Int32 into the array class.
    EXPECT_EQ(ferrox::ClassFromType(ferrox::FindField(animal, "m_Scores")->type),
              ferrox::ArrayClassOf(ClassOf<std::int32_t>()));
    EXPECT_EQ(ferrox::TypeName(ferrox::FindField(animal, "m_Scores")->type), "System.Int32[]");
}

TEST_F(ClassRecordTest, AttributesOnFieldsAndClasses) {
    const ferrox::Field* legs = ferrox::FindField(ClassOf<Demo::Animal>(), "m_Legs");
    EXPECT_TRUE(ferrox::HasAttribute(legs->attributes, ClassOf<Demo::RangeAttribute>()));
    // A query for a base class matches too: RangeAttribute derives from Attribute, so one
    // attribute answers both questions.
    EXPECT_TRUE(ferrox::HasAttribute(legs->attributes, ClassOf<System::Attribute>()));
    // Guards the [0] accesses that follow.
    ASSERT_EQ(legs->attributes.size(), 1u);
    EXPECT_EQ(legs->attributes[0].args.size(), 2u);
    // Arguments keep their declared order; this reads the second one through its integer member.
    EXPECT_EQ(legs->attributes[0].args[1].i, 8);
    const ferrox::Field* secret = ferrox::FindField(ClassOf<Demo::Animal>(), "m_Secret");
    EXPECT_TRUE(
        ferrox::HasAttribute(secret->attributes, ClassOf<System::NonSerializedAttribute>()));
    EXPECT_FALSE(ferrox::HasAttribute(secret->attributes, ClassOf<Demo::RangeAttribute>()));
    // Attribute is the common base, so asking for it is the widest query, and false means that
    // Dog's own list has no match at all.
    EXPECT_FALSE(
        ferrox::HasAttribute(ClassOf<Demo::Dog>()->attributes, ClassOf<System::Attribute>()));
}

TEST_F(ClassRecordTest, TypeObjectsRoundTrip) {
    ferrox::Ref<System::Type> type = ferrox::TypeObjectOf(ClassOf<Demo::Dog>());
    EXPECT_EQ(type.Get(), ferrox::TypeObjectOf(ClassOf<Demo::Dog>()).Get()); // one per class
    // Together with the line above this covers both directions: class to type object and back to
    // the identical record, not merely an equal one.
    EXPECT_EQ(ferrox::ClassFromTypeObject(type.Get()), ClassOf<Demo::Dog>());
    EXPECT_EQ(type->get_FullName()->ToUtf8(), "Demo.Dog");
    EXPECT_EQ(ferrox::TypeObjectOf(nullptr).Get(), nullptr);
    EXPECT_EQ(ferrox::ClassFromTypeObject(nullptr), nullptr);
    // The text is the full name of a real class, but the argument is a string and not a type
    // object. It must give null instead of being looked up by name.
    EXPECT_EQ(ferrox::ClassFromTypeObject(ferrox::NewString("Demo.Dog").Get()), nullptr);
}

// The last four rows go beyond the primitives: String and Object have codes of their own, another
// reference class such as Dog gets Class, and a struct gets ValueType.
TEST_F(ClassRecordTest, TypeCodesOfThePrimitives) {
    struct Case {
        const ferrox::Class* cls;
        TypeCode code;
    } cases[] = {{ClassOf<bool>(), TypeCode::Boolean},
                 {ClassOf<char16_t>(), TypeCode::Char},
                 {ClassOf<std::int8_t>(), TypeCode::I1},
                 {ClassOf<std::uint8_t>(), TypeCode::U1},
                 {ClassOf<std::int16_t>(), TypeCode::I2},
                 {ClassOf<std::uint16_t>(), TypeCode::U2},
                 {ClassOf<std::int32_t>(), TypeCode::I4},
                 {ClassOf<std::uint32_t>(), TypeCode::U4},
                 {ClassOf<std::int64_t>(), TypeCode::I8},
                 {ClassOf<std::uint64_t>(), TypeCode::U8},
                 {ClassOf<float>(), TypeCode::R4},
                 {ClassOf<double>(), TypeCode::R8},
                 {ClassOf<System::String>(), TypeCode::String},
                 {ClassOf<System::Object>(), TypeCode::Object},
                 {ClassOf<Demo::Dog>(), TypeCode::Class},
                 {ClassOf<OndraEngine::Rect>(), TypeCode::ValueType}};
    for (const Case& c : cases)
        EXPECT_EQ(c.cls->type.code, c.code) << c.cls->name;
}

} // namespace

namespace {

TEST_F(ClassRecordTest, EngineValueTypesMatchTheirStructs) {
    struct Case {
        const ferrox::Class* cls;
        const char* field;
        // Written as the space in front of the value plus the place within the struct. Vector3's z
        // lies 8 bytes into its 12, so its recorded offset is 16 + 8 = 24.
        std::int32_t offset;
        ferrox::TypeCode code;
    } cases[] = {
        {ClassOf<OndraEngine::Vector3>(), "z", 16 + 8, TypeCode::R4},
        {ClassOf<OndraEngine::Color32>(), "a", 16 + 3, TypeCode::U1},
        {ClassOf<OndraEngine::Bounds>(), "m_Extents", 16 + 12, TypeCode::ValueType},
        {ClassOf<OndraEngine::Keyframe>(), "m_OutTangent", 16 + 12, TypeCode::R4},
        {ClassOf<OndraEngine::ReferenceData>(), "cachedPtr", 16 + 8, TypeCode::IntPtr},
    };
    for (const Case& c : cases) {
        const ferrox::Field* field = ferrox::FindField(c.cls, c.field);
        // The lines below read through field, so a missing one ends the test here, and the rows
        // after it are not run.
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(field->offset, c.offset) << c.field;
        EXPECT_EQ(field->type.code, c.code) << c.field;
    }
    EXPECT_EQ(ClassOf<OndraEngine::Matrix4x4>()->valueSize, 64u);
}

TEST_F(ClassRecordTest, DomainKeepsFoldersAndArguments) {
    ferrox::SetDataFolder("/app/Data/Managed");
    ferrox::SetConfigFolder("/app/Data/Managed");
    // There is no closing null in this array, so the count passed with it is what bounds it.
    const char* argv[] = {"player", "-batchmode"};
    ferrox::SetCommandLine(2, argv);
    EXPECT_EQ(ferrox::GetDomain()->dataFolder, "/app/Data/Managed");
    // The extra parentheses are needed: without them the preprocessor would split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(ferrox::GetDomain()->arguments, (std::vector<std::string>{"player", "-batchmode"}));
    // A second start is refused.
    EXPECT_FALSE(ferrox::Initialize("Another", {}));
}

// What FERROX_CLASS records at compile time: the script name and the direct script base, which
// RegisterClass checks. A class that names its grandparent or a class that is not its base,
//     class Pup final : public Demo::RangeAttribute { FERROX_CLASS(Pup, System::Attribute) };
//     class Stray final : public System::Object { FERROX_CLASS(Stray, Demo::Animal) };
// has ScriptParentOf<Pup> = RangeAttribute (ScriptParentOf<Stray> = Object), so
// kDeclaresDirectScriptBase is false and RegisterClass<Pup> does not compile
// ("Base is not the class's direct script base class").
static_assert(std::is_void_v<ferrox::ScriptParentOf<System::Object>>);
static_assert(std::is_same_v<ferrox::ScriptParentOf<System::Exception>, System::Object>);
// The trait gives the nearest script base. ArgumentException is also an Exception, but
// SystemException stands between them, so that is the answer.
static_assert(
    std::is_same_v<ferrox::ScriptParentOf<System::ArgumentException>, System::SystemException>);
static_assert(std::is_same_v<ferrox::ScriptParentOf<Demo::Animal>, System::Object>);
static_assert(std::is_same_v<ferrox::ScriptParentOf<Demo::Dog>, Demo::Animal>);
static_assert(std::is_same_v<ferrox::ScriptParentOf<Demo::RangeAttribute>, System::Attribute>);
// The interfaces a class implements are not script bases.
static_assert(std::is_same_v<ferrox::ScriptParentOf<Demo::Greeter>, System::Object>);
static_assert(ferrox::kDeclaresDirectScriptBase<Demo::Dog> &&
              ferrox::kDeclaresDirectScriptBase<Demo::Greeter> &&
              ferrox::kDeclaresDirectScriptBase<System::ArgumentException>);
// Wrapping the names in string_view compares their text, and does so in a constant expression.
static_assert(std::string_view(Demo::Dog::FerroxName) == "Dog" &&
              std::string_view(Demo::IGreeter::FerroxName) == "IGreeter" &&
              std::string_view(System::Object::FerroxName) == "Object");
// FERROX_ENUM and FERROX_VALUE_TYPE name enumerations and value structs the same way; a type
// without the line has no declared name, and RegisterEnum<E>(image, ns) does not compile for it.
static_assert(std::string_view(ferrox::ScriptNameOf<Demo::Kind>()) == "Kind" &&
              std::string_view(ferrox::ScriptNameOf<Demo::Big>()) == "Big" &&
              std::string_view(ferrox::ScriptNameOf<OndraEngine::Vector3>()) == "Vector3" &&
              std::string_view(ferrox::ScriptNameOf<Demo::Small>()) == "Small");
// Dog does have a script name, FerroxName from FERROX_CLASS, but this trait does not count it.
static_assert(!ferrox::DeclaresScriptName<ferrox::TypeCode> &&
              !ferrox::DeclaresScriptName<std::int32_t> && !ferrox::DeclaresScriptName<Demo::Dog>);

TEST_F(ClassRecordTest, DeclaredBaseAndNameMakeTheRecord) {
    const ferrox::Class* dog = ClassOf<Demo::Dog>();
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->name, Demo::Dog::FerroxName);
    EXPECT_EQ(dog->parent, ClassOf<Demo::Animal>());
    EXPECT_EQ(ClassOf<Demo::Animal>()->parent, ClassOf<System::Object>());
    // Field offsets are those of the C++ layout, header included.
    ferrox::Ref<Demo::Animal> object = ferrox::New<Demo::Animal>();
    // Distance in bytes from the start of the object to one of its members, measured on a live
    // object; offsetof is only guaranteed for standard-layout types.
    const auto offset = [&](const void* member) {
        return static_cast<std::int32_t>(static_cast<const char*>(member) -
                                         reinterpret_cast<const char*>(object.Get()));
    };
    // The expected offsets are measured here, not written as literals, so they follow Animal when
    // its members change. Only the names must be kept in step.
    const struct {
        const char* name;
        std::int32_t offset;
    } cases[] = {{"m_Name", offset(&object->m_Name)},
                 {"m_Legs", offset(&object->m_Legs)},
                 {"m_Position", offset(&object->m_Position)},
                 {"m_Secret", offset(&object->m_Secret)}};
    for (const auto& expected : cases) {
        const ferrox::Field* field = ferrox::FindField(ClassOf<Demo::Animal>(), expected.name);
        ASSERT_NE(field, nullptr) << expected.name;
        EXPECT_EQ(field->offset, expected.offset) << expected.name;
    }
    // m_Name is the first field, so it must begin exactly where the header ends, with no padding
    // between them.
    EXPECT_EQ(offset(&object->m_Name), static_cast<std::int32_t>(ferrox::kObjectHeaderSize));
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
