/*
 * Turns layer names into numbers and bit masks, and numbers back into names, for scripts. The two
 * name lookups are forwarded to the engine through internal calls keyed by script signature, while
 * GetMask builds its bits here on top of NameToLayer. RegisterLayerMask publishes the struct as a
 * value type together with these static methods.
 */
#include "engine-api/Utilities/LayerMask.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace LayerMaskCalls {
constinit ferrox::InternalCall<ferrox::ObjectRef(std::int32_t)> s_LayerToName{
    "OndraEngine.LayerMask::LayerToName(System.Int32)"};
constinit ferrox::InternalCall<std::int32_t(System::Object*)> s_NameToLayer{
    "OndraEngine.LayerMask::NameToLayer(System.String)"};
} // namespace LayerMaskCalls
} // namespace

ferrox::StringRef LayerMask::LayerToName(std::int32_t layer) {
    ferrox::ObjectRef name = LayerMaskCalls::s_LayerToName(layer);
    // The cast is unchecked, so the internal call has to return a string or null; the local keeps
    // its reference until the StringRef is built.
    return ferrox::StringRef(static_cast<System::String*>(name.Get()));
}

std::int32_t LayerMask::NameToLayer(System::String* layerName) {
    return LayerMaskCalls::s_NameToLayer(layerName);
}

std::int32_t LayerMask::GetMask(const ferrox::ArrayRef<ferrox::Ref<System::String>>& layerNames) {
    // Must precede Length(). An empty array is accepted and gives mask 0.
    if (layerNames == nullptr)
        ferrox::RaiseNullReference();
    // Script integer arithmetic: the shift count is masked to 0..31 and the result wraps.
    std::uint32_t mask = 0;
    for (std::int32_t i = 0; i < layerNames.Length(); ++i) {
        const std::int32_t layer = NameToLayer(layerNames[i].Get());
        if (layer != 0)
            mask |= 1u << (static_cast<std::uint32_t>(layer) & 31u);
    }
    return static_cast<std::int32_t>(mask);
}

void RegisterLayerMask(ferrox::Image& image) {
    ferrox::RegisterValueType<LayerMask>(image, "OndraEngine", [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, LayerMask, m_Mask)
        b.Def<&LayerMask::ToInt>("op_Implicit", ferrox::kMethodStatic);
        // Both conversions share one script name and differ only in their parameter and return
        // types.
        b.Def<&LayerMask::FromInt>("op_Implicit", ferrox::kMethodStatic);
        b.Def<&LayerMask::LayerToName>("LayerToName", ferrox::kMethodStatic);
        b.Def<&LayerMask::NameToLayer>("NameToLayer", ferrox::kMethodStatic);
        b.Def<&LayerMask::GetMask>("GetMask", ferrox::kMethodStatic);
    });
}

} // namespace OndraEngine
