/*
 * Ties UI widgets to view-model values and commands: a click runs an action or a command, while a
 * slider or check box trades changes with a two-way value. Each of these bindings checks its
 * widget and model arguments, adds its listeners and, where there is state to show, pushes the
 * model's state to the widget once before it is returned. It keeps the event delegate it put in
 * the widget's list, and Dispose takes that same delegate out again. The text-input factories only
 * choose a pair of converters and leave the wiring to UIInputBinding.
 */
#include "UI/Framework/Views/Bindings/WidgetBindings.h"

#include "engine-api/Physics/Physics.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cmath>
#include <limits>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings {

using ViewModels::ValueChangedHandler;

// --- UIButtonBinding

FERROX_DESCRIBE(UIButtonBinding) {
    VORN_UIBUTTONBINDING_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    FERROX_METHOD(builder, Dispose, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, HandleClick);
}

// Only the button is checked here; the action is first used by HandleClick, at the first click.
ferrox::Ref<UIButtonBinding> UIButtonBinding::Create(ferrox::Ref<UIButton> button,
                                                     ferrox::Ref<System::Action<>> action) {
    if (!button)
        ferrox::RaiseNullReference();
    ferrox::Ref<UIButtonBinding> b = ferrox::New<UIButtonBinding>();
    b->_button = std::move(button);
    b->_onClickAction = std::move(action);
    // Kept in the binding because Dispose needs this very delegate to take it out of the click
    // list.
    b->_eventDelegate = EventDelegate::New(EventCallback::Create<&UIButtonBinding::HandleClick>(b));
    EventDelegate::Add(b->_button->OnClickList().Get(), b->_eventDelegate);
    return b;
}

void UIButtonBinding::HandleClick() {
    _onClickAction->Invoke();
}

void UIButtonBinding::Dispose() {
    // The delegate doubles as the "still wired" mark, so a second Dispose does nothing.
    if (!_eventDelegate)
        return;
    if (_button)
        EventDelegate::Remove(_button->OnClickList().Get(), _eventDelegate.Get());
    // The delegate targets this binding and the binding holds the delegate; dropping it ends that
    // cycle and marks the binding as disposed.
    _eventDelegate = nullptr;
}

// --- UIButtonToCommandBinding

FERROX_DESCRIBE(UIButtonToCommandBinding) {
    VORN_UIBUTTONTOCOMMANDBINDING_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    FERROX_METHOD(builder, Dispose, ferrox::kMethodVirtual);
}

// `command` is used as a plain pointer, so `object` must be what keeps it alive: the binding holds
// a reference to `object` only.
ferrox::Ref<UIButtonToCommandBinding>
UIButtonToCommandBinding::Make(ferrox::Ref<UIButton> button, ferrox::Ref<System::Object> object,
                               ViewModels::ICommand* command) {
    if (!button || !command)
        ferrox::RaiseNullReference();
    ferrox::Ref<UIButtonToCommandBinding> b = ferrox::New<UIButtonToCommandBinding>();
    b->_button = std::move(button);
    b->_command = std::move(object);
    b->m_Command = command;
    // Asked for once and kept, so UpdateButton and Dispose work on the same readable value. Null
    // is allowed and means that the command can be run at any time.
    b->m_CanExecute = command->get_CanExecute();
    b->_eventDelegate =
        EventDelegate::New(EventCallback::Create<&UIButtonToCommandBinding::Execute>(b));
    EventDelegate::Add(b->_button->OnClickList().Get(), b->_eventDelegate);
    if (b->m_CanExecute)
        b->m_CanExecute->add_onValueChanged(
            ValueChangedHandler::Create<&UIButtonToCommandBinding::UpdateButton>(b));
    // The signal reports only later changes, so the button's first enabled state is set by hand.
    b->UpdateButton();
    return b;
}

void UIButtonToCommandBinding::Execute() {
    // Holds the command object until its Execute returns, even if the call leads to this binding
    // being disposed and let go.
    ferrox::Ref<System::Object> keep = _command;
    m_Command->Execute();
}

// Enabled when there is no can-execute value, otherwise exactly when that value is true.
void UIButtonToCommandBinding::UpdateButton() {
    _button->set_isEnabled(!m_CanExecute || m_CanExecute->get_value());
}

void UIButtonToCommandBinding::Dispose() {
    if (!_eventDelegate)
        return;
    EventDelegate::Remove(_button->OnClickList().Get(), _eventDelegate.Get());
    // Cleared too: a click already running holds a copy of the list with this delegate in it.
    _eventDelegate->Clear();
    _eventDelegate = nullptr;
    // This is a new delegate, not the one Make added, so the removal relies on listeners being
    // matched by target and method. Both must stay the same in the two places.
    if (m_CanExecute)
        m_CanExecute->remove_onValueChanged(
            ValueChangedHandler::Create<&UIButtonToCommandBinding::UpdateButton>(
                ferrox::Ref<UIButtonToCommandBinding>(this)));
}

// --- IntegerUISliderBinding

FERROX_DESCRIBE(IntegerUISliderBinding) {
    VORN_INTEGERUISLIDERBINDING_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    FERROX_METHOD(builder, Dispose, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, GetSliderValue);
}

ferrox::Ref<IntegerUISliderBinding>
IntegerUISliderBinding::New(ferrox::Ref<UISlider> slider, BidirectionalRef<std::int32_t> value,
                            ViewModels::ReadableRef<std::int32_t> minValue,
                            ViewModels::ReadableRef<std::int32_t> maxValue) {
    // All four are needed: the handlers below read the slider, the value and both limits without
    // checking them again.
    if (!slider || !value || !minValue || !maxValue)
        ferrox::RaiseNullReference();
    ferrox::Ref<IntegerUISliderBinding> b = ferrox::New<IntegerUISliderBinding>();
    b->_slider = std::move(slider);
    b->_value = value.Object();
    b->_minValue = minValue.Object();
    b->_maxValue = maxValue.Object();
    b->m_Value = std::move(value);
    b->m_Min = std::move(minValue);
    b->m_Max = std::move(maxValue);
    b->_changedEventDelegate =
        EventDelegate::New(EventCallback::Create<&IntegerUISliderBinding::HandleSliderChanged>(b));
    EventDelegate::Add(b->_slider->OnChangeList().Get(), b->_changedEventDelegate);
    b->m_Value.Readable().add_onValueChanged(
        ValueChangedHandler::Create<&IntegerUISliderBinding::HandleValueChanged>(b));
    b->m_Min->add_onValueChanged(
        ValueChangedHandler::Create<&IntegerUISliderBinding::HandleMinMaxValueChanged>(b));
    b->m_Max->add_onValueChanged(
        ValueChangedHandler::Create<&IntegerUISliderBinding::HandleMinMaxValueChanged>(b));
    // Serves as the first push: it sets the step count and the collider, then ends in
    // HandleValueChanged, which places the slider.
    b->HandleMinMaxValueChanged();
    return b;
}

// Maps the slider's position, a fraction of the way from min to max, to the nearest integer. With
// min 10, max 20 and position 0.25 the exact value is 12.5, which gives 13. The difference of the
// limits is taken in 64 bits, since from the lowest to the highest 32-bit integer it is
// 4294967295.
std::int32_t IntegerUISliderBinding::GetSliderValue() {
    const std::int32_t min = m_Min->get_value();
    const std::int32_t max = m_Max->get_value();
    const float exact =
        static_cast<float>(min) +
        _slider->get_value() * static_cast<float>(static_cast<std::int64_t>(max) - min);
    // Halves away from zero; far outside the integer range the nearest end.
    const double rounded = std::round(static_cast<double>(exact));
    // Converting a double outside the integer range is undefined, so the ends are handled before
    // the cast. This can happen with valid limits: with min 0 and max 2147483647, float rounds the
    // range up to 2147483648, so position 1 lands one past the top.
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

void IntegerUISliderBinding::HandleSliderChanged() {
    m_Value->set_value(GetSliderValue());
}

// Moves the slider only if its position does not already read as the value. With limits 0 and 10,
// position 0.52 reads as 5, so a value of 5 leaves it there instead of pulling it to 0.5. This
// also stops a slider change that was just written to the value from coming back as another move.
void IntegerUISliderBinding::HandleValueChanged() {
    const std::int32_t value = m_Value->get_value();
    if (value == GetSliderValue())
        return;
    const std::int64_t min = m_Min->get_value();
    const std::int64_t range = static_cast<std::int64_t>(m_Max->get_value()) - min;
    // Value 13 between 10 and 20 gives 3 / 10 = 0.3. With equal or reversed limits there is no
    // range to divide by, and the slider goes to its full end.
    _slider->set_value(range >= 1 ? static_cast<float>(value - min) / static_cast<float>(range)
                                  : 1.0f);
}

void IntegerUISliderBinding::HandleMinMaxValueChanged() {
    const std::int64_t min = m_Min->get_value();
    const std::int64_t max = m_Max->get_value();
    // Both ends count, so limits 0 and 10 give 11 steps. The 64-bit sum cannot overflow; the clamp
    // then brings reversed limits such as 5 and 3 (-1 steps) to 0, and the full integer range down
    // to the largest 32-bit count.
    const std::int64_t steps = max - min + 1;
    _slider->numberOfSteps = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(steps, 0, std::numeric_limits<std::int32_t>::max()));
    // With a single possible value there is nothing to drag, so the collider is switched off, and
    // on again once the limits differ. The slider may have no live collider, and then this step is
    // skipped.
    if (auto collider = OndraEngine::As<OndraEngine::Collider>(_slider->get_collider().Get());
        OndraEngine::IsAlive(collider))
        collider->set_enabled(max != min);
    // Needed besides the call below: with equal limits any position reads as min, so
    // HandleValueChanged would return early for a value equal to min and leave the slider where it
    // was.
    if (max == min)
        _slider->set_value(1.0f);
    HandleValueChanged();
}

void IntegerUISliderBinding::Dispose() {
    // The listeners being removed refer to this binding; the local reference keeps it alive until
    // the last removal is done.
    ferrox::Ref<IntegerUISliderBinding> self(this);
    if (_changedEventDelegate) {
        EventDelegate::Remove(_slider->OnChangeList().Get(), _changedEventDelegate.Get());
        _changedEventDelegate = nullptr;
    }
    m_Value.Readable().remove_onValueChanged(
        ValueChangedHandler::Create<&IntegerUISliderBinding::HandleValueChanged>(self));
    m_Min->remove_onValueChanged(
        ValueChangedHandler::Create<&IntegerUISliderBinding::HandleMinMaxValueChanged>(self));
    m_Max->remove_onValueChanged(
        ValueChangedHandler::Create<&IntegerUISliderBinding::HandleMinMaxValueChanged>(self));
}

// --- UIToggleCheckBoxBinding

FERROX_DESCRIBE(UIToggleCheckBoxBinding) {
    VORN_UITOGGLECHECKBOXBINDING_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    builder.AddInterface(ferrox::ClassOf<IReadableBinding>());
    FERROX_METHOD(builder, Dispose, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, ForceRead, ferrox::kMethodVirtual);
}

ferrox::Ref<UIToggleCheckBoxBinding> UIToggleCheckBoxBinding::Create(BidirectionalRef<bool> value,
                                                                     ferrox::Ref<UIToggle> toggle) {
    if (!value || !toggle)
        ferrox::RaiseNullReference();
    ferrox::Ref<UIToggleCheckBoxBinding> b = ferrox::New<UIToggleCheckBoxBinding>();
    b->_value = value.Object();
    b->m_Value = std::move(value);
    b->_toggle = std::move(toggle);
    b->_eventDelegate =
        EventDelegate::New(EventCallback::Create<&UIToggleCheckBoxBinding::HandleToggleChange>(b));
    EventDelegate::Add(b->_toggle->OnChangeList().Get(), b->_eventDelegate);
    b->m_Value.Readable().add_onValueChanged(b->ValueHandler());
    // The value wins at the start: the toggle takes its state, whatever it showed before.
    b->HandleValueChanged();
    return b;
}

// Makes a new delegate at each call; Create adds one and Dispose removes another, which match by
// having the same target and method.
ferrox::Ref<ValueChangedHandler> UIToggleCheckBoxBinding::ValueHandler() {
    return ValueChangedHandler::Create<&UIToggleCheckBoxBinding::HandleValueChanged>(
        ferrox::Ref<UIToggleCheckBoxBinding>(this));
}

void UIToggleCheckBoxBinding::HandleValueChanged() {
    _toggle->set_value(m_Value->get_value());
}

void UIToggleCheckBoxBinding::HandleToggleChange() {
    m_Value->set_value(_toggle->get_value());
}

void UIToggleCheckBoxBinding::Dispose() {
    if (_eventDelegate)
        EventDelegate::Remove(_toggle->OnChangeList().Get(), _eventDelegate.Get());
    m_Value.Readable().remove_onValueChanged(ValueHandler());
    _eventDelegate = nullptr;
}

// --- the text-input factories

namespace UIInputBindings {
namespace {

// The characters Parse trims from both ends. The range from tab to carriage return takes in line
// feed, vertical tab and form feed as well.
bool IsSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00a0' || c == u'\u2028' ||
           c == u'\u2029' || c == u'\u3000' || (c >= u'\u2000' && c <= u'\u200a');
}

// A trimmed signed decimal integer in the 32-bit range, or nothing.
std::optional<std::int32_t> Parse(System::String* text) {
    if (!text)
        return std::nullopt;
    std::u16string_view s = text->View();
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    bool negative = false;
    // At most one sign, directly before the digits: "+7" gives 7, but "- 7" and "--7" give
    // nothing, because the loop below accepts digits only.
    if (!s.empty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s.remove_prefix(1);
    }
    // Reached for empty text, for blanks only and for a lone sign.
    if (s.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char16_t c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // The bound is one above the largest 32-bit integer, so that the digits of -2147483648 get
        // through. Testing after each digit also keeps the 64-bit value from overflowing, however
        // long the text is.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Without a minus sign 2147483648 passed the loop but does not fit, so it is refused here.
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

ferrox::Ref<System::String> Same(ferrox::Ref<System::String> text) {
    return text;
}

ferrox::Ref<System::String> IntegerText(std::int32_t value) {
    return ferrox::NewString(std::to_string(value));
}

std::int32_t IntegerOrZero(ferrox::Ref<System::String> text) {
    return ParseIntegerOrZero(text.Get());
}

std::optional<std::int32_t> OptionalInteger(ferrox::Ref<System::String> text) {
    return ParseOptionalInteger(text.Get());
}

// The default text comes first because the factory binds it as the delegate's fixed argument. It
// stands in for a missing value and may be null, in which case the result is null too.
ferrox::Ref<System::String> OptionalText(System::String* defaultText,
                                         std::optional<std::int32_t> value) {
    return value ? ferrox::NewString(std::to_string(*value))
                 : ferrox::Ref<System::String>(defaultText);
}

} // namespace

// Text that is no integer, or one out of range, reads as 0 and so cannot be told apart from a
// typed "0"; ParseOptionalInteger keeps the two apart.
std::int32_t ParseIntegerOrZero(System::String* text) {
    return Parse(text).value_or(0);
}

std::optional<std::int32_t> ParseOptionalInteger(System::String* text) {
    return Parse(text);
}

ferrox::Ref<UIInputBinding<ferrox::Ref<System::String>>>
Create(ferrox::Ref<UIInput> input, BidirectionalRef<ferrox::Ref<System::String>> value,
       UpdateEvent updateEvent) {
    using B = UIInputBinding<ferrox::Ref<System::String>>;
    // Text goes both ways unchanged: nothing is trimmed, and null stays null.
    return B::New(std::move(value), std::move(input), B::ToText::Static(&Same),
                  B::FromText::Static(&Same), updateEvent);
}

ferrox::Ref<UIInputBinding<std::int32_t>> Create(ferrox::Ref<UIInput> input,
                                                 BidirectionalRef<std::int32_t> value) {
    using B = UIInputBinding<std::int32_t>;
    // Offers no choice of update event: it is fixed to OnChange. Input that does not parse, such
    // as an emptied field, converts to 0.
    return B::New(std::move(value), std::move(input), B::ToText::Static(&IntegerText),
                  B::FromText::Static(&IntegerOrZero), UpdateEvent::OnChange);
}

ferrox::Ref<UIInputBinding<std::optional<std::int32_t>>>
Create(ferrox::Ref<UIInput> input, BidirectionalRef<std::optional<std::int32_t>> value,
       ferrox::Ref<System::String> defaultText, UpdateEvent updateEvent) {
    using B = UIInputBinding<std::optional<std::int32_t>>;
    // A default text that does not parse as an integer converts back to no value; one such as "0"
    // would convert to a number instead.
    return B::New(std::move(value), std::move(input), B::ToText::Bind(defaultText, &OptionalText),
                  B::FromText::Static(&OptionalInteger), updateEvent);
}

} // namespace UIInputBindings

// Adds the enum and the four non-generic binding classes to the image; the closed UIInputBinding
// forms used by the factories above are not among them.
void RegisterWidgetBindingClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<UpdateEvent>(image, kBindingsNamespace);
    ferrox::RegisterClass<UIButtonBinding>(image, kBindingsNamespace);
    ferrox::RegisterClass<UIButtonToCommandBinding>(image, kBindingsNamespace);
    ferrox::RegisterClass<IntegerUISliderBinding>(image, kBindingsNamespace);
    ferrox::RegisterClass<UIToggleCheckBoxBinding>(image, kBindingsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings
