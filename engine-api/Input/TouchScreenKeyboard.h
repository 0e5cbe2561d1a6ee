// OndraEngine.TouchScreenKeyboard: a script handle on the process's one on-screen keyboard,
// opened with a type, the four switches, a text and a placeholder.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

enum class TouchScreenKeyboardType : std::int32_t {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
};
FERROX_ENUM(TouchScreenKeyboardType);

// The constructor's argument record, passed by reference to the native constructor.
struct TouchScreenKeyboard_InternalConstructorHelperArguments {
    std::uint32_t keyboardType;
    std::uint32_t autocorrection;
    std::uint32_t multiline;
    std::uint32_t secure;
    std::uint32_t alert;
};
FERROX_VALUE_TYPE(TouchScreenKeyboard_InternalConstructorHelperArguments);

class TouchScreenKeyboard : public System::Object {
    FERROX_CLASS(TouchScreenKeyboard, System::Object)
public:
#define ONDRA_TOUCH_SCREEN_KEYBOARD_FIELDS(F) F(void*, m_Ptr, ::ferrox::kFieldPrivate)
    ONDRA_TOUCH_SCREEN_KEYBOARD_FIELDS(FERROX_DECLARE_FIELD)

    TouchScreenKeyboard() = default;
    // The finaliser frees the native record; the keyboard stays as it is.
    ~TouchScreenKeyboard() override;

    // Opens the keyboard at once.
    void Ctor(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
              bool multiline, bool secure, bool alert, System::String* textPlaceholder);
    static ferrox::Ref<TouchScreenKeyboard> Open(System::String* text,
                                                 TouchScreenKeyboardType keyboardType,
                                                 bool autocorrection, bool multiline, bool secure,
                                                 bool alert, System::String* textPlaceholder);
    static ferrox::Ref<TouchScreenKeyboard> Open(System::String* text,
                                                 TouchScreenKeyboardType keyboardType,
                                                 bool autocorrection, bool multiline, bool secure);
    static ferrox::Ref<TouchScreenKeyboard> Open(System::String* text,
                                                 TouchScreenKeyboardType keyboardType,
                                                 bool autocorrection, bool multiline);
    void Destroy();
    // True on the touch platforms (iPhone, Android, WP8, BB10, Tizen).
    static bool get_isSupported();
    ferrox::StringRef get_text();
    void set_text(System::String* value);
    static void set_hideInput(bool value);
    bool get_active();
    void set_active(bool value);
    bool get_done();
    bool get_wasCanceled();
};

} // namespace OndraEngine
