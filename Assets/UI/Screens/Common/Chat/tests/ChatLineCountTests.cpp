// A chat row's wrapped line count, measured with the engine's text generator in DejaVu Sans,
// against Pango's line count for the same ASCII paragraph at the same font, size and width; the
// mini chat entry cut to its label's one line with the same measure.
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Fonts/Font.h"
#include "Fonts/FontsModule.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Text/TextModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include "UI/Screens/Common/Chat/ChatItems.h"
#include "UI/Screens/MainBar/Chat/MiniChatViews.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/ScriptableObject.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <pango/pangoft2.h>

#include <fstream>
#include <iterator>
#include <string>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"ChatLineCountTests",
                                          [](ferrox::Image& image) {
                                              // The mini chat entry's label.
                                              RegisterWidgetKitClasses(image);
                                          },
                                          nullptr,
                                          {&CameraBindingsModule(), &FontsModule(),
                                           &TexturesModule(), &TextureBindingsModule(),
                                           &TextModule(), &TextBindingsModule()}};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing {
namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A dynamic DejaVu Sans font at `size` pixels, with the face's own line metrics.
ferrox::Ref<OndraEngine::Font> DejaVuFont(int size) {
    float lineSpacing = 0.0f, ascent = 0.0f;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, kDejaVu, 0, &face) == 0 && face->units_per_EM > 0) {
            const float scale = float(size) / float(face->units_per_EM);
            lineSpacing = float(face->height) * scale;
            ascent = float(face->ascender) * scale;
        }
        if (face != nullptr)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    auto* font = static_cast<Font*>(
        CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(size);
    font->SetLineSpacingValue(lineSpacing);
    font->SetAscent(ascent);
    std::ifstream in(kDejaVu, std::ios::binary);
    font->GetFontData().assign(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
    font->GetFontNames() = {"DejaVu Sans"};
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    font->SetTexture(texture);
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    return OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(font));
}

// Pango's lines for the paragraph wrapped at word boundaries within `width` pixels.
int PangoLines(const std::string& text, int size, int width) {
    PangoFontMap* map = pango_ft2_font_map_new();
    pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(map), 72, 72);
    PangoContext* context = pango_font_map_create_context(map);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    const int lines = pango_layout_get_line_count(layout);
    pango_font_description_free(description);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(map);
    return lines;
}

// Fontconfig keeps its configuration for the whole process. It is never finalised here: Pango
// starts a thread of its own that loads the configuration, and finalising while that thread may
// still hold its caches aborts inside fontconfig.
class ChatLineCountTest : public EngineApiTest {};

TEST_F(ChatLineCountTest, AsciiParagraphsWrapToPangosLineCount) {
    const char* paragraphs[] = {
        "hi",
        "Meet at the harbour at nine, bring the keycards and the second radio.",
        "The convoy leaves the north gate tonight; two cars, four agents, one package that "
        "must not be opened before the border. Report every checkpoint on the alliance channel.",
        "Short words go on and on and on and on and on and on and on and on and on and on.",
        "Long ones stretch: reconnaissance, counterintelligence, extraordinarily, "
        "telecommunications, authentication, misunderstanding.",
    };
    const int sizes[] = {20, 26};
    const int widths[] = {300, 520};
    int wrapped = 0;
    for (int size : sizes) {
        const ferrox::Ref<OndraEngine::Font> font = DejaVuFont(size);
        ASSERT_TRUE(font);
        for (int width : widths)
            for (const char* text : paragraphs) {
                const int lines = CountChatLines(font.Get(), S(text).Get(), width, size, 0);
                EXPECT_EQ(lines, PangoLines(text, size, width))
                    << "size " << size << ", width " << width << ": " << text;
                wrapped += lines > 2 ? 1 : 0;
            }
    }
    // The font measured: the long paragraphs take several lines.
    EXPECT_GE(wrapped, 4);
}

// The mini chat entry keeps the longest start that fits its label's one line with "..." after it;
// an entry that fits is left whole.
TEST_F(ChatLineCountTest, AMiniChatEntryTooLongForItsLineEndsInAnEllipsis) {
    constexpr int size = 20, width = 300;
    const ferrox::Ref<OndraEngine::Font> font = DejaVuFont(size);
    ASSERT_TRUE(font);
    auto go = OndraEngine::GameObject::New(S("Entry").Get());
    ferrox::Ref<UILabel> label = go->AddComponent<UILabel>();
    label->set_trueTypeFont(font);
    label->set_fontSize(size);
    label->set_width(width);
    const auto lines = [&](const std::string& text) {
        return CountChatLines(font.Get(), S(text.c_str()).Get(), width, size, 0);
    };

    const std::string whole =
        "[fde198]Bob:[-] Meet at the harbour at nine, bring the keycards and the second radio.";
    ASSERT_GT(lines(whole), 1);
    const std::string cut =
        Text(UIIoC::Game::Chat::FitToOneLine(label.Get(), S(whole.c_str()).Get()));
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    const std::string kept = cut.substr(0, cut.size() - 3);
    EXPECT_EQ(whole.rfind(kept, 0), 0u) << cut;
    EXPECT_EQ(lines(cut), 1) << cut;
    EXPECT_GT(lines(whole.substr(0, kept.size() + 1) + "..."), 1) << "one more character fits";

    const std::string fits = "[fde198]Bob:[-] hi";
    EXPECT_EQ(Text(UIIoC::Game::Chat::FitToOneLine(label.Get(), S(fits.c_str()).Get())), fits);
    OndraEngine::Object::DestroyImmediate(go.Get());
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing
