#pragma once
// A debug profile of where the rasteriser's time goes, draw by draw.
//
// With ONDRA_GL_DRAW_PROFILE=<file> in the environment, the dispatch table's draw, clear and blit
// entries are wrapped when it is loaded: each waits for the work before it (glFinish), runs, and
// waits again, so the time between is that call's own rasterising on a software device. One line
// per call goes to the file with the state that decides its cost: frame, program, framebuffer,
// viewport, scissor box when on, blend on or off, depth test on or off, the element count and the
// microseconds. Frames are counted by GLESDrawProfileEndFrame. The file "stderr" writes to
// standard error, between the program's own lines.
//
// Waiting per call slows the frame down, and more so for what a frame drawn at once keeps in the
// rasteriser's tiles (the depth test costs about a third of a panel's time here, and next to
// nothing in a frame drawn at once): the figures say which calls cover the most pixels and how
// the passes of a frame compare, not what the frame costs (time the frame itself for that).

#include "GfxDevice/GLES/GLESDispatch.h"

// Wraps the table's entries when the profile is asked for (called by LoadGLESDispatch).
void InstallGLESDrawProfile(GLESDispatch& table);

// Ends a frame of the profile (nothing when it is off).
void GLESDrawProfileEndFrame();
