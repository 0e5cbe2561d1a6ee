#pragma once
// Animation bindings: how animation curves reach engine objects. A binding is registered
// per class ID and binding index; the animation system's binding cache resolves each
// curve's attribute name once through GenerateBinding and ResolveAttribute and then reads
// and writes values through the binding.

#include <cstdint>
#include <string>

class Object;

// A curve bound to one target object.
struct BoundCurve {
    std::uint32_t runtimeAttribute = 0;
    Object* target = nullptr;
};

class IAnimationBinding {
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundCurve& curve) const = 0;
    virtual void SetFloatValue(const BoundCurve& curve, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& curve, int instanceID) const = 0;
    virtual int GetPPtrValue(const BoundCurve& curve) const = 0;
    // 1 when this binding handles the attribute name; the attribute is written then.
    virtual int GenerateBinding(const std::string& attribute, bool isPPtrCurve,
                                std::uint32_t& outAttribute) const = 0;
    // The run-time attribute; answers the class ID of the value.
    virtual int ResolveAttribute(std::uint32_t attribute, std::uint32_t& outRuntime) const = 0;
    virtual std::string SerializedPropertyPathToCurveAttribute(Object&, const char*) const {
        return std::string();
    }
    virtual std::string CurveAttributeToSerializedPath(std::uint32_t) const {
        return std::string();
    }
};

// The binding cache's registration table (the animation system reads it).
namespace GenericAnimationBindingCache {
constexpr int kBindingSlots = 32;
void RegisterBinding(int classID, int bindingIndex, IAnimationBinding* binding);
void UnregisterBinding(int classID, int bindingIndex);
IAnimationBinding* GetBinding(int classID, int bindingIndex);
} // namespace GenericAnimationBindingCache
