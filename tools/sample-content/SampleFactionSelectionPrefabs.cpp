/*
 * Writes the faction selection's two prefabs, the screen and a single card, field by field, and
 * appends them as resource objects. A builder fills one prefab's node tree: each component's bytes
 * go through a field record, whose names are then compared with the class's stored field list.
 * References between components are noted as a node name and a component index, so the order in
 * which components are pushed onto a node is part of the result. A failed check is remembered in
 * the builder while the building runs on, and the caller asks for it once at the end.
 */
#include "SampleFactionSelectionPrefabs.h"

#include "Core/Math/AnimationCurve.h"
#include "SampleAtlas.h"
#include "SampleFieldValues.h"
#include "SampleWidgetLook.h"
#include "ScriptFieldBytes.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Screens/FactionSelection/FactionSelectionView.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"

#include <cstring>
#include <utility>

namespace sample_content {
namespace {

namespace selection = Vorn::Tarnwick::UIIoC::Game::FactionSelection;

// Each list entry becomes one element with its own trailing comma, which is why two lists can be
// set side by side below with nothing between them.
#define SAMPLE_FACTION_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
#define SAMPLE_FACTION_STORED(...) StoredFieldNames({__VA_ARGS__})
const std::vector<std::string> kScreenViewFields =
    SAMPLE_FACTION_STORED(VORN_FACTIONSELECTIONVIEW_FIELDS(SAMPLE_FACTION_FIELD));
const std::vector<std::string> kCardViewFields =
    SAMPLE_FACTION_STORED(VORN_FACTIONVIEW_FIELDS(SAMPLE_FACTION_FIELD));
const std::vector<std::string> kGridFields =
    SAMPLE_FACTION_STORED(VORN_UIGRID_FIELDS(SAMPLE_FACTION_FIELD));
// The base class's fields come before the button's own, and Button() writes both as one record.
// The curve lists below are put together the same way.
const std::vector<std::string> kFactionButtonFields = SAMPLE_FACTION_STORED(
    VORN_UIBUTTONCOLOR_FIELDS(SAMPLE_FACTION_FIELD) VORN_UIBUTTON_FIELDS(SAMPLE_FACTION_FIELD));
const std::vector<std::string> kColorCurvesFields =
    SAMPLE_FACTION_STORED(VORN_UIANIMATIONCURVESBASE_FIELDS(SAMPLE_FACTION_FIELD)
                              VORN_UIANIMATIONCURVESCOLOR_FIELDS(SAMPLE_FACTION_FIELD));
const std::vector<std::string> kPositionCurvesFields =
    SAMPLE_FACTION_STORED(VORN_UIANIMATIONCURVESBASE_FIELDS(SAMPLE_FACTION_FIELD)
                              VORN_UIANIMATIONCURVESPOSITION_FIELDS(SAMPLE_FACTION_FIELD));
const std::vector<std::string> kFactionDelayCallFields =
    SAMPLE_FACTION_STORED(VORN_DELAYDELEGATECALL_FIELDS(SAMPLE_FACTION_FIELD));
#undef SAMPLE_FACTION_STORED
#undef SAMPLE_FACTION_FIELD

constexpr const char* kFactionWidgetKitNamespace = "";
constexpr const char* kFactionViewsNamespace = "Vorn.Tarnwick.UIIoC.Common.Views";

// How long a card takes to fade in and to slide up into its cell.
constexpr float kFadeSeconds = 0.3f;
constexpr float kSlideSeconds = 0.4f;

// A curve that is not played: no keys.
void EmptyCurve(FieldRecord& record, const char* name) {
    // Named() enters the field's name, and its value follows by hand: a key count of 0, then two
    // wrap modes. The field has to be written even though the curve is unused, because the record
    // is checked against the full stored list.
    record.Named(name);
    AppendInt32(record.Bytes(), 0);
    AppendInt32(record.Bytes(), kCurveWrapClamp);
    AppendInt32(record.Bytes(), kCurveWrapClamp);
}

// Serves one prefab: call Screen() or Card() once on an empty root, then Ok(). It keeps references
// to the prefab, the class lists and the error text, so all three must outlive it. Once m_Ok is
// false nothing sets it back to true.
class FactionBuilder {
public:
    FactionBuilder(FactionSelectionPrefab& prefab, const LayoutClassFields& classes,
                   std::string& error)
        : m_Prefab(prefab), m_Classes(classes), m_Error(error) {}
    bool Ok() const { return m_Ok; }

    void Screen() {
        LayoutComponent view =
            Behaviour("FactionSelectionView", selection::kFactionSelectionNamespace);
        FieldRecord record(view.fields);
        record.Float("ItemAnimationDelay", 0.5f);
        LayoutNode& grid = Child(m_Prefab.root, "Grid", {0.0f, kFactionGridY, 0.0f});
        grid.components.push_back(GridComponent());
        // Reference() writes an empty reference and returns its place in the record; the entry
        // ties that place to component 0 of the node "Grid". The screen's other reference works
        // the same way.
        view.references.push_back({record.Reference("Grid", 0, 0), "Grid", 0});
        LayoutNode& delay = Child(m_Prefab.root, "DelayCall", {});
        LayoutComponent delayCall = Behaviour("DelayDelegateCall", kFactionViewsNamespace);
        FieldRecord delayRecord(delayCall.fields);
        // No field was written, so this passes only while the class's stored list is empty as
        // well.
        Check("DelayDelegateCall", delayRecord);
        delay.components.push_back(std::move(delayCall));
        view.references.push_back({record.Reference("DelayCall", 0, 0), "DelayCall", 0});
        // Checked after the last field and before the view is moved away, since the record writes
        // into view.fields.
        Check("FactionSelectionView", record);
        m_Prefab.root.components.push_back(std::move(view));
        WidgetLook backdrop;
        backdrop.width = 1600;
        backdrop.height = 720;
        // Far below the cards' depths, which run from 1 to 6, so the backdrop stays behind them.
        backdrop.depth = -10;
        Child(m_Prefab.root, "Backdrop", {}).components.push_back(Sprite(backdrop, "Backdrop"));
        AddAtlas();
    }

    // The view and its curves on the root, then the card's face and widgets.
    void Card() {
        LayoutComponent view = Behaviour("FactionView", selection::kFactionSelectionNamespace);
        // The references below are written in the order of the view's stored fields, each next to
        // the node it points to. Moving one of these blocks therefore changes the record's field
        // order too.
        FieldRecord record(view.fields);
        WidgetLook face;
        face.width = static_cast<int32_t>(kFactionCardWidth);
        face.height = static_cast<int32_t>(kFactionCardHeight);
        // Depths climb by one from here: face 1, picture 2, emblem 3, name 4, button 5, caption 6.
        // Each is drawn over the ones before it where they overlap.
        face.depth = 1;
        Child(m_Prefab.root, "Face", {}).components.push_back(Sprite(face, "PanelLight"));

        // The picture fills the card; the emblem and the name stand over its top.
        WidgetLook picture;
        // Five units less than the 380 x 160 face on every side, so the face shows as a thin
        // border.
        picture.width = 370;
        picture.height = 150;
        picture.depth = 2;
        LayoutNode& icon = Child(m_Prefab.root, "Icon", {});
        icon.components.push_back(Texture(picture));
        view.references.push_back({record.Reference("Icon", 0, 0), "Icon", 0});

        WidgetLook emblem;
        emblem.width = 40;
        emblem.height = 40;
        emblem.depth = 3;
        // The emblem spans x from -180 to -140 and the name box from -120 to 160, which leaves 20
        // units between them. Both end above y = 25, while the button reaches from -70 up to 10,
        // so neither overlaps it.
        LayoutNode& small = Child(m_Prefab.root, "SmallIcon", {-160.0f, 45.0f, 0.0f});
        small.components.push_back(Sprite(emblem, "Icon"));
        view.references.push_back({record.Reference("SmallIcon", 0, 0), "SmallIcon", 0});

        WidgetLook nameBox;
        nameBox.width = 280;
        nameBox.height = 36;
        nameBox.depth = 4;
        LabelLook name;
        name.fontSize = 26;
        name.effect = 1;
        LayoutNode& label = Child(m_Prefab.root, "NameLabel", {20.0f, 45.0f, 0.0f});
        label.components.push_back(Label(nameBox, name));
        view.references.push_back({record.Reference("NameLabel", 0, 0), "NameLabel", 0});

        // The button first (what the view refers to), then its face and the box the event
        // camera hits, with its caption above.
        WidgetLook buttonLook;
        buttonLook.width = static_cast<int32_t>(kChooseButtonWidth);
        buttonLook.height = static_cast<int32_t>(kChooseButtonHeight);
        buttonLook.depth = 5;
        buttonLook.fitCollider = true;
        LayoutNode& button = Child(m_Prefab.root, "ChooseButton", {0.0f, kChooseButtonY, 0.0f});
        button.components.push_back(Button());
        button.components.push_back(Sprite(buttonLook, "Button"));
        button.components.push_back(BoxColliderOf(kChooseButtonWidth, kChooseButtonHeight));
        WidgetLook captionBox;
        captionBox.width = 200;
        captionBox.height = 32;
        captionBox.depth = 6;
        LabelLook caption;
        caption.text = "Choose";
        caption.fontSize = 24;
        // This grows the button's own children, not the root's, so `button` stays valid here.
        Child(button, "Label", {}).components.push_back(Label(captionBox, caption));
        view.references.push_back({record.Reference("ChooseButton", 0, 0), "ChooseButton", 0});

        // The curves sit on the root after the view: components 1 and 2.
        view.references.push_back({record.Reference("AlphaCurve", 0, 0), "", 1});
        view.references.push_back({record.Reference("PositionCurve", 0, 0), "", 2});
        Check("FactionView", record);
        // The view must land at index 0, the fade at 1 and the slide at 2. Swapping the last two
        // would point AlphaCurve at the slide and PositionCurve at the fade.
        m_Prefab.root.components.push_back(std::move(view));
        m_Prefab.root.components.push_back(FadeCurves());
        m_Prefab.root.components.push_back(SlideCurves());
        AddAtlas();
    }

private:
    static LayoutComponent Behaviour(const char* className, const char* nameSpace) {
        LayoutComponent component;
        component.className = className;
        component.nameSpace = nameSpace;
        return component;
    }

    // Returns a reference into the parent's children vector. The next Child() on the same parent
    // may move that vector's elements, so finish with one node before adding its sibling.
    static LayoutNode& Child(LayoutNode& parent, const std::string& name, LayoutPosition at) {
        parent.children.push_back({name, {}, {}});
        parent.children.back().position = at;
        return parent.children.back();
    }

    // Does nothing after an earlier failure, so a later mismatch does not overwrite the first
    // message. A class without an entry in the lists fails just as a differing field does.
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

    // Sprites refer to the atlas by node name, so it can be added after them. The node is pushed
    // even when building it failed; the caller then drops the whole prefab because Ok() is false.
    void AddAtlas() {
        LayoutNode atlas;
        if (!SampleAtlasNode(atlas, m_Classes, m_Error))
            m_Ok = false;
        m_Prefab.root.children.push_back(std::move(atlas));
    }

    LayoutComponent Sprite(const WidgetLook& look, const char* sprite) {
        LayoutComponent widget = Behaviour("UISprite", kFactionWidgetKitNamespace);
        FieldRecord record(widget.fields);
        // SpriteLookFields() writes the sprite's fields and returns the place of its atlas
        // reference, which is tied here to component 0 of the atlas node.
        widget.references.push_back({SpriteLookFields(record, look, 0, 0, sprite), kAtlasNode, 0});
        Check("UISprite", record);
        return widget;
    }

    LayoutComponent Texture(const WidgetLook& look) {
        LayoutComponent widget = Behaviour("UITexture", kFactionWidgetKitNamespace);
        FieldRecord record(widget.fields);
        // The fields common to widgets come first, then the texture's own.
        WidgetLookFields(record, look);
        TextureWidgetPictureFields(record);
        Check("UITexture", record);
        return widget;
    }

    LayoutComponent Label(const WidgetLook& look, const LabelLook& label) {
        LayoutComponent widget = Behaviour("UILabel", kFactionWidgetKitNamespace);
        FieldRecord record(widget.fields);
        LabelLookFields(record, look, label);
        Check("UILabel", record);
        return widget;
    }

    // The kit's button colours: a lighter hover, a darker press, a grey when disabled.
    LayoutComponent Button() {
        LayoutComponent button = Behaviour("UIButton", kFactionWidgetKitNamespace);
        FieldRecord record(button.fields);
        // Left empty: no entry in `references` goes with it.
        record.Reference("tweenTarget", 0, 0);
        ColorField(record, "hover", 0.88f, 0.88f, 0.88f, 1.0f);
        ColorField(record, "pressed", 0.72f, 0.72f, 0.72f, 1.0f);
        ColorField(record, "disabledColor", 0.5f, 0.5f, 0.5f, 1.0f);
        record.Float("duration", 0.2f);
        record.Bool("dragHighlight", false);
        record.String("hoverSprite", "");
        record.String("pressedSprite", "");
        record.String("disabledSprite", "");
        record.Named("onClick");
        // The list of click handlers is stored as its count alone, 0.
        AppendInt32(record.Bytes(), 0);
        Check("UIButton", record);
        return button;
    }

    // One card to a row, sorted by name (the cards are named "00" to "03"), centred.
    LayoutComponent GridComponent() {
        LayoutComponent grid = Behaviour("UIGrid", kFactionWidgetKitNamespace);
        FieldRecord record(grid.fields);
        record.Int("arrangement", static_cast<int32_t>(UIGridArrangement::Horizontal));
        record.Int("sorting", static_cast<int32_t>(UIGridSorting::Alphabetic));
        record.Int("pivot", static_cast<int32_t>(UIWidgetPivot::Center));
        // With one card to a line, the horizontal arrangement wraps after each card and gives a
        // column. Four cells of 170 centred on the grid put the cards at 255, 85, -85 and -255,
        // and the grid's own -10 makes the first 245. Its button, 30 lower, is at 215, which is
        // what kFirstChooseButtonY works out to. The column reaches from 325 down to -345, within
        // the screen's 360 either way.
        record.Int("maxPerLine", 1);
        record.Float("cellWidth", kFactionGridCellWidth);
        record.Float("cellHeight", kFactionGridCellHeight);
        record.Bool("animateSmoothly", false);
        record.Bool("hideInactive", true);
        record.Bool("keepWithinPanel", false);
        Check("UIGrid", record);
        return grid;
    }

    // The fields both curve components inherit. They come first in both stored lists, so call this
    // before writing any other field.
    static void CurvesBase(FieldRecord& record) {
        record.Bool("PlayOnStart", false);
        record.Bool("PlayForever", false);
        record.Float("Delay", 0.0f);
    }

    // The card and its widgets fade in from transparent.
    LayoutComponent FadeCurves() {
        LayoutComponent curves = Behaviour("UIAnimationCurvesColor", kFactionWidgetKitNamespace);
        FieldRecord record(curves.fields);
        // Each colour channel has a flag and a curve. Only alpha is switched on and has keys, from
        // 0 to 1 over kFadeSeconds; the other three are written as empty curves to complete the
        // record.
        CurvesBase(record);
        record.Bool("AnimateColorR", false);
        record.Bool("AnimateColorG", false);
        record.Bool("AnimateColorB", false);
        record.Bool("AnimateColorA", true);
        EmptyCurve(record, "ColorR");
        EmptyCurve(record, "ColorG");
        EmptyCurve(record, "ColorB");
        StraightCurve(record, "ColorA", kFadeSeconds, 0.0f, 1.0f);
        record.Bool("AnimateColorChildren", true);
        Check("UIAnimationCurvesColor", record);
        return curves;
    }

    // The card rises into its cell, ending where the grid put it.
    LayoutComponent SlideCurves() {
        LayoutComponent curves = Behaviour("UIAnimationCurvesPosition", kFactionWidgetKitNamespace);
        FieldRecord record(curves.fields);
        CurvesBase(record);
        // The offsets are added to the card's own position, so ending at 0 leaves it in its cell
        // whichever row that is. The first card starts at 215 and ends at 245. Its button then
        // covers 145 to 225 at the start, which already includes its resting centre of 215.
        record.Bool("Relative", true);
        record.Bool("AnimatePositionX", false);
        record.Bool("AnimatePositionY", true);
        EmptyCurve(record, "PositionX");
        StraightCurve(record, "PositionY", kSlideSeconds, kCardSlideFrom, 0.0f);
        Check("UIAnimationCurvesPosition", record);
        return curves;
    }

    FactionSelectionPrefab& m_Prefab;
    const LayoutClassFields& m_Classes;
    std::string& m_Error;
    // Cleared by the first failed check or by a failed atlas, and read through Ok().
    bool m_Ok = true;
};

} // namespace

// Every class name passed to Check() needs an entry here, or the build stops with "no field list
// for". A new kind of component therefore needs its list added as well. The atlas entry is there
// for SampleAtlasNode(), which is handed the same lists.
LayoutClassFields SampleFactionSelectionClassFields() {
    return {
        {"FactionSelectionView", kScreenViewFields},
        {"FactionView", kCardViewFields},
        {"UIGrid", kGridFields},
        {"UIButton", kFactionButtonFields},
        {"UIAnimationCurvesColor", kColorCurvesFields},
        {"UIAnimationCurvesPosition", kPositionCurvesFields},
        {"DelayDelegateCall", kFactionDelayCallFields},
        {"UILabel", StoredLabelFields()},
        {"UISprite", StoredSpriteFields()},
        {"UITexture", StoredTextureFields()},
        {"UIAtlas", StoredAtlasFields()},
    };
}

bool SampleFactionSelectionPrefabs(std::vector<FactionSelectionPrefab>& prefabs,
                                   std::string& error) {
    // The temporary lists live until this call returns, which is as long as the builders inside it
    // refer to them.
    return SampleFactionSelectionPrefabs(prefabs, SampleFactionSelectionClassFields(), error);
}

// Takes the lists from the caller, so records can be checked against lists other than the ones
// above. On failure `prefabs` keeps those finished before, without the failed one.
bool SampleFactionSelectionPrefabs(std::vector<FactionSelectionPrefab>& prefabs,
                                   const LayoutClassFields& classes, std::string& error) {
    prefabs.clear();
    for (const char* path : {"FactionSelectionScreen", "FactionItem"}) {
        FactionSelectionPrefab prefab;
        prefab.path = path;
        prefab.root.name = path;
        // The builder refers to this turn's `prefab`, so it must not be used once the prefab is
        // moved into the list below.
        FactionBuilder builder(prefab, classes, error);
        if (prefab.path == "FactionSelectionScreen")
            builder.Screen();
        else
            builder.Card();
        if (!builder.Ok())
            return false;
        prefabs.push_back(std::move(prefab));
    }
    return true;
}

// Nothing is appended if building either prefab fails. If writing the second one as a resource
// fails, the first has already been added to `resources`.
bool AddFactionSelectionPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<FactionSelectionPrefab> prefabs;
    if (!SampleFactionSelectionPrefabs(prefabs, error))
        return false;
    for (const FactionSelectionPrefab& prefab : prefabs) {
        // Resource objects take blocks of path IDs in their order in the list.
        const int32_t first =
            data_folder_writer::kFirstResourceObjectPathID +
            static_cast<int32_t>(resources.size()) * data_folder_writer::kResourceObjectPathIDs;
        data_folder_writer::DataFolderSpec::ResourceObject resource;
        if (!LayoutResource(prefab.path, prefab.root, assembly, first, resource, error))
            return false;
        resources.push_back(std::move(resource));
    }
    return true;
}

} // namespace sample_content
