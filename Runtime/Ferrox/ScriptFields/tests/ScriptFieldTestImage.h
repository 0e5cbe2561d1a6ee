// Script classes of the serializer tests: a minimal engine side (objects, behaviours,
// attributes, the callback interface) and game classes covering every selection rule.
#pragma once

#include "engine-api/Values/ValueTypes.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace sftest {

template <class T> using List = System::Collections::Generic::List<T>;
template <class T> using Ref = ferrox::Ref<T>;
template <class T> using Arr = ferrox::ArrayRef<T>;
using Str = ferrox::Ref<System::String>;
// Short names for the third column of the field lists. The values are bits, so an entry can
// combine them with others, as m_ReadOnly does with kFieldInitOnly.
constexpr std::uint16_t kPub = ferrox::kFieldPublic;
constexpr std::uint16_t kPriv = ferrox::kFieldPrivate;

// ----- engine side -----
class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
// The pattern behind the field lists below: F is applied to a type, a name and flags for every
// field. The class body passes FERROX_DECLARE_FIELD to make the members, and the describe block
// passes FERROX_RECORD_FIELD to record them, so a field added to the list reaches both. A type
// with a comma outside parentheses would split into two macro arguments and needs an alias first.
#define SFTEST_ENGINEOBJECT_FIELDS(F)                                                              \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, kPriv)
    SFTEST_ENGINEOBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
// Adds no fields of its own. It serves as the target type of references to engine objects, such as
// m_Target in Item and Singles.
class Transform : public EngineObject {
    FERROX_CLASS(Transform, EngineObject)
public:
    Transform() = default;
};
// Base of the game classes that hold the fields under test. Through EngineObject they also inherit
// the private m_OndraRuntimeReferenceData, so a walk up the base classes meets that field too.
class FerroxBehaviour : public EngineObject {
    FERROX_CLASS(FerroxBehaviour, EngineObject)
public:
    FerroxBehaviour() = default;
};
// Carries no data; its presence on a field is the whole message. The describe block of Rules
// attaches it to m_YesSerializeField.
class SerializeField : public System::Attribute {
    FERROX_CLASS(SerializeField, System::Attribute)
public:
    SerializeField() = default;
};
class SerializePrivateVariables : public System::Attribute {
    FERROX_CLASS(SerializePrivateVariables, System::Attribute)
public:
    SerializePrivateVariables() = default;
};
// Doesn't derive from System::Object, so a class lists it beside its script base and also records
// it through AddInterface.
class ISerializationCallbackReceiver {
    FERROX_INTERFACE(ISerializationCallbackReceiver)
public:
    virtual ~ISerializationCallbackReceiver() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};
struct LayerMask {
    std::int32_t m_Mask;
};
FERROX_VALUE_TYPE(LayerMask);

// ----- game side -----
enum class IntEnum : std::int32_t { A = 0, B = 7 };
// One byte wide, unlike IntEnum with four, so code that moves a value must go by the underlying
// size; four bytes here would touch the neighbouring data. B is 9 and not zero, so a lost value,
// read back as A, can be noticed.
enum class ByteEnum : std::uint8_t { A = 0, B = 9 };
// Two bytes wide. Rules uses it as a single field and EnumCollections as an element type.
enum class ShortEnum : std::int16_t { A = 0 };
FERROX_ENUM(IntEnum);
FERROX_ENUM(ByteEnum);
FERROX_ENUM(ShortEnum);

// Held by value in Singles, CycleB and the array m_Pairs. RegisterTestImage records its members
// one by one, so a new member must be added there as well.
struct Pair {
    std::int32_t a;
    float b;
};
FERROX_VALUE_TYPE(Pair);

// A delegate type, used for m_Handler in Rules, a public field that is still not selected.
class Handler : public System::MulticastDelegate {
    FERROX_CLASS(Handler, System::MulticastDelegate)
public:
    Handler() = default;
};

// m_Target refers to an engine object, m_Self to another Item, a plain serializable class. Since
// Item contains a reference to Item, a walk over the field types finds no end by itself and needs
// a limit of its own.
#define SFTEST_ITEM_FIELDS(F)                                                                      \
    F(std::int32_t, m_Id, kPub)                                                                    \
    F(Str, m_Name, kPub)                                                                           \
    F(Ref<Transform>, m_Target, kPub)                                                              \
    F(Ref<Item>, m_Self, kPub)
class Item : public System::Object {
    FERROX_CLASS(Item, System::Object)
public:
    SFTEST_ITEM_FIELDS(FERROX_DECLARE_FIELD)
    static inline int s_Constructed = 0;
    Item() = default;
    // Separate from the C++ constructor, which leaves the counter alone. Creating three items
    // through Ctor raises s_Constructed by 3 and leaves each with m_Id 42 until something
    // overwrites it. Nothing in the class resets the counter, so a test has to reset it or compare
    // against an earlier reading.
    void Ctor() {
        ++s_Constructed;
        m_Id = 42;
    }
};

// CycleA and CycleB refer to each other, so one of them must be declared before it is defined.
class CycleB;
#define SFTEST_CYCLEA_FIELDS(F)                                                                    \
    F(std::int32_t, m_Value, kPub)                                                                 \
    F(Ref<CycleB>, m_B, kPub)
class CycleA : public System::Object {
    FERROX_CLASS(CycleA, System::Object)
public:
    SFTEST_CYCLEA_FIELDS(FERROX_DECLARE_FIELD)
    CycleA() = default;
};
// m_A leads back to CycleA and closes the loop. One round through both classes meets four plain
// values of four bytes: m_Value in CycleA, then m_F, m_Pair.a and m_Pair.b here.
#define SFTEST_CYCLEB_FIELDS(F)                                                                    \
    F(float, m_F, kPub)                                                                            \
    F(Pair, m_Pair, kPub)                                                                          \
    F(Ref<CycleA>, m_A, kPub)
class CycleB : public System::Object {
    FERROX_CLASS(CycleB, System::Object)
public:
    SFTEST_CYCLEB_FIELDS(FERROX_DECLARE_FIELD)
    CycleB() = default;
};

// Counts its callbacks; its one field is serialized.
#define SFTEST_CALLBACKITEM_FIELDS(F) F(std::int32_t, m_Value, kPub)
// Receives callbacks as a plain object inside other objects, not as a behaviour. The counters are
// static and shared by the instances: calling OnBeforeSerialize once on three items raises
// s_Before by 3.
class CallbackItem : public System::Object, public ISerializationCallbackReceiver {
    FERROX_CLASS(CallbackItem, System::Object)
public:
    SFTEST_CALLBACKITEM_FIELDS(FERROX_DECLARE_FIELD)
    static inline int s_Before = 0;
    static inline int s_After = 0;
    // Holds m_Value as it was when the last OnAfterDeserialize ran. If 5 is loaded before the
    // callback, this reads 5; a callback that came too early would leave the older value here, so
    // it checks the order and not just the call.
    static inline int s_ValueSeenAfter = 0;
    CallbackItem() = default;
    void OnBeforeSerialize() override { ++s_Before; }
    void OnAfterDeserialize() override {
        ++s_After;
        s_ValueSeenAfter = m_Value;
    }
};

// Single values, no collections. One-byte fields stand between wider ones on purpose of layout: in
// a plain C++ layout m_Int starts at the next multiple of four after m_Bool, which leaves three
// unused bytes. Offsets therefore can't be found by adding up the sizes of the fields.
#define SFTEST_SINGLES_FIELDS(F)                                                                   \
    F(bool, m_Bool, kPub)                                                                          \
    F(std::int32_t, m_Int, kPub)                                                                   \
    F(std::uint8_t, m_Byte, kPub)                                                                  \
    F(std::int8_t, m_SByte, kPub)                                                                  \
    F(float, m_Float, kPub)                                                                        \
    F(double, m_Double, kPub)                                                                      \
    F(Str, m_String, kPub)                                                                         \
    F(OndraEngine::Vector2, m_V2, kPub)                                                            \
    F(OndraEngine::Vector3, m_V3, kPub)                                                            \
    F(OndraEngine::Vector4, m_V4, kPub)                                                            \
    F(OndraEngine::Rect, m_Rect, kPub)                                                             \
    F(OndraEngine::Quaternion, m_Rotation, kPub)                                                   \
    F(OndraEngine::Matrix4x4, m_Matrix, kPub)                                                      \
    F(OndraEngine::Bounds, m_Bounds, kPub)                                                         \
    F(OndraEngine::Color, m_Color, kPub)                                                           \
    F(OndraEngine::Color32, m_Color32, kPub)                                                       \
    F(LayerMask, m_Mask, kPub)                                                                     \
    F(IntEnum, m_IntEnum, kPub)                                                                    \
    F(ByteEnum, m_ByteEnum, kPub)                                                                  \
    F(Ref<Transform>, m_Target, kPub)                                                              \
    F(Ref<Item>, m_Item, kPub)                                                                     \
    F(Pair, m_Pair, kPub)
class Singles : public FerroxBehaviour {
    FERROX_CLASS(Singles, FerroxBehaviour)
public:
    SFTEST_SINGLES_FIELDS(FERROX_DECLARE_FIELD)
    Singles() = default;
};

// The element type decides what a slot holds. m_Pairs stores its values in place, while m_Items
// stores references, so a slot there can be null and two slots can name the same Item. The lists
// cover integer widths that the arrays leave out, such as 16 and 64 bits.
#define SFTEST_ARRAYS_FIELDS(F)                                                                    \
    F(Arr<bool>, m_Bools, kPub)                                                                    \
    F(Arr<std::uint8_t>, m_Bytes, kPub)                                                            \
    F(Arr<std::int8_t>, m_SBytes, kPub)                                                            \
    F(Arr<std::int32_t>, m_Ints, kPub)                                                             \
    F(Arr<float>, m_Floats, kPub)                                                                  \
    F(Arr<double>, m_Doubles, kPub)                                                                \
    F(Arr<OndraEngine::Vector3>, m_V3s, kPub)                                                      \
    F(Arr<OndraEngine::Matrix4x4>, m_Matrices, kPub)                                               \
    F(Arr<OndraEngine::Bounds>, m_BoundsArray, kPub)                                               \
    F(Arr<OndraEngine::Color32>, m_Colors32, kPub)                                                 \
    F(Arr<IntEnum>, m_Enums, kPub)                                                                 \
    F(Arr<Str>, m_Strings, kPub)                                                                   \
    F(Arr<Ref<Transform>>, m_Targets, kPub)                                                        \
    F(Arr<Ref<Item>>, m_Items, kPub)                                                               \
    F(Arr<Pair>, m_Pairs, kPub)                                                                    \
    F(Ref<List<float>>, m_FloatList, kPub)                                                         \
    F(Ref<List<std::int16_t>>, m_ShortList, kPub)                                                  \
    F(Ref<List<std::uint16_t>>, m_UShortList, kPub)                                                \
    F(Ref<List<std::uint32_t>>, m_UIntList, kPub)                                                  \
    F(Ref<List<std::int64_t>>, m_LongList, kPub)                                                   \
    F(Ref<List<std::uint64_t>>, m_ULongList, kPub)                                                 \
    F(Ref<List<Ref<Item>>>, m_ItemList, kPub)                                                      \
    F(Ref<List<Str>>, m_StringList, kPub)
class Arrays : public FerroxBehaviour {
    FERROX_CLASS(Arrays, FerroxBehaviour)
public:
    SFTEST_ARRAYS_FIELDS(FERROX_DECLARE_FIELD)
    Arrays() = default;
};

// Do stays pure, so C++ can't create an instance. Its describe block does set the serializable
// flag, so Rules::m_Abstract isn't left out for want of that flag.
class AbstractThing : public System::Object {
    FERROX_CLASS(AbstractThing, System::Object)
public:
    virtual void Do() = 0;
};

// One field per selection rule; only the fields named m_Yes* are serialized.
#define SFTEST_RULES_FIELDS(F)                                                                     \
    F(std::int32_t, m_YesPublic, kPub)                                                             \
    F(std::int32_t, m_Private, kPriv)                                                              \
    F(std::int32_t, m_YesSerializeField, kPriv)                                                    \
    F(std::int32_t, m_ReadOnly, kPub | ferrox::kFieldInitOnly)                                     \
    F(std::int32_t, m_NotSerialized, kPub | ferrox::kFieldNotSerialized)                           \
    F(std::int64_t, m_Long, kPub)                                                                  \
    F(std::uint32_t, m_UInt, kPub)                                                                 \
    F(std::int16_t, m_Short, kPub)                                                                 \
    F(char16_t, m_Char, kPub)                                                                      \
    F(Arr<std::int64_t>, m_LongArray, kPub)                                                        \
    F(Ref<List<std::int64_t>>, m_YesLongList, kPub)                                                \
    F(Ref<Handler>, m_Handler, kPub)                                                               \
    F(Arr<Arr<std::int32_t>>, m_Jagged, kPub)                                                      \
    F(Ref<List<Ref<List<std::int32_t>>>>, m_ListOfLists, kPub)                                     \
    F(Ref<AbstractThing>, m_Abstract, kPub)                                                        \
    F(Ref<System::Object>, m_Object, kPub)                                                         \
    F(ShortEnum, m_ShortEnum, kPub)                                                                \
    F(Ref<Rules>, m_YesSelf, kPub)                                                                 \
    F(std::int32_t, m_Dotted, kPub)
// The names state the expected result, so a new field must start with m_Yes exactly when it is
// meant to be selected. Close pairs show where a rule ends: m_LongArray is left out but
// m_YesLongList, with the same 64-bit element, is taken. m_YesSelf refers to a behaviour, which
// derives from EngineObject. m_Dotted is recorded as m.Dotted, so looking up its C++ name among
// the recorded fields finds nothing.
class Rules : public FerroxBehaviour {
    FERROX_CLASS(Rules, FerroxBehaviour)
public:
    SFTEST_RULES_FIELDS(FERROX_DECLARE_FIELD)
    static inline std::int32_t s_Static = 0;
    Rules() = default;
};

// Arrays and lists of an enum type that has no command.
#define SFTEST_ENUMCOLLECTIONS_FIELDS(F)                                                           \
    F(Arr<ShortEnum>, m_ShortEnums, kPub)                                                          \
    F(Ref<List<ShortEnum>>, m_ShortEnumList, kPub)
// Repeats the element type of Rules::m_ShortEnum in both collection forms, an array and a list.
class EnumCollections : public FerroxBehaviour {
    FERROX_CLASS(EnumCollections, FerroxBehaviour)
public:
    SFTEST_ENUMCOLLECTIONS_FIELDS(FERROX_DECLARE_FIELD)
    EnumCollections() = default;
};

// Private fields serialized through the class attribute.
#define SFTEST_PRIVATES_FIELDS(F) F(std::int32_t, m_Hidden, kPriv)
// m_Hidden has no SerializeField, unlike Rules::m_YesSerializeField. Without the attribute on the
// class it would be in the same position as Rules::m_Private.
class Privates : public FerroxBehaviour {
    FERROX_CLASS(Privates, FerroxBehaviour)
public:
    SFTEST_PRIVATES_FIELDS(FERROX_DECLARE_FIELD)
    Privates() = default;
};

#define SFTEST_BASEBEHAVIOUR_FIELDS(F) F(std::int32_t, m_BaseValue, kPub)
class BaseBehaviour : public FerroxBehaviour, public ISerializationCallbackReceiver {
    FERROX_CLASS(BaseBehaviour, FerroxBehaviour)
public:
    SFTEST_BASEBEHAVIOUR_FIELDS(FERROX_DECLARE_FIELD)
    static inline int s_BaseBefore = 0;
    BaseBehaviour() = default;
    void OnBeforeSerialize() override { ++s_BaseBefore; }
    // Empty but required: the interface declares it pure, and without an override the class would
    // be abstract.
    void OnAfterDeserialize() override {}
};
// These fields come on top of the inherited m_BaseValue. The last two nest further callback
// receivers: with one item in m_Callback and two in m_Callbacks, calling OnBeforeSerialize once on
// every object adds 3 to CallbackItem::s_Before and 1 to s_DerivedBefore.
#define SFTEST_DERIVEDBEHAVIOUR_FIELDS(F)                                                          \
    F(std::int32_t, m_DerivedValue, kPub)                                                          \
    F(Ref<CallbackItem>, m_Callback, kPub)                                                         \
    F(Arr<Ref<CallbackItem>>, m_Callbacks, kPub)
class DerivedBehaviour : public BaseBehaviour {
    FERROX_CLASS(DerivedBehaviour, BaseBehaviour)
public:
    SFTEST_DERIVEDBEHAVIOUR_FIELDS(FERROX_DECLARE_FIELD)
    static inline int s_DerivedBefore = 0;
    static inline int s_DerivedAfter = 0;
    DerivedBehaviour() = default;
    // Doesn't call the base version, so one call on a DerivedBehaviour adds 1 to s_DerivedBefore
    // and nothing to s_BaseBefore. A change in s_BaseBefore would mean the base method had been
    // run instead.
    void OnBeforeSerialize() override { ++s_DerivedBefore; }
    void OnAfterDeserialize() override { ++s_DerivedAfter; }
};

// Entry into the loop of CycleA and CycleB. The types go from m_Root to m_B to m_A and round again
// without end, so a walk over them must stop at a depth limit even where the actual references are
// null.
#define SFTEST_DEEP_FIELDS(F) F(Ref<CycleA>, m_Root, kPub)
class Deep : public FerroxBehaviour {
    FERROX_CLASS(Deep, FerroxBehaviour)
public:
    SFTEST_DEEP_FIELDS(FERROX_DECLARE_FIELD)
    Deep() = default;
};

// Native value of the stand-in style: two object references and a number.
struct StyleValue {
    // The order of the members matters, because GUIStyle::Ctor fills them by position. Three
    // 32-bit members put them at offsets 0, 4 and 8, twelve bytes in all.
    std::int32_t font;
    std::int32_t background;
    std::int32_t size;
};

// Script wrappers of engine values: the first field points to the native value, which the
// constructor makes and the destructor frees.
class RectOffset : public System::Object {
    FERROX_CLASS(RectOffset, System::Object)
public:
// Recorded as a private field without an attribute. It holds an address that means something in
// the running process alone, so the data worth storing is the value behind it. The destructor
// deletes that value, so two wrappers must not share one pointer.
#define SFTEST_RECTOFFSET_FIELDS(F) F(void*, m_Ptr, kPriv)
    SFTEST_RECTOFFSET_FIELDS(FERROX_DECLARE_FIELD)
    RectOffset() = default;
    ~RectOffset() override;
    // Allocates the native value, which the defaulted C++ constructor doesn't do. It must run
    // before anything reads through m_Ptr, and once per object, as it replaces the pointer without
    // freeing an earlier value.
    void Ctor();
};
class GUIStyle : public System::Object {
    FERROX_CLASS(GUIStyle, System::Object)
public:
#define SFTEST_GUISTYLE_FIELDS(F) F(void*, m_Ptr, kPriv)
    SFTEST_GUISTYLE_FIELDS(FERROX_DECLARE_FIELD)
    static inline int s_AfterStore = 0;
    static inline int s_AfterDeserialize = 0;
    GUIStyle() = default;
    ~GUIStyle() override;
    void Ctor();
    // Counts its calls and changes nothing in the style. It isn't part of
    // ISerializationCallbackReceiver, so a search for that interface won't lead to it.
    void InternalOnAfterDeserialize() {
        ++s_AfterDeserialize;
    }
};

// Both wrappers appear as a single reference and as an array. Every wrapper built through Ctor
// owns its own native value, so an array of two styles means two StyleValue allocations, while a
// null slot has none.
#define SFTEST_STYLED_FIELDS(F)                                                                    \
    F(Ref<RectOffset>, m_Offset, kPub)                                                             \
    F(Arr<Ref<RectOffset>>, m_Offsets, kPub)                                                       \
    F(Ref<GUIStyle>, m_Style, kPub)                                                                \
    F(Arr<Ref<GUIStyle>>, m_Styles, kPub)
class Styled : public FerroxBehaviour {
    FERROX_CLASS(Styled, FerroxBehaviour)
public:
    SFTEST_STYLED_FIELDS(FERROX_DECLARE_FIELD)
    Styled() = default;
};

// Starts the run time once per process with the class library and this image.
void EnsureScriptRuntime();

} // namespace sftest
