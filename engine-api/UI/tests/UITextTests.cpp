// Texts over the engine's fonts and text generator: the text setter's dirty marks, unchanged
// settings marking nothing, pixels per unit with and without a canvas and for a static font,
// the generation settings a static font gets (and the generator's two warnings), anchor pivots,
// a new string reaching the layout it belongs to after every change of the layout's shape,
// vertices scaled into the rect, preferred sizes equal to the generator's, a text laid out once
// per change, the font tracker's shared lists and its rebuilds (not while a text generates),
// and font sizes kept within 0 to 300 after loading.
#include "UIDrawingTest.h"

#include "Fonts/Font.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Textures/Texture2D.h"

#include "engine-api/UI/ContentSizeFitter.h"
#include "engine-api/UI/Layout.h"
#include "engine-api/UI/LayoutGroup.h"
#include "engine-api/UI/Text.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::FontStyle;
using OndraEngine::GameObject;
using OndraEngine::TextAnchor;
using OndraEngine::TextGenerator;
using OndraEngine::Vector2;
using OndraEngine::UI::FontData;
using OndraEngine::UI::FontUpdateTracker;
using UIText = OndraEngine::UI::Text;

int g_Verts = 0;
int g_Layouts = 0;

class UITextTest : public UIDrawingTest {
protected:
    void SetUp() override {
        UIDrawingTest::SetUp();
        // The fixture registered its calls before this program's modules booted.
        static const bool registered = (RegisterTextBindings(), true);
        static_cast<void>(registered);
        savedMaxTexture = gGraphicsCaps.maxTextureSize;
        gGraphicsCaps.maxTextureSize = 4096;
        g_Verts = g_Layouts = 0;
    }
    void TearDown() override {
        UIDrawingTest::TearDown();
        gGraphicsCaps.maxTextureSize = savedMaxTexture;
    }
    static ::Font* NewNativeFont() {
        auto* font = static_cast<::Font*>(
            CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
        font->Reset();
        return font;
    }
    // A dynamic font over the system's DejaVu Sans.
    static Ref<OndraEngine::Font> DynamicFont(int size) {
        ::Font* font = NewNativeFont();
        font->SetConvertCase(::Font::kDynamicFont);
        font->SetFontSize(size);
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        font->GetFontData().assign(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
        font->GetFontNames() = {"Test"};
        auto* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        font->SetTexture(texture);
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        return Wrap<OndraEngine::Font>(font);
    }
    // A static font of the given size whose printable characters advance 10.
    static Ref<OndraEngine::Font> StaticFont(int size) {
        ::Font* font = NewNativeFont();
        font->SetFontSize(size);
        font->SetLineSpacingValue(12);
        for (uint32_t c = 32; c < 127; ++c)
            font->AddCharacterInfo(c, Rectf(0.1f, 0.2f, 0.05f, 0.06f), Rectf(1, 8, 8, -10),
                                   c == ' ' ? 5.0f : 10.0f, false, 10, 0);
        return Wrap<OndraEngine::Font>(font);
    }
    Ref<UIText> MakeText(OndraEngine::Transform* parent, float w = 200.0f, float h = 50.0f) {
        Ref<GameObject> go = Child(parent, "text", w, h);
        Ref<UIText> text = go->AddComponent<UIText>();
        text->RegisterDirtyVerticesCallback(
            OndraEngine::Events::OndraAction::Static([] { ++g_Verts; }).Get());
        text->RegisterDirtyLayoutCallback(
            OndraEngine::Events::OndraAction::Static([] { ++g_Layouts; }).Get());
        return text;
    }
    int savedMaxTexture = 0;
};

TEST_F(UITextTest, TextSetterAndUnchangedSettings) {
    Ref<UIText> text = MakeText(root.Get());
    text->set_text(nullptr);
    ASSERT_NE(text->get_text(), nullptr);
    EXPECT_EQ(Text(text->get_text()), "");
    EXPECT_EQ(g_Verts + g_Layouts, 0);
    text->set_text(S("hello").Get());
    EXPECT_EQ(g_Verts, 1);
    EXPECT_EQ(g_Layouts, 1);
    text->set_text(S("hello").Get());
    EXPECT_EQ(g_Verts, 1);
    // Emptying marks the vertices only.
    text->set_text(S("").Get());
    EXPECT_EQ(g_Verts, 2);
    EXPECT_EQ(g_Layouts, 1);
    EXPECT_EQ(Text(text->get_text()), "");
    // Settings: unchanged values mark nothing, a change marks both.
    text->set_fontSize(14);
    text->set_lineSpacing(1.0f);
    text->set_alignment(TextAnchor::UpperLeft);
    EXPECT_EQ(g_Verts, 2);
    text->set_fontSize(20);
    EXPECT_EQ(g_Verts, 3);
    EXPECT_EQ(g_Layouts, 2);
}

TEST_F(UITextTest, AnchorPivotsAndFontSizesAfterLoading) {
    const struct {
        TextAnchor anchor;
        Vector2 pivot;
    } pivots[] = {{TextAnchor::UpperLeft, {0, 1}},          {TextAnchor::UpperCenter, {0.5f, 1}},
                  {TextAnchor::UpperRight, {1, 1}},         {TextAnchor::MiddleLeft, {0, 0.5f}},
                  {TextAnchor::MiddleCenter, {0.5f, 0.5f}}, {TextAnchor::MiddleRight, {1, 0.5f}},
                  {TextAnchor::LowerLeft, {0, 0}},          {TextAnchor::LowerCenter, {0.5f, 0}},
                  {TextAnchor::LowerRight, {1, 0}},         {static_cast<TextAnchor>(42), {0, 0}}};
    for (const auto& p : pivots)
        EXPECT_EQ(UIText::GetTextAnchorPivot(p.anchor), p.pivot) << static_cast<int>(p.anchor);

    Ref<FontData> data = FontData::get_defaultFontData();
    EXPECT_EQ(data->get_fontSize(), 14);
    EXPECT_EQ(data->get_minSize(), 10);
    EXPECT_EQ(data->get_maxSize(), 40);
    EXPECT_TRUE(data->get_richText());
    data->set_fontSize(500);
    data->set_minSize(-4);
    data->set_maxSize(300);
    data->OnAfterDeserialize();
    EXPECT_EQ(data->get_fontSize(), 300);
    EXPECT_EQ(data->get_minSize(), 0);
    EXPECT_EQ(data->get_maxSize(), 300);
}

TEST_F(UITextTest, PixelsPerUnitAndStaticFontSettings) {
    Ref<GameObject> loose = GameObject::New(S("loose").Get());
    made.push_back(loose);
    Ref<OndraEngine::RectTransform> looseRect = loose->AddComponent<OndraEngine::RectTransform>();
    Ref<UIText> uncanvassed = MakeText(looseRect.Get());
    EXPECT_FLOAT_EQ(uncanvassed->get_pixelsPerUnit(), 1.0f);

    canvas->set_scaleFactor(3.0f);
    Ref<UIText> text = MakeText(root.Get());
    EXPECT_FLOAT_EQ(text->get_pixelsPerUnit(), canvas->get_scaleFactor());
    text->set_font(StaticFont(32).Get());
    text->set_fontSize(16);
    EXPECT_FLOAT_EQ(text->get_pixelsPerUnit(), 2.0f);
    text->set_fontSize(0);
    EXPECT_FLOAT_EQ(text->get_pixelsPerUnit(), 1.0f);
    text->set_fontSize(16);

    // A static font gets no size and no best-fit sizes; the generator warns of the overrides.
    text->set_resizeTextForBestFit(true);
    text->set_fontStyle(FontStyle::Bold);
    const OndraEngine::TextGenerationSettings settings =
        text->GetGenerationSettings(Vector2(100.0f, 20.0f));
    EXPECT_EQ(settings.fontSize, 0);
    EXPECT_EQ(settings.resizeTextMinSize, 0);
    EXPECT_EQ(settings.resizeTextMaxSize, 0);
    EXPECT_FLOAT_EQ(settings.scaleFactor, 2.0f);
    text->set_text(S("abc").Get());
    Fill(text.Get());
    const std::string logged = Logged();
    EXPECT_NE(logged.find("Font size and style overrides are only supported for dynamic fonts."),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("BestFit is only suppoerted for dynamic fonts."), std::string::npos);
}

TEST_F(UITextTest, VerticesPreferredSizesAndOneLayoutPerChange) {
    Ref<UIText> text = MakeText(root.Get(), 300.0f, 60.0f);
    // Without a font nothing is drawn.
    text->set_text(S("Hello world").Get());
    EXPECT_TRUE(Fill(text.Get()).empty());

    text->set_font(DynamicFont(16).Get());
    text->set_fontSize(20);
    canvas->set_scaleFactor(2.0f);
    const auto verts = Fill(text.Get());
    ASSERT_FALSE(verts.empty());
    EXPECT_EQ(verts.size() % 4, 0u);
    // Generated at 2 pixels per unit, handed over in units: half the generator's positions.
    Ref<TextGenerator> generator = text->get_cachedTextGenerator();
    ASSERT_EQ(generator->get_verts()->Count(), static_cast<std::int32_t>(verts.size()));
    EXPECT_FLOAT_EQ(verts[2].position.x, generator->get_verts()->get_Item(2).position.x * 0.5f);
    EXPECT_TRUE(generator->m_HasGenerated);

    // The same text and settings again: no new layout. (An emptied cache would be refilled by
    // a new layout; it stays empty.)
    generator->get_verts()->Clear();
    EXPECT_TRUE(Fill(text.Get()).empty());
    // A changed text is laid out again.
    text->set_text(S("Hello world!").Get());
    EXPECT_FALSE(Fill(text.Get()).empty());
    text->set_text(S("Hello world").Get());

    // Preferred sizes are the layout generator's extents, in units.
    auto reference = TextGenerator::New();
    const float width =
        reference->GetPreferredWidth(text->get_text().Get(),
                                     text->GetGenerationSettings(Vector2(0.0f, 0.0f))) /
        2.0f;
    const float height =
        reference->GetPreferredHeight(text->get_text().Get(),
                                      text->GetGenerationSettings(Vector2(300.0f, 0.0f))) /
        2.0f;
    EXPECT_GT(width, 0.0f);
    EXPECT_FLOAT_EQ(text->get_preferredWidth(), width);
    EXPECT_FLOAT_EQ(text->get_preferredHeight(), height);
    EXPECT_FLOAT_EQ(text->get_minWidth(), 0.0f);
    EXPECT_FLOAT_EQ(text->get_flexibleWidth(), -1.0f);
    // Layout queries leave the drawing generator alone.
    EXPECT_TRUE(generator->m_HasGenerated);
}

// A text's vertices after its string changes equal those of a text that only ever had the new
// string, over a table of strings laid out in turn on one text (each change reuses the arrays
// of the string before). A string with a NUL draws what its part before the NUL draws, and an
// unpaired surrogate draws as the replacement character, as when the string went through UTF-8.
TEST_F(UITextTest, ChangedTextsDrawAsFreshTextsOfTheirStrings) {
    Ref<OndraEngine::Font> font = DynamicFont(16);
    canvas->set_scaleFactor(2.0f);
    auto make = [&]() {
        Ref<UIText> t = MakeText(root.Get(), 240.0f, 60.0f);
        t->set_font(font.Get());
        t->set_supportRichText(true);
        return t;
    };
    auto same = [](const std::vector<OndraEngine::UIVertex>& a,
                   const std::vector<OndraEngine::UIVertex>& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    using U = std::u16string;
    const std::vector<std::pair<U, U>> strings = {
        // (the string set, the string a fresh text is given)
        {u"Agents on the move over two lines of text",
         u"Agents on the move over two lines of text"},
        {u"short", u"short"},
        {u"caf\u00e9 \u65e5\u672c and a\U0001F600b", u"caf\u00e9 \u65e5\u672c and a\U0001F600b"},
        {u"<b>bold</b> <color=#00ff00>green</color>", u"<b>bold</b> <color=#00ff00>green</color>"},
        {U(u"before\0after", 12), u"before"},
        {U(u"lone \xD800 high", 11), u"lone \uFFFD high"},
        {U(u"lone \xDC00 low", 10), u"lone \uFFFD low"},
        {u"\xD83D", u"\uFFFD"},
        {u"the last one, longer than the first of them all",
         u"the last one, longer than the first of them all"},
    };
    Ref<UIText> changing = make();
    for (const auto& [set, fresh] : strings) {
        SCOPED_TRACE(Text(ferrox::NewStringUtf16(fresh)));
        changing->set_text(ferrox::NewStringUtf16(set).Get());
        const auto changed = Fill(changing.Get());
        Ref<UIText> reference = make();
        reference->set_text(ferrox::NewStringUtf16(fresh).Get());
        const auto expected = Fill(reference.Get());
        EXPECT_FALSE(expected.empty());
        EXPECT_TRUE(same(changed, expected));
        // The layout's characters and lines too.
        Ref<TextGenerator> a = changing->get_cachedTextGenerator();
        Ref<TextGenerator> b = reference->get_cachedTextGenerator();
        ASSERT_EQ(a->get_characters()->Count(), b->get_characters()->Count());
        for (std::int32_t i = 0; i < a->get_characters()->Count(); ++i) {
            EXPECT_EQ(a->get_characters()->get_Item(i).cursorPos.x,
                      b->get_characters()->get_Item(i).cursorPos.x);
            EXPECT_EQ(a->get_characters()->get_Item(i).charWidth,
                      b->get_characters()->get_Item(i).charWidth);
        }
        ASSERT_EQ(a->get_lines()->Count(), b->get_lines()->Count());
        for (std::int32_t i = 0; i < a->get_lines()->Count(); ++i)
            EXPECT_EQ(a->get_lines()->get_Item(i).startCharIdx,
                      b->get_lines()->get_Item(i).startCharIdx);
    }
}

// Filling appends after what the list already holds, growing it as needed, and the generator's
// own list handed back as the list to fill gets its vertices appended once more, scaled.
TEST_F(UITextTest, FillingAppendsToTheListItIsGiven) {
    Ref<UIText> text = MakeText(root.Get(), 240.0f, 60.0f);
    text->set_font(DynamicFont(16).Get());
    text->set_text(S("Appended after the first vertex").Get());
    canvas->set_scaleFactor(2.0f);
    const auto alone = Fill(text.Get());
    ASSERT_FALSE(alone.empty());
    auto list = OndraEngine::UI::VertexList::New();
    OndraEngine::UIVertex marker{};
    marker.position.x = 12345.0f;
    list->Add(marker);
    text->OnFillVBO(list.Get());
    ASSERT_EQ(list->Count(), static_cast<std::int32_t>(alone.size()) + 1);
    EXPECT_EQ(list->get_Item(0).position.x, 12345.0f);
    for (std::size_t i = 0; i < alone.size(); ++i)
        EXPECT_EQ(
            std::memcmp(&alone[i], &(*list)[static_cast<std::int32_t>(i) + 1], sizeof(alone[i])),
            0);

    Ref<TextGenerator> generator = text->get_cachedTextGenerator();
    auto own = generator->get_verts();
    const std::int32_t generated = own->Count();
    const auto first = own->get_Item(0);
    text->OnFillVBO(own.Get());
    ASSERT_EQ(own->Count(), 2 * generated);
    EXPECT_EQ(own->get_Item(0).position.x, first.position.x);
    EXPECT_EQ(own->get_Item(generated).position.x, first.position.x * 0.5f);
    EXPECT_EQ(own->get_Item(generated).position.x, alone[0].position.x);
}

// A fill reads the generator's vertices in place while its `verts` list is not filled, and from
// that list once a caller has read it: the list read after a fill holds what was drawn (before
// the unit scale), an edit made through the list shows in the next fill of the same layout,
// and a new layout drops the edit. Each step at two scales (the scale tells the two sources'
// positions apart from an unscaled copy).
TEST_F(UITextTest, FillReadsTheListOnlyOnceItWasRead) {
    Ref<OndraEngine::Font> font = DynamicFont(16);
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        canvas->set_scaleFactor(scale);
        Ref<UIText> text = MakeText(root.Get(), 240.0f, 60.0f);
        text->set_font(font.Get());
        text->set_text(S("Drawn before the list is read").Get());
        const auto drawn = Fill(text.Get());
        ASSERT_FALSE(drawn.empty());
        Ref<TextGenerator> generator = text->get_cachedTextGenerator();
        EXPECT_FALSE(generator->m_CachedVerts);
        auto own = generator->get_verts();
        ASSERT_EQ(own->Count(), static_cast<std::int32_t>(drawn.size()));
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const auto& listed = own->get_Item(static_cast<std::int32_t>(i));
            EXPECT_EQ(listed.position.x / scale, drawn[i].position.x) << i;
            EXPECT_EQ(listed.position.y / scale, drawn[i].position.y) << i;
            EXPECT_EQ(std::memcmp(&listed.color, &drawn[i].color, sizeof(listed.color)), 0) << i;
            EXPECT_EQ(listed.uv0.x, drawn[i].uv0.x) << i;
        }

        // The same layout again, its first vertex moved through the list.
        auto edited = own->get_Item(0);
        edited.position.x += 64.0f * scale;
        own->set_Item(0, edited);
        const auto again = Fill(text.Get());
        ASSERT_EQ(again.size(), drawn.size());
        EXPECT_EQ(again[0].position.x, drawn[0].position.x + 64.0f);
        EXPECT_EQ(std::memcmp(&again[1], &drawn[1], sizeof(drawn[1]) * (drawn.size() - 1)), 0);

        // A new layout: what the generator laid out, the edit gone.
        text->set_text(S("Laid out again").Get());
        EXPECT_FALSE(Fill(text.Get()).empty());
        text->set_text(S("Drawn before the list is read").Get());
        const auto fresh = Fill(text.Get());
        ASSERT_EQ(fresh.size(), drawn.size());
        EXPECT_EQ(std::memcmp(fresh.data(), drawn.data(), sizeof(drawn[0]) * drawn.size()), 0);
        EXPECT_FALSE(generator->m_CachedVerts);
    }
}

TEST_F(UITextTest, FontTrackerSharesListsAndRebuilds) {
    Ref<OndraEngine::Font> font = DynamicFont(16);
    Ref<UIText> a = MakeText(root.Get());
    Ref<UIText> b = MakeText(root.Get());
    a->set_font(font.Get());
    b->set_font(font.Get());
    a->set_text(S("a").Get());
    b->set_text(S("b").Get());
    auto list = FontUpdateTracker::TrackedFor(font.Get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 2);
    // One callback for the font however many texts use it.
    ASSERT_NE(font->get_textureRebuildCallback(), nullptr);
    EXPECT_EQ(font->get_textureRebuildCallback()->GetInvocationList().size(), 1u);
    FontUpdateTracker::TrackText(a.Get());
    EXPECT_EQ(list->Count(), 2);

    b->set_enabled(false);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(FontUpdateTracker::TrackedFor(font.Get()).Get(), list.Get());

    // A rebuild of the font's texture invalidates its texts' generators, except one that is
    // generating right now.
    Fill(a.Get());
    Fill(b.Get());
    a->m_DisableFontTextureChangedCallback = true;
    font->get_textureRebuildCallback()->Invoke();
    EXPECT_TRUE(a->get_cachedTextGenerator()->m_HasGenerated);
    a->m_DisableFontTextureChangedCallback = false;
    font->get_textureRebuildCallback()->Invoke();
    EXPECT_FALSE(a->get_cachedTextGenerator()->m_HasGenerated);
    // The disabled text is no longer tracked, so it keeps its result.
    EXPECT_TRUE(b->get_cachedTextGenerator()->m_HasGenerated);

    EXPECT_NE(Raised([] { FontUpdateTracker::TrackText(nullptr); }), "");
    EXPECT_NE(Raised([] { FontUpdateTracker::UntrackText(nullptr); }), "");
}

TEST_F(UITextTest, ContentSizeFitterTakesTheTextsPreferredWidth) {
    Ref<UIText> text = MakeText(root.Get(), 10.0f, 30.0f);
    text->set_font(DynamicFont(16).Get());
    text->set_horizontalOverflow(OndraEngine::HorizontalWrapMode::Overflow);
    text->set_text(S("A line that is wider than ten units").Get());
    auto fitter = text->get_gameObject()->AddComponent<OndraEngine::UI::ContentSizeFitter>();
    fitter->set_horizontalFit(OndraEngine::UI::ContentSizeFitter::FitMode::PreferredSize);
    OndraEngine::UI::LayoutRebuilder::MarkLayoutForRebuild(text->get_rectTransform().Get());
    OndraEngine::Canvas::ForceUpdateCanvases();
    const float preferred = text->get_preferredWidth();
    EXPECT_GT(preferred, 100.0f);
    EXPECT_FLOAT_EQ(text->get_rectTransform()->get_rect().width(), preferred);
    // Unconstrained vertically: the height stays.
    EXPECT_FLOAT_EQ(text->get_rectTransform()->get_rect().height(), 30.0f);
}

// A text keeps the layout root its string changes mark, and redraws from the graphic queue, across
// the changes that move them: after each change below (and a frame), a new string must be drawn
// and must reach the layout it belongs to now. The group's row takes the text's preferred width
// (a fitter on the row); without a valid group over it the text is its own root only with a
// controller of its own.
TEST_F(UITextTest, ANewStringReachesItsLayoutAfterEveryChangeOfTheLayoutsShape) {
    using OndraEngine::UI::ContentSizeFitter;
    using OndraEngine::UI::HorizontalLayoutGroup;
    Ref<GameObject> row = Child(root.Get(), "row", 10.0f, 30.0f);
    auto rowFitter = row->AddComponent<ContentSizeFitter>();
    rowFitter->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto addGroup = [&row] {
        auto group = row->AddComponent<HorizontalLayoutGroup>();
        group->set_childForceExpandWidth(false);
        return group;
    };
    Ref<HorizontalLayoutGroup> group = addGroup();
    Ref<GameObject> plain = Child(root.Get(), "plain", 10.0f, 30.0f);
    Ref<UIText> text = MakeText(plain->get_transform().Get(), 20.0f, 30.0f);
    text->set_font(DynamicFont(16).Get());
    text->set_horizontalOverflow(OndraEngine::HorizontalWrapMode::Overflow);
    text->set_text(S("first").Get());
    OndraEngine::Canvas::ForceUpdateCanvases();
    Ref<OndraEngine::RectTransform> rowRect = row->GetComponent<OndraEngine::RectTransform>();
    Ref<OndraEngine::RectTransform> textRect = text->get_rectTransform();
    Ref<ContentSizeFitter> textFitter;

    enum class Follows { Nothing, Row, Text };
    struct Step {
        const char* name;
        std::function<void()> change;
        Follows follows;
    };
    const Step steps[] = {
        {"a string under a plain parent", [] {}, Follows::Nothing},
        {"moved under the row's group", [&] { textRect->SetParent(rowRect.Get(), false); },
         Follows::Row},
        {"the group disabled", [&] { group->set_enabled(false); }, Follows::Nothing},
        {"the group enabled", [&] { group->set_enabled(true); }, Follows::Row},
        {"the row deactivated and activated",
         [&] {
             row->SetActive(false);
             row->SetActive(true);
         },
         Follows::Row},
        {"the group removed", [&] { OndraEngine::Object::DestroyImmediate(group.Get()); },
         Follows::Nothing},
        {"a group added", [&] { group = addGroup(); }, Follows::Row},
        {"the text disabled and enabled",
         [&] {
             text->set_enabled(false);
             text->set_enabled(true);
         },
         Follows::Row},
        {"moved back under the plain parent",
         [&] { textRect->SetParent(plain->get_transform().Get(), false); }, Follows::Nothing},
        {"a fitter added to the text",
         [&] {
             textFitter = text->get_gameObject()->AddComponent<ContentSizeFitter>();
             textFitter->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
         },
         Follows::Text},
        {"the text's fitter removed",
         [&] { OndraEngine::Object::DestroyImmediate(textFitter.Get()); }, Follows::Nothing},
    };
    std::string string = "x";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        OndraEngine::Canvas::ForceUpdateCanvases();
        const float rowBefore = rowRect->get_rect().width();
        const float textBefore = textRect->get_rect().width();
        string += " wider";
        text->set_text(S(string.c_str()).Get());
        OndraEngine::Canvas::ForceUpdateCanvases();
        // Drawn: the frame laid the new string out.
        ASSERT_TRUE(text->get_cachedTextGenerator()->m_LastString);
        EXPECT_EQ(ferrox::ToUtf8(text->get_cachedTextGenerator()->m_LastString.Get()), string);
        const float preferred = text->get_preferredWidth();
        ASSERT_GT(preferred, rowBefore);
        ASSERT_GT(preferred, textBefore);
        // What the layout owns follows the string; nothing else moves.
        if (step.follows != Follows::Text)
            EXPECT_FLOAT_EQ(rowRect->get_rect().width(),
                            step.follows == Follows::Row ? preferred : rowBefore);
        if (step.follows != Follows::Row)
            EXPECT_FLOAT_EQ(textRect->get_rect().width(),
                            step.follows == Follows::Text ? preferred : textBefore);
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
