#pragma once
// Small helpers shared by the lights module's sources: built-in parameter lookups by name and
// the current quality level, the parts of a renderer's sorting key.

#include "Core/BaseObject/Object.h"
#include "Core/Math/Vector4.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Player/QualitySettings.h"
#include "Textures/Texture.h"

#include <cstdint>

namespace LightsInternal {

inline int BuiltinVector(const char* name) {
    int index = -1;
    return FindBuiltinVectorParam(name, index) ? index : -1;
}
inline int BuiltinMatrix(const char* name) {
    int index = -1;
    return FindBuiltinMatrixParam(name, index) ? index : -1;
}
inline void SetBuiltinVector(const char* name, const Vector4f& value) {
    const int index = BuiltinVector(name);
    if (index >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, value);
}
inline const QualitySetting* CurrentQuality() {
    const QualitySettings* q = GetQualitySettingsPtr();
    return q != nullptr ? &q->GetCurrent() : nullptr;
}

// A renderer's sorting key: its sorting layer in the low 16 bits, its order in the high.
inline std::int16_t SortLayer(std::int32_t key) {
    return std::int16_t(key & 0xFFFF);
}
inline std::int16_t SortOrder(std::int32_t key) {
    return std::int16_t((key >> 16) & 0xFFFF);
}

inline Texture* ResolveTexture(std::int32_t id) {
    return id != 0 ? dynamic_cast<Texture*>(ResolveInstanceID(id)) : nullptr;
}

} // namespace LightsInternal
