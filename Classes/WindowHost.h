// The desktop window host: the game in a window on the player's desktop (SDL2, an OpenGL ES
// context through EGL) with the headless host's controller, loop and quit path. The presented
// surface is scaled to fit the window and letterboxed; the mouse is turned into touches, the
// keyboard types into the focused text field, Escape runs the shell's back command; closing
// the window quits, losing the focus resigns the application's activity, a resize gives the
// game a new screen size of its first aspect, letterboxed in the window.
#pragma once

#include "Classes/HeadlessHost.h"

#include <memory>
#include <string>

// The factory the player program installs (SetHostWindowFactory).
std::unique_ptr<HostWindow> MakeDesktopHostWindow(const HostOptions& options, std::string& error);

// Where a screen of `screenWidth` x `screenHeight` pixels lies in a drawable of the given size:
// scaled to fit whole, centred (x, y from the drawable's top left).
struct LetterboxRect {
    float x = 0, y = 0, width = 0, height = 0;
    float scale = 1;
};
LetterboxRect FitLetterboxed(int screenWidth, int screenHeight, int drawableWidth,
                             int drawableHeight);
// The game's screen for a window's drawable: the largest of the game's aspect (`gameLong` to
// `gameShort`, its longer side to its shorter; either 0: the drawable's own) that the drawable
// holds, its sides turned to the orientation (landscape: the longer side across).
void ScreenForWindow(int drawableWidth, int drawableHeight, bool landscape, int gameLong,
                     int gameShort, int& screenWidth, int& screenHeight);
