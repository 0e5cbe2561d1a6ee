#pragma once
// RectTransform (class 224): a transform that places a rectangle inside its parent's rectangle
// by anchors, a pivot, an anchored position and a size delta. It keeps the inherited local
// position in step with those values, caches its own rectangle, tells the game object's
// components when the rectangle changed and keeps the rectangle's world placement when it is
// re-parented. Main thread only.

#include "Core/Math/Vector2.h"
#include "Scene/Transform.h"
#include "seams/ServiceSlot.h"

#include <cstdint>

// A rectangle in a transform's own space.
struct RectTransformRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const RectTransformRect&) const = default;
};

class RectTransform : public Transform {
public:
    static constexpr int kClassID = 224;
    // Bits of UpdateRect's result.
    static constexpr int kLocalPositionChanged = 1;
    static constexpr int kRectChanged = 2;

    RectTransform(MemLabelId label, ObjectCreationMode mode);

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void ResetWithContext() override;
    void SupportedMessagesDidChange(unsigned flags) override;
    void Deactivate(DeactivateOperation operation) override;

    DECLARE_OBJECT_SERIALIZE();

    // The cached rectangle, computed first when all four values are 0.
    RectTransformRect GetRect();
    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // Each setter ignores a value approximately equal to the stored one; otherwise it stores it
    // and runs UpdateRectAndChildren.
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);

    // Recomputes the local position and the rectangle; kLocalPositionChanged | kRectChanged.
    int UpdateRect();
    // UpdateRect; when the rectangle changed, the children that are rect transforms too, then
    // "OnRectTransformDimensionsChange" to the own components.
    void UpdateRectAndChildren();
    // The reaction to "OnTransformChanged".
    void TransformChanged(int mask);

    void SaveStateBeforeReparent() override;
    void RestoreStateAfterReparent() override;
    void MergeLocalPosition(const Vector3f& position) override;

    // The parent's rectangle when the parent is a rect transform, else all zero.
    RectTransformRect GetParentRect();

    static void RegisterClass();
    static void InitializeClass();

    // Approximate equality of the setters: |a - b| < max(1e-6 * max(|a|, |b|), 8e-5).
    static bool ApproximatelyEqual(float a, float b);

private:
    template <class T> friend void TransferRectTransformFields(RectTransform&, T&);

    // The rectangle in the parent's space and the pivot's place there.
    void ComputeInParent(RectTransformRect& rect, Vector3f& pivot);
    bool SetValue(Vector2f& field, const Vector2f& value);
    void UpdateChildrenAndNotify();
    void SendReapplyDrivenProperties();

    RectTransformRect m_Rect;
    Vector2f m_AnchorMin{0.5f, 0.5f};
    Vector2f m_AnchorMax{0.5f, 0.5f};
    Vector2f m_AnchoredPosition{0.0f, 0.0f};
    Vector2f m_SizeDelta{100.0f, 100.0f};
    Vector2f m_Pivot{0.5f, 0.5f};
    // Re-parenting with the world pose kept.
    RectTransformRect m_SavedRect;
    Vector3f m_SavedWorldPosition{0.0f, 0.0f, 0.0f};
};

// The script call a rect transform makes after loading and on deactivation (installed by the
// scripting side; nothing without a scripting run time).
class RectTransformScriptHooks {
public:
    virtual ~RectTransformScriptHooks() = default;
    virtual void SendReapplyDrivenProperties(RectTransform&) {}
};
ServiceSlot<RectTransformScriptHooks>& RectTransformScriptHooksSlot();

#include "UI/RectTransformTransfer.h"
