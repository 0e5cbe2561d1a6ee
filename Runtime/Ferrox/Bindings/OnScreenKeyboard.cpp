#include "Ferrox/Bindings/OnScreenKeyboard.h"

#include "Ferrox/Bindings/ScriptPlatformServices.h"

namespace {
ScriptOnScreenKeyboard& Keyboard() {
    return ScriptOnScreenKeyboardSlot().Get();
}
} // namespace

void OnScreenKeyboard::Create(const std::string& text, int type, bool autocorrect, bool multi,
                              bool isSecure, bool isAlert, const std::string& placeholderText) {
    keyboardType = type;
    placeholder = placeholderText;
    autocorrection = autocorrect;
    multiline = multi;
    secure = isSecure;
    alert = isAlert;
    Keyboard().Show(keyboardType, autocorrection, multiline, secure, alert, text, placeholder);
}

void OnScreenKeyboard::Destroy() {
    std::string().swap(placeholder);
}

void OnScreenKeyboard::SetActive(bool on) const {
    if (on)
        Keyboard().Show(keyboardType, autocorrection, multiline, secure, alert, std::string(),
                        placeholder);
    else
        Keyboard().Hide();
}

bool OnScreenKeyboard::IsActive() const {
    return Keyboard().IsActive();
}

bool OnScreenKeyboard::IsDone() const {
    return Keyboard().IsDone();
}

bool OnScreenKeyboard::WasCanceled() const {
    return Keyboard().WasCanceled();
}

std::string OnScreenKeyboard::GetText() const {
    return Keyboard().GetText();
}

void OnScreenKeyboard::SetText(const std::string& text) const {
    Keyboard().SetText(text);
}

void OnScreenKeyboard::SetHideInput(bool hidden) {
    Keyboard().SetInputHidden(hidden);
}
