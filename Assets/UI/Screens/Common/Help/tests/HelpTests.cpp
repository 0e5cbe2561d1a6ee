// The help dialog over a reference parsed from a small document: the display order of sections
// and topics, the start topic (first help text with the link, in reference order), the
// accordion; topic heights from their text, the section's and dialog's layout a few frames
// after a change and the scroll to the start topic, on views built like the prefabs; and the
// dialog's state as the registration makes it, started by the help event.
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/Timer.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Fonts/Font.h"
#include "Fonts/FontsModule.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Services/Registry/GameClasses.h"
#include "Services/Registry/OfflineEmulation.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Text/TextModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include "UI/Framework/ScrollViews/NGUIExtensions.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Common/Help/HelpRegistration.h"
#include "UI/Screens/Common/Help/HelpViewModels.h"
#include "UI/Screens/Common/Help/HelpViews.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Text/Font.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Help::Testing {

// The new object keeps an identity local transform under `parent`, because SetParent is told not
// to preserve the world position. Only root objects are tracked for cleanup by the fixtures, so
// whatever is made here depends on its parent for its lifetime.
ferrox::Ref<OndraEngine::GameObject> Child(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                           const char* name) {
    auto go = OndraEngine::GameObject::New(ferrox::NewString(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// A topic view as the prefab "HelpTopic" holds it.
ferrox::Ref<HelpTopicView> MakeTopicView() {
    auto go = OndraEngine::GameObject::New(ferrox::NewString("HelpTopic").Get());
    auto view = go->AddComponent<HelpTopicView>();
    // No prefab is loaded, so the public fields that a prefab would fill are assigned by hand.
    // Nothing is wired to a topic yet; that starts when a view model is assigned.
    view->HeaderLabel = Child(go, "Header")->AddComponent<UILabel>();
    view->BodyLabel = Child(go, "Body")->AddComponent<UILabel>();
    view->ArrowSprite = Child(go, "Arrow")->AddComponent<UISprite>();
    // The bounding widget sits on the view's own object rather than on a child, so the height the
    // view writes to it is the size of the topic as a whole.
    view->BoundingWidget = go->AddComponent<UISprite>();
    view->ToggleButton = Child(go, "Toggle")->AddComponent<UIButton>();
    // The body label is a sibling of this group, not a child, so expanding and collapsing shows
    // here only in the group's own active flag.
    view->ExpandedGroup = Child(go, "Expanded");
    return view;
}

// Returns a section without its topic factory. The caller has to run Setup before the section
// receives a view model, since its topic views come from that factory.
ferrox::Ref<HelpSectionView> MakeSectionView() {
    auto go = OndraEngine::GameObject::New(ferrox::NewString("HelpSection").Get());
    auto view = go->AddComponent<HelpSectionView>();
    view->NameLabel = Child(go, "Name")->AddComponent<UILabel>();
    view->Table = Child(go, "Table")->AddComponent<UIWidgetTable>();
    view->Table->columns = 1;
    // Shifts the topics 100 below the section's origin. A topic's depth is measured in the
    // section's space, so one lying at y = 0 in the table has depth 100, and a calculation that
    // forgot the table's own position would give a different number.
    view->Table->get_transform()->set_localPosition({0.0f, -100.0f, 0.0f});
    return view;
}

// Builds the dialog without a section factory, which the caller supplies through Setup.
// AutoScrollOffset is not touched and keeps the constructor's 16.
ferrox::Ref<HelpView> MakeDialogView() {
    auto go = OndraEngine::GameObject::New(ferrox::NewString("HelpDialog").Get());
    auto view = go->AddComponent<HelpView>();
    view->CloseButton = Child(go, "Close")->AddComponent<UIButton>();
    auto scroll = Child(go, "Scroll");
    // The panel is added before the scroll view because an NGUI scroll view works with the panel
    // on its own object. The table hangs below both, so it moves with the scrolled content.
    scroll->AddComponent<UIPanel>();
    view->ScrollView = scroll->AddComponent<UIScrollView>();
    view->Table = Child(scroll, "Table")->AddComponent<UITable>();
    view->Table->columns = 1;
    return view;
}

// A dynamic DejaVu Sans font with the line spacing and ascent FreeType measures for it, as the
// data-folder writer stores them.
ferrox::Ref<OndraEngine::Font> DejaVuFont(int size) {
    // If this font file cannot be opened, both metrics stay 0 and the font data stays empty, yet a
    // font object is still returned.
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    float lineSpacing = 0.0f, ascent = 0.0f;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        FT_Face face = nullptr;
        // The units-per-em test protects the division below. Face metrics are in font units: with
        // 2048 units per em and size 60, a line height of 2400 units becomes 2400 * 60 / 2048 =
        // 70.3.
        if (FT_New_Face(library, path, 0, &face) == 0 && face->units_per_EM > 0) {
            const float scale = float(size) / float(face->units_per_EM);
            lineSpacing = float(face->height) * scale;
            ascent = float(face->ascender) * scale;
        }
        // The face goes before the library that owns it, because closing the library also ends its
        // faces. The pointer is still null when opening the file failed.
        if (face != nullptr)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    auto* font = static_cast<Font*>(
        CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
    // Reset puts the defaults in place, so it has to precede the setters or it would overwrite
    // their values. AwakeFromLoad further down comes last, when size, metrics, font data, names
    // and texture are all present.
    font->Reset();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(size);
    font->SetLineSpacingValue(lineSpacing);
    font->SetAscent(ascent);
    // Binary mode keeps the font's bytes unchanged; the whole file is copied into the font object,
    // which then no longer needs the path.
    std::ifstream in(path, std::ios::binary);
    font->GetFontData().assign(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
    font->GetFontNames() = {"DejaVu Sans"};
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    font->SetTexture(texture);
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    // The native font is handed out through its scripting wrapper, the type that the labels and
    // the line counting take.
    return OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(font));
}

// Log of what the prefab factory and the appearance factory make, in order. It points to a vector
// owned by the registration fixture, which sets it in SetUp and clears it in TearDown; while it is
// null, the prefab factory records nothing.
inline std::vector<std::string>* s_spawned = nullptr;

// The three prefabs of the dialog, made like the sample tool writes them.
class HelpPrefabs final : public System::Object,
                          public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(HelpPrefabs, System::Object)
public:
    HelpPrefabs() = default;
    // The name is logged before the object is built, and an unknown name is logged too: it gives
    // an empty object of that name instead of a failure, so a wrong prefab name shows up in the
    // compared log.
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override {
        const std::string which = ferrox::ToUtf8(name);
        if (s_spawned)
            s_spawned->push_back(which);
        if (which == "HelpDialog")
            return MakeDialogView()->get_gameObject();
        if (which == "HelpSection")
            return MakeSectionView()->get_gameObject();
        if (which == "HelpTopic")
            return MakeTopicView()->get_gameObject();
        return OndraEngine::GameObject::New(name);
    }
    // Goes through CreatePrefab, so an instance is logged just once. The parent is set without
    // keeping the world position, which leaves the view at its parent's origin.
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override {
        auto go = CreatePrefab(name);
        go->get_transform()->SetParent(parent, false);
        return go;
    }
    // Returns the given object itself, not a copy, and ignores the parent. Two calls with the same
    // prefab therefore share one object.
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject* prefab,
                                                           OndraEngine::Transform*) override {
        return ferrox::Ref<OndraEngine::GameObject>(prefab);
    }
};
FERROX_DESCRIBE(HelpPrefabs) {
    // FERROX_CLASS names only System::Object as the base. The interface has to be added to the
    // runtime class here as well, since C++ inheritance alone does not tell the runtime about it.
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Help::Testing

const EngineApiTestImage& EngineApiTestGameImage() {
    // Built on the first call and kept for the whole process. The game's classes are registered
    // ahead of the test's own prefab factory, and the listed modules supply the native fonts, text
    // and textures that DejaVuFont and the labels work with.
    static const EngineApiTestImage image{
        "UiHelpTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            ferrox::RegisterClass<Vorn::Tarnwick::UIIoC::Game::Help::Testing::HelpPrefabs>(
                image, "HelpTests");
        },
        nullptr,
        {&TexturesModule(), &TextureBindingsModule(), &FontsModule(), &TextModule(),
         &TextBindingsModule()}};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Help::Testing {
namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;
using TopicRef = ferrox::Ref<IHelpTopicViewModel>;

// Sections: s_b and s_c share sort order 1 (id order keeps s_b first), s_a comes last. Help
// texts: t1 and t2 share the link Gear (t1 first by id, t2 first on screen), t5 and t6 share
// their sort order, t4's section does not exist.
constexpr const char* kReferenceXml = R"(<reference>
<sections><records>
<r refClass="HelpSectionRef" id="s_a" nameId="Section A" sortOrder="2"/>
<r refClass="HelpSectionRef" id="s_b" nameId="Section B" sortOrder="1"/>
<r refClass="HelpSectionRef" id="s_c" nameId="Section C" sortOrder="1"/>
</records></sections>
<texts><records>
<r refClass="HelpTextRef" id="t1" nameId="First" descriptionId="one" sectionId="s_a" sortOrder="2" link="Gear"/>
<r refClass="HelpTextRef" id="t2" nameId="Second" descriptionId="" sectionId="s_a" sortOrder="1" link="Gear"/>
<r refClass="HelpTextRef" id="t3" nameId="Third" descriptionId="a\nb" sectionId="s_b" sortOrder="0" link="None"/>
<r refClass="HelpTextRef" id="t4" nameId="Fourth" sectionId="s_missing" sortOrder="0" link="Agents"/>
<r refClass="HelpTextRef" id="t5" nameId="Fifth" sectionId="s_c" sortOrder="5" link="Qlab"/>
<r refClass="HelpTextRef" id="t6" nameId="Sixth" sectionId="s_c" sortOrder="5" link="Stats"/>
</records></texts>
</reference>)";

ferrox::Ref<ClientKit::Reference::Reference> LoadReference(const std::string& xml) {
    auto reference = ferrox::New<ClientKit::Reference::Reference>();
    // The span only borrows the bytes of `xml`. Callers pass string literals, so the string is a
    // temporary that is gone soon after this function returns.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    return reference;
}

// Chains the factories as the dialog needs them: a section factory that holds the reference and a
// topic factory, and passes both to each section it makes. The indices in the closure follow the
// order in Capture: 0 is the reference, 1 the topic factory.
ferrox::Ref<SectionFactory> Sections(const ObjectRef& reference) {
    auto topics = TopicFactory::Static([](ferrox::Ref<HelpTextRef> help) -> TopicRef {
        return HelpTopicViewModel::New(std::move(help));
    });
    return SectionFactory::Bind(
        System::Runtime::CompilerServices::Capture(reference, topics),
        [](System::Runtime::CompilerServices::Closure* c,
           ferrox::Ref<HelpSectionRef> section) -> ferrox::Ref<IHelpSectionViewModel> {
            return HelpSectionViewModel::New(ObjectRef(c->Get<System::Object>(0)),
                                             std::move(section),
                                             ferrox::Ref<TopicFactory>(c->Get<TopicFactory>(1)));
        });
}

// Every topic in display order.
std::vector<TopicRef> Topics(IHelpViewModel& vm) {
    std::vector<TopicRef> all;
    auto sections = vm.sections();
    for (std::int32_t s = 0; s < sections->get_Count(); ++s) {
        auto topics = sections->get_Item(s)->topics();
        for (std::int32_t t = 0; t < topics->get_Count(); ++t)
            all.push_back(topics->get_Item(t));
    }
    return all;
}

// "id" of every topic in display order, "+" after an expanded one; sections split by "|".
std::string Layout(IHelpViewModel& vm) {
    // With t5 expanded, for example, the sample reference reads "Section B: t3 | Section C: t5+ t6
    // | Section A: t2 t1". A space precedes each id, so a section without topics would end at its
    // colon.
    std::string out;
    auto sections = vm.sections();
    for (std::int32_t s = 0; s < sections->get_Count(); ++s) {
        if (s)
            out += " | ";
        auto section = sections->get_Item(s);
        // This is the name as the view model holds it. Upper case appears only in the labels of
        // the views, where the same section reads "SECTION A".
        out += Text(section->name()->get_value()) + ":";
        auto topics = section->topics();
        for (std::int32_t t = 0; t < topics->get_Count(); ++t) {
            auto topic = topics->get_Item(t);
            out += " " + Text(topic->id()) + (topic->isExpanded()->get_value() ? "+" : "");
        }
    }
    return out;
}

// Gives null for an id that no section shows, such as t4. The tests dereference the result
// directly, so they ask only for ids that are on display.
TopicRef TopicById(IHelpViewModel& vm, const char* id) {
    for (const TopicRef& topic : Topics(vm))
        if (Text(topic->id()) == id)
            return topic;
    return {};
}

// Parses a new reference for every test, because some tests overwrite the description of a help
// text and the change must not reach the next one. The reference is a runtime object: it is
// created after the base SetUp and released before the base TearDown.
class HelpTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        reference = LoadReference(kReferenceXml);
    }
    void TearDown() override {
        reference = nullptr;
        EngineApiTest::TearDown();
    }
    // The dialog's view model and its section factory get the same reference, so the start topic
    // and the displayed topics are looked up in the same records. Without `close`, the close
    // action is null.
    ferrox::Ref<HelpViewModel> Open(HelpTextLink link, ferrox::Ref<System::Action<>> close = {}) {
        return HelpViewModel::New(ObjectRef(reference), link, Sections(ObjectRef(reference)),
                                  std::move(close));
    }
    ferrox::Ref<ClientKit::Reference::Reference> reference;
};

TEST_F(HelpTest, SectionsAndTopicsFollowTheirSortOrderAndTiesKeepTheReferenceOrder) {
    auto vm = Open(HelpTextLink::Conflict);
    // t4 names no section and shows nowhere; nothing carries Conflict: all collapsed.
    EXPECT_EQ(Layout(*vm), "Section B: t3 | Section C: t5 t6 | Section A: t2 t1");
    // No help text carries the link, so there is neither an expanded topic nor a scroll target.
    EXPECT_EQ(vm->topicToScrollTo()->get_value(), nullptr);
    auto t3 = TopicById(*vm, "t3");
    EXPECT_EQ(Text(t3->title()->get_value()), "Third");
    // The XML is a raw string, so the description holds a backslash and the letter n as two
    // characters. The view model passes these four characters on unchanged; no line feed is made
    // of them.
    EXPECT_EQ(Text(t3->text()->get_value()), "a\\nb");
}

TEST_F(HelpTest, TheFirstHelpTextWithTheLinkInReferenceOrderOpensExpanded) {
    struct Case {
        HelpTextLink link;
        const char* layout;
        const char* scrollTo; // "" for none
    } const cases[] = {
        // t1 comes before t2 in reference order, although t2 shows first.
        {HelpTextLink::Gear, "Section B: t3 | Section C: t5 t6 | Section A: t2 t1+", "t1"},
        // None is compared like any other link.
        {HelpTextLink::None, "Section B: t3+ | Section C: t5 t6 | Section A: t2 t1", "t3"},
        {HelpTextLink::Qlab, "Section B: t3 | Section C: t5+ t6 | Section A: t2 t1", "t5"},
        // The help text of the link is in no section: nothing opens.
        {HelpTextLink::Agents, "Section B: t3 | Section C: t5 t6 | Section A: t2 t1", ""},
        {HelpTextLink::AllianceWars, "Section B: t3 | Section C: t5 t6 | Section A: t2 t1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.link));
        auto vm = Open(c.link);
        EXPECT_EQ(Layout(*vm), c.layout);
        TopicRef scroll = vm->topicToScrollTo()->get_value();
        // A null scroll target is turned into an empty string so that it can be compared with the
        // table's "" for none.
        EXPECT_EQ(scroll ? Text(scroll->id()) : std::string(), c.scrollTo);
        // Each case opens its own dialog over the shared reference, and the old one is taken down
        // before the next is opened.
        vm->Destroy();
    }
}

TEST_F(HelpTest, AtMostOneTopicIsExpandedAndCollapsingTheExpandedOneLeavesAllCollapsed) {
    // Gear opens with t1 expanded, so the first toggle of t5 below also has to collapse a topic in
    // the same dialog.
    auto vm = Open(HelpTextLink::Gear);
    int raised = 0;
    auto t5 = TopicById(*vm, "t5");
    // Three handlers, one bound to an object and two static, share the event. The final count
    // shows that the last one is still called after the others.
    t5->add_OnExpandedToggled(ExpandedToggledHandler::Bind(ferrox::Ref<System::Object>(vm),
                                                           [](System::Object*, TopicRef) {}));
    t5->add_OnExpandedToggled(
        ExpandedToggledHandler::Static([](TopicRef topic) { EXPECT_EQ(Text(topic->id()), "t5"); }));
    // The handler captures nothing and so reaches the local count through a static pointer. It is
    // cleared at the end of the test, because `raised` does not outlive it.
    static int* counter = nullptr;
    counter = &raised;
    t5->add_OnExpandedToggled(ExpandedToggledHandler::Static([](TopicRef) { ++*counter; }));

    t5->ToggleExpanded();
    EXPECT_EQ(Layout(*vm), "Section B: t3 | Section C: t5+ t6 | Section A: t2 t1");
    t5->ToggleExpanded();
    EXPECT_EQ(Layout(*vm), "Section B: t3 | Section C: t5 t6 | Section A: t2 t1");
    // Expanding and collapsing each raise the event once, which makes 2.
    EXPECT_EQ(raised, 2);
    // A view writing the two-way value has the same effect as the toggle.
    TopicById(*vm, "t6")->isExpanded()->set_value(true);
    // t6 was expanded by the write just before, so this one must also collapse t6. Only t2 carries
    // the plus sign afterwards.
    TopicById(*vm, "t2")->isExpanded()->set_value(true);
    EXPECT_EQ(Layout(*vm), "Section B: t3 | Section C: t5 t6 | Section A: t2+ t1");
    // Writing the value it has raises nothing.
    TopicById(*vm, "t5")->isExpanded()->set_value(false);
    // The count also shows that expanding t6 and t2 raised nothing on t5, which was already
    // collapsed at that time.
    EXPECT_EQ(raised, 2);
    counter = nullptr;
}

TEST_F(HelpTest, CloseRunsTheCloseActionAndADestroyedTopicNoLongerReportsItsToggles) {
    static int closes = 0;
    // A static is initialised only once per process, so the count is set back here for a repeated
    // run of the test.
    closes = 0;
    auto vm = Open(HelpTextLink::None, System::Action<>::Static([] { ++closes; }));
    vm->Close();
    EXPECT_EQ(closes, 1);
    Open(HelpTextLink::None)->Close(); // without a close action: nothing happens

    // This topic belongs to no dialog, so no accordion reacts to it and only the handler added
    // below observes its toggles.
    auto topic = HelpTopicViewModel::New(reference->Get<HelpTextRef>(S("t1")));
    static int toggles = 0;
    toggles = 0;
    topic->add_OnExpandedToggled(ExpandedToggledHandler::Static([](TopicRef) { ++toggles; }));
    topic->ToggleExpanded();
    EXPECT_EQ(toggles, 1);
    topic->Destroy();
    // The topic is expanded at this point, so writing false is a real change of value. The count
    // stays at 1 because Destroy ended the reporting, not because the write was ignored as equal.
    topic->isExpanded()->set_value(false);
    EXPECT_EQ(toggles, 1);
}

TEST_F(HelpTest, AReferenceWithoutHelpGivesAnEmptyDialogAndBadArgumentsAreRefused) {
    auto empty = LoadReference("<reference></reference>");
    auto vm =
        HelpViewModel::New(ObjectRef(empty), HelpTextLink::None, Sections(ObjectRef(empty)), {});
    EXPECT_EQ(vm->sections()->get_Count(), 0);
    EXPECT_EQ(vm->topicToScrollTo()->get_value(), nullptr);
    // In each refused call just one required argument is null: the reference here, then the
    // section factory, then the help text of a topic. The null close action is no reason for
    // refusal, as the dialog opened above with one.
    EXPECT_NE(
        Raised([&] { HelpViewModel::New({}, HelpTextLink::None, Sections(ObjectRef(empty)), {}); }),
        "");
    EXPECT_NE(Raised([&] { HelpViewModel::New(ObjectRef(empty), HelpTextLink::None, {}, {}); }),
              "");
    EXPECT_NE(Raised([] { HelpTopicViewModel::New({}); }), "");
}

// --- views

class HelpViewTest : public HelpTest {
protected:
    void TearDown() override {
        // Destroys the views at once, while the reference and the runtime still exist, and only
        // then lets the base fixtures clean up. Objects that a test has already destroyed are
        // skipped.
        for (auto& go : made)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        made.clear();
        HelpTest::TearDown();
    }
    ferrox::Ref<HelpTopicView> Topic(const char* textId) {
        auto view = MakeTopicView();
        made.push_back(view->get_gameObject());
        auto help = reference->Get<HelpTextRef>(S("t1"));
        help->descriptionId = S(textId);
        return view;
    }
    // Root objects to destroy after the test. A test adds each root right after making it, so a
    // failed ASSERT later on does not leave it behind.
    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
};

TEST_F(HelpViewTest, TopicHeightsFollowTheExpandedFlagAndTheWrappedText) {
    // The body label has no font for the table of cases, so only the line feeds in the text count.
    // Collapsed is 108 + 16 = 124; expanded adds 186 and 72 per line. An empty text still counts
    // as one line: 72 + 310 = 382; three lines give 216 + 310 = 526.
    auto view = MakeTopicView();
    made.push_back(view->get_gameObject());
    auto help = reference->Get<HelpTextRef>(S("t1"));
    struct Case {
        const char* text;
        bool expanded;
        std::int32_t height;
    } const cases[] = {
        {"A collapsed topic is as high as its header whatever its text says", false, 124},
        {"", true, 382},
        {"one\ntwo\nthree", true, 526},
        {"[ff0000]one[-]\n[b]two[/b]\nthree", true, 526}, // tags are not text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The record is changed before the topic is made from it, and each case makes a new topic,
        // so no text or expanded flag carries over from the case before.
        help->descriptionId = S(c.text);
        auto topic = HelpTopicViewModel::New(help);
        topic->isExpanded()->set_value(c.expanded);
        EXPECT_EQ(view->CalculateHeight(topic), c.height);
    }
    // A long text without line feeds wraps at the label width in the body label's font, and
    // twice the text takes about twice the lines.
    auto font = DejaVuFont(60);
    // Without a font the lines would be counted by line feeds alone, and the wrapping checks below
    // would say nothing about wrapping.
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    view->BodyLabel->set_trueTypeFont(font);
    const std::string sentence = "Agents grow stronger with every mission they finish. ";
    std::string once;
    for (int i = 0; i < 6; ++i)
        once += sentence;
    // The height is a multiple of 72, so the division gives the exact line count. The text has no
    // line feed, so a count above 1 can come only from wrapping at 1074.
    const std::int32_t lines = view->CalculateTextHeight(S(once.c_str()).Get(), 1074) / 72;
    const std::int32_t twice = view->CalculateTextHeight(S((once + once).c_str()).Get(), 1074) / 72;
    EXPECT_GT(lines, 2);
    // The second copy continues on the partly filled last line of the first, which shifts its line
    // breaks. If one copy takes 10 lines, 19 to 21 are accepted for two.
    EXPECT_GE(twice, 2 * lines - 1);
    EXPECT_LE(twice, 2 * lines + 1);
    // At this width the six sentences fit on one line, which shows that the width caused the
    // breaks above.
    EXPECT_EQ(view->CalculateTextHeight(S(once.c_str()).Get(), 100000) / 72, 1);
}

TEST_F(HelpViewTest, ATopicViewShowsItsTopicAndTheToggleExpandsIt) {
    auto view = MakeTopicView();
    made.push_back(view->get_gameObject());
    auto help = reference->Get<HelpTextRef>(S("t3"));
    // Here the literal holds real line feeds, unlike the description in the XML, so the text has
    // three lines.
    help->descriptionId = S("one\ntwo\nthree");
    auto topic = HelpTopicViewModel::New(help);
    static int sized = 0;
    sized = 0;
    // Added before the view model is assigned, so that the size report caused by the assignment
    // itself is counted as well.
    view->add_SizeChanged(System::Action<>::Static([] { ++sized; }));
    view->set_viewModel(topic);
    EXPECT_EQ(Text(view->HeaderLabel->get_text()), "THIRD");
    EXPECT_EQ(Text(view->BodyLabel->get_text()), "one\ntwo\nthree");
    EXPECT_EQ(view->BoundingWidget->get_height(), 124);
    EXPECT_EQ(view->ArrowSprite->get_flip(), UIBasicSpriteFlip::Vertically);
    EXPECT_FALSE(view->ExpandedGroup->get_activeSelf());
    // Only a lower bound: how many reports the first assignment makes is left open, and the later
    // check compares with the count taken before the click.
    EXPECT_GE(sized, 1);

    const int before = sized;
    // Calls the button's click handler directly, so no pointer input or camera is involved. The
    // click has to reach the view model first, and the height, arrow and group then follow from
    // its changed flag.
    view->ToggleButton->OnClick();
    EXPECT_TRUE(topic->isExpanded()->get_value());
    // Three lines of text: 3 * 72 + 310 = 526, up from 124.
    EXPECT_EQ(view->BoundingWidget->get_height(), 526);
    EXPECT_EQ(view->ArrowSprite->get_flip(), UIBasicSpriteFlip::Nothing);
    EXPECT_TRUE(view->ExpandedGroup->get_activeSelf());
    EXPECT_GT(sized, before);
}

// The dialog with its sections and topics from the factories, as the registration wires it.
class HelpDialogTest : public HelpViewTest {
protected:
    ferrox::Ref<HelpView> Dialog(HelpTextLink link) {
        auto view = MakeDialogView();
        made.push_back(view->get_gameObject());
        // The factory has to be in place before set_viewModel, which builds the section views. The
        // same order holds one level down: each section gets its topic factory before it is
        // returned, and so before it is given its own view model.
        view->Setup(HelpViewSectionFactory::Static([]() -> ferrox::Ref<HelpSectionView> {
            auto section = MakeSectionView();
            section->Setup(HelpSectionViewTopicFactory::Static(&MakeTopicView));
            return section;
        }));
        // Kept in the fixture so that tests can look up topics in the very view model that the
        // dialog shows.
        vm = Open(link);
        view->set_viewModel(vm);
        return view;
    }
    static std::vector<std::string> Names(OndraEngine::Transform& parent) {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < parent.get_childCount(); ++i)
            names.push_back(ferrox::ToUtf8(parent.GetChild(i)->get_gameObject()->get_name().Get()));
        return names;
    }
    ferrox::Ref<HelpViewModel> vm;
};

TEST_F(HelpDialogTest, SectionAndTopicViewsAreNamedInOrderAndLaidOutAfterTheirFrames) {
    // No help text carries Conflict, so every topic starts collapsed and no scroll to a start
    // topic mixes with the layout.
    auto view = Dialog(HelpTextLink::Conflict);
    ASSERT_EQ(view->SectionViewCount(), 3);
    EXPECT_EQ(Names(*view->Table->get_transform()),
              (std::vector<std::string>{"Section 00", "Section 01", "Section 02"}));
    auto lastSection = view->SectionViewAt(2);
    EXPECT_EQ(Text(lastSection->NameLabel->get_text()), "SECTION A");
    // The numbers are zero-based positions padded to two digits and start again in each section.
    EXPECT_EQ(Names(*lastSection->Table->get_transform()),
              (std::vector<std::string>{"Topic 00", "Topic 01"}));
    EXPECT_EQ(lastSection->TopicViewAt(0)->get_viewModel().Get(), TopicById(*vm, "t2").Get());

    // Nothing is laid out at once: the sections' tables after 2 frames, the dialog's table one
    // frame after the sections report their size.
    auto sectionY = [&](int i) {
        // The y axis points up, so content further down has a smaller, negative y.
        return view->SectionViewAt(i)->get_transform()->get_localPosition().y;
    };
    EXPECT_EQ(sectionY(1), 0.0f);
    // Two frames for the tables of the sections and one more for the dialog's table make three;
    // six leave some room.
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_LT(sectionY(1), 0.0f);
    EXPECT_LT(sectionY(2), sectionY(1));
    auto second = lastSection->TopicViewAt(1);
    EXPECT_LT(second->get_transform()->get_localPosition().y, 0.0f);

    // Expanding a topic of the first section pushes the later sections down.
    const float before = sectionY(2);
    TopicById(*vm, "t3")->ToggleExpanded();
    for (int i = 0; i < 6; ++i)
        Frame();
    // The longer topic is two sections above this one. For the section to move, the new height
    // must pass from the topic to its section and on to the dialog's table.
    EXPECT_LT(sectionY(2), before);
}

TEST_F(HelpDialogTest, TheStartTopicsOffsetAddsItsSectionsDepthAndItsDepthInTheSection) {
    auto view = Dialog(HelpTextLink::Gear); // t1: the second topic of the last section
    // Eight frames go beyond both the layout and the scroll, which waits five.
    for (int i = 0; i < 8; ++i)
        Frame();
    auto t1 = TopicById(*vm, "t1");
    auto section = view->SectionViewAt(2);
    auto topicView = section->TopicViewAt(1);
    // Measured relative to the table, not in world space, so the scroll that has moved the content
    // by now cancels out. The depth is -y, rounded to the nearest integer.
    const auto sectionDepth = static_cast<std::int32_t>(
        std::lround(-view->Table->get_transform()
                         ->InverseTransformPoint(section->get_transform()->get_position())
                         .y));
    // The same measure in the section's space, which includes the shift of the section's table by
    // 100. A section at depth 500 with a topic at depth 224 puts the topic at 724 in the dialog.
    const auto topicDepth = static_cast<std::int32_t>(
        std::lround(-section->get_transform()
                         ->InverseTransformPoint(topicView->get_transform()->get_position())
                         .y));
    // Both parts must be above 0; otherwise the sum below could match even with one of them left
    // out.
    ASSERT_GT(sectionDepth, 0);
    ASSERT_GT(topicDepth, 0);
    EXPECT_EQ(section->GetRelativeTopicOffset(t1), topicDepth);
    EXPECT_EQ(view->GetRelativeTopicOffset(t1), sectionDepth + topicDepth);
    EXPECT_EQ(view->SectionViewAt(0)->GetRelativeTopicOffset(t1), std::nullopt);
    // A null topic has no offset, just like a topic that is shown elsewhere or nowhere.
    EXPECT_EQ(view->GetRelativeTopicOffset({}), std::nullopt);
    // t4 shows in no section.
    EXPECT_EQ(
        view->GetRelativeTopicOffset(HelpTopicViewModel::New(reference->Get<HelpTextRef>(S("t4")))),
        std::nullopt);
}

TEST_F(HelpDialogTest, AnInactiveDialogSchedulesNothingAndCatchesUpWhenEnabled) {
    auto view = MakeDialogView();
    made.push_back(view->get_gameObject());
    // The object is switched off before the view model is assigned, which is why the Dialog helper
    // cannot be used here: it assigns the view model to an active dialog.
    view->get_gameObject()->SetActive(false);
    view->Setup(HelpViewSectionFactory::Static([]() -> ferrox::Ref<HelpSectionView> {
        auto section = MakeSectionView();
        section->Setup(HelpSectionViewTopicFactory::Static(&MakeTopicView));
        return section;
    }));
    vm = Open(HelpTextLink::Gear);
    view->set_viewModel(vm);
    // The requests made during the assignment are dropped, not queued, so enabling the dialog has
    // to issue them again.
    EXPECT_EQ(view->ScheduledCount(), 0);
    view->get_gameObject()->SetActive(true);
    // The reposition (two steps) and the scroll wait for their frames.
    EXPECT_EQ(view->ScheduledCount(), 3);
    // The scroll has the longest delay, five frames. Size reports that the sections send after two
    // frames start another reposition, which ends by the fourth, so eight frames cover both.
    for (int i = 0; i < 8; ++i)
        Frame();
    EXPECT_EQ(view->ScheduledCount(), 0);
}

// --- the registration

class HelpRegistrationTest : public HelpTest {
protected:
    void SetUp() override {
        HelpTest::SetUp();
        s_spawned = &spawned;
        s_root = OndraEngine::GameObject::New(S("UI2D").Get());
        // The registration lambdas capture nothing, so the objects they return are kept in static
        // members.
        s_reference = reference;
        s_timer = ferrox::New<ClientKit::Common::Timer>();
        c = DI::Container::New();
        c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](CRef) -> ObjectRef { return ferrox::New<HelpPrefabs>(); });
        c->Register<OndraEngine::Transform>(S(Common::kUI2D),
                                            [](CRef) { return s_root->get_transform(); });
        c->Register<Common::DialogAppearanceFactory>(S("Fullscreen"), [](CRef) {
            // Writes its own entry to the log, so the expected list also fixes when the appearance
            // is made relative to the prefabs.
            return Common::DialogAppearanceFactory::Static(
                [](ferrox::Ref<OndraEngine::GameObject> go) -> ObjectRef {
                    s_spawned->push_back("fullscreen appearance");
                    return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
                });
        });
        c->Register<ClientKit::Reference::IReference>(
            [](CRef) -> ObjectRef { return s_reference; });
        c->Register<ClientKit::Common::ITimer>([](CRef) -> ObjectRef { return s_timer; });
        // The registration under test adds its factories to a container that already holds what
        // the dialog depends on: prefabs, parent transform, appearance, reference and timer.
        ferrox::New<HelpRegistration>()->Register(c.Get());
    }
    void TearDown() override {
        // The container is let go first, then the root with the dialog below it. The statics
        // outlive the fixture and must be cleared before the runtime shuts down, and the log
        // pointer must not keep pointing to a destroyed vector.
        c = nullptr;
        if (OndraEngine::IsAlive(s_root))
            OndraEngine::Object::DestroyImmediate(s_root.Get());
        s_root = nullptr;
        s_reference = nullptr;
        s_timer = nullptr;
        s_spawned = nullptr;
        HelpTest::TearDown();
    }
    CRef c;
    std::vector<std::string> spawned;
    static inline ferrox::Ref<OndraEngine::GameObject> s_root;
    static inline ObjectRef s_reference;
    static inline ObjectRef s_timer;
};

TEST_F(HelpRegistrationTest, TheHelpEventStartsTheDialogAtItsTopicAndCloseRunsTheStatesAction) {
    static int closes = 0;
    closes = 0;
    ObjectRef state = c->Resolve<Common::HelpUIStateFactory>()->Invoke(
        System::Action<>::Static([] { ++closes; }));
    auto& fsm = UIIoC::Common::Fsm::AsState(state.Get());
    // Entering the state builds nothing yet; the dialog waits for the event that names its topic.
    fsm.Enter();
    EXPECT_TRUE(spawned.empty());
    auto evt = ferrox::New<Common::EvtStartHelp>();
    evt->topicId = ferrox::Box(HelpTextLink::Qlab);
    // Handling the event builds the whole dialog. The six help texts give five topic views,
    // because the section of t4 does not exist.
    EXPECT_TRUE(fsm.Dispatch(evt));
    // One dialog in the full-screen appearance, a section per section, a topic per shown text.
    EXPECT_EQ(spawned,
              (std::vector<std::string>{"HelpDialog", "HelpSection", "HelpTopic", "HelpSection",
                                        "HelpTopic", "HelpTopic", "HelpSection", "HelpTopic",
                                        "HelpTopic", "fullscreen appearance"}));
    auto* ui = dynamic_cast<Common::IUIState*>(state.Get());
    ASSERT_NE(ui, nullptr);
    auto vm = ferrox::Ref<IHelpViewModel>(dynamic_cast<IHelpViewModel*>(ui->get_viewModel().Get()));
    ASSERT_TRUE(vm);
    EXPECT_EQ(Layout(*vm), "Section B: t3 | Section C: t5+ t6 | Section A: t2 t1");
    // The dialog is found as the first child of the root, which shows that it was placed under the
    // transform registered for the 2D interface.
    auto dialog = s_root->get_transform()->GetChild(0)->get_gameObject()->GetComponent<HelpView>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->get_viewModel().Get(), vm.Get());
    // The click travels from the view through its view model to the action that was given to the
    // state factory.
    dialog->CloseButton->OnClick();
    EXPECT_EQ(closes, 1);
    fsm.Exit();
}

TEST_F(HelpRegistrationTest, TheTopicFactoryIsSharedAndStartLinksAreReadFromTheirBox) {
    EXPECT_EQ(c->Resolve<TopicFactory>().Get(), c->Resolve<TopicFactory>().Get());
    EXPECT_EQ(StartLinkOf(nullptr), HelpTextLink::None);
    EXPECT_EQ(StartLinkOf(ferrox::Box(HelpTextLink::Gear).Get()), HelpTextLink::Gear);
    // A boxed plain integer is accepted too and read as the link with that number: 11 gives Qlab.
    EXPECT_EQ(StartLinkOf(ferrox::Box(std::int32_t{11}).Get()), HelpTextLink::Qlab);
    // A string is not parsed, even when its text is the name of a link; like null, it gives None.
    EXPECT_EQ(StartLinkOf(S("Gear").Get()), HelpTextLink::None);
}

TEST_F(HelpRegistrationTest, TheGamesCompositionUsesTheHelpDialogInsteadOfTheEmptyState) {
    // In the game's image the help registration runs after the shell's: its factory wins.
    DI::Injector::ResetForTests();
    Registry::SetUseOfflineEmulation(true);
    // The container is composed after the reset and after the emulation switch is set, so this
    // test does not receive one built earlier under other settings.
    ferrox::Ref<DI::Container> composed = DI::Injector::GetContainerInstance();
    ObjectRef state = composed->Resolve<Common::HelpUIStateFactory>()->Invoke({});
    EXPECT_TRUE(ferrox::IsInstanceOf(state.Get(), ferrox::ClassOf<Common::StartableUIState>()));
    // The container is disposed of before the injector is reset, so later tests start from a newly
    // composed one.
    composed->Dispose();
    DI::Injector::ResetForTests();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Help::Testing
