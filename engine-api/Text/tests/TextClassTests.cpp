// The script classes of fonts and text layout end to end: the real "OndraEngine" image over the
// registered Font and TextGenerator bodies and the engine's fonts and text generator.
#include "../../../Runtime/Text/tests/TextTestSupport.h"

#include "Camera/CameraModule.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Fonts/FontsModule.h"
#include "Testing/LogCapture.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Text/TextGenerator.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/Text/Font.h"
#include "engine-api/Text/TextGenerator.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using OndraEngine::HorizontalWrapMode;
using OndraEngine::TextAnchor;
using OndraEngine::VerticalWrapMode;
using ScriptSettings = OndraEngine::TextGenerationSettings;

// Runs the call and returns the class and message of the script exception it raises, or an empty
// string if it raises none. One string comparison therefore fails for a missing exception, a wrong
// class or a wrong message. Other C++ exceptions pass through to the test framework.
std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

// Runs each test in a text world that also has the script bridge, with a manager that has loaded
// the script image. Messages logged while the bridge starts go to startLog, and those logged by
// the test itself go to log.
class TextClassTest : public TextWorldTest {
protected:
    // Runs once for the suite: the script runtime is started a single time and shared by the
    // tests, while the world and the manager are made anew for each.
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        // Static, so the image table outlives this function.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options = TextWorldTest::WorldOptions();
        options.modules.push_back(&FerroxModule());
        options.modules.push_back(&ScriptBindingsModule());
        options.modules.push_back(&TextBindingsModule());
        return options;
    }
    // The order matters: the world comes first, then the internal calls the script classes depend
    // on, and then the manager that loads the image and looks up its classes.
    void SetUp() override {
        TextWorldTest::SetUp();
        RegisterInternalCallsAndModules();
        {
            // This capture ends with the block, before the test's own capture starts, so start-up
            // messages cannot disturb the counts the tests make.
            EngineLogCapture quiet;
            manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
            manager->m_AssemblyNames = {"OndraEngine.dll"};
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            for (const CapturedLog& entry : quiet.Logs())
                startLog.push_back(entry.message);
        }
        log = std::make_unique<EngineLogCapture>();
    }
    // Undoes the set-up in reverse: the log capture ends, then the manager goes while the world it
    // was created in still exists.
    void TearDown() override {
        log.reset();
        DestroySingleObject(manager);
        TextWorldTest::TearDown();
    }

    static ferrox::Ref<OndraEngine::Font> Script(Font* font) {
        return OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(font));
    }
    static ScriptSettings Settings(OndraEngine::Font* font) {
        // Zero initialisation supplies the rest: size 0, normal style, wrapping, truncation and
        // all flags off. A static font therefore gives no warning unless a test sets a size, a
        // style or best fit.
        ScriptSettings s{};
        s.font = font;
        s.color = OndraEngine::Color(1, 1, 1, 1);
        s.lineSpacing = 1;
        s.scaleFactor = 1;
        s.textAnchor = TextAnchor::UpperLeft;
        s.generationExtents = OndraEngine::Vector2(200, 100);
        s.pivot = OndraEngine::Vector2(0, 1);
        return s;
    }
    // The same request for the native generator.
    static TextGenerationSettings Native(const ScriptSettings& s) {
        // The unqualified name is the engine's own settings type; the script one goes by the alias
        // ScriptSettings. The font is not copied here, as the native Populate takes it as a
        // separate argument.
        TextGenerationSettings n;
        // Fixed to white, which matches the colour Settings gives. A test that changes the colour
        // could not compare its vertices with a layout made from this.
        n.color = ColorRGBA32(255, 255, 255, 255);
        n.fontSize = s.fontSize;
        n.scaleFactor = s.scaleFactor;
        n.lineSpacing = s.lineSpacing;
        n.fontStyle = int32_t(s.fontStyle);
        n.richText = s.richText;
        n.resizeTextForBestFit = s.resizeTextForBestFit;
        n.resizeTextMinSize = s.resizeTextMinSize;
        n.resizeTextMaxSize = s.resizeTextMaxSize;
        n.verticalOverflow = int32_t(s.verticalOverflow);
        n.horizontalOverflow = int32_t(s.horizontalOverflow);
        n.updateBounds = s.updateBounds;
        n.textAnchor = int32_t(s.textAnchor);
        n.generationExtents = Vector2f(s.generationExtents.x, s.generationExtents.y);
        n.pivot = Vector2f(s.pivot.x, s.pivot.y);
        n.generateOutOfBounds = s.generateOutOfBounds;
        return n;
    }
    // Serves as a layout counter: with a static font and a non-zero size, each real layout logs
    // this warning once, while a request answered from the cache logs nothing.
    int Warnings() const {
        return log->Count("Font size and style overrides are only supported for dynamic fonts.");
    }

    std::unique_ptr<EngineLogCapture> log;
    std::vector<std::string> startLog;
    FerroxManager* manager = nullptr;
};

// The bridge's start-up finds every class and method of these modules it looks up.
TEST_F(TextClassTest, StartUpFindsTheCameraMeshAndTextClasses) {
    const char* ours[] = {"OndraEngine.Camera",     "OndraEngine.CharacterInfo",
                          "OndraEngine.Font",       "OndraEngine.TextGenerator",
                          "OndraEngine.BoneWeight", "OndraEngine.UIVertex",
                          "OndraEngine.UICharInfo", "OndraEngine.UILineInfo",
                          "OndraEngine.Mesh",       "OndraEngine.RenderTexture"};
    for (const std::string& line : startLog) {
        // Start-up may report other classes as not found; just the lines that name one of the
        // classes above fail the test.
        if (line.find("Unable to find") == std::string::npos)
            continue;
        for (const char* name : ours)
            EXPECT_EQ(line.find(name), std::string::npos) << line;
    }
}

TEST_F(TextClassTest, LayoutThroughTheBridgeEqualsTheNativeGenerator) {
    Font* font = NewGridFont();
    auto script = Script(font);
    const char* texts[] = {"",
                           "ab",
                           "Hello World",
                           "a\nbc",
                           "<b>rich</b> text",
                           "W W W W W W W W W W W W W W W W W W W W W W W W"};
    // Four settings against six texts give 24 cases: the default, a centred one, a narrow one with
    // rich text and an overflowing one. The index in the trace message follows this order.
    std::vector<ScriptSettings> table;
    table.push_back(Settings(script.Get()));
    ScriptSettings centred = Settings(script.Get());
    centred.textAnchor = TextAnchor::MiddleCenter;
    centred.pivot = OndraEngine::Vector2(0.5f, 0.5f);
    table.push_back(centred);
    ScriptSettings narrow = Settings(script.Get());
    // Small enough to force wrapping: four W glyphs of width 15 already take 60 of the 50 units
    // available.
    narrow.generationExtents = OndraEngine::Vector2(50, 30);
    narrow.richText = true;
    table.push_back(narrow);
    // Starts from the narrow box, so the text has to run past its limits in both directions.
    ScriptSettings overflow = narrow;
    overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
    overflow.verticalOverflow = VerticalWrapMode::Overflow;
    overflow.updateBounds = true;
    overflow.lineSpacing = 1.5f;
    table.push_back(overflow);
    for (const char* text : texts)
        for (std::size_t k = 0; k < table.size(); ++k) {
            SCOPED_TRACE(std::string(text) + " / settings " + std::to_string(k));
            // A new generator for each case, so no result can come from an earlier request.
            auto generator = OndraEngine::TextGenerator::New();
            const bool valid = generator->Populate(ferrox::NewString(text).Get(), table[k]);
            ::TextGenerator native;
            native.Populate(text, font, Native(table[k]));
            // These checks stop the test on a mismatch, because the comparisons below take their
            // sizes and loop bounds from the native counts.
            ASSERT_EQ(valid, native.Valid());
            ASSERT_EQ(generator->get_vertexCount(), native.VertexCount());
            ASSERT_EQ(generator->get_characterCount(), native.CharacterCount());
            ASSERT_EQ(generator->get_lineCount(), native.LineCount());
            EXPECT_EQ(generator->get_rectExtents().m_Width, native.RectWidth());
            EXPECT_EQ(generator->get_rectExtents().m_Height, native.RectHeight());
            auto verts = generator->get_verts();
            ASSERT_EQ(verts->get_Count(), native.VertexCount());
            // Compares raw bytes, so the script vertex must have exactly the native layout, and
            // floats must match to the bit. The backing array may be longer than the list; only
            // the counted part is compared.
            EXPECT_EQ(std::memcmp(verts->_items.begin(), native.Vertices().data(),
                                  sizeof(TextVertex) * std::size_t(native.VertexCount())),
                      0);
            // Characters are read through the array getter while vertices and lines use the cached
            // lists, so both routes are exercised.
            auto characters = generator->GetCharactersArray();
            ASSERT_EQ(characters.Length(), native.CharacterCount());
            EXPECT_EQ(std::memcmp(characters.begin(), native.Characters().data(),
                                  sizeof(UICharInfo) * std::size_t(native.CharacterCount())),
                      0);
            auto lines = generator->get_lines();
            ASSERT_EQ(lines->get_Count(), native.LineCount());
            for (int i = 0; i < native.LineCount(); ++i) {
                EXPECT_EQ((*lines)[i].startCharIdx, native.Lines()[std::size_t(i)].startCharIdx);
                EXPECT_EQ((*lines)[i].height, native.Lines()[std::size_t(i)].height);
            }
        }
}

// A static font cannot honour a size or best fit: the two warnings, a layout at size 0, and the
// caller's settings kept for the cache, so the same call again lays out nothing.
TEST_F(TextClassTest, UnchangedTextAndSettingsAreServedFromTheCache) {
    Font* font = NewGridFont();
    auto script = Script(font);
    auto generator = OndraEngine::TextGenerator::New();
    ScriptSettings s = Settings(script.Get());
    s.color.r = 0.5f;
    // A static font cannot use this size, which makes each layout log the warning that is counted
    // below.
    s.fontSize = 14;
    s.resizeTextForBestFit = true;
    auto text = ferrox::NewString("abc");
    EXPECT_TRUE(generator->Populate(text.Get(), s));
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(log->Count("BestFit is only suppoerted for dynamic fonts."), 1);
    // Three characters and the extra quad at the end make four quads of four vertices; the visible
    // count leaves that last quad out.
    EXPECT_EQ(generator->get_vertexCount(), 16);
    EXPECT_EQ(generator->get_characterCountVisible(), 3);
    // Equal text (another string object), generateOutOfBounds and sub-step colour changes.
    ScriptSettings same = s;
    same.generateOutOfBounds = true;
    same.color.r = 0.501f; // the same 8-bit step
    // Differs from 1 by about one float step, which the approximate comparison accepts.
    same.scaleFactor = 1.0000001f;
    EXPECT_TRUE(generator->Populate(ferrox::NewString("abc").Get(), same));
    // Still one warning, so the request above was answered without a layout.
    EXPECT_EQ(Warnings(), 1);
    // A changed setting, a changed text and Invalidate each lay out again.
    ScriptSettings other = s;
    // The calls below keep these settings, so each step changes one thing: first the anchor, then
    // the text, and at last nothing but the invalidation.
    other.textAnchor = TextAnchor::LowerRight;
    generator->Populate(text.Get(), other);
    EXPECT_EQ(Warnings(), 2);
    generator->Populate(ferrox::NewString("abd").Get(), other);
    EXPECT_EQ(Warnings(), 3);
    generator->Invalidate();
    generator->Populate(ferrox::NewString("abd").Get(), other);
    EXPECT_EQ(Warnings(), 4);
}

TEST_F(TextClassTest, ListsRefusedNullAndDisposedGeneratorsRaise) {
    Font* font = NewGridFont();
    auto script = Script(font);
    auto generator = OndraEngine::TextGenerator::New();
    EXPECT_EQ(generator->get_vertexCount(), 0);
    // No string has been laid out yet, so this returns 0 before it looks at the vertex count.
    EXPECT_EQ(generator->get_characterCountVisible(), 0);
    ASSERT_TRUE(generator->Populate(ferrox::NewString("ab").Get(), Settings(script.Get())));
    EXPECT_EQ(Raised([&] { generator->GetVertices(nullptr); }),
              "System.ArgumentException: The results list cannot be null");
    // A caller's list with a longer backing array keeps it; a shorter one is replaced.
    auto roomy = System::Collections::Generic::List<OndraEngine::UIVertex>::New(40);
    // Remembers the backing array itself, to show below that filling the list reused it and did
    // not allocate another.
    System::Array* before = roomy->_items.Get();
    generator->GetVertices(roomy.Get());
    // Two characters and the extra quad give 3 * 4 = 12 vertices, well within the capacity of 40.
    EXPECT_EQ(roomy->get_Count(), 12);
    EXPECT_EQ(roomy->_items.Get(), before);
    auto small = System::Collections::Generic::List<OndraEngine::UIVertex>::New(2);
    generator->GetVertices(small.Get());
    EXPECT_EQ(small->get_Count(), 12);
    // The capacity of 2 was too small, and the new backing array has exactly the 12 elements
    // needed.
    EXPECT_EQ(small->_items.Length(), 12);
    generator->Dispose();
    generator->Dispose(); // frees nothing twice
    EXPECT_EQ(Raised([&] { generator->get_vertexCount(); }),
              "System.NullReferenceException: GetRef");
    // The text must be new. Asking again for "ab" with the same settings would be answered from
    // the remembered result and would not reach the released generator.
    EXPECT_EQ(
        Raised([&] { generator->Populate(ferrox::NewString("x").Get(), Settings(script.Get())); }),
        "System.NullReferenceException: GetRef");
}

// The generator lays out at most 16382 characters: a longer text is cut there and says so.
TEST_F(TextClassTest, TextLongerThanTheGeneratorsLimitIsCutAndReported) {
    Font* font = NewGridFont();
    auto script = Script(font);
    ScriptSettings s = Settings(script.Get());
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    // 100 characters over the limit, 16482 in all.
    const std::string text(TextLayout::kMaxCharacters + 100, 'a');
    auto generator = OndraEngine::TextGenerator::New();
    // Cutting the text does not make the layout invalid.
    EXPECT_TRUE(generator->Populate(ferrox::NewString(text).Get(), s));
    EXPECT_EQ(log->Count("is longer than the 16382 the text generator lays out"), 1);
    // The bounds are 65532 and 65524 vertices, so the count must lie within two quads of the full
    // limit: the text was cut at the limit and not much earlier.
    EXPECT_LE(generator->get_vertexCount(), 4 * TextLayout::kMaxCharacters + 4);
    EXPECT_GT(generator->get_vertexCount(), 4 * (TextLayout::kMaxCharacters - 1));
}

TEST_F(TextClassTest, FontCharacterQueries) {
    Font* font = NewGridFont();
    // Assigns through the reference the native font returns, so the script query below has to read
    // these names from the native object.
    font->GetFontNames() = {"Grid", "Fallback"};
    auto script = Script(font);
    EXPECT_TRUE(script->HasCharacter(u'a'));
    EXPECT_FALSE(script->HasCharacter(u'\u263A'));
    EXPECT_FALSE(script->get_dynamic());
    EXPECT_EQ(script->get_fontSize(), 10);
    auto names = script->get_fontNames();
    ASSERT_EQ(names.Length(), 2);
    EXPECT_EQ(ferrox::ToUtf8(names[1].Get()), "Fallback");

    OndraEngine::CharacterInfo info{};
    // Size 0 asks for the font's own size, since this static font has no other.
    ASSERT_TRUE(script->GetCharacterInfo(u'W', &info, 0, OndraEngine::FontStyle::Normal));
    EXPECT_EQ(info.index, 'W');
    EXPECT_EQ(info.width, 15.0f);
    EXPECT_EQ(info.vert.m_XMin, 1.0f);
    // The height is negative, so the rectangle runs from its start towards smaller y values.
    EXPECT_EQ(info.vert.m_Height, -10.0f);
    EXPECT_FLOAT_EQ(info.uv.m_Width, 0.05f);
    EXPECT_FALSE(info.flipped);
    // A missing glyph: false and the record untouched.
    OndraEngine::CharacterInfo untouched = info;
    EXPECT_FALSE(script->GetCharacterInfo(u'\u263A', &info, 0, OndraEngine::FontStyle::Normal));
    // Comparing all bytes also catches a record that was partly written before the call gave up.
    EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);
    // A font object made directly has no engine font behind it, so the native call raises with an
    // empty message.
    EXPECT_EQ(Raised([] { ferrox::New<OndraEngine::Font>()->get_fontSize(); }),
              "System.NullReferenceException: ");
}

// Kept outside the test because the callback captures nothing; it has to be reset before use.
int s_Rebuilt = 0;

TEST_F(TextClassTest, RebuildingTheDynamicTextureCallsTheScriptCallback) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    auto script = Script(font);
    EXPECT_TRUE(script->get_dynamic());
    s_Rebuilt = 0;
    script->set_textureRebuildCallback(
        OndraEngine::Font::FontTextureRebuildCallback::Static([] { ++s_Rebuilt; }).Get());
    script->RequestCharactersInTexture(ferrox::NewString("abc").Get(), 16,
                                       OndraEngine::FontStyle::Normal);
    OndraEngine::CharacterInfo info{};
    EXPECT_TRUE(script->GetCharacterInfo(u'b', &info, 16, OndraEngine::FontStyle::Normal));
    EXPECT_EQ(info.size, 16);
    EXPECT_GT(info.width, 0.0f);
    // Three glyphs at size 16 fit into the existing texture, so no rebuild was needed.
    EXPECT_EQ(s_Rebuilt, 0);
    // Many large glyphs overflow the texture: it is rebuilt and the script hears of it.
    std::u16string many;
    // Codes 33 to 399 give 367 characters, which at size 90 need far more room than the first
    // request.
    for (char16_t c = 33; c < 400; ++c)
        many.push_back(c);
    const auto manyText = ferrox::NewStringUtf16(many);
    script->RequestCharactersInTexture(manyText.Get(), 90, OndraEngine::FontStyle::Normal);
    // One request may rebuild the texture more than once, so the exact number is left open.
    EXPECT_GE(s_Rebuilt, 1);
    // Without a callback the engine's call does nothing.
    const int before = s_Rebuilt;
    script->set_textureRebuildCallback(nullptr);
    // A new size and style asks for glyphs the texture does not hold yet, which gives the engine a
    // reason to rebuild while no callback is set.
    script->RequestCharactersInTexture(manyText.Get(), 120, OndraEngine::FontStyle::Bold);
    EXPECT_EQ(s_Rebuilt, before);
}

} // namespace TARNWICK_TEST_UNIT
