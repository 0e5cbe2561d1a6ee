#include "ScriptFieldTestImage.h"

#include "Ferrox/ScriptFields/EngineStructFields.h"
#include "ferrox/corlib/System/CorlibRegistration.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace sftest {

FERROX_DESCRIBE(EngineObject) {
    builder.AddField(
        "m_OndraRuntimeReferenceData",
        static_cast<std::uint32_t>(offsetof(EngineObject, m_OndraRuntimeReferenceData)),
        ferrox::TypeOf<OndraEngine::ReferenceData>(), kPriv);
}
FERROX_DESCRIBE(Transform) {}
FERROX_DESCRIBE(FerroxBehaviour) {}
FERROX_DESCRIBE(SerializeField) {}
FERROX_DESCRIBE(SerializePrivateVariables) {}
FERROX_DESCRIBE(ISerializationCallbackReceiver) {
    builder.Def<&ISerializationCallbackReceiver::OnBeforeSerialize>("OnBeforeSerialize",
                                                                    ferrox::kMethodVirtual);
    builder.Def<&ISerializationCallbackReceiver::OnAfterDeserialize>("OnAfterDeserialize",
                                                                     ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(Handler) {}
FERROX_DESCRIBE(Item) {
    SFTEST_ITEM_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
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
    builder.AddInterface(ferrox::ClassOf<ISerializationCallbackReceiver>());
    builder.Def<&CallbackItem::OnBeforeSerialize>("OnBeforeSerialize", ferrox::kMethodVirtual);
    builder.Def<&CallbackItem::OnAfterDeserialize>("OnAfterDeserialize", ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(Singles){SFTEST_SINGLES_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Arrays){
    SFTEST_ARRAYS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AbstractThing) {
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(Rules) {
#define SFTEST_RECORD_RULE(type_, name_, flags_)                                                   \
    builder.AddField(std::string(#name_) == "m_Dotted" ? "m.Dotted" : #name_,                      \
                     static_cast<std::uint32_t>(offsetof(Rules, name_)),                           \
                     ::ferrox::TypeOf<type_>(), flags_);
    SFTEST_RULES_FIELDS(SFTEST_RECORD_RULE)
#undef SFTEST_RECORD_RULE
    builder.AddStaticField("s_Static", &s_Static);
    builder.AddFieldAttribute("m_YesSerializeField", ferrox::ClassOf<SerializeField>());
}
FERROX_DESCRIBE(Privates) {
    SFTEST_PRIVATES_FIELDS(FERROX_RECORD_FIELD)
    builder.AddAttribute(ferrox::ClassOf<SerializePrivateVariables>());
}
FERROX_DESCRIBE(BaseBehaviour) {
    SFTEST_BASEBEHAVIOUR_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ISerializationCallbackReceiver>());
    builder.Def<&BaseBehaviour::OnBeforeSerialize>("OnBeforeSerialize", ferrox::kMethodVirtual);
    builder.Def<&BaseBehaviour::OnAfterDeserialize>("OnAfterDeserialize", ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(DerivedBehaviour) {
    SFTEST_DERIVEDBEHAVIOUR_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&DerivedBehaviour::OnBeforeSerialize>("OnBeforeSerialize", ferrox::kMethodVirtual);
    builder.Def<&DerivedBehaviour::OnAfterDeserialize>("OnAfterDeserialize",
                                                       ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(Deep){SFTEST_DEEP_FIELDS(FERROX_RECORD_FIELD)}

RectOffset::~RectOffset() {
    delete static_cast<RectOffsetValue*>(m_Ptr);
}
void RectOffset::Ctor() {
    m_Ptr = new RectOffsetValue();
}
FERROX_DESCRIBE(RectOffset) {
    builder.AddField("m_Ptr", static_cast<std::uint32_t>(offsetof(RectOffset, m_Ptr)),
                     ferrox::TypeOf<void*>(), kPriv);
    builder.Constructor<&RectOffset::Ctor>();
}
GUIStyle::~GUIStyle() {
    delete static_cast<StyleValue*>(m_Ptr);
}
void GUIStyle::Ctor() {
    m_Ptr = new StyleValue{0, 0, 12};
}
FERROX_DESCRIBE(GUIStyle) {
    builder.AddField("m_Ptr", static_cast<std::uint32_t>(offsetof(GUIStyle, m_Ptr)),
                     ferrox::TypeOf<void*>(), kPriv);
    builder.Constructor<&GUIStyle::Ctor>();
}
FERROX_DESCRIBE(Styled) {
    SFTEST_STYLED_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

void RegisterTestImage(ferrox::Image& image) {
    OndraEngine::RegisterEngineValueTypes(image);
    const char* engine = "OndraEngine";
    ferrox::RegisterValueType<LayerMask>(image, engine, "LayerMask", [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, LayerMask, m_Mask)
    });
    ferrox::RegisterClass<EngineObject>(image, engine, "Object");
    ferrox::RegisterClass<Transform>(image, engine, "Transform");
    ferrox::RegisterClass<FerroxBehaviour>(image, engine, "FerroxBehaviour");
    ferrox::RegisterClass<SerializeField>(image, engine, "SerializeField");
    ferrox::RegisterClass<SerializePrivateVariables>(image, engine, "SerializePrivateVariables");
    ferrox::RegisterInterface<ISerializationCallbackReceiver>(image, engine,
                                                              "ISerializationCallbackReceiver");

    const char* game = "Game";
    ferrox::RegisterEnum<IntEnum>(image, game, "IntEnum");
    ferrox::RegisterEnum<ByteEnum>(image, game, "ByteEnum");
    ferrox::RegisterEnum<ShortEnum>(image, game, "ShortEnum");
    ferrox::RegisterValueType<Pair>(image, game, "Pair", [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Pair, a)
        FERROX_VALUE_FIELD(b, Pair, b)
    });
    ferrox::RegisterClass<Handler>(image, game, "Handler");
    ferrox::RegisterClass<Item>(image, game, "Item");
    ferrox::RegisterClass<CycleA>(image, game, "CycleA");
    ferrox::RegisterClass<CycleB>(image, game, "CycleB");
    ferrox::RegisterClass<CallbackItem>(image, game, "CallbackItem");
    ferrox::RegisterClass<Singles>(image, game, "Singles");
    ferrox::RegisterClass<Arrays>(image, game, "Arrays");
    ferrox::RegisterClass<AbstractThing>(image, game, "AbstractThing");
    ferrox::RegisterClass<Rules>(image, game, "Rules");
    ferrox::RegisterClass<Privates>(image, game, "Privates");
    ferrox::RegisterClass<BaseBehaviour>(image, game, "BaseBehaviour");
    ferrox::RegisterClass<DerivedBehaviour>(image, game, "DerivedBehaviour");
    ferrox::RegisterClass<Deep>(image, game, "Deep");
    ferrox::RegisterClass<RectOffset>(image, engine, "RectOffset");
    ferrox::RegisterClass<GUIStyle>(image, engine, "GUIStyle");
    ferrox::RegisterClass<Styled>(image, game, "Styled");
}

} // namespace

void EnsureScriptRuntime() {
    static const bool started = [] {
        ferrox::AddCorlibRegistration(&ferrox::corlib::RegisterCoreClasses);
        static const ferrox::ImageDefinition images[] = {
            {"ScriptFields.Tests", &RegisterTestImage}};
        return ferrox::Initialize("Ferrox Root Domain", images);
    }();
    ASSERT_TRUE(started) << (ferrox::RegistrationErrors().empty()
                                 ? std::string()
                                 : ferrox::RegistrationErrors().front());
}

} // namespace sftest
