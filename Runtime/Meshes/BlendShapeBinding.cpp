/*
 * Connects animation curves to blend-shape weights by way of the channel-name hash. An attribute
 * string is first parsed into a hash, binding then checks that hash against the target's mesh, and
 * later reads and writes look the channel up again by the same hash. Going the other way, a
 * serialized weight path with a numeric index is turned back into an attribute named after the
 * channel. One heap-allocated binding object, held in a file-level pointer, is handed to the
 * binding cache on registration and deleted on removal.
 */
#include "Meshes/BlendShapeBinding.h"

#include "Core/Utilities/Crc32.h"
#include "Meshes/Mesh.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "Scene/Renderer/AnimationBinding.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace BlendShapeChannels {

const std::string& GetName(const BlendShapeData& data, int index) {
    // The function returns a reference, so the out-of-range case needs a string that outlives the
    // call. An in-range result points into data and lasts only as long as that channel list is
    // left unchanged.
    static const std::string kEmpty;
    if (index < 0 || size_t(index) >= data.channels.size())
        return kEmpty;
    return data.channels[size_t(index)].name;
}

int FindByName(const BlendShapeData& data, const std::string& name) {
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (data.channels[i].name == name)
            return int(i);
    return -1;
}

int FindByHash(const BlendShapeData& data, std::uint32_t hash) {
    // A linear walk on stored hashes, with no name comparison: if two names hash alike, the
    // earlier channel wins.
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (data.channels[i].nameHash == hash)
            return int(i);
    return -1;
}

} // namespace BlendShapeChannels

namespace {

constexpr std::string_view kBlendShapePrefix = "blendShape.";
constexpr std::string_view kWeightsPathPrefix = "m_BlendShapeWeights.Array.data[";
constexpr int kFloatValueTypeCode = 100002;

// A curve binds only when the target's mesh has a channel of that name; the private word stays
// the channel-name hash and each read or write finds the channel on the target's current mesh
// (the renderer's mesh may be replaced after the bind).
class BlendshapePropertyBinding final : public IAnimationBinding {
public:
    static SkinnedMeshRenderer* Renderer(Object* target) {
        // The class check comes before the static_cast, so a null target or an object of another
        // class yields null instead of a bad cast.
        return target != nullptr && target->IsDerivedFrom(SkinnedMeshRenderer::kClassID)
                   ? static_cast<SkinnedMeshRenderer*>(target)
                   : nullptr;
    }
    // Resolves the curve afresh on each call. It gives -1 for a wrong target, a renderer without a
    // mesh, or a mesh that has no channel with the hash.
    static int ChannelOf(const BoundCurve& curve) {
        SkinnedMeshRenderer* renderer = Renderer(curve.targetObject);
        Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
        if (mesh == nullptr)
            return -1;
        return BlendShapeChannels::FindByHash(mesh->GetBlendShapeData(), curve.customAttribute);
    }

    float GetFloatValue(const BoundCurve& curve) const override {
        const int channel = ChannelOf(curve);
        // A channel of 0 or more proves that Renderer returned non-null inside ChannelOf, so the
        // result is dereferenced without another check. An unresolved curve reads as 0.
        return channel < 0 ? 0.0f : Renderer(curve.targetObject)->GetBlendShapeWeight(channel);
    }
    void SetFloatValue(const BoundCurve& curve, float value) const override {
        const int channel = ChannelOf(curve);
        if (channel >= 0)
            Renderer(curve.targetObject)->SetBlendShapeWeight(channel, value);
    }
    void SetObjectReferenceValue(const BoundCurve&, int) const override {}
    int GetObjectReferenceValue(const BoundCurve&) const override { return 0; }
    int ParseAttribute(const std::string& attribute, bool isPPtrCurve,
                       std::uint32_t& out) const override {
        // Weights are floats, so object-reference curves are refused. rfind with position 0 tests
        // only the start of the string, which makes it a prefix test.
        if (isPPtrCurve || attribute.rfind(kBlendShapePrefix, 0) != 0)
            return 0;
        const std::string_view name = std::string_view(attribute).substr(kBlendShapePrefix.size());
        // Only the part after the prefix is hashed: "blendShape.Smile" gives the CRC-32 of
        // "Smile". This has to agree with the channels' nameHash, or ChannelOf finds nothing.
        out = ComputeCrc32(name.data(), name.size());
        return 1;
    }
    int BindValue(Object& target, std::uint32_t attribute, std::uint32_t& out) const override {
        // A temporary curve holding just the target and hash lets binding use the same lookup as
        // later reads and writes. On failure out is left untouched.
        BoundCurve probe;
        probe.targetObject = &target;
        probe.customAttribute = attribute;
        if (ChannelOf(probe) < 0)
            return -1;
        out = attribute;
        return kFloatValueTypeCode;
    }
    std::string PropertyPathToAttributeText(Object& target, const char* path) const override {
        const std::string_view text = path != nullptr ? path : "";
        if (text.rfind(kWeightsPathPrefix, 0) != 0)
            return std::string();
        // The leading digits after the prefix; the path is outside text, so a long run of digits
        // saturates instead of overflowing; no digit at all names no channel.
        int64_t index = 0;
        int digits = 0;
        for (char c : text.substr(kWeightsPathPrefix.size())) {
            if (c < '0' || c > '9')
                break;
            // The clamp is applied after every digit, so the product stays far inside 64 bits and
            // the later cast to int cannot overflow. For "data[12]" the index goes 1, then 12, and
            // the loop stops at the bracket.
            index = std::min<int64_t>(index * 10 + (c - '0'), INT32_MAX);
            ++digits;
        }
        SkinnedMeshRenderer* renderer = Renderer(&target);
        Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
        if (mesh == nullptr || digits == 0 ||
            index >= int64_t(mesh->GetBlendShapeData().channels.size()))
            return std::string();
        return std::string(kBlendShapePrefix) +
               BlendShapeChannels::GetName(mesh->GetBlendShapeData(), int(index));
    }
    // The attribute is a name hash, not a channel index: no path can be made without the
    // target's mesh.
    std::string AttributeToPropertyPath(std::uint32_t) const override { return std::string(); }
};

BlendshapePropertyBinding* g_BlendShapeBinding = nullptr;

} // namespace

void RegisterBlendShapeBinding() {
    // Repeated registration reuses the existing object, so no second one is allocated.
    if (g_BlendShapeBinding == nullptr)
        g_BlendShapeBinding = new BlendshapePropertyBinding();
    GenericAnimationBindingCache::RegisterBinding(SkinnedMeshRenderer::kClassID,
                                                  kBlendShapeBindingIndex, g_BlendShapeBinding);
}

void UnregisterBlendShapeBinding() {
    if (g_BlendShapeBinding == nullptr)
        return;
    // The cache was given the raw pointer, so its entry is removed before the object is deleted.
    // Clearing the pointer afterwards makes a second call a no-op and lets a later registration
    // allocate again.
    GenericAnimationBindingCache::UnregisterBinding(SkinnedMeshRenderer::kClassID,
                                                    kBlendShapeBindingIndex);
    delete g_BlendShapeBinding;
    g_BlendShapeBinding = nullptr;
}
