// CanvasGroup: alpha between two transforms, change notification and load repair.
#include "UI/CanvasGroup.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>
#include <cmath>

namespace {

void OnGroupParentChanged(Object* receiver, int, MessageData&) {
    static_cast<CanvasGroup*>(receiver)->NotifyChanged();
}

float ClampAlpha(float alpha) {
    // A NaN from a damaged file would poison every renderer below: read it as opaque.
    if (std::isnan(alpha))
        return 1.0f;
    // A NaN has to be caught before this line: it fails alpha < 0, and std::min(NaN, 1) hands back
    // its first argument, the NaN. 1.7 becomes 1, -0.2 becomes 0.
    return alpha < 0.0f ? 0.0f : std::min(alpha, 1.0f);
}

} // namespace

void CanvasGroup::RegisterClass() {
    // The base class must have a record before this class names it as its parent; the test keeps
    // it from being registered twice.
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, Behaviour::kClassID, "CanvasGroup", sizeof(CanvasGroup),
                    &ProduceObject<CanvasGroup>, false);
}

void CanvasGroup::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformParentChanged,
                           &OnGroupParentChanged);
}

IMPLEMENT_OBJECT_SERIALIZE(CanvasGroup)

void CanvasGroup::AwakeFromLoad(AwakeFromLoadMode mode) {
    Behaviour::AwakeFromLoad(mode);
    // Silent only when bits 0x1 and 0x4 are both set: mode 5 sends nothing, modes 0, 1 and 4
    // notify.
    if ((mode & 0x1) == 0 || (mode & 0x4) == 0)
        NotifyChanged();
}

void CanvasGroup::CheckConsistency() {
    Behaviour::CheckConsistency();
    // Loading writes m_Alpha directly through Transfer, past SetAlpha, so the same clamp is
    // applied here.
    m_Alpha = ClampAlpha(m_Alpha);
}

void CanvasGroup::AddToManager() {
    NotifyChanged();
}

void CanvasGroup::RemoveFromManager() {
    NotifyChanged();
}

void CanvasGroup::SetAlpha(float alpha) {
    m_Alpha = ClampAlpha(alpha);
    NotifyChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    m_IgnoreParentGroups = value;
    NotifyChanged();
}

void CanvasGroup::NotifyChanged() {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActiveInHierarchy())
        return;
    auto* transform = static_cast<Transform*>(go->GetTransformComponent());
    if (transform == nullptr)
        return;
    MessageData none;
    transform->SendMessageRecursive(EngineMessages::kOnCanvasGroupChanged, none);
}

float CanvasGroup::GetGroupAlphaBetween(Transform* start, Transform* stop, float startValue) {
    float result = 1.0f;
    // `start` itself counts, `stop` does not. A `stop` that is not above `start` is never met, and
    // the walk runs to the root.
    for (Transform* t = start; t != nullptr && t != stop; t = t->GetParent()) {
        GameObject* go = t->GetGameObjectPtr();
        Component* found = go != nullptr ? go->QueryComponentOfClass(kClassID) : nullptr;
        if (found == nullptr)
            continue;
        auto* group = static_cast<CanvasGroup*>(found);
        // A disabled group is passed over entirely, so its ignore flag does not end the walk
        // either.
        if (!group->GetEnabled())
            continue;
        // Multiplied before the flag is tested, so a group that ignores its parents still
        // contributes its own alpha. Alphas 0.5 then 0.4 with startValue 0.5 give 0.1; if the
        // first group ignores its parents the result is 0.5.
        result *= group->m_Alpha;
        if (group->m_IgnoreParentGroups)
            return result;
    }
    return startValue * result;
}
