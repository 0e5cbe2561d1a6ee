// Players of one plain property each: the alpha of the object's widgets or of its panel, a
// widget's colour, the local position, scale or rotation, the shown frame of a flip-book, and
// any named member of a component.
#pragma once

#include "UI/Animation/UIAnimation.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/GenericClass.h"

#include <utility>
#include <vector>

namespace System::Reflection {
// Forward declarations are enough because this header only holds Refs to the two types; code that
// calls into them needs their full definitions.
class FieldInfo;
class PropertyInfo;
} // namespace System::Reflection

namespace Vorn::UIAnimation {

// The field lists are macros taking another macro F, so one list can be expanded for several uses.
// The class body expands it with FERROX_DECLARE_FIELD to get the members, and a describing
// function can expand it again with FERROX_RECORD_FIELD, as the post-effect players do. A field
// written by hand in the class would miss that second use.
#define VORN_UIANIMATIONALPHA_FIELDS(F)                                                            \
    F(float, from, ferrox::kFieldPublic)                                                           \
    F(float, to, ferrox::kFieldPublic)                                                             \
    F(bool, animateChildren, ferrox::kFieldPublic)                                                 \
    F(bool, multiplyOriginal, ferrox::kFieldPublic)                                                \
    F(bool, includeInactive, ferrox::kFieldPublic)

// Widgets are recorded with their colour when first seen and never dropped.
class UIAnimationAlpha final : public UIAnimation {
    FERROX_CLASS(UIAnimationAlpha, UIAnimation)
public:
    VORN_UIANIMATIONALPHA_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationAlpha() : to(1.0f) {}

    // From the alpha of the object's own widget when there is one.
    ferrox::Ref<UIAnimationAlpha> Setup(float to_, float delay, float duration_, EasingType e);
    // The number of arguments decides what the first float means. With five it is the start; with
    // four it is the end and the second float is the delay. Leaving one out still compiles and
    // shifts the rest: (0.5f, 1.0f, 0.2f, e) reads as end 0.5, delay 1.0, duration 0.2.
    ferrox::Ref<UIAnimationAlpha> Setup(float from_, float to_, float delay, float duration_,
                                        EasingType e);
    void ExcludeWidget(ferrox::Ref<UIWidget> widget);
    void AddWidget(ferrox::Ref<UIWidget> widget);

protected:
    void OnPlay() override;
    void OnUpdate(float factor) override;

private:
    // Each colour is stored by value next to its widget, so it keeps what was recorded even while
    // the widget's own colour changes. This list and the next are plain C++ members outside the
    // field macro, so they are not described along with the macro's fields.
    std::vector<std::pair<ferrox::Ref<UIWidget>, OndraEngine::Color>> _widgets;
    std::vector<ferrox::Ref<UIWidget>> _excludedWidgets;
};

// A single panel and a single float stand here in place of the list of widgets and colours that
// UIAnimationAlpha keeps, so there is no option for children or for inactive objects.
#define VORN_UIANIMATIONALPHAPANEL_FIELDS(F)                                                       \
    F(float, from, ferrox::kFieldPublic)                                                           \
    F(float, to, ferrox::kFieldPublic)                                                             \
    F(bool, multiplyOriginal, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<UIPanel>, _panel, ferrox::kFieldPrivate)                                         \
    F(float, _original, ferrox::kFieldPrivate)

class UIAnimationAlphaPanel final : public UIAnimation {
    FERROX_CLASS(UIAnimationAlphaPanel, UIAnimation)
public:
    VORN_UIANIMATIONALPHAPANEL_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationAlphaPanel() : to(1.0f) {}
    ferrox::Ref<UIPanel> get_panel();
    ferrox::Ref<UIAnimationAlphaPanel> Setup(float to_, float delay, float duration_, EasingType e);
    ferrox::Ref<UIAnimationAlphaPanel> Setup(float from_, float to_, float delay, float duration_,
                                             EasingType e);

protected:
    void OnPlay() override;
    void OnUpdate(float factor) override;
};

#define VORN_UIANIMATIONCOLOR_FIELDS(F)                                                            \
    F(OndraEngine::Color, from, ferrox::kFieldPublic)                                              \
    F(OndraEngine::Color, to, ferrox::kFieldPublic)                                                \
    F(bool, restoreOriginalColor, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<UIWidget>, _widget, ferrox::kFieldPrivate)                                       \
    F(OndraEngine::Color, _originalColor, ferrox::kFieldPrivate)

class UIAnimationColor final : public UIAnimation {
    FERROX_CLASS(UIAnimationColor, UIAnimation)
public:
    // All three colours start as 1, 1, 1, 1, which is opaque white. With from and to left alone
    // both ends are equal, so there is no colour change to see between them.
    VORN_UIANIMATIONCOLOR_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationColor() : from(1, 1, 1, 1), to(1, 1, 1, 1), _originalColor(1, 1, 1, 1) {}
    ferrox::Ref<UIAnimationColor> Setup(OndraEngine::Color from_, OndraEngine::Color to_,
                                        float delay, float duration_, EasingType e);

protected:
    void OnPlay() override;
    void OnUpdate(float factor) override;
    // Of the players declared in this header, this one and UIAnimationFrameByFrame override
    // OnStop; the others add no work of their own at the end of a run.
    void OnStop() override;
};

// positionFrom and positionTo are the working ends of a run, kept apart from the public inputs
// that the subclasses add (from, to, delta). They are Vector2, so a z value is not part of what is
// animated and has to come from elsewhere.
#define VORN_UIANIMATIONMOVE_FIELDS(F)                                                             \
    F(OndraEngine::Vector2, positionFrom, ferrox::kFieldFamily)                                    \
    F(OndraEngine::Vector2, positionTo, ferrox::kFieldFamily)                                      \
    F(ferrox::Ref<OndraEngine::Transform>, _transform, ferrox::kFieldPrivate)

// Base of the three position players. The step, OnUpdate, is declared here and none of them
// overrides it; they override OnPlay instead. What differs between them is therefore settled at
// the start of a run, and a change to the step here reaches all three.
class UIAnimationMove : public UIAnimation {
    FERROX_CLASS(UIAnimationMove, UIAnimation)
public:
    // Both ends start at 0, 0 and this class has no OnPlay of its own, so the ends stay equal
    // unless a subclass sets them.
    VORN_UIANIMATIONMOVE_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationMove() : positionFrom{0, 0}, positionTo{0, 0} {}
    ferrox::Ref<OndraEngine::Transform> get_cachedTransform();

protected:
    void OnUpdate(float factor) override;
};

#define VORN_UIANIMATIONMOVEABSOLUTE_FIELDS(F)                                                     \
    F(OndraEngine::Vector2, from, ferrox::kFieldPublic)                                            \
    F(OndraEngine::Vector2, to, ferrox::kFieldPublic)

class UIAnimationMoveAbsolute final : public UIAnimationMove {
    FERROX_CLASS(UIAnimationMoveAbsolute, UIAnimationMove)
public:
    VORN_UIANIMATIONMOVEABSOLUTE_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationMoveAbsolute() : from{0, 0}, to{0, 0} {}
    // Told apart from the next overload by its second argument: a Vector2 here, a float delay
    // there.
    ferrox::Ref<UIAnimationMoveAbsolute> Setup(OndraEngine::Vector2 from_, OndraEngine::Vector2 to_,
                                               float delay, float duration_, EasingType e);
    // From the current local position.
    ferrox::Ref<UIAnimationMoveAbsolute> Setup(OndraEngine::Vector2 to_, float delay,
                                               float duration_, EasingType e);

protected:
    void OnPlay() override;
};

// Shared by UIAnimationMoveDelta and UIAnimationMoveHere, so a field added here appears in both.
// The same delta is read in opposite roles: it gives the end of the run in the first and the start
// of it in the second.
#define VORN_UIANIMATIONMOVEDELTA_FIELDS(F) F(OndraEngine::Vector2, delta, ferrox::kFieldPublic)

// From where it stands to there plus delta (again on each play).
class UIAnimationMoveDelta final : public UIAnimationMove {
    FERROX_CLASS(UIAnimationMoveDelta, UIAnimationMove)
public:
    // The start is taken anew on each play, so runs add up. With delta 0, 20 an object at 100, 50
    // heads for 100, 70; played again from there, it heads for 100, 90.
    VORN_UIANIMATIONMOVEDELTA_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationMoveDelta() : delta{0, 0} {}
    ferrox::Ref<UIAnimationMoveDelta> Setup(float dx, float dy, float delay, float duration_,
                                            EasingType e);
    ferrox::Ref<UIAnimationMoveDelta> Setup(OndraEngine::Vector2 delta_, float delay,
                                            float duration_, EasingType e);

protected:
    void OnPlay() override;
};

// From delta away to where it stands.
class UIAnimationMoveHere final : public UIAnimationMove {
    FERROX_CLASS(UIAnimationMoveHere, UIAnimationMove)
public:
    VORN_UIANIMATIONMOVEDELTA_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationMoveHere() : delta{0, 0} {}
    ferrox::Ref<UIAnimationMoveHere> Setup(float dx, float dy, float delay, float duration_,
                                           EasingType e);
    ferrox::Ref<UIAnimationMoveHere> Setup(OndraEngine::Vector2 delta_, float delay,
                                           float duration_, EasingType e);

protected:
    void OnPlay() override;
};

// The working ends have three components while the public inputs of both subclasses have two, so z
// must be filled in from somewhere other than from and to.
#define VORN_UIANIMATIONSCALE_FIELDS(F)                                                            \
    F(OndraEngine::Vector3, scaleFrom, ferrox::kFieldFamily)                                       \
    F(OndraEngine::Vector3, scaleTo, ferrox::kFieldFamily)                                         \
    F(ferrox::Ref<OndraEngine::Transform>, _transform, ferrox::kFieldPrivate)

// Split in the same way as UIAnimationMove: the shared step is here, and the subclasses override
// only OnPlay, besides their Setup overloads.
class UIAnimationScale : public UIAnimation {
    FERROX_CLASS(UIAnimationScale, UIAnimation)
public:
    // Scales start at 1, not 0, because 1 leaves the size as it is while 0 would shrink the object
    // to nothing.
    VORN_UIANIMATIONSCALE_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationScale() : scaleFrom{1, 1, 1}, scaleTo{1, 1, 1} {}
    ferrox::Ref<OndraEngine::Transform> get_cachedTransform();

protected:
    void OnUpdate(float factor) override;
};

// Shared by the absolute and the relative player, which read the same numbers differently. On an
// object standing at scale 2, a to of 1.5 means 1.5 for the absolute player and 2 * 1.5 = 3 for
// the relative one.
#define VORN_UIANIMATIONSCALEXY_FIELDS(F)                                                          \
    F(OndraEngine::Vector2, from, ferrox::kFieldPublic)                                            \
    F(OndraEngine::Vector2, to, ferrox::kFieldPublic)

// The x and y scale from and to the given values; z stays.
class UIAnimationScaleAbsolute final : public UIAnimationScale {
    FERROX_CLASS(UIAnimationScaleAbsolute, UIAnimationScale)
public:
    VORN_UIANIMATIONSCALEXY_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationScaleAbsolute() : from{1, 1}, to{1, 1} {}
    ferrox::Ref<UIAnimationScaleAbsolute> Setup(float to_, float delay, float d, EasingType e);
    // The argument count decides between start and end here too, as in UIAnimationAlpha; the
    // Vector2 overloads are told apart by the type of the second argument.
    ferrox::Ref<UIAnimationScaleAbsolute> Setup(float from_, float to_, float delay, float d,
                                                EasingType e);
    ferrox::Ref<UIAnimationScaleAbsolute>
    Setup(OndraEngine::Vector2 from_, OndraEngine::Vector2 to_, float delay, float d, EasingType e);
    ferrox::Ref<UIAnimationScaleAbsolute> Setup(OndraEngine::Vector2 to_, float delay, float d,
                                                EasingType e);

protected:
    void OnPlay() override;
};

// The same as multiples of the scale at play.
class UIAnimationScaleRelative final : public UIAnimationScale {
    FERROX_CLASS(UIAnimationScaleRelative, UIAnimationScale)
public:
    // With both inputs at their initial 1, 1 the multiples change nothing, whatever scale the
    // object has at play.
    VORN_UIANIMATIONSCALEXY_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationScaleRelative() : from{1, 1}, to{1, 1} {}
    ferrox::Ref<UIAnimationScaleRelative> Setup(float to_, float delay, float d, EasingType e);
    ferrox::Ref<UIAnimationScaleRelative> Setup(float from_, float to_, float delay, float d,
                                                EasingType e);
    ferrox::Ref<UIAnimationScaleRelative>
    Setup(OndraEngine::Vector2 from_, OndraEngine::Vector2 to_, float delay, float d, EasingType e);
    ferrox::Ref<UIAnimationScaleRelative> Setup(OndraEngine::Vector2 to_, float delay, float d,
                                                EasingType e);

protected:
    void OnPlay() override;
};

// Unlike the move and scale players, there is no second pair of working ends and no OnPlay
// override, so from and to are themselves the ends of the run.
#define VORN_UIANIMATIONROTATION_FIELDS(F)                                                         \
    F(OndraEngine::Vector3, from, ferrox::kFieldPublic)                                            \
    F(OndraEngine::Vector3, to, ferrox::kFieldPublic)                                              \
    F(ferrox::Ref<OndraEngine::Transform>, _transform, ferrox::kFieldPrivate)

// Euler angles per component, without taking the shorter way round.
class UIAnimationRotation final : public UIAnimation {
    FERROX_CLASS(UIAnimationRotation, UIAnimation)
public:
    // Going from 350 to 10 on one axis runs backwards through 180 at the halfway point, not 20
    // degrees forward through 0. To turn forward, give the end as 370.
    VORN_UIANIMATIONROTATION_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationRotation() : from{0, 0, 0}, to{0, 0, 0} {}
    ferrox::Ref<UIAnimationRotation> Setup(OndraEngine::Vector3 from_, OndraEngine::Vector3 to_,
                                           float delay, float d, EasingType e);

protected:
    void OnUpdate(float factor) override;
};

#define VORN_UIANIMATIONFRAME_FIELDS(F)                                                            \
    F(ferrox::Ref<OndraEngine::GameObject>, gameObject, ferrox::kFieldPublic)                      \
    F(std::int32_t, framesToShow, ferrox::kFieldPublic)

// A plain data object, neither a component nor a player: it pairs one child object with the number
// of steps it is shown for.
class UIAnimationFrame final : public System::Object {
    FERROX_CLASS(UIAnimationFrame, System::Object)
public:
    // Starts at 1, so an entry whose count was never set still takes one step.
    VORN_UIANIMATIONFRAME_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationFrame() : framesToShow(1) {}
};

#define VORN_UIANIMATIONFRAMEBYFRAME_FIELDS(F)                                                     \
    F(ferrox::ArrayRef<ferrox::Ref<::Vorn::UIAnimation::UIAnimationFrame>>, frames,                \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, _currentFrame, ferrox::kFieldPrivate)                                          \
    F(std::int32_t, _totalFrames, ferrox::kFieldPrivate)

// Shows one child object at a time, each for its number of steps.
class UIAnimationFrameByFrame final : public UIAnimation {
    FERROX_CLASS(UIAnimationFrameByFrame, UIAnimation)
public:
    VORN_UIANIMATIONFRAMEBYFRAME_FIELDS(FERROX_DECLARE_FIELD)
    using Frame = UIAnimationFrame;
    void ToggleFrame(std::int32_t i, bool toggle);

protected:
    void OnPlay() override;
    void OnUpdate(float factor) override;
    void OnStop() override;
};

// Sets a public property (or else field) of a component by name to the mix of from and to.
class UIAnimationCustomFieldBase : public UIAnimation {
    FERROX_CLASS(UIAnimationCustomFieldBase, UIAnimation)
public:
    // Target of the run. The base knows nothing of the value's type, which lets one implementation
    // of the lookup and of Apply serve the template for any T.
    ferrox::Ref<OndraEngine::Component> component;
    // Holds the name of a property or of a field, in spite of its own name; a property comes
    // first.
    ferrox::Ref<System::String> field;
    // Handles for the two kinds of member that the name can stand for.
    ferrox::Ref<System::Reflection::PropertyInfo> _propertyInfo;
    ferrox::Ref<System::Reflection::FieldInfo> _fieldInfo;

protected:
    void OnPlay() override;
    // Sets the resolved member to the boxed value.
    void Apply(ferrox::ObjectRef value);
};

// T has to be default-constructible, assignable and accepted by ferrox::Box, since the members,
// Setup and OnUpdate use it in these ways.
template <class T> class UIAnimationCustomField : public UIAnimationCustomFieldBase {
    FERROX_CLASS(UIAnimationCustomField, UIAnimationCustomFieldBase)
public:
    // The braces value-initialise both ends, so a float or int player that was never set up has 0
    // at either end instead of an indeterminate value.
    T from{};
    T to{};

    ferrox::Ref<UIAnimationCustomField> Setup(ferrox::Ref<OndraEngine::Component> component_,
                                              ferrox::Ref<System::String> field_, T from_, T to_,
                                              float delay, float duration_, EasingType e) {
        // Setup only stores its inputs and does not look the member up, so a misspelt name goes
        // unnoticed in this call. Both Refs come in by value and are moved on, which saves a
        // second copy.
        component = std::move(component_);
        field = std::move(field_);
        from = from_;
        to = to_;
        // The qualifier is needed: this class's Setup hides the base one, and an unqualified call
        // with three arguments would not compile.
        UIAnimation::Setup(delay, duration_, e);
        // Returned so that calls can be chained. The type is that of the template even on a
        // subclass such as UIAnimationCustomFieldColor.
        return ferrox::Ref<UIAnimationCustomField>(this);
    }
    // Fallback for types that have no in-between values: it switches instead of mixing. With 3 and
    // 9, a factor of 0.99 gives 3 and 1.0 gives 9, as does anything above. An easing that passes 1
    // and dips below it again would switch back to a for that time.
    virtual T GetValue(T a, T b, float factor) { return factor < 1.0f ? a : b; }

    // Makes the runtime class of this template closed over T. The suffix in the name is the CLI
    // convention for a generic type with one type parameter, so it must match the template's
    // single T.
    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<UIAnimationCustomField, T>(
            "Vorn.UIAnimation", "UIAnimationCustomField`1");
    }

protected:
    // GetValue is virtual, so the subclass decides the mix while this step stays the same. The
    // result is boxed because Apply takes an object reference and cannot know T.
    void OnUpdate(float factor) override { Apply(ferrox::Box(GetValue(from, to, factor))); }
};

// Written out in the header because a template member must be visible wherever it is instantiated.
// Only from and to are recorded here; component and field belong to the base class.
template <class T> void UIAnimationCustomField<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    FERROX_RECORD_FIELD(T, from, ferrox::kFieldPublic)
    FERROX_RECORD_FIELD(T, to, ferrox::kFieldPublic)
}

// This and the next three players replace only GetValue, turning the switch at the end into a
// value of their own type; Setup, boxing and Apply are inherited.
class UIAnimationCustomFieldColor final : public UIAnimationCustomField<OndraEngine::Color> {
    FERROX_CLASS(UIAnimationCustomFieldColor, UIAnimationCustomField<OndraEngine::Color>)
public:
    OndraEngine::Color GetValue(OndraEngine::Color a, OndraEngine::Color b, float f) override;
};
class UIAnimationCustomFieldFloat final : public UIAnimationCustomField<float> {
    FERROX_CLASS(UIAnimationCustomFieldFloat, UIAnimationCustomField<float>)
public:
    float GetValue(float a, float b, float f) override;
};
// The factor is a float but the result is a whole number, so between 0 and 3 the member can only
// take the values 0, 1, 2 and 3, however long the run is.
class UIAnimationCustomFieldInt final : public UIAnimationCustomField<std::int32_t> {
    FERROX_CLASS(UIAnimationCustomFieldInt, UIAnimationCustomField<std::int32_t>)
public:
    std::int32_t GetValue(std::int32_t a, std::int32_t b, float f) override;
};
class UIAnimationCustomFieldVector3 final : public UIAnimationCustomField<OndraEngine::Vector3> {
    FERROX_CLASS(UIAnimationCustomFieldVector3, UIAnimationCustomField<OndraEngine::Vector3>)
public:
    OndraEngine::Vector3 GetValue(OndraEngine::Vector3 a, OndraEngine::Vector3 b, float f) override;
};

void RegisterPlayerClasses(ferrox::Image& image, const char* ns);

} // namespace Vorn::UIAnimation

// Stands outside the namespace, hence the full name, and takes the template itself, not one closed
// over a type.
FERROX_GENERIC_SLOT1(Vorn::UIAnimation::UIAnimationCustomField)
