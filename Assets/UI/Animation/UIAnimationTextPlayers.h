// Players of a label's text: typing it out (whole colour tags at a time), typing with a
// scrambled rest, typing with one character that keeps flickering, counting a number, and
// growing the label's outline; and the kit tween that grows an outline.
#pragma once

#include "UI/Animation/UIAnimation.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn::SoundManager {
// A declaration is enough, because a std::shared_ptr member may point to an incomplete type;
// TypingSound.h is then needed only in the source file.
class ISoundEffectInstance;
}

namespace Vorn::UIAnimation {

using ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization;

// The list is expanded twice: in the class to declare the fields, and in FERROX_DESCRIBE to record
// them. A field added here gets both. The family fields are the state that derived players read
// after OnPlay; _length is the full text's size in UTF-16 units.
#define VORN_UIANIMATIONTYPINGTEXT_FIELDS(F)                                                       \
    F(float, speed, ferrox::kFieldPublic)                                                          \
    F(ferrox::Ref<System::String>, typingSound, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<System::String>, _text, ferrox::kFieldFamily)                                    \
    F(ferrox::Ref<System::String>, _readyText, ferrox::kFieldFamily)                               \
    F(std::int32_t, _length, ferrox::kFieldFamily)                                                 \
    F(ferrox::Ref<UILabel>, _label, ferrox::kFieldFamily)                                          \
    F(ferrox::Ref<System::String>, _forcedText, ferrox::kFieldFamily)

// Base of the typing players. Derived classes call its OnPlay to load the text, then use TypeUpTo,
// directly or through OnUpdate, to move characters from m_Text to m_Ready.
class UIAnimationTypingText : public UIAnimation {
    FERROX_CLASS(UIAnimationTypingText, UIAnimation)
public:
    // The constructor's speed of -1 means no speed is set, so the duration from Setup is kept.
    VORN_UIANIMATIONTYPINGTEXT_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationTypingText() : speed(-1.0f) {}

    ferrox::Ref<UIAnimationTypingText> Setup(float speed_, float delay, float d, EasingType e);
    // Types this text instead of the label's, on the next play only.
    ferrox::Ref<UIAnimationTypingText> Setup(ferrox::Ref<System::String> forcedText, float delay,
                                             float d, EasingType e);

protected:
    // An override should call this first: it resets the buffers for a live label and starts the
    // sound.
    void OnPlay() override;
    void OnUpdate(float factor) override;
    // Stops and releases the typing sound; the label keeps the text it shows.
    void OnStop() override;
    // Appends characters (tags whole) until the typed part reaches the factor's share.
    void TypeUpTo(float factor);
    // Writes m_Ready to the label, which the caller must have checked.
    void ShowReady();
    // The full text of this play, tags included; empty when no live label was found. It is not in
    // the field list, so it is not recorded with the class.
    std::u16string m_Text;
    // The typed part, position for position a prefix of m_Text, except where the flickering player
    // has put another character in place.
    std::u16string m_Ready;

private:
    // Null when no sound name is set and again after OnStop.
    std::shared_ptr<Vorn::SoundManager::ISoundEffectInstance> _typingSoundEffect;
};

// useOnlyNumbers picks the digit alphabet for the random part, and useOnlyCapitals then acts on
// the whole string. _resultStringIndex is the number of units already revealed, from 0 to
// _resultStringLength.
#define VORN_UIANIMATIONTYPINGTEXTSHUFFLE_FIELDS(F)                                                \
    F(float, typingPart, ferrox::kFieldPublic)                                                     \
    F(bool, useOnlyCapitals, ferrox::kFieldPublic)                                                 \
    F(bool, useOnlyNumbers, ferrox::kFieldPublic)                                                  \
    F(ferrox::Ref<System::String>, _sourceRandomCharacter, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::String>, _sourceNumericCharacters, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<System::String>, _resultString, ferrox::kFieldPrivate)                           \
    F(std::int32_t, _resultStringIndex, ferrox::kFieldPrivate)                                     \
    F(std::int32_t, _resultStringLength, ferrox::kFieldPrivate)

// The revealed prefix and a freshly scrambled rest of the final length, every frame.
class UIAnimationTypingTextShuffle final : public UIAnimationTypingText {
    FERROX_CLASS(UIAnimationTypingTextShuffle, UIAnimationTypingText)
public:
    VORN_UIANIMATIONTYPINGTEXTSHUFFLE_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationTypingTextShuffle();
    ferrox::Ref<UIAnimationTypingTextShuffle> Setup(float typingPart_, float delay, float d,
                                                    EasingType e);
    // Draws a new random rest on each call, so two calls with the same progress show different
    // text.
    void Shuffle();
    // Does nothing without a live label.
    void SetText(ferrox::Ref<System::String> txt);

protected:
    // Raises a null reference when the object has no live label, since there is no text to
    // scramble.
    void OnPlay() override;
    void OnUpdate(float factor) override;
};

// typingPart and stickingCharChangePeriod are measured in the update factor: with 0.5 and 0.1,
// typing ends at factor 0.5 and the random step between changes is at most 0.1. _stickedIndex
// points into the full text, tags counted, and is -1 when no character is chosen.
#define VORN_UIANIMATIONTYPINGTEXTWITHSTICKING_FIELDS(F)                                           \
    F(float, typingPart, ferrox::kFieldPublic)                                                     \
    F(float, stickingCharChangePeriod, ferrox::kFieldPublic)                                       \
    F(std::int32_t, _stickedIndex, ferrox::kFieldPrivate)                                          \
    F(char16_t, _originalChar, ferrox::kFieldPrivate)                                              \
    F(float, _lastCharChangeFactor, ferrox::kFieldPrivate)

// Types within typingPart of the run; one visible character then flickers through characters
// of its own case until the end restores it.
class UIAnimationTypingTextWithSticking final : public UIAnimationTypingText {
    FERROX_CLASS(UIAnimationTypingTextWithSticking, UIAnimationTypingText)
public:
    VORN_UIANIMATIONTYPINGTEXTWITHSTICKING_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationTypingTextWithSticking()
        : typingPart(0.5f), stickingCharChangePeriod(0.1f), _stickedIndex(-1) {}
    // The delay, duration and easing go to the base; a speed set on the player still replaces the
    // duration at play.
    ferrox::Ref<UIAnimationTypingTextWithSticking> Setup(float typingPart_, float period,
                                                         float delay, float d, EasingType e);
    // Every visible non-space character outside tags: (character, text index, visible ordinal).
    template <class F> void IterateTextWithSkipping(F&& action) const;
    // Overwrites the chosen character in m_Ready only. The label shows it at the next ShowReady,
    // which is why OnUpdate calls this before the base update.
    void SetStickedSymbol(char16_t c);

protected:
    // Draws a new character for each play; a text with only spaces and tags gets none and is
    // simply typed.
    void OnPlay() override;
    // Passes factor / typingPart to the base: with 0.5, a factor of 0.25 types half the text, and
    // from 0.5 on only the flicker goes on.
    void OnUpdate(float factor) override;

private:
    // The characters to flicker through, collected from the text itself without the chosen
    // position. Empty means no flicker.
    std::vector<char16_t> _randomCharsSelection;
};

using CountFormatter = System::Func<ferrox::Ref<System::String>, float>;

// A null formatter means the number is written as it is, without decimals when round is set. The
// formatter is marked as not serialized, so it has to be given in code.
#define VORN_UIANIMATIONCOUNTTEXT_FIELDS(F)                                                        \
    F(float, from, ferrox::kFieldPublic)                                                           \
    F(float, to, ferrox::kFieldPublic)                                                             \
    F(bool, round, ferrox::kFieldPublic)                                                           \
    F(ferrox::Ref<::Vorn::UIAnimation::CountFormatter>, formatter,                                 \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(ferrox::Ref<UILabel>, _label, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<::Vorn::UIAnimation::LabelLocalization>, _labelLocalization,                     \
      ferrox::kFieldPrivate)

// Shows a number moving from one value to another. It works out the value from the factor on each
// update and carries nothing over from the previous one.
class UIAnimationCountText final : public UIAnimation {
    FERROX_CLASS(UIAnimationCountText, UIAnimation)
public:
    VORN_UIANIMATIONCOUNTTEXT_FIELDS(FERROX_DECLARE_FIELD)
    // The delay is a first wait (delayBeforeStart) here.
    ferrox::Ref<UIAnimationCountText> Setup(float from_, float to_, float delayBeforeStart_,
                                            float d, EasingType e);
    // The formatter gets the current value and returns the text to show; null selects the plain
    // number.
    ferrox::Ref<UIAnimationCountText> Setup(float from_, float to_, float delayBeforeStart_,
                                            float d, EasingType e,
                                            ferrox::Ref<CountFormatter> formatter_);

protected:
    // Finds both possible targets; either may be missing, and with neither the updates show
    // nothing.
    void OnPlay() override;
    void OnUpdate(float factor) override;
};

// The three _original fields hold what OnPlay read from the label, and OnStop writes them back.
#define VORN_UIANIMATIONLABELOUTLINE_FIELDS(F)                                                     \
    F(OndraEngine::Vector2, from, ferrox::kFieldPublic)                                            \
    F(OndraEngine::Vector2, to, ferrox::kFieldPublic)                                              \
    F(OndraEngine::Color, effectColor, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, _label, ferrox::kFieldPrivate)                                         \
    F(UILabelEffect, _originalEffect, ferrox::kFieldPrivate)                                       \
    F(OndraEngine::Color, _originalEffectColor, ferrox::kFieldPrivate)                             \
    F(OndraEngine::Vector2, _originalEffectDistance, ferrox::kFieldPrivate)

// Borrows the label's effect for the length of the play, so OnPlay and OnStop belong together as
// save and restore.
class UIAnimationLabelOutline final : public UIAnimation {
    FERROX_CLASS(UIAnimationLabelOutline, UIAnimation)
public:
    VORN_UIANIMATIONLABELOUTLINE_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationLabelOutline()
        : from{0, 0}, to{0, 0}, effectColor(1, 1, 1, 1),
          _originalEffectColor(1, 1, 1, 1), _originalEffectDistance{0, 0} {}
    // Does not set from, which stays at its default of (0, 0) or at the value given to the field.
    ferrox::Ref<UIAnimationLabelOutline> Setup(OndraEngine::Vector2 to_,
                                               OndraEngine::Color effectColor_, float delay,
                                               float d, EasingType e);

protected:
    void OnPlay() override;
    // Writes the colour along with the distance, so a change to effectColor during the run shows
    // at the next update.
    void OnUpdate(float factor) override;
    void OnStop() override;
};

// ns is the namespace for the UIAnimation players; the tween is registered outside it.
void RegisterTextPlayerClasses(ferrox::Image& image, const char* ns);

} // namespace Vorn::UIAnimation

// from and to have three components, but only x and y reach the label. _init tells whether
// _prevEffect and _prevColor belong to the current run.
#define VORN_TWEENLABELOUTLINE_FIELDS(F)                                                           \
    F(OndraEngine::Color, effectColor, ferrox::kFieldPublic)                                       \
    F(bool, hasLabelColor, ferrox::kFieldPublic)                                                   \
    F(OndraEngine::Color, labelColor, ferrox::kFieldPublic)                                        \
    F(OndraEngine::Vector3, from, ferrox::kFieldPublic)                                            \
    F(OndraEngine::Vector3, to, ferrox::kFieldPublic)                                              \
    F(ferrox::Ref<UILabel>, _label, ferrox::kFieldPrivate)                                         \
    F(UILabelEffect, _prevEffect, ferrox::kFieldPrivate)                                           \
    F(OndraEngine::Color, _prevColor, ferrox::kFieldPrivate)                                       \
    F(bool, _init, ferrox::kFieldPrivate)

// The kit tween that grows a label's outline and puts the style (and colour) back at its end.
class TweenLabelOutline final : public UITweener {
    FERROX_CLASS(TweenLabelOutline, UITweener)
public:
    VORN_TWEENLABELOUTLINE_FIELDS(FERROX_DECLARE_FIELD)
    TweenLabelOutline()
        : effectColor(1, 1, 1, 1), labelColor(1, 1, 1, 1), from{0, 0, 0}, to{1, 1, 0},
          _prevColor(1, 1, 1, 1) {}
    // labelColor: none when hasLabelColor is false.
    static ferrox::Ref<TweenLabelOutline> Begin(OndraEngine::GameObject* go, float duration,
                                                OndraEngine::Vector2 to, OndraEngine::Color effect,
                                                bool hasLabelColor, OndraEngine::Color labelColor);
    // True when the object has a live tween of this type that is enabled; an object without one
    // gives false.
    static bool IsRunning(OndraEngine::GameObject* go);
    // Saves the label's style and text colour, then applies the outline. Calling it again during a
    // run would save the outline style as the previous one, so OnUpdate tests _init first.
    void Init();

protected:
    // Clamps the factor to 0 to 1, so the distance stays between from and to. With from (0, 0), to
    // (1, 1) and factor 0.5 it is (0.5, 0.5). When isFinished is set, the saved style returns
    // right after that last distance is written.
    void OnUpdate(float factor, bool isFinished) override;
};
