/*
 * Limits UI graphics to the area of their enclosing masks by means of stencil materials. A Mask
 * that changes state notifies the components below it; a MaskableGraphic then marks its mask depth
 * stale and drops its cached material. The next get_material walks up the ancestors, turns the
 * depth into a stencil id and takes a matching material from StencilMaterial. That class shares
 * copies through one process-wide counted list, so each successful Add needs one Remove. The
 * Mask's own graphic is drawn with a separate copy that the Mask makes and destroys itself.
 */
#include "engine-api/UI/Mask.h"

#include "engine-api/Application/Debug.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/Collections.h"
#include "engine-api/UI/RectTransform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/String.h"

#include <algorithm>
#include <string>
#include <vector>

namespace OndraEngine::UI {

namespace {

constexpr HideFlags kHideAndDontSave = static_cast<HideFlags>(13);

// Asks the engine whether the object is usable instead of comparing pointers. Callers also pass
// null, for instance when ClearMaskMaterial has nothing cached, so null has to come out as false.
bool MaskAlive(OndraEngine::Object* object) {
    return OndraEngine::Object::op_Implicit(object);
}

std::string NameOf(Material* material) {
    return ferrox::ToUtf8(material->get_name().Get());
}

// The IMask components of one transform, in component order.
void MasksOf(Transform* t, ComponentList* list) {
    // GetStencilForGraphic passes the same list for each ancestor, so this call has to replace the
    // contents. Were they appended, one enabled mask would be counted again at every level above
    // it.
    t->GetComponents<Component>(list);
    list->RemoveAll(
        [](const ferrox::Ref<Component>& c) { return dynamic_cast<IMask*>(c.Get()) == nullptr; });
}

std::vector<StencilMaterial::MatEntry>& Entries() {
    // Never destroyed: the entries hold script objects that must not be released after the
    // run time stops.
    static auto* list = new std::vector<StencilMaterial::MatEntry>();
    return *list;
}

} // namespace

// MaskableGraphic

void MaskableGraphic::set_maskable(bool value) {
    if (value == m_Maskable)
        return;
    m_Maskable = value;
    SetMaterialDirty();
}

ferrox::Ref<Material> MaskableGraphic::get_material() {
    // Must come first: it refreshes the depth and the include flag that the rest of the method
    // reads.
    UpdateInternalState();
    if (m_IncludeForMasking) {
        // The cached material is reused while it lives, so a graphic holds one count in
        // StencilMaterial however often this is called.
        if (!MaskAlive(m_MaskMaterial.Get())) {
            // 2^depth - 1: every enclosing mask adds one bit.
            const std::int32_t stencilID = (1 << m_StencilValue) - 1;
            m_MaskMaterial = StencilMaterial::Add(Graphic::get_material().Get(), stencilID);
        }
        // Add gives null when the id is 0 or the material has no stencil property. The plain
        // material below is used then.
        if (m_MaskMaterial != nullptr)
            return m_MaskMaterial;
    }
    return Graphic::get_material();
}

void MaskableGraphic::SetMaterialDirty() {
    Graphic::SetMaterialDirty();
    // Gives back the shared copy, as it may have been made from a base material that no longer
    // applies. The next get_material fetches a fitting one.
    ClearMaskMaterial();
}

void MaskableGraphic::OnEnable() {
    Graphic::OnEnable();
    m_ShouldRecalculate = true;
}

void MaskableGraphic::OnDisable() {
    Graphic::OnDisable();
    ClearMaskMaterial();
}

void MaskableGraphic::OnTransformParentChanged() {
    Graphic::OnTransformParentChanged();
    m_ShouldRecalculate = true;
}

// Called by a Mask above. Both steps are needed: the flag renews the depth, and the dirty call
// drops the material that was made for the old depth.
void MaskableGraphic::ParentMaskStateChanged() {
    m_ShouldRecalculate = true;
    SetMaterialDirty();
}

void MaskableGraphic::ClearMaskMaterial() {
    // Remove before the reference is cleared, since it finds the entry by this material. Clearing
    // afterwards keeps the same count from being given back twice.
    StencilMaterial::Remove(m_MaskMaterial.Get());
    m_MaskMaterial = nullptr;
}

std::int32_t MaskableGraphic::GetStencilForGraphic() {
    std::int32_t depth = 0;
    ferrox::Ref<ComponentList> masks = ComponentListPool::Get();
    // Starts at the parent, so a Mask on the graphic's own object does not add to its depth.
    for (ferrox::Ref<Transform> t = get_transform()->get_parent(); t != nullptr;
         t = t->get_parent()) {
        MasksOf(t.Get(), masks.Get());
        for (std::int32_t i = 0; i < masks->Count(); ++i) {
            if (dynamic_cast<IMask*>(masks->get_Item(i).Get())->MaskEnabled()) {
                // Counts one per transform, even if it carries several enabled masks. The cap of 8
                // keeps the id in get_material at 255 or less: depth 2 gives 3, depth 8 gives 255,
                // and a ninth mask still gives 255.
                depth = std::min(depth + 1, 8);
                break;
            }
        }
    }
    ComponentListPool::Release(masks.Get());
    return depth;
}

void MaskableGraphic::UpdateInternalState() {
    // The ancestor walks are repeated only after something has marked the state stale, which keeps
    // get_material cheap.
    if (!m_ShouldRecalculate)
        return;
    m_StencilValue = GetStencilForGraphic();
    m_IncludeForMasking = false;
    ferrox::Ref<ComponentList> masks = ComponentListPool::Get();
    for (ferrox::Ref<Transform> t = get_transform()->get_parent(); m_Maskable && t != nullptr;
         t = t->get_parent()) {
        MasksOf(t.Get(), masks.Get());
        // Any mask component will do here, enabled or not. With only disabled masks above, the
        // depth is 0, the id is (1 << 0) - 1 = 0, and get_material falls back to the plain
        // material.
        if (masks->Count() > 0) {
            m_IncludeForMasking = true;
            break;
        }
    }
    m_ShouldRecalculate = false;
    ComponentListPool::Release(masks.Get());
}

// StencilMaterial

ferrox::Ref<Material> StencilMaterial::Add(Material* baseMat, std::int32_t stencilID) {
    // An id of 0 means that no enclosing mask is enabled, so there is nothing to test against.
    if (stencilID <= 0 || !MaskAlive(baseMat))
        return nullptr;
    if (!baseMat->HasProperty(ferrox::NewString("_Stencil").Get())) {
        Debug::LogWarning(
            ferrox::NewString("Material " + NameOf(baseMat) + " doesn't have stencil properties")
                .Get(),
            baseMat);
        return nullptr;
    }
    for (MatEntry& entry : Entries()) {
        // Two graphics with the same base material at depth 2 both ask for id 3 and share one copy
        // with a count of 2. Another id or base gets its own entry.
        if (OndraEngine::Object::op_Equality(entry.baseMat.Get(), baseMat) &&
            entry.stencilID == stencilID) {
            ++entry.count;
            return entry.customMat;
        }
    }
    MatEntry entry;
    entry.count = 1;
    entry.baseMat = baseMat;
    entry.customMat = ferrox::New<Material>();
    // The stencil settings go on a copy, which leaves the caller's base material unchanged.
    entry.customMat->CtorWithMaterial(baseMat);
    entry.customMat->set_name(
        ferrox::NewString("Stencil " + std::to_string(stencilID) + " (" + NameOf(baseMat) + ")")
            .Get());
    entry.customMat->set_hideFlags(kHideAndDontSave);
    entry.stencilID = stencilID;
    if (baseMat->HasProperty(ferrox::NewString("_StencilComp").Get()))
        entry.customMat->SetInt(ferrox::NewString("_StencilComp").Get(), 3);
    entry.customMat->SetInt(ferrox::NewString("_Stencil").Get(), stencilID);
    // Taken before the entry is moved into the list, because the local entry must not be read
    // after the move.
    ferrox::Ref<Material> made = entry.customMat;
    Entries().push_back(std::move(entry));
    return made;
}

void StencilMaterial::Remove(Material* customMat) {
    if (!MaskAlive(customMat))
        return;
    std::vector<MatEntry>& entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!OndraEngine::Object::op_Equality(entries[i].customMat.Get(), customMat))
            continue;
        // Other holders keep the copy alive until the last one gives it back.
        if (--entries[i].count == 0) {
            // The local reference holds the material while its entry is erased, so the list no
            // longer contains it by the time it is destroyed.
            ferrox::Ref<Material> copy = std::move(entries[i].customMat);
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            Misc::DestroyImmediate(copy.Get());
        }
        // A material has a single entry, so the search ends here. This also stops the loop from
        // going on after the erase has shifted the entries.
        return;
    }
}

std::int32_t StencilMaterial::EntryCount() {
    return static_cast<std::int32_t>(Entries().size());
}

// Gives null for an index outside 0 to EntryCount() - 1. The pointer leads into the vector, so it
// must not be kept across an Add or Remove, which can move or erase entries.
const StencilMaterial::MatEntry* StencilMaterial::Entry(std::int32_t index) {
    if (index < 0 || index >= EntryCount())
        return nullptr;
    return &Entries()[static_cast<std::size_t>(index)];
}

// Mask

ferrox::Ref<Graphic> Mask::get_graphic() {
    // Looked up again whenever the cached graphic is not usable, so one added later is still
    // found. The result can be null, which is why callers test it.
    if (!MaskAlive(m_Graphic.Get()))
        m_Graphic = get_gameObject()->GetComponent<Graphic>();
    return m_Graphic;
}

void Mask::set_showMaskGraphic(bool value) {
    if (value == m_ShowMaskGraphic)
        return;
    m_ShowMaskGraphic = value;
    // A dirty material makes the graphic ask for a new one, and GetModifiedMaterial then picks the
    // colour mask from the new setting.
    if (ferrox::Ref<Graphic> graphic = get_graphic(); MaskAlive(graphic.Get()))
        graphic->SetMaterialDirty();
}

ferrox::Ref<RectTransform> Mask::get_rectTransform() {
    if (m_RectTransform == nullptr)
        m_RectTransform = get_gameObject()->GetComponent<RectTransform>();
    return m_RectTransform;
}

// An active Mask without a usable graphic does not count towards the depth of the graphics below
// it.
bool Mask::MaskEnabled() {
    return IsActive() && MaskAlive(get_graphic().Get());
}

// A graphic on this object decides whether MaskEnabled holds, so its change matters to the
// children as much as the Mask's own.
void Mask::OnSiblingGraphicEnabledDisabled() {
    NotifyMaskStateChanged();
}

void Mask::OnEnable() {
    UIBehaviour::OnEnable();
    NotifyMaskStateChanged();
}

void Mask::OnDisable() {
    UIBehaviour::OnDisable();
    ClearCachedMaterial();
    NotifyMaskStateChanged();
}

bool Mask::IsRaycastLocationValid(Vector2 sp, Camera* eventCamera) {
    // Tests the rectangle only; the shape or transparency of the mask graphic plays no part.
    return RectTransformUtility::RectangleContainsScreenPoint(get_rectTransform().Get(), sp,
                                                              eventCamera);
}

ferrox::Ref<Material> Mask::GetModifiedMaterial(Material* baseMaterial) {
    // Runs before the early return too, so an inactive Mask keeps no old copy. The material
    // returned by an earlier call is destroyed here, and callers must not hold on to it.
    ClearCachedMaterial();
    // Nothing to copy from a missing base (another modifier may hand one on): draw it as is.
    if (!IsActive() || !MaskAlive(baseMaterial))
        return ferrox::Ref<Material>(baseMaterial);
    m_RenderMaterial = ferrox::New<Material>();
    m_RenderMaterial->CtorWithMaterial(baseMaterial);
    m_RenderMaterial->set_name(ferrox::NewString("Mask  (" + NameOf(baseMaterial) + ")").Get());
    m_RenderMaterial->set_hideFlags(kHideAndDontSave);
    if (m_RenderMaterial->HasProperty(ferrox::NewString("_ColorMask").Get())) {
        // Only the colour mask differs between a shown and a hidden mask graphic: 15 or 0. The
        // graphic is given a material in both cases.
        m_RenderMaterial->SetInt(ferrox::NewString("_ColorMask").Get(), m_ShowMaskGraphic ? 15 : 0);
    } else {
        // Only a warning: the copy is still returned, without the colour mask setting.
        Debug::LogWarning(ferrox::NewString("Material " +
                                            ferrox::ToUtf8(baseMaterial->ToString().Get()) +
                                            " doesn't have color mask")
                              .Get(),
                          baseMaterial);
    }
    return m_RenderMaterial;
}

void Mask::ClearCachedMaterial() {
    if (MaskAlive(m_RenderMaterial.Get()))
        Misc::DestroyImmediate(m_RenderMaterial.Get());
    m_RenderMaterial = nullptr;
}

void Mask::NotifyMaskStateChanged() {
    if (ferrox::Ref<Graphic> graphic = get_graphic(); MaskAlive(graphic.Get())) {
        if (ferrox::Ref<CanvasRenderer> renderer = graphic->get_canvasRenderer();
            MaskAlive(renderer.Get()))
            renderer->set_isMask(IsActive());
        // The Mask's own graphic is refreshed here because the loop below passes over this object.
        graphic->SetMaterialDirty();
    }
    ferrox::Ref<ComponentList> components = ComponentListPool::Get();
    ferrox::Ref<GameObject> self = get_gameObject();
    self->GetComponentsInChildren<Component>(false, components.Get());
    for (std::int32_t i = 0; i < components->Count(); ++i) {
        Component* component = components->get_Item(i).Get();
        // Components on this object are left out, since the depth of a graphic counts from its
        // parent and this Mask does not change it.
        if (!MaskAlive(component) || component->get_gameObject() == self)
            continue;
        if (auto* maskable = dynamic_cast<IMaskable*>(component))
            maskable->ParentMaskStateChanged();
    }
    ComponentListPool::Release(components.Get());
}

FERROX_DESCRIBE(IMask) {
    FERROX_METHOD(builder, MaskEnabled, ferrox::kMethodVirtual);
}

FERROX_DESCRIBE(IMaskable) {
    FERROX_METHOD(builder, ParentMaskStateChanged, ferrox::kMethodVirtual);
}

// Records fields, interface and methods with the run time. UpdateInternalState and
// ClearMaskMaterial are left out of the record and are reached from C++ only.
FERROX_DESCRIBE(MaskableGraphic) {
    using ferrox::kMethodVirtual;
    ONDRA_MASKABLE_GRAPHIC_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IMaskable>());
    FERROX_METHOD(builder, get_maskable);
    FERROX_METHOD(builder, set_maskable);
    FERROX_METHOD(builder, get_material, kMethodVirtual);
    FERROX_METHOD(builder, set_material, kMethodVirtual);
    FERROX_METHOD(builder, SetMaterialDirty, kMethodVirtual);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
    FERROX_METHOD(builder, OnTransformParentChanged, kMethodVirtual);
    FERROX_METHOD(builder, ParentMaskStateChanged, kMethodVirtual);
    FERROX_METHOD(builder, GetStencilForGraphic);
}

// Only the counted pair is recorded; EntryCount and Entry remain plain C++ calls.
FERROX_DESCRIBE(StencilMaterial) {
    FERROX_METHOD(builder, Add);
    FERROX_METHOD(builder, Remove);
}

// Each interface the Mask serves is added by name, next to the methods that fulfil it, so a new
// interface needs its own line here.
FERROX_DESCRIBE(Mask) {
    using ferrox::kMethodVirtual;
    ONDRA_MASK_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IMask>());
    builder.AddInterface(ferrox::ClassOf<IGraphicEnabledDisabled>());
    builder.AddInterface(ferrox::ClassOf<IMaterialModifier>());
    builder.AddInterface(ferrox::ClassOf<ICanvasRaycastFilter>());
    FERROX_METHOD(builder, get_graphic);
    FERROX_METHOD(builder, get_showMaskGraphic);
    FERROX_METHOD(builder, set_showMaskGraphic);
    FERROX_METHOD(builder, get_rectTransform);
    FERROX_METHOD(builder, MaskEnabled, kMethodVirtual);
    FERROX_METHOD(builder, OnSiblingGraphicEnabledDisabled, kMethodVirtual);
    FERROX_METHOD(builder, IsRaycastLocationValid, kMethodVirtual);
    FERROX_METHOD(builder, GetModifiedMaterial, kMethodVirtual);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
}

} // namespace OndraEngine::UI
