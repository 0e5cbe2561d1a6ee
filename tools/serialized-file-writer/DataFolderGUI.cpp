#include "DataFolderGUI.h"

#include "BuiltinShaderTexts.h"
#include "DataFolderSkin.h"

#include "Core/BaseObject/Object.h"
#include "Fonts/Font.h"
#include "Fonts/FontsModule.h"
#include "GfxDevice/ShaderProperties.h"
#include "Persistence/SerializeUtility.h"
#include "Serialize/TransferFlags.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureFormat.h"
#include "Textures/TexturesModule.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <ios>
#include <iterator>

namespace data_folder_writer {

namespace {

constexpr int32_t kFontShaderID = 10101;
constexpr int32_t kClipShaderID = 9000;
constexpr int32_t kClipTextShaderID = 9001;
constexpr int32_t kSpriteShaderID = 10753;
constexpr int32_t kSpriteMaterialID = 10754;
constexpr int32_t kFontMaterialID = 10100;
constexpr int32_t kFontTextureID = 10103;
constexpr int kBoxSize = 16;
constexpr int kDefaultFontSize = 16;
constexpr int kFontTextureSize = 64;

void AddModule(DataFolderSpec& spec, const EngineModule* module) {
    if (std::find(spec.extraModules.begin(), spec.extraModules.end(), module) ==
        spec.extraModules.end())
        spec.extraModules.push_back(module);
}

// One program over position, colour and first texture coordinate for OpenGL ES 2.0 or 3.0. A
// clipped program also passes the GUI clip texture's coordinates (the eye-space position through
// "_GUIClipTextureMatrix") as xlv_CLIP and declares "_GUIClipTexture".
std::string BlendedProgram(bool es3, bool clip, const char* uniforms, const char* fragment) {
    const std::string in = es3 ? "in" : "attribute", out = es3 ? "out" : "varying",
                      fin = es3 ? "in" : "varying";
    std::string text = es3 ? "\"!!GLES3\n#version 300 es\n" : "\"!!GLES\n";
    text += "#ifdef VERTEX\n" + in + " vec4 _glesVertex;\n" + in + " vec4 _glesColor;\n" + in +
            " vec4 _glesMultiTexCoord0;\nuniform mat4 glstate_matrix_mvp;\n" + out +
            " lowp vec4 xlv_COLOR;\n" + out + " mediump vec2 xlv_TEXCOORD0;\n";
    if (clip)
        text += "uniform mat4 glstate_matrix_modelview0;\nuniform mat4 _GUIClipTextureMatrix;\n" +
                out + " mediump vec2 xlv_CLIP;\n";
    text += "void main() {\n    gl_Position = glstate_matrix_mvp * _glesVertex;\n    xlv_COLOR = "
            "_glesColor;\n    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n";
    if (clip)
        text += "    xlv_CLIP = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * "
                "_glesVertex)).xy;\n";
    text += "}\n#endif\n#ifdef FRAGMENT\nprecision mediump float;\nuniform sampler2D _MainTex;\n" +
            fin + " lowp vec4 xlv_COLOR;\n" + fin + " mediump vec2 xlv_TEXCOORD0;\n";
    if (clip)
        text += "uniform sampler2D _GUIClipTexture;\n" + fin + " mediump vec2 xlv_CLIP;\n";
    if (es3)
        text += "out mediump vec4 _glesFragData;\n#define gl_FragColor _glesFragData\n"
                "#define texture2D texture\n";
    text += std::string(uniforms) + fragment + "\n#endif\n\"";
    return text;
}

// A blended shader of one pass with programs for OpenGL ES 2.0 and 3.0; the GUI's (clip) are
// drawn whatever the depth buffer holds and cut to the GUI clip texture.
std::string BlendedShaderText(const char* name, const char* properties, const char* uniforms,
                              const char* fragment, bool clip = false) {
    std::string text = std::string("Shader \"") + name + "\" {\nProperties {\n" + properties +
                       "}\nSubShader {\nTags { \"Queue\" = \"Transparent\" }\nLighting Off\n"
                       "Blend SrcAlpha OneMinusSrcAlpha\nCull Off ZWrite Off Fog { Mode Off }\n" +
                       (clip ? "ZTest Always\n" : "") + "Pass {\nProgram \"vp\" {\n";
    for (bool es3 : {false, true})
        text += std::string("SubProgram \"") + (es3 ? "gles3 " : "gles ") +
                "\" {\nBind \"vertex\" Vertex\nBind \"color\" Color\nBind \"texcoord\" "
                "TexCoord0\n" +
                BlendedProgram(es3, clip, uniforms, fragment) + "\n}\n";
    text += "}\n}\n}\nFallback Off\n}\n";
    return text;
}

// Text: the vertex colour (times _Color) with the font texture's coverage as alpha.
std::string FontShaderText() {
    return BlendedShaderText(
        "GUI/Text Shader",
        "_MainTex (\"Font Texture\", 2D) = \"white\" {}\n_Color (\"Text Color\", Color) = (1, 1, "
        "1, 1)\n",
        "uniform lowp vec4 _Color;\n",
        "void main() {\n    gl_FragColor = vec4(xlv_COLOR.rgb * _Color.rgb, xlv_COLOR.a * _Color.a "
        "* texture2D(_MainTex, xlv_TEXCOORD0).a);\n}");
}

// The GUI's textures and boxes, tinted by the vertex colour, cut to the visible rectangle.
std::string ClipShaderText() {
    return BlendedShaderText("Hidden/Internal-GUITextureClip",
                             "_MainTex (\"Texture\", 2D) = \"white\" {}\n", "",
                             "void main() {\n    gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) "
                             "* xlv_COLOR;\n    gl_FragColor.a *= texture2D(_GUIClipTexture, "
                             "xlv_CLIP).a;\n}",
                             true);
}

// The GUI's text: the vertex colour with the font texture's coverage as alpha, cut to the
// visible rectangle.
std::string ClipTextShaderText() {
    return BlendedShaderText("Hidden/Internal-GUITextureClipText",
                             "_MainTex (\"Texture\", 2D) = \"white\" {}\n", "",
                             "void main() {\n    gl_FragColor = vec4(xlv_COLOR.rgb, xlv_COLOR.a * "
                             "texture2D(_MainTex, xlv_TEXCOORD0).a * texture2D(_GUIClipTexture, "
                             "xlv_CLIP).a);\n}",
                             true);
}

int PropertyID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

Shader* CreateShader(const DataFolderSpec::CreateObject& create, int32_t pathID, const char* name,
                     const std::string& text) {
    auto* shader = static_cast<Shader*>(create(pathID, Shader::kClassID));
    if (shader != nullptr)
        // The text only: the player parses it for its device (the writer has none).
        ReadObjectFromBytes(*shader, ShaderAssetBytes(name, text),
                            kTransferReadWriteFromSerializedFile);
    return shader;
}

struct FontMetrics {
    float lineSpacing = 0;
    float ascent = 0;
};

// The face's line spacing and ascent in pixels at the font's size; false when FreeType cannot
// open the data as a font.
bool MeasureFont(const std::vector<char>& data, FontMetrics& metrics) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    bool ok = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()),
                                 FT_Long(data.size()), 0, &face) == 0;
    if (ok && face->units_per_EM > 0) {
        const float scale = float(kDefaultFontSize) / float(face->units_per_EM);
        metrics.lineSpacing = float(face->height) * scale;
        metrics.ascent = float(face->ascender) * scale;
    } else {
        ok = false;
    }
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// False when the font is not made.
bool AddDefaultFont(const DataFolderSpec::CreateObject& create, Shader* fontShader,
                    const std::string& fontDataPath) {
    std::vector<char> data = ReadFile(fontDataPath);
    FontMetrics metrics;
    if (data.empty() || fontShader == nullptr || !MeasureFont(data, metrics))
        return false;
    auto* texture = static_cast<Texture2D*>(create(kFontTextureID, ClassID_Texture2D));
    auto* material =
        static_cast<Ondra::Material*>(create(kFontMaterialID, Ondra::Material::kClassID));
    auto* font = static_cast<Font*>(create(kBuiltinFontID, ClassID_Font));
    if (texture == nullptr || material == nullptr || font == nullptr)
        return false;
    // The font engine draws the characters into this texture and sizes it as it needs.
    texture->Reset();
    texture->SetName("Arial.ttf");
    if (texture->InitTexture(kFontTextureSize, kFontTextureSize, kTexFormatAlpha8, 0, 1))
        std::memset(texture->GetRawImageData(), 0, size_t(kFontTextureSize) * kFontTextureSize);
    material->SetName("Arial.ttf");
    material->SetShader(fontShader);
    material->GetSavedProperties().texEnvs[PropertyID("_MainTex")].texture = PPtr<Texture>(texture);
    material->GetSavedProperties().colors[PropertyID("_Color")] = ColorRGBAf(1, 1, 1, 1);
    font->SetName("Arial.ttf");
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(kDefaultFontSize);
    font->SetLineSpacingValue(metrics.lineSpacing);
    font->SetAscent(metrics.ascent);
    font->GetFontNames() = {"DejaVu Sans"};
    font->GetFontData() = std::move(data);
    font->SetMaterial(material);
    font->SetTexture(texture);
    return true;
}

// "GameSkin/box.png": a white box with rounded corners and a lighter rim, mostly opaque, for
// GUI backgrounds to tint (drawn with 6-texel borders).
void AddBoxTexture(const DataFolderSpec::CreateObject& create) {
    auto* texture = static_cast<Texture2D*>(create(kBuiltinBoxTextureID, ClassID_Texture2D));
    if (texture == nullptr)
        return;
    texture->Reset();
    texture->SetName("GameSkin/box.png");
    if (!texture->InitTexture(kBoxSize, kBoxSize, kTexFormatRGBA32, 0, 1))
        return;
    uint8_t* pixels = texture->GetRawImageData();
    const float centre = 0.5f * float(kBoxSize - 1), radius = 0.5f * float(kBoxSize) - 0.5f;
    for (int y = 0; y < kBoxSize; ++y)
        for (int x = 0; x < kBoxSize; ++x) {
            // Distance outside the inner square, so only the corners round off.
            const float dx = std::max(0.0f, std::fabs(float(x) - centre) - (radius - 4.0f));
            const float dy = std::max(0.0f, std::fabs(float(y) - centre) - (radius - 4.0f));
            const float d = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = pixels + (size_t(y) * kBoxSize + size_t(x)) * 4;
            const bool rim = d > 2.6f;
            p[0] = p[1] = p[2] = rim ? 255 : 200;
            p[3] = d > 4.0f ? 0 : (rim ? 255 : 210);
        }
}

} // namespace

std::string SpriteShaderText() {
    return BlendedShaderText(
        "Sprites/Default",
        "_MainTex (\"Sprite Texture\", 2D) = \"white\" {}\n_Color (\"Tint\", Color) = (1, 1, 1, "
        "1)\n",
        "uniform lowp vec4 _Color;\n",
        "void main() {\n    gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR * "
        "_Color;\n}");
}

void AddBuiltinGUIObjects(DataFolderSpec& spec, const std::string& fontDataPath) {
    for (const BuiltinShaderText& shader : BuiltinCameraShaderTexts())
        spec.builtinObjects.emplace_back(shader.localIdentifier, Shader::kClassID, shader.fileName,
                                         shader.text);
    AddModule(spec, &ShadersModule());
    AddModule(spec, &TexturesModule());
    AddModule(spec, &FontsModule());
    spec.builtinScenes.push_back([fontDataPath](const DataFolderSpec::CreateObject& create) {
        CreateShader(create, kClipShaderID, "Internal-GUITextureClip.shader", ClipShaderText());
        AddBoxTexture(create);
        CreateShader(create, kClipTextShaderID, "Internal-GUITextureClipText.shader",
                     ClipTextShaderText());
        if (Shader* sprite =
                CreateShader(create, kSpriteShaderID, "Sprites-Default.shader", SpriteShaderText()))
            if (auto* material = static_cast<Ondra::Material*>(
                    create(kSpriteMaterialID, Ondra::Material::kClassID))) {
                material->SetName("Sprites-Default.mat");
                material->SetShader(sprite);
                material->GetSavedProperties().colors[PropertyID("_Color")] =
                    ColorRGBAf(1, 1, 1, 1);
            }
        if (AddDefaultFont(create,
                           CreateShader(create, kFontShaderID, "Font.shader", FontShaderText()),
                           fontDataPath))
            AddBuiltinSkinScript(create);
    });
    spec.builtinObjects.push_back(BuiltinSkinObject());
}

} // namespace data_folder_writer
