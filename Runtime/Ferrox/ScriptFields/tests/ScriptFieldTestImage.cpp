/*
 * Describes the script test classes to the run time and registers them in one image. A describe
 * block replays the field list macro that also declared the C++ members, so the record and the
 * class stay in step, then adds what the macro doesn't carry: flags, attributes, interfaces,
 * constructors and methods. RegisterTestImage gathers the types under the names OndraEngine and
 * Game, and EnsureScriptRuntime passes that function to the harness.
 */
#include "ScriptFieldTestImage.h"

#include "Ferrox/ScriptFields/EngineStructFields.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

namespace sftest {

FERROX_DESCRIBE(EngineObject){
    SFTEST_ENGINEOBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Transform) {}
FERROX_DESCRIBE(FerroxBehaviour) {}
FERROX_DESCRIBE(SerializeField) {}
FERROX_DESCRIBE(SerializePrivateVariables) {}
FERROX_DESCRIBE(ISerializationCallbackReceiver) {
    FERROX_METHOD(builder, OnBeforeSerialize, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, OnAfterDeserialize, ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(Handler) {}
FERROX_DESCRIBE(Item) {
    SFTEST_ITEM_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
    // Makes Ctor known as the script constructor. An object built through it shows m_Id 42 and one
    // more in s_Constructed; the defaulted C++ constructor does neither.
    builder.Constructor<&Item::Ctor>();
}
FERROX_DESCRIBE(CycleA) {
    SFTEST_CYCLEA_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(CycleB) {
    SFTEST_CYCLEB_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(CallbackItem) {
    SFTEST_CALLBACKITEM_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
    // FERROX_CLASS names System::Object alone as the base, so the interface has to be recorded
    // separately from the C++ inheritance.
    builder.AddInterface(ferrox::ClassOf<ISerializationCallbackReceiver>());
    FERROX_METHOD(builder, OnBeforeSerialize, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, OnAfterDeserialize, ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(Singles){SFTEST_SINGLES_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Arrays){
    SFTEST_ARRAYS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AbstractThing) {
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(Rules) {
    // Has to come before the rename, which searches the recorded fields for m_Dotted.
    SFTEST_RULES_FIELDS(FERROX_RECORD_FIELD)
    // A recorded name that no C++ member can have.
    for (ferrox::Field& field : builder.GetClass().fields)
        if (field.name == "m_Dotted")
            field.name = "m.Dotted";
    // The field list declares instance members, so the static is recorded by hand with its
    // address.
    builder.AddStaticField("s_Static", &s_Static);
    // The field is matched by its recorded name and is private, so it depends on this attribute to
    // be selected; compare m_Private, which has none.
    builder.AddFieldAttribute("m_YesSerializeField", ferrox::ClassOf<SerializeField>());
}
FERROX_DESCRIBE(EnumCollections){
    SFTEST_ENUMCOLLECTIONS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Privates) {
    SFTEST_PRIVATES_FIELDS(FERROX_RECORD_FIELD)
    builder.AddAttribute(ferrox::ClassOf<SerializePrivateVariables>());
}
FERROX_DESCRIBE(BaseBehaviour) {
    SFTEST_BASEBEHAVIOUR_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ISerializationCallbackReceiver>());
    FERROX_METHOD(builder, OnBeforeSerialize, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, OnAfterDeserialize, ferrox::kMethodVirtual);
}
// The interface is recorded on BaseBehaviour and not repeated here, while both callbacks are,
// because this class overrides them.
FERROX_DESCRIBE(DerivedBehaviour) {
    SFTEST_DERIVEDBEHAVIOUR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnBeforeSerialize, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, OnAfterDeserialize, ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(Deep){SFTEST_DEEP_FIELDS(FERROX_RECORD_FIELD)}

// m_Ptr is a void*, so the cast must name the same type that Ctor allocated. A null pointer is
// fine, as delete ignores it.
RectOffset::~RectOffset() {
    delete static_cast<RectOffsetValue*>(m_Ptr);
}
void RectOffset::Ctor() {
    m_Ptr = new RectOffsetValue();
}
FERROX_DESCRIBE(RectOffset) {
    SFTEST_RECTOFFSET_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&RectOffset::Ctor>();
}
GUIStyle::~GUIStyle() {
    delete static_cast<StyleValue*>(m_Ptr);
}
void GUIStyle::Ctor() {
    // Fills StyleValue by position: font 0, background 0, size 12. The size tells a freshly
    // constructed style from one that is all zero.
    m_Ptr = new StyleValue{0, 0, 12};
}
FERROX_DESCRIBE(GUIStyle) {
    SFTEST_GUISTYLE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&GUIStyle::Ctor>();
    // Recorded without the virtual flag: it is a plain method of GUIStyle, which doesn't implement
    // the callback interface.
    FERROX_METHOD(builder, InternalOnAfterDeserialize);
}
FERROX_DESCRIBE(Styled) {
    SFTEST_STYLED_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

void RegisterTestImage(ferrox::Image& image) {
    OndraEngine::RegisterEngineValueTypes(image);
    const char* engine = "OndraEngine";
    ferrox::RegisterValueType<LayerMask>(
        image, engine, [](ferrox::ClassBuilder& b) { FERROX_VALUE_FIELD(b, LayerMask, m_Mask) });
    // The recorded name is Object, not the C++ name EngineObject, so a lookup by name must use
    // Object.
    ferrox::RegisterClass<EngineObject>(image, engine, "Object");
    ferrox::RegisterClass<Transform>(image, engine);
    ferrox::RegisterClass<FerroxBehaviour>(image, engine);
    ferrox::RegisterClass<SerializeField>(image, engine);
    ferrox::RegisterClass<SerializePrivateVariables>(image, engine);
    ferrox::RegisterInterface<ISerializationCallbackReceiver>(image, engine);

    const char* game = "Game";
    ferrox::RegisterEnum<IntEnum>(image, game);
    ferrox::RegisterEnum<ByteEnum>(image, game);
    ferrox::RegisterEnum<ShortEnum>(image, game);
    ferrox::RegisterValueType<Pair>(image, game, [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Pair, a)
        FERROX_VALUE_FIELD(b, Pair, b)
    });
    ferrox::RegisterClass<Handler>(image, game);
    ferrox::RegisterClass<Item>(image, game);
    // CycleA refers to CycleB, registered on the next line, and CycleB refers back, so no order
    // could put both after the classes they name.
    ferrox::RegisterClass<CycleA>(image, game);
    ferrox::RegisterClass<CycleB>(image, game);
    ferrox::RegisterClass<CallbackItem>(image, game);
    ferrox::RegisterClass<Singles>(image, game);
    ferrox::RegisterClass<Arrays>(image, game);
    ferrox::RegisterClass<AbstractThing>(image, game);
    ferrox::RegisterClass<Rules>(image, game);
    ferrox::RegisterClass<EnumCollections>(image, game);
    ferrox::RegisterClass<Privates>(image, game);
    ferrox::RegisterClass<BaseBehaviour>(image, game);
    ferrox::RegisterClass<DerivedBehaviour>(image, game);
    ferrox::RegisterClass<Deep>(image, game);
    // Both wrappers belong under the engine name, while Styled, which holds them, is a game class.
    ferrox::RegisterClass<RectOffset>(image, engine);
    ferrox::RegisterClass<GUIStyle>(image, engine);
    ferrox::RegisterClass<Styled>(image, game);
}

} // namespace

void EnsureScriptRuntime() {
    // Static, so the table stays valid after the call returns.
    static const ferrox::ImageDefinition images[] = {{"ScriptFields.Tests", &RegisterTestImage}};
    // On failure ASSERT_TRUE returns from this function alone. The calling test goes on unless it
    // checks for a fatal failure itself.
    ASSERT_TRUE(ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::Core));
}

} // namespace sftest
