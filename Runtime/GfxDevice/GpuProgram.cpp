/*
 * Turns program texts into GPU programs and lays out the values those programs read. The tag at
 * the start of a text picks the back-end maker, and a maker runs only if the renderer matches and
 * a back end has registered it. The Add calls fill a parameter record and count its bytes, then
 * MakeReady sorts it, and PrepareValuesForDevice writes one flat value stream in the order of that
 * record. While a display list is recorded, the same writing also notes patches: where in the
 * buffer a value sits that must be read again at replay. The maker pointers are state shared by
 * the whole process.
 */
#include "GfxDevice/GpuProgram.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"

#include <algorithm>
#include <cstring>

namespace {

// Both makers stay null until a back end registers itself; until then texts of that kind create no
// program.
GpuProgramMaker g_GlslMaker = nullptr;
GpuProgramMaker g_MetalMaker = nullptr;

// Compares only as many characters as the prefix has, so a short tag also matches longer ones:
// "!!GLES" matches a text that starts with "!!GLES3". Callers must test the longer tag first.
bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool IsArbOrGlsl(const char* text) {
    return StartsWith(text, "!!ARBvp1.0") || StartsWith(text, "3.0-!!ARBvp1.0") ||
           StartsWith(text, "!!ARBfp1.0") || StartsWith(text, "3.0-!!ARBfp1.0") ||
           StartsWith(text, "!!GLSL");
}

// The order of the table does not matter, since a match with any entry gives the same answer.
// "vs_4_0" alone would already cover "vs_4_0_level_9".
bool IsOtherPlatform(const char* text) {
    static const char* const kPrefixes[] = {
        "vs_1_1",         "vs_2_0",     "vs_3_0",     "ps_2_0",  "ps_3_0",  "vs_4_0_level_9",
        "ps_4_0_level_9", "vs_dx11",    "vs_4_0",     "vs_5_0",  "ps_dx11", "ps_4_0",
        "ps_5_0",         "gs_4_0",     "gs_5_0",     "hs_5_0",  "ds_5_0",  "vs_360",
        "ps_360",         "sce_vp_rsx", "sce_fp_rsx", "agal_vs", "agal_ps", "sce_vp_psp2",
        "sce_fp_psp2",    "sce_vs",     "sce_ps",     "sce_hs",  "sce_ds",  "sce_gs"};
    for (const char* prefix : kPrefixes)
        if (StartsWith(text, prefix))
            return true;
    return false;
}

const char kATIMessage[] = "@TODO: found ATIfs1.0 shader; those are not supported anymore\n";

// An ordinary ID is a valid one with no bit of the built-in mask set. The test for -1 comes first
// because -1 as unsigned has every bit set.
bool IsOrdinaryID(int id) {
    return id != -1 && (uint32_t(id) & kShaderPropBuiltinMask) == 0;
}

// The bytes are added only when the ID is new to the set, so a name met twice, even by two
// programs sharing the set, counts once. A null set means the caller does not want the names.
void NoteName(PropertyNamesSet* names, int id, int bytes) {
    if (names != nullptr && IsOrdinaryID(id) && names->names.insert(id).second)
        names->valueSize += bytes;
}

int InternName(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

// Values that are not the material's own: a recorded list reads them again when it is replayed.
bool CanChange(int kind) {
    return kind == kPropertySourceGlobal || kind == kPropertySourceBuiltin ||
           kind == kPropertySourceDefault;
}

// Stores the destination as a distance from base, not as a pointer, so the patch still fits after
// the buffer is copied elsewhere. A value written at base + 48 gets the offset 48. Default values
// keep a null source and must be looked up by name.
void AddPatch(DynamicArray<GfxPatch>& list, int nameID, int kind, const void* source,
              const void* destination, const uint8_t* base) {
    if (!CanChange(kind))
        return;
    list.PushBack(GfxPatch{nameID, kind == kPropertySourceDefault ? nullptr : source,
                           size_t(static_cast<const uint8_t*>(destination) - base)});
}

// Decides between the 16-byte and the 68-byte slot. Parameters from AddVectorParam have one row
// and an array size of 1, so they take the small one.
bool IsVectorLike(const ValueParameter& p) {
    return p.rows == 1 && p.arraySize <= 1;
}

} // namespace

void SetGlslProgramMaker(GpuProgramMaker maker) {
    g_GlslMaker = maker;
}
void SetMetalProgramMaker(GpuProgramMaker maker) {
    g_MetalMaker = maker;
}

// Answers from the text's tag alone, without compiling anything. It asks GetGfxDevice, while
// creation asks the real device.
bool IsGpuProgramTextSupported(const char* text) {
    const int renderer = GetGfxDevice().GetRenderer();
    if (renderer == kGfxRendererNone)
        return true;
    // A null text counts as supported; CreateGpuProgramFromText is where it becomes an error.
    if (text == nullptr)
        return true;
    if (IsArbOrGlsl(text))
        return false;
    // Must stay ahead of the "!!GLES" test, which would also match these texts and judge them by
    // the wrong renderer.
    if (StartsWith(text, "!!GLES3"))
        return renderer == kGfxRendererGLES30;
    if (StartsWith(text, "!!GLES"))
        return renderer == kGfxRendererGLES20 || renderer == kGfxRendererGLES20B;
    if (StartsWith(text, "!!ATIfs1.0")) {
        PrintConsole("%s", kATIMessage);
        return false;
    }
    if (IsOtherPlatform(text))
        return false;
    if (StartsWith(text, "metal_vs") || StartsWith(text, "metal_fs"))
        return renderer == kGfxRendererMetal;
    // Unknown, empty and "!!error" texts pass here, so that creation can report them.
    return true;
}

// Returns null on every failure, but adds an error record itself only for empty and unrecognized
// texts. A text for another platform or renderer gives a plain null, so callers can't take the
// lack of errors as success.
GpuProgram* CreateGpuProgramFromText(const char* text, GpuProgramCreationOutput& output) {
    const int renderer = GetRealGfxDevice().GetRenderer();
    // From here on null is treated as an empty text and ends in the "Empty program string" error.
    if (text == nullptr)
        text = "";
    if (IsArbOrGlsl(text))
        return nullptr;
    if (StartsWith(text, "!!GLES3")) {
        if (renderer != kGfxRendererGLES30 || g_GlslMaker == nullptr)
            return nullptr;
        // Skips the seven characters of "!!GLES3", so the maker sees only what follows the tag;
        // the branch below skips six for "!!GLES".
        return g_GlslMaker(text + 7, output);
    }
    if (StartsWith(text, "!!GLES")) {
        if ((renderer != kGfxRendererGLES20 && renderer != kGfxRendererGLES20B) ||
            g_GlslMaker == nullptr)
            return nullptr;
        return g_GlslMaker(text + 6, output);
    }
    if (StartsWith(text, "!!ATIfs1.0")) {
        PrintConsole("%s", kATIMessage);
        return nullptr;
    }
    if (IsOtherPlatform(text))
        return nullptr;
    if (StartsWith(text, "metal_vs") || StartsWith(text, "metal_fs")) {
        if (renderer != kGfxRendererMetal || g_MetalMaker == nullptr)
            return nullptr;
        // Unlike the GLSL makers, this one receives the text with its tag, which still tells
        // "metal_vs" from "metal_fs".
        return g_MetalMaker(text, output);
    }
    // An exact comparison: "!!error" with anything after it falls through to the unrecognized
    // case.
    if (std::strcmp(text, "!!error") == 0) {
        PrintConsole("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    }
    if (text[0] == '\0') {
        output.CreateErrors().AddError("Empty program string", -1, false, 0);
        return nullptr;
    }
    // Quotes at most the first ten characters, so a whole shader source never lands in the
    // message. "hello world" is shown as "hello worl ...".
    const std::string head(text, std::min<size_t>(std::strlen(text), 10));
    output.CreateErrors().AddError("Unrecognized program string: " + head + " ...", -1, false, 0);
    return nullptr;
}

// The output owns its three objects. Code that wants to keep one beyond this point must take the
// pointer and set the member to null.
GpuProgramCreationOutput::~GpuProgramCreationOutput() {
    delete params;
    delete errors;
    delete channelAssigns;
}

// Made on first use and returned again on later calls, so a null params pointer means that no
// parameters were ever requested. The two functions below work the same way.
GpuProgramParameters& GpuProgramCreationOutput::CreateParameters() {
    if (params == nullptr)
        params = new GpuProgramParameters;
    return *params;
}

ChannelAssigns& GpuProgramCreationOutput::CreateChannelAssigns() {
    if (channelAssigns == nullptr)
        channelAssigns = new ChannelAssigns;
    return *channelAssigns;
}

ShaderErrors& GpuProgramCreationOutput::CreateErrors() {
    if (errors == nullptr)
        errors = new ShaderErrors;
    return *errors;
}

// Buffers are only appended, so the returned index stays valid for later Add calls.
int GpuProgramParameters::AddConstantBuffer(const char* name, int size, int bindIndex) {
    ConstantBufferParameters cb;
    cb.nameID = InternName(name);
    cb.size = size;
    cb.bindIndex = bindIndex;
    m_ConstantBuffers.push_back(std::move(cb));
    return int(m_ConstantBuffers.size()) - 1;
}

// A built-in name only fills its slot in m_BuiltinIndices and takes no room in the value stream.
// Other names go to the chosen constant buffer, or to the program's own list when cbIndex is out
// of range, as with -1.
void GpuProgramParameters::AddVectorParam(int gpuIndex, int type, int dim, const char* name,
                                          int cbIndex, PropertyNamesSet* outNames) {
    const bool inCB = cbIndex >= 0 && cbIndex < int(m_ConstantBuffers.size());
    int builtin = 0;
    if (FindBuiltinInstanceVectorParam(name, builtin)) {
        m_BuiltinIndices.vec[builtin].gpuIndex = gpuIndex;
        m_BuiltinIndices.vec[builtin].dim = int16_t(dim);
        // Holds the name ID of the constant buffer, not its index; -1 means none.
        m_BuiltinIndices.vec[builtin].cbID = inCB ? m_ConstantBuffers[size_t(cbIndex)].nameID : -1;
        return;
    }
    const int id = InternName(name);
    const ValueParameter param{id, gpuIndex, 1, type, 1, uint8_t(dim)};
    if (inCB)
        m_ConstantBuffers[size_t(cbIndex)].valueParams.PushBack(param);
    else
        m_ValueParams.PushBack(param);
    // A vector takes 16 bytes whatever its dim, because the stream writes a whole
    // ValueBufferVector even for a single float.
    m_ValuesSize += 16;
    // Marks the sorted order and the name index as stale; the next MakeReadyIfNeeded or
    // PrepareValuesForDevice rebuilds them.
    m_Status = kChanged;
    NoteName(outNames, id, 16);
}

void GpuProgramParameters::AddMatrixParam(int gpuIndex, int type, const char* name, int rows,
                                          int cols, int cbIndex, PropertyNamesSet* outNames) {
    const bool inCB = cbIndex >= 0 && cbIndex < int(m_ConstantBuffers.size());
    int builtin = 0;
    if (FindBuiltinInstanceMatrixParam(name, builtin)) {
        auto& entry = m_BuiltinIndices.mat[builtin];
        entry.gpuIndex = gpuIndex;
        entry.rows = int16_t(rows);
        entry.cols = int16_t(cols);
        entry.cbID = inCB ? m_ConstantBuffers[size_t(cbIndex)].nameID : -1;
        return;
    }
    const int id = InternName(name);
    const ValueParameter param{id, gpuIndex, 1, type, uint8_t(rows), uint8_t(cols)};
    if (inCB)
        m_ConstantBuffers[size_t(cbIndex)].valueParams.PushBack(param);
    else
        m_ValueParams.PushBack(param);
    // 68 bytes are a 4-byte count followed by 16 floats, the size of ValueBufferMatrix.
    m_ValuesSize += 68;
    m_Status = kChanged;
    NoteName(outNames, id, 68);
}

// Textures keep the order in which they were added and are not part of the name index;
// FindTextureParam searches them separately. Each counts 80 bytes, the size of TexEnvData.
void GpuProgramParameters::AddTextureParam(int unit, int samplerUnit, const char* name, int dim,
                                           PropertyNamesSet* outNames) {
    const int id = InternName(name);
    m_TextureParams.push_back(TextureParameter{id, unit, samplerUnit, dim});
    m_ValuesSize += 80;
    m_Status = kChanged;
    NoteName(outNames, id, 80);
}

void GpuProgramParameters::AddBufferParam(int index, const char* name, PropertyNamesSet* outNames) {
    const int id = InternName(name);
    m_BufferParams.PushBack(BufferParameter{id, index});
    m_ValuesSize += 4;
    NoteName(outNames, id, 4);
}

void GpuProgramParameters::MakeReady() {
    MakeReadyNow();
}

// Const so that PrepareValuesForDevice can call it, yet it reorders the mutable parameter lists.
// That order is also the order of the value stream, so a reader must walk the lists as they stand
// after this call, and pointers from an earlier FindParam may then show another parameter.
void GpuProgramParameters::MakeReadyNow() const {
    if (m_Status == kChanged) {
        // Starts from an empty index; otherwise a second rebuild would list each parameter twice.
        DynamicArray<ParameterIndexEntry> empty(kMemShader);
        m_NameIndex = std::move(empty);
        const auto byName = [](const ValueParameter& a, const ValueParameter& b) {
            return a.nameID < b.nameID;
        };
        // std::sort: median-of-three introsort down to 16 elements, then insertion sort.
        std::sort(m_ValueParams.begin(), m_ValueParams.end(), byName);
        // Positions are recorded only after the list is sorted, since sorting would make earlier
        // ones point at the wrong parameter.
        for (uint32_t i = 0; i < m_ValueParams.size(); ++i)
            m_NameIndex.PushBack(ParameterIndexEntry{m_ValueParams[i].nameID, -1, uint16_t(i)});
        for (size_t cb = 0; cb < m_ConstantBuffers.size(); ++cb) {
            auto& params = m_ConstantBuffers[cb].valueParams;
            std::sort(params.begin(), params.end(), byName);
            for (uint32_t i = 0; i < params.size(); ++i)
                m_NameIndex.PushBack(
                    ParameterIndexEntry{params[i].nameID, int16_t(cb), uint16_t(i)});
        }
        // Merges the program's own parameters and those of all constant buffers into one order by
        // name ID. Entries with equal IDs may end up in either order.
        std::sort(m_NameIndex.begin(), m_NameIndex.end(),
                  [](const ParameterIndexEntry& a, const ParameterIndexEntry& b) {
                      return a.nameID < b.nameID;
                  });
    }
    // A record still in kNew has had no value parameter added, so its empty index is already
    // right.
    m_Status = kReady;
}

// Searches the index, not the lists, so parameters added since the last MakeReady are not found.
// On a miss outCBIndex keeps its old value. The pointer refers into the record and lasts only
// until parameters are added or sorted again.
const ValueParameter* GpuProgramParameters::FindParam(int nameID, int* outCBIndex) const {
    for (const ParameterIndexEntry& entry : m_NameIndex) {
        if (entry.nameID != nameID)
            continue;
        if (outCBIndex != nullptr)
            *outCBIndex = entry.cbIndex;
        if (entry.cbIndex < 0)
            return &m_ValueParams[entry.paramIndex];
        return &m_ConstantBuffers[size_t(entry.cbIndex)].valueParams[entry.paramIndex];
    }
    return nullptr;
}

// Both name and dimension must match, so one name may stand for textures of different dimensions.
const TextureParameter* GpuProgramParameters::FindTextureParam(int nameID, int dimension) const {
    for (const TextureParameter& t : m_TextureParams)
        if (t.nameID == nameID && t.dimension == dimension)
            return &t;
    return nullptr;
}

// Writes the program's own values, then those of each constant buffer, then textures, then
// buffers. The buffer must have room for GetValueStreamSize bytes: one float, one 4x4 matrix, one
// texture and one buffer take 16 + 68 + 80 + 4 = 168. base serves only to compute patch offsets,
// and null patches means that nothing is being recorded.
uint8_t* GpuProgramParameters::PrepareValuesForDevice(const PropertySheet& sheet, uint8_t* buffer,
                                                      const uint8_t* base, GfxPatchInfo* patches,
                                                      bool* outMissingTexture) const {
    if (m_Status == kChanged)
        MakeReadyNow();
    uint8_t* out = buffer;
    const auto writeParams = [&](const DynamicArray<ValueParameter>& params) {
        for (const ValueParameter& p : params) {
            int kind = 0;
            if (IsVectorLike(p)) {
                // Zeroed first, so a single float is followed by three zeros and not by leftover
                // stack bytes.
                ValueBufferVector value{};
                if (p.cols == 1) {
                    const float* f = sheet.GetFloatForShader(p.nameID, kind);
                    value.values[0] = *f;
                    if (patches != nullptr)
                        AddPatch(patches->floatPatches, p.nameID, kind, f, out, base);
                } else {
                    const float* v = sheet.GetVectorForShader(p.nameID, kind);
                    // Copies four floats even for two or three columns; the reader picks what it
                    // needs by cols.
                    std::memcpy(value.values, v, sizeof(value.values));
                    if (patches != nullptr)
                        AddPatch(patches->vectorPatches, p.nameID, kind, v, out, base);
                }
                std::memcpy(out, &value, sizeof(value));
                out += sizeof(value);
            } else {
                // Asks for at least 16 values: a 3x3 matrix has 9 but still requests 16. The count
                // that comes back is clamped, as the slot has room for no more than 16.
                const int wanted = std::max(16, int(p.rows) * p.arraySize * int(p.cols));
                int count = 0;
                const float* m = sheet.GetValueForShader(p.nameID, wanted, count, kind);
                count = std::clamp(count, 0, 16);
                std::memcpy(out, &count, sizeof(int));
                std::memcpy(out + sizeof(int), m, sizeof(float) * size_t(count));
                // The patch points past the count, at the floats themselves: a matrix slot at
                // offset 16 is patched at offset 20.
                if (patches != nullptr)
                    AddPatch(patches->matrixPatches, p.nameID, kind, m, out + sizeof(int), base);
                // Each matrix entry keeps its 68-byte slot.
                if (count < 16)
                    std::memset(out + sizeof(int) + sizeof(float) * size_t(count), 0,
                                sizeof(float) * size_t(16 - count));
                out += sizeof(ValueBufferMatrix);
            }
        }
    };
    writeParams(m_ValueParams);
    for (const ConstantBufferParameters& cb : m_ConstantBuffers)
        writeParams(cb.valueParams);
    for (const TextureParameter& t : m_TextureParams) {
        // The buffer holds 4-byte units, so a record may be written in place.
        TexEnvData& data = *reinterpret_cast<TexEnvData*>(out);
        // Clears the record so that bytes PrepareData does not set are still defined when the
        // stream is copied.
        std::memset(&data, 0, sizeof(data));
        if (patches == nullptr) {
            int kind = 0;
            const TexEnv* env = sheet.GetTextureValue(t.nameID, t.dimension, kind);
            env->PrepareData(t.nameID, -1, &sheet, data);
        } else if (!ResolveTextureForRecording(*patches, t.nameID, -1, t.dimension, data, base,
                                               &sheet)) {
            // Only ever set to true, so the caller must clear it beforehand. The record is still
            // written and skipped over, which keeps the later offsets right.
            if (outMissingTexture != nullptr)
                *outMissingTexture = true;
        }
        out += sizeof(TexEnvData);
    }
    for (const BufferParameter& b : m_BufferParams) {
        int kind = 0;
        const uint32_t* value = sheet.GetBufferForShader(b.nameID, kind);
        std::memcpy(out, value, sizeof(uint32_t));
        if (patches != nullptr)
            AddPatch(patches->bufferPatches, b.nameID, kind, value, out, base);
        out += sizeof(uint32_t);
    }
    return out;
}

// Unpacks the flags: bits 0-3 are the dimension, bits 4-7 and bit 8 go to the texture transform.
// Flags of 0x112 give dimension 2, the value 1 and true. Units from 8 up get the texture but no
// transform.
void ApplyTexEnvData(int unit, int samplerUnit, const TexEnvData& data) {
    GfxDevice& device = GetRealGfxDevice();
    const int dimension = data.flags & 0xF;
    device.SetTexture(kShaderFragment, unit, samplerUnit, data.textureID, dimension, data.mipBias);
    if (unit < 8)
        device.SetTextureTransform(unit, dimension, (data.flags >> 4) & 0xF,
                                   (data.flags & 0x100) != 0, data.matrix);
}

// Call it before a list is recorded again, or patches of the previous recording would write to
// offsets that no longer fit.
void ResetPatchInfo(GfxPatchInfo& patches) {
    patches.floatPatches.clear();
    patches.vectorPatches.clear();
    patches.matrixPatches.clear();
    patches.bufferPatches.clear();
    patches.texturePatches.clear();
}

void ResolveFloatForRecording(GfxPatchInfo& patches, const FloatPropertyRef& ref,
                              float* destination, const uint8_t* base, const PropertySheet* sheet) {
    // Without a name or a sheet the value is a constant of the reference and needs no patch.
    if (ref.name == -1 || sheet == nullptr) {
        *destination = ref.value;
        return;
    }
    int kind = 0;
    const float* value = sheet->GetFloatForShader(ref.name, kind);
    *destination = *value;
    AddPatch(patches.floatPatches, ref.name, kind, value, destination, base);
}

void ResolveVectorForRecording(GfxPatchInfo& patches, const VectorPropertyRef& ref,
                               float* destination, const uint8_t* base,
                               const PropertySheet* sheet) {
    // An unnamed vector may still have named components, so each is resolved alone and may add its
    // own float patch. If just z is named, one patch appears, 8 bytes past the start of the
    // vector. With no sheet all four are constants.
    if (ref.name == -1 || sheet == nullptr) {
        ResolveFloatForRecording(patches, ref.x, destination + 0, base, sheet);
        ResolveFloatForRecording(patches, ref.y, destination + 1, base, sheet);
        ResolveFloatForRecording(patches, ref.z, destination + 2, base, sheet);
        ResolveFloatForRecording(patches, ref.w, destination + 3, base, sheet);
        return;
    }
    int kind = 0;
    const float* value = sheet->GetVectorForShader(ref.name, kind);
    std::memcpy(destination, value, sizeof(float) * 4);
    AddPatch(patches.vectorPatches, ref.name, kind, value, destination, base);
}

// Fills destination in every case; false tells the caller that only a default texture was found.
bool ResolveTextureForRecording(GfxPatchInfo& patches, int nameID, int matrixNameID, int dimension,
                                TexEnvData& destination, const uint8_t* base,
                                const PropertySheet* sheet) {
    // Stands in for a null sheet, so the lookups below need no separate path. It is built once, on
    // the first call.
    static const PropertySheet kEmptySheet;
    const PropertySheet& source = sheet != nullptr ? *sheet : kEmptySheet;
    int textureKind = 0;
    const TexEnv* env = source.GetTextureValue(nameID, dimension, textureKind);
    env->PrepareData(nameID, matrixNameID, &source, destination);
    // Returns before any patch is made, so a default texture is not looked up again at replay, not
    // even for its matrix.
    if (textureKind == kPropertySourceDefault)
        return false;
    // Only the kind is wanted from the lookup below, as PrepareData has already dealt with the
    // matrix. Starting from constant keeps a texture without a matrix name out of the patches.
    int matrixKind = kPropertySourceConstant;
    if (matrixNameID != -1)
        source.GetMatrixForShader(matrixNameID, matrixKind);
    const bool textureCanChange =
        textureKind == kPropertySourceGlobal || textureKind == kPropertySourceBuiltin;
    const bool matrixCanChange = matrixNameID != -1 && CanChange(matrixKind);
    if (textureCanChange || matrixCanChange) {
        // One patch covers the whole record, and its flags say which part to refresh: a global
        // texture with a constant matrix gives 1, a constant texture with a global matrix 2, both
        // changeable 3. If neither can change, no patch is stored.
        patches.texturePatches.PushBack(GfxTexturePatch{
            nameID, matrixNameID, env, dimension,
            size_t(reinterpret_cast<const uint8_t*>(&destination) - base),
            uint32_t(textureCanChange ? 1 : 0) | uint32_t(matrixCanChange ? 2 : 0)});
    }
    return true;
}
