/*
 * Connects object-reference animation curves to the sprite of a SpriteRenderer. A curve is first
 * matched by attribute name and bound to a value type, after which reads and writes go to the
 * renderer found through the curve's target. One shared binding object, which keeps no state of
 * its own, serves all curves between registration and clean-up.
 */
#include "Sprites/SpriteRendererAnimationBinding.h"

#include "Scene/Renderer/AnimationBinding.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"

namespace {

// Null for a missing target or one of another class; the setter then does nothing and the getter
// returns 0.
SpriteRenderer* RendererOf(const BoundCurve& curve) {
    Object* target = curve.targetObject;
    return target != nullptr && target->IsDerivedFrom(SpriteRenderer::kClassID)
               ? static_cast<SpriteRenderer*>(target)
               : nullptr;
}

class SpriteRendererAnimationBinding final : public IAnimationBinding {
public:
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetObjectReferenceValue(const BoundCurve& curve, int instanceID) const override {
        if (SpriteRenderer* renderer = RendererOf(curve))
            renderer->SetSprite(PPtr<Sprite>(instanceID));
    }
    int GetObjectReferenceValue(const BoundCurve& curve) const override {
        const SpriteRenderer* renderer = RendererOf(curve);
        return renderer != nullptr ? renderer->GetSprite().GetInstanceID() : 0;
    }
    int ParseAttribute(const std::string& attribute, bool isPPtrCurve,
                       std::uint32_t& out) const override {
        // A float curve is refused even when its name matches. With a single attribute to tell
        // apart, its code is simply 0.
        if (!isPPtrCurve || attribute != "m_Sprite")
            return 0;
        out = 0;
        return 1;
    }
    int BindValue(Object&, std::uint32_t, std::uint32_t& out) const override {
        out = 0;
        // Tells the caller which class the keyed objects must have.
        return kSpriteValueTypeCode;
    }
};

// Owned here; the cache receives the bare pointer.
SpriteRendererAnimationBinding* g_Binding = nullptr;

} // namespace

void RegisterSpriteRendererAnimationBinding() {
    // A repeated call reuses the existing object instead of leaking it.
    if (g_Binding == nullptr)
        g_Binding = new SpriteRendererAnimationBinding();
    GenericAnimationBindingCache::RegisterBinding(SpriteRenderer::kClassID,
                                                  kSpriteRendererBindingIndex, g_Binding);
}

void UnregisterSpriteRendererAnimationBinding() {
    if (g_Binding == nullptr)
        return;
    // Removed from the cache before the delete, so the cache never holds a dangling pointer.
    GenericAnimationBindingCache::UnregisterBinding(SpriteRenderer::kClassID,
                                                    kSpriteRendererBindingIndex);
    delete g_Binding;
    g_Binding = nullptr;
}

IAnimationBinding* GetSpriteRendererAnimationBinding() {
    return g_Binding;
}
