// OndraEngine.UI.Selectable: the base of interactive UI components. Decides the visual state
// (normal, highlighted, pressed, disabled) from pointer and selection events, shows it by a tint,
// a sprite swap or animator triggers, gates interaction through canvas groups, and moves the
// selection to a neighbour on move events.
#pragma once

#include "engine-api/UI/EventData.h"
#include "engine-api/UI/EventInterfaces.h"
#include "engine-api/UI/UIBehaviour.h"
#include "engine-api/Values/Color.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <utility>

namespace OndraEngine {
// Forward declarations are enough because this header uses these types only through pointers and
// Ref; code that calls into them needs their full headers.
class Animator;
class CanvasGroup;
class RectTransform;
class Sprite;
} // namespace OndraEngine

namespace OndraEngine::UI {

class Graphic;
class Image;
class Selectable;

// Bit 1 allows left and right, bit 2 up and down; Explicit follows the links only.
enum class NavigationMode : std::int32_t {
    // A mask test works on the first four values: Automatic is 3 = 1 | 2, so it passes both the
    // Horizontal and the Vertical test. Explicit is 4, which shares no bit with either, so both
    // tests fail for it. A new mode must not reuse bits 1 or 2 unless it means those axes.
    None = 0,
    Horizontal = 1,
    Vertical = 2,
    Automatic = 3,
    Explicit = 4
};
FERROX_ENUM(NavigationMode);

// The mode and the four links are stored independently: no setter checks one against the other,
// and links stay in place when the mode changes. Each link is a counted reference, so a Navigation
// value holds on to the neighbours it names.
struct Navigation {
    NavigationMode m_Mode = NavigationMode::Automatic;
    ferrox::Ref<Selectable> m_SelectOnUp;
    ferrox::Ref<Selectable> m_SelectOnDown;
    ferrox::Ref<Selectable> m_SelectOnLeft;
    ferrox::Ref<Selectable> m_SelectOnRight;

    using Mode = NavigationMode;
    // The member initialisers do the work here: Automatic mode and four empty links.
    static Navigation get_defaultNavigation() { return Navigation{}; }
    Mode get_mode() const { return m_Mode; }
    void set_mode(Mode value) { m_Mode = value; }
    ferrox::Ref<Selectable> get_selectOnUp() const { return m_SelectOnUp; }
    void set_selectOnUp(Selectable* value) { m_SelectOnUp = value; }
    ferrox::Ref<Selectable> get_selectOnDown() const { return m_SelectOnDown; }
    void set_selectOnDown(Selectable* value) { m_SelectOnDown = value; }
    ferrox::Ref<Selectable> get_selectOnLeft() const { return m_SelectOnLeft; }
    void set_selectOnLeft(Selectable* value) { m_SelectOnLeft = value; }
    ferrox::Ref<Selectable> get_selectOnRight() const { return m_SelectOnRight; }
    void set_selectOnRight(Selectable* value) { m_SelectOnRight = value; }
    // All five members count, whatever the mode is. Two Automatic values that differ only in
    // m_SelectOnUp are unequal, even though the difference lies in a link.
    friend bool operator==(const Navigation& a, const Navigation& b) {
        return a.m_Mode == b.m_Mode && a.m_SelectOnUp == b.m_SelectOnUp &&
               a.m_SelectOnDown == b.m_SelectOnDown && a.m_SelectOnLeft == b.m_SelectOnLeft &&
               a.m_SelectOnRight == b.m_SelectOnRight;
    }
};

// A plain ColorBlock{} gets only the multiplier 1 and the fade 0.1 from this struct; its four
// colours are whatever Color's own default gives. Use get_defaultColorBlock when the standard
// palette is wanted.
struct ColorBlock {
    Color m_NormalColor;
    Color m_HighlightedColor;
    Color m_PressedColor;
    Color m_DisabledColor;
    float m_ColorMultiplier = 1.0f;
    float m_FadeDuration = 0.1f;

    // White; 245; 200; 200 at alpha 128 (of 255); multiplier 1, fade 0.1 s.
    static ColorBlock get_defaultColorBlock();
    Color get_normalColor() const { return m_NormalColor; }
    void set_normalColor(Color value) { m_NormalColor = value; }
    Color get_highlightedColor() const { return m_HighlightedColor; }
    void set_highlightedColor(Color value) { m_HighlightedColor = value; }
    Color get_pressedColor() const { return m_PressedColor; }
    void set_pressedColor(Color value) { m_PressedColor = value; }
    Color get_disabledColor() const { return m_DisabledColor; }
    void set_disabledColor(Color value) { m_DisabledColor = value; }
    float get_colorMultiplier() const { return m_ColorMultiplier; }
    void set_colorMultiplier(float value) { m_ColorMultiplier = value; }
    float get_fadeDuration() const { return m_FadeDuration; }
    void set_fadeDuration(float value) { m_FadeDuration = value; }
    friend bool operator==(const ColorBlock& a, const ColorBlock& b);
};
// ColorBlock holds only colours and floats, no counted references, which is why it can sit in
// Selectable's script field list as m_Colors while Navigation and SpriteState are kept out of it.
FERROX_VALUE_TYPE(ColorBlock);

// There is no entry for the normal state, so a swap back to normal can't take its sprite from
// here. Any of the three may be left empty.
struct SpriteState {
    ferrox::Ref<Sprite> m_HighlightedSprite;
    ferrox::Ref<Sprite> m_PressedSprite;
    ferrox::Ref<Sprite> m_DisabledSprite;
    ferrox::Ref<Sprite> get_highlightedSprite() const { return m_HighlightedSprite; }
    void set_highlightedSprite(ferrox::Ref<Sprite> value) {
        // The parameter already owns one reference; moving it hands that reference to the field
        // instead of counting another one.
        m_HighlightedSprite = std::move(value);
    }
    ferrox::Ref<Sprite> get_pressedSprite() const { return m_PressedSprite; }
    void set_pressedSprite(ferrox::Ref<Sprite> value) { m_PressedSprite = std::move(value); }
    ferrox::Ref<Sprite> get_disabledSprite() const { return m_DisabledSprite; }
    void set_disabledSprite(ferrox::Ref<Sprite> value) { m_DisabledSprite = std::move(value); }
    // Compares all three sprites, so one differing entry makes the values unequal.
    friend bool operator==(const SpriteState& a, const SpriteState& b) {
        return a.m_HighlightedSprite == b.m_HighlightedSprite &&
               a.m_PressedSprite == b.m_PressedSprite && a.m_DisabledSprite == b.m_DisabledSprite;
    }
};

// Unlike the colour, sprite and navigation values, this is a heap object held by reference.
// Several holders can share one instance, and a change to a trigger name is then seen by all of
// them.
class AnimationTriggers : public System::Object {
    FERROX_CLASS(AnimationTriggers, System::Object)
public:
// The fields are listed once and the list is expanded with a macro applied to each entry. Add a
// field here rather than as a separate member, so that each expansion of the list picks it up.
#define ONDRA_ANIMATION_TRIGGERS_FIELDS(F)                                                         \
    F(ferrox::StringRef, m_NormalTrigger, ::ferrox::kFieldPrivate)                                 \
    F(ferrox::StringRef, m_HighlightedTrigger, ::ferrox::kFieldPrivate)                            \
    F(ferrox::StringRef, m_PressedTrigger, ::ferrox::kFieldPrivate)                                \
    F(ferrox::StringRef, m_DisabledTrigger, ::ferrox::kFieldPrivate)
    ONDRA_ANIMATION_TRIGGERS_FIELDS(FERROX_DECLARE_FIELD)

    static constexpr const char* kDefaultNormalAnimName = "Normal";
    static constexpr const char* kDefaultSelectedAnimName = "Highlighted";
    static constexpr const char* kDefaultPressedAnimName = "Pressed";
    static constexpr const char* kDefaultDisabledAnimName = "Disabled";

    // The C++ constructor assigns no trigger names. They come from Ctor, which has to be called as
    // a second step after the object is created, the same two steps Slider::Ctor uses for its
    // event.
    AnimationTriggers() = default;
    // The four default trigger names above.
    void Ctor();
    ferrox::StringRef get_normalTrigger() {
        return m_NormalTrigger;
    }
    void set_normalTrigger(System::String* value) {
        m_NormalTrigger = value;
    }
    ferrox::StringRef get_highlightedTrigger() {
        return m_HighlightedTrigger;
    }
    void set_highlightedTrigger(System::String* value) {
        m_HighlightedTrigger = value;
    }
    ferrox::StringRef get_pressedTrigger() {
        return m_PressedTrigger;
    }
    void set_pressedTrigger(System::String* value) {
        m_PressedTrigger = value;
    }
    ferrox::StringRef get_disabledTrigger() {
        return m_DisabledTrigger;
    }
    void set_disabledTrigger(System::String* value) {
        m_DisabledTrigger = value;
    }
};

// Derived controls extend this by overriding the virtual methods and calling the base version for
// the shared part, as Slider does in OnPointerDown, OnEnable and OnDisable. An override that
// leaves out the base call also leaves out the work done here.
class Selectable : public EventSystems::UIBehaviour,
                   public EventSystems::IMoveHandler,
                   public EventSystems::IPointerDownHandler,
                   public EventSystems::IPointerUpHandler,
                   public EventSystems::IPointerEnterHandler,
                   public EventSystems::IPointerExitHandler,
                   public EventSystems::ISelectHandler,
                   public EventSystems::IDeselectHandler {
    // Only the base class is named to the macro. Interfaces are a separate matter, added one by
    // one in a class description, as Slider.cpp does with AddInterface.
    FERROX_CLASS(Selectable, EventSystems::UIBehaviour)
public:
    // Plain alternatives, not flags: a component uses one kind of transition at a time, although
    // the data for the other kinds stays stored beside it.
    enum class Transition : std::int32_t { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState : std::int32_t {
        Normal = 0,
        Highlighted = 1,
        Pressed = 2,
        Disabled = 3
    };
    using SelectableList = System::Collections::Generic::List<ferrox::Ref<Selectable>>;
    using CanvasGroupList = System::Collections::Generic::List<ferrox::Ref<CanvasGroup>>;

// The engine types are written out from the global namespace, so the names also resolve where the
// list is expanded outside this class. An entry's type must not contain a bare comma, because the
// preprocessor would split it into two arguments.
#define ONDRA_SELECTABLE_FIELDS(F)                                                                 \
    F(::OndraEngine::UI::Selectable::Transition, m_Transition, ::ferrox::kFieldPrivate)            \
    F(::OndraEngine::UI::ColorBlock, m_Colors, ::ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<::OndraEngine::UI::AnimationTriggers>, m_AnimationTriggers,                      \
      ::ferrox::kFieldPrivate)                                                                     \
    F(bool, m_Interactable, ::ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::OndraEngine::UI::Graphic>, m_TargetGraphic, ::ferrox::kFieldPrivate)           \
    F(bool, m_GroupsAllowInteraction, ::ferrox::kFieldPrivate)                                     \
    F(::OndraEngine::UI::Selectable::SelectionState, m_CurrentSelectionState,                      \
      ::ferrox::kFieldPrivate)                                                                     \
    F(ferrox::Ref<::OndraEngine::UI::Selectable::CanvasGroupList>, m_CanvasGroupCache,             \
      ::ferrox::kFieldPrivate)
    ONDRA_SELECTABLE_FIELDS(FERROX_DECLARE_FIELD)

    Selectable() = default;
    // Script-side construction, separate from the C++ constructor. A derived Ctor calls this one
    // first and then sets its own fields, as Slider::Ctor does.
    void Ctor();

    // The enabled selectables in the order they were enabled.
    static ferrox::Ref<SelectableList> get_allSelectables();

    // Returns a copy. Changing the mode or a link on the result has no effect on this object until
    // the value is passed back through set_navigation.
    Navigation get_navigation() {
        return m_Navigation;
    }
    void set_navigation(Navigation value);
    Transition get_transition() {
        return m_Transition;
    }
    void set_transition(Transition value);
    // Also a copy: to change one colour, read the block, edit it and pass it to set_colors.
    ColorBlock get_colors() {
        return m_Colors;
    }
    void set_colors(ColorBlock value);
    SpriteState get_spriteState() {
        return m_SpriteState;
    }
    void set_spriteState(SpriteState value);
    // Returns the shared object itself, not a copy, so editing a trigger through it takes effect
    // without going through set_animationTriggers.
    ferrox::Ref<AnimationTriggers> get_animationTriggers() {
        return m_AnimationTriggers;
    }
    void set_animationTriggers(AnimationTriggers* value);
    ferrox::Ref<Graphic> get_targetGraphic() {
        return m_TargetGraphic;
    }
    void set_targetGraphic(Graphic* value);
    // Only this component's own switch. It can be true while a canvas group blocks input, so code
    // that is about to act on input should ask IsInteractable instead.
    bool get_interactable() {
        return m_Interactable;
    }
    void set_interactable(bool value);
    // Reads the stored state and does not work it out again from the pointer and selection flags.
    SelectionState get_currentSelectionState() {
        return m_CurrentSelectionState;
    }
    // This class has no field for an Image or an Animator, so get_image and get_animator must
    // obtain theirs when called.
    ferrox::Ref<Image> get_image();
    void set_image(Image* value);
    ferrox::Ref<Animator> get_animator();

    // Both switches must be on: with m_Interactable true and m_GroupsAllowInteraction false the
    // answer is false. Being virtual, it can be narrowed further by a derived control. Slider asks
    // it before each press or drag.
    virtual bool IsInteractable() {
        return m_GroupsAllowInteraction && m_Interactable;
    }
    virtual void InstantClearState();
    // The three helpers for tint, sprite and trigger are private, so an override that still wants
    // the standard look has to call this version.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Virtual so that a control can keep a direction for itself. Slider returns null from its
    // overrides when the direction runs along its own axis under automatic navigation, and
    // otherwise falls back to these. Callers must accept null.
    virtual ferrox::Ref<Selectable> FindSelectableOnLeft();
    virtual ferrox::Ref<Selectable> FindSelectableOnRight();
    virtual ferrox::Ref<Selectable> FindSelectableOnUp();
    virtual ferrox::Ref<Selectable> FindSelectableOnDown();
    void OnMove(EventSystems::AxisEventData* eventData) override;
    void OnPointerDown(EventSystems::PointerEventData* eventData) override;
    void OnPointerUp(EventSystems::PointerEventData* eventData) override;
    void OnPointerEnter(EventSystems::PointerEventData* eventData) override;
    void OnPointerExit(EventSystems::PointerEventData* eventData) override;
    void OnSelect(EventSystems::BaseEventData* eventData) override;
    void OnDeselect(EventSystems::BaseEventData* eventData) override;
    // Selects this object through the current event system, unless one is mid-change or none.
    virtual void Select();

    void Awake() override;
    // Slider calls the enable step before its own setup and the disable step after its own
    // cleanup, so its own code runs while the base part is enabled.
    void OnEnable() override;
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override;
    void OnCanvasGroupChanged() override;
    // A property changed from outside the setters: shown with the normal fade.
    void OnSetProperty();

    bool IsPressed();
    // The same answer: the event data plays no part.
    bool IsPressed(EventSystems::BaseEventData* eventData);
    bool IsHighlighted(EventSystems::BaseEventData* eventData);
    void UpdateSelectionState(EventSystems::BaseEventData* eventData);
    void EvaluateAndTransitionToSelectionState(EventSystems::BaseEventData* eventData);
    void InternalEvaluateAndTransitionToSelectionState(bool instant);
    // The best enabled candidate in the direction: cosine over distance from this rect's edge.
    ferrox::Ref<Selectable> FindSelectable(Vector3 dir);
    static Vector3 GetPointOnRectEdge(RectTransform* rect, Vector2 dir);

private:
    // A sel taken from one of the FindSelectable methods can be null, since overrides such as
    // Slider's return null for a direction they keep.
    void Navigate(EventSystems::AxisEventData* eventData, Selectable* sel);
    void StartColorTween(Color targetColor, bool instant);
    void DoSpriteSwap(Sprite* newSprite);
    void TriggerAnimation(System::String* triggername);

    // Not script fields: a script value record is plain bytes, and these hold counted references.
    Navigation m_Navigation;
    SpriteState m_SpriteState;
    // Three separate flags rather than one state, so that mixed cases can be held, such as a
    // pointer still down after it has left. They are plain members outside the field list and
    // start false through these initialisers, not through Ctor.
    bool isPointerInside = false;
    bool isPointerDown = false;
    bool hasSelection = false;
};

} // namespace OndraEngine::UI
