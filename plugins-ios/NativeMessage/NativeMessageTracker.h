// The native half of the alerts: the tracker every alert of this bridge reports to, and the
// two entry points, over the host's alert stand-in. The tracker keeps one dialog identifier and
// callback: the asynchronous alert shown last decides where any press of this bridge goes.
// A waiting alert blocks the main thread until its button is pressed and runs nothing
// meanwhile: the player loop is never entered from inside a script call.
#pragma once

#include "Platform/NativeMessage/NativeMessage.h"

namespace Tarnwick::Plugins {

struct NativeMessageTracker {
    Vorn::NativeMessagePlatform::Callback callback = nullptr;
    int nDialog = 0;
    int response = -1;
};

// The shared tracker (main thread).
NativeMessageTracker& SharedNativeMessageTracker();

void NativeMessageShowAlert(Vorn::NativeMessagePlatform::Callback callback, int dialogId,
                            const char* title, const char* message, const char** buttons,
                            int count);
// The pressed button's index; -1 (with an error on stderr) for a null button array, a negative
// count or no button at all.
int NativeMessageShowAlertSync(const char* title, const char* message, const char** buttons,
                               int count);

class HostNativeMessage final : public Vorn::NativeMessagePlatform {
public:
    void NativeMessageShowAlert(Callback callback, int dialogId, const char* title,
                                const char* message, const char** buttons, int count) override {
        Plugins::NativeMessageShowAlert(callback, dialogId, title, message, buttons, count);
    }
    int NativeMessageShowAlertSync(const char* title, const char* message, const char** buttons,
                                   int count) override {
        return Plugins::NativeMessageShowAlertSync(title, message, buttons, count);
    }
};

} // namespace Tarnwick::Plugins
