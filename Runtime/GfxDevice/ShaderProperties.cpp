#include "GfxDevice/ShaderProperties.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The minimal registry of ordinary names: IDs from 0 in order of first use.
struct NameRegistry {
    std::mutex lock;
    std::unordered_map<std::string, int> ids;
    std::vector<const std::string*> names;
};

NameRegistry& Registry() {
    static NameRegistry registry;
    return registry;
}

const float kSheetIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float kDefaultValues[16] = {};
const uint32_t kDefaultBuffer = 0;

bool IsIdentity(const float m[16]) {
    return std::memcmp(m, kSheetIdentity, sizeof(kSheetIdentity)) == 0;
}

} // namespace

void FastPropertyName::Init(const char* name) {
    index = -1;
    if (name == nullptr)
        return;
    int builtin = 0;
    if (FindBuiltinVectorParam(name, builtin)) {
        index = int(uint32_t(builtin) | kShaderPropBuiltinVector);
        return;
    }
    if (FindBuiltinMatrixParam(name, builtin)) {
        index = int(uint32_t(builtin) | kShaderPropBuiltinMatrix);
        return;
    }
    if (FindBuiltinTexEnvParam(name, builtin)) {
        index = int(uint32_t(builtin) | kShaderPropBuiltinTexEnv);
        return;
    }
    NameRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto [it, added] = registry.ids.emplace(name, int(registry.names.size()));
    if (added)
        registry.names.push_back(&it->first);
    index = it->second;
}

const char* FastPropertyName::GetName() const {
    static const char kNoName[] = "<noninit>";
    if (index == -1)
        return kNoName;
    if (IsBuiltinVector())
        return BuiltinIndex() < kShaderVecCount ? GetBuiltinVectorParamName(BuiltinIndex())
                                                : kNoName;
    if (IsBuiltinMatrix())
        return BuiltinIndex() < kShaderMatCount ? GetBuiltinMatrixParamName(BuiltinIndex())
                                                : kNoName;
    if (IsBuiltinTexEnv())
        return BuiltinIndex() < kShaderTexEnvCount ? GetBuiltinTexEnvParamName(BuiltinIndex()) : "";
    NameRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (index < 0 || index >= int(registry.names.size()))
        return kNoName;
    return registry.names[size_t(index)]->c_str();
}

void ResetFastPropertyNames() {
    NameRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.names.clear();
    registry.ids.clear();
}

bool TexEnv::IsSupportedDimension(int dimension, bool deviceHasCubeMaps) {
    return dimension != kTexDimCube || deviceHasCubeMaps;
}

void TexEnv::ResolveMatrix(int matrixNameID, const PropertySheet* sheet, float out[16],
                           bool& outIdentity) const {
    const float* source = matrix;
    if (matrixNameID != -1 && sheet != nullptr) {
        int kind = 0;
        source = sheet->GetMatrixForShader(matrixNameID, kind);
    }
    std::memcpy(out, source, sizeof(float) * 16);
    if (scale[0] != 1.0f || scale[1] != 1.0f) {
        for (int row = 0; row < 4; ++row) {
            out[0 * 4 + row] *= scale[0];
            out[1 * 4 + row] *= scale[1];
        }
    }
    outIdentity = IsIdentity(out);
}

void TexEnv::ResolveTexture(int textureNameID, TexEnvBinding& out) const {
    const int dim = (dimension == kTexDimNone || dimension == kTexDimAny) ? kTexDim2D : dimension;
    out.textureID = textureID;
    out.nameID = textureNameID;
    out.mipBias = mipBias;
    out.flags =
        uint16_t((out.flags & 0xFF00u) | (uint32_t(dim) & 0xFu) | ((uint32_t(texGen) & 0xFu) << 4));
}

void TexEnv::PrepareData(int textureNameID, int matrixNameID, const PropertySheet* sheet,
                         TexEnvData& out) const {
    TexEnvBinding binding{};
    ResolveTexture(textureNameID, binding);
    out.textureID = binding.textureID;
    out.nameID = textureNameID;
    out.mipBias = binding.mipBias;
    bool identity = true;
    ResolveMatrix(matrixNameID != -1 ? matrixNameID : matrixName, sheet, out.matrix, identity);
    out.flags = uint16_t((binding.flags & 0xFFu) | (identity ? 0x100u : 0u));
    out.padding0 = 0;
}

void PropertySheet::SetFloat(int nameID, float value) {
    Value& v = m_Values[nameID];
    std::memset(v.data, 0, sizeof(v.data));
    v.data[0] = value;
    v.count = 1;
}

void PropertySheet::SetVector(int nameID, const float value[4]) {
    Value& v = m_Values[nameID];
    std::memset(v.data, 0, sizeof(v.data));
    std::memcpy(v.data, value, sizeof(float) * 4);
    v.count = 4;
}

void PropertySheet::SetArray(int nameID, const float* values, int count) {
    Value& v = m_Values[nameID];
    std::memset(v.data, 0, sizeof(v.data));
    v.count = std::clamp(count, 0, 16);
    if (values != nullptr)
        std::memcpy(v.data, values, sizeof(float) * size_t(v.count));
}

void PropertySheet::SetBuffer(int nameID, uint32_t value) {
    m_Buffers[nameID] = value;
}

void PropertySheet::SetTexEnv(int nameID, const TexEnv& env) {
    m_TexEnvs[nameID] = env;
}

void PropertySheet::Clear() {
    m_Values.clear();
    m_Buffers.clear();
    m_TexEnvs.clear();
}

const float* PropertySheet::FindFloat(int nameID) const {
    auto it = m_Values.find(nameID);
    return it != m_Values.end() ? it->second.data : kDefaultValues;
}

const float* PropertySheet::FindVector(int nameID) const {
    return FindFloat(nameID);
}

const float* PropertySheet::FindArray(int nameID, int& outCount) const {
    auto it = m_Values.find(nameID);
    if (it == m_Values.end()) {
        outCount = 0;
        return nullptr;
    }
    outCount = it->second.count;
    return it->second.data;
}

const uint32_t* PropertySheet::FindBuffer(int nameID) const {
    auto it = m_Buffers.find(nameID);
    return it != m_Buffers.end() ? &it->second : &kDefaultBuffer;
}

const TexEnv* PropertySheet::FindTexEnv(int nameID) const {
    auto it = m_TexEnvs.find(nameID);
    return it != m_TexEnvs.end() ? &it->second : nullptr;
}

const float* PropertySheet::GetValueForShader(int nameID, int wanted, int& outCount,
                                              int& outSourceKind) const {
    wanted = std::clamp(wanted, 0, 16);
    if (nameID == -1) {
        outSourceKind = kPropertySourceConstant;
        outCount = wanted;
        return kSheetIdentity;
    }
    const FastPropertyName name(nameID);
    if (name.IsBuiltin()) {
        const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
        outSourceKind = kPropertySourceBuiltin;
        if (name.IsBuiltinVector() && name.BuiltinIndex() < kShaderVecCount) {
            outCount = std::min(wanted, 4);
            return &values.GetVectorParam(name.BuiltinIndex()).x;
        }
        if (name.IsBuiltinMatrix() && name.BuiltinIndex() < kShaderMatCount) {
            outCount = wanted;
            return values.GetMatrixParam(name.BuiltinIndex());
        }
        outSourceKind = kPropertySourceDefault;
        outCount = wanted;
        return kDefaultValues;
    }
    int count = 0;
    if (const float* own = FindArray(nameID, count)) {
        outSourceKind = kPropertySourceSheet;
        outCount = std::min(wanted, std::max(count, 1));
        return own;
    }
    if (this != &Global()) {
        if (const float* global = Global().FindArray(nameID, count)) {
            outSourceKind = kPropertySourceGlobal;
            outCount = std::min(wanted, std::max(count, 1));
            return global;
        }
    }
    outSourceKind = kPropertySourceDefault;
    outCount = wanted;
    return kDefaultValues;
}

const float* PropertySheet::GetFloatForShader(int nameID, int& outSourceKind) const {
    int count = 0;
    if (nameID == -1) {
        outSourceKind = kPropertySourceConstant;
        return kDefaultValues;
    }
    return GetValueForShader(nameID, 1, count, outSourceKind);
}

const float* PropertySheet::GetVectorForShader(int nameID, int& outSourceKind) const {
    int count = 0;
    if (nameID == -1) {
        outSourceKind = kPropertySourceConstant;
        return kDefaultValues;
    }
    return GetValueForShader(nameID, 4, count, outSourceKind);
}

const float* PropertySheet::GetMatrixForShader(int nameID, int& outSourceKind) const {
    int count = 0;
    return GetValueForShader(nameID, 16, count, outSourceKind);
}

const TexEnv* PropertySheet::GetTextureValue(int nameID, int, int& outSourceKind) const {
    static const TexEnv kEmpty;
    const FastPropertyName name(nameID);
    if (name.IsBuiltinTexEnv() && name.BuiltinIndex() < kShaderTexEnvCount) {
        outSourceKind = kPropertySourceBuiltin;
        return &GetGfxDevice().GetBuiltinParamValues().GetTexEnvParam(name.BuiltinIndex());
    }
    if (const TexEnv* own = FindTexEnv(nameID)) {
        outSourceKind = kPropertySourceSheet;
        return own;
    }
    if (this != &Global()) {
        if (const TexEnv* global = Global().FindTexEnv(nameID)) {
            outSourceKind = kPropertySourceGlobal;
            return global;
        }
    }
    outSourceKind = kPropertySourceDefault;
    return &kEmpty;
}

PropertySheet& PropertySheet::Global() {
    static PropertySheet global;
    return global;
}
