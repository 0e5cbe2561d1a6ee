/*
 * Turns the boss views' field lists into prefabs and adds them to the resources. The declarations
 * are built one by one into a local list, in which each item template is then copied into the host
 * prefabs that name it, and the templates are cut off the end. What reaches the resources is
 * therefore the leading screens and dialogs, with their templates inside them as inactive
 * children. The order of the declarations matters, because that cut goes by position alone.
 */
#include "SampleBossPrefabs.h"

#include "SampleViewParts.h"
#include "UI/Screens/Boss/BossDialogViews.h"
#include "UI/Screens/Boss/BossFightViews.h"
#include "UI/Screens/Boss/BossNames.h"
#include "UI/Screens/Boss/BossScreenViews.h"

#include <algorithm>

namespace sample_content {

namespace boss = Vorn::Tarnwick::UIIoC::Game::Boss;

// The field list is itself a macro and is expanded twice, once into the parts and once into the
// stored names, so both come from the same list. The path and the class are given separately
// because they can differ: the path "BossSettingsDialog" goes with the class "BossSettingsView".
#define SAMPLE_BOSS_PREFAB(path_, class_, fields_, width_, height_, backdrop_)                     \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, boss::kBossNamespace, {fields_(SAMPLE_VIEW_PART_FIELD)},                    \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

namespace {

// The resource prefabs come first; the rest are item templates.
constexpr size_t kResourcePrefabs = 7;

// Where an item template goes: (host prefab, field, template prefab).
struct Graft {
    // Host and item are prefab paths as declared, not class names, so it is "BossCreationDialog"
    // here and not "BossCreationView". The field is the name of a child directly below the host's
    // root.
    const char* host;
    const char* field;
    const char* item;
};
const Graft kGrafts[] = {
    {"BossScreen", "bossItemPrefab", "BossItem"},
    {"BossScreen", "protoItemPrefab", "BossProtoItem"},
    {"BossScreen", "joinItemPrefab", "BossJoinItem"},
    {"BossFightView", "leaderboardPrefab", "BossFightMemberItem"},
    {"BossFightView", "logPrefab", "BossFightLogItem"},
    {"BossCreationDialog", "itemPrefab", "BossCreateRequiredItem"},
    {"BossChooseActionDialog", "itemPrefab", "BossChooseActionItem"},
    {"BossRewardListDialog", "itemPrefab", "BossRewardItem"},
};

// Stored fields the parts do not know: any curve player gets a colour curve, and a scroll view
// of the widget kit's own kind (which the sample has none of) stays empty.
ViewPrefabDeclaration WithKitParts(ViewPrefabDeclaration declared) {
    static const char* const kScrolls[] = {"itemsScroll"};
    for (ViewPartField& field : declared.fields) {
        if (field.part != ViewPart::NotStored)
            continue;
        // Two lists are compared here: a field may have no known part and still be among the names
        // its class stores. Only such a field is given a part below; one missing from the stored
        // names stays NotStored.
        const bool stored = std::find(declared.storedNames.begin(), declared.storedNames.end(),
                                      field.name) != declared.storedNames.end();
        if (!stored)
            continue;
        // The name is compared as a std::string, so the text decides and not the pointer.
        const bool scroll =
            std::any_of(std::begin(kScrolls), std::end(kScrolls),
                        [&](const char* name) { return name == std::string(field.name); });
        field.part = scroll ? ViewPart::Asset : ViewPart::CurvesColor;
    }
    return declared;
}

// Reference paths count from the prefab's root, and an item's root becomes a child of its host.
// With the prefix "itemPrefab", an empty path (the root itself) becomes "itemPrefab" and "a/b"
// becomes "itemPrefab/a/b". It must run exactly once per graft, as a second pass would add the
// prefix again.
void PrefixBossReferences(LayoutNode& node, const std::string& prefix) {
    for (LayoutComponent& component : node.components)
        for (LayoutReference& reference : component.references)
            reference.node = reference.node.empty() ? prefix : prefix + "/" + reference.node;
    for (LayoutNode& child : node.children)
        PrefixBossReferences(child, prefix);
}

// The item's tree in place of the host's bare child of that field, kept inactive.
bool GraftItem(ViewPrefab& host, const char* field, ViewPrefab item, std::string& error) {
    for (LayoutNode& child : host.root.children)
        if (child.name == field) {
            // The item is this function's own copy, so the prefixing and the moves below leave the
            // caller's template whole. The prefixing has to come first, since the moves empty the
            // tree it walks.
            PrefixBossReferences(item.root, field);
            child.components = std::move(item.root.components);
            child.children = std::move(item.root.children);
            child.active = false;
            return true;
        }
    error = "Prefab '" + host.path + "' has no field object '" + field + "'";
    return false;
}

} // namespace

// The five dialogs carry the slide the shell opens them with.
const std::vector<ViewPrefabDeclaration>& SampleBossPrefabDeclarations() {
    // Built on the first call and kept, so the returned reference stays valid. The second list
    // below picks out the dialogs by path. A new resource prefab belongs before "BossItem", with
    // kResourcePrefabs raised to match.
    static const std::vector<ViewPrefabDeclaration> declarations = WithDialogs(
        {
            WithKitParts(SAMPLE_BOSS_PREFAB("BossScreen", "BossScreenView",
                                            VORN_BOSSSCREENVIEW_FIELDS, 1280.0f, 720.0f, true)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossFightView", "BossFightView",
                                            VORN_BOSSFIGHTVIEW_FIELDS, 1280.0f, 720.0f, true)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossCreationDialog", "BossCreationView",
                                            VORN_BOSSCREATIONVIEW_FIELDS, 760.0f, 560.0f, true)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossSettingsDialog", "BossSettingsView",
                                            VORN_BOSSSETTINGSVIEW_FIELDS, 560.0f, 320.0f, true)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossRewardListDialog", "BossRewardListView",
                                            VORN_BOSSREWARDLISTVIEW_FIELDS, 760.0f, 560.0f, true)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossResultedRewardDialog", "BossResultedRewardView",
                                            VORN_BOSSRESULTEDREWARDVIEW_FIELDS, 760.0f, 560.0f,
                                            true)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossChooseActionDialog", "BossChooseActionView",
                                            VORN_BOSSCHOOSEACTIONVIEW_FIELDS, 620.0f, 420.0f,
                                            true)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossItem", "BossItemView", VORN_BOSSITEMVIEW_FIELDS,
                                            900.0f, 160.0f, false)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossProtoItem", "BossProtoItemView",
                                            VORN_BOSSPROTOITEMVIEW_FIELDS, 900.0f, 160.0f, false)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossJoinItem", "BossJoinItemView",
                                            VORN_BOSSJOINITEMVIEW_FIELDS, 900.0f, 160.0f, false)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossFightMemberItem", "BossFightMemberItemView",
                                            VORN_BOSSFIGHTMEMBERITEMVIEW_FIELDS, 560.0f, 90.0f,
                                            false)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossFightLogItem", "BossFightLogItemView",
                                            VORN_BOSSFIGHTLOGITEMVIEW_FIELDS, 560.0f, 60.0f,
                                            false)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossCreateRequiredItem", "BossCreateRequiredItemView",
                                            VORN_BOSSCREATEREQUIREDITEMVIEW_FIELDS, 640.0f, 100.0f,
                                            false)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossChooseActionItem", "BossChooseActionItemView",
                                            VORN_BOSSCHOOSEACTIONITEMVIEW_FIELDS, 560.0f, 100.0f,
                                            false)),
            WithKitParts(SAMPLE_BOSS_PREFAB("BossRewardItem", "BossRewardItemView",
                                            VORN_BOSSREWARDITEMVIEW_FIELDS, 640.0f, 100.0f, false)),
        },
        {"BossCreationDialog", "BossSettingsDialog", "BossRewardListDialog",
         "BossResultedRewardDialog", "BossChooseActionDialog"});
    return declarations;
}
#undef SAMPLE_BOSS_PREFAB

std::size_t SampleBossResourcePrefabCount() {
    return kResourcePrefabs;
}

// The templates' classes are included as well, since their components end up inside the hosts.
LayoutClassFields SampleBossClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SampleBossPrefabDeclarations())
        classes[declared.className] = declared.storedNames;
    return classes;
}

// The caller's list is replaced only at the very end; on failure it keeps what it held.
bool SampleBossPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleBossClassFields();
    std::vector<ViewPrefab> built;
    for (const ViewPrefabDeclaration& declared : SampleBossPrefabDeclarations()) {
        built.emplace_back();
        if (!BuildViewPrefab(declared, classes, built.back(), error))
            return false;
    }
    // The pointers returned point into the built list, so it must not grow while the grafts run.
    auto find = [&](const std::string& path) -> ViewPrefab* {
        for (ViewPrefab& prefab : built)
            if (prefab.path == path)
                return &prefab;
        return nullptr;
    };
    // No host here is also an item, so the order of the grafts is free. A template with a graft of
    // its own would have to receive it before being copied into its host.
    for (const Graft& graft : kGrafts) {
        ViewPrefab* host = find(graft.host);
        ViewPrefab* item = find(graft.item);
        if (!host || !item) {
            error = std::string("No sample prefab for ") + graft.host + " / " + graft.item;
            return false;
        }
        if (!GraftItem(*host, graft.field, *item, error))
            return false;
    }
    // Drops the templates, which now live on as copies in their hosts: of the 15 prefabs built,
    // the first 7 remain.
    built.resize(kResourcePrefabs);
    prefabs = std::move(built);
    return true;
}

bool AddBossPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    // When building fails, the second call is skipped and the resources are left as they were.
    return SampleBossPrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
