#include "SampleDialogSlide.h"

#include "ScriptFieldBytes.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "UI/Widgets/UITweens.h"

namespace sample_content {
namespace {

namespace dialogs = Vorn::Tarnwick::UIIoC::Game::Common::Dialogs;

#define SLIDE_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
const std::vector<std::string> kUIPlayTweenFields =
    StoredFieldNames({VORN_UIPLAYTWEEN_FIELDS(SLIDE_FIELD)});
const std::vector<std::string> kTweenPositionFields =
    StoredFieldNames({VORN_UITWEENER_FIELDS(SLIDE_FIELD) VORN_TWEENPOSITION_FIELDS(SLIDE_FIELD)});
const std::vector<std::string> kUpTweenedAppearanceFields =
    StoredFieldNames({VORN_UPTWEENEDDIALOGAPPEARANCE_FIELDS(SLIDE_FIELD)});
#undef SLIDE_FIELD

} // namespace

bool AppendDialogSlide(std::vector<LayoutComponent>& root, const std::string& boundingNode,
                       const LayoutClassFields& classes, std::string& error) {
    const size_t playerIndex = root.size();
    LayoutComponent player = Behaviour("UIPlayTween", "");
    FieldRecord p(player.fields);
    p.Reference("tweenTarget", 0, 0); // its own object
    p.Int("tweenGroup", 0);
    p.Int("playDirection", static_cast<int32_t>(UIPlayTweenDirection::Forward));
    p.Bool("resetOnPlay", false);
    p.Bool("includeChildren", false);
    p.Named("onFinished");
    AppendInt32(p.Bytes(), 0);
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
    const size_t bounding = a.Reference("boundingWidget", 0, 0);
    if (!boundingNode.empty())
        appearance.references.push_back({bounding, boundingNode, 0});
    // Checked against the caller's field lists where it has them, else the classes' own.
    auto same = [&classes, &error](const char* className, const FieldRecord& record,
                                   const std::vector<std::string>& own) {
        const auto given = classes.find(className);
        return SameFields(className, record.Names(), given != classes.end() ? given->second : own,
                          error);
    };
    if (!same("UIPlayTween", p, kUIPlayTweenFields) ||
        !same("TweenPosition", t, kTweenPositionFields) ||
        !same("UpTweenedDialogAppearance", a, kUpTweenedAppearanceFields))
        return false;
    root.push_back(std::move(player));
    root.push_back(std::move(position));
    root.push_back(std::move(appearance));
    return true;
}

LayoutClassFields DialogSlideClassFields() {
    return {{"UIPlayTween", kUIPlayTweenFields},
            {"TweenPosition", kTweenPositionFields},
            {"UpTweenedDialogAppearance", kUpTweenedAppearanceFields}};
}

} // namespace sample_content
