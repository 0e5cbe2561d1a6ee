/*
 * Puts wrappers into the dispatch table that time draws, clears and blits, and writes one text
 * line for each. Installing copies the real table into a shared state before any entry is swapped,
 * and the wrappers forward through that copy. The wrappers for programs, framebuffers, viewport,
 * scissor and capabilities only record the values that the timed lines print. The state has no
 * lock, so GL calls must come from one thread at a time.
 */
#include "GfxDevice/GLES/GLESDrawProfile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ratio>
#include <string_view>

namespace {

// Tracked values follow only calls made through the wrappers: until the first glViewport a line
// prints vp=0,0,0,0, whatever the context's own starting viewport is.
struct ProfileState {
    std::FILE* file = nullptr;
    GLESDispatch real;
    long frame = 0;
    GLuint program = 0;
    GLint framebuffer = 0;
    GLint viewport[4] = {};
    GLint scissor[4] = {};
    bool scissorOn = false;
    bool blendOn = false;
    bool depthOn = false;
};

ProfileState& State() {
    static ProfileState state;
    return state;
}

using Clock = std::chrono::steady_clock;

// Runs one call between two waits and writes its line.
template <typename Call> void Timed(const char* kind, long count, Call&& call) {
    ProfileState& s = State();
    s.real.glFinish();
    const Clock::time_point start = Clock::now();
    call();
    s.real.glFinish();
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    // Written after the clock has stopped, so file output is not in the figure. A line reads, for
    // example, "2 draw prog=5 fb=0 vp=0,0,640,480 sc=off blend=0 depth=1 n=36 us=12.3".
    std::fprintf(s.file, "%ld %s prog=%u fb=%d vp=%d,%d,%d,%d sc=", s.frame, kind, s.program,
                 s.framebuffer, s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    if (s.scissorOn)
        std::fprintf(s.file, "%d,%d,%d,%d", s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
    else
        std::fputs("off", s.file);
    std::fprintf(s.file, " blend=%d depth=%d n=%ld us=%.1f\n", s.blendOn ? 1 : 0, s.depthOn ? 1 : 0,
                 count, micros);
}

void GL_APIENTRY ProfiledDrawArrays(GLenum mode, GLint first, GLsizei count) {
    Timed("draw", count, [&] { State().real.glDrawArrays(mode, first, count); });
}
void GL_APIENTRY ProfiledDrawElements(GLenum mode, GLsizei count, GLenum type,
                                      const void* indices) {
    Timed("draw", count, [&] { State().real.glDrawElements(mode, count, type, indices); });
}
void GL_APIENTRY ProfiledClear(GLbitfield mask) {
    // Here n is the mask, not a count: colour and depth (0x4000 | 0x100) print 16640.
    Timed("clear", long(mask), [&] { State().real.glClear(mask); });
}
void GL_APIENTRY ProfiledBlitFramebuffer(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0,
                                         GLint dy0, GLint dx1, GLint dy1, GLbitfield mask,
                                         GLenum filter) {
    // Here n is the destination area in pixels, with a sign: x from 100 to 0 over 50 rows prints
    // -5000.
    Timed("blit", long(dx1 - dx0) * long(dy1 - dy0), [&] {
        State().real.glBlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
    });
}
void GL_APIENTRY ProfiledUseProgram(GLuint program) {
    State().program = program;
    State().real.glUseProgram(program);
}
void GL_APIENTRY ProfiledBindFramebuffer(GLenum target, GLuint framebuffer) {
    State().real.glBindFramebuffer(target, framebuffer);
    // A bind for reading alone does not change where draws land, so it is not recorded.
    if (target != GL_READ_FRAMEBUFFER)
        State().framebuffer = GLint(framebuffer);
}
void GL_APIENTRY ProfiledViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    ProfileState& s = State();
    s.viewport[0] = x, s.viewport[1] = y, s.viewport[2] = width, s.viewport[3] = height;
    s.real.glViewport(x, y, width, height);
}
void GL_APIENTRY ProfiledScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    ProfileState& s = State();
    s.scissor[0] = x, s.scissor[1] = y, s.scissor[2] = width, s.scissor[3] = height;
    s.real.glScissor(x, y, width, height);
}
// Notes the three capabilities the lines show; others still reach the driver through the callers.
void Track(GLenum capability, bool on) {
    ProfileState& s = State();
    if (capability == GL_SCISSOR_TEST)
        s.scissorOn = on;
    else if (capability == GL_BLEND)
        s.blendOn = on;
    else if (capability == GL_DEPTH_TEST)
        s.depthOn = on;
}
void GL_APIENTRY ProfiledEnable(GLenum capability) {
    Track(capability, true);
    State().real.glEnable(capability);
}
void GL_APIENTRY ProfiledDisable(GLenum capability) {
    Track(capability, false);
    State().real.glDisable(capability);
}

} // namespace

void InstallGLESDrawProfile(GLESDispatch& table) {
    const char* path = std::getenv("ONDRA_GL_DRAW_PROFILE");
    if (path == nullptr || *path == '\0' || table.glFinish == nullptr)
        return;
    ProfileState& s = State();
    // The file stays open across loads; opening it again with "w" would erase the lines of an
    // earlier context.
    if (s.file == nullptr)
        s.file = std::string_view(path) == "stderr" ? stderr : std::fopen(path, "w");
    if (s.file == nullptr)
        return;
    // Must precede the swaps below: a later copy would hold the wrappers, which would then call
    // themselves without end.
    s.real = table;
    table.glDrawArrays = &ProfiledDrawArrays;
    table.glDrawElements = &ProfiledDrawElements;
    table.glClear = &ProfiledClear;
    // A missing blit stays null, so tests for the entry point still see that it is absent.
    if (table.glBlitFramebuffer != nullptr)
        table.glBlitFramebuffer = &ProfiledBlitFramebuffer;
    table.glUseProgram = &ProfiledUseProgram;
    table.glBindFramebuffer = &ProfiledBindFramebuffer;
    table.glViewport = &ProfiledViewport;
    table.glScissor = &ProfiledScissor;
    table.glEnable = &ProfiledEnable;
    table.glDisable = &ProfiledDisable;
}

void GLESDrawProfileEndFrame() {
    ProfileState& s = State();
    if (s.file == nullptr)
        return;
    std::fprintf(s.file, "%ld frame-end\n", s.frame);
    // Flushing here keeps the finished frames in the file if the process dies in a later one.
    std::fflush(s.file);
    ++s.frame;
}
