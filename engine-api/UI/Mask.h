// Stencil masking of the UI library: graphics that find masks above them draw with a shared,
// counted stencil copy of their material; a Mask marks its own graphic as the stencil writer.
#pragma once

#include "engine-api/UI/CanvasGroup.h"
#include "engine-api/UI/Graphic.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

namespace OndraEngine::UI {

// A component that currently masks what is below it.
class IMask {
    FERROX_INTERFACE(IMask)
public:
    virtual ~IMask() = default;
    virtual bool MaskEnabled() = 0;
};

// Told when a mask above changed.
class IMaskable {
    FERROX_INTERFACE(IMaskable)
public:
    virtual ~IMaskable() = default;
    virtual void ParentMaskStateChanged() = 0;
};

class MaskableGraphic : public Graphic, public IMaskable {
    FERROX_CLASS(MaskableGraphic, Graphic)
public:
#define ONDRA_MASKABLE_GRAPHIC_FIELDS(F)                                                           \
    F(bool, m_Maskable, ::ferrox::kFieldFamily)                                                    \
    F(ferrox::Ref<::OndraEngine::Material>, m_MaskMaterial, ::ferrox::kFieldPrivate)               \
    F(bool, m_IncludeForMasking, ::ferrox::kFieldPrivate)                                          \
    F(std::int32_t, m_StencilValue, ::ferrox::kFieldPrivate)                                       \
    F(bool, m_ShouldRecalculate, ::ferrox::kFieldPrivate)
    ONDRA_MASKABLE_GRAPHIC_FIELDS(FERROX_DECLARE_FIELD)

    MaskableGraphic() : m_Maskable(true), m_ShouldRecalculate(true) {}

    bool get_maskable() {
        return m_Maskable;
    }
    // A change takes effect at the next recalculation.
    void set_maskable(bool value);
    // The stencil copy while enclosed by enabled masks, else the graphic's material.
    ferrox::Ref<Material> get_material() override;
    void set_material(Material* value) override {
        Graphic::set_material(value);
    }
    void SetMaterialDirty() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void ParentMaskStateChanged() override;

    // The number of enabled masks above, at most one per ancestor, clamped to 8.
    std::int32_t GetStencilForGraphic();

private:
    void UpdateInternalState();
    void ClearMaskMaterial();
};

// Stencil copies of materials shared by (base material, stencil ID) and counted.
class StencilMaterial : public System::Object {
    FERROX_CLASS(StencilMaterial, System::Object)
public:
    struct MatEntry {
        ferrox::Ref<Material> baseMat;
        ferrox::Ref<Material> customMat;
        std::int32_t count = 0;
        std::int32_t stencilID = 0;
    };

    StencilMaterial() = default;
    // Null for an ID of 0 or less, a missing base or one without "_Stencil" (warned).
    static ferrox::Ref<Material> Add(Material* baseMat, std::int32_t stencilID);
    // Releases one hold; the last destroys the copy.
    static void Remove(Material* customMat);
    // The live entries, for tests and tools.
    static std::int32_t EntryCount();
    static const MatEntry* Entry(std::int32_t index);
};

class Mask : public EventSystems::UIBehaviour,
             public IMask,
             public IGraphicEnabledDisabled,
             public IMaterialModifier,
             public ICanvasRaycastFilter {
    FERROX_CLASS(Mask, EventSystems::UIBehaviour)
public:
#define ONDRA_MASK_FIELDS(F)                                                                       \
    F(bool, m_ShowMaskGraphic, ::ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::OndraEngine::Material>, m_RenderMaterial, ::ferrox::kFieldPrivate)             \
    F(ferrox::Ref<::OndraEngine::UI::Graphic>, m_Graphic, ::ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<::OndraEngine::RectTransform>, m_RectTransform, ::ferrox::kFieldPrivate)
    ONDRA_MASK_FIELDS(FERROX_DECLARE_FIELD)

    Mask() : m_ShowMaskGraphic(true) {}

    ferrox::Ref<Graphic> get_graphic();
    bool get_showMaskGraphic() {
        return m_ShowMaskGraphic;
    }
    void set_showMaskGraphic(bool value);
    ferrox::Ref<RectTransform> get_rectTransform();

    bool MaskEnabled() override;
    void OnSiblingGraphicEnabledDisabled() override;
    bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera) override;
    ferrox::Ref<Material> GetModifiedMaterial(Material* baseMaterial) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void NotifyMaskStateChanged();
    void ClearCachedMaterial();
};

} // namespace OndraEngine::UI
