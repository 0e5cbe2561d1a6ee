/*
 * Emulates the fixed-function pipeline on OpenGL ES by writing GLSL for a render state, then
 * compiling and linking it. BuildFixedFunctionState reduces the device inputs to a compact key;
 * GetFixedFunctionProgramGLES looks that key up in three static caches (vertex shaders, fragment
 * shaders, linked programs) and generates only what is absent. ApplyFixedFunctionProgramGLES then
 * binds the program and uploads its uniforms. Both generators must declare matching varyings, and
 * a key field that changes the generated text has to take part in the matching comparison, or two
 * different states would share one shader.
 */
#include "GfxDevice/GLES/FixedFunctionGLES.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

namespace {

// std::map treats two keys as the same entry when neither orders before the other, so these
// functors define what counts as the same shader. Fields a comparison skips keep the values of
// whichever key was inserted first.
struct VertexLess {
    bool operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const {
        return FixedFunctionVertexKeyLess(a, b);
    }
};
struct FragmentLess {
    bool operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const {
        return FixedFunctionFragmentKeyLess(a, b);
    }
};
struct ProgramLess {
    bool operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const {
        return FixedFunctionProgramKeyLess(a, b);
    }
};

// A function-local static is built on first use, so the initialisation order between source files
// does not matter. The values are GL shader names, stored whatever the compile gave, so a state is
// not compiled again after an error.
std::map<FixedFunctionStateGLES, unsigned, VertexLess>& VertexCache() {
    static std::map<FixedFunctionStateGLES, unsigned, VertexLess> cache;
    return cache;
}
std::map<FixedFunctionStateGLES, unsigned, FragmentLess>& FragmentCache() {
    static std::map<FixedFunctionStateGLES, unsigned, FragmentLess> cache;
    return cache;
}
// This cache owns the program objects. Adding other entries moves neither the map nodes nor the
// objects behind the unique_ptrs, so a raw pointer handed out stays valid until
// ClearFixedFunctionCaches.
std::map<FixedFunctionStateGLES, std::unique_ptr<FixedFunctionProgramGLES>, ProgramLess>&
ProgramCache() {
    static std::map<FixedFunctionStateGLES, std::unique_ptr<FixedFunctionProgramGLES>, ProgramLess>
        cache;
    return cache;
}

// Per-unit members in order: generation mode, colour word, alpha word.
bool UnitsLess(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) {
    // All eight units are compared, including those past unitCount. That works because the key's
    // constructor gives unused slots fixed values, so leftovers cannot split equal states into
    // separate entries.
    for (int i = 0; i < 8; ++i) {
        const auto ka = std::make_tuple(a.texGen[i], a.colorCombiners[i], a.alphaCombiners[i]);
        const auto kb = std::make_tuple(b.texGen[i], b.colorCombiners[i], b.alphaCombiners[i]);
        if (ka != kb)
            return ka < kb;
    }
    // Equal keys must give false, since std::map requires a strict ordering.
    return false;
}

// Gathers the non-array fields that the vertex generator reads. alphaTest is left out because it
// affects only the fragment text; the per-unit arrays are compared separately by UnitsLess.
auto VertexTuple(const FixedFunctionStateGLES& k) {
    return std::make_tuple(k.lightTypes, k.textureMatrixBits, k.cubeUnits, k.unitCount,
                           k.lightCount, k.fogMode, k.flags);
}

std::string N(int value) {
    return std::to_string(value);
}

// Spot and point lights need the eye-space position for direction and distance, and generation
// modes 1 and 4 need it for their reflection vector. Other states save the modelview uniform and
// one matrix multiplication per vertex.
bool EyePositionNeeded(const FixedFunctionStateGLES& key) {
    if ((key.flags & kFFLighting) != 0 && key.lightCount > 0 &&
        (key.flags & kFFAllLightsDirectional) == 0)
        return true;
    for (int i = 0; i < key.unitCount; ++i)
        if (key.texGen[i] == 1 || key.texGen[i] == 4)
            return true;
    return false;
}

// Only mode 1 transforms its normal by the inverse transpose modelview matrix, so this is asked
// separately from EyePositionNeeded, which is also true for mode 4.
bool SphereMapUsed(const FixedFunctionStateGLES& key) {
    for (int i = 0; i < key.unitCount; ++i)
        if (key.texGen[i] == 1)
            return true;
    return false;
}

// Selects which components of the shader variable color one statement writes, and with that the
// type its operands must have.
enum Part { kPartFull, kPartRGB, kPartAlpha };

const char* TypeOf(Part part) {
    return part == kPartFull ? "vec4" : part == kPartRGB ? "vec3" : "float";
}

// The names returned are variables or uniforms that the fragment generator declares ahead of the
// combiner statements. All are four-component, which is what lets Operand append a swizzle. An
// unsupported source becomes white, so the text remains valid GLSL.
std::string SourceText(int source, int unit) {
    switch (source) {
    case 0:
        return "prev";
    case 1:
        return "texture";
    case 2:
        return "_glesTextureEnvColor" + N(unit);
    case 3:
        return "v_color";
    default:
        PrintConsole("Error: Unsupported combiner source %d\n", source);
        return "vec4(1.0)";
    }
}

// Builds one operand as text: modifiers 2 and 3 invert the source, 1 and 3 replicate its alpha.
// For example source 1 with modifier 3 for the RGB part gives (vec4(1.0) - texture).aaa. For the
// alpha part the swizzle is .a whichever of the two channels the modifier selects, so 0 and 1 give
// the same text there.
std::string Operand(int source, int modifier, Part part, int unit) {
    std::string text = "(";
    if (modifier == 2 || modifier == 3)
        text += "vec4(1.0) - ";
    text += SourceText(source, unit);
    text += ")";
    if (part == kPartAlpha)
        return text + ".a";
    if (modifier >= 4)
        return text;
    const bool alpha = modifier == 1 || modifier == 3;
    if (part == kPartFull)
        return text + (alpha ? ".aaaa" : ".rgba");
    return text + (alpha ? ".aaa" : ".rgb");
}

struct CombinerFields {
    int op = 0; // 0..9 as in the expression table
    int srcA = 0, modA = 0, srcB = 0, modB = 0, srcC = 0, modC = 0;
    int scale = 1;
    bool twoOperand = true;
};

// Splits a combiner word: source and modifier of B in the low byte, of A in the third byte, the
// scale in the top byte; bit 15 chooses how the second byte is read. Example: 0x02010100 has bit
// 15 clear, so B is source 0 (prev), the operation is 1 (multiply), A is source 1 (texture) and
// the scale is 2.
CombinerFields DecodeCombiner(uint32_t word) {
    CombinerFields f;
    f.srcB = int(word & 3);
    f.modB = int((word >> 2) & 0x3F);
    f.srcA = int((word >> 16) & 3);
    f.modA = int((word >> 18) & 0x3F);
    f.scale = int(word >> 24);
    // With bit 15 set the second byte holds the third operand and a two-bit function instead of an
    // operation number. Example: 0x01018200 gives function 0, so operation 5 (mix) with source 2,
    // the constant colour, as the third operand.
    if ((word & 0x8000) != 0) {
        f.twoOperand = false;
        f.srcC = int((word >> 8) & 3);
        // Bits 11 and 12 become bits 1 and 2 of the modifier, and the lowest bit is forced on. An
        // odd modifier below 4 selects alpha, so the third operand acts as an alpha factor,
        // inverted when the modifier is 3.
        f.modC = int(((word >> 10) & 6) | 1);
        switch ((word >> 13) & 3) {
        case 1:
            f.op = 8;
            break;
        case 3:
            f.op = 9;
            break;
        case 2:
            ONDRA_LOG("Combiner function not supported by OpenGLES, defaulting to LERP!");
            f.op = 5;
            break;
        default:
            f.op = 5;
            break;
        }
    } else {
        f.op = int((word >> 8) & 0xFF);
        // The two-operand form has no third operand; the operation number with its lowest
        // bit cleared serves as its source and modifier.
        f.srcC = f.modC = f.op & ~1;
    }
    return f;
}

// Turns one word into an assignment to color. Example: 0x02010100 for the full part yields color =
// (texture).rgba * (prev).rgba * float(2.0).
std::string CombinerStatement(uint32_t word, Part part, int unit) {
    const CombinerFields f = DecodeCombiner(word);
    const char* y = TypeOf(part);
    const std::string a = Operand(f.srcA, f.modA, part, unit);
    const std::string b = Operand(f.srcB, f.modB, part, unit);
    std::string expression;
    switch (f.op) {
    case 0:
        expression = a;
        break;
    case 1:
        expression = a + " * " + b;
        break;
    case 2:
        // Sums and differences are wrapped in parentheses because the scale factor is appended
        // behind the expression; without them the scale would apply to the last term only.
        expression = "(" + a + " + " + b + ")";
        break;
    case 3:
        expression = "(" + a + " + " + b + " - " + y + "(0.5)" + ")";
        break;
    case 4:
        expression = "(" + a + " - " + b + ")";
        break;
    case 5:
        // The argument order makes the third operand the weight of A: mix(b, a, c) is b * (1 - c)
        // + a * c, so c = 0.25 takes a quarter of A. The weight is read as a single alpha value
        // whichever part is written.
        expression = "mix(" + b + ", " + a + ", " + Operand(f.srcC, f.modC, kPartAlpha, unit) + ")";
        break;
    case 6:
        // The operands are stored as 0 to 1 and re-centred around zero before the dot product; the
        // factor 4 restores the range. With A and B both (0.5, 0.5, 1.0) the dot is 0.25 and the
        // result 1. This form takes its fourth component from A's alpha, where operation 7 puts
        // the dot product in every component.
        expression = std::string(y) + "(vec3(4.0 * dot(" + Operand(f.srcA, f.modA, kPartRGB, unit) +
                     " - vec3(0.5), " + Operand(f.srcB, f.modB, kPartRGB, unit) +
                     " - vec3(0.5))), " + Operand(f.srcA, f.modA, kPartAlpha, unit) + ")";
        break;
    case 7:
        expression = std::string(y) + "(4.0 * dot(" + Operand(f.srcA, f.modA, kPartRGB, unit) +
                     " - vec3(0.5), " + Operand(f.srcB, f.modB, kPartRGB, unit) + " - vec3(0.5)))";
        break;
    case 8:
        expression = "(" + a + " * " + Operand(f.srcC, f.modC, part, unit) + " + " + b + ")";
        break;
    case 9:
        expression = "(" + a + " * " + Operand(f.srcC, f.modC, part, unit) + " - " + b + ")";
        break;
    default:
        PrintConsole("Error: Unsupported combiner operation %d\n", f.op);
        expression = std::string(y) + "(1.0)";
        break;
    }
    std::string statement = "        color";
    statement += part == kPartFull ? "" : part == kPartRGB ? ".rgb" : ".a";
    statement += " = " + expression;
    // A scale of 1 is left out to keep the shader text short.
    if (f.scale != 1)
        statement += " * float(" + N(f.scale) + ".0)";
    return statement + ";\n";
}

// A dot product in the colour word produces all four components, so the fragment generator uses
// this to write the unit with one full statement and to ignore the alpha word.
bool IsDot3(uint32_t word) {
    const CombinerFields f = DecodeCombiner(word);
    return f.twoOperand && (f.op == 6 || f.op == 7);
}

const char* FailingComparison(int function) {
    switch (function) {
    case 2:
        return ">="; // less
    case 3:
        return "!="; // equal
    case 4:
        return ">"; // less-equal
    case 5:
        return "<="; // greater
    case 6:
        return "=="; // not-equal
    case 7:
        return "<"; // greater-equal
    default:
        return nullptr;
    }
}

} // namespace

FixedFunctionStateGLES::FixedFunctionStateGLES() {
    // Fills the whole object, padding included, with one known pattern before the named fields are
    // zeroed. The combiner words and lightTypes stay at all ones, which gives unused units and
    // unlit states identical key contents. Members added to this type must tolerate being
    // overwritten bytewise.
    std::memset(static_cast<void*>(this), 0xFF, sizeof(*this));
    for (int32_t& mode : texGen)
        mode = 0;
    textureMatrixBits = 0;
    flags = 0;
    cubeUnits = 0;
    unitCount = 0;
    lightCount = 0;
    fogMode = 0;
    alphaTest = 0;
}

// Normalises the inputs so that states needing the same shader produce the same key: counts are
// clamped, unsupported modes fall back to 0, and data of disabled features is not copied. The
// reset on entry matters, because the caller may pass in a key that was used before.
void BuildFixedFunctionState(const FixedFunctionInputs& in, FixedFunctionStateGLES& out) {
    out = FixedFunctionStateGLES();
    out.unitCount = uint8_t(std::min(std::max(in.unitCount, 0), 8));
    for (int i = 0; i < out.unitCount; ++i) {
        const FixedFunctionInputs::Unit& unit = in.units[i];
        if (unit.dimension == 4)
            out.cubeUnits |= uint8_t(1u << i);
        out.colorCombiners[i] = unit.colorCombiner;
        out.alphaCombiners[i] = unit.alphaCombiner;
        out.texGen[i] = unit.texGen;
        // Each unit owns two bits: the even one says a texture matrix is applied, the odd one that
        // the result is divided by w. Unit 1 with a projective matrix sets bits 2 and 3, giving
        // 0x0C. Any generation mode also sets the matrix bit, because the shader code for modes 1
        // and 2 names the texture matrix without testing it.
        if (!unit.identity || unit.texGen > 0)
            out.textureMatrixBits |= 1u << (2 * i);
        if (unit.projective)
            out.textureMatrixBits |= 1u << (2 * i + 1);
    }
    if (in.lighting) {
        out.flags |= kFFLighting;
        if (in.specular)
            out.flags |= kFFSpecular;
        out.lightCount = uint8_t(std::clamp(in.lightCount, 0, 4));
        bool allDirectional = true;
        if (out.lightCount > 0) {
            // Clears the all-ones default before the types are packed four bits per light. Types
            // 1, 0 and 2 give 0x201: a directional light, then a spot light, then a point light.
            out.lightTypes = 0;
            for (int i = 0; i < out.lightCount; ++i) {
                out.lightTypes |= uint32_t(in.lightTypes[i] & 15) << (4 * i);
                allDirectional = allDirectional && in.lightTypes[i] == 1;
            }
        }
        // Also set when lighting is on with no lights at all; EyePositionNeeded checks lightCount
        // first, so that case needs no special treatment.
        if (allDirectional)
            out.flags |= kFFAllLightsDirectional;
        // Colour material matters only under lighting, since unlit shaders pass the vertex colour
        // straight through. An unknown mode is logged and then behaves like 0, with the material
        // uniforms used throughout.
        if (in.colorMaterial == 1)
            out.flags |= kFFColorMaterialEmission;
        else if (in.colorMaterial == 2)
            out.flags |= kFFColorMaterialAmbientDiffuse;
        else if (in.colorMaterial != 0)
            ONDRA_LOG("Unsupported color material mode");
    }
    if (!in.vertexColor)
        out.flags |= kFFUniformColor;
    if (in.primitive == 5)
        out.flags |= kFFPoints;
    // Modes outside 1 to 3 count as no fog, so the generators can test for a value above 0.
    out.fogMode = uint8_t(in.fogMode > 0 && in.fogMode <= 3 ? in.fogMode : 0);
    const int alpha = in.alphaFunc;
    // Stays 0 when the hardware has its own alpha test or when the function lies outside 1 to 7.
    // Such states then share a fragment shader without a discard.
    out.alphaTest =
        uint8_t(gGraphicsCaps.hasNativeAlphaTest || alpha <= 0 || alpha >= 8 ? 0 : alpha);
}

bool FixedFunctionVertexKeyLess(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) {
    if (VertexTuple(a) != VertexTuple(b))
        return VertexTuple(a) < VertexTuple(b);
    return UnitsLess(a, b);
}

// Lights, matrix bits and flags are left out because the fragment generator does not read them.
// States that differ only in lighting therefore share one fragment shader and differ only in their
// vertex shader and program.
bool FixedFunctionFragmentKeyLess(const FixedFunctionStateGLES& a,
                                  const FixedFunctionStateGLES& b) {
    const auto ka = std::make_tuple(a.cubeUnits, a.unitCount, a.fogMode, a.alphaTest);
    const auto kb = std::make_tuple(b.cubeUnits, b.unitCount, b.fogMode, b.alphaTest);
    if (ka != kb)
        return ka < kb;
    return UnitsLess(a, b);
}

// The vertex key already covers the units, cube bits and fog mode, so alphaTest is the only
// fragment field left to separate programs. A new field used by the fragment text alone has to be
// added here as well.
bool FixedFunctionProgramKeyLess(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) {
    if (FixedFunctionVertexKeyLess(a, b))
        return true;
    if (FixedFunctionVertexKeyLess(b, a))
        return false;
    return a.alphaTest < b.alphaTest;
}

// Assembles the vertex shader as text, declarations first and main last. Optional uniforms are
// declared under the same key conditions under which main uses them, so a change to one side needs
// the same change on the other.
std::string GenerateFixedFunctionVertexShaderGLES(const FixedFunctionStateGLES& key, int version) {
    const bool modern = version >= 300;
    const std::string A = modern ? "in " : "attribute ";
    const std::string V = modern ? "out " : "varying ";
    // With uniform buffers (OpenGL ES 3.0) the built-in matrices live in uniform blocks.
    const bool blocks = modern && gGraphicsCaps.hasUniformBuffers;
    // Members of a uniform block carry no uniform keyword of their own, so the prefix becomes
    // blank when blocks are used.
    const std::string P = blocks ? " " : "uniform ";
    const bool eye = EyePositionNeeded(key);
    const bool sphere = SphereMapUsed(key);
    const bool lighting = (key.flags & kFFLighting) != 0;
    std::string t;
    // GLSL requires the version directive before any other statement, so it has to be the first
    // text added.
    if (modern)
        t += "#version " + N(version) + " es\n";
    if (blocks)
        t += "uniform _ffTransform {\n";
    t += "    " + P + "highp mat4 glstate_matrix_mvp;\n";
    if (eye)
        t += "    " + P + "highp mat4 glstate_matrix_modelview0;\n";
    if (sphere)
        t += "    " + P + "highp mat4 glstate_matrix_invtrans_modelview0;\n";
    if (blocks)
        t += "};\n";
    t += A + "highp vec4 _glesVertex;\n";
    t += A + "mediump vec3 _glesNormal;\n";
    if ((key.flags & kFFUniformColor) != 0)
        t += "uniform lowp vec4 _glesFFColor;\n";
    else
        t += A + "lowp vec4 _glesColor;\n";
    t += V + "lowp vec4 v_color;\n";
    if (key.fogMode > 0) {
        t += "uniform highp vec4 _glesFogParams;\n";
        t += "uniform lowp vec4 _glesFogColor;\n";
        t += V + "lowp vec4 _glesFogColorPreMul;\n";
        t += V + "lowp vec4 _glesFogVar;\n";
    }
    bool anyMatrix = false;
    for (int i = 0; i < key.unitCount; ++i) {
        const bool matrix = (key.textureMatrixBits & (1u << (2 * i))) != 0;
        anyMatrix = anyMatrix || matrix;
        // Coordinates that go through a matrix are declared highp, as the multiplication needs the
        // precision; untransformed ones are passed on at mediump.
        t += A + (matrix ? "highp" : "mediump") + " vec4 _glesMultiTexCoord" + N(i) + ";\n";
        if ((key.cubeUnits & (1u << i)) != 0)
            t += V + "highp vec3 v_texCoord" + N(i) + ";\n";
        else if (key.texGen[i] == 2)
            t += V + "highp vec4 v_texGenObjCoord" + N(i) + ";\n";
        else
            t += V + "mediump vec2 v_texCoord" + N(i) + ";\n";
    }
    // The block is opened only when at least one unit has a matrix, because GLSL does not allow a
    // uniform block without members.
    if (anyMatrix) {
        if (blocks)
            t += "uniform _ffUVTransform {\n";
        for (int k = 0; k < key.unitCount; ++k)
            if ((key.textureMatrixBits & (1u << (2 * k))) != 0)
                t += "    " + P + "highp mat4 glstate_matrix_texture" + N(k) + ";\n";
        if (blocks)
            t += "};\n";
    }
    // The diffuse source is pasted into both computeLighting and main. It works in both places
    // because the function parameter and the local variable in main share the name vertexColor;
    // renaming one of them breaks the colour-material variant.
    const std::string D = (key.flags & kFFColorMaterialAmbientDiffuse) != 0
                              ? "vertexColor"
                              : "_glesFrontMaterial.diffuse";
    if (lighting) {
        t += "struct LightModelParameters {\n    vec4 ambient;\n};\n";
        t += "struct MaterialParameters {\n    vec4 emission;\n    vec4 ambient;\n    vec4 "
             "diffuse;\n    vec4 specular;\n    float shininess;\n};\n";
        t += "uniform LightModelParameters _glesLightModel;\n";
        t += "uniform MaterialParameters _glesFrontMaterial;\n";
        if (key.lightCount > 0) {
            t += "struct LightSourceParameters {\n    vec4 diffuse;\n    vec4 position;\n    vec3 "
                 "spotDirection;\n    vec4 atten;\n};\n";
            t += "uniform vec4 glstate_lightmodel_ambient;\n";
            // All four sets of light uniforms are declared whatever the light count is; main reads
            // only the first lightCount of them.
            for (int i = 0; i < 4; ++i) {
                t += "uniform vec4 ondra_LightColor" + N(i) + ";\n";
                t += "uniform vec4 ondra_LightPosition" + N(i) + ";\n";
                t += "uniform vec4 ondra_SpotDirection" + N(i) + ";\n";
                t += "uniform vec4 ondra_LightAtten" + N(i) + ";\n";
            }
            t += "uniform mat3 _glesNormalMatrix;\n";
            // Subtracts homogeneous points without dividing: with both w at 1 this is to minus
            // from, and with to.w at 0 the target counts as a direction and from's position drops
            // out.
            t += "\nvec3 direction(vec4 from, vec4 to)\n{\n    return (to.xyz * from.w - from.xyz "
                 "* to.w);\n}\n";
            t += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 "
                 "eyeNormal, vec4 vertexColor)\n{\n";
            t += "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
            t += "    vec3 color = NdotL * " + D + ".rgb * light.diffuse.rgb;\n";
            // The highlight is computed only where the surface faces the light, so NdotL of 0
            // gives none. The half vector uses a fixed view direction of (0, 0, 1) in eye space,
            // which avoids needing the vertex position for directional lights.
            if ((key.flags & kFFSpecular) != 0) {
                t += "    if (NdotL > 0.0)\n    {\n";
                t += "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n";
                t += "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n";
                t += "        color += pow(HdotN, _glesFrontMaterial.shininess) * "
                     "_glesFrontMaterial.specular.rgb * light.diffuse.rgb;\n";
                t += "    }\n";
            }
            t += "    return color;\n}\n";
            t += "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 "
                 "vertexColor)\n{\n    vec3 dirToLight = light.position.xyz;\n    return "
                 "clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, "
                 "1.0);\n}\n";
            // Shared start of the point and spot functions. The squared distance is taken before
            // the vector is normalised, since attenuation needs it: atten.z of 0.25 at distance 2
            // gives 1 / (1 + 0.25 * 4) = 0.5.
            const char* pointHead =
                "{\n    vec3 dirToLight = direction(eyePosition, light.position);\n    float "
                "distSqr = dot(dirToLight, dirToLight);\n    float att = 1.0 / (1.0 + "
                "light.atten.z * distSqr);\n    dirToLight *= inversesqrt(distSqr);\n";
            t += "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 "
                 "eyeNormal, vec4 vertexColor)\n";
            t += pointHead;
            t += "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, "
                 "vertexColor), 0.0, 1.0);\n}\n";
            t += "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 "
                 "eyeNormal, vec4 vertexColor)\n";
            t += pointHead;
            t += "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n";
            // atten.x is the cosine at which the cone fades to zero and atten.y the slope inside
            // it. With 0.5 and 2, a rho of 0.75 gives 0.5, and rho of 1 gives full strength; the
            // clamp removes values outside the cone.
            t += "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n";
            t += "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n";
            t += "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, "
                 "vertexColor), 0.0, 1.0);\n}\n";
        }
    }
    t += "\nvoid main()\n{\n";
    t += "    gl_Position = glstate_matrix_mvp * _glesVertex;\n";
    // OpenGL ES leaves the point size undefined unless the shader writes it, so point primitives
    // need their own variant.
    if ((key.flags & kFFPoints) != 0)
        t += "    gl_PointSize = 1.0;\n";
    if ((key.flags & kFFUniformColor) != 0)
        t += "    vec4 vertexColor = _glesFFColor;\n";
    else
        t += "    vec4 vertexColor = _glesColor;\n";
    if (eye)
        t += "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n";
    for (int i = 0; i < key.unitCount; ++i) {
        const std::string n = N(i);
        const std::string T = "glstate_matrix_texture" + n;
        const bool matrix = (key.textureMatrixBits & (1u << (2 * i))) != 0;
        if ((key.cubeUnits & (1u << i)) != 0) {
            // A cube unit without its matrix bit takes its coordinates as they are.
            if (matrix)
                t += "    v_texCoord" + n + " = vec3(" + T + " * _glesMultiTexCoord" + n + ");\n";
            else
                t += "    v_texCoord" + n + " = _glesMultiTexCoord" + n + ".xyz;\n";
            // Mode 4 takes the coordinate just written as the surface normal and replaces it with
            // the reflected eye vector, so this must follow the assignment above it.
            if (key.texGen[i] == 4) {
                t += "{\n    vec3 n = v_texCoord" + n + ".xyz;\n";
                t += "    v_texCoord" + n + " = reflect(eyePosition.xyz * eyePosition.w, n);\n}\n";
            }
        } else if (key.texGen[i] == 1) {
            // Sphere mapping: the texture coordinate stream is read as the normal. A reflection
            // pointing straight at the viewer, (0, 0, 1), becomes (0, 0, 2) after the addition, m
            // is 0.25, and the lookup lands on the centre of the map at (0.5, 0.5).
            t += "{\n    vec3 n = vec3(glstate_matrix_invtrans_modelview0 * _glesMultiTexCoord" +
                 n + ");\n";
            t += "    vec3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + "
                 "vec3(0,0,1);\n";
            t += "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n";
            t += "    vec2 texCoord = refl.xy * m + vec2(0.5, 0.5);\n";
            t += "    v_texCoord" + n + " = vec2(" + T + " * vec4(texCoord, 0,0));\n}\n";
        } else if (key.texGen[i] == 2) {
            // Passes all four components on, because the fragment shader divides by w for this
            // mode. The varying has its own name so that the fragment shader can declare a local
            // v_texCoord for the result.
            t +=
                "    v_texGenObjCoord" + n + " = (" + T + " * _glesMultiTexCoord" + n + ").xyzw;\n";
        } else if (matrix) {
            t +=
                "    vec4 tmpTexCoord" + n + " = (" + T + " * _glesMultiTexCoord" + n + ").xyzw;\n";
            // Here the division by w happens per vertex, and the quotient is interpolated. The
            // projective bit has an effect only together with the matrix bit.
            if ((key.textureMatrixBits & (1u << (2 * i + 1))) != 0)
                t +=
                    "    v_texCoord" + n + " = tmpTexCoord" + n + ".xy / tmpTexCoord" + n + ".w;\n";
            else
                t += "    v_texCoord" + n + " = tmpTexCoord" + n + ".xy;\n";
        } else {
            t += "    v_texCoord" + n + " = _glesMultiTexCoord" + n + ".xy;\n";
        }
    }
    // The fog factor is the share of the object's colour that remains. Modes 2 and 3 use exp2, a
    // power of two, so the density in _glesFogParams must be scaled for base 2; mode 1 is a
    // straight line from the z and w components. Setting the factor's alpha to 1 keeps fog from
    // changing the fragment's alpha.
    if (key.fogMode == 3) {
        t += "    float _patchFog = _glesFogParams.x * gl_Position.z;\n";
        t += "    _patchFog = _patchFog * _patchFog;\n";
        t += "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    } else if (key.fogMode == 2) {
        t += "    float _patchFog = _glesFogParams.y * gl_Position.z;\n";
        t += "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    } else if (key.fogMode == 1) {
        t += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, "
             "0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    }
    // The fog colour's share is computed per vertex, leaving one multiply and one add per
    // fragment. With a factor of 0.25 the result is a quarter object colour and three quarters fog
    // colour; the alpha share is 0.
    if (key.fogMode > 0)
        t += "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    if (lighting) {
        const std::string E = (key.flags & kFFColorMaterialEmission) != 0
                                  ? "vertexColor"
                                  : "_glesFrontMaterial.emission";
        const std::string Q = (key.flags & kFFColorMaterialAmbientDiffuse) != 0
                                  ? "vertexColor"
                                  : "_glesFrontMaterial.ambient";
        t += "    vec3 color        = " + E + ".rgb + " + Q +
             ".rgb * _glesLightModel.ambient.rgb;\n";
        if (key.lightCount > 0) {
            t += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            for (int i = 0; i < std::min<int>(key.lightCount, 4); ++i) {
                const std::string n = N(i);
                t += "    LightSourceParameters light" + n + ";\n";
                t += "    light" + n + ".diffuse = ondra_LightColor" + n + ";\n";
                t += "    light" + n + ".position = ondra_LightPosition" + n + ";\n";
                t += "    light" + n + ".spotDirection = ondra_SpotDirection" + n + ".xyz;\n";
                t += "    light" + n + ".atten = ondra_LightAtten" + n + ";\n";
                // Reads back the four bits packed by BuildFixedFunctionState: 0 is a spot light, 1
                // a directional light, and other values are treated as point lights.
                const uint32_t type = (key.lightTypes >> (4 * i)) & 15;
                if (type == 0)
                    t += "    color += computeSpotLight(light" + n +
                         ", eyePosition, eyeNormal, vertexColor);\n";
                else if (type == 1)
                    t += "    color += computeDirLight(light" + n + ", eyeNormal, vertexColor);\n";
                else
                    t += "    color += computePointLight(light" + n +
                         ", eyePosition, eyeNormal, vertexColor);\n";
            }
        }
        // Lights add only to the colour; alpha comes unchanged from the diffuse source.
        t += "    float alpha = " + D + ".a;\n";
        t += "    v_color = vec4(color, alpha);\n";
    } else {
        t += "    v_color = vertexColor;\n";
    }
    t += "}\n";
    return t;
}

// Writes the fragment shader: the varyings mirror those of the vertex generator, then each unit's
// combiner feeds the next through color, and fog and alpha test come last.
std::string GenerateFixedFunctionFragmentShaderGLES(const FixedFunctionStateGLES& key,
                                                    int version) {
    const bool modern = version >= 300;
    const std::string I = modern ? "in " : "varying ";
    const std::string output = modern ? "_glesFragColor" : "gl_FragColor";
    std::string t;
    if (modern)
        t += "#version " + N(version) + " es\n";
    t += I + "lowp vec4 v_color;\n";
    if (key.alphaTest != 0)
        t += "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode > 0) {
        t += I + "lowp vec4 _glesFogColorPreMul;\n";
        t += I + "lowp vec4 _glesFogVar;\n";
    }
    for (int i = 0; i < key.unitCount; ++i) {
        const std::string n = N(i);
        if ((key.cubeUnits & (1u << i)) != 0) {
            t += I + "highp vec3 v_texCoord" + n + ";\n";
            t += "uniform samplerCube u_sampler" + n + ";\n";
        } else {
            t += I +
                 (key.texGen[i] == 2 ? "highp vec4 v_texGenObjCoord" : "mediump vec2 v_texCoord") +
                 n + ";\n";
            t += "uniform sampler2D u_sampler" + n + ";\n";
        }
        t += "uniform lowp vec4 _glesTextureEnvColor" + n + ";\n";
    }
    if (modern)
        t += "out lowp vec4 _glesFragColor;\n";
    t += "\nvoid main()\n{\n    lowp vec4 color = v_color;\n";
    // Rebuilds v_texCoord from the four-component varying before the combiners run, so the
    // sampling code below is the same for these units. Dividing per fragment keeps projected
    // textures correct across a triangle.
    for (int i = 0; i < key.unitCount; ++i)
        if ((key.cubeUnits & (1u << i)) == 0 && key.texGen[i] == 2)
            t += "\thighp vec2 v_texCoord" + N(i) + " = v_texGenObjCoord" + N(i) +
                 ".xy / v_texGenObjCoord" + N(i) + ".w;\n";
    for (int i = 0; i < key.unitCount; ++i) {
        const std::string n = N(i);
        const bool cube = (key.cubeUnits & (1u << i)) != 0;
        // Each unit gets its own scope. It declares a variable called texture, which would
        // otherwise clash with the next unit's and, in the newer GLSL, hide the texture() function
        // that unit calls.
        t += "    {\n        /* Combiner " + n + " */\n";
        t += std::string("        lowp vec4 texture = ") +
             (modern ? "texture"
              : cube ? "textureCube"
                     : "texture2D") +
             "(u_sampler" + n + ", v_texCoord" + n + ");\n";
        // Copies the incoming colour first, because the RGB statement overwrites color before the
        // alpha statement runs; both must see the previous unit's result. The first unit starts
        // from the interpolated vertex colour.
        t += std::string("        lowp vec4 prev = ") + (i == 0 ? "v_color" : "color") + ";\n";
        const uint32_t colorWord = key.colorCombiners[i];
        const uint32_t alphaWord = key.alphaCombiners[i];
        if (colorWord == alphaWord || IsDot3(colorWord)) {
            t += CombinerStatement(colorWord, kPartFull, i);
        } else {
            t += CombinerStatement(colorWord, kPartRGB, i);
            t += CombinerStatement(alphaWord, kPartAlpha, i);
        }
        t += "    }\n";
    }
    if (key.fogMode > 0)
        t += "    " + output + " = color * _glesFogVar + _glesFogColorPreMul;\n";
    else
        t += "    " + output + " = color;\n";
    // Function 1 lets nothing pass, so the discard is unconditional. For 0, FailingComparison
    // returns null and no test is emitted.
    if (key.alphaTest == 1) {
        t += "        discard;\n";
    } else if (const char* failing = FailingComparison(key.alphaTest)) {
        // Tests color rather than the fogged output. Fog leaves alpha unchanged, so both would
        // give the same answer.
        t += std::string("    if (color.a ") + failing + "_glesAlphaTestReference)\n";
        t += "        discard;\n";
    }
    t += "}\n";
    return t;
}

// Links two compiled shaders and prepares the uniform data. The result is a new object that the
// caller owns and is never null; after a failed link its program field is left unset, which the
// other functions test as 0. The shaders stay owned by their caches and may be shared with other
// programs.
FixedFunctionProgramGLES* CreateFixedFunctionProgramGLES(unsigned vertexShader,
                                                         unsigned fragmentShader) {
    auto* object = new FixedFunctionProgramGLES();
    object->vertexShader = vertexShader;
    object->fragmentShader = fragmentShader;
    const unsigned program = gGL.glCreateProgram();
    // Attribute locations take effect at the next link, so they must be bound before
    // glLinkProgram. Slots beyond the device's attribute limit are skipped, as binding them would
    // raise a GL error.
    for (const GLESAttributeSlot& slot : kGLESAttributeSlots)
        if (slot.location >= 0 && slot.location < gGraphicsCaps.maxVertexAttributes)
            gGL.glBindAttribLocation(program, GLuint(slot.location), slot.name);
    gGL.glAttachShader(program, vertexShader);
    gGL.glAttachShader(program, fragmentShader);
    gGL.glLinkProgram(program);
    GLint linked = GL_FALSE;
    gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        PrintGLSLLog(program, true, "", nullptr);
        gGL.glDeleteProgram(program);
        return object;
    }
    object->program = program;
    // glUniform1i writes to the program in use, so the program has to be current before the
    // samplers are set.
    UseGLProgram(program);
    DiscoverProgramUniforms(program, object->params, false);
    // Ties sampler i to texture unit i. GL keeps uniform values with the program, so doing this
    // once is enough. Samplers that are absent or optimised away report -1 and are skipped.
    for (int i = 0; i < 8; ++i) {
        const std::string name = "u_sampler" + N(i);
        const GLint location = gGL.glGetUniformLocation(program, name.c_str());
        if (location >= 0)
            gGL.glUniform1i(location, i);
    }
    object->params.MakeReady();
    GfxDevice& device = GetRealGfxDevice();
    for (const ConstantBufferParameters& cb : object->params.GetConstantBuffers())
        device.RegisterConstantBuffer(cb.nameID, cb.size);
    object->cache.Allocate(UniformCacheSizeFor(object->params, -1, -1));
    return object;
}

// Returns the cached program for a state, creating the missing pieces on first use, which needs a
// current GL context. The version is not part of the key, so it must stay the same until the
// caches are cleared; otherwise shaders made for the earlier version are returned.
FixedFunctionProgramGLES* GetFixedFunctionProgramGLES(const FixedFunctionStateGLES& key,
                                                      int version) {
    auto& programs = ProgramCache();
    auto found = programs.find(key);
    if (found != programs.end())
        return found->second.get();
    auto& vertexCache = VertexCache();
    auto vertex = vertexCache.find(key);
    if (vertex == vertexCache.end()) {
        const unsigned shader = gGL.glCreateShader(GL_VERTEX_SHADER);
        CompileGLSLShader(shader, 0, GenerateFixedFunctionVertexShaderGLES(key, version));
        vertex = vertexCache.emplace(key, shader).first;
    }
    auto& fragmentCache = FragmentCache();
    auto fragment = fragmentCache.find(key);
    if (fragment == fragmentCache.end()) {
        const unsigned shader = gGL.glCreateShader(GL_FRAGMENT_SHADER);
        CompileGLSLShader(shader, 1, GenerateFixedFunctionFragmentShaderGLES(key, version));
        fragment = fragmentCache.emplace(key, shader).first;
    }
    FixedFunctionProgramGLES* program =
        CreateFixedFunctionProgramGLES(vertex->second, fragment->second);
    // Stored even when linking failed, so a bad state costs one attempt and one log message
    // instead of a new link on each lookup. The cache takes ownership of the raw pointer here.
    programs.emplace(key, std::unique_ptr<FixedFunctionProgramGLES>(program));
    return program;
}

void ApplyFixedFunctionProgramGLES(FixedFunctionProgramGLES& program) {
    UseGLProgram(program.program);
    ClearUniformBlockBindingsGLES();
    // A program that did not link has no uniforms to upload; name 0 has been bound above and
    // nothing more is done.
    if (program.program != 0)
        UploadProgramUniforms(program.cache, program.params, nullptr);
}

// Releases the GL objects and empties all three caches. Shaders may be deleted before the programs
// that use them, because GL keeps an attached shader alive until its program lets go of it.
void ClearFixedFunctionCaches() {
    // Without loaded GL entry points the names cannot be deleted, so only the bookkeeping is
    // dropped.
    const bool haveGL = gGL.glDeleteShader != nullptr;
    if (haveGL) {
        for (auto& entry : VertexCache())
            gGL.glDeleteShader(entry.second);
        for (auto& entry : FragmentCache())
            gGL.glDeleteShader(entry.second);
        for (auto& entry : ProgramCache())
            if (entry.second->program != 0) {
                // Drops the tracked binding before its program goes away. GL may give the same
                // number to a later program, which could then be mistaken for the one already
                // bound.
                if (GetBoundGLProgram() == int(entry.second->program))
                    InvalidateGLProgramBinding();
                gGL.glDeleteProgram(entry.second->program);
            }
    }
    VertexCache().clear();
    FragmentCache().clear();
    ProgramCache().clear();
}

// Counts cached entries, including those whose link failed.
int CountFixedFunctionPrograms() {
    return int(ProgramCache().size());
}

// Looks up the table indices of the built-in vectors used by the generated shaders and keeps them
// for later calls. A name that is not in the table gives -1.
FixedFunctionBuiltins& FixedFunctionBuiltinIndices() {
    static FixedFunctionBuiltins indices;
    static bool found = false;
    if (!found) {
        const auto find = [](const char* name) {
            int index = -1;
            return FindBuiltinVectorParam(name, index) ? index : -1;
        };
        indices.color = find("_glesFFColor");
        indices.matEmission = find("_glesFrontMaterial.emission");
        indices.matAmbient = find("_glesFrontMaterial.ambient");
        indices.matDiffuse = find("_glesFrontMaterial.diffuse");
        indices.matSpecular = find("_glesFrontMaterial.specular");
        indices.matShininess = find("_glesFrontMaterial.shininess");
        indices.alphaRef = find("_glesAlphaTestReference");
        indices.fogColor = find("_glesFogColor");
        indices.fogParams = find("_glesFogParams");
        for (int i = 0; i < 8; ++i)
            indices.texEnvColor[i] = find(("_glesTextureEnvColor" + N(i)).c_str());
        // The result counts as final only once _glesFFColor has been found. A call made before the
        // name tables are filled is therefore repeated next time instead of leaving -1 in place
        // for good.
        found = indices.color >= 0;
    }
    return indices;
}
