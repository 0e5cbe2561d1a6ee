/*
 * Generates the compose shader as one long text with two programs per combination of effect
 * keywords. The GLSL is written once in ES 2.0 form; string replacement derives the ES 3.0 form,
 * and #define lines put ahead of the fragment text switch its sections on. The first call to
 * either public function builds text and variant count together, and later calls read the stored
 * result. A new effect needs its #ifdef section, a choice in the table of groups and, if it
 * samples a texture, a name in the property list.
 */
#include "PostProcessing/PostProcessShaders.h"

#include <vector>

namespace PostProcessing {

namespace {

// The text ends up between the double quotes of a subprogram, together with the fragment text, so
// neither may contain a double quote.
constexpr const char* kVertex = R"(#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
)";

// The order of application: motion blur and chromatic aberration sample the frame, the blur
// replaces it, the depth of field mixes its blur in by the blur amount (or shows the amount),
// the bloom adds its light (only where the frame's alpha lets it, when masked), the ramp
// corrects each channel, the vignette darkens towards the corners.
constexpr const char* kFragment = R"(precision highp float;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 _MainTex_TexelSize;
// A cell of a packed texture (st: scale x, scale y, offset x, offset y), sampled half a texel
// inside its edges so that neighbouring cells never bleed in.
vec4 CellTap(sampler2D t, vec4 st, vec4 texel, vec2 local) {
    vec2 edge = 0.5 * texel.xy;
    return texture2D(t, clamp(local * st.xy + st.zw, st.zw + edge, st.zw + st.xy - edge));
}
vec4 Frame(vec2 local) {
    return CellTap(_MainTex, _MainTex_ST, _MainTex_TexelSize, local);
}
#ifdef MOTION_BLUR
uniform sampler2D _Velocity;
uniform float _BlurScale;
#endif
#ifdef CHROMATIC_ABERRATION
uniform float _ChromaticAberration;
#endif
#ifdef BLUR
uniform sampler2D _BlurTexture;
uniform vec4 _BlurTexture_ST;
uniform vec4 _BlurTexture_TexelSize;
#endif
#if defined(DEPTH_OF_FIELD) || defined(DEPTH_OF_FIELD_DEBUG)
uniform sampler2D _DoFBlurTexture;
uniform vec4 _DoFBlurTexture_ST;
uniform vec4 _DoFBlurTexture_TexelSize;
#endif
#ifdef BLOOM
uniform sampler2D _BloomTexture;
uniform vec4 _BloomTexture_ST;
uniform vec4 _BloomTexture_TexelSize;
#endif
#ifdef COLOR_CORRECTION
uniform sampler2D _ColorCorrectionTex;
float Ramp(float v, int channel) {
    vec4 t = texture2D(_ColorCorrectionTex, vec2((clamp(v, 0.0, 1.0) * 255.0 + 0.5) / 256.0, 0.5));
    return channel == 0 ? t.r : (channel == 1 ? t.g : t.b);
}
#endif
#ifdef VIGNETTING
uniform vec4 _VignetteColor;
#endif
void main() {
    vec2 l = xlv_TEXCOORD0;
#ifdef MOTION_BLUR
    vec2 v = (texture2D(_Velocity, l).rg - vec2(127.0 / 255.0, 0.5)) * _BlurScale;
    vec4 c = (Frame(l) + Frame(l - v * (1.0 / 3.0)) + Frame(l - v * (2.0 / 3.0)) + Frame(l - v)) * 0.25;
#else
    vec4 c = Frame(l);
#endif
#ifdef CHROMATIC_ABERRATION
    vec2 shift = (l - vec2(0.5)) * _ChromaticAberration;
    c.r = Frame(l + shift).r;
    c.b = Frame(l - shift).b;
#endif
#ifdef BLUR
    c.rgb = CellTap(_BlurTexture, _BlurTexture_ST, _BlurTexture_TexelSize, l).rgb;
#endif
#if defined(DEPTH_OF_FIELD) || defined(DEPTH_OF_FIELD_DEBUG)
    vec4 d = CellTap(_DoFBlurTexture, _DoFBlurTexture_ST, _DoFBlurTexture_TexelSize, l);
#ifdef DEPTH_OF_FIELD_DEBUG
    c.rgb = vec3(d.a);
#else
    c.rgb = mix(c.rgb, d.rgb, d.a);
#endif
#endif
#ifdef BLOOM
    vec3 b = CellTap(_BloomTexture, _BloomTexture_ST, _BloomTexture_TexelSize, l).rgb;
#ifdef BLOOM_ALPHA_MASK
    b *= c.a;
#endif
    c.rgb += b;
#endif
#ifdef COLOR_CORRECTION
    c.rgb = vec3(Ramp(c.r, 0), Ramp(c.g, 1), Ramp(c.b, 2));
#endif
#ifdef VIGNETTING
    vec2 f = (l - vec2(0.5)) * 2.0;
    float edge = clamp(dot(f, f) * 0.5, 0.0, 1.0);
    c.rgb = mix(c.rgb, vec3(1.0) - _VignetteColor.rgb, edge * (1.0 - _VignetteColor.a));
#endif
    gl_FragColor = c;
}
)";

// The search resumes behind the inserted text, so a replacement may contain what it replaces, as
// the precision line in FragmentES3 does. The searched string must not be empty, or the loop would
// never end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The OpenGL ES 3.0 form of the program texts above.
std::string VertexES3() {
    std::string text = kVertex;
    ReplaceAll(text, "attribute ", "in ");
    ReplaceAll(text, "varying ", "out ");
    return text;
}

std::string FragmentES3() {
    std::string text = kFragment;
    ReplaceAll(text, "varying ", "in ");
    ReplaceAll(text, "texture2D(", "texture(");
    ReplaceAll(text, "gl_FragColor", "_glesFragData");
    // ES 3.0 has no gl_FragColor, so the renamed output needs a declaration. The pattern must
    // match the first line of kFragment exactly, newline included; otherwise nothing is inserted
    // and the output stays undeclared.
    ReplaceAll(text, "precision highp float;\n",
               "precision highp float;\nout mediump vec4 _glesFragData;\n");
    return text;
}

// An empty choice adds neither keywords nor defines and stands for the effect being off.
struct Choice {
    std::vector<const char*> keywords; // the variant's keywords
    std::vector<const char*> defines;  // what the program text tests
};

std::string Build(int& count) {
    // Choices within a group exclude each other, while groups combine freely. The alpha mask thus
    // comes only together with bloom, and depth of field never together with its debug view. This
    // gives 3 * 2 * 3 * 2 * 2 * 2 * 2 = 288 variants.
    const std::vector<std::vector<Choice>> groups = {
        {{},
         {{"BLOOM_ENABLED"}, {"BLOOM"}},
         {{"BLOOM_ENABLED", "BLOOM_ALPHA_MASK_ON"}, {"BLOOM", "BLOOM_ALPHA_MASK"}}},
        {{}, {{"BLUR_ENABLED"}, {"BLUR"}}},
        {{},
         {{"DEPTH_OF_FIELD_ENABLED"}, {"DEPTH_OF_FIELD"}},
         {{"DEPTH_OF_FIELD_DEBUG_ENABLED"}, {"DEPTH_OF_FIELD_DEBUG"}}},
        {{}, {{"COLOR_CORRECTION_ENABLED"}, {"COLOR_CORRECTION"}}},
        {{}, {{"VIGNETTING_ENABLED"}, {"VIGNETTING"}}},
        {{}, {{"CHROMATIC_ABERRATION_ENABLED"}, {"CHROMATIC_ABERRATION"}}},
        {{}, {{"MOTION_BLUR_ENABLED"}, {"MOTION_BLUR"}}},
    };
    std::string text = std::string("Shader \"") + COMPOSE_SHADER + "\" {\n    Properties {\n";
    for (const char* texture : {"_MainTex", "_BloomTexture", "_BlurTexture", "_DoFBlurTexture",
                                "_ColorCorrectionTex", "_Velocity"})
        text += std::string("        ") + texture + " (\"" + texture + "\", 2D) = \"white\" {}\n";
    text += "    }\n"
            "    SubShader {\n"
            "        Pass {\n"
            "            ZTest Always Cull Off ZWrite Off\n"
            "            Fog { Mode Off }\n"
            "            Program \"vp\" {\n";
    const std::string vertexES3 = VertexES3();
    const std::string fragmentES3 = FragmentES3();
    // One index per group, counted like an odometer whose first digit runs fastest: {0,0,0,...},
    // {1,0,0,...}, {2,0,0,...}, {0,1,0,...}.
    std::vector<size_t> pick(groups.size(), 0);
    count = 0;
    for (;;) {
        std::string keywords, defines;
        for (size_t g = 0; g < groups.size(); ++g) {
            const Choice& c = groups[g][pick[g]];
            for (const char* k : c.keywords)
                keywords += std::string(" \"") + k + "\"";
            for (const char* d : c.defines)
                defines += std::string("#define ") + d + "\n";
        }
        for (bool es3 : {false, true}) {
            text += es3 ? "                SubProgram \"gles3 \" {\n"
                        : "                SubProgram \"gles \" {\n";
            // Only the first variant, with each group at its empty choice, has no keywords.
            if (!keywords.empty())
                text += "                    Keywords {" + keywords + " }\n";
            text += "                    Bind \"vertex\" Vertex\n"
                    "                    Bind \"texcoord\" TexCoord0\n";
            text += es3 ? "                    \"!!GLES3\n#version 300 es\n" + vertexES3
                        : "                    \"!!GLES\n" + std::string(kVertex);
            // The defines must precede the fragment text, whose #ifdef lines read them, and follow
            // the #version line, which has to come first in an ES 3.0 source.
            text += "#ifdef FRAGMENT\n" + defines + (es3 ? fragmentES3 : std::string(kFragment)) +
                    "#endif\n\"\n                }\n";
        }
        ++count;
        size_t g = 0;
        // A digit that reaches its group's size returns to 0 and carries into the next. After
        // {2,1,2,1,1,1,1} the carry runs through all groups, g equals groups.size() and the loop
        // ends.
        while (g < groups.size() && ++pick[g] == groups[g].size())
            pick[g++] = 0;
        if (g == groups.size())
            break;
    }
    text += "            }\n        }\n    }\n    Fallback Off\n}\n";
    return text;
}

// The member order matters: count is set to 0 first, then Build writes the real number through the
// reference while text is initialised. Declared the other way round, count would be reset to 0
// afterwards.
struct Built {
    int count = 0;
    std::string text = Build(count);
};

const Built& Get() {
    static const Built built;
    return built;
}

} // namespace

const std::string& ComposeShaderText() {
    return Get().text;
}

int ComposeShaderVariantCount() {
    return Get().count;
}

} // namespace PostProcessing
