/*
 * Translates built-in shader parameter names to slot numbers and back, fills the device's light
 * slots, and passes render state to the current device. The name lists are in slot order; they are
 * copied once into tables sorted by name, which the Find functions search, while the name getters
 * index the ordered lists directly. SetupVertexLight reads the view matrix from the same parameter
 * values it writes to, so that matrix must be set first. The GraphicsHelper methods either hand
 * unresolved property references to a recording device or resolve them against the property sheet
 * and apply them at once.
 */
#include "GfxDevice/BuiltinShaderParams.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds the vector names in slot order: a name's position in the result is the index the lookups
// return. Inserting, removing or moving an entry shifts every later slot, so the order must stay
// in step with the kShaderVec constants. The lights fill 0 to 31, the middle block 32 to 78, the
// clip planes 79 to 84, the texel sizes block 85 to 101, the environment colors 102 to 109 and the
// tail 110 to 117.
std::vector<std::string> MakeVectorNames() {
    std::vector<std::string> names;
    const char* const lightPrefixes[] = {"ondra_LightColor", "ondra_LightPosition",
                                         "ondra_SpotDirection", "ondra_LightAtten"};
    // Eight consecutive slots per prefix, so a light's slot is the first slot of its group plus
    // the light number. SetupVertexLight and the aliases in BuildTables depend on this. The suffix
    // is a single character, which limits such a loop to ten entries.
    for (const char* prefix : lightPrefixes)
        for (int i = 0; i < 8; ++i)
            names.push_back(std::string(prefix) + char('0' + i));
    const char* const middle[] = {"glstate_lightmodel_ambient",
                                  "_WorldSpaceLightPos0",
                                  "_LightColor0",
                                  "_WorldSpaceCameraPos",
                                  "_ProjectionParams",
                                  "_ScreenParams",
                                  "_ZBufferParams",
                                  "_LightPositionRange",
                                  "ondra_Ambient",
                                  "ondra_LightmapFade",
                                  "_ShadowOffsets0",
                                  "_ShadowOffsets1",
                                  "_ShadowOffsets2",
                                  "_ShadowOffsets3",
                                  "_LightShadowData",
                                  "ondra_LightShadowBias",
                                  "_LightSplitsNear",
                                  "_LightSplitsFar",
                                  "ondra_ShadowSplitSpheres0",
                                  "ondra_ShadowSplitSpheres1",
                                  "ondra_ShadowSplitSpheres2",
                                  "ondra_ShadowSplitSpheres3",
                                  "ondra_ShadowSplitSqRadii",
                                  "ondra_ShadowFadeCenterAndType",
                                  "ondra_SHAr",
                                  "ondra_SHAg",
                                  "ondra_SHAb",
                                  "ondra_SHBr",
                                  "ondra_SHBg",
                                  "ondra_SHBb",
                                  "ondra_SHC",
                                  "_Time",
                                  "_SinTime",
                                  "_CosTime",
                                  "_PiTime",
                                  "ondra_DeltaTime",
                                  "ondra_4LightPosX0",
                                  "ondra_4LightPosY0",
                                  "ondra_4LightPosZ0",
                                  "ondra_4LightAtten0",
                                  "ondra_LightmapST",
                                  "ondra_FogStart",
                                  "ondra_FogEnd",
                                  "ondra_FogDensity",
                                  "ondra_FogColor",
                                  "ondra_ColorSpaceGrey",
                                  "ondra_NPOTScale"};
    for (const char* name : middle)
        names.push_back(name);
    for (int i = 0; i < 6; ++i)
        names.push_back(std::string("ondra_CameraWorldClipPlanes") + char('0' + i));
    const char* const texelSizes[] = {"white_TexelSize",
                                      "black_TexelSize",
                                      "red_TexelSize",
                                      "gray_TexelSize",
                                      "grey_TexelSize",
                                      "grayscaleRamp_TexelSize",
                                      "greyscaleRamp_TexelSize",
                                      "bump_TexelSize",
                                      "lightmap_TexelSize",
                                      "ondra_Lightmap_TexelSize",
                                      "ondra_LightmapInd_TexelSize",
                                      "ondra_LightmapThird_TexelSize",
                                      "_LightTextureB0_TexelSize",
                                      "_GUIClipTexture_TexelSize",
                                      "_DitherMaskLOD_TexelSize",
                                      "ondra_RandomRotation16_TexelSize",
                                      "_glesFFColor"};
    for (const char* name : texelSizes)
        names.push_back(name);
    for (int i = 0; i < 8; ++i)
        names.push_back(std::string("_glesTextureEnvColor") + char('0' + i));
    const char* const tail[] = {"_glesFrontMaterial.emission",
                                "_glesFrontMaterial.ambient",
                                "_glesFrontMaterial.diffuse",
                                "_glesFrontMaterial.specular",
                                "_glesFrontMaterial.shininess",
                                "_glesAlphaTestReference",
                                "_glesFogColor",
                                "_glesFogParams"};
    for (const char* name : tail)
        names.push_back(name);
    return names;
}

// Position is the matrix index. A surplus name would not compile, but a short list would leave
// null entries at the end, and BuildTables makes a std::string from each entry, so the list and
// kShaderMatCount must change together.
const char* const kMatrixNames[kShaderMatCount] = {"ondra_MatrixV",  "glstate_matrix_projection",
                                                   "ondra_MatrixVP", "_WorldToCamera",
                                                   "_CameraToWorld", "_World2Shadow",
                                                   "_World2Shadow1", "_World2Shadow2",
                                                   "_World2Shadow3", "ondra_LightmapMatrix",
                                                   "_Projector",     "_ProjectorDistance",
                                                   "_ProjectorClip", "_GUIClipTextureMatrix",
                                                   "_LightMatrix0"};

const char* const kTexEnvNames[kShaderTexEnvCount] = {"white",
                                                      "black",
                                                      "red",
                                                      "gray",
                                                      "grey",
                                                      "grayscaleRamp",
                                                      "greyscaleRamp",
                                                      "bump",
                                                      "lightmap",
                                                      "ondra_Lightmap",
                                                      "ondra_LightmapInd",
                                                      "ondra_LightmapThird",
                                                      "_DitherMaskLOD",
                                                      "ondra_RandomRotation16"};

// Instance parameters are numbered from 0 in their own tables, so an index means something only
// together with its kind: glstate_matrix_mvp and ondra_MatrixV are both 0.
const char* const kInstanceMatrixNames[kShaderInstanceMatCount] = {
    "glstate_matrix_mvp",
    "glstate_matrix_modelview0",
    "_Object2World",
    "_World2Object",
    "glstate_matrix_transpose_modelview0",
    "glstate_matrix_invtrans_modelview0",
    "glstate_matrix_texture0",
    "glstate_matrix_texture1",
    "glstate_matrix_texture2",
    "glstate_matrix_texture3",
    "glstate_matrix_texture4",
    "glstate_matrix_texture5",
    "glstate_matrix_texture6",
    "glstate_matrix_texture7",
    "_glesNormalMatrix"};

const char* const kInstanceVectorNames[kShaderInstanceVecCount] = {"ondra_Scale"};

using NameTable = std::vector<std::pair<std::string, int>>;

// The vector names are kept twice: vectorNames stays in slot order for index-to-name queries,
// while vectors is sorted by name and carries each slot number beside its name.
struct Tables {
    std::vector<std::string> vectorNames;
    NameTable vectors, matrices, texEnvs, instanceMatrices, instanceVectors;
};

// Orders by strcmp, the same comparison FindIn uses. If the two differed, the binary search could
// miss names that are present.
void SortTable(NameTable& table) {
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) {
        return std::strcmp(a.first.c_str(), b.first.c_str()) < 0;
    });
}

Tables BuildTables() {
    Tables table;
    Tables* t = &table;
    t->vectorNames = MakeVectorNames();
    for (int i = 0; i < int(t->vectorNames.size()); ++i)
        t->vectors.emplace_back(t->vectorNames[i], i);
    // Second names for the first four lights, pointing at the same slots as the ondra_ names:
    // glstate_light2_diffuse gives kShaderVecLightColor0 + 2. They are left out of vectorNames, so
    // an index never maps back to one of them.
    for (int i = 0; i < 4; ++i) {
        const std::string light = "glstate_light" + std::to_string(i);
        t->vectors.emplace_back(light + "_diffuse", kShaderVecLightColor0 + i);
        t->vectors.emplace_back(light + "_position", kShaderVecLightPosition0 + i);
        t->vectors.emplace_back(light + "_attenuation", kShaderVecLightAtten0 + i);
        t->vectors.emplace_back(light + "_spotDirection", kShaderVecSpotDirection0 + i);
    }
    for (int i = 0; i < kShaderMatCount; ++i)
        t->matrices.emplace_back(kMatrixNames[i], i);
    // Index 5 is the position of _World2Shadow in kMatrixNames, with its three numbered variants
    // at 6 to 8. The plain alias and the one ending in 0 both give 5, and the one ending in 3
    // gives 8. Moving those entries means changing this literal and the one in the loop below.
    t->matrices.emplace_back("ondra_World2Shadow", 5);
    for (int i = 0; i < 4; ++i)
        t->matrices.emplace_back("ondra_World2Shadow" + std::to_string(i), 5 + i);
    for (int i = 0; i < kShaderTexEnvCount; ++i)
        t->texEnvs.emplace_back(kTexEnvNames[i], i);
    for (int i = 0; i < kShaderInstanceMatCount; ++i)
        t->instanceMatrices.emplace_back(kInstanceMatrixNames[i], i);
    for (int i = 0; i < kShaderInstanceVecCount; ++i)
        t->instanceVectors.emplace_back(kInstanceVectorNames[i], i);
    // Sorting has to wait until all names and aliases are added, because FindIn does a binary
    // search. The slot number travels with its name, so reordering does not change what a lookup
    // returns.
    SortTable(t->vectors);
    SortTable(t->matrices);
    SortTable(t->texEnvs);
    SortTable(t->instanceMatrices);
    SortTable(t->instanceVectors);
    return table;
}

// Built on first use (thread-safe static initialisation) and immutable afterwards.
const Tables& GetTables() {
    static const Tables tables = BuildTables();
    return tables;
}

// Binary search by name. A null name or a miss returns false and leaves outIndex untouched, so
// callers must check the result before using the index.
bool FindIn(const NameTable& table, const char* name, int& outIndex) {
    if (name == nullptr)
        return false;
    auto it =
        std::lower_bound(table.begin(), table.end(), name, [](const auto& entry, const char* n) {
            return std::strcmp(entry.first.c_str(), n) < 0;
        });
    // lower_bound yields the first entry not less than the name, which may be a different name or
    // the end of the table, so equality still has to be checked.
    if (it == table.end() || std::strcmp(it->first.c_str(), name) != 0)
        return false;
    outIndex = it->second;
    return true;
}

// 3x3 rotation part of a column-major matrix applied to v.
Vector4f RotateDirection(const float* m, const Vector4f& v) {
    // Elements 12 to 14, the translation, are left out and v.w is ignored, since a direction must
    // not move with the camera position. The result has w = 0.
    return Vector4f(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                    m[2] * v.x + m[6] * v.y + m[10] * v.z, 0.0f);
}

} // namespace

BuiltinShaderParamValues::BuiltinShaderParamValues() {
    std::memset(vectors, 0, sizeof(vectors));
    std::memset(matrices, 0, sizeof(matrices));
    // Must follow the memset. Each light position starts as (1, 0, 0, 0), a unit vector with w =
    // 0, the form SetupVertexLight writes for directional lights, rather than a zero-length
    // direction.
    for (int i = 0; i < 8; ++i)
        vectors[kShaderVecLightPosition0 + i].x = 1.0f;
    instanceScale = Vector4f(0, 0, 0, 0);
}

// Copies 16 floats, so the caller's array need not outlive the call. The index is not checked and
// must be a valid matrix slot.
void BuiltinShaderParamValues::SetMatrixParam(int index, const float value[16]) {
    std::memcpy(matrices[index], value, sizeof(float) * 16);
}

void BuiltinShaderParams::Initialize() {
    // Called for its side effect: the tables are built here instead of during the first lookup.
    // Repeated calls find them already built.
    GetTables();
}

void BuiltinShaderParams::Cleanup() {
    // The tables are immutable once built and shared by every device; they live for the
    // process so that a later Initialize (tests boot many times) costs nothing.
}

bool FindBuiltinVectorParam(const char* name, int& outIndex) {
    return FindIn(GetTables().vectors, name, outIndex);
}
bool FindBuiltinMatrixParam(const char* name, int& outIndex) {
    return FindIn(GetTables().matrices, name, outIndex);
}
bool FindBuiltinTexEnvParam(const char* name, int& outIndex) {
    return FindIn(GetTables().texEnvs, name, outIndex);
}
bool FindBuiltinInstanceMatrixParam(const char* name, int& outIndex) {
    return FindIn(GetTables().instanceMatrices, name, outIndex);
}
bool FindBuiltinInstanceVectorParam(const char* name, int& outIndex) {
    return FindIn(GetTables().instanceVectors, name, outIndex);
}
// The index must be a valid slot, as there is no range check. The pointer refers to a string
// inside the static tables, so the caller must not free it and need not copy it.
const char* GetBuiltinVectorParamName(int index) {
    return GetTables().vectorNames[index].c_str();
}
// Returns the name from the ordered list, not the alias that may have been looked up:
// ondra_World2Shadow2 resolves to 7, and 7 gives back _World2Shadow2.
const char* GetBuiltinMatrixParamName(int index) {
    return kMatrixNames[index];
}
const char* GetBuiltinTexEnvParamName(int index) {
    return kTexEnvNames[index];
}
const char* GetBuiltinInstanceMatrixParamName(int index) {
    return kInstanceMatrixNames[index];
}

// Writes one light's color, position, spot direction and attenuation slots, converting from world
// to view space with the view matrix stored at the time of the call. A later change of view matrix
// does not update the slots, so lights must be set again after it. An index outside the supported
// range is ignored.
void SetupVertexLight(GfxDevice& device, int index, const GfxVertexLight& light) {
    if (index < 0 || index >= kMaxSupportedVertexLights)
        return;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const float* view = values.GetMatrixParam(kShaderMatView);
    values.SetVectorParam(kShaderVecLightColor0 + index, light.color);
    // For a directional light the position field holds a direction. It is rotated, then negated so
    // that it points towards the light, and w = 0 marks it as a direction; other lights get the
    // full transform with translation and w = 1.
    if (light.type == kLightTypeDirectional) {
        const Vector4f d = RotateDirection(view, light.position);
        values.SetVectorParam(kShaderVecLightPosition0 + index, Vector4f(-d.x, -d.y, -d.z, 0.0f));
    } else {
        const Vector4f& p = light.position;
        values.SetVectorParam(kShaderVecLightPosition0 + index,
                              Vector4f(view[0] * p.x + view[4] * p.y + view[8] * p.z + view[12],
                                       view[1] * p.x + view[5] * p.y + view[9] * p.z + view[13],
                                       view[2] * p.x + view[6] * p.y + view[10] * p.z + view[14],
                                       1.0f));
    }
    Vector4f& atten = values.GetWritableVectorParam(kShaderVecLightAtten0 + index);
    // A positive spotAngle, the full cone angle in degrees, makes this a spot light. Both branches
    // write the spot direction and all of atten.x and atten.y, so nothing remains from a light
    // that used the slot before.
    if (light.spotAngle > 0.0f) {
        const Vector4f d = RotateDirection(view, light.spotDirection);
        values.SetVectorParam(kShaderVecSpotDirection0 + index, Vector4f(-d.x, -d.y, -d.z, 0.0f));
        const float angle = light.spotAngle / 360.0f * 2.0f * 3.1415927f;
        // c1 is the cosine at the cone's edge and c2 the cosine at half that angle from the axis.
        // For 60 degrees they are cos 30 = 0.866 and cos 15 = 0.966, giving atten.x = 0.866 and
        // atten.y = 1 / 0.0999, about 10.
        const float c1 = std::cos(angle / 2.0f);
        const float c2 = std::cos(angle / 4.0f);
        const float difference = c2 - c1;
        atten.x = c1;
        // With a very small angle both cosines round to 1 and the difference becomes 0, so the
        // scale falls back to 1 instead of dividing by zero.
        atten.y = difference == 0.0f ? 1.0f : 1.0f / difference;
    } else {
        values.SetVectorParam(kShaderVecSpotDirection0 + index, Vector4f(0, 0, 1, 0));
        // No cosine is below -1, so a cone test against this value excludes no direction.
        atten.x = -1.0f;
        atten.y = 1.0f;
    }
    atten.z = light.quadAtten;
    // Stored squared so it can be compared with a squared distance without a square root: a range
    // of 10 gives 100.
    atten.w = light.range * light.range;
}

// Unpacks a packed combiner word. The low byte describes source 1, bits 16 to 23 source 0 and bits
// 24 to 31 the shift; in both of these source bytes the low two bits are the source and the upper
// six its modifier. Bit 15 selects how bits 8 to 14 are read.
void DecodeTextureCombiner(uint32_t word, TextureCombinerFields& out, bool flag) {
    out.sources[0] = int((word >> 16) & 3);
    out.modifiers[0] = int((word >> 18) & 0x3F);
    out.sources[1] = int(word & 3);
    out.modifiers[1] = int((word >> 2) & 0x3F);
    out.shift = int((word >> 24) & 0xFF);
    // Three-source form. Bits 8 and 9 give the third source, bits 11 and 12 its modifier, whose
    // lowest bit is forced to 1, and bits 13 and 14 the operation code. For 0xC900 the third
    // source is 1, its modifier 3 and the code 2, which gives operation 10 with flag set and 5
    // without it.
    if (word & 0x8000u) {
        out.sources[2] = int((word >> 8) & 3);
        out.modifiers[2] = int(((word >> 11) & 3) << 1) | 1;
        static const int kOperations[4] = {5, 8, 10, 9};
        const int code = int((word >> 13) & 3);
        out.operation = (code == 2 && !flag) ? 5 : kOperations[code];
    } else {
        // Two-source form: the operation is stored directly. Bit 15 is clear here, so the value is
        // at most 127. The third source is zeroed so that out holds no leftovers from an earlier
        // decode.
        out.operation = int((word >> 8) & 0xFF);
        out.sources[2] = 0;
        out.modifiers[2] = 0;
    }
}

// A name of -1 marks a literal. The literal is also used when there is no sheet, even if the
// reference has a name.
float ResolveFloatProperty(const FloatPropertyRef& ref, const PropertySheet* sheet) {
    if (ref.name == -1 || sheet == nullptr)
        return ref.value;
    int kind = 0;
    return *sheet->GetFloatForShader(ref.name, kind);
}

Vector4f ResolveVectorProperty(const VectorPropertyRef& ref, const PropertySheet* sheet) {
    // Without a vector name each component is resolved by itself, so a vector can mix literals
    // with separately named floats, such as x from the sheet and y, z and w fixed. With a null
    // sheet all four end up as their literals.
    if (ref.name == -1 || sheet == nullptr)
        return Vector4f(ResolveFloatProperty(ref.x, sheet), ResolveFloatProperty(ref.y, sheet),
                        ResolveFloatProperty(ref.z, sheet), ResolveFloatProperty(ref.w, sheet));
    int kind = 0;
    const float* v = sheet->GetVectorForShader(ref.name, kind);
    return Vector4f(v[0], v[1], v[2], v[3]);
}

void GraphicsHelper::SetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                                   const PropertySheet* sheet) {
    GfxDevice& device = GetGfxDevice();
    // While recording, the reference and sheet are passed on unresolved; otherwise the value is
    // looked up now and the device receives a plain float. The other GraphicsHelper methods follow
    // the same split.
    if (device.IsRecording())
        device.RecordSetBlendState(state, alphaRef, sheet);
    else
        device.SetBlendState(state, ResolveFloatProperty(alphaRef, sheet));
}

void GraphicsHelper::SetMaterial(const VectorPropertyRef& ambient, const VectorPropertyRef& diffuse,
                                 const VectorPropertyRef& specular,
                                 const VectorPropertyRef& emissive,
                                 const FloatPropertyRef& shininess, const PropertySheet* sheet) {
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording()) {
        device.RecordSetMaterial(ambient, diffuse, specular, emissive, shininess, sheet);
        return;
    }
    const Vector4f a = ResolveVectorProperty(ambient, sheet);
    const Vector4f d = ResolveVectorProperty(diffuse, sheet);
    const Vector4f s = ResolveVectorProperty(specular, sheet);
    const Vector4f e = ResolveVectorProperty(emissive, sheet);
    // The device takes pointers to float, so passing the address of x relies on Vector4f storing
    // x, y, z and w next to each other. The vectors are locals, so the pointers are valid only
    // until this method returns.
    device.SetMaterial(&a.x, &d.x, &s.x, &e.x, ResolveFloatProperty(shininess, sheet));
}

void GraphicsHelper::SetColor(const VectorPropertyRef& color, const PropertySheet* sheet) {
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording()) {
        device.RecordSetColor(color, sheet);
        return;
    }
    const Vector4f c = ResolveVectorProperty(color, sheet);
    device.SetColor(&c.x);
}

void GraphicsHelper::EnableFog(int fogMode, const FloatPropertyRef& density,
                               const FloatPropertyRef& start, const FloatPropertyRef& end,
                               const VectorPropertyRef& color, const PropertySheet* sheet) {
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording()) {
        device.RecordEnableFog(fogMode, density, start, end, color, sheet);
        return;
    }
    // Immediate path: every reference is resolved into a local GfxFogParams, so the device gets
    // plain numbers with no tie to the property sheet.
    GfxFogParams fog;
    fog.mode = fogMode;
    const Vector4f c = ResolveVectorProperty(color, sheet);
    fog.color[0] = c.x;
    fog.color[1] = c.y;
    fog.color[2] = c.z;
    fog.color[3] = c.w;
    fog.density = ResolveFloatProperty(density, sheet);
    fog.start = ResolveFloatProperty(start, sheet);
    fog.end = ResolveFloatProperty(end, sheet);
    device.EnableFog(fog);
}
