#pragma once
// A view's prefab laid out from its class's field list alone: a root carrying the view, one child
// per stored field named after it, carrying what the field's class needs (a button with its face
// and the box the event camera hits, a label with its localization, a slider over its track, a
// scroll view in its panel, a curve player, a bare object ...), and the shared atlas. Kit
// behaviours get their stored fields in declaration order from their classes' own field lists,
// the kit's defaults where the sample sets nothing. Used for the screens whose prefabs have no
// hand-placed layout.
#include "DataFolderWriter.h"
#include "SampleLayout.h"
#include "SampleWidgetLook.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sample_content {

// What the prefab gives a view's stored field.
enum class ViewPart {
    Button,
    Toggle,
    Label,
    LocalizedLabel,
    LocalizedLabels, // an array of one localized label
    Sprite,
    Texture,
    Widget,
    ProgressBar,
    Slider,
    Panel,
    CustomScrollView,
    Scrollable,        // a field of the abstract scroll type: a custom scroll view in its panel
    ScrollView,        // the kit's plain scroll view in its panel
    VirtualScrollView, // in its panel
    Input,             // a text input over its label
    WidgetScaler,
    WidgetGrid,
    Grid,
    VirtualGridScroll,
    WidgetTable,
    VirtualGrid,
    NestedGridVisibility,
    WidgetCenter,
    Table,
    DelayCall,
    CurvesColor,
    CurvesScale,
    CurvesPosition,
    CurvesBlendWithWhite,
    CurvesGroup, // a curves group with no members
    // The view's own slide: a stopped position tween on the root, from the root's place to the
    // field's place when it has one (else to the root's place).
    TweenPosition,
    Object,
    Objects,    // an array of one bare object
    Transforms, // an array of bare objects' transforms (places items are made under)
    Textures,   // an array of one texture widget
    Sprites,    // an array of one sprite
    Widgets,    // an array of one widget (a sprite)
    Transform,
    Asset, // an asset the sample has none of: no reference
    Color,
    Int,
    Float,
    NotStored,
    EmptyList, // an array of no elements
    Text,      // an empty text
    Flag,      // a switch stored on (the views' own default)
};

struct ViewPartField {
    const char* name;
    ViewPart part;
    // The elements of an array part (Objects, Transforms, Textures, Sprites, LocalizedLabels),
    // side by side, `step` units apart (0: the builder's own step).
    int count = 1;
    float step = 0.0f;
};

struct ViewPrefabDeclaration;

// A field holding another view, or the object copies of such a view are made from: the field's
// child carries that view laid out from its own declaration (its path is ignored), its view the
// child's first component. With a count, the field is an array of that many such views, the
// child's children "0", "1", ..., `step` units apart along x (pre-placed items).
struct NestedViewPrefab {
    std::string field;
    std::shared_ptr<const ViewPrefabDeclaration> declared;
    int count = 0;
    float step = 0.0f;
};

// A placed widget keeps its part's drawing depth.
inline constexpr int32_t kPartsOwnDepth = -1000;

// A field's own place and size in the frame instead of the next cell of the rows (a list row
// whose widgets follow its height): the child's position about the root, its widget's size and
// pivot, a label's font size and overflow (UILabelOverflow: 0 shrinks, 3 grows in height).
struct PlacedField {
    std::string field;
    float x = 0.0f;
    float y = 0.0f;
    int32_t width = 100;
    int32_t height = 40;
    LookPivot pivot = LookPivot::Center;
    int32_t fontSize = 20;
    int32_t overflow = 0;
    int32_t alignment = 2;   // UILabelAlignment: 1 left, 2 centred
    std::string sprite = {}; // a sprite's picture in the shared atlas ("" for the part's own)
    // The field whose child this one's goes under (a group the view shows or hides, or a scroll
    // view's content), its place then about that child; "" for the root.
    std::string under = {};
    int32_t depth = kPartsOwnDepth; // a sprite's or label's drawing depth
    // How far apart an array's elements (or a placed list's lines) stand: 0 for the builder's
    // own (a list's lines are then the place's height).
    float step = 0.0f;
    // A scroll view whose panel clips to this place's rectangle instead of the view's frame (a
    // list standing below the screen's other widgets, its rows reset to the rectangle's top);
    // its object stays at the root's origin, where the views spring it to show a row.
    bool clipsToPlace = false;
    // A carousel's parts: a scroll view moving sideways only, a grid laying its cells out in one
    // row, `step` apart, the first on its origin.
    bool sideways = false;
    // A sideways scroll view reset to its content's start (its first item at the window's left
    // edge) instead of its middle: a list browsed from its first item, not a carousel the view
    // centres on a cell.
    bool fromStart = false;
    // A placed list's panel draws after the screen's widgets (over its backdrop); false: in the
    // screen's own queue, under the dialogs the shell opens over a view without a backdrop.
    bool drawsAfterScreen = true;
    // A button or toggle takes the place's size and sprite (its face and box) instead of the
    // builder's 140 x 44 face (the screen layout files' places).
    bool sizesButton = false;
    // A button's face is a dim (black, 60 % opaque) instead of its sprite: the backdrop button
    // over the whole window that closes a dialog.
    bool dims = false;
    // A button that draws nothing, face nor caption: a tap area the layout keeps out of sight.
    bool clear = false;
    // A widget grid laying its cells out one a line, downwards, `step` apart (the place's width
    // each), instead of the builder's tiles in rows of three.
    bool lines = false;
    // A placed list of lines whose lines stand about the place's middle (the grid centred on its
    // origin) over a clear widget of the place's size: in a scroll view's window of that place,
    // fewer lines than it holds sit in its middle, more stand from the first down. A sideways
    // grid's row stands about its origin the same way (fewer items than fill its window sit in
    // the window's middle).
    bool middle = false;
    // A widget grid laying its cells out this many a row (the place's width shared among them,
    // `step` or the place's height apart downwards): 0 for the builder's rows of three.
    int32_t columns = 0;
    // A toggle shows its state: a box at its face's right end whose mark (the toggle's active
    // sprite) lights while it is on (a switch of a settings list).
    bool checks = false;
};

// A label reading a text of its own on a field's widget (a screen layout's caption).
struct FieldCaption {
    std::string field;
    std::string key;
    std::string english;
    float x = 0.0f;
    float y = 0.0f;
    int32_t width = 0; // 0: the field's widget's (a button's face) or 200
    int32_t height = 0;
    int32_t fontSize = 22;
};

// An atlas sprite on a field's widget (a screen layout's icon): a stat's icon beside its value.
struct FieldIcon {
    std::string field;
    std::string sprite;
    float x = 0.0f;
    float y = 0.0f;
    int32_t width = 32;
    int32_t height = 32;
    // Its drawing depth: under the field's captions (12) unless it covers them.
    int32_t depth = 11;
};

struct ViewPrefabDeclaration {
    std::string path; // the resource path, also the root object's name
    const char* className;
    const char* nameSpace;
    std::vector<ViewPartField> fields;
    std::vector<std::string> storedNames; // the class's stored field names, in order
    float width = 680.0f;                 // the frame the children are laid out in
    float height = 400.0f;
    bool backdrop = false;
    // The atlas sprite of a backdrop that is not a dialog's, drawn untinted (none: the screens'
    // dark ground).
    const char* backdropSprite = nullptr;
    // Opened by the shell as a dialog or pop-up: the root also carries the slide the shell opens
    // it with (bounded by the backdrop, when there is one).
    bool dialog = false;
    // A dialog the shell opens with its plain tweened appearance: the root carries the pop
    // instead of the slide.
    bool pop = false;
    // A small dialog the shell slides up to the screen's centre: its frame stays about the root
    // (the others hang below the screen at rest, HangBelowTheScreen).
    bool centredSlide = false;
    // A dialog the shell opens full-screen: it slides up by the screen's height and fills it.
    bool fullscreenSlide = false;
    // A notification the shell shows as a screen over another (no slide): its backdrop is framed
    // as a dialog's over the dimmed screen, and it draws over that screen's lists.
    bool framed = false;
    // The list content (by field name) that scrolls inside a scroll view's panel (by field
    // name): the content's child is moved under the scroll view's.
    struct Scrolled {
        std::string content;
        std::string scroll;
    };
    std::vector<Scrolled> scrolled = {};
    std::vector<NestedViewPrefab> nested = {};
    std::vector<PlacedField> placed = {};
    // The stored numbers the view is given, by field name: float fields (the others 0), whole
    // numbers (the others 100) and switches (0 is off; the others on); a position tween's
    // number is its duration in seconds (the others 0.3).
    std::map<std::string, float> numbers = {};
    // Labels on the fields' widgets (the screen layout's captions).
    std::vector<FieldCaption> captions = {};
    // A title along the frame's top (the screen layout's; none when its text is empty).
    FieldCaption title = {};
    // Sprites on the fields' widgets (the screen layout's icons).
    std::vector<FieldIcon> icons = {};
    // The stored texts (text fields) the view is given, by field name; the others are empty.
    std::map<std::string, std::string> texts = {};
    // The fields' objects (or an array field's elements, "FIELD/N") stored inactive: the
    // groups the view switches in each of its states but the one a prefab shows as stored.
    std::vector<std::string> hidden = {};
};

// `declared` with its fields' own places.
ViewPrefabDeclaration WithPlaced(ViewPrefabDeclaration declared, std::vector<PlacedField> placed);
// `declared` with its fields' nested views.
ViewPrefabDeclaration WithNested(ViewPrefabDeclaration declared,
                                 std::vector<NestedViewPrefab> nested);
// The class's stored field list of `declared` and of every view nested in it, into `classes`.
void AddDeclaredClassFields(const ViewPrefabDeclaration& declared, LayoutClassFields& classes);

// `declarations` with `dialog` set on those whose path is listed.
std::vector<ViewPrefabDeclaration> WithDialogs(std::vector<ViewPrefabDeclaration> declarations,
                                               const std::vector<std::string>& dialogPaths);
// `declarations` with the scrolled content of those whose path is listed.
struct ScrolledContent {
    std::string path;
    std::string content;
    std::string scroll;
};
std::vector<ViewPrefabDeclaration>
WithScrolledContent(std::vector<ViewPrefabDeclaration> declarations,
                    const std::vector<ScrolledContent>& scrolled);
// `declarations` with `centredSlide` set on those whose path is listed.
std::vector<ViewPrefabDeclaration>
WithCentredSlides(std::vector<ViewPrefabDeclaration> declarations,
                  const std::vector<std::string>& smallPaths);
// `declarations` with `fullscreenSlide` set on those whose path is listed.
std::vector<ViewPrefabDeclaration>
WithFullscreenSlides(std::vector<ViewPrefabDeclaration> declarations,
                     const std::vector<std::string>& fullscreenPaths);
// `declarations` with `framed` set on those whose path is listed.
std::vector<ViewPrefabDeclaration>
WithFramedScreens(std::vector<ViewPrefabDeclaration> declarations,
                  const std::vector<std::string>& framedPaths);
// `declarations` with `dialog` and `pop` set on those whose path is listed.
std::vector<ViewPrefabDeclaration> WithPopDialogs(std::vector<ViewPrefabDeclaration> declarations,
                                                  const std::vector<std::string>& popPaths);

struct ViewPrefab {
    std::string path;
    LayoutNode root;
};

// The stored field lists of the kit classes these prefabs carry (the views' own lists are
// taken from their declarations).
LayoutClassFields ViewPrefabKitClassFields();

// The prefab of `declared`; false with an error naming the class and field when a record does
// not match its class's list in `classes`.
bool BuildViewPrefab(const ViewPrefabDeclaration& declared, const LayoutClassFields& classes,
                     ViewPrefab& prefab, std::string& error);

// Puts the item's tree in place of the host's bare child of that field (an object field), kept
// inactive: the template the view makes its items from. False with an error when the host has
// no such child.
bool GraftViewPrefab(ViewPrefab& host, const char* field, ViewPrefab item, std::string& error);

// Makes the references of a view's tree, which name nodes below its own root, name them below
// `prefix` instead: the tree goes under the node at that path of another prefab.
void PrefixViewReferences(LayoutNode& node, const std::string& prefix);

// Appends the prefabs to `resources` as resource objects, each in the block of path IDs its
// place in the list gives it.
bool AddViewPrefabResources(
    const std::string& assembly, const std::vector<ViewPrefab>& prefabs,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
