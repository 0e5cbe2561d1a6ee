/*
 * Imitates the fixed-function pipeline by writing Metal shader text for the current device state.
 * MetalBuildFFKey condenses that state into a key, and MetalGetFFPrograms looks the key up in one
 * cache per stage and compiles what is missing. Both caches order keys by just the fields their
 * stage's text depends on, so a field newly read by a source function must also enter that stage's
 * comparison. The uniform structs in the text and the parameter tables come from the same member
 * lists, which keeps the offsets on both sides equal. Programs and tables live until
 * MetalClearFFCaches.
 */
#include "GfxDevice/Metal/MetalFixedFunction.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/Metal/GfxDeviceMetal.h"
#include "GfxDevice/Metal/GpuProgramMetal.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

namespace {

std::string Num(int value) {
    return std::to_string(value);
}

// Units below the count: generation mode, colour word, alpha word.
bool UnitsBelowCountLess(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) {
    // Both callers have already found the unit counts equal, so the count of `a` serves for both
    // keys. Settings left in units past the count do not split the cache.
    for (int i = 0; i < a.unitCount && i < 8; ++i) {
        const auto ka =
            std::make_tuple(uint32_t(a.texGen[i]), a.colorCombiners[i], a.alphaCombiners[i]);
        const auto kb =
            std::make_tuple(uint32_t(b.texGen[i]), b.colorCombiners[i], b.alphaCombiners[i]);
        if (ka != kb)
            return ka < kb;
    }
    return false;
}

// Leaves out the alpha test, which the vertex text never reads: changing the test from 0 to 5
// finds the same vertex program and needs just a new fragment program.
struct VertexLess {
    bool operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const {
        const auto ka = std::make_tuple(a.lightTypes, a.textureMatrixBits, a.cubeUnits, a.unitCount,
                                        a.lightCount, a.fogMode, a.flags);
        const auto kb = std::make_tuple(b.lightTypes, b.textureMatrixBits, b.cubeUnits, b.unitCount,
                                        b.lightCount, b.fogMode, b.flags);
        if (ka != kb)
            return ka < kb;
        return UnitsBelowCountLess(a, b);
    }
};

// Leaves out the lights, the texture matrix bits and the flags, which matter to the vertex stage
// alone. Texture generation still counts, through the unit comparison, because mode 2 changes the
// coordinate type and the sampling code.
struct FragmentLess {
    bool operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const {
        const auto ka = std::make_tuple(a.cubeUnits, a.unitCount, a.fogMode, a.alphaTest);
        const auto kb = std::make_tuple(b.cubeUnits, b.unitCount, b.fogMode, b.alphaTest);
        if (ka != kb)
            return ka < kb;
        return UnitsBelowCountLess(a, b);
    }
};

// Owns the programs. Map entries do not move when others are inserted, so the plain pointers given
// out stay valid until the caches are cleared.
struct Caches {
    std::map<FixedFunctionStateGLES, std::unique_ptr<GpuProgramMetal>, VertexLess> vertex;
    std::map<FixedFunctionStateGLES, std::unique_ptr<GpuProgramMetal>, FragmentLess> fragment;
    std::unique_ptr<GpuProgramParameters> vertexParams, fragmentParams;
};
Caches& FFCaches() {
    static Caches caches;
    return caches;
}

// The vertex layout: type, member, built-in name, offset.
struct Member {
    const char* type;
    std::string name;
    std::string builtin;
    // In bytes from the start of the struct. The shader text does not state it, so the list order
    // has to yield the same offset under Metal's layout rules.
    int offset;
    bool matrix;
};

// Matrices take 64 bytes and vectors 16: four matrices fill 0 to 255, eight texture matrices 256
// to 767, nine vectors 768 to 911 and 32 light vectors 912 to 1423. Inserting a member in the
// middle shifts the ones behind it.
std::vector<Member> VertexMembers() {
    std::vector<Member> m = {
        {"float4x4", "mvp", "glstate_matrix_mvp", 0, true},
        {"float4x4", "mv", "glstate_matrix_modelview0", 64, true},
        {"float4x4", "mv_invt", "glstate_matrix_invtrans_modelview0", 128, true},
        {"float4x4", "normalMatrix", "_glesNormalMatrix", 192, true},
    };
    for (int i = 0; i < 8; ++i)
        m.push_back({"float4x4", "matrix_texture" + Num(i), "glstate_matrix_texture" + Num(i),
                     256 + 64 * i, true});
    // A float4 even where fewer components are used, such as the shininess, so that a fixed step
    // of 16 holds for the whole list.
    const char* const vectors[][2] = {{"fogColor", "_glesFogColor"},
                                      {"fogParams", "_glesFogParams"},
                                      {"lightmodel_ambient", "glstate_lightmodel_ambient"},
                                      {"ff_color", "_glesFFColor"},
                                      {"mat_ambient", "_glesFrontMaterial.ambient"},
                                      {"mat_diffuse", "_glesFrontMaterial.diffuse"},
                                      {"mat_specular", "_glesFrontMaterial.specular"},
                                      {"mat_shininess", "_glesFrontMaterial.shininess"},
                                      {"mat_emission", "_glesFrontMaterial.emission"}};
    int offset = 768;
    for (const auto& v : vectors) {
        m.push_back({"float4", v[0], v[1], offset, false});
        offset += 16;
    }
    const char* const lights[][2] = {{"Diffuse", "ondra_LightColor"},
                                     {"Position", "ondra_LightPosition"},
                                     {"SpotDirection", "ondra_SpotDirection"},
                                     {"Atten", "ondra_LightAtten"}};
    // Grouped by property, not by light: the eight diffuse colours come first, then the eight
    // positions. light3SpotDirection is vector 16 + 3 of the block, at 912 + 19 * 16 = 1216.
    for (const auto& l : lights)
        for (int k = 0; k < 8; ++k) {
            m.push_back({"float4", "light" + Num(k) + l[0], l[1] + Num(k), offset, false});
            offset += 16;
        }
    return m;
}

// The fragment layout. Units 4 to 7 read their constant colours too: their members follow
// the alpha-test reference so that the first five keep their offsets.
std::vector<Member> FragmentMembers() {
    std::vector<Member> m;
    for (int i = 0; i < 4; ++i)
        m.push_back(
            {"float4", "textureEnvColor" + Num(i), "_glesTextureEnvColor" + Num(i), 16 * i, false});
    m.push_back({"float4", "alphaTestReference", "_glesAlphaTestReference", 64, false});
    // Unit 4 starts at 80, right after the reference at 64, and unit 7 ends the struct at 144.
    for (int i = 4; i < 8; ++i)
        m.push_back({"float4", "textureEnvColor" + Num(i), "_glesTextureEnvColor" + Num(i),
                     80 + 16 * (i - 4), false});
    return m;
}

// Writes types and names only; the compiler derives the offsets from the order, so the list must
// be sorted by offset and free of gaps.
std::string StructMembers(const std::vector<Member>& members) {
    std::string text;
    for (const Member& m : members)
        text += std::string("\t") + m.type + "\t" + m.name + ";\n";
    return text;
}

// Registers the members under their built-in names at the listed offsets, so values land where the
// compiled struct reads them. Matrices are 4x4, everything else has four components.
std::unique_ptr<GpuProgramParameters> MakeParameters(const char* name,
                                                     const std::vector<Member>& members) {
    auto params = std::make_unique<GpuProgramParameters>();
    const int cb = params->AddConstantBuffer(name, kMetalFFConstantSize, 0);
    for (const Member& m : members) {
        if (m.matrix)
            params->AddMatrixParam(m.offset, 0, m.builtin.c_str(), 4, 4, cb, nullptr);
        else
            params->AddVectorParam(m.offset, 0, 4, m.builtin.c_str(), cb, nullptr);
    }
    return params;
}

// Tests three flag bits at once: the lowest must be set, 0x20 and 0x40 clear. Flags 0x11 pass,
// 0x21 do not. When it holds, the vertex text has neither a colour input nor a vertexColor
// variable, so nothing written for such a key may mention them.
bool LightingWithoutColorMaterial(const FixedFunctionStateGLES& key) {
    return (key.flags & 0x61) == 1;
}

bool IsCube(const FixedFunctionStateGLES& key, int unit) {
    return (key.cubeUnits >> unit) & 1u;
}

// Used for the vertex output and the fragment input alike, because Metal matches the two structs
// by name and type. Mode 2 keeps four components, as the fragment stage divides by w.
std::string TexCoordMember(const FixedFunctionStateGLES& key, int unit) {
    if (key.texGen[unit] == 2)
        return "\tfloat4 texcoord" + Num(unit) + ";\n";
    if (IsCube(key, unit))
        return "\tfloat3 texcoord" + Num(unit) + ";\n";
    return "\tfloat2 texcoord" + Num(unit) + ";\n";
}

// Shared by both stages for the same reason as the texture coordinates.
const char kFogMembers[] = "    float4 fogColorPreMul;\n    float4 fogVar;\n";

// Combiner text.
enum Kind { kRGBA, kRGB, kAlpha };

const char* TypeOf(Kind kind) {
    return kind == kRGBA ? "float4" : kind == kRGB ? "float3" : "float";
}

// Builds one combiner operand. Operands 0 and 1 take colour or alpha, 2 and 3 the same subtracted
// from one: source 1 with operand 3 as kRGB becomes "(float4(1.0) - texture).aaa".
std::string Argument(int source, int operand, Kind kind, int unit) {
    std::string text = "(";
    if (operand == 2 || operand == 3)
        text += "float4(1.0) - ";
    switch (source) {
    case 0:
        text += "prev";
        break;
    case 1:
        // This variable exists only in units for which MetalFFUnitSamples is true, so the source
        // number here and the one tested there must agree.
        text += "texture";
        break;
    case 2:
        text += "mtl_u.textureEnvColor" + Num(unit);
        break;
    case 3:
        text += "mtl_i.v_color";
        break;
    default:
        // Substituting one keeps the generated text compilable.
        PrintConsole("Error: Unsupported combiner source %d\n", source);
        text += "float4(1.0)";
        break;
    }
    text += ")";
    if (operand > 3)
        return text;
    // A scalar result takes the alpha component whichever of the four operands is given.
    if (kind == kAlpha)
        return text + ".a";
    const bool alpha = operand == 1 || operand == 3;
    if (kind == kRGBA)
        return text + (alpha ? ".aaaa" : ".rgba");
    return text + (alpha ? ".aaa" : ".rgb");
}

// Turns a packed combiner word into one assignment. Operation 1 on texture and prev with shift 2,
// as kRGB, becomes "color.rgb = (texture).rgb * (prev).rgb * float(2.0);". Sums carry their own
// parentheses so that the factor scales the whole result.
std::string CombinerLine(int unit, uint32_t word, Kind kind) {
    TextureCombinerFields f;
    DecodeTextureCombiner(word, f, false);
    const std::string t = TypeOf(kind);
    auto a = [&](int i, Kind k) { return Argument(f.sources[i], f.modifiers[i], k, unit); };
    std::string e;
    switch (f.operation) {
    case 0:
        e = a(0, kind);
        break;
    case 1:
        e = a(0, kind) + " * " + a(1, kind);
        break;
    case 2:
        e = "(" + a(0, kind) + " + " + a(1, kind) + ")";
        break;
    case 3:
        // The bias lets the second argument darken as well as brighten: 0.25 + 0.5 leaves 0.25
        // unchanged.
        e = "(" + a(0, kind) + " + " + a(1, kind) + " - " + t + "(0.5)" + ")";
        break;
    case 4:
        e = "(" + a(0, kind) + " - " + a(1, kind) + ")";
        break;
    case 5:
        // The alpha of the third argument is the weight of the first: 1 gives the first argument,
        // 0 the second.
        e = "mix(" + a(1, kind) + ", " + a(0, kind) + ", " + a(2, kAlpha) + ")";
        break;
    case 6:
        // The dot product fills the colour while alpha comes from the first argument. Subtracting
        // 0.5 centres the inputs and 4 restores the scale: (1, 0.5, 0.5) with itself gives 0.25 *
        // 4 = 1.
        if (kind == kRGBA)
            e = t + "(float3(4.0 * dot(" + a(0, kRGB) + " - float3(0.5), " + a(1, kRGB) +
                " - float3(0.5))), " + a(0, kAlpha) + ")";
        else
            e = t + "(4.0* dot(" + a(0, kRGB) + " - float3(0.5), " + a(1, kRGB) +
                " - float3(0.5)))";
        break;
    case 7:
        // Differs from operation 6 for kRGBA, where the dot product also goes into alpha.
        e = t + "(4.0 * dot(" + a(0, kRGB) + " - float3(0.5), " + a(1, kRGB) + " - float3(0.5)))";
        break;
    case 8:
        e = "(" + a(0, kind) + " * " + a(2, kind) + " + " + a(1, kind) + ")";
        break;
    case 9:
        e = "(" + a(0, kind) + " * " + a(2, kind) + " - " + a(1, kind) + ")";
        break;
    default:
        // MetalFFUnitSamples ignores operations from 10 up, in line with this constant, which
        // reads no texture.
        LogMessage(FormatString("Error: Unknown combiner operation %d\n", f.operation), 0, "", 0,
                   kLogModeError);
        e = t + "(1.0)";
        break;
    }
    std::string line = "        color";
    line += kind == kRGBA ? "" : kind == kRGB ? ".rgb" : ".a";
    line += " = " + e;
    if (f.shift != 1)
        line += " * float(" + Num(f.shift) + ".0)";
    return line + ";\n";
}

// The prototypes let the bodies follow in a separate string. `direction` works on homogeneous
// points: with both w at 1 it is a plain difference, and a target with w 0 gives its own direction
// scaled by from.w.
const char kLightingFunctions[] =
    "float3 direction(float4 from, float4 to);\n"
    "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, "
    "MaterialParameters mat);\n"
    "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters "
    "mat);\n"
    "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
    "MaterialParameters mat);\n"
    "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
    "MaterialParameters mat);\n\n"
    "float3 direction(float4 from, float4 to)\n"
    "{\n"
    "\treturn (to.xyz * from.w - from.xyz * to.w);\n"
    "}\n\n";

// Writes the bodies for the prototypes above. The point and spot versions normalise with rsqrt
// after taking the squared distance, which the attenuation still needs: atten.z 0.25 at distance 2
// gives 1 / (1 + 1) = 0.5.
std::string LightingBodies(bool specular) {
    std::string t =
        "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, "
        "MaterialParameters mat)\n"
        "{\n"
        "\tfloat NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
        "\tfloat3 color = NdotL * mat.diffuse.rgb * light.diffuse.rgb;\n";
    // The half vector assumes a viewer along +z, which saves the eye position. Surfaces facing
    // away from the light get no highlight.
    if (specular)
        t += "\tif (NdotL > 0.0)\n"
             "\t{\n"
             "\t\tfloat3 h = normalize(dirToLight + float3(0,0,1));\n"
             "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
             "\t\tcolor += pow(HdotN, mat.shininess) * mat.specular.rgb * light.diffuse.rgb;\n"
             "\t}\n";
    // The spot factor is a clamped ramp over the cosine rho: with atten.x 0.5 and atten.y 4 it is
    // 0 up to 0.5 and reaches 1 at 0.75.
    t += "\treturn color;\n"
         "}\n\n"
         "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, "
         "MaterialParameters mat)\n"
         "{\n"
         "\tfloat3 dirToLight = light.position.xyz;\n"
         "\treturn clamp(computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n"
         "}\n\n"
         "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 "
         "eyeNormal, MaterialParameters mat)\n"
         "{\n"
         "\tfloat3 dirToLight = direction(eyePosition, light.position);\n"
         "\tfloat distSqr = dot(dirToLight, dirToLight);\n"
         "\tfloat att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
         "\tdirToLight *= rsqrt(distSqr);\n"
         "\treturn clamp(att * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n"
         "}\n\n"
         "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 "
         "eyeNormal, MaterialParameters mat)\n"
         "{\n"
         "\tfloat3 dirToLight = direction(eyePosition, light.position);\n"
         "\tfloat distSqr = dot(dirToLight, dirToLight);\n"
         "\tfloat att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
         "\tdirToLight *= rsqrt(distSqr);\n"
         "\tfloat rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
         "\tfloat spotAtt = clamp((rho - light.atten.x) * light.atten.y, 0.0, 1.0);\n"
         "\treturn clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, "
         "1.0);\n"
         "}\n\n";
    return t;
}

// Added by the functions that assemble a whole source, not by the stage functions, so the combined
// text holds it once.
const char kHeader[] = "#include <metal_stdlib>\nusing namespace metal;\n";

} // namespace

// Decides in one place whether a unit gets a vertex input, an interpolated coordinate and a sample
// call; the stages would not fit together if they judged this differently.
bool MetalFFUnitSamples(const FixedFunctionStateGLES& key, int unit) {
    if (unit < 0 || unit >= key.unitCount || unit >= 8)
        return false;
    for (uint32_t word : {key.colorCombiners[unit], key.alphaCombiners[unit]}) {
        TextureCombinerFields f;
        DecodeTextureCombiner(word, f, false);
        // Looks at all three sources, even those the operation does not use, so a unit can count
        // as sampling when its combiner line never mentions the texture.
        if (f.operation < 10 && (f.sources[0] == 1 || f.sources[1] == 1 || f.sources[2] == 1))
            return true;
    }
    return false;
}

// Reduces device state to what changes the shader text. States that draw alike should give equal
// keys, since a differing field that a cache compares costs another compile.
void MetalBuildFFKey(const GfxDeviceMetal& device, FixedFunctionStateGLES& key,
                     const ChannelAssigns& channels) {
    // Fields that are not set below stay zero, so light settings do not influence the key while
    // lighting is off.
    std::memset(static_cast<void*>(&key), 0, sizeof key);
    if (device.LightingEnabled()) {
        key.flags |= kFFLighting;
        key.lightCount = uint8_t(device.LightCount());
        bool allDirectional = true;
        for (int k = 0; k < device.LightCount(); ++k) {
            // Four bits for each light, light 0 lowest: types 1, 0, 2 give 0x201.
            // MetalFFVertexSource unpacks them the same way.
            key.lightTypes |= uint32_t(device.LightType(k) & 0xF) << (4 * k);
            allDirectional = allDirectional && device.LightType(k) == kLightTypeDirectional;
        }
        if (allDirectional)
            key.flags |= kFFAllLightsDirectional;
        if (device.SeparateSpecular())
            key.flags |= kFFSpecular;
        // Read only with lighting on; an unlit vertex passes its colour straight through.
        const int colorMaterial = device.ColorMaterial();
        if (colorMaterial == 1)
            key.flags |= kFFColorMaterialEmission;
        else if (colorMaterial == 2)
            key.flags |= kFFColorMaterialAmbientDiffuse;
        else if (colorMaterial != 0)
            LogMessage("Unsupported color material mode", 0, "", 0, kLogModeError);
    }
    key.unitCount = uint8_t(std::min(device.UnitCount(), 8));
    for (int i = 0; i < key.unitCount; ++i) {
        const MetalTextureUnit& u = device.Unit(i);
        if (u.dimension == 4)
            key.cubeUnits |= uint8_t(1u << i);
        key.colorCombiners[i] = u.colorCombiner;
        key.alphaCombiners[i] = u.alphaCombiner;
        // 255 and 0 both mean no generation here and share one key value.
        const int texGen = u.texGen == 255 ? 0 : u.texGen;
        key.texGen[i] = texGen;
        // Two bits for each unit: the lower asks for the texture matrix, the upper for the divide
        // by w. A projected unit 1 with an identity matrix and no generation sets just bit 3. The
        // vertex text consults the upper bit only where the lower one is set.
        if (!u.identity || texGen != 0)
            key.textureMatrixBits |= 1u << (2 * i);
        if (u.projected)
            key.textureMatrixBits |= 1u << (2 * i + 1);
    }
    key.fogMode = uint8_t(std::max(device.FogMode(), 0));
    const int alphaTest = device.AlphaTestFunction();
    // 8 and negative values join 0, as the fragment text has no test for any of them.
    key.alphaTest = uint8_t(alphaTest == 8 || alphaTest < 0 ? 0 : alphaTest);
    // Input 2 is the fixed-function colour, inputs 1..12 the fixed-function inputs.
    if (channels.channels[2] != kShaderChannelColor)
        key.flags |= kFFUniformColor;
    // One input fed from the normal channel is enough to declare the normal attribute.
    for (int input = 1; input <= 12; ++input)
        if (channels.channels[input] == kShaderChannelNormal)
            key.flags |= kFFNormals;
}

// Writes the vertex stage. Attribute numbers are handed out without gaps in the order position,
// colour, normal, coordinates of the sampling units: with colour, no normals and units 0 and 2
// sampling, colour is 1, texcoord0 is 2 and texcoord2 is 3. Whatever describes the vertex layout
// has to number them alike.
std::string MetalFFVertexSource(const FixedFunctionStateGLES& key) {
    const bool lighting = key.flags & kFFLighting;
    std::string t = "struct ffpMtlVProgInput\n{\n\tfloat4\tpos [[attribute(0)]];\n";
    int attribute = 1;
    const bool colorInput = !LightingWithoutColorMaterial(key) && !(key.flags & kFFUniformColor);
    if (colorInput)
        t += "\tfloat4 color [[attribute(" + Num(attribute++) + ")]];\n";
    if (key.flags & kFFNormals)
        t += "\tfloat3 normal [[attribute(" + Num(attribute++) + ")]];\n";
    for (int i = 0; i < key.unitCount; ++i)
        if (MetalFFUnitSamples(key, i))
            t += "\tfloat3 texcoord" + Num(i) + " [[attribute(" + Num(attribute++) + ")]];\n";
    t += "};\n";
    t += "struct ffpMtlVProgOutput\n{\n\tfloat4\tscreen_pos [[position]];\n\tfloat4\tv_color;\n";
    for (int i = 0; i < key.unitCount; ++i)
        if (MetalFFUnitSamples(key, i))
            t += TexCoordMember(key, i);
    if (key.fogMode)
        t += kFogMembers;
    t += "\tfloat\tpoint_sz [[point_size]];\n};\n\n";
    t += "struct LightSourceParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tposition;\n"
         "\tfloat4\tatten;\n\tfloat3\tspotDirection;\n};\n";
    t += "struct MaterialParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tspecular;\n"
         "\tfloat\tshininess;\n};\n\n";
    // Unlit programs carry no lighting functions, which keeps their text short to compile.
    if (lighting) {
        t += kLightingFunctions;
        t += LightingBodies(key.flags & kFFSpecular);
    }
    t += "struct ffpMtlVProgUniform\n{\n" + StructMembers(VertexMembers()) + "};\n";
    t += "vertex ffpMtlVProgOutput ffpMtlVProgMain(ffpMtlVProgInput mtl_i [[stage_in]], constant "
         "ffpMtlVProgUniform& mtl_u [[buffer(0)]])\n{\n\tffpMtlVProgOutput mtl_o;\n"
         "\tmtl_o.screen_pos = mtl_u.mvp * mtl_i.pos;\n\tmtl_o.point_sz = 1.0f;\n";
    // The eye-space position is computed only if something may read it: a point or spot light, or
    // texture generation 1 or 4. The light count is tested too, since without lights there is
    // nothing to shade.
    bool eyePosition = lighting && key.lightCount > 0 && !(key.flags & kFFAllLightsDirectional);
    for (int i = 0; i < key.unitCount; ++i)
        eyePosition = eyePosition || key.texGen[i] == 1 || key.texGen[i] == 4;
    if (eyePosition)
        t += "    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n";
    for (int i = 0; i < key.unitCount; ++i) {
        if (!MetalFFUnitSamples(key, i))
            continue;
        const std::string n = Num(i);
        // A cube coordinate is a direction, so w is 0 and the matrix's translation drops out.
        if (IsCube(key, i)) {
            t += "\tmtl_o.texcoord" + n + " = (mtl_u.matrix_texture" + n +
                 " * float4(mtl_i.texcoord" + n + ", 0)).xyz;\n";
            if (key.texGen[i] == 4)
                t += "\tmtl_o.texcoord" + n +
                     " = reflect(eyePosition.xyz * eyePosition.w, mtl_o.texcoord" + n + ");\n";
        } else if (key.texGen[i] == 1) {
            // Sphere mapping; the unit's coordinate input carries the normal. A reflection of (0,
            // 0, 1) becomes (0, 0, 2) after the addition, m is 1/4 and the result is the centre
            // (0.5, 0.5). The braces in the text let several units declare the same local names.
            t += "{\n    float3 n = float3(mtl_u.mv_invt * float4(mtl_i.texcoord" + n +
                 ", 0));\n"
                 "    float3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + "
                 "float3(0,0,1);\n"
                 "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n"
                 "    float2 texCoord = refl.xy * m + float2(0.5, 0.5);\n"
                 "    mtl_o.texcoord" +
                 n + " = (mtl_u.matrix_texture" + n + " * float4(texCoord, 0, 0)).xy;\n}\n";
        } else if (key.texGen[i] == 2) {
            // Passes all four components on; dividing here would make the interpolation across the
            // triangle wrong, so the fragment stage does it.
            t += "    mtl_o.texcoord" + n + " = mtl_u.matrix_texture" + n +
                 " * float4(mtl_i.texcoord" + n + ", 1);\n";
        } else if (key.textureMatrixBits >> (2 * i) & 1u) {
            // The variable carries the unit number because these lines share one scope. The divide
            // by w happens per vertex, unlike in mode 2.
            t += "    float4 tmpTexCoord" + n + " = mtl_u.matrix_texture" + n +
                 " * float4(mtl_i.texcoord" + n + ", 1);\n";
            t += "    mtl_o.texcoord" + n + " = tmpTexCoord" + n +
                 ((key.textureMatrixBits >> (2 * i + 1) & 1u) ? ".xy / tmpTexCoord" + n + ".w;\n"
                                                              : std::string(".xy;\n"));
        } else {
            t += "\tmtl_o.texcoord" + n + " = mtl_i.texcoord" + n + ".xy;\n";
        }
    }
    if (!LightingWithoutColorMaterial(key))
        t += (key.flags & kFFUniformColor) ? "\tfloat4 vertexColor = mtl_u.ff_color;\n"
                                           : "\tfloat4 vertexColor = mtl_i.color;\n";
    if (lighting) {
        // Colour material swaps the vertex colour in for a material term: one mode replaces the
        // emission, the other ambient and diffuse together.
        const std::string e =
            (key.flags & kFFColorMaterialEmission) ? "vertexColor" : "mtl_u.mat_emission";
        const std::string a =
            (key.flags & kFFColorMaterialAmbientDiffuse) ? "vertexColor" : "mtl_u.mat_ambient";
        const std::string d =
            (key.flags & kFFColorMaterialAmbientDiffuse) ? "vertexColor" : "mtl_u.mat_diffuse";
        // Emission and scene ambient form the base to which the lights add.
        t += "\tfloat3 color = " + e + ".rgb + " + a + ".rgb * mtl_u.lightmodel_ambient.rgb;\n";
        // Without normals the lights are skipped and only that base remains.
        if (key.lightCount > 0 && (key.flags & kFFNormals)) {
            t += "\tMaterialParameters mat;\n\tmat.diffuse = " + d +
                 ";\n\tmat.specular = mtl_u.mat_specular;\n\tmat.shininess = "
                 "mtl_u.mat_shininess.x;\n"
                 "\tfloat3 eyeNormal = normalize(mtl_u.normalMatrix * float4(mtl_i.normal, "
                 "0.0f)).xyz;\n";
            for (int k = 0; k < key.lightCount; ++k) {
                const std::string l = Num(k);
                t += "\tLightSourceParameters light" + l + ";\n";
                t += "\tlight" + l + ".diffuse = mtl_u.light" + l + "Diffuse;\n";
                t += "\tlight" + l + ".position = mtl_u.light" + l + "Position;\n";
                t += "\tlight" + l + ".spotDirection = mtl_u.light" + l + "SpotDirection.xyz;\n";
                t += "\tlight" + l + ".atten = mtl_u.light" + l + "Atten;\n";
                const int type = int(key.lightTypes >> (4 * k) & 0xF);
                // Type 0 is a spot light, 1 a directional one, anything else a point light. Only
                // the directional call does without eyePosition, which matches the condition that
                // declares it.
                if (type == 0)
                    t += "\tcolor += computeSpotLight(light" + l +
                         ", eyePosition, eyeNormal, mat);\n";
                else if (type == 1)
                    t += "\tcolor += computeDirLight(light" + l + ", eyeNormal, mat);\n";
                else
                    t += "\tcolor += computePointLight(light" + l +
                         ", eyePosition, eyeNormal, mat);\n";
            }
        }
        // Alpha is the diffuse alpha; the lights do not touch it.
        t += "    float alpha = " + d + ".a;\n    mtl_o.v_color = float4(color, alpha);\n";
    } else {
        t += "    mtl_o.v_color = vertexColor;\n";
    }
    // fogVar is the share of the surface colour that is kept, 1 meaning no fog. Modes 3 and 2 are
    // the squared and the plain exponential, mode 1 is linear: with z -0.01 and w 1, a depth of 50
    // gives 0.5.
    if (key.fogMode == 3)
        t += "\tfloat _patchFog = mtl_u.fogParams.x * mtl_o.screen_pos.z;\n"
             "\t_patchFog = _patchFog * _patchFog;\n"
             "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n";
    else if (key.fogMode == 2)
        t += "\tfloat _patchFog = mtl_u.fogParams.y * mtl_o.screen_pos.z;\n"
             "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n";
    else if (key.fogMode == 1)
        t += "\tmtl_o.fogVar = float4(clamp (mtl_u.fogParams.z * mtl_o.screen_pos.z + "
             "mtl_u.fogParams.w, 0.0, 1.0));\n";
    // Alpha is set to 1 before the multiplication, so the fog colour's alpha becomes 0 and the
    // fragment keeps its own alpha.
    if (key.fogMode)
        t += "\tmtl_o.fogVar.a = 1.0;\n"
             "\tmtl_o.fogColorPreMul = mtl_u.fogColor * (float4(1.0)-mtl_o.fogVar);\n";
    t += "\treturn mtl_o;\n};\n";
    return t;
}

// Writes the fragment stage: the units run in order as separate blocks that pass `color` along,
// then fog and the alpha test follow. Its input struct repeats the members of the vertex output
// except position and point size.
std::string MetalFFFragmentSource(const FixedFunctionStateGLES& key) {
    std::string t = "struct ffpMtlFShaderInput\n{\n\tfloat4 v_color;\n";
    for (int i = 0; i < key.unitCount; ++i)
        if (MetalFFUnitSamples(key, i))
            t += TexCoordMember(key, i);
    if (key.fogMode)
        t += kFogMembers;
    t += "};\n";
    t += "struct ffpMtlFShaderOutput\n{\n\tfloat4 fragData0 [[color(0)]];\n};\n";
    t += "struct ffpMtlFShaderUniform\n{\n" + StructMembers(FragmentMembers()) + "};\n";
    t += "fragment ffpMtlFShaderOutput ffpMtlFShaderMain(\n\tffpMtlFShaderInput mtl_i "
         "[[stage_in]],\n";
    // Declares a texture and sampler for each unit below the count, sampling or not, so the
    // binding index equals the unit number.
    for (int j = 0; j < key.unitCount; ++j) {
        const std::string n = Num(j);
        t += std::string("\t") + (IsCube(key, j) ? "texturecube<float>" : "texture2d<float>") +
             " tex" + n + " [[texture(" + n + ")]], sampler smp" + n + " [[sampler(" + n + ")]],\n";
    }
    t +=
        "\tconstant ffpMtlFShaderUniform& mtl_u [[buffer(0)]]\n)\n{\n\tffpMtlFShaderOutput mtl_o;\n"
        "    float4 color = mtl_i.v_color;\n";
    for (int j = 0; j < key.unitCount; ++j) {
        const std::string n = Num(j);
        t += "    {\n        /* Combiner " + n + " */\n";
        if (MetalFFUnitSamples(key, j)) {
            const bool cube = IsCube(key, j);
            // The divide is done per pixel, on the interpolated four-component coordinate.
            const bool projected = key.texGen[j] == 2 && !cube;
            if (projected)
                t += "\tfloat2 texCoord" + n + " = mtl_i.texcoord" + n + ".xy / mtl_i.texcoord" +
                     n + ".w;\n";
            t += "\t\tfloat4 texture = tex" + n + ".sample(smp" + n + ", " +
                 (projected ? "texCoord" : "mtl_i.texcoord") + n + "." + (cube ? "xyz" : "xy") +
                 ");\n";
        }
        // `prev` is a copy taken before the unit writes `color`. With separate colour and alpha
        // lines the second would otherwise read the first one's result. Unit 0 starts from the
        // vertex colour.
        t += std::string("\t\tfloat4 prev = ") + (j == 0 ? "mtl_i.v_color" : "color") +
             ";\n\t\t(void)prev;\n";
        // Equal words fit in a single four-component assignment; otherwise colour and alpha get a
        // line each.
        if (key.colorCombiners[j] == key.alphaCombiners[j]) {
            t += CombinerLine(j, key.colorCombiners[j], kRGBA);
        } else {
            t += CombinerLine(j, key.colorCombiners[j], kRGB);
            t += CombinerLine(j, key.alphaCombiners[j], kAlpha);
        }
        t += "    }\n";
    }
    if (key.fogMode)
        t += "\tcolor = color * mtl_i.fogVar + mtl_i.fogColorPreMul;\n";
    const int f = key.alphaTest;
    if (f != 0 && f != 8) {
        // Indexed by the test function and holding the opposite comparison, because the text
        // discards what fails: function 5 passes on greater, so its entry is " <= ".
        static const char* const kFailing[8] = {
            "", "", " >= ", " != ", " > ", " <= ", " == ", " < "};
        // Function 1 never passes, so the discard is written without a condition.
        if (f != 1)
            t += std::string("    if(color.a") + kFailing[f & 7] + "mtl_u.alphaTestReference.a)\n";
        t += "        discard_fragment();\n";
    }
    t += "\tmtl_o.fragData0 = color;\n\treturn mtl_o;\n};\n";
    return t;
}

std::string MetalFFProgramSource(const FixedFunctionStateGLES& key) {
    return std::string(kHeader) + "\n\n/* Vertex Program */\n\n" + MetalFFVertexSource(key) +
           "\n\n/* Fragment Shader */\n\n" + MetalFFFragmentSource(key);
}
std::string MetalFFVertexOnlySource(const FixedFunctionStateGLES& key) {
    return std::string(kHeader) + MetalFFVertexSource(key);
}
std::string MetalFFFragmentOnlySource(const FixedFunctionStateGLES& key) {
    return std::string(kHeader) + MetalFFFragmentSource(key);
}

// Finds or builds both stages. If neither is cached, one library is compiled for the two; if one
// is, just the other stage is compiled. The caches keep ownership of the returned programs. A null
// program would be stored as well, so its key would not be compiled again before the caches are
// cleared.
MetalFFPrograms MetalGetFFPrograms(const FixedFunctionStateGLES& key) {
    Caches& c = FFCaches();
    auto v = c.vertex.find(key);
    auto f = c.fragment.find(key);
    if (v == c.vertex.end() && f == c.fragment.end()) {
        MetalLibraryRef library = MetalCompileLibrary(MetalFFProgramSource(key));
        v = c.vertex
                .emplace(key, std::unique_ptr<GpuProgramMetal>(CreateGpuProgramMetalFromLibrary(
                                  kShaderVertex, library, "ffpMtlVProgMain")))
                .first;
        f = c.fragment
                .emplace(key, std::unique_ptr<GpuProgramMetal>(CreateGpuProgramMetalFromLibrary(
                                  kShaderFragment, library, "ffpMtlFShaderMain")))
                .first;
    } else if (f == c.fragment.end()) {
        f = c.fragment
                .emplace(key,
                         std::unique_ptr<GpuProgramMetal>(CreateGpuProgramMetalFromSource(
                             kShaderFragment, MetalFFFragmentOnlySource(key), "ffpMtlFShaderMain")))
                .first;
    } else if (v == c.vertex.end()) {
        v = c.vertex
                .emplace(key, std::unique_ptr<GpuProgramMetal>(CreateGpuProgramMetalFromSource(
                                  kShaderVertex, MetalFFVertexOnlySource(key), "ffpMtlVProgMain")))
                .first;
    }
    return {v->second.get(), f->second.get()};
}

// The layout does not depend on the key, so one table, built on first use, serves all vertex
// programs. The reference ends with MetalClearFFCaches.
const GpuProgramParameters& MetalFFVertexParameters() {
    Caches& c = FFCaches();
    if (!c.vertexParams)
        c.vertexParams = MakeParameters("ffpMtlVProgUniform", VertexMembers());
    return *c.vertexParams;
}

const GpuProgramParameters& MetalFFFragmentParameters() {
    Caches& c = FFCaches();
    if (!c.fragmentParams)
        c.fragmentParams = MakeParameters("ffpMtlFShaderUniform", FragmentMembers());
    return *c.fragmentParams;
}

// Programs and parameter references handed out earlier are invalid afterwards; later calls rebuild
// them on demand.
void MetalClearFFCaches() {
    Caches& c = FFCaches();
    c.vertex.clear();
    c.fragment.clear();
    c.vertexParams.reset();
    c.fragmentParams.reset();
}

// Counts the stages separately: a first key adds two, a second that differs only in its alpha test
// adds one.
int MetalCountFFPrograms() {
    return int(FFCaches().vertex.size() + FFCaches().fragment.size());
}
