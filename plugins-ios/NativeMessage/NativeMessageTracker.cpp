/*
 * Shows alerts through the alert center and carries the pressed button back to the caller. Both
 * entry points first copy the C string array, so a refused array leaves the tracker as the
 * previous alert set it. The asynchronous path stores the dialog and callback in the shared
 * tracker, where ButtonPressed later looks them up. The waiting path clears the callback, shows
 * its alert without a delegate and takes the press itself.
 */
#include "plugins-ios/NativeMessage/NativeMessageTracker.h"

#include "Alerts/AlertCenter.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick::Plugins {

namespace {

// Gives nullopt for a refused array but an empty vector for an array without texts, so callers can
// treat the two differently. A null entry ends the list early: {"Yes", nullptr, "No"} with count 3
// gives one text.
std::optional<std::vector<std::string>> ButtonTexts(const char* const* buttons, int count,
                                                    const char* entry) {
    if (buttons == nullptr || count < 0) {
        std::fprintf(stderr, "%s: no button array (count %d)\n", entry, count);
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (int i = 0; i < count && buttons[i] != nullptr; ++i)
        texts.emplace_back(buttons[i]);
    return texts;
}

std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

// The tracker's alert-delegate method for a clicked button (main thread).
void ButtonPressed(int buttonIndex) {
    NativeMessageTracker& tracker = SharedNativeMessageTracker();
    // Stored before the callback runs, so the callback can already read it from the tracker.
    tracker.response = buttonIndex;
    // Null when the caller passed none or a later waiting alert cleared it; the press is then only
    // recorded.
    if (tracker.callback != nullptr)
        tracker.callback(buttonIndex, tracker.nDialog);
}

} // namespace

NativeMessageTracker& SharedNativeMessageTracker() {
    static NativeMessageTracker tracker;
    return tracker;
}

void NativeMessageShowAlert(Vorn::NativeMessagePlatform::Callback callback, int dialogId,
                            const char* title, const char* message, const char** buttons,
                            int count) {
    std::optional<std::vector<std::string>> texts =
        ButtonTexts(buttons, count, "NativeMessageShowAlert");
    if (!texts)
        return;
    NativeMessageTracker& tracker = SharedNativeMessageTracker();
    tracker.nDialog = dialogId;
    tracker.callback = callback;
    Platform::GetAlertCenter().Show(Text(title), Text(message), std::move(*texts), &ButtonPressed);
}

int NativeMessageShowAlertSync(const char* title, const char* message, const char** buttons,
                               int count) {
    std::optional<std::vector<std::string>> texts =
        ButtonTexts(buttons, count, "NativeMessageShowAlertSync");
    if (!texts)
        return -1;
    if (texts->empty()) {
        std::fprintf(stderr, "NativeMessageShowAlertSync: an alert without buttons never closes\n");
        return -1;
    }
    NativeMessageTracker& tracker = SharedNativeMessageTracker();
    tracker.nDialog = -1;
    tracker.callback = nullptr;
    Platform::AlertCenter& alerts = Platform::GetAlertCenter();
    // The press is taken here, not through the run loop: waiting must not run the player's
    // frame (or any other queued task) inside the script call that asked.
    const int id = alerts.Show(Text(title), Text(message), std::move(*texts), nullptr);
    tracker.response = alerts.WaitForPress(id);
    return tracker.response;
}

} // namespace Tarnwick::Plugins
