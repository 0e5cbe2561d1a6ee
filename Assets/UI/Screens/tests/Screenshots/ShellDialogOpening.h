// Dialogs as the player shows them: the shell opens a dialog through its dialog appearance
// factory, which slides the dialog's root up from the 2D root's centre to its place under the
// main bar and sizes the bounding widget to the room left there. A picture of a dialog is taken
// once that slide has ended.
#pragma once

#include <memory>
#include <string>

class GameObject;

namespace Screenshots {

// The frames the slide takes to come to rest: its two frames' wait, then the dialogs' tween
// duration (0.25 s) at the test clock's 0.02 s a frame, and a few to spare.
inline constexpr int kSlideFrames = 20;

// Whether the instance carries the shell's up-tweened dialog appearance.
bool SlidesIn(GameObject& dialog);

// Whether the game's state opens the sample prefab full-screen (over the whole screen, main bar
// included).
bool OpensFullscreen(const std::string& prefab);

// Opens the instance as a screen's state opens a dialog (the shell's own registrations, the main
// bar's top height), full-screen or under the bar; the slide runs over the next frames. What is
// returned keeps the registrations alive; null, with a failure recorded, when the opening raised.
std::shared_ptr<void> OpenAsTheShellDoes(GameObject& dialog, bool fullscreen);

} // namespace Screenshots
