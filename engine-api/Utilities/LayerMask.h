// OndraEngine.LayerMask: a bit per layer 0 to 31, and the layer names of the tag manager.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace OndraEngine {

struct LayerMask {
    std::int32_t m_Mask;

    std::int32_t get_value() const noexcept { return m_Mask; }
    void set_value(std::int32_t value) noexcept { m_Mask = value; }
    static std::int32_t ToInt(LayerMask mask) noexcept { return mask.m_Mask; }
    static LayerMask FromInt(std::int32_t value) noexcept { return LayerMask{value}; }

    // The layer's name, empty for a layer without one.
    static ferrox::StringRef LayerToName(std::int32_t layer);
    // The layer number, -1 for an unknown name.
    static std::int32_t NameToLayer(System::String* layerName);
    // Bit (layer modulo 32) of each named layer other than 0; an unknown name (-1) sets bit 31.
    static std::int32_t GetMask(const ferrox::ArrayRef<ferrox::Ref<System::String>>& layerNames);
};
FERROX_VALUE_TYPE(LayerMask);

void RegisterLayerMask(ferrox::Image& image);

} // namespace OndraEngine
