// The full-screen movie's picture: while a movie is presented the player is paused and draws
// nothing, so the application draws the movie's current frame over the main surface itself (as
// the platform's movie view would cover the game's view): the background colour, the frame
// placed by the movie's scaling mode, then the controls its control style shows, which take
// the movie's taps. Also the drawing of a video player's view.
#pragma once

#include "Media/MediaFile.h"

#include <cstdint>

// Where a movie of `movieWidth` x `movieHeight` goes on a `width` x `height` screen, in pixels
// from the bottom left: scaling mode 0 keeps its natural size (centred), 1 fits it whole keeping
// its aspect, 2 fills the screen keeping its aspect (cropped), 3 stretches it to the screen. An
// unknown mode fits it; an empty movie or screen gives an empty rectangle.
struct MovieFrameRect {
    float x = 0, y = 0, width = 0, height = 0;
};
MovieFrameRect PlaceMovieFrame(int scalingMode, int movieWidth, int movieHeight, int width,
                               int height);

// The controls a movie's control style shows over it, in pixels from the screen's top left:
// full-screen controls (style 2) are a bar across the top with a "Done" button at its left and
// the movie's position beside it; embedded controls (style 1) a bar near the bottom with the
// position and a "Skip" button at its right. Either button leaves the movie as the platform's
// done and leave-full-screen controls do. No controls (style 0): nothing shown.
struct MovieControlsLayout {
    bool shown = false;
    MovieFrameRect bar, leave, progress;
    const char* leaveLabel = "";
};
MovieControlsLayout LayoutMovieControls(int controlStyle, int width, int height);
// The presented movie's controls on the main surface (nothing shown without a movie).
MovieControlsLayout CurrentMovieControls();

// A touch of the presented movie ended at (x, y), pixels from the screen's top left: on the
// controls' button it leaves the movie; elsewhere it is a tap on the movie (which ends a movie
// played in the cancel-on-input mode). False when no movie is presented (the game takes it).
bool MovieScreenTouchEnded(float x, float y);

// Draws into the bound framebuffer of `width` x `height`: clears it to `background` (r, g, b, a
// from 0 to 1) and, given a frame, draws it placed by the scaling mode. Uses the current OpenGL ES
// context; the engine's graphics device is told its state changed.
// With `controls`, draws them over the frame, the position bar filled by `position` (0 to 1).
void DrawMovieScreen(const Tarnwick::Platform::VideoFrame* frame, const float background[4],
                     int scalingMode, int width, int height,
                     const MovieControlsLayout* controls = nullptr, float position = 0.0f);

// The same on a display surface, into the framebuffer its frames are drawn to (at its target
// size), ready for the surface's present.
struct OndraDisplaySurfaceGLES;
void DrawMovieScreenOnSurface(const OndraDisplaySurfaceGLES& surface,
                              const Tarnwick::Platform::VideoFrame* frame,
                              const float background[4], int scalingMode,
                              const MovieControlsLayout* controls = nullptr, float position = 0.0f);

// A video player's view at `rect` (pixels from the bottom left of the bound framebuffer of
// `width` x `height`): the player's frame due now, fitted in the rectangle keeping its aspect,
// over black. False when the view has no frame to show (nothing is drawn).
class VideoPlayerView;
bool DrawVideoPlayerView(VideoPlayerView& view, const MovieFrameRect& rect, int width, int height);

// The presented movie's current frame over the application's main surface, then presented; false
// when no movie is presented or there is no surface to draw on.
bool PresentMovieScreen();
