#include "SampleTextInputs.h"

#include "SampleLayout.h"
#include "SampleScreenLayouts.h"
#include "ScriptFieldBytes.h"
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

// The node named `name` at or below `node` (at `path`), with its path from the prefab's root.
LayoutNode* FindNodeWithPath(LayoutNode& node, const std::string& path, const std::string& name,
                             std::string& found) {
    if (node.name == name) {
        found = path;
        return &node;
    }
    for (LayoutNode& child : node.children)
        if (LayoutNode* hit = FindNodeWithPath(
                child, path.empty() ? child.name : path + "/" + child.name, name, found))
            return hit;
    return nullptr;
}

// The index of the first component of `className` on `node`, or the component count.
size_t ComponentOf(const LayoutNode& node, const char* className) {
    for (size_t i = 0; i < node.components.size(); ++i)
        if (std::strcmp(node.components[i].className, className) == 0)
            return i;
    return node.components.size();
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

bool SubmitInputOnClick(ViewPrefab& prefab, const std::string& button, const std::string& input,
                        std::string& error) {
    std::string buttonPath, inputPath;
    LayoutNode* buttonNode = FindNodeWithPath(prefab.root, "", button, buttonPath);
    LayoutNode* inputNode = FindNodeWithPath(prefab.root, "", input, inputPath);
    const size_t click = buttonNode ? ComponentOf(*buttonNode, "UIButton") : 0;
    const size_t field = inputNode ? ComponentOf(*inputNode, "UIInput") : 0;
    if (!buttonNode || click == buttonNode->components.size() || !inputNode ||
        field == inputNode->components.size()) {
        error = prefab.path + ": no button " + button + " or input " + input;
        return false;
    }
    // The click list is the button's last field: an empty one is its last four bytes, zero.
    std::vector<uint8_t>& bytes = buttonNode->components[click].fields;
    if (bytes.size() < 4 || bytes[bytes.size() - 4] || bytes[bytes.size() - 3] ||
        bytes[bytes.size() - 2] || bytes[bytes.size() - 1]) {
        error = prefab.path + ": " + button + " already has click callbacks";
        return false;
    }
    SetInt32At(bytes, bytes.size() - 4, 1);
    // The delegate's stored fields: its behaviour (this file's input), method name, one-shot flag.
    AppendInt32(bytes, 0);
    const size_t pathIDAt = bytes.size();
    AppendInt32(bytes, 0);
    AppendString(bytes, "Submit");
    bytes.push_back(0);
    AlignTo4(bytes);
    buttonNode->components[click].references.push_back({pathIDAt, inputPath, field});
    return true;
}

} // namespace sample_content
