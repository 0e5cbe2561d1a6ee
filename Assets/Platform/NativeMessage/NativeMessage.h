// Vorn.NativeMessage: the platform's own modal alert (title, message, a row of buttons) from
// script code, without waiting (a handler hears the pressed button later, on the main thread)
// or waiting for the pressed button. Main thread only.
#pragma once

#include "seams/ServiceSlot.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vorn {

// The native entry points. Buttons: `count` UTF-8 texts followed by a null entry.
class NativeMessagePlatform {
public:
    using Callback = void (*)(int buttonIndex, int dialogId);
    virtual ~NativeMessagePlatform() = default;
    virtual void NativeMessageShowAlert(Callback callback, int dialogId, const char* title,
                                        const char* message, const char** buttons, int count) = 0;
    // The pressed button's index; -1 when no alert could be shown.
    virtual int NativeMessageShowAlertSync(const char* title, const char* message,
                                           const char** buttons, int count) = 0;
};

// No alerts on this platform: nothing is shown and nothing is ever pressed.
class NullNativeMessagePlatform final : public NativeMessagePlatform {
public:
    void NativeMessageShowAlert(Callback, int, const char*, const char*, const char**,
                                int) override {}
    int NativeMessageShowAlertSync(const char*, const char*, const char**, int) override {
        return -1;
    }
};

ServiceSlot<NativeMessagePlatform>& NativeMessagePlatformSlot();

class NativeMessage {
public:
    using Handler = std::function<void(int buttonIndex)>;

    static void ShowAlert(const std::string& title, const std::string& message, Handler handler,
                          const std::vector<std::string>& buttons);
    static int ShowAlertSync(const std::string& title, const std::string& message,
                             const std::vector<std::string>& buttons);
    static void ShowMessageBox(const std::string& message);
    static int ShowMessageBoxSync(const std::string& message);
    // Where the native side reports a pressed button.
    static void NativeMessageEventHandlerInternal(int buttonIndex, int dialogId);

    class Logger;

    // The identifier the next ShowAlert hands out (tests).
    static int NextDialogId() { return _nHandler + 1; }

private:
    static int _nHandler;
    static std::map<int, Handler> _eventHandlers;
};

} // namespace Vorn
