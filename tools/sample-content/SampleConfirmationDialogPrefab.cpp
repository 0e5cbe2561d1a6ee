/*
 * Declares the yes/no dialog from its component's field list, builds the prefab from that
 * declaration and turns it into resource objects. The declaration is a function-local static that
 * the build reads twice, once for the class fields and once for the layout, so both work from the
 * same object. Each step passes failure on as false, with the caller's error string.
 */
#include "SampleConfirmationDialogPrefab.h"

#include "SampleViewParts.h"
#include "UI/Shell/Common/ShellComponents.h"

namespace sample_content {

namespace shell = Vorn::Tarnwick::UIIoC::Game;

namespace {

constexpr float kDialogWidth = 560.0f;
constexpr float kDialogHeight = 320.0f;

// The caption along the top with the close cross at its right, the message under it, yes on the
// left and no on the right along the bottom.
std::vector<PlacedField> ConfirmationPlaces() {
    // Offsets count from the dialog's centre, up being positive: the caption at 120 sits 40 below
    // the top edge at 160, half of kDialogHeight.
    return {
        {"captionLabel", 0.0f, 120.0f, 440, 36, LookPivot::Center, 26},
        {"closeButton", 240.0f, 120.0f},
        {"messageLabel", 0.0f, 30.0f, 480, 100, LookPivot::Center, 20, 3},
        {"yesButton", -100.0f, -100.0f},
        {"noButton", 100.0f, -100.0f},
    };
}

} // namespace

const ViewPrefabDeclaration& SampleConfirmationDialogDeclaration() {
    static const ViewPrefabDeclaration declared = [] {
        ViewPrefabDeclaration d = WithPlaced(
            ViewPrefabDeclaration{
                "ConfirmationDialog",
                "ConfirmationDialog",
                shell::Common::kShellNamespace,
                {VORN_CONFIRMATIONDIALOG_FIELDS(SAMPLE_VIEW_PART_FIELD)},
                StoredFieldNames({VORN_CONFIRMATIONDIALOG_FIELDS(SAMPLE_VIEW_DECLARED_FIELD)}),
                kDialogWidth,
                kDialogHeight,
                true},
            ConfirmationPlaces());
        d.dialog = true;
        d.centredSlide = true;
        return d;
    }();
    return declared;
}

bool SampleConfirmationDialogPrefab(ViewPrefab& prefab, std::string& error) {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    AddDeclaredClassFields(SampleConfirmationDialogDeclaration(), classes);
    return BuildViewPrefab(SampleConfirmationDialogDeclaration(), classes, prefab, error);
}

bool AddConfirmationDialogPrefabResource(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    // AddViewPrefabResources takes a list, so the prefab is built in place in a list of one; the
    // && keeps a failed build from adding resources.
    std::vector<ViewPrefab> prefabs(1);
    return SampleConfirmationDialogPrefab(prefabs[0], error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
