// The full-screen movie's picture: while a movie is presented the player is paused and draws
// nothing, so the application draws the movie's current frame over the main surface itself (as
// the platform's movie view would cover the game's view): the background colour, then the frame
// placed by the movie's scaling mode.
#pragma once

#include "Media/MediaFile.h"

// Where a movie of `movieWidth` x `movieHeight` goes on a `width` x `height` screen, in pixels
// from the bottom left: scaling mode 0 keeps its natural size (centred), 1 fits it whole keeping
// its aspect, 2 fills the screen keeping its aspect (cropped), 3 stretches it to the screen. An
// unknown mode fits it; an empty movie or screen gives an empty rectangle.
struct MovieFrameRect {
    float x = 0, y = 0, width = 0, height = 0;
};
MovieFrameRect PlaceMovieFrame(int scalingMode, int movieWidth, int movieHeight, int width,
                               int height);

// Draws into the bound framebuffer of `width` x `height`: clears it to `background` (r, g, b, a
// from 0 to 1) and, given a frame, draws it placed by the scaling mode. Uses the current OpenGL ES
// context; the engine's graphics device is told its state changed.
void DrawMovieScreen(const Tarnwick::Platform::VideoFrame* frame, const float background[4],
                     int scalingMode, int width, int height);

// The same on a display surface, into the framebuffer its frames are drawn to (at its target
// size), ready for the surface's present.
struct OndraDisplaySurfaceGLES;
void DrawMovieScreenOnSurface(const OndraDisplaySurfaceGLES& surface,
                              const Tarnwick::Platform::VideoFrame* frame,
                              const float background[4], int scalingMode);

// The presented movie's current frame over the application's main surface, then presented; false
// when no movie is presented or there is no surface to draw on.
bool PresentMovieScreen();
