#include "SampleGridScrolledLists.h"

#include "SampleViewParts.h"
#include "ScriptFieldBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sample_content {

// The lists, each one object: the grid scroll's, which sets the extent of the scroll view beside
// it (a scroll view of an object of its own would scroll nothing).
const std::vector<GridScrolledList>& GridScrolledLists() {
    static const std::vector<GridScrolledList> lists = {
        {"AgentAssignView", "ItemsScrollView", "ItemsScrollGrid", false},
        {"AgentTrainingView", "ItemsScroll", "VisibilityProvider", false},
        {"AgentChoicesDialog", "ScrollView", "VisibilityProvider", false},
        {"ObjectivesView", "ItemsScroll", "ItemsGridScroll", false},
        // The check springs its panel back to the saved place when it opens.
        {"AgentsCheckView", "AgentsScroll", "AgentsScrollGrid", true},
        {"AllianceNonMemberView", "ItemsScroll", "ItemVisibilityProvider", false},
        {"SearchAllianceScreen", "ScrollView", "VisibilityProvider", false},
        {"AssignSoldierView", "itemsScroll", "itemsVirtualScroll", false},
    };
    return lists;
}

namespace {

// Where a stored field of the kit's custom scroll view starts in its record: an object reference
// takes eight bytes (a file index and a path ID), every other stored field of the class four.
template <class T> constexpr size_t kCustomScrollFieldBytes = 4;
template <class T> constexpr size_t kCustomScrollFieldBytes<ferrox::Ref<T>> = 8;
struct SizedField {
    const char* name;
    size_t bytes;
};
#define SAMPLE_GRID_LIST_SIZED_FIELD(type_, name_, flags_) {#name_, kCustomScrollFieldBytes<type_>},
bool CustomScrollFieldAt(const char* wanted, size_t& at, size_t& total) {
    static const std::vector<SizedField> sized = {
        VORN_UICUSTOMSCROLLVIEW_FIELDS(SAMPLE_GRID_LIST_SIZED_FIELD)};
    static const std::vector<std::string> stored =
        StoredFieldNames({VORN_UICUSTOMSCROLLVIEW_FIELDS(SAMPLE_VIEW_DECLARED_FIELD)});
    bool found = false;
    at = total = 0;
    for (const SizedField& field : sized) {
        if (std::find(stored.begin(), stored.end(), field.name) == stored.end())
            continue;
        if (std::strcmp(field.name, wanted) == 0) {
            found = true;
            at = total;
        }
        total += field.bytes;
    }
    return found;
}
#undef SAMPLE_GRID_LIST_SIZED_FIELD

float FloatAt(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void SetFloatAt(std::vector<uint8_t>& bytes, size_t at, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    SetInt32At(bytes, at, bits);
}

std::vector<LayoutComponent>::iterator ComponentNamed(LayoutNode& node, const char* className) {
    return std::find_if(
        node.components.begin(), node.components.end(),
        [className](const LayoutComponent& c) { return std::strcmp(c.className, className) == 0; });
}

void FollowTheHolder(LayoutNode& node, const std::string& from, const std::string& to) {
    for (LayoutComponent& component : node.components)
        for (LayoutReference& reference : component.references)
            if (reference.node == from || reference.node.rfind(from + "/", 0) == 0)
                reference.node = to + reference.node.substr(from.size());
    for (LayoutNode& child : node.children)
        FollowTheHolder(child, from, to);
}

// A spring to the view's saved place counts from the panel's parent: on the root, hung below the
// screen with the rest of a sliding screen, the panel would spring the rows a slide away.
void HoldAtRest(ViewPrefab& prefab, LayoutNode& grid) {
    const std::string name = grid.name;
    LayoutNode holder{name + "Place", {}, {}};
    holder.position = grid.position;
    holder.active = grid.active;
    grid.position = {};
    holder.children.push_back(std::move(grid));
    grid = std::move(holder);
    FollowTheHolder(prefab.root, name, name + "Place/" + name);
}

} // namespace

// The list's view scrolls the grid scroll's own scroll view, whose content box spans the
// panel's window across the list (a vertical view's box is as wide as its side margins make it:
// without them it has no width and its reset does nothing). The scroll view's own object goes.
bool ScrollTheGridsList(ViewPrefab& prefab, std::string& error) {
    for (const GridScrolledList& list : GridScrolledLists()) {
        if (prefab.path != list.path)
            continue;
        LayoutReference* scroll = nullptr;
        const LayoutReference* grid = nullptr;
        for (LayoutComponent& component : prefab.root.components)
            for (LayoutReference& reference : component.references) {
                if (reference.node == list.scroll)
                    scroll = &reference;
                if (reference.node == list.grid)
                    grid = &reference;
            }
        LayoutNode* gridNode = nullptr;
        for (LayoutNode& child : prefab.root.children)
            if (grid && child.name == grid->node)
                gridNode = &child;
        if (!scroll || !gridNode) {
            error = std::string(list.path) + ": no " + list.scroll + " or " + list.grid;
            return false;
        }
        const auto panel = ComponentNamed(*gridNode, "UIPanel");
        const auto view = ComponentNamed(*gridNode, "UICustomScrollView");
        size_t leftAt = 0, rightAt = 0, total = 0;
        // The panel's record opens with its clipping, then its window's centre and size, then
        // its soft edges.
        constexpr size_t kWindowX = 4, kWindowY = 8, kWindowWidth = 12, kWindowHeight = 16,
                         kSoftnessY = 24;
        if (panel == gridNode->components.end() || view == gridNode->components.end() ||
            panel->fields.size() < kSoftnessY + 4 ||
            !CustomScrollFieldAt("expandOnLeft", leftAt, total) ||
            !CustomScrollFieldAt("expandOnRight", rightAt, total) || view->fields.size() != total) {
            error =
                std::string(list.path) + ": no panel and scroll view of its own on " + list.grid;
            return false;
        }
        const float x = FloatAt(panel->fields, kWindowX);
        const float halfWidth = FloatAt(panel->fields, kWindowWidth) / 2.0f;
        SetInt32At(view->fields, leftAt,
                   static_cast<uint32_t>(static_cast<int32_t>(std::lround(halfWidth - x))));
        SetInt32At(view->fields, rightAt,
                   static_cast<uint32_t>(static_cast<int32_t>(std::lround(halfWidth + x))));
        // The list starts where the view's reset puts it, the top of its first line (the grid
        // scroll's object) its soft edge below the window's top, so the rows stand there before
        // the reset comes too; the window stays where it was placed.
        if (!list.heldAtRest) {
            const float windowTop =
                FloatAt(panel->fields, kWindowY) + FloatAt(panel->fields, kWindowHeight) / 2.0f;
            const float shift = windowTop - FloatAt(panel->fields, kSoftnessY);
            gridNode->position.y += shift;
            SetFloatAt(panel->fields, kWindowY, FloatAt(panel->fields, kWindowY) - shift);
        }
        scroll->node = grid->node;
        scroll->component = static_cast<size_t>(view - gridNode->components.begin());
        auto& children = prefab.root.children;
        children.erase(
            std::remove_if(children.begin(), children.end(),
                           [&list](const LayoutNode& n) { return n.name == list.scroll; }),
            children.end());
        if (list.heldAtRest) {
            const auto held =
                std::find_if(children.begin(), children.end(),
                             [&list](const LayoutNode& n) { return n.name == list.grid; });
            HoldAtRest(prefab, *held);
        }
    }
    return true;
}

} // namespace sample_content
