// Engine value types in script fields: the built-in RectOffset and a registered stand-in style.
#include "ScriptFieldTestSupport.h"

#include "Ferrox/ScriptFields/EngineStructFields.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/TypeTreeBuilder.h"

namespace sftest {
namespace {

// Builds the value in storage supplied by the caller. The size of 12 lets the tests recognise a
// style made by this function.
void StyleConstruct(void* v) {
    new (v) StyleValue{0, 0, 12};
}
void StyleDestroy(void*) {}
void StyleCopy(void* to, const void* from) {
    *static_cast<StyleValue*>(to) = *static_cast<const StyleValue*>(from);
}
void StyleWrite(StreamedBinaryWrite& t, const void* v) {
    // Works on a copy, because v is const. Two references of 8 bytes and one integer of 4 make 20
    // bytes, and StyleRead has to take them in the same order.
    StyleValue s = *static_cast<const StyleValue*>(v);
    t.TransferPPtr(s.font, "PPtr<Font>", "m_Font", 0);
    t.TransferPPtr(s.background, "PPtr<Texture2D>", "m_Background", 0);
    t.GetCachedWriter().WriteValue(s.size);
}
void StyleRead(StreamedBinaryRead& t, void* v) {
    auto& s = *static_cast<StyleValue*>(v);
    t.TransferPPtr(s.font, "PPtr<Font>", "m_Font", 0);
    t.TransferPPtr(s.background, "PPtr<Texture2D>", "m_Background", 0);
    t.GetCachedReader().ReadValue(s.size);
}
// Adds one child to the node; the type tree test looks at the style node's type and not at its
// children.
void StyleTypeTree(TypeTreeBuilder& t, const void*) {
    t.BeginTransfer("m_FontSize", "int", nullptr, 0);
    t.SetCurrentByteSize(4);
    t.EndTransfer();
}
// Visits the font before the background, an order the remap test relies on when it compares the
// IDs seen.
void StyleRemap(RemapPPtrTransfer& t, void* v) {
    auto& s = *static_cast<StyleValue*>(v);
    t.TransferPPtr(s.font, "", "", 0);
    t.TransferPPtr(s.background, "", "", 0);
}
// Counts the calls, so a test can tell how many styles were stored in script objects.
void StyleAfterStore(ScriptingObjectPtr) {
    ++GUIStyle::s_AfterStore;
}
const EngineStructOps kStyleOps{"GUIStyle",  sizeof(StyleValue), &StyleConstruct, &StyleDestroy,
                                &StyleCopy,  &StyleWrite,        &StyleRead,      &StyleTypeTree,
                                &StyleRemap, &StyleAfterStore};

// Records the IDs it is asked about and changes 3 to 4, leaving others as they are. A test can
// thus tell a reference that was visited from one that was rewritten.
class IdFunctor : public GenerateIDFunctor {
public:
    std::vector<int32_t> seen;
    int32_t GenerateInstanceID(int32_t id, uint32_t) override {
        seen.push_back(id);
        return id == 3 ? 4 : id;
    }
};

class EngineStructTest : public ScriptFieldTest {
protected:
    void SetUp() override {
        ScriptFieldTest::SetUp();
        // Has to come before the first pass, because engine value kinds without registered
        // operations get no commands in the pass tables.
        RegisterEngineStructOps(ScriptFieldKind::GUIStyle, &kStyleOps);
    }
    static RectOffsetValue& Offset(const Ref<RectOffset>& o) {
        return *static_cast<RectOffsetValue*>(o->m_Ptr);
    }
    static StyleValue& Style(const Ref<GUIStyle>& s) { return *static_cast<StyleValue*>(s->m_Ptr); }
    // Make alone doesn't run the script constructor, so Ctor is called here before Offset or Style
    // follow m_Ptr.
    template <class T> Ref<T> Constructed() {
        Ref<T> object = Make<T>();
        object->Ctor();
        return object;
    }
};

TEST_F(EngineStructTest, NullFieldsAreWrittenAsDefaultsAndStayNull) {
    Ref<Styled> s = Make<Styled>();
    const std::vector<uint8_t> bytes = Write(s);
    // offset 16, offsets count 4, style 8 + 8 + 4, styles count 4.
    ASSERT_EQ(bytes.size(), 16u + 4 + 20 + 4);
    // The offset's 16 bytes and a count of 4 put the style at byte 20, and its two references of 8
    // bytes put the size at 36.
    EXPECT_EQ(Load<int32_t>(bytes, 36), 12); // the constructed style's size
    EXPECT_FALSE(s->m_Offset);
    EXPECT_FALSE(s->m_Style);
}

TEST_F(EngineStructTest, ValuesSurviveWriteThenRead) {
    Ref<Styled> s = Make<Styled>();
    s->m_Offset = Constructed<RectOffset>();
    Offset(s->m_Offset) = {1, 2, 3, 4};
    // Element 0 stays null, so it is written as a default offset and is expected back with a
    // bottom of 0.
    s->m_Offsets = Arr<Ref<RectOffset>>::New(2);
    s->m_Offsets[1] = Constructed<RectOffset>();
    Offset(s->m_Offsets[1]).bottom = 8;
    s->m_Styles = Arr<Ref<GUIStyle>>::New(3);
    s->m_Styles[2] = Constructed<GUIStyle>();
    Style(s->m_Styles[2]).size = 30;
    const std::vector<uint8_t> bytes = Write(s);
    EXPECT_EQ(Load<int32_t>(bytes, 12), 4); // m_Bottom, the last of the 16 bytes

    Ref<Styled> copy = Make<Styled>();
    // Five elements against the stored three force the read to replace this array.
    copy->m_Styles = Arr<Ref<GUIStyle>>::New(5);
    // The counters are static and carry over between tests, so the checks compare with their
    // values before the read.
    const int afterStore = GUIStyle::s_AfterStore;
    const int afterDeserialize = GUIStyle::s_AfterDeserialize;
    EXPECT_EQ(Read(bytes, copy), bytes.size());
    ASSERT_TRUE(copy->m_Offset);
    // The third of the values {1, 2, 3, 4} set above is the top.
    EXPECT_EQ(Offset(copy->m_Offset).top, 3);
    ASSERT_EQ(copy->m_Offsets.Length(), 2);
    EXPECT_EQ(Offset(copy->m_Offsets[0]).bottom, 0);
    EXPECT_EQ(Offset(copy->m_Offsets[1]).bottom, 8);
    ASSERT_EQ(copy->m_Styles.Length(), 3); // a new array of the read length
    EXPECT_EQ(Style(copy->m_Styles[2]).size, 30);
    EXPECT_EQ(GUIStyle::s_AfterStore, afterStore + 4); // the field and three elements
    // The script style's own after-read method runs on each stored style too.
    EXPECT_EQ(GUIStyle::s_AfterDeserialize, afterDeserialize + 4);
}

TEST_F(EngineStructTest, CollectingRemapStoresADefaultStyleAndVisitsItsReferences) {
    Ref<Styled> s = Make<Styled>();
    s->m_Styles = Arr<Ref<GUIStyle>>::New(1);
    s->m_Styles[0] = Constructed<GUIStyle>();
    Style(s->m_Styles[0]).font = 3;
    IdFunctor functor;
    // With false the functor is asked about the references but its answers aren't stored, so the
    // font stays 3 although the functor returned 4.
    RemapPPtrTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(&functor);
    TransferScriptFieldsRemap(transfer, s.Get(), ferrox::ClassOf<Styled>(),
                              &RecordOf(ferrox::ClassOf<Styled>()));
    // The field was null before the pass; visiting the references needs a style, and the default
    // one made for that is kept in the field.
    ASSERT_TRUE(s->m_Style);
    // The default style in m_Style gives the first two zeros, and the array's element gives 3 for
    // its font and 0 for its background.
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{0, 0, 3, 0}));
    EXPECT_EQ(Style(s->m_Styles[0]).font, 3);

    // With true the answers are stored, so the same functor now turns the font from 3 into 4.
    RemapPPtrTransfer remapping(0, true);
    remapping.SetGenerateIDFunctor(&functor);
    TransferScriptFieldsRemap(remapping, s.Get(), ferrox::ClassOf<Styled>(),
                              &RecordOf(ferrox::ClassOf<Styled>()));
    EXPECT_EQ(Style(s->m_Styles[0]).font, 4);
}

TEST_F(EngineStructTest, TypeTreeNodes) {
    Ref<Styled> s = Make<Styled>();
    TypeTree root;
    TypeTreeBuilder builder(0, root, s.Get(), sizeof(Styled));
    // The entry point adds its nodes under whichever node is open, so the test opens a root for
    // them and closes it afterwards.
    builder.BeginTransfer("Base", "FerroxBehaviour", s.Get(), 0);
    TransferScriptFieldsTypeTree(builder, s.Get(), ferrox::ClassOf<Styled>(),
                                 &RecordOf(ferrox::ClassOf<Styled>()));
    builder.EndTransfer();
    // One child for each field in order: the offset, the array of offsets, the style and the array
    // of styles.
    ASSERT_EQ(root.m_Children.size(), 4u);
    auto it = root.m_Children.begin();
    EXPECT_EQ(it->m_Type, "RectOffset");
    EXPECT_EQ(it->m_ByteSize, 16);
    ASSERT_EQ(it->m_Children.size(), 4u);
    EXPECT_EQ(it->m_Children.front().m_Name, "m_Left");
    ++it;
    EXPECT_EQ(it->m_Type, "vector");
    // The vector node holds an Array node, whose last child describes the element.
    EXPECT_EQ(it->m_Children.front().m_Children.back().m_Type, "RectOffset");
    ++it;
    EXPECT_EQ(it->m_Type, "GUIStyle");
}

} // namespace
} // namespace sftest
