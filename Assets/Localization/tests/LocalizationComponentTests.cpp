// The label component on real game objects (the booted engine with the game's script image):
// the text setter found by its "Text" property, the design-time text as the key, arguments,
// an own manager, locale changes; and LocalizedString with its XML form.
#include "EngineApiTest.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Localization/LocalizationComponent.h"
#include "Localization/LocalizationMeta.h"
#include "Localization/LocalizedString.h"
#include "Localization/testing/CatalogueDouble.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <string>
#include <vector>

namespace Vorn::Localization::Tests {

// A label: a behaviour with a public "Text" property.
class TestLabel final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(TestLabel, OndraEngine::FerroxBehaviour)
public:
    TestLabel() = default;
    ferrox::StringRef get_Text() const { return m_Text; }
    void set_Text(ferrox::StringRef text) {
        m_Text = std::move(text);
        // The counter shows whether the setter was called at all, which the text alone cannot tell
        // when the same value is written twice.
        ++writes;
    }
    std::string Shown() const { return ::Text(m_Text); }
    ferrox::StringRef m_Text;
    int writes = 0;
};

// A behaviour whose "Text" is not a text: never taken.
class NumberLabel final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(NumberLabel, OndraEngine::FerroxBehaviour)
public:
    NumberLabel() = default;
    std::int32_t get_Text() const { return value; }
    void set_Text(std::int32_t v) { value = v; }
    std::int32_t value = 0;
};

// The accessors are described to the runtime under their own names, which is what makes the
// property visible to a search by name. NumberLabel does the same, so only the type of its
// property sets it apart.
FERROX_DESCRIBE(TestLabel) {
    FERROX_METHOD(builder, get_Text);
    FERROX_METHOD(builder, set_Text);
}
FERROX_DESCRIBE(NumberLabel) {
    FERROX_METHOD(builder, get_Text);
    FERROX_METHOD(builder, set_Text);
}

namespace {

// EngineApiTestGameImage hands this function to the engine test support. Types that the tests add
// to game objects have to be registered in the image here.
void RegisterClasses(ferrox::Image& image) {
    Plexa::RegisterPlexaClasses(image);
    RegisterLocalizationClasses(image);
    ferrox::RegisterClass<TestLabel>(image, "Vorn.Tests");
    ferrox::RegisterClass<NumberLabel>(image, "Vorn.Tests");
}

using Internal::LocalizationComponent;

class LocalizationComponentTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // InstallCatalogues starts from a destroyed facade and loads "en". The "de" catalogue
        // holds only the plain IDS_HELLO, so other keys show as themselves once a test switches to
        // it.
        Testing::InstallCatalogues({{"en",
                                     {{{"", "IDS_HELLO"}, "Hello"},
                                      {{"", "Design text"}, "Designed"},
                                      {{"", "IDS_LVL"}, "Level {0}"},
                                      {{"Menu", "IDS_HELLO"}, "Hello menu"}}},
                                    {"de", {{{"", "IDS_HELLO"}, "Hallo"}}}});
        // The object is made after the base class has set up the engine and starts without
        // components, since the order in which they are added matters to some tests.
        go = OndraEngine::GameObject::New(S("Label").Get());
    }
    void TearDown() override {
        // The object goes first, while the facade and the engine its components use are still
        // there. The check covers a set-up that ended before the object was made.
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        Strings::Destroy();
        EngineApiTest::TearDown();
    }
    ferrox::Ref<OndraEngine::GameObject> go;
};

TEST_F(LocalizationComponentTest, FindsTheLabelAndFollowsTheLocale) {
    // The number label is added before the text label, so a search that looked at the property
    // name alone would meet it first.
    go->AddComponent<NumberLabel>();
    auto label = go->AddComponent<TestLabel>();
    auto component = go->AddComponent<LocalizationComponent>();
    component->SetString("IDS_HELLO");
    EXPECT_EQ(label->Shown(), "Hello");
    EXPECT_EQ(go->GetComponent<NumberLabel>()->value, 0);

    Strings::SetLocale("de");
    // No frame runs between the switch and this check, so the label has to be rewritten within
    // SetLocale itself.
    EXPECT_EQ(label->Shown(), "Hallo");
    // "de" has a plain IDS_HELLO but none under "Menu". The plain "Hallo" is not used as a
    // substitute, so the key appears.
    component->SetParticularString("Menu", "IDS_HELLO");
    EXPECT_EQ(label->Shown(), "IDS_HELLO"); // no such text in de: the key
}

TEST_F(LocalizationComponentTest, TheLabelsDesignTextIsTheKey) {
    auto label = go->AddComponent<TestLabel>();
    // The design text must be in the label before the frame, because Start takes its key from
    // there.
    label->set_Text(S("Design text"));
    auto component = go->AddComponent<LocalizationComponent>();
    Frame(); // Start
    EXPECT_EQ(label->Shown(), "Designed");
    EXPECT_EQ(component->Id(), Text("Design text"));
    EXPECT_EQ(component->Context(), std::nullopt);
    const int writes = label->writes;
    // A second run could take the shown "Designed" as a key. That key has no translation and would
    // show as "Designed" again, so the count of writes is compared and not the text.
    component->Start(); // once only
    EXPECT_EQ(label->writes, writes);
}

TEST_F(LocalizationComponentTest, WithoutALabelNothingIsWritten) {
    go->AddComponent<NumberLabel>();
    auto component = go->AddComponent<LocalizationComponent>();
    // The three steps come to the missing setter by different ways: a direct set, a locale change
    // and the first frame. None of them may raise an error or write to the number label.
    EXPECT_EQ(Raised([&] {
                  component->SetString("IDS_HELLO");
                  Strings::SetLocale("de");
                  Frame();
              }),
              "");
    EXPECT_FALSE(component->TextSetter());
    EXPECT_EQ(go->GetComponent<NumberLabel>()->value, 0);
}

TEST_F(LocalizationComponentTest, ArgumentsAndTextsThatDoNotFit) {
    auto label = go->AddComponent<TestLabel>();
    auto component = go->AddComponent<LocalizationComponent>();
    // The argument 7 has index 0, so "Level {0}" becomes "Level 7".
    component->SetStringFormat("IDS_LVL", {Plexa::FormatArg(7)});
    EXPECT_EQ(label->Shown(), "Level 7");
    EXPECT_EQ(component->Args().size(), 1u);
    component->SetString("IDS_HELLO"); // the plain forms drop the arguments
    EXPECT_TRUE(component->Args().empty());
    EXPECT_EQ(label->Shown(), "Hello");
    // A downloaded text whose placeholders do not fit shows the key.
    component->SetStringFormat("IDS_MISSING {3}", {Plexa::FormatArg(1)});
    // The key has no entry, so it serves as its own format. One argument fills only index 0, {3}
    // does not fit, and Format returns the key with its placeholder untouched.
    EXPECT_EQ(label->Shown(), "IDS_MISSING {3}");
}

TEST_F(LocalizationComponentTest, OwnManagerLeavesTheFacade) {
    auto label = go->AddComponent<TestLabel>();
    auto component = go->AddComponent<LocalizationComponent>();
    component->SetString("IDS_HELLO");
    auto own = std::make_shared<LocalizationManager>();
    auto files = std::make_shared<Testing::MemoryStreamGetter>();
    // The file name has to be the one the manager asks for when it loads "xx"; the facade's
    // catalogues have no such locale, so "Own" can come only from this manager.
    files->files["xx.txt"] = Testing::CatalogueText({{{"", "IDS_HELLO"}, "Own"}});
    own->StreamGetter = files;
    ASSERT_TRUE(own->Load("xx"));
    component->SetManager(own);
    EXPECT_EQ(label->Shown(), "Own");
    // The count is taken after the manager is set, because setting it already rewrites the label
    // once.
    const int writes = label->writes;
    Strings::SetLocale("de"); // no longer a facade listener
    EXPECT_EQ(label->writes, writes);
    // Null gives the component back to the facade. The facade went to "de" meanwhile, so the label
    // must catch up at once and show "Hallo", not the "Hello" it had before.
    component->SetManager(nullptr);
    EXPECT_EQ(label->Shown(), "Hallo");
    // A further change shows that the component is registered with the facade again and did not
    // just refresh once.
    Strings::SetLocale("en");
    EXPECT_EQ(label->Shown(), "Hello");
}

TEST_F(LocalizationComponentTest, NewestLabelHearsFirstAndDestroyedOnesAreDropped) {
    std::vector<std::string> heard;
    auto first = go->AddComponent<LocalizationComponent>();
    auto other = OndraEngine::GameObject::New(S("Other").Get());
    auto second = other->AddComponent<LocalizationComponent>();
    // Setters given by hand take the place of labels and write into one list, so the order across
    // both objects can be read from it.
    first->SetTextSetter([&heard](const std::string& t) { heard.push_back("first " + t); });
    second->SetTextSetter([&heard](const std::string& t) { heard.push_back("second " + t); });
    first->SetString("IDS_HELLO");
    second->SetString("IDS_HELLO");
    // The entries made by the two SetString calls are dropped, leaving only what the locale change
    // causes.
    heard.clear();
    Strings::SetLocale("de");
    // The first component was made before the second, and the notification runs from the newest
    // back to the oldest.
    EXPECT_EQ(heard, (std::vector<std::string>{"second Hallo", "first Hallo"}));

    OndraEngine::Object::DestroyImmediate(other.Get());
    // The test's own references are released as well, so that nothing here keeps the destroyed
    // component reachable when the next change goes out.
    second = nullptr;
    other = nullptr;
    heard.clear();
    Strings::SetLocale("en");
    EXPECT_EQ(heard, (std::vector<std::string>{"first Hello"}));
}

TEST_F(LocalizationComponentTest, LocalizedStringShowsItsTranslation) {
    EXPECT_EQ(LocalizedString("IDS_HELLO").ToString(), "Hello");
    EXPECT_EQ(LocalizedString("Menu", "IDS_HELLO").ToString(), "Hello menu");
    // An empty context counts as no context, so this finds the plain text and not the one under
    // "Menu".
    EXPECT_EQ(LocalizedString("", "IDS_HELLO").ToString(), "Hello");
    EXPECT_EQ(LocalizedString("IDS_NONE").ToString(), "IDS_NONE");
    // A null pointer gives an empty text, so callers may pass an optional value without testing
    // it.
    EXPECT_EQ(LocalizedString::ToText(nullptr), "");
    const LocalizedString plain("IDS_HELLO");
    EXPECT_EQ(LocalizedString::ToText(&plain), "Hello");
    EXPECT_EQ(plain.Context(), std::nullopt);
    EXPECT_EQ(plain.Comment(), std::nullopt);
    EXPECT_EQ(LocalizedString().Id(), std::nullopt);
    EXPECT_STREQ(LocalizationMeta::Version, "1.2.1.0");
    EXPECT_STREQ(LocalizationException().what(), "LocalizationException");
}

std::string Written(const LocalizedString& value) {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlTextWriterPtr writer = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterStartElement(writer, BAD_CAST "s");
    EXPECT_TRUE(value.WriteXml(writer));
    xmlTextWriterEndElement(writer);
    // Freeing the writer flushes what it still holds into the buffer, so this must come before the
    // content is read. The content belongs to the buffer and is copied before that is freed in
    // turn.
    xmlFreeTextWriter(writer);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    return text;
}

// Reads the first "s" element of the document; what follows it names the node after it.
LocalizedString Read(const std::string& document, std::string* after = nullptr) {
    LocalizedString value;
    xmlTextReaderPtr reader =
        xmlReaderForMemory(document.data(), static_cast<int>(document.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // ReadXml is called with the reader standing on the start tag of "s", so the loop stops there
    // and does not step into the element.
    while (xmlTextReaderRead(reader) == 1)
        if (xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT &&
            std::string(reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader))) == "s")
            break;
    EXPECT_TRUE(value.ReadXml(reader)) << document;
    if (after != nullptr) {
        // Indentation after the element would otherwise be reported as the following node.
        while (xmlTextReaderNodeType(reader) == XML_READER_TYPE_WHITESPACE ||
               xmlTextReaderNodeType(reader) == XML_READER_TYPE_SIGNIFICANT_WHITESPACE)
            xmlTextReaderRead(reader);
        // An end tag gets a leading slash, so a reader that ran on to the close of the root gives
        // "/root" and is told apart from one standing on a start tag.
        const xmlChar* name = xmlTextReaderConstLocalName(reader);
        *after =
            std::string(xmlTextReaderNodeType(reader) == XML_READER_TYPE_END_ELEMENT ? "/" : "") +
            (name ? reinterpret_cast<const char*>(name) : "");
    }
    xmlFreeTextReader(reader);
    return value;
}

TEST(LocalizedStringXml, WrittenInOrderWithoutEmptyValues) {
    LocalizedString full("Menu", "IDS_HELLO");
    full.SetComment("greeting");
    EXPECT_EQ(Written(full),
              "<s><context>Menu</context><id>IDS_HELLO</id><comment>greeting</comment></s>");
    // The ampersand is escaped by the writer, and the missing context and comment leave no empty
    // elements.
    EXPECT_EQ(Written(LocalizedString("A & B")), "<s><id>A &amp; B</id></s>");
    EXPECT_EQ(Written(LocalizedString()), "<s/>");
    const LocalizedString back = Read(Written(full));
    EXPECT_EQ(back.context, "Menu");
    EXPECT_EQ(back.id, "IDS_HELLO");
    EXPECT_EQ(back.comment, "greeting");
}

TEST(LocalizedStringXml, ReadFromAttributesTextOrChildren) {
    // An empty string in the expected fields stands for a value the document does not give.
    struct Case {
        const char* document;
        const char* context;
        const char* id;
        const char* comment;
    };
    // An attribute wins over a child of the same name, so "first" beats "second" and "K" beats
    // "L", while the id "M" is still taken from its child. Among children the first wins, so "B"
    // stays and "C" is ignored. An id inside an unknown element, like "deep", does not count.
    const Case cases[] = {
        {"<s context=\"C\" id=\"A\" comment=\"x\"/>", "C", "A", "x"},
        {"<s>IDS_HELLO</s>", "", "IDS_HELLO", ""},
        {"<s id=\"first\"><id>second</id></s>", "", "first", ""},
        {"<s><other><id>deep</id></other><id>B</id><id>C</id><comment>c</comment></s>", "", "B",
         "c"},
        {"<s context=\"K\">\n  <context>L</context>\n  <id>M</id>\n</s>", "K", "M", ""},
        {"<s><!-- note --><id><![CDATA[<raw>]]></id></s>", "", "<raw>", ""},
    };
    // Each document gets a sibling after it. A ReadXml that stops early or reads too far leaves
    // the reader on something other than "next", even when the values are right.
    for (const Case& c : cases) {
        std::string after;
        const LocalizedString value =
            Read(std::string("<root>") + c.document + "<next/></root>", &after);
        EXPECT_EQ(value.context, c.context) << c.document;
        EXPECT_EQ(value.id, c.id) << c.document;
        EXPECT_EQ(value.comment, c.comment) << c.document;
        EXPECT_EQ(after, "next") << c.document; // the reader is past the element
    }
}

} // namespace
} // namespace Vorn::Localization::Tests

const EngineApiTestImage& EngineApiTestGameImage() {
    // The image description is made once and lives until the program ends, so the returned
    // reference stays valid.
    static const EngineApiTestImage image{"LocalizationTests",
                                          &Vorn::Localization::Tests::RegisterClasses, nullptr};
    return image;
}
