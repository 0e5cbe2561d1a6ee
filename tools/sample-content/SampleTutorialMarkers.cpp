#include "SampleTutorialMarkers.h"

#include <vector>

namespace sample_content {
namespace {

struct TutorialMarker {
    const char* prefab;
    const char* node; // the path below the prefab's root of what the arrow's tip lands on
    const char* name;
};

// A button's marker stands on its middle; a home tile's on its picture in its top left corner,
// so that the arrow, which comes down from above its tip, leaves the tile's name and figures to
// read.
constexpr TutorialMarker kTutorialMarkers[] = {
    {"HomeMissionsItemView", "Picture", "MissionsButton_ArrowDummy"},
    {"HomePVPItemView", "Picture", "ConflictButton_ArrowDummy"},
    {"HomeFacilitiesItemView", "Picture", "FacilitiesButton_ArrowDummy"},
    {"MainBar", "ObjectivesButton/Button", "ObjectivesButton_ArrowDummy"},
    {"MainBar", "LairButton/Button", "HomeButton_ArrowDummy"},
    {"MainBar", "BackButton", "MainBackButton_ArrowDummy"},
    {"PveDialog", "DoActionButton", "PveAttackButton_ArrowDummy"},
    {"PvpBattleScreen", "AttackButton", "PvpAttackButton_ArrowDummy"},
    {"FacilityDetailsDialog", "ConfirmButton", "FacilityConfirmButton_ArrowDummy"},
};

// A view's marker object (its field's child) and the name it is stored under.
constexpr TutorialMarker kNamedTutorialMarkers[] = {
    {"ObjectivesItemView", "ArrowDummy", "ClaimObjectiveRewardButton_ArrowDummy"},
};

// The first node, depth first, whose own name and its parents' end in the path's parts (a
// dialog's widgets stand below its frame), and its place about the root.
bool FindMarkedButton(const LayoutNode& node, const std::string& path,
                      std::vector<std::string>& names, LayoutPosition at, LayoutPosition& found) {
    names.push_back(node.name);
    std::string joined;
    for (size_t i = 1; i < names.size(); ++i)
        joined += (joined.empty() ? "" : "/") + names[i];
    const bool match =
        joined.size() >= path.size() &&
        joined.compare(joined.size() - path.size(), path.size(), path) == 0 &&
        (joined.size() == path.size() || joined[joined.size() - path.size() - 1] == '/');
    if (match && names.size() > 1) {
        found = at;
        names.pop_back();
        return true;
    }
    for (const LayoutNode& child : node.children) {
        const LayoutPosition next{at.x + child.position.x * node.scale,
                                  at.y + child.position.y * node.scale,
                                  at.z + child.position.z * node.scale};
        if (FindMarkedButton(child, path, names, next, found)) {
            names.pop_back();
            return true;
        }
    }
    names.pop_back();
    return false;
}

} // namespace

bool AddTutorialMarkers(const std::string& path, LayoutNode& root, std::string& error) {
    for (const TutorialMarker& marker : kTutorialMarkers) {
        if (path != marker.prefab)
            continue;
        std::vector<std::string> names;
        LayoutPosition at;
        if (!FindMarkedButton(root, marker.node, names, {}, at)) {
            error = path + ": no " + marker.node + " for the tutorial's " + marker.name;
            return false;
        }
        // The root's last child: the prefab's other objects keep their places in its block.
        root.children.push_back({marker.name, {}, {}});
        root.children.back().position = at;
    }
    return true;
}

bool NameTutorialMarkers(const std::string& path, LayoutNode& root, std::string& error) {
    for (const TutorialMarker& marker : kNamedTutorialMarkers) {
        if (path != marker.prefab)
            continue;
        LayoutNode* found = nullptr;
        for (LayoutNode& child : root.children)
            if (child.name == marker.node)
                found = &child;
        if (!found) {
            error = path + ": no " + marker.node + " for the tutorial's " + marker.name;
            return false;
        }
        found->name = marker.name;
    }
    return true;
}

} // namespace sample_content
