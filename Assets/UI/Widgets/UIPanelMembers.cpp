// The widgets a panel draws: found by a walk of its subtree only when the hierarchy changed
// since the last walk (the engine's change count), else taken from that walk's list.
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Objects/Transform.h"

#include <unordered_map>
#include <utility>
#include <vector>

std::vector<UIPanel::Member> UIPanel::Members() {
    const std::int64_t hierarchy = OndraEngine::GameObject::HierarchyChangeCount();
    std::vector<Member> members;
    if (hierarchy == m_MembersAt) {
        members.reserve(m_Members.size());
        for (const auto& [weakWidget, weakTransform] : m_Members) {
            ferrox::Ref<UIWidget> widget = weakWidget.Lock();
            ferrox::Ref<OndraEngine::Transform> transform = weakTransform.Lock();
            // A widget destroyed since: the walk finds what is left.
            if (!OndraEngine::IsAlive(widget) || !OndraEngine::IsAlive(transform)) {
                members.clear();
                break;
            }
            widget->set_panel(ferrox::Ref<UIPanel>(this));
            members.emplace_back(std::move(widget), std::move(transform));
        }
        if (members.size() == m_Members.size())
            return members;
    }
    // The nearest panel above each parent, found once: widgets mostly share a few parents.
    std::unordered_map<OndraEngine::Transform*, UIPanel*> parentPanels;
    std::vector<ferrox::Ref<OndraEngine::Transform>> heldParents;
    for (ferrox::Ref<UIWidget> widget :
         get_gameObject()->GetComponentsInChildren<UIWidget>(false)) {
        if (!OndraEngine::IsAlive(widget) || !widget->get_enabled())
            continue;
        ferrox::Ref<OndraEngine::Transform> t = widget->get_transform();
        UIPanel* nearest = nullptr;
        if (ferrox::Ref<UIPanel> own = t->get_gameObject()->GetComponent<UIPanel>();
            OndraEngine::IsAlive(own)) {
            nearest = own.Get();
        } else if (ferrox::Ref<OndraEngine::Transform> parent = t->get_parent()) {
            auto [known, added] = parentPanels.try_emplace(parent.Get(), nullptr);
            if (added) {
                known->second =
                    NGUITools::FindInParents<UIPanel>(parent->get_gameObject().Get()).Get();
                heldParents.push_back(parent);
            }
            nearest = known->second;
        }
        if (nearest != this)
            continue;
        widget->set_panel(ferrox::Ref<UIPanel>(this));
        members.emplace_back(std::move(widget), std::move(t));
    }
    m_Members.clear();
    m_Members.reserve(members.size());
    for (const auto& [widget, transform] : members)
        m_Members.emplace_back(widget, transform);
    m_MembersAt = hierarchy;
    return members;
}
