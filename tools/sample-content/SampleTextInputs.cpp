#include "SampleTextInputs.h"

#include "SampleLayout.h"
#include "SampleScreenLayouts.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"

#include <cstring>

namespace sample_content {

namespace {

LayoutNode* FindInputNode(LayoutNode& node, const std::string& name) {
    if (node.name == name)
        return &node;
    for (LayoutNode& child : node.children)
        if (LayoutNode* found = FindInputNode(child, name))
            return found;
    return nullptr;
}

} // namespace

void ShowInputsOnTheirLabels(LayoutNode& node, const std::string& path) {
    size_t label = node.components.size();
    for (size_t i = 0; i < node.components.size(); ++i)
        if (std::strcmp(node.components[i].className, "UILabel") == 0)
            label = i;
    for (LayoutComponent& component : node.components)
        if (std::strcmp(component.className, "UIInput") == 0 && label < node.components.size() &&
            component.references.empty())
            component.references.push_back({sizeof(int32_t), path, label});
    for (LayoutNode& child : node.children)
        ShowInputsOnTheirLabels(child, path.empty() ? child.name : path + "/" + child.name);
}

bool MakeInputsFocusable(ViewPrefab& prefab, const ViewPrefabDeclaration& declaredInCode,
                         std::string& error) {
    // The places as the prefab was built with them: the layout file's over the code's.
    ViewPrefabDeclaration declared = declaredInCode;
    if (!ApplyScreenLayout(declared, error))
        return false;
    for (const ViewPartField& field : declared.fields) {
        if (field.part != ViewPart::Input)
            continue;
        LayoutNode* node = FindInputNode(prefab.root, field.name);
        if (!node) {
            error = prefab.path + ": no " + field.name + " to take the focus";
            return false;
        }
        float width = 200.0f, height = 40.0f;
        for (const PlacedField& place : declared.placed)
            if (place.field == field.name) {
                width = static_cast<float>(place.width);
                height = static_cast<float>(place.height);
            }
        node->components.push_back(BoxColliderOf(width, height));
        // The focusing behaviour is the alliance screens' (where text fields first took taps).
        node->components.push_back(Behaviour(
            "InputFocusOnTap", Vorn::Tarnwick::UIIoC::Game::AllianceNew::kAllianceNewNamespace));
    }
    return true;
}

} // namespace sample_content
