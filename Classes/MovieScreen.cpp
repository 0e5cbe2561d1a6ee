#include "Classes/MovieScreen.h"

#include "Classes/ApplicationSeams.h"
#include "Classes/FullScreenMovie.h"
#include "Classes/Ondra/DisplayManager.h"
#include "Classes/Ondra/GlesHelper.h"

#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"

#include <algorithm>

namespace {

// The movie's program, quad and texture: names of the context they were made in; a later
// context (the device made again) gets its own.
struct MovieDrawing {
    GLuint program = 0, buffer = 0, texture = 0;
    GLint position = -1, texcoord = -1, sampler = -1;
    unsigned contextGeneration = 0;
};
MovieDrawing g_MovieDrawing;

bool EnsureMovieDrawing() {
    const unsigned generation = HeadlessEGLContext::Get().Generation();
    if (g_MovieDrawing.program != 0 && g_MovieDrawing.contextGeneration == generation)
        return true;
    g_MovieDrawing = MovieDrawing();
    // The decoder's frames are BGRA bytes, uploaded as RGBA: the swizzle puts them back.
    const GLuint program = LinkGlesProgram(
        "attribute vec2 p; attribute vec2 t; varying vec2 uv; void main() { uv = t; "
        "gl_Position = vec4(p, 0.0, 1.0); }",
        "precision mediump float; varying vec2 uv; uniform sampler2D s; "
        "void main() { gl_FragColor = texture2D(s, uv).bgra; }");
    if (program == 0)
        return false;
    g_MovieDrawing.program = program;
    g_MovieDrawing.contextGeneration = generation;
    g_MovieDrawing.position = gGL.glGetAttribLocation(program, "p");
    g_MovieDrawing.texcoord = gGL.glGetAttribLocation(program, "t");
    g_MovieDrawing.sampler = gGL.glGetUniformLocation(program, "s");
    gGL.glGenBuffers(1, &g_MovieDrawing.buffer);
    gGL.glGenTextures(1, &g_MovieDrawing.texture);
    gGL.glBindTexture(GL_TEXTURE_2D, g_MovieDrawing.texture);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void DrawMovieFrame(const Tarnwick::Platform::VideoFrame& frame, const MovieFrameRect& rect,
                    int width, int height) {
    if (!EnsureMovieDrawing())
        return;
    gGL.glActiveTexture(GL_TEXTURE0);
    gGL.glBindTexture(GL_TEXTURE_2D, g_MovieDrawing.texture);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frame.width, frame.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, frame.bgra.data());
    // The frame's rows run top to bottom: its first row (t = 0) goes at the rectangle's top.
    const float x0 = rect.x / float(width) * 2 - 1,
                x1 = (rect.x + rect.width) / float(width) * 2 - 1;
    const float y0 = rect.y / float(height) * 2 - 1,
                y1 = (rect.y + rect.height) / float(height) * 2 - 1;
    const float quad[] = {x0, y0, 0, 1, x1, y0, 1, 1, x0, y1, 0, 0, x1, y1, 1, 0};
    gGL.glUseProgram(g_MovieDrawing.program);
    gGL.glUniform1i(g_MovieDrawing.sampler, 0);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, g_MovieDrawing.buffer);
    gGL.glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    gGL.glEnableVertexAttribArray(GLuint(g_MovieDrawing.position));
    gGL.glEnableVertexAttribArray(GLuint(g_MovieDrawing.texcoord));
    gGL.glVertexAttribPointer(GLuint(g_MovieDrawing.position), 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    gGL.glVertexAttribPointer(GLuint(g_MovieDrawing.texcoord), 2, GL_FLOAT, GL_FALSE, 16,
                              reinterpret_cast<const void*>(8));
    gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gGL.glDisableVertexAttribArray(GLuint(g_MovieDrawing.position));
    gGL.glDisableVertexAttribArray(GLuint(g_MovieDrawing.texcoord));
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace

MovieFrameRect PlaceMovieFrame(int scalingMode, int movieWidth, int movieHeight, int width,
                               int height) {
    MovieFrameRect rect;
    if (movieWidth <= 0 || movieHeight <= 0 || width <= 0 || height <= 0)
        return rect;
    const float sx = float(width) / float(movieWidth), sy = float(height) / float(movieHeight);
    float scaleX = 1, scaleY = 1;
    switch (scalingMode) {
    case 0: // natural size
        break;
    case 2: // fill, keeping the aspect
        scaleX = scaleY = std::max(sx, sy);
        break;
    case 3: // stretch
        scaleX = sx;
        scaleY = sy;
        break;
    default: // fit, keeping the aspect
        scaleX = scaleY = std::min(sx, sy);
        break;
    }
    rect.width = float(movieWidth) * scaleX;
    rect.height = float(movieHeight) * scaleY;
    rect.x = (float(width) - rect.width) / 2;
    rect.y = (float(height) - rect.height) / 2;
    return rect;
}

void DrawMovieScreen(const Tarnwick::Platform::VideoFrame* frame, const float background[4],
                     int scalingMode, int width, int height) {
    if (width <= 0 || height <= 0 || gGL.glClear == nullptr)
        return;
    gGL.glViewport(0, 0, width, height);
    gGL.glDisable(GL_DEPTH_TEST);
    gGL.glDisable(GL_BLEND);
    gGL.glDisable(GL_CULL_FACE);
    gGL.glDisable(GL_SCISSOR_TEST);
    gGL.glDepthMask(GL_FALSE);
    gGL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gGL.glClearColor(background[0], background[1], background[2], background[3]);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    const bool whole = frame != nullptr && frame->width > 0 && frame->height > 0 &&
                       frame->bgra.size() >= size_t(frame->width) * size_t(frame->height) * 4;
    if (whole)
        DrawMovieFrame(*frame,
                       PlaceMovieFrame(scalingMode, frame->width, frame->height, width, height),
                       width, height);
    // The device's state shadow no longer matches what the drawing left bound.
    if (IsGfxDevice())
        GetGfxDevice().InvalidateState();
}

void DrawMovieScreenOnSurface(const OndraDisplaySurfaceGLES& surface,
                              const Tarnwick::Platform::VideoFrame* frame,
                              const float background[4], int scalingMode) {
    // The framebuffer the engine's frames go to, so that the present's resolve and scaled copy
    // carry the movie to the screen as they would a frame.
    const unsigned framebuffer = surface.msaaSamples > 1 && surface.msaaFB != 0 ? surface.msaaFB
                                 : surface.targetFB != 0                        ? surface.targetFB
                                                                                : surface.systemFB;
    if (framebuffer == 0 || gGL.glBindFramebuffer == nullptr)
        return;
    // What the device still holds for the framebuffers (a clear it has not issued yet) goes out
    // first, not over the movie.
    if (IsGfxDevice())
        GetGfxDevice().InvalidateState();
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    DrawMovieScreen(frame, background, scalingMode, surface.targetWidth, surface.targetHeight);
}

bool PresentMovieScreen() {
    DisplayManager* displays = ApplicationControllerSlot().Get().Displays();
    if (!IsMoviePresented() || displays == nullptr || !displays->HasMainSurface())
        return false;
    const MovieRequest& movie = CurrentMovie();
    DrawMovieScreenOnSurface(displays->MainSurface(), CurrentMovieFrame(), movie.background,
                             movie.scalingMode);
    displays->Present();
    return true;
}
