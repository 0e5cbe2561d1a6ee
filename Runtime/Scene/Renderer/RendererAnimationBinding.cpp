/*
 * Lets animation curves drive a renderer's material slots and its material properties. A curve's
 * name goes through ParseAttribute, which packs it into a 32-bit attribute; BindValue turns that
 * into the bound form, and the get and set methods then decode it for each sample. Slot curves
 * replace entries in the renderer's material array, while property curves write to the renderer's
 * property block and leave the materials alone. Both binding objects are owned here and must be
 * registered before use and unregistered before they are deleted.
 */
#include "Scene/Renderer/RendererAnimationBinding.h"

#include "Core/BaseObject/GameObject.h"

#include "Scene/Renderer/PropertyBlock.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Renderer/RendererScene.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaterialClassID = 21;
constexpr int kFloatValueType = 100002;
// Covers bits 0-27, so a property ID has to fit in 28 bits to survive packing.
constexpr std::uint32_t kPropertyMask = 0x0FFFFFFFu;
// All 28 property bits set: the mark BindValue stores when no property matches the hash.
constexpr std::uint32_t kNoProperty = 0x0FFFFFFFu;
constexpr char kSlotPrefix[] = "m_Materials.Array.data[";
constexpr char kPropertyPrefix[] = "material.";

// A material property curve's attribute: bits 0-27 the property (its name's hash until bound,
// then its property ID), 28-29 the component, 30-31 the kind.
using MaterialPropertyAttribute = std::uint32_t;

float ColorComponent(const ColorRGBAf& color, int component) {
    switch (component) {
    case 0:
        return color.r;
    case 1:
        return color.g;
    case 2:
        return color.b;
    // Components come from a two-bit field, so the only value left here is 3, alpha.
    default:
        return color.a;
    }
}

// Binds object reference curves to material slots. The attribute is the slot number itself, and
// the float methods do nothing because a slot has no number to animate.
class RendererAnimationBinding : public IAnimationBinding {
public:
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetObjectReferenceValue(const BoundCurve& curve, int instanceID) const override {
        auto* renderer = static_cast<Renderer*>(curve.targetObject);
        const int slot = static_cast<int>(curve.customAttribute);
        // Checked on each write, since the number of materials can change after the curve was
        // bound. Slots outside the array are ignored and the array is not grown.
        if (slot >= 0 && slot < renderer->GetMaterialCount())
            renderer->SetMaterial(instanceID, slot);
    }
    int GetObjectReferenceValue(const BoundCurve& curve) const override {
        auto* renderer = static_cast<Renderer*>(curve.targetObject);
        const int slot = static_cast<int>(curve.customAttribute);
        return slot >= 0 && slot < renderer->GetMaterialCount() ? renderer->GetMaterial(slot) : 0;
    }
    // Accepts names such as m_Materials.Array.data[2], which gives slot 2, and only for object
    // reference curves. Returns 0 when the name is not one of this binding's.
    int ParseAttribute(const std::string& name, bool isPPtrCurve,
                       std::uint32_t& out) const override {
        if (name.empty() || name.find('[') == std::string::npos ||
            name.find(']') == std::string::npos || name.rfind(kSlotPrefix, 0) != 0)
            return 0;
        const int slot = std::atoi(name.c_str() + name.find('[') + 1);
        if (!isPPtrCurve || slot == -1)
            return 0;
        out = static_cast<std::uint32_t>(slot);
        return 1;
    }
    int BindValue(Object&, std::uint32_t attribute, std::uint32_t& out) const override {
        out = attribute;
        return kMaterialClassID;
    }
};

// Binds float curves to one number of a material property: a plain float, or one component of a
// vector or colour. Object reference curves are refused, so those two methods are empty.
class RendererMaterialAnimationBinding : public IAnimationBinding {
public:
    // The shift leaves just the top two bits, so no mask is needed.
    static std::uint32_t Kind(MaterialPropertyAttribute a) { return a >> 30; }
    static int Component(MaterialPropertyAttribute a) { return static_cast<int>((a >> 28) & 3u); }
    static int Property(MaterialPropertyAttribute a) { return static_cast<int>(a & kPropertyMask); }

    // Looks in the renderer's property block first, since a value there overrides the materials,
    // then takes the first material in slot order that has the property. If neither has it the
    // result is 0.
    float GetFloatValue(const BoundCurve& curve) const override {
        auto* renderer = static_cast<Renderer*>(curve.targetObject);
        const MaterialPropertyAttribute a = curve.customAttribute;
        const int property = Property(a);
        const int component = Component(a);
        if (const PropertyBlock* block = renderer->GetPropertyBlockIfExists()) {
            if (Kind(a) == kMaterialFloat) {
                if (const float* v = block->FindFloat(property))
                    return *v;
            } else if (Kind(a) == kMaterialColorComponent) {
                ColorRGBAf color(0.0f, 0.0f, 0.0f, 0.0f);
                // When the block has no such colour, control falls through to the materials below.
                if (block->GetColor(property, color))
                    return ColorComponent(color, component);
            } else if (const float* v = block->FindVector(property)) {
                return v[component];
            }
        }
        MaterialServices* services = &MaterialServicesSlot().Get();
        for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot) {
            const int material = renderer->GetMaterial(slot);
            // Empty slots hold 0 and are skipped before the services are asked about them.
            if (material == 0 || !services->HasProperty(material, property))
                continue;
            float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            switch (Kind(a)) {
            case kMaterialVectorComponent:
                services->GetVector(material, property, v);
                return v[component];
            case kMaterialColorComponent:
                services->GetColor(material, property, v);
                return v[component];
            default:
                return services->GetFloat(material, property);
            }
        }
        return 0.0f;
    }
    void SetFloatValue(const BoundCurve& curve, float value) const override {
        auto* renderer = static_cast<Renderer*>(curve.targetObject);
        const MaterialPropertyAttribute a = curve.customAttribute;
        // Creates the block if the renderer has none, so the first animated sample is enough to
        // give it one.
        PropertyBlock* block = renderer->GetPropertyBlock();
        switch (Kind(a)) {
        case kMaterialVectorComponent:
            block->ReplaceFloatComponent(Property(a), value, 4, Component(a));
            break;
        case kMaterialColorComponent:
            // Alpha is written as it is: the block's colour read converts back only r, g
            // and b, so a converted alpha would not read back as the value animated.
            if (Component(a) < 3)
                block->ReplaceColorComponent(Property(a), value, 4, Component(a));
            else
                block->ReplaceFloatComponent(Property(a), value, 4, Component(a));
            break;
        default:
            block->ReplaceFloat(Property(a), value);
            break;
        }
        // Has to follow the write, because the hash is taken from the block's contents.
        MaterialServicesSlot().Get().UpdateMaterialsHash(*renderer);
    }
    void SetObjectReferenceValue(const BoundCurve&, int) const override {}
    int GetObjectReferenceValue(const BoundCurve&) const override { return 0; }
    int ParseAttribute(const std::string& name, bool isPPtrCurve,
                       std::uint32_t& out) const override {
        if (isPPtrCurve || name.rfind(kPropertyPrefix, 0) != 0)
            return 0;
        // The array size counts the terminating zero, hence the minus one: nine characters are
        // removed, and material._Color.g leaves _Color.g.
        const std::string rest = name.substr(sizeof(kPropertyPrefix) - 1);
        const std::size_t dot = rest.find('.');
        if (dot == std::string::npos) {
            out = kMaterialFloat << 30 | HashPropertyName(rest.data(), rest.size());
            return 1;
        }
        // Exactly one letter may follow the first dot. In _Color.g the dot is at 6 and the length
        // is 8, so it passes; _Color.rg has length 9 and is refused.
        if (rest.size() != dot + 2)
            return 0;
        std::uint32_t kind = 0;
        std::uint32_t component = 0;
        // The letter decides both kind and component: r, g, b, a select a colour and x, y, z, w a
        // vector. The difference matters because colours are converted when written and vectors
        // are not.
        switch (rest[dot + 1]) {
        case 'r':
            kind = kMaterialColorComponent;
            component = 0;
            break;
        case 'g':
            kind = kMaterialColorComponent;
            component = 1;
            break;
        case 'b':
            kind = kMaterialColorComponent;
            component = 2;
            break;
        case 'a':
            kind = kMaterialColorComponent;
            component = 3;
            break;
        case 'x':
            kind = kMaterialVectorComponent;
            component = 0;
            break;
        case 'y':
            kind = kMaterialVectorComponent;
            component = 1;
            break;
        case 'z':
            kind = kMaterialVectorComponent;
            component = 2;
            break;
        case 'w':
            kind = kMaterialVectorComponent;
            component = 3;
            break;
        default:
            return 0;
        }
        // Only the part before the dot is hashed, so all components of a property share one hash.
        // For _Color.g the component is 1, which adds 0x10000000.
        out = kind << 30 | component << 28 | HashPropertyName(rest.data(), dot);
        return 1;
    }
    int BindValue(Object&, std::uint32_t attribute, std::uint32_t& out) const override {
        MaterialServices& services = MaterialServicesSlot().Get();
        const int id = services.FindPropertyByHash(attribute & kPropertyMask);
        const std::uint32_t property =
            id < 0 ? kNoProperty : static_cast<std::uint32_t>(id) & kPropertyMask;
        // Swaps the name hash for the property ID and keeps the top four bits. With ID 37,
        // attribute 0x9ABCDEF0 becomes 0x90000025; if the lookup fails it becomes 0x9FFFFFFF.
        out = (attribute & ~kPropertyMask) | property;
        return kFloatValueType;
    }
};

RendererAnimationBinding* g_SlotBinding = nullptr;
RendererMaterialAnimationBinding* g_PropertyBinding = nullptr;

} // namespace

void RegisterRendererAnimationBindings() {
    // Drops an earlier pair first, so a repeated call does not leak it. On the first call the
    // pointers are null and deleting them does nothing.
    UnregisterRendererAnimationBindings();
    g_SlotBinding = new RendererAnimationBinding();
    g_PropertyBinding = new RendererMaterialAnimationBinding();
    GenericAnimationBindingCache::RegisterBinding(Renderer::kClassID, kRendererMaterialSlotBinding,
                                                  g_SlotBinding);
    GenericAnimationBindingCache::RegisterBinding(
        Renderer::kClassID, kRendererMaterialPropertyBinding, g_PropertyBinding);
}

void UnregisterRendererAnimationBindings() {
    GenericAnimationBindingCache::UnregisterBinding(Renderer::kClassID,
                                                    kRendererMaterialSlotBinding);
    GenericAnimationBindingCache::UnregisterBinding(Renderer::kClassID,
                                                    kRendererMaterialPropertyBinding);
    // Deleted only after both have left the cache, which was given these raw pointers. Setting
    // them to null makes a second call harmless.
    delete g_SlotBinding;
    delete g_PropertyBinding;
    g_SlotBinding = nullptr;
    g_PropertyBinding = nullptr;
}
