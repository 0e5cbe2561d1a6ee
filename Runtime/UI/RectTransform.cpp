// RectTransform: layout values, the rectangle cache, change propagation and re-parenting.
#include "UI/RectTransform.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/TransferMacros.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

// Stands in until other hooks are installed, so callers need no null test.
RectTransformScriptHooks g_NullScriptHooks;

void OnRectTransformChanged(Object* receiver, int, MessageData& data) {
    static_cast<RectTransform*>(receiver)->TransformChanged(data.GetInt());
}

void SendToComponents(GameObject* go, const MessageIdentifier& message) {
    if (go == nullptr)
        return;
    MessageData none;
    go->SendMessageToComponents(message, none);
}

} // namespace

ServiceSlot<RectTransformScriptHooks>& RectTransformScriptHooksSlot() {
    static ServiceSlot<RectTransformScriptHooks> slot(g_NullScriptHooks);
    return slot;
}

RectTransform::RectTransform(MemLabelId label, ObjectCreationMode mode) : Transform(label, mode) {
    // A rect transform always hears its own transform changes.
    Transform::SupportedMessagesDidChange(kTransformChangedMessage);
}

// The base class record must exist before a class can be derived from it, so Transform is
// registered first if that has not happened.
void RectTransform::RegisterClass() {
    if (FindClassRecord(Transform::kClassID) == nullptr)
        Transform::RegisterClass();
    ::RegisterClass(kClassID, Transform::kClassID, "RectTransform", sizeof(RectTransform),
                    &ProduceObject<RectTransform>, false);
}

void RectTransform::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged, &OnRectTransformChanged,
                           kMessageParamInt);
}

IMPLEMENT_OBJECT_SERIALIZE(RectTransform)

bool RectTransform::ApproximatelyEqual(float a, float b) {
    // The absolute floor of 8e-5 applies up to a magnitude of 80. Beyond that the relative part
    // takes over, so values around 1000 may differ by almost 0.001 and still count as equal.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8e-5f);
    return std::fabs(a - b) < tolerance;
}

// The flag is added again on each change, so that no set of message flags can turn off the changes
// TransformChanged depends on.
void RectTransform::SupportedMessagesDidChange(unsigned flags) {
    Transform::SupportedMessagesDidChange(flags | kTransformChangedMessage);
}

// The fields are written directly, without a layout pass. The zeroed m_Rect makes the next GetRect
// compute the rectangle.
void RectTransform::Reset() {
    Transform::Reset();
    m_Rect = RectTransformRect{};
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
}

// Next to a sprite renderer, size and pivot are taken from the sprite. A rect 200 pixels wide at
// 100 pixels per unit gives a width of 2. Without a sprite the size is 1 by 1.
void RectTransform::ResetWithContext() {
    Transform::ResetWithContext();
    GameObject* go = GetGameObjectPtr();
    Component* found =
        go != nullptr ? go->QueryComponentOfClass(SpriteRenderer::kClassID) : nullptr;
    if (found == nullptr)
        return;
    Sprite* sprite = static_cast<SpriteRenderer*>(found)->GetSprite().Resolve();
    if (sprite == nullptr) {
        SetSizeDelta(Vector2f(1.0f, 1.0f));
        return;
    }
    const float unit = sprite->GetPixelsToUnits();
    const Vector2f size(sprite->GetRect().width / unit, sprite->GetRect().height / unit);
    SetSizeDelta(size);
    // Guards the divisions below. The pivot is the origin's place within the bounds as a fraction:
    // a minimum of -0.5 with a width of 2 gives 0.25.
    if (size.x != 0.0f && size.y != 0.0f) {
        const AABB bounds = sprite->GetBounds();
        const Vector3f min = bounds.center - bounds.extent;
        SetPivot(Vector2f(-min.x / size.x, -min.y / size.y));
    }
}

void RectTransform::AwakeFromLoad(AwakeFromLoadMode mode) {
    Transform::AwakeFromLoad(mode);
    UpdateRectAndChildren();
    SendReapplyDrivenProperties();
}

void RectTransform::Deactivate(DeactivateOperation operation) {
    Transform::Deactivate(operation);
    // The removal message goes out only when this component alone is being destroyed, while the
    // script hook runs for each kind of deactivation.
    if (operation == kWillDestroySingleComponentDeactivate) {
        MessageData none;
        SendMessageRecursive(EngineMessages::kOnRectTransformRemoved, none);
    }
    SendReapplyDrivenProperties();
}

void RectTransform::SendReapplyDrivenProperties() {
    RectTransformScriptHooksSlot().Get().SendReapplyDrivenProperties(*this);
}

// Under no parent, or one that is not a rect transform, the rectangle is all zeros, so every
// anchor falls on the parent's origin.
RectTransformRect RectTransform::GetParentRect() {
    Transform* parent = GetParent();
    if (parent == nullptr || !parent->IsDerivedFrom(kClassID))
        return RectTransformRect{};
    return static_cast<RectTransform*>(parent)->GetRect();
}

// An all-zero rectangle means it has not been computed yet. This getter can therefore move the
// transform and send messages through UpdateRect, and a rectangle that really is all zeros is
// computed on each call.
RectTransformRect RectTransform::GetRect() {
    if (m_Rect == RectTransformRect{})
        UpdateRect();
    return m_Rect;
}

// Works in the parent's space and changes nothing. For a parent from -50 to 50, anchors 0 and 1,
// size delta -20, position 0 and pivot 0.5, x is -40, the width 80 and the pivot 0. The local z is
// passed through.
void RectTransform::ComputeInParent(RectTransformRect& rect, Vector3f& pivot) {
    const RectTransformRect p = GetParentRect();
    const float ax = p.x + p.width * m_AnchorMin.x;
    const float ay = p.y + p.height * m_AnchorMin.y;
    const float bx = p.x + p.width * m_AnchorMax.x;
    const float by = p.y + p.height * m_AnchorMax.y;
    rect.x = ax + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x;
    rect.y = ay + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y;
    rect.width = (bx - ax) + m_SizeDelta.x;
    rect.height = (by - ay) + m_SizeDelta.y;
    pivot = Vector3f(rect.x + rect.width * m_Pivot.x, rect.y + rect.height * m_Pivot.y,
                     GetLocalPosition().z);
}

// Brings the local position and m_Rect in line with the layout values and returns which of them
// changed. Children are left to the caller.
int RectTransform::UpdateRect() {
    RectTransformRect inParent;
    Vector3f pivot;
    ComputeInParent(inParent, pivot);
    int result = 0;
    if (!(pivot == GetLocalPosition())) {
        SetLocalValuesInternal(pivot, GetLocalRotation(), GetLocalScale());
        // kAwakeChanged marks this as the rect transform's own move. Without it TransformChanged
        // would take the move for an outside one and write it back into the anchored position.
        SendTransformChanged(kPositionChanged | kAwakeChanged);
        result |= kLocalPositionChanged;
    }
    // Stored relative to the pivot, so a width of 20 with pivot 0.5 starts at -10. A pure move
    // leaves it unchanged, and the children need no new layout.
    const RectTransformRect own{inParent.x - pivot.x, inParent.y - pivot.y, inParent.width,
                                inParent.height};
    if (!(own == m_Rect)) {
        m_Rect = own;
        result |= kRectChanged;
    }
    return result;
}

// Descends only into children whose rectangle changed, and tells this object's components last,
// when the rectangles below are already up to date.
void RectTransform::UpdateChildrenAndNotify() {
    for (int i = 0; i < GetChildCount(); ++i) {
        Transform* child = GetChild(i);
        if (child == nullptr || !child->IsDerivedFrom(kClassID))
            continue;
        auto* rectChild = static_cast<RectTransform*>(child);
        if ((rectChild->UpdateRect() & kRectChanged) != 0)
            rectChild->UpdateChildrenAndNotify();
    }
    SendToComponents(GetGameObjectPtr(), EngineMessages::kOnRectTransformDimensionsChange);
}

void RectTransform::UpdateRectAndChildren() {
    if ((UpdateRect() & kRectChanged) != 0)
        UpdateChildrenAndNotify();
}

// Both axes must be close for the value to be ignored, in which case the field keeps its old
// value. Otherwise the whole vector is stored and the layout runs at once.
bool RectTransform::SetValue(Vector2f& field, const Vector2f& value) {
    if (ApproximatelyEqual(field.x, value.x) && ApproximatelyEqual(field.y, value.y))
        return false;
    field = value;
    UpdateRectAndChildren();
    return true;
}

void RectTransform::SetAnchorMin(const Vector2f& value) {
    SetValue(m_AnchorMin, value);
}
void RectTransform::SetAnchorMax(const Vector2f& value) {
    SetValue(m_AnchorMax, value);
}
void RectTransform::SetAnchoredPosition(const Vector2f& value) {
    SetValue(m_AnchoredPosition, value);
}
void RectTransform::SetSizeDelta(const Vector2f& value) {
    SetValue(m_SizeDelta, value);
}
void RectTransform::SetPivot(const Vector2f& value) {
    SetValue(m_Pivot, value);
}

void RectTransform::TransformChanged(int mask) {
    // After a change of parent the layout values stay as they are, and the rectangle is worked out
    // against the new parent.
    if ((mask & kParentChanged) != 0) {
        UpdateRectAndChildren();
        return;
    }
    // A position put from outside (by itself, or inherited): move the anchored position so
    // the pivot lands there. The rect transform's own moves carry 0x40 and are skipped.
    if ((mask & (kPositionChanged | kAwakeChanged | kSiblingOrderChanged)) != kPositionChanged)
        return;
    // The stored values give the pivot before the move, and the difference goes to the anchored
    // position. With the pivot at 10, the local position at 25 and an anchored x of 10, the new
    // anchored x is 25.
    RectTransformRect inParent;
    Vector3f pivot;
    ComputeInParent(inParent, pivot);
    const Vector3f& local = GetLocalPosition();
    SetAnchoredPosition(Vector2f(m_AnchoredPosition.x + (local.x - pivot.x),
                                 m_AnchoredPosition.y + (local.y - pivot.y)));
}

// Must run while the old parent is still set, since both values depend on it.
// RestoreStateAfterReparent uses them.
void RectTransform::SaveStateBeforeReparent() {
    m_SavedRect = GetRect();
    m_SavedWorldPosition = GetPosition();
}

void RectTransform::RestoreStateAfterReparent() {
    // Gives the size under the new parent, so the difference can go into the size delta. If 100
    // became 150, the delta drops by 50.
    UpdateRect();
    m_SizeDelta.x += m_SavedRect.width - m_Rect.width;
    m_SizeDelta.y += m_SavedRect.height - m_Rect.height;
    // A new size can shift the pivot, so the position has to be settled before it is compared with
    // the saved one.
    UpdateRect();
    const Vector3f d = m_SavedWorldPosition - GetPosition();
    Transform* parent = GetParent();
    const Matrix4x4f m =
        parent != nullptr ? parent->GetWorldToLocalMatrix() : GetWorldToLocalMatrix();
    // d is an offset, not a point, so only the upper-left 3 by 3 block is applied and the
    // translation is left out.
    m_AnchoredPosition.x += m.Get(0, 0) * d.x + m.Get(0, 1) * d.y + m.Get(0, 2) * d.z;
    m_AnchoredPosition.y += m.Get(1, 0) * d.x + m.Get(1, 1) * d.y + m.Get(1, 2) * d.z;
    UpdateRectAndChildren();
}

// Only z goes to the local position. x and y are taken as the anchored position, from which the
// layout then derives the local x and y.
void RectTransform::MergeLocalPosition(const Vector3f& position) {
    const Vector3f& local = GetLocalPosition();
    SetLocalValuesInternal(Vector3f(local.x, local.y, position.z), GetLocalRotation(),
                           GetLocalScale());
    m_AnchoredPosition = Vector2f(position.x, position.y);
    UpdateRectAndChildren();
}
