/*
 * Drives a label's text and outline from a progress factor. OnPlay finds the label on the same
 * game object and records the starting state, OnUpdate turns the factor into what the label shows,
 * and OnStop ends the sound or puts the outline back. The typing players share two buffers, the
 * full text in m_Text and the typed part in m_Ready, which TypeUpTo extends; the scrambled and
 * flickering variants build on both. OnPlay has to run before OnUpdate, since it finds the label.
 * The tween at the end does similar outline work but can set itself up on demand.
 */
#include "UI/Animation/UIAnimationTextPlayers.h"

#include "UI/Animation/TypingSound.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Utilities/Random.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>

namespace Vorn::UIAnimation {

using OndraEngine::IsAlive;

namespace {

// NaN becomes 0 before the clamp, because comparisons with NaN are false and it would pass
// through; TypeUpTo would then convert it to an integer, which is undefined.
float ClampTextProgress(float f) {
    return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

ferrox::Ref<System::String> ToScript(const std::u16string& text) {
    return ferrox::NewStringUtf16(text);
}

// Covers ASCII only, so digits, punctuation and accented capitals count as not upper. The flicker
// pool is split by this test.
bool IsUpper(char16_t c) {
    return c >= u'A' && c <= u'Z';
}

// Changes ASCII a to z and returns the rest as it came, so the length and the brackets of colour
// tags stay intact.
char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

template <class T> ferrox::Ref<T> SelfRef(T* self) {
    return ferrox::Ref<T>(self);
}

} // namespace

// Typing

ferrox::Ref<UIAnimationTypingText> UIAnimationTypingText::Setup(float speed_, float delay, float d,
                                                                EasingType e) {
    // With a positive speed, OnPlay replaces the duration d by length / speed; at 0 or below, d
    // stands.
    speed = speed_;
    UIAnimation::Setup(delay, d, e);
    return SelfRef(this);
}

ferrox::Ref<UIAnimationTypingText> UIAnimationTypingText::Setup(ferrox::Ref<System::String> forced,
                                                                float delay, float d,
                                                                EasingType e) {
    // Held until an OnPlay finds a live label. speed is not touched here, so a positive one left
    // from before still overrides d.
    _forcedText = std::move(forced);
    UIAnimation::Setup(delay, d, e);
    return SelfRef(this);
}

// Sources are tried in rising priority: the label's own text, the localized text, then the forced
// text. A null text turns into an empty string, so after this call _text is null only when no live
// label was found.
void UIAnimationTypingText::OnPlay() {
    _label = get_gameObject()->GetComponent<UILabel>();
    _text = nullptr;
    m_Text.clear();
    if (IsAlive(_label)) {
        ferrox::Ref<System::String> t = _label->get_text();
        if (auto localization = get_gameObject()->GetComponent<LabelLocalization>();
            IsAlive(localization))
            t = localization->get_currentText();
        if (!t)
            t = ferrox::NewString("");
        // An empty forced text counts as none, and the text found above is typed.
        if (_forcedText && _forcedText->GetLength() > 0)
            t = _forcedText;
        _text = t;
        m_Text = std::u16string(t->View());
        // Counts UTF-16 units with tags included: "[ff0000]Hi[-]" has length 13, though only 2
        // characters are visible.
        _length = static_cast<std::int32_t>(m_Text.size());
        m_Ready.clear();
        _readyText = ferrox::NewString("");
        _forcedText = nullptr;
    }
    // The sound starts even when no live label was found, so OnStop has to follow in that case
    // too.
    if (typingSound && typingSound->GetLength() > 0) {
        _typingSoundEffect = TypingSoundInstance(typingSound->ToUtf8());
        _typingSoundEffect->Play();
    }
    // Has to come after _length is set. A length of 40 at speed 20 gives a duration of 2; tag
    // characters count towards it.
    if (speed > 0.0f)
        duration = static_cast<float>(_length) / speed;
}

// m_Ready only grows here, so a smaller factor than before takes nothing back, and a character
// overwritten in m_Ready stays overwritten.
void UIAnimationTypingText::TypeUpTo(float factor) {
    // For the 13 units of "[ff0000]Hi[-]", a factor of 0.1 gives 1.3, rounded to 1. The loop then
    // copies the whole opening tag, so m_Ready jumps to 8 units. Nothing more is added until the
    // target passes 8: at 0.7 it is 9 and the H appears.
    const auto target = static_cast<std::int32_t>(std::round(_length * ClampTextProgress(factor)));
    // The signed difference matters: after a whole tag m_Ready can be longer than the target, and
    // an unsigned subtraction would wrap to a huge value.
    while (target - static_cast<std::int32_t>(m_Ready.size()) >= 1 &&
           m_Ready.size() < m_Text.size()) {
        const std::size_t at = m_Ready.size();
        const char16_t c = m_Text[at];
        m_Ready.push_back(c);
        if (c == u'[') {
            // A colour end tag [-] or a colour tag [rrggbb]; one cut short by the end of the
            // text copies what remains.
            const std::size_t more = at + 1 < m_Text.size() && m_Text[at + 1] == u'-' ? 2 : 7;
            // The start position at + 1 is at most the text's size, which append accepts, so a '['
            // as the last character adds nothing more.
            m_Ready.append(m_Text, at + 1, more);
        }
    }
}

// Uses _label unchecked; the caller must have tested it, as OnUpdate does.
void UIAnimationTypingText::ShowReady() {
    _readyText = ToScript(m_Ready);
    _label->set_text(_readyText);
}

void UIAnimationTypingText::OnUpdate(float f) {
    if (!IsAlive(_label) || _length < 1)
        return;
    TypeUpTo(f);
    ShowReady();
}

void UIAnimationTypingText::OnStop() {
    // The move empties the member before Stop and Dispose run, so a second OnStop finds nothing
    // and does not dispose twice.
    if (_typingSoundEffect) {
        auto effect = std::move(_typingSoundEffect);
        effect->Stop();
        effect->Dispose();
    }
}

FERROX_DESCRIBE(UIAnimationTypingText) {
    VORN_UIANIMATIONTYPINGTEXT_FIELDS(FERROX_RECORD_FIELD)
    using S = UIAnimationTypingText;
    // Setup is overloaded, so the cast picks which one &S::Setup means. Both are registered under
    // the same name and differ by their parameters.
    builder.Def<static_cast<ferrox::Ref<S> (S::*)(float, float, float, EasingType)>(&S::Setup)>(
        "Setup");
    builder.Def<static_cast<ferrox::Ref<S> (S::*)(ferrox::Ref<System::String>, float, float,
                                                  EasingType)>(&S::Setup)>("Setup");
}

// Scramble

UIAnimationTypingTextShuffle::UIAnimationTypingTextShuffle()
    : typingPart(0.5f), _sourceRandomCharacter(ferrox::NewString(
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")),
      _sourceNumericCharacters(ferrox::NewString("0123456789")) {}

ferrox::Ref<UIAnimationTypingTextShuffle>
UIAnimationTypingTextShuffle::Setup(float typingPart_, float delay, float d, EasingType e) {
    typingPart = typingPart_;
    _resultStringIndex = 0;
    UIAnimation::Setup(delay, d, e);
    return SelfRef(this);
}

void UIAnimationTypingTextShuffle::OnPlay() {
    UIAnimationTypingText::OnPlay();
    // The base leaves _text null when there is no live label. This player then raises a null
    // reference, where plain typing would go on without showing anything.
    if (!_text)
        ferrox::RaiseNullReference();
    _resultString = _text;
    _resultStringLength = _text->GetLength();
}

// Replaces the base update without calling ShowReady, so the label gets the scrambled string and
// _readyText keeps the empty string from OnPlay.
void UIAnimationTypingTextShuffle::OnUpdate(float f) {
    if (!IsAlive(_label) || _resultStringLength < 1)
        return;
    TypeUpTo(f);
    // TypeUpTo copies tags whole, so the revealed prefix does not end inside a complete tag. Tags
    // still ahead are hidden under random characters.
    _resultStringIndex = static_cast<std::int32_t>(m_Ready.size());
    Shuffle();
}

void UIAnimationTypingTextShuffle::Shuffle() {
    // Shuffle is also registered for scripts, so it can be called before a play, when there is no
    // result string yet.
    if (!_resultString || _resultStringIndex > _resultStringLength)
        return;
    const std::u16string_view result = _resultString->View();
    std::u16string s(result.substr(0, static_cast<std::size_t>(_resultStringIndex)));
    const std::u16string_view alphabet =
        (useOnlyNumbers ? _sourceNumericCharacters : _sourceRandomCharacter)->View();
    // Appends a full length of random characters whatever the prefix holds, and the resize below
    // cuts the surplus. With length 5 and index 2, the string grows to 7 and is cut to 5, leaving
    // 3 random ones. At index 5 the whole random part is cut and the real text remains. The
    // indexing relies on RangeInt leaving out its upper bound.
    for (std::int32_t i = 0; i < _resultStringLength; ++i)
        s.push_back(alphabet[static_cast<std::size_t>(
            OndraEngine::Random::RangeInt(0, static_cast<std::int32_t>(alphabet.size())))]);
    s.resize(static_cast<std::size_t>(_resultStringLength));
    // Applies to the revealed prefix as well, so the final text is in capitals too, even when the
    // random part is digits.
    if (useOnlyCapitals)
        std::transform(s.begin(), s.end(), s.begin(), Upper);
    SetText(ToScript(s));
}

void UIAnimationTypingTextShuffle::SetText(ferrox::Ref<System::String> txt) {
    if (IsAlive(_label))
        _label->set_text(std::move(txt));
}

FERROX_DESCRIBE(UIAnimationTypingTextShuffle) {
    VORN_UIANIMATIONTYPINGTEXTSHUFFLE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, Shuffle);
    FERROX_METHOD(builder, SetText);
}

// Sticking

ferrox::Ref<UIAnimationTypingTextWithSticking>
UIAnimationTypingTextWithSticking::Setup(float typingPart_, float period, float delay, float d,
                                         EasingType e) {
    typingPart = typingPart_;
    stickingCharChangePeriod = period;
    UIAnimation::Setup(delay, d, e);
    return SelfRef(this);
}

// The body lives in this source file, so the template can be instantiated with new callables only
// from here.
template <class F>
void UIAnimationTypingTextWithSticking::IterateTextWithSkipping(F&& action) const {
    std::size_t i = 0;
    std::int32_t j = 0;
    while (i < m_Text.size()) {
        const char16_t c = m_Text[i];
        // A '[' followed by '-' skips 3 units, another one skips 8, the same lengths TypeUpTo
        // copies. In "[ff0000]A b[-]" the action gets A with index 8 and ordinal 0, then b with
        // index 10 and ordinal 1. A '[' that ends the text is passed on as a visible character.
        if (c == u'[' && i + 1 < m_Text.size()) {
            i += m_Text[i + 1] == u'-' ? 3 : 8;
            continue;
        }
        if (c == u' ') {
            ++i;
            continue;
        }
        action(c, static_cast<std::int32_t>(i), j);
        ++i;
        ++j;
    }
}

void UIAnimationTypingTextWithSticking::SetStickedSymbol(char16_t c) {
    // m_Ready holds the same positions as m_Text, so an index into the full text fits here once
    // that character has been typed; before that the call does nothing.
    if (_stickedIndex >= 0 && static_cast<std::size_t>(_stickedIndex) < m_Ready.size())
        m_Ready[static_cast<std::size_t>(_stickedIndex)] = c;
}

void UIAnimationTypingTextWithSticking::OnPlay() {
    UIAnimationTypingText::OnPlay();
    // Makes the first threshold in OnUpdate 0, so the first change may come as soon as the factor
    // is above 0.
    _lastCharChangeFactor = -stickingCharChangePeriod;
    _stickedIndex = -1;
    _randomCharsSelection.clear();
    if (!_text)
        return;
    std::int32_t visible = 0;
    // Two passes are needed: the number of visible characters must be known before one can be
    // drawn evenly, and the second pass turns the drawn ordinal into a text index.
    IterateTextWithSkipping([&](char16_t, std::int32_t, std::int32_t) { ++visible; });
    if (visible == 0)
        return;
    const std::int32_t chosen = OndraEngine::Random::RangeInt(0, visible);
    IterateTextWithSkipping([&](char16_t, std::int32_t i, std::int32_t j) {
        if (j == chosen)
            _stickedIndex = i;
    });
    if (_stickedIndex < 0)
        return;
    _originalChar = m_Text[static_cast<std::size_t>(_stickedIndex)];
    // Repeated letters are kept, so frequent ones are drawn more often. If no other character
    // shares the class, the pool stays empty and nothing flickers.
    IterateTextWithSkipping([&](char16_t c, std::int32_t i, std::int32_t) {
        if (i != _stickedIndex && IsUpper(c) == IsUpper(_originalChar))
            _randomCharsSelection.push_back(c);
    });
}

void UIAnimationTypingTextWithSticking::OnUpdate(float f) {
    if (!m_Ready.empty() && _stickedIndex >= 1 &&
        static_cast<std::size_t>(_stickedIndex) < m_Ready.size() &&
        !_randomCharsSelection.empty()) {
        if (f < 1.0f) {
            // With a period of 0.1 the first threshold is 0. If the random step is 0.06, the
            // stored factor goes from -0.1 to -0.04 and the next change waits until the factor
            // passes 0.06. If the character is typed late, changes come on successive updates
            // until the threshold catches up.
            if (_lastCharChangeFactor + stickingCharChangePeriod < f) {
                _lastCharChangeFactor += OndraEngine::Random::Range(0.0f, stickingCharChangePeriod);
                SetStickedSymbol(
                    _randomCharsSelection[static_cast<std::size_t>(OndraEngine::Random::RangeInt(
                        0, static_cast<std::int32_t>(_randomCharsSelection.size())))]);
            }
        } else {
            // Needed because TypeUpTo does not rewrite typed characters. If the run jumps to its
            // end before this character is typed, the branch is skipped and the original is copied
            // from m_Text below.
            SetStickedSymbol(_originalChar);
        }
    }
    // A typing part of 0 or less types the whole text at once.
    UIAnimationTypingText::OnUpdate(typingPart > 0.0f ? f / typingPart : 1.0f);
}

FERROX_DESCRIBE(UIAnimationTypingTextWithSticking) {
    VORN_UIANIMATIONTYPINGTEXTWITHSTICKING_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, SetStickedSymbol);
}

// Counting

ferrox::Ref<UIAnimationCountText> UIAnimationCountText::Setup(float from_, float to_,
                                                              float delayBeforeStart_, float d,
                                                              EasingType e) {
    // Passing null also drops a formatter set by an earlier call.
    return Setup(from_, to_, delayBeforeStart_, d, e, nullptr);
}

ferrox::Ref<UIAnimationCountText>
UIAnimationCountText::Setup(float from_, float to_, float delayBeforeStart_, float d, EasingType e,
                            ferrox::Ref<CountFormatter> formatter_) {
    // Sets the timing fields directly instead of going through UIAnimation::Setup. round is left
    // as it was, so it has to be set separately.
    from = from_;
    to = to_;
    delayBeforeStart = delayBeforeStart_;
    delayAfterStart = 0.0f;
    duration = d;
    easingType = e;
    formatter = std::move(formatter_);
    return SelfRef(this);
}

void UIAnimationCountText::OnPlay() {
    _label = get_gameObject()->GetComponent<UILabel>();
    _labelLocalization = get_gameObject()->GetComponent<LabelLocalization>();
}

void UIAnimationCountText::OnUpdate(float f) {
    // From 10 to 20 at 0.25 this gives 12.5, which round turns into 13, since std::round takes
    // halves away from zero. The clamp keeps the number between from and to.
    float v = from + (to - from) * ClampTextProgress(f);
    // The field round hides the function of that name in this class, so the call must be written
    // std::round. A formatter receives the rounded value.
    if (round)
        v = std::round(v);
    ferrox::Ref<System::String> text;
    if (formatter)
        text = ferrox::Ref<CountFormatter>(formatter)->Invoke(v);
    else if (round)
        text = ferrox::NewString(std::to_string(static_cast<long long>(v)));
    else
        text = ferrox::NewString(ferrox::corlib::NumberToString<float>(v));
    // When a localization component is present the number goes through it and the label is not
    // written directly.
    if (IsAlive(_labelLocalization))
        _labelLocalization->set_nonLocalizedText(text);
    else if (IsAlive(_label))
        _label->set_text(text);
}

FERROX_DESCRIBE(UIAnimationCountText) {
    VORN_UIANIMATIONCOUNTTEXT_FIELDS(FERROX_RECORD_FIELD)
    using S = UIAnimationCountText;
    builder
        .Def<static_cast<ferrox::Ref<S> (S::*)(float, float, float, float, EasingType)>(&S::Setup)>(
            "Setup");
    builder.Def<static_cast<ferrox::Ref<S> (S::*)(
        float, float, float, float, EasingType, ferrox::Ref<CountFormatter>)>(&S::Setup)>("Setup");
}

// Outline

ferrox::Ref<UIAnimationLabelOutline> UIAnimationLabelOutline::Setup(OndraEngine::Vector2 to_,
                                                                    OndraEngine::Color effect,
                                                                    float delay, float d,
                                                                    EasingType e) {
    to = to_;
    effectColor = effect;
    UIAnimation::Setup(delay, d, e);
    return SelfRef(this);
}

void UIAnimationLabelOutline::OnPlay() {
    _label = get_gameObject()->GetComponent<UILabel>();
    if (!IsAlive(_label))
        return;
    // The state has to be read before the style is set to Outline, or OnStop would restore the
    // outline itself.
    _originalEffect = _label->get_effectStyle();
    _originalEffectColor = _label->get_effectColor();
    _originalEffectDistance = _label->get_effectDistance();
    _label->set_effectStyle(UILabelEffect::Outline);
}

void UIAnimationLabelOutline::OnUpdate(float f) {
    if (!IsAlive(_label))
        return;
    // The factor is not clamped here, so a value above 1 carries the distance past to.
    _label->set_effectDistance({(1.0f - f) * from.x + f * to.x, (1.0f - f) * from.y + f * to.y});
    _label->set_effectColor(effectColor);
}

void UIAnimationLabelOutline::OnStop() {
    if (!IsAlive(_label))
        return;
    _label->set_effectStyle(_originalEffect);
    _label->set_effectColor(_originalEffectColor);
    _label->set_effectDistance(_originalEffectDistance);
}

FERROX_DESCRIBE(UIAnimationLabelOutline) {
    VORN_UIANIMATIONLABELOUTLINE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
}

void RegisterTextPlayerClasses(ferrox::Image& image, const char* ns) {
    ferrox::RegisterClass<UIAnimationTypingText>(image, ns);
    ferrox::RegisterClass<UIAnimationTypingTextShuffle>(image, ns);
    ferrox::RegisterClass<UIAnimationTypingTextWithSticking>(image, ns);
    ferrox::RegisterClass<UIAnimationCountText>(image, ns);
    ferrox::RegisterClass<UIAnimationLabelOutline>(image, ns);
    // This tween is declared outside any namespace, so it is registered with an empty one instead
    // of ns.
    ferrox::RegisterClass<TweenLabelOutline>(image, "");
}

} // namespace Vorn::UIAnimation

// TweenLabelOutline

void TweenLabelOutline::Init() {
    // Set before the label test, so an object without a label is not searched again on each
    // update.
    _init = true;
    _label = get_gameObject()->GetComponent<UILabel>();
    if (!OndraEngine::IsAlive(_label))
        return;
    _label->set_effectColor(effectColor);
    _prevEffect = _label->get_effectStyle();
    _prevColor = _label->get_color();
    _label->set_effectStyle(UILabelEffect::Outline);
    if (hasLabelColor)
        _label->set_color(labelColor);
}

void TweenLabelOutline::OnUpdate(float factor, bool isFinished) {
    // Covers a run that starts without Begin, and one that starts again after a finish has cleared
    // _init.
    if (!_init)
        Init();
    if (OndraEngine::IsAlive(_label)) {
        const float f = std::clamp(factor, 0.0f, 1.0f);
        _label->set_effectDistance({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    if (isFinished) {
        if (OndraEngine::IsAlive(_label)) {
            _label->set_effectStyle(_prevEffect);
            if (hasLabelColor)
                _label->set_color(_prevColor);
        }
        // The next update or Begin then reads the label's style and colour afresh.
        _init = false;
    }
}

ferrox::Ref<TweenLabelOutline> TweenLabelOutline::Begin(OndraEngine::GameObject* go, float d,
                                                        OndraEngine::Vector2 to,
                                                        OndraEngine::Color effect, bool hasLabel,
                                                        OndraEngine::Color label) {
    // A tween already on the object is reused; its from is not changed here, so it keeps its last
    // value.
    ferrox::Ref<TweenLabelOutline> t = go->GetComponent<TweenLabelOutline>();
    if (!OndraEngine::IsAlive(t))
        t = go->AddComponent<TweenLabelOutline>();
    t->duration = d;
    t->set_tweenFactor(0.0f);
    t->PlayForward();
    t->to = {to.x, to.y, 0.0f};
    t->effectColor = effect;
    t->hasLabelColor = hasLabel;
    t->labelColor = label;
    t->_init = false;
    // Must follow the colour assignments, because Init applies them to the label at once.
    t->Init();
    // With no time to run, the final sample is requested directly and the component is disabled,
    // so IsRunning returns false afterwards.
    if (d <= 0.0f) {
        t->Sample(1.0f, true);
        t->set_enabled(false);
    }
    return t;
}

bool TweenLabelOutline::IsRunning(OndraEngine::GameObject* go) {
    ferrox::Ref<TweenLabelOutline> t = go->GetComponent<TweenLabelOutline>();
    return OndraEngine::IsAlive(t) && t->get_enabled();
}

FERROX_DESCRIBE(TweenLabelOutline) {
    VORN_TWEENLABELOUTLINE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Begin);
    FERROX_METHOD(builder, IsRunning);
    FERROX_METHOD(builder, Init);
}
