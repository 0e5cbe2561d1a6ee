#include "SampleShellPrefabs.h"

#include "SampleAtlas.h"
#include "SampleDialogSlide.h"
#include "SampleViewParts.h"
#include "SampleViewPrefab.h"
#include "SampleWidgetLook.h"
#include "ScriptFieldBytes.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Dialogs/StackedSlot.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "UI/Shell/Screens/DownloadingDialog.h"
#include "UI/Shell/Screens/RegionLocked.h"
#include "UI/Shell/Screens/StartupScreen.h"
#include "UI/Shell/Views/ScreenBlockerView.h"
#include "UI/Shell/Views/SimpleItems.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"

#include <algorithm>

namespace sample_content {
namespace {

namespace shell = Vorn::Tarnwick::UIIoC::Game;

#define SHELL_PREFAB_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
const std::vector<std::string> kUIButtonFields = StoredFieldNames(
    {VORN_UIBUTTONCOLOR_FIELDS(SHELL_PREFAB_FIELD) VORN_UIBUTTON_FIELDS(SHELL_PREFAB_FIELD)});
const std::vector<std::string> kShellLabelLocalizationFields =
    StoredFieldNames({VORN_LABELLOCALIZATION_FIELDS(SHELL_PREFAB_FIELD)});
const std::vector<std::string> kStartupViewFields =
    StoredFieldNames({VORN_STARTUPVIEW_FIELDS(SHELL_PREFAB_FIELD)});
const std::vector<std::string> kDownloadingDialogViewFields =
    StoredFieldNames({VORN_DOWNLOADINGDIALOGVIEW_FIELDS(SHELL_PREFAB_FIELD)});
const std::vector<std::string> kRegionLockedViewFields =
    StoredFieldNames({VORN_REGIONLOCKEDVIEW_FIELDS(SHELL_PREFAB_FIELD)});
const std::vector<std::string> kScreenBlockerViewFields =
    StoredFieldNames({VORN_SCREENBLOCKERVIEW_FIELDS(SHELL_PREFAB_FIELD)});
const std::vector<std::string> kSimpleItemViewFields =
    StoredFieldNames({VORN_SIMPLEITEMVIEW_FIELDS(SHELL_PREFAB_FIELD)});
const std::vector<std::string> kNotEnoughResourcesFields =
    StoredFieldNames({VORN_NOTENOUGHRESOURCESDIALOG_FIELDS(SHELL_PREFAB_FIELD)});
const std::vector<std::string> kFatalErrorFields =
    StoredFieldNames({VORN_FATALERRORDIALOG_FIELDS(SHELL_PREFAB_FIELD)});
const std::vector<std::string> kMessageDialogFields =
    StoredFieldNames({VORN_MESSAGEDIALOG_FIELDS(SHELL_PREFAB_FIELD)});
#undef SHELL_PREFAB_FIELD

// The network-error dialog's issue and actions are public but handed over at run time: the
// engine stores no delegate and no object of a class that is not serializable.
std::vector<std::string> NetworkErrorFields() {
#define SHELL_PREFAB_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
    std::vector<std::string> names =
        StoredFieldNames({VORN_NETWORKERRORDIALOG_FIELDS(SHELL_PREFAB_FIELD)});
#undef SHELL_PREFAB_FIELD
    for (const char* runTime : {"_issue", "_closeAction", "_showSupport"})
        names.erase(std::remove(names.begin(), names.end(), runTime), names.end());
    return names;
}

// The widget kit's classes live in the global namespace.
constexpr const char* kWidgetKit = "";
namespace labels = Vorn::Tarnwick::UIIoC::Common::Localization;

// The depth of the start-up screen's camera: over the scene layout's UI cameras.
constexpr float kStartupCameraDepth = 3.0f;

std::string PathOf(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

void ShellColorField(FieldRecord& record, const char* name, float r, float g, float b, float a) {
    record.Named(name);
    for (float channel : {r, g, b, a}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &channel, sizeof bits);
        AppendInt32(record.Bytes(), bits);
    }
}

// Writes the records of one prefab set, keeping the first record that does not match its
// class.
class ShellWriter {
public:
    ShellWriter(const LayoutClassFields& classes, std::string& error)
        : m_Classes(classes), m_Error(error) {}
    bool Ok() const { return m_Ok; }
    const LayoutClassFields& Classes() const { return m_Classes; }
    std::string& Error() { return m_Error; }

    void Check(const char* className, const FieldRecord& record) {
        if (!m_Ok)
            return;
        const auto found = m_Classes.find(className);
        if (found == m_Classes.end()) {
            m_Error = std::string("no field list for ") + className;
            m_Ok = false;
            return;
        }
        m_Ok = SameFields(className, record.Names(), found->second, m_Error);
    }
    void Fail() { m_Ok = false; }

    // A label: its box, tint and type; the views set most texts, the rest come from the
    // catalogue through a LabelLocalization.
    LayoutComponent LabelWidget(const WidgetLook& look = {}, const LabelLook& label = {}) {
        LayoutComponent widget = Behaviour("UILabel", kWidgetKit);
        FieldRecord record(widget.fields);
        LabelLookFields(record, look, label);
        Check("UILabel", record);
        return widget;
    }
    // A picture: the icon bindings give it its texture.
    LayoutComponent PictureWidget(const WidgetLook& look = {}) {
        LayoutComponent widget = Behaviour("UITexture", kWidgetKit);
        FieldRecord record(widget.fields);
        WidgetLookFields(record, look);
        TextureWidgetPictureFields(record);
        Check("UITexture", record);
        return widget;
    }
    // A sprite of the prefab's own atlas (the node kAtlasNode under its root).
    LayoutComponent SpriteWidget(const WidgetLook& look, const char* sprite) {
        LayoutComponent widget = Behaviour("UISprite", kWidgetKit);
        FieldRecord record(widget.fields);
        widget.references.push_back({SpriteLookFields(record, look, 0, 0, sprite), kAtlasNode, 0});
        Check("UISprite", record);
        return widget;
    }
    LayoutNode Sprite(const char* name, const WidgetLook& look, const char* sprite,
                      LayoutPosition at = {}) {
        LayoutNode node{name, {SpriteWidget(look, sprite)}, {}};
        node.position = at;
        return node;
    }
    LayoutNode Atlas() {
        LayoutNode node;
        if (!SampleAtlasNode(node, m_Classes, m_Error))
            m_Ok = false;
        return node;
    }

    // Texts set by the dialogs as ready strings: no identifier, no font provider (the label
    // keeps its font).
    LayoutComponent Localization() {
        LayoutComponent localization = Behaviour("LabelLocalization", labels::kLabelsNamespace);
        FieldRecord record(localization.fields);
        record.Reference("fontProvider", 0, 0);
        record.Named("localizedString");
        for (int i = 0; i < 3; ++i) // id, context, comment
            AppendString(record.Bytes(), std::string());
        record.String("placeholder", std::string());
        Check("LabelLocalization", record);
        return localization;
    }

    LayoutNode Label(const char* name, const WidgetLook& look = {}, const LabelLook& label = {},
                     LayoutPosition at = {}) {
        LayoutNode node{name, {LabelWidget(look, label)}, {}};
        node.position = at;
        return node;
    }
    // A label whose LabelLocalization (component 1) takes the texts.
    LayoutNode LocalizedLabel(const char* name) {
        return {name, {LabelWidget(), Localization()}, {}};
    }
    LayoutNode Picture(const char* name) { return {name, {PictureWidget()}, {}}; }

    // A button (component 1) over its face, tinting its own object with the kit's colours.
    LayoutNode Button(const std::string& parent, const char* name,
                      std::vector<LayoutNode> children = {}) {
        LayoutComponent button = Behaviour("UIButton", kWidgetKit);
        FieldRecord record(button.fields);
        button.references.push_back({record.Reference("tweenTarget", 0, 0), PathOf(parent, name), 0,
                                     false, LayoutObject::GameObject});
        ShellColorField(record, "hover", 0.88235295f, 0.78431374f, 0.5882353f, 1.0f);
        ShellColorField(record, "pressed", 0.7176471f, 0.6392157f, 0.48235294f, 1.0f);
        ShellColorField(record, "disabledColor", 0.5f, 0.5f, 0.5f, 1.0f);
        record.Float("duration", 0.2f);
        record.Bool("dragHighlight", false);
        record.String("hoverSprite", std::string());
        record.String("pressedSprite", std::string());
        record.String("disabledSprite", std::string());
        record.Named("onClick");
        AppendInt32(record.Bytes(), 0); // the dialogs and views add their handlers when they wake
        Check("UIButton", record);
        const WidgetLook face;
        return {name,
                {PictureWidget(face), button,
                 BoxColliderOf(static_cast<float>(face.width), static_cast<float>(face.height))},
                std::move(children)};
    }

    // The slide the shell opens its dialogs with, bounded by the dialog's background.
    void Slide(std::vector<LayoutComponent>& root) {
        if (m_Ok && !AppendDialogSlide(root, "Background", m_Classes, m_Error))
            m_Ok = false;
    }

    // A reference from `record` to component `index` of the node at `node`.
    static void Refer(LayoutComponent& from, FieldRecord& record, const char* field,
                      const std::string& node, size_t index,
                      LayoutObject object = LayoutObject::Listed) {
        from.references.push_back({record.Reference(field, 0, 0), node, index, false, object});
    }

private:
    const LayoutClassFields& m_Classes;
    std::string& m_Error;
    bool m_Ok = true;
};

// Components of the widget nodes the views refer to.
constexpr size_t kWidget = 0;       // a label's or picture's widget
constexpr size_t kLocalization = 1; // a localized label's LabelLocalization
constexpr size_t kButton = 1;       // a button's UIButton

// The kit's root shows 720 units high; the backdrop is wide enough for any phone's aspect.
constexpr int32_t kScreenHeight = 720;
constexpr int32_t kStartupScreenWidth = 1600;

WidgetLook Box(int32_t width, int32_t height, int32_t depth) {
    WidgetLook look;
    look.width = width;
    look.height = height;
    look.depth = depth;
    return look;
}

LabelLook Type(int32_t fontSize, int32_t lines = 1) {
    LabelLook label;
    label.fontSize = fontSize;
    label.maxLineCount = lines;
    label.effect = 1; // a shadow keeps the text legible over the backdrop
    return label;
}

// Its own UI root and event camera (the screen is made at the root of the scene, outside the
// layout's "UI2D"); the two logo groups, and the figure, the action and the tip under the
// visibility root, which is stored hidden: the full sequence shows the logos alone, the short
// one (logos already seen in this run) shows the content with the second group.
ShellPrefab StartupScreen(ShellWriter& w) {
    LayoutComponent view = Behaviour("StartupView", shell::Startup::kStartupNamespace);
    FieldRecord record(view.fields);
    ShellWriter::Refer(view, record, "VisibilityRoot", "Content", 0, LayoutObject::Transform);
    ShellWriter::Refer(view, record, "ActionLabel", "Content/ActionLabel", kWidget);
    ShellWriter::Refer(view, record, "PercentageLabel", "Content/PercentageLabel", kWidget);
    ShellWriter::Refer(view, record, "TipLabel", "Content/TipLabel", kWidget);
    ShellWriter::Refer(view, record, "FirstGroup", "FirstGroup", 0, LayoutObject::GameObject);
    ShellWriter::Refer(view, record, "SecondGroup", "SecondGroup", 0, LayoutObject::GameObject);
    w.Check("StartupView", record);
    std::vector<uint8_t> uiRoot, uiCamera;
    if (!UIRootFields(uiRoot, w.Classes(), w.Error()) ||
        !UICameraFields(uiCamera, w.Classes(), w.Error()))
        w.Fail();
    return {
        shell::Startup::kStartupPrefab,
        {"StartupUIRoot",
         {Behaviour("UIRoot", kWidgetKit, uiRoot), view},
         {{"Camera",
           {UICameraLens(kStartupCameraDepth), Behaviour("UICamera", kWidgetKit, uiCamera)},
           {}},
          w.Atlas(),
          w.Sprite("Backdrop", Box(kStartupScreenWidth, kScreenHeight, 0), "Backdrop"),
          {"FirstGroup", {}, {w.Sprite("Logo", Box(240, 240, 2), "StartupLogo", {0.0f, 60.0f})}},
          {"SecondGroup", {}, {w.Sprite("Logo", Box(240, 240, 2), "StartupLogo", {0.0f, 60.0f})}},
          {"Content",
           {},
           {w.Label("ActionLabel", Box(800, 40, 4), Type(28), {0.0f, -180.0f}),
            w.Label("PercentageLabel", Box(400, 32, 4), Type(24), {0.0f, -230.0f}),
            w.Label("TipLabel", Box(1000, 60, 4), Type(20, 2), {0.0f, -300.0f})},
           {},
           false}}}};
}

// A dialog laid out from its component's field list by the general builder and its layout file
// (layouts/<path>.layout): each widget on the child named after its field, the component's
// stored fields and the kit's records checked against the writer's classes.
ShellPrefab LaidOutDialog(ShellWriter& w, ViewPrefabDeclaration declared) {
    const auto own = w.Classes().find(declared.className);
    if (w.Ok() && own == w.Classes().end()) {
        w.Error() = std::string("no field list for ") + declared.className;
        w.Fail();
    }
    if (!w.Ok())
        return {declared.path, {}};
    declared.storedNames = own->second;
    // The kit's classes the writer knows (the buttons, labels and the slide) as it knows them.
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const auto& [name, fields] : w.Classes())
        classes[name] = fields;
    AddDeclaredClassFields(declared, classes);
    ViewPrefab made;
    if (!BuildViewPrefab(declared, classes, made, w.Error())) {
        w.Fail();
        return {declared.path, {}};
    }
    return {made.path, std::move(made.root)};
}

#define SHELL_DIALOG(path_, namespace_, fields_, stored_, width_, height_)                         \
    ViewPrefabDeclaration {                                                                        \
        path_, path_, namespace_, {fields_(SAMPLE_VIEW_PART_FIELD)}, stored_, width_, height_,     \
            true                                                                                   \
    }

// The download's progress and its cancel, sliding like the other dialogs; laid out as
// "DownloadingDialog" (its layout file's name), stored under the shell's path.
ShellPrefab DownloadingDialog(ShellWriter& w) {
    ViewPrefabDeclaration declared = SHELL_DIALOG(
        "DownloadingDialog", shell::DownloadingDialog::kDownloadingDialogNamespace,
        VORN_DOWNLOADINGDIALOGVIEW_FIELDS, kDownloadingDialogViewFields, 560.0f, 240.0f);
    declared.className = "DownloadingDialogView";
    declared.dialog = true;
    ShellPrefab made = LaidOutDialog(w, declared);
    made.path = shell::DownloadingDialog::kDownloadingDialogPrefab;
    return made;
}

// A locked region: its name along the top with the close cross, its picture beside what unlocks
// it and the way there, close along the bottom; with a screen-blocker view whose layer covers
// the dialog while the shell blocks the screen.
ShellPrefab RegionLockedDialog(ShellWriter& w) {
    ViewPrefabDeclaration declared = SHELL_DIALOG(
        shell::RegionLocked::kRegionLockedPrefab, shell::RegionLocked::kRegionLockedNamespace,
        VORN_REGIONLOCKEDVIEW_FIELDS, kRegionLockedViewFields, 640.0f, 400.0f);
    declared.className = "RegionLockedView";
    declared.dialog = true;
    ShellPrefab made = LaidOutDialog(w, declared);
    if (!w.Ok())
        return made;
    LayoutComponent blocker =
        Behaviour("ScreenBlockerView", shell::ScreenBlocker::kScreenBlockerNamespace);
    FieldRecord b(blocker.fields);
    ShellWriter::Refer(blocker, b, "VisibilityRoot", "ScreenBlocker/Layer", 0,
                       LayoutObject::Transform);
    w.Check("ScreenBlockerView", b);
    made.root.children.push_back({"ScreenBlocker", {blocker}, {w.Picture("Layer")}});
    return made;
}

// The answer an error dialog starts from: Retry until a button answers.
void StartsAtRetry(ViewPrefabDeclaration& declared) {
    for (ViewPartField& field : declared.fields)
        if (std::string(field.name) == "result")
            field.part = ViewPart::Int;
    declared.numbers["result"] = 0.0f;
}

// A backend or network failure, shown as it is (no slide) over whatever the player saw: the
// title, the message and the error code, the answers along the bottom; the details button,
// which the dialog hides when it wakes, at the title's right.
ShellPrefab NetworkErrorDialog(ShellWriter& w) {
    ViewPrefabDeclaration declared =
        SHELL_DIALOG("NetworkErrorDialog", shell::Common::kShellNamespace,
                     VORN_NETWORKERRORDIALOG_FIELDS, NetworkErrorFields(), 760.0f, 440.0f);
    StartsAtRetry(declared);
    for (ViewPartField& field : declared.fields) {
        const std::string name = field.name;
        if (name == "showDetails")
            field.part = ViewPart::Flag;
        else if (name == "_issue" || name == "_closeAction" || name == "_showSupport")
            field.part = ViewPart::NotStored;
    }
    declared.numbers["showDetails"] = 0.0f; // the message first, not the details
    declared.framed = true;
    return LaidOutDialog(w, declared);
}

// An issue of the client kit with its report, shown as it is (no slide): the caption along the
// top, the report under it, retry, skip and halt along the bottom.
ShellPrefab FatalErrorDialog(ShellWriter& w) {
    ViewPrefabDeclaration declared =
        SHELL_DIALOG("FatalErrorDialog", shell::Common::kShellNamespace,
                     VORN_FATALERRORDIALOG_FIELDS, kFatalErrorFields, 860.0f, 500.0f);
    StartsAtRetry(declared);
    declared.framed = true;
    return LaidOutDialog(w, declared);
}

// A caption and a message (a congratulation, a notice) with a close button and a close cross:
// a framed dialog over the dimmed screen, sliding like the others.
ShellPrefab MessageDialog(ShellWriter& w) {
    ViewPrefabDeclaration declared =
        SHELL_DIALOG("MessageDialog", shell::Common::kShellNamespace, VORN_MESSAGEDIALOG_FIELDS,
                     kMessageDialogFields, 560.0f, 300.0f);
    declared.dialog = true;
    return LaidOutDialog(w, declared);
}

// The small dialog the shell slides up to the screen's centre: the caption and the message, the
// hard-currency price with the instant button's words beside it, the instant and cancel buttons
// along the bottom, the cross at the caption's right (the texts are set at run time).
ShellPrefab NotEnoughResourcesDialog(ShellWriter& w) {
    ViewPrefabDeclaration declared = SHELL_DIALOG(
        "NotEnoughResourcesDialog", shell::Common::kDialogsNamespace,
        VORN_NOTENOUGHRESOURCESDIALOG_FIELDS, kNotEnoughResourcesFields, 560.0f, 340.0f);
    declared.dialog = true;
    declared.centredSlide = true;
    return LaidOutDialog(w, declared);
}
#undef SHELL_DIALOG

// A tile with every widget the view binds.
ShellPrefab SimpleItem(ShellWriter& w, const char* path) {
    LayoutComponent view =
        Behaviour("SimpleItemView", shell::Common::SimpleItems::kSimpleItemsNamespace);
    FieldRecord record(view.fields);
    ShellWriter::Refer(view, record, "ClickButton", "ClickButton", kButton);
    ShellWriter::Refer(view, record, "ItemImage", "ItemImage", kWidget);
    for (const char* label : {"DisplayNameLabel", "CountLabel", "NameLabel", "DescLabel"})
        ShellWriter::Refer(view, record, label, label, kLocalization);
    w.Check("SimpleItemView", record);
    return {path,
            {path,
             {view},
             {w.Button("", "ClickButton"), w.Picture("ItemImage"),
              w.LocalizedLabel("DisplayNameLabel"), w.LocalizedLabel("CountLabel"),
              w.LocalizedLabel("NameLabel"), w.LocalizedLabel("DescLabel")}}};
}

// What an icon shows over its picture while the picture loads: one small sprite of its own
// atlas (the icon bindings centre it on the picture and scale it down to fit).
ShellPrefab ProgressIndicator(ShellWriter& w) {
    WidgetLook look;
    look.width = 48;
    look.height = 48;
    return {"ProgressIndicator",
            {"ProgressIndicator", {}, {w.Atlas(), w.Sprite("Spinner", look, "Icon")}}};
}

} // namespace

LayoutClassFields ShellPrefabClassFields() {
    LayoutClassFields classes = {{"UILabel", StoredLabelFields()},
                                 {"UITexture", StoredTextureFields()},
                                 {"UISprite", StoredSpriteFields()},
                                 {"UIAtlas", StoredAtlasFields()},
                                 {"UIButton", kUIButtonFields},
                                 {"LabelLocalization", kShellLabelLocalizationFields},
                                 {"StartupView", kStartupViewFields},
                                 {"DownloadingDialogView", kDownloadingDialogViewFields},
                                 {"RegionLockedView", kRegionLockedViewFields},
                                 {"ScreenBlockerView", kScreenBlockerViewFields},
                                 {"SimpleItemView", kSimpleItemViewFields},
                                 {"NotEnoughResourcesDialog", kNotEnoughResourcesFields},
                                 {"NetworkErrorDialog", NetworkErrorFields()},
                                 {"FatalErrorDialog", kFatalErrorFields},
                                 {"MessageDialog", kMessageDialogFields}};
    for (const auto& [name, fields] : DialogSlideClassFields())
        classes[name] = fields;
    const LayoutClassFields layout = SampleLayoutClassFields();
    for (const char* shared : {"UIRoot", "UICamera"})
        classes[shared] = layout.at(shared);
    return classes;
}

bool SampleShellPrefabs(std::vector<ShellPrefab>& prefabs, std::string& error) {
    return SampleShellPrefabs(prefabs, ShellPrefabClassFields(), error);
}

bool SampleShellPrefabs(std::vector<ShellPrefab>& prefabs, const LayoutClassFields& classes,
                        std::string& error) {
    ShellWriter w(classes, error);
    prefabs = {StartupScreen(w),
               DownloadingDialog(w),
               RegionLockedDialog(w),
               NetworkErrorDialog(w),
               FatalErrorDialog(w),
               NotEnoughResourcesDialog(w),
               MessageDialog(w),
               SimpleItem(w, "SimpleAgentItem"),
               SimpleItem(w, "SimpleGearItem"),
               ProgressIndicator(w)};
    return w.Ok();
}

bool AddShellPrefabResources(const std::string& assembly,
                             std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& into,
                             std::string& error) {
    std::vector<ShellPrefab> prefabs;
    if (!SampleShellPrefabs(prefabs, error))
        return false;
    for (const ShellPrefab& prefab : prefabs) {
        const int32_t first =
            data_folder_writer::kFirstResourceObjectPathID +
            static_cast<int32_t>(into.size()) * data_folder_writer::kResourceObjectPathIDs;
        data_folder_writer::DataFolderSpec::ResourceObject resource;
        if (!LayoutResource(prefab.path, prefab.root, assembly, first, resource, error))
            return false;
        into.push_back(std::move(resource));
    }
    return true;
}

std::vector<CatalogueKey> ShellCatalogueKeys() {
    return {
        {"", "IDS_ENERGY", "Energy"},
        {"", "IDS_ERROR_CODE", "Error code: {0}"},
        {"", "IDS_ERROR_DETAILS", "Details: {0}"},
        {"", "IDS_ERROR_ENVIRONMENT", "Environment:"},
        {"", "IDS_ERROR_ISSUE", "Issue: {0}"},
        {"", "IDS_ERROR_MESSAGE", "Message: {0}"},
        {"", "IDS_ERROR_SOURCE", "Source: {0}"},
        {"", "IDS_ISSUE", "Something went wrong"},
        {"", "IDS_POWER", "Power"},
        {"", "IDS_SPEED", "Speed"},
        {"", "IDS_STAMINA", "Stamina"},
        {"", "IDS_STEALTH", "Stealth"},
        {"", "IDS_TITLE_ATTENTION", "Attention"},
        {"", "IDS_TITLE_ERROR", "Error"},
    };
}

} // namespace sample_content
