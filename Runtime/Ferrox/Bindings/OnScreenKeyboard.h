#pragma once
// The engine's record behind one script keyboard object (held in its native handle): the
// configuration it opened the keyboard with, so that it can open it again. The initial text is
// not kept. The keyboard itself is the process's one (ScriptOnScreenKeyboardSlot), so the
// queries report on it whichever record asks.

#include <string>

struct OnScreenKeyboard {
    int keyboardType = 0;
    std::string placeholder;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;

    // Fills the record and opens the keyboard with it and the initial text.
    void Create(const std::string& text, int type, bool autocorrect, bool multi, bool isSecure,
                bool isAlert, const std::string& placeholderText);
    // Releases the placeholder; a keyboard on screen stays on screen.
    void Destroy();
    // true: opens the keyboard again from the record with an empty text; false: hides it.
    void SetActive(bool on) const;
    bool IsActive() const;
    bool IsDone() const;
    bool WasCanceled() const;
    std::string GetText() const;
    void SetText(const std::string& text) const;
    static void SetHideInput(bool hidden);
};
