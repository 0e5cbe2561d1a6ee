/*
 * Builds the components that open a dialog, either sliding or popping, and works out where a slid
 * dialog's children must stand so that it comes to rest between the main bar's strips. The Append
 * functions write each behaviour's fields by hand, compare the names written with the class's
 * field list, and add to the caller's components only when they agree. The layout functions share
 * one model: the root moves up by a room, so children are placed that much too low beforehand.
 * CentredRestFraction and CentredBoundsBottom extend it to small dialogs that may take either of
 * two slides, and AppendSlideRestAnchor stores the fraction in an anchor.
 */
#include "SampleDialogSlide.h"

#include "ScriptFieldBytes.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidgetAnchor.h"

namespace sample_content {
namespace {

namespace dialogs = Vorn::Tarnwick::UIIoC::Game::Common::Dialogs;

// Keeps a field's name and flags and drops its type. The trailing comma lets two lists stand side
// by side, as the tweens below need: the shared UITweener fields, then the class's own.
#define SLIDE_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
const std::vector<std::string> kUIPlayTweenFields =
    StoredFieldNames({VORN_UIPLAYTWEEN_FIELDS(SLIDE_FIELD)});
const std::vector<std::string> kSlideTweenPositionFields =
    StoredFieldNames({VORN_UITWEENER_FIELDS(SLIDE_FIELD) VORN_TWEENPOSITION_FIELDS(SLIDE_FIELD)});
const std::vector<std::string> kUpTweenedAppearanceFields =
    StoredFieldNames({VORN_UPTWEENEDDIALOGAPPEARANCE_FIELDS(SLIDE_FIELD)});
const std::vector<std::string> kTweenScaleFields =
    StoredFieldNames({VORN_UITWEENER_FIELDS(SLIDE_FIELD) VORN_TWEENSCALE_FIELDS(SLIDE_FIELD)});
const std::vector<std::string> kTweenedAppearanceFields =
    StoredFieldNames({VORN_TWEENEDDIALOGAPPEARANCE_FIELDS(SLIDE_FIELD)});
const std::vector<std::string> kWidgetAnchorFields =
    StoredFieldNames({VORN_UIWIDGETANCHOR_FIELDS(SLIDE_FIELD)});
#undef SLIDE_FIELD

// The pop's length: the shell's dialog tween duration.
constexpr float kPopSeconds = 0.25f;
// A dialog 680 wide starts the pop at 612 and grows to 680; z stays at 1 throughout.
constexpr float kPopFromScale = 0.9f;

// Plays the tweens on its own object forwards when opened, backwards when closed; `names` gets
// the fields written.
LayoutComponent TweenPlayer(std::vector<std::string>& names) {
    LayoutComponent player = Behaviour("UIPlayTween", "");
    FieldRecord p(player.fields);
    p.Reference("tweenTarget", 0, 0); // its own object
    p.Int("tweenGroup", 0);
    p.Int("playDirection", static_cast<int32_t>(UIPlayTweenDirection::Forward));
    p.Bool("resetOnPlay", false);
    p.Bool("includeChildren", false);
    // Named is followed by the field's bytes, appended by hand, so these two statements must stay
    // together.
    p.Named("onFinished");
    AppendInt32(p.Bytes(), 0);
    names = p.Names();
    return player;
}

// Checked against the caller's field lists where it has them, else the class's own.
bool SameAsClass(const char* className, const std::vector<std::string>& written,
                 const std::vector<std::string>& own, const LayoutClassFields& classes,
                 std::string& error) {
    const auto given = classes.find(className);
    return SameFields(className, written, given != classes.end() ? given->second : own, error);
}

} // namespace

bool AppendDialogSlide(std::vector<LayoutComponent>& root, const std::string& boundingNode,
                       const LayoutClassFields& classes, std::string& error) {
    // The references below are places in root, fixed before anything is added. With two components
    // already there, the player becomes 2, the position tween 3 and the appearance 4, so the push
    // order at the end must stay player, tween, appearance.
    const size_t playerIndex = root.size();
    std::vector<std::string> playerFields;
    LayoutComponent player = TweenPlayer(playerFields);
    LayoutComponent position = Behaviour("TweenPosition", "");
    FieldRecord t(position.fields);
    TweenerFields(t);
    Vector3Field(t, "from", 0.0f, 0.0f, 0.0f);
    Vector3Field(t, "to", 0.0f, 0.0f, 0.0f);
    t.Bool("worldSpace", false);
    position.enabled = false;
    LayoutComponent appearance =
        Behaviour("UpTweenedDialogAppearance", dialogs::kTweenedDialogsNamespace);
    FieldRecord a(appearance.fields);
    appearance.references.push_back({a.Reference("tweenPlayer", 0, 0), "", playerIndex});
    appearance.references.push_back({a.Reference("tweenPosition", 0, 0), "", playerIndex + 1});
    a.Reference("tweenAlpha", 0, 0); // the dialogs slide without fading
    // The field is written even without a bounding node, because the name check expects it; only
    // the link to a node is optional.
    const size_t bounding = a.Reference("boundingWidget", 0, 0);
    if (!boundingNode.empty())
        appearance.references.push_back({bounding, boundingNode, 0});
    // Checked before the first push, so a mismatch leaves root as it was.
    if (!SameAsClass("UIPlayTween", playerFields, kUIPlayTweenFields, classes, error) ||
        !SameAsClass("TweenPosition", t.Names(), kSlideTweenPositionFields, classes, error) ||
        !SameAsClass("UpTweenedDialogAppearance", a.Names(), kUpTweenedAppearanceFields, classes,
                     error))
        return false;
    root.push_back(std::move(player));
    root.push_back(std::move(position));
    root.push_back(std::move(appearance));
    return true;
}

bool AppendDialogPop(std::vector<LayoutComponent>& root, const LayoutClassFields& classes,
                     std::string& error) {
    const size_t playerIndex = root.size();
    std::vector<std::string> playerFields;
    LayoutComponent player = TweenPlayer(playerFields);
    LayoutComponent scale = Behaviour("TweenScale", "");
    FieldRecord t(scale.fields);
    t.Int("method", static_cast<int32_t>(UITweenerMethod::EaseOut));
    t.Int("style", static_cast<int32_t>(UITweenerStyle::Once));
    LinearCurve(t, "animationCurve");
    t.Bool("ignoreTimeScale", true);
    t.Float("delay", 0.0f);
    t.Float("duration", kPopSeconds);
    t.Bool("steeperCurves", false);
    // Must equal the group TweenPlayer writes. The appearance refers to the player alone, so the
    // player is the one link to this tween.
    t.Int("tweenGroup", 0);
    t.Named("onFinished");
    AppendInt32(t.Bytes(), 0);
    Vector3Field(t, "from", kPopFromScale, kPopFromScale, 1.0f);
    Vector3Field(t, "to", 1.0f, 1.0f, 1.0f);
    scale.enabled = false;
    LayoutComponent appearance =
        Behaviour("TweenedDialogAppearance", dialogs::kTweenedDialogsNamespace);
    FieldRecord a(appearance.fields);
    appearance.references.push_back({a.Reference("tweenPlayer", 0, 0), "", playerIndex});
    if (!SameAsClass("UIPlayTween", playerFields, kUIPlayTweenFields, classes, error) ||
        !SameAsClass("TweenScale", t.Names(), kTweenScaleFields, classes, error) ||
        !SameAsClass("TweenedDialogAppearance", a.Names(), kTweenedAppearanceFields, classes,
                     error))
        return false;
    root.push_back(std::move(player));
    root.push_back(std::move(scale));
    root.push_back(std::move(appearance));
    return true;
}

// Each strip is centred on the frame's border. For 680 x 560 about y 0, the top strip is 688 x 4
// at y 280 and the left one 4 x 560 at x -340. Fractions of a unit in the strips' sizes are cut
// off, but not in their positions.
std::array<DialogRimEdge, 4> DialogRimEdges(float width, float height, float middleY) {
    const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
    return {{{"FrameTop", 0.0f, middleY + height / 2.0f, w + 2 * kDialogRim, kDialogRim},
             {"FrameBottom", 0.0f, middleY - height / 2.0f, w + 2 * kDialogRim, kDialogRim},
             {"FrameLeft", -width / 2.0f, middleY, kDialogRim, h},
             {"FrameRight", width / 2.0f, middleY, kDialogRim, h}}};
}

float RoomUnderTheMainBar() {
    return static_cast<float>(kUIHeight -
                              Vorn::Tarnwick::UIIoC::Game::MainBar::kMainBarTopHeightValue);
}

float RestingMiddle(float room) {
    // Any room below the full height gives the same middle, (250 - 260) / 2 = -5; the room's size
    // does not enter.
    return room >= static_cast<float>(kUIHeight) ? 0.0f
                                                 : (kTopBarLowerEdge + kBottomBarUpperEdge) / 2.0f;
}

float FrameRoom(float room) {
    return room >= static_cast<float>(kUIHeight) ? static_cast<float>(kUIHeight)
                                                 : kRoomBetweenTheBars;
}

void HangBelowTheScreen(LayoutNode& root, float frameTop, float frameHeight,
                        const std::string& boundingNode, float room) {
    HangBelowTheScreen(root, frameTop, frameHeight, boundingNode, room, room);
}

void HangBelowTheScreen(LayoutNode& root, float frameTop, float frameHeight,
                        const std::string& boundingNode, float room, float fitIn) {
    // Frames are shrunk but never enlarged: 600 high in a room of 510 gives 0.85, while 400 keeps
    // 1.
    const float fit = frameHeight > fitIn ? fitIn / frameHeight : 1.0f;
    const float frameMiddle = frameTop - frameHeight / 2.0f;
    // The root ends its slide `room` above its start: its children lie that much lower.
    const float middle = RestingMiddle(room) - room;
    // Only direct children are rewritten, from their current positions, so call this once, after
    // the last child is added. A second call would lower them again.
    for (LayoutNode& child : root.children) {
        if (child.name == boundingNode) {
            // With its top edge here and a height of room, the bounding widget is centred on the
            // frame's middle. Its x and scale stay as they are.
            child.position.y = middle + room / 2.0f;
            continue;
        }
        child.position.x *= fit;
        child.position.y = middle + (child.position.y - frameMiddle) * fit;
        child.scale *= fit;
    }
}

float CentredRestFraction() {
    const float room = RoomUnderTheMainBar();
    // Solves for the point f that both slides bring to the same height. With bottom edge b, screen
    // height H and room R, b + f * H = R + b + f * R, so f = R / (H - R). For H 720 and R 600 that
    // is 5, a point well above the widget's top. The room must be less than the screen's height.
    return room / (static_cast<float>(kUIHeight) - room);
}

// Continuing with 720 and 600, the edge stands at -5 - 5 * 720 = -3605. The centring slide gives
// -3605 + 3600 = -5, the other 600 - 3605 + 3000 = -5.
float CentredBoundsBottom() {
    // After the centring slide the root rests at 0 and the bounding widget is kUIHeight high.
    return RestingMiddle(RoomUnderTheMainBar()) -
           CentredRestFraction() * static_cast<float>(kUIHeight);
}

bool AppendSlideRestAnchor(std::vector<LayoutComponent>& components,
                           const std::string& boundingNode, int32_t height,
                           const LayoutClassFields& classes, std::string& error) {
    LayoutComponent anchor = Behaviour("UIWidgetAnchor", "");
    FieldRecord a(anchor.fields);
    const float fraction = CentredRestFraction();
    // Left and right follow nothing: the widget keeps its width and its x.
    a.Reference("leftTarget", 0, 0);
    a.Float("leftRelative", 0.0f);
    a.Int("leftAbsolute", 0);
    anchor.references.push_back(
        {a.Reference("bottomTarget", 0, 0), boundingNode, 0, false, LayoutObject::Transform});
    a.Float("bottomRelative", fraction);
    // Bottom and top follow the same point, half the height to each side. The top takes the
    // remainder, so an odd height survives: 101 gives -50 and 51.
    a.Int("bottomAbsolute", -height / 2);
    a.Reference("rightTarget", 0, 0);
    a.Float("rightRelative", 1.0f);
    a.Int("rightAbsolute", 0);
    anchor.references.push_back(
        {a.Reference("topTarget", 0, 0), boundingNode, 0, false, LayoutObject::Transform});
    a.Float("topRelative", fraction);
    a.Int("topAbsolute", height - height / 2);
    if (!SameAsClass("UIWidgetAnchor", a.Names(), kWidgetAnchorFields, classes, error))
        return false;
    components.push_back(std::move(anchor));
    return true;
}

// UIWidgetAnchor is not listed here, so with this map alone AppendSlideRestAnchor checks against
// the anchor's own list above.
LayoutClassFields DialogSlideClassFields() {
    return {{"UIPlayTween", kUIPlayTweenFields},
            {"TweenPosition", kSlideTweenPositionFields},
            {"UpTweenedDialogAppearance", kUpTweenedAppearanceFields},
            {"TweenScale", kTweenScaleFields},
            {"TweenedDialogAppearance", kTweenedAppearanceFields}};
}

} // namespace sample_content
