/*
 * Builds the tutorial overlay as a tree of layout nodes in memory: one panel node with the dialog,
 * arrow, highlight and text box below it. Each component's stored fields are written one after
 * another as bytes through a FieldRecord, and links between objects are kept beside them as a byte
 * offset, a node path from the layout's root and a component index. Every record is compared with
 * its class's stored field list before its component goes into the tree. A single builder carries
 * the outcome: the first mismatch fills the caller's error and makes SampleTutorialOverlay return
 * false, though the tree is still built to its end.
 */
#include "SampleTutorialOverlay.h"

#include "SampleAtlas.h"
#include "SampleWidgetLook.h"
#include "ScriptFieldBytes.h"
#include "UI/Shell/Tutorial/TutorialViews.h"
#include "UI/Widgets/UIControls.h"

#include <cstring>
#include <utility>

namespace sample_content {
namespace {

namespace tutorial_views = Vorn::Tarnwick::UIIoC::Game::Tutorial;

// Turns one row of a class's field table into a name and its flags. The comma at the end separates
// the rows, and the last one is harmless in a braced list.
#define SAMPLE_TUTORIAL_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
// Variadic because the expanded table is full of commas, which would otherwise count as separate
// macro arguments.
#define SAMPLE_TUTORIAL_STORED(...) StoredFieldNames({__VA_ARGS__})
// These lists are built during static initialisation, so another source file's static initialiser
// must not count on them being filled.
const std::vector<std::string> kOverlayDialogFields =
    SAMPLE_TUTORIAL_STORED(VORN_TUTORIALDIALOGVIEW_FIELDS(SAMPLE_TUTORIAL_FIELD));
const std::vector<std::string> kArrowViewFields =
    SAMPLE_TUTORIAL_STORED(VORN_TUTORIALARROWVIEW_FIELDS(SAMPLE_TUTORIAL_FIELD));
const std::vector<std::string> kBlinkViewFields =
    SAMPLE_TUTORIAL_STORED(VORN_TUTORIALBLINKVIEW_FIELDS(SAMPLE_TUTORIAL_FIELD));
const std::vector<std::string> kTextboxViewFields =
    SAMPLE_TUTORIAL_STORED(VORN_TUTORIALTEXTBOXVIEW_FIELDS(SAMPLE_TUTORIAL_FIELD));
// The base class's fields come before the button's own, the order in which Button writes them.
const std::vector<std::string> kOverlayButtonFields = SAMPLE_TUTORIAL_STORED(
    VORN_UIBUTTONCOLOR_FIELDS(SAMPLE_TUTORIAL_FIELD) VORN_UIBUTTON_FIELDS(SAMPLE_TUTORIAL_FIELD));
#undef SAMPLE_TUTORIAL_STORED
#undef SAMPLE_TUTORIAL_FIELD

constexpr const char* kOverlayKit = "";
// Has to agree with the node name given in Overlay and with the parent it is hung under. If either
// is renamed alone, the paths made by PathOf no longer lead to these nodes.
constexpr const char* kOverlayPath = "UI2D/TutorialOverlay";
// Over every screen's and dialog's panel: the widget kit's overlay band (NGUITools::kOverlayDepth).
constexpr int32_t kOverlayDepth = 5000;
// As wide and high as any phone's screen in UI units.
constexpr float kCover = 2400.0f;
// The dialog's plate along the screen's foot (the screen is 720 units high, y up).
constexpr float kPlateY = -250.0f;
constexpr int32_t kPlateWidth = 1000;
constexpr int32_t kPlateHeight = 190;
// The arrow: its sprite above its object, the tip on the object's place.
constexpr int32_t kArrowWidth = 56;
constexpr int32_t kArrowHeight = 72;

// Keeps references to the class lists and the error string, so both must outlive the builder.
class OverlayBuilder {
public:
    OverlayBuilder(const LayoutClassFields& classes, std::string& error)
        : m_Classes(classes), m_Error(error) {}
    // Means something only after Overlay has run, as the flag starts out true.
    bool Ok() const { return m_Ok; }

    LayoutNode Overlay() {
        // The dialog, arrow and text box have no panel of their own and draw in this one, so their
        // widget depths form a single sequence: 0 to 4 for the dialog, 5 for the text box, 20 for
        // the arrow.
        LayoutNode overlay{"TutorialOverlay", {Panel(kOverlayDepth)}, {}};
        overlay.children.push_back(Dialog());
        overlay.children.push_back(Arrow());
        overlay.children.push_back(Blink());
        overlay.children.push_back(Textbox());
        return overlay;
    }

private:
    // PathOf("TutorialDialog/DialogTitle") gives
    // "UI2D/TutorialOverlay/TutorialDialog/DialogTitle".
    static std::string PathOf(const std::string& part) {
        return std::string(kOverlayPath) + "/" + part;
    }

    LayoutNode Dialog() {
        const std::string base = "TutorialDialog";
        LayoutComponent view = Behaviour("TutorialDialogView", tutorial_views::kTutorialNamespace);
        FieldRecord record(view.fields);
        LayoutNode node{base, {}, {}};
        // Writes the next field of the view's record and ties its offset to component 0 of the
        // child. The calls below therefore follow the order of the view's fields, and whatever a
        // field refers to must be the first component on its node.
        const auto refer = [&](const char* field, const char* child) {
            view.references.push_back(
                {record.Reference(field, 0, 0), PathOf(base + "/" + child), 0});
        };
        // The portraits: the speaker's plate at the dialog's left.
        for (const auto& [portrait, child] : {std::pair{"SorvaneTexture", "DialogSorvane"},
                                              std::pair{"CastellanTexture", "DialogCastellan"}}) {
            // Both portraits share one place and depth, so they cover each other if shown
            // together.
            WidgetLook look;
            look.width = 150;
            look.height = 150;
            look.depth = 3;
            Child(node, child, {-400.0f, kPlateY, 0.0f}).components.push_back(Texture(look));
            refer(portrait, child);
        }
        WidgetLook title;
        title.width = 720;
        title.height = 36;
        title.depth = 4;
        title.color = {0.96f, 0.82f, 0.42f, 1.0f};
        LabelLook titleText;
        titleText.fontSize = 26;
        titleText.alignment = 1;
        titleText.effect = 1;
        // The title lands at y -188 and the text below at -272, 84 apart. With heights 36 and 110,
        // drawn about their middles, they need 73, which leaves 11 units between them.
        Child(node, "DialogTitle", {60.0f, kPlateY + 62.0f, 0.0f})
            .components.push_back(Label(title, titleText));
        refer("TitleLabel", "DialogTitle");
        WidgetLook text;
        text.width = 720;
        text.height = 110;
        text.depth = 4;
        LabelLook textText;
        textText.fontSize = 22;
        textText.alignment = 1;
        Child(node, "DialogText", {60.0f, kPlateY - 22.0f, 0.0f})
            .components.push_back(Label(text, textText));
        refer("TextLabel", "DialogText");
        // While the dialog blocks: the box over the whole screen that closes it on any tap,
        // and the dim under the plate.
        WidgetLook clear;
        clear.width = static_cast<int32_t>(kCover);
        clear.height = static_cast<int32_t>(kCover);
        clear.depth = 1;
        LayoutNode& blocker = Child(node, "DialogClickBlocker", {});
        // The button goes on first because the ClickBlocker field refers to component 0; the
        // sprite and the box follow it.
        blocker.components.push_back(Button());
        blocker.components.push_back(Sprite(clear, "Clear"));
        blocker.components.push_back(BoxColliderOf(kCover, kCover));
        refer("ClickBlocker", "DialogClickBlocker");
        // Copies the blocker's full-screen size. Depth 0 then puts the dim below the blocker at 1,
        // the plate at 2, the portraits at 3 and the labels at 4.
        WidgetLook dim = clear;
        dim.depth = 0;
        dim.color = {0.0f, 0.0f, 0.0f, 0.45f};
        Child(node, "DialogDim", {}).components.push_back(Sprite(dim, "White"));
        refer("Background", "DialogDim");
        WidgetLook plate;
        plate.width = kPlateWidth;
        plate.height = kPlateHeight;
        plate.depth = 2;
        Child(node, "DialogPlate", {0.0f, kPlateY, 0.0f})
            .components.push_back(Sprite(plate, "PanelLight"));
        Check("TutorialDialogView", record);
        // The record writes into the view's own bytes, so the view is moved only after its last
        // field is written and checked.
        node.components.insert(node.components.begin(), std::move(view));
        return node;
    }

    LayoutNode Arrow() {
        const std::string base = "TutorialArrow";
        LayoutComponent view = Behaviour("TutorialArrowView", tutorial_views::kTutorialNamespace);
        FieldRecord record(view.fields);
        LayoutNode node{base, {}, {}};
        LayoutNode& sprite = Child(node, "ArrowSprite", {});
        WidgetLook look;
        look.width = kArrowWidth;
        look.height = kArrowHeight;
        look.depth = 20;
        // The picture stands on its bottom edge, reaching from the object's place to 72 units
        // above it. Another pivot would shift the tip off the marker.
        look.pivot = LookPivot::Bottom;
        Child(sprite, "ArrowPicture", {}).components.push_back(Sprite(look, "TutorialArrow"));
        // This field holds the object itself, not a component on it, so ArrowSprite can stay bare
        // with the picture on a child.
        view.references.push_back({record.Reference("arrowSprite", 0, 0),
                                   PathOf(base + "/ArrowSprite"), 0, false,
                                   LayoutObject::GameObject});
        Check("TutorialArrowView", record);
        node.components.push_back(std::move(view));
        return node;
    }

    LayoutNode Blink() {
        const std::string base = "TutorialBlink";
        LayoutComponent view = Behaviour("TutorialBlinkView", tutorial_views::kTutorialNamespace);
        FieldRecord record(view.fields);
        LayoutNode node{base, {}, {}};
        WidgetLook glow;
        // No size is set here, so the glow keeps WidgetLook's default one.
        glow.color = {1.0f, 0.86f, 0.4f, 0.35f};
        glow.depth = 1;
        Child(node, "BlinkGlow", {}).components.push_back(Sprite(glow, "White"));
        view.references.push_back(
            {record.Reference("spriteImage", 0, 0), PathOf(base + "/BlinkGlow"), 0});
        WidgetLook spot;
        spot.width = 24;
        spot.height = 24;
        spot.depth = 2;
        Child(node, "BlinkSpot", {}).components.push_back(Sprite(spot, "HelpChevron"));
        view.references.push_back(
            {record.Reference("spotImage", 0, 0), PathOf(base + "/BlinkSpot"), 0});
        Check("TutorialBlinkView", record);
        // The view sets its panel's depth just above the highlighted widget.
        node.components.push_back(std::move(view));
        // One above the overlay's panel, so until the view changes it the highlight draws over the
        // other three parts.
        node.components.push_back(Panel(kOverlayDepth + 1));
        return node;
    }

    LayoutNode Textbox() {
        const std::string base = "TutorialTextbox";
        LayoutComponent view = Behaviour("TutorialTextboxView", tutorial_views::kTutorialNamespace);
        FieldRecord record(view.fields);
        LayoutNode node{base, {}, {}};
        WidgetLook look;
        look.width = 420;
        look.height = 120;
        look.depth = 5;
        LabelLook text;
        text.fontSize = 22;
        text.effect = 1;
        Child(node, "TextboxText", {}).components.push_back(Label(look, text));
        view.references.push_back(
            {record.Reference("text", 0, 0), PathOf(base + "/TextboxText"), 0});
        Check("TutorialTextboxView", record);
        node.components.push_back(std::move(view));
        return node;
    }

    // The result points into parent.children, so another Child call on the same parent may
    // invalidate it. Dialog is done with its blocker before it adds the next child.
    static LayoutNode& Child(LayoutNode& parent, const std::string& name, LayoutPosition at) {
        parent.children.push_back({name, {}, {}});
        parent.children.back().position = at;
        return parent.children.back();
    }

    // Keeps the first failure: once one is found, later records are skipped and the error text is
    // not overwritten. A class with no list is a failure too, so a new component class also needs
    // an entry in SampleTutorialOverlayClassFields.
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

    LayoutComponent Panel(int32_t depth) {
        LayoutComponent panel = Behaviour("UIPanel", kOverlayKit);
        FieldRecord record(panel.fields);
        PanelWindow window;
        window.depth = depth;
        PanelFields(record, window, 0, 3000);
        Check("UIPanel", record);
        return panel;
    }

    LayoutComponent Sprite(const WidgetLook& look, const char* sprite) {
        LayoutComponent widget = Behaviour("UISprite", kOverlayKit);
        FieldRecord record(widget.fields);
        // SpriteLookFields returns the offset of the atlas field it wrote, which is tied here to
        // the first component of the atlas node.
        widget.references.push_back({SpriteLookFields(record, look, 0, 0, sprite), kAtlasNode, 0});
        Check("UISprite", record);
        return widget;
    }

    LayoutComponent Texture(const WidgetLook& look) {
        // Adds no reference, so the layout itself ties no picture to the widget.
        LayoutComponent widget = Behaviour("UITexture", kOverlayKit);
        FieldRecord record(widget.fields);
        WidgetLookFields(record, look);
        TextureWidgetPictureFields(record);
        Check("UITexture", record);
        return widget;
    }

    LayoutComponent Label(const WidgetLook& look, const LabelLook& label) {
        LayoutComponent widget = Behaviour("UILabel", kOverlayKit);
        FieldRecord record(widget.fields);
        LabelLookFields(record, look, label);
        Check("UILabel", record);
        return widget;
    }

    // Writes red, green, blue and a fixed alpha of 1 as four floats, 16 bytes. Each float's bits
    // are copied into an integer, since converting the value would lose the fraction: 0.5 is
    // stored as 0x3F000000, not 0.
    static void ColorField(FieldRecord& record, const char* name, float r, float g, float b) {
        record.Named(name);
        for (float channel : {r, g, b, 1.0f}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &channel, sizeof bits);
            AppendInt32(record.Bytes(), bits);
        }
    }

    LayoutComponent Button() {
        LayoutComponent button = Behaviour("UIButton", kOverlayKit);
        FieldRecord record(button.fields);
        // A null reference: no node is tied to this field.
        record.Reference("tweenTarget", 0, 0);
        // Hover and pressed are both plain white, so neither state tints the button.
        ColorField(record, "hover", 1.0f, 1.0f, 1.0f);
        ColorField(record, "pressed", 1.0f, 1.0f, 1.0f);
        ColorField(record, "disabledColor", 0.5f, 0.5f, 0.5f);
        record.Float("duration", 0.2f);
        record.Bool("dragHighlight", false);
        record.String("hoverSprite", "");
        record.String("pressedSprite", "");
        record.String("disabledSprite", "");
        record.Named("onClick");
        // The click list is stored as its count, here zero, in the record's last four bytes.
        // SubmitInputOnClick relies on this form when it adds a callback to a button.
        AppendInt32(record.Bytes(), 0);
        Check("UIButton", record);
        return button;
    }

    const LayoutClassFields& m_Classes;
    std::string& m_Error;
    bool m_Ok = true;
};

} // namespace

// Serves both callers of the lists and the builder's own check, so what is written and what is
// declared are compared against the same source.
LayoutClassFields SampleTutorialOverlayClassFields() {
    return {
        {"TutorialDialogView", kOverlayDialogFields},
        {"TutorialArrowView", kArrowViewFields},
        {"TutorialBlinkView", kBlinkViewFields},
        {"TutorialTextboxView", kTextboxViewFields},
        {"UIButton", kOverlayButtonFields},
        {"UIPanel", StoredPanelFields()},
        {"UILabel", StoredLabelFields()},
        {"UISprite", StoredSpriteFields()},
        {"UITexture", StoredTextureFields()},
    };
}

bool SampleTutorialOverlay(LayoutNode& overlay, std::string& error) {
    // A named local, because the builder holds only a reference to it.
    const LayoutClassFields classes = SampleTutorialOverlayClassFields();
    OverlayBuilder builder(classes, error);
    // The overlay is assigned even when a check failed, so the caller must go by the returned
    // value and not by whether the node is filled.
    overlay = builder.Overlay();
    return builder.Ok();
}

} // namespace sample_content
