/*
 * Compiles shader text into Metal functions, derives fog variants from it on demand, and writes
 * shader constants and textures to the device. Slot 0 of a program holds the plain function; slots
 * 1 to 3 are filled on first use by patching the kept source and compiling it again, with slot 0
 * as the fallback. Programs made from bare source or from a library keep no text and so stay with
 * slot 0. Parameters arrive as a packed buffer that is walked in the exact order of the parameter
 * lists, and values are converted to their shader types on the way into the constant ring.
 */
#include "GfxDevice/Metal/GpuProgramMetal.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/Metal/GfxDeviceMetal.h"
#include "Textures/HalfFloat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Body cuts this fixed count, so the kind line of a fragment shader must have the same length.
constexpr size_t kKindLineLength = 9; // "metal_vs\n"
const char kEntry[] = "xlatMtlMain";
// The fog patches search for this exact text, so a shader that spells the parameter differently
// gets no fog variant.
const char kUniformParameter[] = "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]";
const char kReturn[] = "return _mtl_o;";

GfxDeviceMetal* CurrentDevice() {
    return static_cast<GfxDeviceMetal*>(GetMetalContext().targetDevice);
}

std::string Body(const std::string& text) {
    return text.size() > kKindLineLength ? text.substr(kKindLineLength) : std::string();
}

// Acts on the first match only and leaves the text unchanged when the marker is absent.
bool InsertBefore(std::string& text, const std::string& marker, const std::string& insert) {
    const size_t at = text.find(marker);
    if (at == std::string::npos)
        return false;
    text.insert(at, insert);
    return true;
}

// Inserts before the first "};" after `structStart`.
bool InsertIntoStruct(std::string& text, const std::string& structStart, const std::string& line) {
    const size_t start = text.find(structStart);
    if (start == std::string::npos)
        return false;
    const size_t end = text.find("};", start);
    if (end == std::string::npos)
        return false;
    // The new line goes just ahead of the closing brace, so it becomes the last field.
    text.insert(end, line);
    return true;
}

} // namespace

GpuProgramMetal::GpuProgramMetal(int stage, std::string sourceText)
    : m_Stage(stage), m_Source(std::move(sourceText)) {
    implType = stage;
    reserved = 3;
}

GpuProgramMetal::~GpuProgramMetal() = default;

MetalLibraryRef MetalCompileLibrary(const std::string& source) {
    MetalDevice* device = GetMetalContext().device.get();
    if (!device)
        return nullptr;
    std::string error;
    MetalLibraryRef library = device->newLibraryWithSource(source, &error);
    // The message is checked apart from the library, because Metal can report warnings along with
    // a usable library. Callers must judge success by the returned reference.
    if (!error.empty()) {
        // The stand-in's error carries one text, its description; there is no failure reason.
        PrintConsole("%s\n%s\n\n", error.c_str(), "");
        PrintLongText(source.c_str());
    }
    return library;
}

namespace {

// A library that failed to compile has no functions: asking it for the entry point reports the
// missing entry point like a library without that function.
MetalFunctionRef EntryPoint(const MetalLibraryRef& library, const std::string& entry) {
    MetalFunctionRef function = library ? library->newFunctionWithName(entry) : nullptr;
    if (!function)
        PrintConsole("Metal: Failed to get shader entry point '%s'\n", entry.c_str());
    return function;
}

// Float to integer as the value types store them: truncation toward zero, saturated at the
// type's range, NaN as 0 (a plain conversion of such values is undefined).
template <class Int> Int TruncateSaturated(float value) {
    if (!(value == value))
        return 0;
    // The lower limit is a negative power of two and exact as a float, so its negation is exactly
    // the first value past the upper end.
    constexpr float low = float(std::numeric_limits<Int>::min());
    if (value <= low)
        return std::numeric_limits<Int>::min();
    // The largest 32-bit integer is not a float; 2^31 is the first value past the range.
    if (value >= -low)
        return std::numeric_limits<Int>::max();
    // The value now lies strictly inside the range, so the conversion is defined: -1.7 gives -1,
    // and 32767.5 gives 32767 for int16_t.
    return Int(value);
}

} // namespace

bool GpuProgramMetal::MakeFunction(int index, const std::string& source, const std::string& entry) {
    // The result is stored even when it is null, so a failed slot stays empty.
    m_Functions[index] = EntryPoint(MetalCompileLibrary(source), entry);
    return m_Functions[index] != nullptr;
}

GpuProgramMetal* CreateGpuProgramMetal(const char* text) {
    const std::string source = text ? text : "";
    // Text that does not start with "metal_vs", including null or empty text, is taken as a
    // fragment shader.
    const int stage = source.compare(0, 8, "metal_vs") == 0 ? kShaderVertex : kShaderFragment;
    auto* program = new GpuProgramMetal(stage, source);
    // A failed compile still returns a program, marked as not supported, whereas the two creators
    // below return null.
    if (!program->MakeFunction(0, Body(source), kEntry))
        program->notSupported = true;
    return program;
}

GpuProgramMetal* CreateGpuProgramMetalFromSource(int stage, const std::string& source,
                                                 const std::string& entry) {
    auto* program = new GpuProgramMetal(stage, std::string());
    if (!program->MakeFunction(0, source, entry)) {
        delete program;
        return nullptr;
    }
    return program;
}

GpuProgramMetal* CreateGpuProgramMetalFromLibrary(int stage, const MetalLibraryRef& library,
                                                  const std::string& entry) {
    // Looked up before the program is allocated, so a missing function leaves nothing to free.
    MetalFunctionRef function = EntryPoint(library, entry);
    if (!function)
        return nullptr;
    auto* program = new GpuProgramMetal(stage, std::string());
    const_cast<MetalFunctionRef&>(program->Function(0)) = std::move(function);
    return program;
}

bool MetalPatchVertexFog(std::string& text, int fogMode) {
    // Indexed by fog mode: linear in depth, exponential, and exponential of the squared term. In
    // mode 3, fogParams.x of 0.5 at z of 2 gives 1, squared 1, and a fogVar of 0.5.
    static const char* const kFogLines[4] = {
        "",
        "  _mtl_o.fogVar = saturate (_mtl_fog.fogParams.z * _mtl_o.gl_Position.z + "
        "_mtl_fog.fogParams.w);\n",
        "  float _patchFog = _mtl_fog.fogParams.y * _mtl_o.gl_Position.z;\n"
        "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n",
        "  float _patchFog = _mtl_fog.fogParams.x * _mtl_o.gl_Position.z;\n"
        "  _patchFog = _patchFog * _patchFog;\n"
        "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n",
    };
    if (fogMode < 1 || fogMode > 3)
        return false;
    // All edits go to a copy, which replaces the caller's text only when each marker was found, so
    // a failure never leaves it half patched.
    std::string t = text;
    if (!InsertBefore(t, "vertex xlatMtlShaderOutput",
                      "struct metalFogStruct { float4 fogParams; };\n") ||
        !InsertBefore(t, kUniformParameter,
                      FormatString("constant metalFogStruct& _mtl_fog [[buffer(%d)]], ", 6)) ||
        !InsertIntoStruct(t, "struct xlatMtlShaderOutput {", "  half fogVar;\n") ||
        t.find("float4 gl_Position [[position]]") == std::string::npos ||
        !InsertBefore(t, kReturn, kFogLines[fogMode]))
        return false;
    text = std::move(t);
    return true;
}

bool MetalPatchFragmentFog(std::string& text) {
    std::string t = text;
    // The fog struct here holds a colour and sits at buffer 1, while the vertex patch uses buffer
    // 6. A fogVar of 1 keeps the shader's colour, 0 gives pure fog colour, and 0.25 keeps a
    // quarter of the shader's.
    if (!InsertBefore(t, "fragment xlatMtlShaderOutput",
                      "struct metalFogStruct { half4 fogColor; };\n") ||
        !InsertBefore(t, kUniformParameter,
                      FormatString("constant metalFogStruct& _mtl_fog [[buffer(%d)]], ", 1)) ||
        !InsertIntoStruct(t, "struct xlatMtlShaderInput {", "  half fogVar;\n") ||
        t.find("half4 _glesFragData_0 [[color(0)]]") == std::string::npos ||
        !InsertBefore(t, kReturn,
                      "  _mtl_o._glesFragData_0.rgb = mix (_mtl_fog.fogColor.rgb, "
                      "_mtl_o._glesFragData_0.rgb, _mtl_i.fogVar);\n"))
        return false;
    text = std::move(t);
    return true;
}

MetalFunctionRef MetalFunctionForFog(GpuProgramMetal& program, int fogMode) {
    if (fogMode < 1 || fogMode > 3)
        return program.m_Functions[0];
    if (program.m_Functions[fogMode])
        return program.m_Functions[fogMode];
    // The shift binds before the mask, so this tests the bit of this mode. A variant that failed
    // once is not patched and compiled again on later calls.
    if (program.m_FailedFogVariants >> fogMode & 1u)
        return program.m_Functions[0];
    std::string text = program.m_Source;
    const bool patched = program.m_Stage == kShaderVertex ? MetalPatchVertexFog(text, fogMode)
                                                          : MetalPatchFragmentFog(text);
    // The order matters: compiling is tried only once the patch has succeeded and there is text
    // after the kind line.
    if (!patched || text.size() <= kKindLineLength ||
        !program.MakeFunction(fogMode, Body(text), kEntry)) {
        program.m_FailedFogVariants |= 1u << fogMode;
        return program.m_Functions[0];
    }
    return program.m_Functions[fogMode];
}

// Returns the number of bytes written, which depends on the type: three values take 12 bytes as
// type 1, 3 as type 2, 6 as types 3 and 4, and 12 in the default case. Copies go through memcpy,
// so region needs no particular alignment.
int MetalWritePropertyVector(uint8_t* region, int type, const float* value, int count) {
    count = std::clamp(count, 0, 16);
    switch (type) {
    case 1:
        for (int i = 0; i < count; ++i) {
            const int32_t v = TruncateSaturated<int32_t>(value[i]);
            std::memcpy(region + 4 * i, &v, 4);
        }
        return 4 * count;
    case 2:
        for (int i = 0; i < count; ++i)
            region[i] = value[i] != 0.0f ? 1 : 0;
        return count;
    case 3:
        for (int i = 0; i < count; ++i) {
            const uint16_t h = FloatToHalf(value[i]);
            std::memcpy(region + 2 * i, &h, 2);
        }
        return 2 * count;
    case 4:
        for (int i = 0; i < count; ++i) {
            const int16_t v = TruncateSaturated<int16_t>(value[i]);
            std::memcpy(region + 2 * i, &v, 2);
        }
        return 2 * count;
    default:
        std::memcpy(region, value, size_t(count) * 4);
        return 4 * count;
    }
}

int MetalWritePropertyMatrix(uint8_t* region, bool half, const float* matrix) {
    // A matrix always writes 16 values: 32 bytes as halves, 64 as floats.
    return MetalWritePropertyVector(region, half ? 3 : 0, matrix, 16);
}

void MetalWriteBuiltinValues(uint8_t* region, const GpuProgramParameters& params,
                             const BuiltinShaderParamValues& values) {
    const auto& buffers = params.GetConstantBuffers();
    if (buffers.empty())
        return;
    // Only the first constant buffer is filled, and parameters whose name is neither a built-in
    // vector nor a built-in matrix are left untouched.
    for (const ValueParameter& p : buffers[0].valueParams) {
        const FastPropertyName name(p.nameID);
        if (name.IsBuiltinVector())
            MetalWritePropertyVector(region + p.gpuIndex, p.type,
                                     &values.GetVectorParam(name.BuiltinIndex()).x, p.cols);
        else if (name.IsBuiltinMatrix())
            MetalWritePropertyMatrix(region + p.gpuIndex, p.type == 3,
                                     values.GetMatrixParam(name.BuiltinIndex()));
    }
}

void GpuProgramMetal::ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* buffer) {
    GfxDeviceMetal* device = CurrentDevice();
    if (!device || !buffer)
        return;
    const uint8_t* in = buffer;
    auto skip = [&](const ValueParameter& p) {
        in += p.rows > 1 ? sizeof(ValueBufferMatrix) : sizeof(ValueBufferVector);
    };
    // Values outside any constant buffer take up room in the packed data but are not written. They
    // must still be stepped over, or everything after them would be read from the wrong place.
    for (const ValueParameter& p : params.GetValueParams())
        skip(p);
    const auto& buffers = params.GetConstantBuffers();
    for (size_t cb = 0; cb < buffers.size(); ++cb) {
        for (const ValueParameter& p : buffers[cb].valueParams) {
            if (cb == 0) {
                uint8_t* region = device->ConstantRing().StageData(m_Stage) + p.gpuIndex;
                if (p.rows > 1) {
                    ValueBufferMatrix m;
                    // Copied to a local first, since the packed data may not be aligned for the
                    // struct.
                    std::memcpy(&m, in, sizeof m);
                    MetalWritePropertyVector(region, p.type, m.values, 16);
                } else {
                    ValueBufferVector v;
                    std::memcpy(&v, in, sizeof v);
                    MetalWritePropertyVector(region, p.type, v.values, p.cols);
                }
            }
            // Runs for the other constant buffers too, whose values are passed over without being
            // written.
            skip(p);
        }
    }
    for (const TextureParameter& t : params.GetTextureParams()) {
        TexEnvData data;
        std::memcpy(&data, in, sizeof data);
        in += sizeof data;
        // The flags pack three values: 0x125 gives dimension 5, then 2 from the next four bits,
        // and 1 from bit 8.
        const int dimension = data.flags & 0xF;
        device->SetTexture(m_Stage, t.textureUnit, t.samplerUnit, data.textureID, dimension,
                           m_Stage == kShaderFragment ? data.mipBias : 0.0f);
        // Texture transforms are set only for fragment units 0 to 7.
        if (m_Stage == kShaderFragment && t.textureUnit <= 7)
            device->SetTextureTransform(t.textureUnit, dimension, (data.flags >> 4) & 0xF,
                                        (data.flags >> 8) & 1, data.matrix);
    }
}

namespace {
GpuProgram* MakeMetalProgram(const char* text, GpuProgramCreationOutput&) {
    return CreateGpuProgramMetal(text);
}
} // namespace

void RegisterMetalProgramMaker(bool install) {
    // Passing false clears the maker by setting it to null.
    SetMetalProgramMaker(install ? &MakeMetalProgram : nullptr);
}
