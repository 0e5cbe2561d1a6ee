/*
 * Draws a movie picture, its background and its controls straight through GL, outside the graphics
 * device, and answers touches while a movie is presented. PresentMovieScreen gathers the current
 * movie, its frame and its position, and passes them through DrawMovieScreenOnSurface to
 * DrawMovieScreen before presenting. Touches and drawing take their rectangles from the same
 * layout, so the button reacts where it is seen. Control rectangles count from the top left,
 * picture rectangles from GL's bottom left. Because GL state is changed behind the device's back,
 * the device is told to invalidate its state after the drawing.
 */
#include "Classes/MovieScreen.h"

#include "Classes/ApplicationSeams.h"
#include "Classes/FullScreenMovie.h"
#include "Classes/Ondra/DisplayManager.h"
#include "Classes/Ondra/GlesHelper.h"
#include "Classes/VideoPlayer.h"

#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The movie's program, quad and texture: names of the context they were made in; a later
// context (the device made again) gets its own.
struct MovieDrawing {
    GLuint program = 0, buffer = 0, texture = 0;
    GLint position = -1, texcoord = -1, sampler = -1;
    unsigned contextGeneration = 0;
};
MovieDrawing g_MovieDrawing;

// Makes the GL objects on first use and again when the context generation changes. Must be called
// with the context current.
bool EnsureMovieDrawing() {
    const unsigned generation = HeadlessEGLContext::Get().Generation();
    if (g_MovieDrawing.program != 0 && g_MovieDrawing.contextGeneration == generation)
        return true;
    // The old names are dropped without being deleted: they belong to an earlier context, and in
    // the new one the same numbers could name other objects.
    g_MovieDrawing = MovieDrawing();
    // The decoder's frames are BGRA bytes, uploaded as RGBA: the swizzle puts them back.
    const GLuint program = LinkGlesProgram(
        "attribute vec2 p; attribute vec2 t; varying vec2 uv; void main() { uv = t; "
        "gl_Position = vec4(p, 0.0, 1.0); }",
        "precision mediump float; varying vec2 uv; uniform sampler2D s; "
        "void main() { gl_FragColor = texture2D(s, uv).bgra; }");
    // The program stays 0 after a failed link, so the next frame tries again and no picture is
    // drawn meanwhile.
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
    // Clamping keeps linear filtering at the picture's border from blending in the opposite edge;
    // in GLES 2 it is also required for textures whose sides are not powers of two.
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// Uploads the frame and draws it as one quad. The frame must hold width * height * 4 bytes, which
// both callers check first, as the upload reads that many.
void DrawMovieFrame(const Tarnwick::Platform::VideoFrame& frame, const MovieFrameRect& rect,
                    int width, int height) {
    if (!EnsureMovieDrawing())
        return;
    gGL.glActiveTexture(GL_TEXTURE0);
    gGL.glBindTexture(GL_TEXTURE_2D, g_MovieDrawing.texture);
    // Rows are packed without padding. An alignment of 8 left from elsewhere would skip 4 bytes
    // after each row of odd width.
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The texture storage is specified anew for each draw, so a frame may differ in size from the
    // one before.
    gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frame.width, frame.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, frame.bgra.data());
    // The frame's rows run top to bottom: its first row (t = 0) goes at the rectangle's top.
    const float x0 = rect.x / float(width) * 2 - 1,
                x1 = (rect.x + rect.width) / float(width) * 2 - 1;
    // Pixels become clip coordinates from -1 to 1, with rect.y measured from the bottom: y 270 on
    // a height of 1080 gives -0.5.
    const float y0 = rect.y / float(height) * 2 - 1,
                y1 = (rect.y + rect.height) / float(height) * 2 - 1;
    // Four vertices of x, y, s, t in strip order: bottom left, bottom right, top left, top right.
    // Each takes 16 bytes, with the texture coordinates 8 bytes in, as the attribute pointers
    // below state.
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

// The controls' letters, five columns by seven rows, a row a byte (bit 4 the left column).
struct ControlGlyph {
    char letter;
    uint8_t rows[7];
};
// Holds just the letters of the two labels, "Done" and "Skip". A new label needs its letters added
// here, or they show as gaps.
constexpr ControlGlyph kControlGlyphs[] = {
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}},
    {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'k', {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}},
    {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}},
    {'p', {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}},
};

// A filled rectangle given from the screen's top left, on a framebuffer `height` high.
void FillTopLeftRect(float x, float y, float w, float h, int height, float r, float g, float b) {
    // The edges are rounded, not the size, so neighbouring rectangles meet without a gap or
    // overlap: x 10.4 with width 3 ends at 13, where one starting at 13.4 begins.
    const int x0 = int(std::lround(x)), y0 = int(std::lround(y));
    const int x1 = int(std::lround(x + w)), y1 = int(std::lround(y + h));
    if (x1 <= x0 || y1 <= y0)
        return;
    // The scissor box counts from the bottom, hence the flip: rows 0 to 72 on a height of 720
    // start at 648. The clear fills just this box, so the caller must have the scissor test
    // enabled; without it the whole framebuffer would take the colour.
    gGL.glScissor(x0, height - y1, x1 - x0, y1 - y0);
    gGL.glClearColor(r, g, b, 1.0f);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
}

// Centres the text in the button, drawing each lit dot of a letter as a small white square.
void DrawControlLabel(const char* text, const MovieFrameRect& button, int height) {
    const int letters = int(std::strlen(text));
    if (letters == 0)
        return;
    // A dot's side is a whole number of pixels, so all dots come out equal. A button 50 high gives
    // 27.5 / 7, floored to 3; the minimum of 1 keeps tiny buttons from losing their text.
    const float cell = std::max(1.0f, std::floor(button.height * 0.55f / 7.0f));
    // Each letter takes five columns and one of space, less the space after the last: "Done" is 23
    // dots, or 69 pixels at 3 a dot.
    const float textWidth = float(letters * 6 - 1) * cell;
    const float left = button.x + (button.width - textWidth) / 2;
    const float top = button.y + (button.height - 7 * cell) / 2;
    for (int n = 0; n < letters; ++n) {
        const ControlGlyph* glyph = nullptr;
        for (const ControlGlyph& g : kControlGlyphs)
            if (g.letter == text[n])
                glyph = &g;
        // An unknown letter draws nothing but keeps its place, because the position comes from n.
        if (glyph == nullptr)
            continue;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (glyph->rows[row] & (0x10 >> column))
                    FillTopLeftRect(left + float(n * 6 + column) * cell, top + float(row) * cell,
                                    cell, cell, height, 1.0f, 1.0f, 1.0f);
    }
}

// Paints back to front, since each fill covers what lies beneath: bar, track, played part, button,
// label.
void DrawMovieControls(const MovieControlsLayout& controls, float position, int height) {
    if (!controls.shown)
        return;
    gGL.glEnable(GL_SCISSOR_TEST);
    constexpr float kBar = 32.0f / 255, kTrack = 96.0f / 255, kPlayed = 224.0f / 255,
                    kButton = 80.0f / 255;
    const MovieFrameRect& bar = controls.bar;
    FillTopLeftRect(bar.x, bar.y, bar.width, bar.height, height, kBar, kBar, kBar);
    const MovieFrameRect& track = controls.progress;
    FillTopLeftRect(track.x, track.y, track.width, track.height, height, kTrack, kTrack, kTrack);
    // NaN would pass through clamp unchanged and make the rounding to pixels meaningless, so a
    // position that is not finite counts as the start.
    const float played = std::isfinite(position) ? std::clamp(position, 0.0f, 1.0f) : 0.0f;
    FillTopLeftRect(track.x, track.y, track.width * played, track.height, height, kPlayed, kPlayed,
                    kPlayed);
    const MovieFrameRect& leave = controls.leave;
    FillTopLeftRect(leave.x, leave.y, leave.width, leave.height, height, kButton, kButton, kButton);
    DrawControlLabel(controls.leaveLabel, leave, height);
    gGL.glDisable(GL_SCISSOR_TEST);
}

// The right and lower edges are outside, so a point on an edge shared by two rectangles belongs to
// one of them.
bool Inside(const MovieFrameRect& rect, float x, float y) {
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

} // namespace

// Lays out the controls in target pixels from the top left. Style 2 puts a full-width bar at the
// top with the button on the left; style 1 puts an inset bar near the bottom with the button on
// the right. Other styles, or an empty target, return the layout untouched.
MovieControlsLayout LayoutMovieControls(int controlStyle, int width, int height) {
    MovieControlsLayout layout;
    if ((controlStyle != 1 && controlStyle != 2) || width <= 0 || height <= 0)
        return layout;
    layout.shown = true;
    const float w = float(width), h = float(height);
    // Sizes follow the shorter side, so turning the screen keeps them. For 1280 by 720 the bar is
    // 72, the button 130 by 50 and the inset 11; a shorter side of 200 would give 20 and is raised
    // to 24.
    const float bar = std::max(24.0f, std::round(std::min(w, h) * 0.1f));
    const float buttonWidth = std::round(bar * 1.8f), buttonHeight = std::round(bar * 0.7f);
    const float inset = std::round((bar - buttonHeight) / 2);
    if (controlStyle == 2) {
        layout.bar = {0, 0, w, bar};
        layout.leave = {inset, inset, buttonWidth, buttonHeight};
        // The track takes what the button leaves: at 1280 by 720 it starts at 11 + 130 + 36 = 177
        // and is 1280 - 36 - 177 = 1067 wide. On a narrow target the width stops at 0 and the
        // track is not drawn.
        const float from = layout.leave.x + buttonWidth + bar * 0.5f;
        layout.progress = {from, std::round(bar * 0.45f), std::max(0.0f, w - bar * 0.5f - from),
                           std::max(2.0f, std::round(bar * 0.1f))};
        layout.leaveLabel = "Done";
    } else {
        const float margin = std::round(bar * 0.5f);
        layout.bar = {margin, h - margin - bar, std::max(0.0f, w - 2 * margin), bar};
        // At 1280 by 720 the bar is at 36, 612 and 1208 wide, so the button starts at 36 + 1208 -
        // 11 - 130 = 1103. It is placed first because the track ends short of it.
        layout.leave = {layout.bar.x + layout.bar.width - inset - buttonWidth, layout.bar.y + inset,
                        buttonWidth, buttonHeight};
        const float from = layout.bar.x + bar * 0.4f;
        layout.progress = {from, layout.bar.y + std::round(bar * 0.45f),
                           std::max(0.0f, layout.leave.x - bar * 0.4f - from),
                           std::max(2.0f, std::round(bar * 0.1f))};
        layout.leaveLabel = "Skip";
    }
    return layout;
}

// Computed afresh from the main surface's target size on each call, so a resized target needs no
// update here. Without a movie or a main surface the result is a default layout.
MovieControlsLayout CurrentMovieControls() {
    DisplayManager* displays = ApplicationControllerSlot().Get().Displays();
    if (!IsMoviePresented() || displays == nullptr || !displays->HasMainSurface())
        return {};
    return LayoutMovieControls(CurrentMovie().controlStyle, displays->MainSurface().targetWidth,
                               displays->MainSurface().targetHeight);
}

// Takes x and y in target pixels from the top left, like the layout. Returns true for any touch
// while a movie is presented, even one that misses the button, so the caller can keep it from what
// lies behind.
bool MovieScreenTouchEnded(float x, float y) {
    if (!IsMoviePresented())
        return false;
    const MovieControlsLayout controls = CurrentMovieControls();
    if (controls.shown && Inside(controls.leave, x, y))
        MoviePlaybackDidFinish(); // the user left the movie
    else
        MovieScreenTapped();
    return true;
}

// Scales the movie by the mode and centres it in the area. A 1920 by 1080 movie on 1024 by 768
// fits at 1024 by 576 with y 96; filling makes it about 1365 by 768 with x about -171, and GL
// clips the overhang. An empty movie or area returns the default rectangle.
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

// Draws into whichever framebuffer is bound. A null or incomplete frame leaves the plain
// background, and null controls are skipped.
void DrawMovieScreen(const Tarnwick::Platform::VideoFrame* frame, const float background[4],
                     int scalingMode, int width, int height, const MovieControlsLayout* controls,
                     float position) {
    if (width <= 0 || height <= 0 || gGL.glClear == nullptr)
        return;
    // Engine drawing may have left any of this state set. A scissor or colour mask would limit
    // even the clear, and depth, blending or culling could hide or alter the quad.
    gGL.glViewport(0, 0, width, height);
    gGL.glDisable(GL_DEPTH_TEST);
    gGL.glDisable(GL_BLEND);
    gGL.glDisable(GL_CULL_FACE);
    gGL.glDisable(GL_SCISSOR_TEST);
    gGL.glDepthMask(GL_FALSE);
    gGL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gGL.glClearColor(background[0], background[1], background[2], background[3]);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    // The sizes are widened before multiplying, so the byte count is not computed in int. A buffer
    // shorter than that would be read past its end by the upload.
    const bool whole = frame != nullptr && frame->width > 0 && frame->height > 0 &&
                       frame->bgra.size() >= size_t(frame->width) * size_t(frame->height) * 4;
    if (whole)
        DrawMovieFrame(*frame,
                       PlaceMovieFrame(scalingMode, frame->width, frame->height, width, height),
                       width, height);
    if (controls != nullptr)
        DrawMovieControls(*controls, position, height);
    // The device's state shadow no longer matches what the drawing left bound.
    if (IsGfxDevice())
        GetGfxDevice().InvalidateState();
}

void DrawMovieScreenOnSurface(const OndraDisplaySurfaceGLES& surface,
                              const Tarnwick::Platform::VideoFrame* frame,
                              const float background[4], int scalingMode,
                              const MovieControlsLayout* controls, float position) {
    // The framebuffer the engine's frames go to, so that the present's resolve and scaled copy
    // carry the movie to the screen as they would a frame.
    const unsigned framebuffer = surface.msaaSamples > 1 && surface.msaaFB != 0 ? surface.msaaFB
                                 : surface.targetFB != 0                        ? surface.targetFB
                                                                                : surface.systemFB;
    // Without a framebuffer to draw into, or before the GL functions are loaded, nothing is drawn.
    if (framebuffer == 0 || gGL.glBindFramebuffer == nullptr)
        return;
    // What the device still holds for the framebuffers (a clear it has not issued yet) goes out
    // first, not over the movie.
    if (IsGfxDevice())
        GetGfxDevice().InvalidateState();
    // Bound after the invalidation above, which may itself issue GL work and so needs the device's
    // own binding still in place.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    DrawMovieScreen(frame, background, scalingMode, surface.targetWidth, surface.targetHeight,
                    controls, position);
}

// Returns false, with nothing presented, when there is no movie or no main surface, which lets the
// caller go on with its own frame.
bool PresentMovieScreen() {
    DisplayManager* displays = ApplicationControllerSlot().Get().Displays();
    if (!IsMoviePresented() || displays == nullptr || !displays->HasMainSurface())
        return false;
    const MovieRequest& movie = CurrentMovie();
    const MovieControlsLayout controls = CurrentMovieControls();
    const double duration = CurrentMovieDuration();
    // A duration of zero or less, as before the length is known, shows no progress instead of
    // dividing by it; 30 seconds of 120 give 0.25.
    const float position = duration > 0 ? float(CurrentMovieTime() / duration) : 0.0f;
    DrawMovieScreenOnSurface(displays->MainSurface(), CurrentMovieFrame(), movie.background,
                             movie.scalingMode, &controls, position);
    displays->Present();
    return true;
}

// Draws a player view's current frame inside rect, given in pixels from the bottom left, into the
// framebuffer already bound. All checks come before the first GL call, so a false return leaves
// the GL state as it was.
bool DrawVideoPlayerView(VideoPlayerView& view, const MovieFrameRect& rect, int width, int height) {
    const Tarnwick::Platform::VideoFrame* frame = view.CurrentFrame();
    const bool whole = frame != nullptr && frame->width > 0 && frame->height > 0 &&
                       frame->bgra.size() >= size_t(frame->width) * size_t(frame->height) * 4;
    if (!whole || width <= 0 || height <= 0 || rect.width <= 0 || rect.height <= 0 ||
        gGL.glClear == nullptr)
        return false;
    gGL.glViewport(0, 0, width, height);
    gGL.glDisable(GL_DEPTH_TEST);
    gGL.glDisable(GL_BLEND);
    gGL.glDisable(GL_CULL_FACE);
    gGL.glDepthMask(GL_FALSE);
    gGL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The view's own area: black where the picture does not cover it.
    gGL.glEnable(GL_SCISSOR_TEST);
    // Limits the clear to the view, so what is already drawn around it stays.
    gGL.glScissor(GLint(std::lround(rect.x)), GLint(std::lround(rect.y)),
                  GLsizei(std::lround(rect.width)), GLsizei(std::lround(rect.height)));
    gGL.glClearColor(0, 0, 0, 1);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    gGL.glDisable(GL_SCISSOR_TEST);
    // Mode 1 takes the default branch of PlaceMovieFrame, the fit, so the picture stays within the
    // view and needs no scissor.
    MovieFrameRect placed =
        PlaceMovieFrame(1, frame->width, frame->height, int(std::lround(rect.width)),
                        int(std::lround(rect.height)));
    // The placement is relative to the view and is moved to its corner here. A 640 by 360 frame in
    // a 400 by 400 view at 100, 50 becomes 400 by 225 at 0, 87.5, then lands at 100, 137.5.
    placed.x += rect.x;
    placed.y += rect.y;
    DrawMovieFrame(*frame, placed, width, height);
    if (IsGfxDevice())
        GetGfxDevice().InvalidateState();
    return true;
}
