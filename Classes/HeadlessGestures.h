// The headless host's finger steps beyond a tap at a pixel: a tap, drag or wheel turn on a drawn
// widget named by the end of its path (its place read from the widget kit's layout record of
// the frame it starts in), and the back key.
#pragma once

#include <string>

// What a step of these does, besides its state and frames.
struct HostGesture {
    // Not empty: the finger goes down on the centre of the drawn widget whose path ends so, read
    // from the layout record as the step starts.
    std::string widget;
    int dragX = 0, dragY = 0; // a drag's (or wheel's) way in pixels; none: a tap
    int stepPixels = 0;       // how far the finger moves a frame along a drag
    std::string key;          // not empty: the step presses this key ("Escape")
};

// A parsed step: its state, its frames and its gesture.
struct HostGestureStep {
    std::string state;
    int afterFrames = 1;
    HostGesture gesture;
};

// "STATE:#PATH[@FRAMES]" (a -tap on a widget), "STATE:#PATH:DX,DY[@FRAMES]" (-drag),
// "STATE:#PATH:NOTCHES[@FRAMES]" (-wheel), "STATE:KEY[@FRAMES]" (-key, KEY "Escape"): each fills
// `step` and answers what is wrong, or nothing.
std::string ParseWidgetTap(const char* given, HostGestureStep& step);
std::string ParseDrag(const char* given, HostGestureStep& step);
std::string ParseWheel(const char* given, HostGestureStep& step);
std::string ParseKey(const char* given, HostGestureStep& step);

// The centre, in pixels from the screen's top left, of the widget whose path is `end` or ends in
// "/" + `end` among `records` (UILayoutDump's): a button's rectangle before any other widget's,
// the one drawn last among several. False, with why in `error`, when none is drawn or its centre
// lies off the screen.
bool FindWidgetCentre(const std::string& records, const std::string& end, float& x, float& y,
                      std::string& error);

// The back key as the desktop window takes it: it cancels the device keyboard, else takes the
// focus from the focused text input, else closes the top dialog (a tap on its close button, or on
// the click blocker of a dialog that closes on any tap, as the tutorial's), else runs the back
// command. Answers what it did: "keyboard", "input", "dialog", "back" or "none".
const char* PressBackKey();
