// The per-call rasteriser profile: wrapped only when asked for, one line per clear with the
// state that decides its cost, and frame ends.

#include "GLESTestSupport.h"

#include "GfxDevice/GLES/GLESDrawProfile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using GLESDrawProfileTest = GLESTest;

// Checks that LoadGLESDispatch wraps glClear only when ONDRA_GL_DRAW_PROFILE is set, and what the
// wrapped table writes. The variable matters while the table is loaded, so the test loads once
// without it, sets it, loads again and unsets it at once. Two clears, the second with a scissor,
// each followed by GLESDrawProfileEndFrame, give the four lines read back.
TEST_F(GLESDrawProfileTest, WritesEachClearWithItsStateAndTheFrameEnds) {
    ::unsetenv("ONDRA_GL_DRAW_PROFILE");
    LoadGLESDispatch(gGL, Real().loader);
    EXPECT_EQ(gGL.glClear, Real().glClear) << "wrapped without being asked";

    char path[] = "/tmp/gles-draw-profile-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ::setenv("ONDRA_GL_DRAW_PROFILE", path, 1);
    LoadGLESDispatch(gGL, Real().loader);
    ::unsetenv("ONDRA_GL_DRAW_PROFILE");
    EXPECT_NE(gGL.glClear, Real().glClear);

    GLuint color = 0, framebuffer = 0;
    gGL.glGenRenderbuffers(1, &color);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, color);
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, 8, 8);
    gGL.glGenFramebuffers(1, &framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    gGL.glViewport(0, 0, 8, 8);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    GLESDrawProfileEndFrame();
    gGL.glEnable(GL_SCISSOR_TEST);
    gGL.glScissor(1, 2, 3, 4);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    gGL.glDisable(GL_SCISSOR_TEST);
    GLESDrawProfileEndFrame();
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gGL.glDeleteFramebuffers(1, &framebuffer);
    gGL.glDeleteRenderbuffers(1, &color);

    // The profiling table is still installed here, so the lines must have reached the file without
    // any closing step.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path);
    const std::string fb = "fb=" + std::to_string(framebuffer);
    std::istringstream lines(text.str());
    std::string line;
    std::vector<std::string> seen;
    while (std::getline(lines, line))
        seen.push_back(line);
    ASSERT_EQ(seen.size(), 4u) << text.str();
    // The frame numbers restart with each process, not with each table: compare from the
    // first field on.
    const auto rest = [](const std::string& l) { return l.substr(l.find(' ') + 1); };
    // rfind with position 0 tests for a prefix. The comparison stops at "us=" because the time
    // after it changes from run to run.
    EXPECT_EQ(rest(seen[0]).rfind("clear prog=0 " + fb + " vp=0,0,8,8 sc=off blend=0 depth=0 n=" +
                                      std::to_string(GL_COLOR_BUFFER_BIT) + " us=",
                                  0),
              0u)
        << seen[0];
    EXPECT_EQ(rest(seen[1]), "frame-end");
    EXPECT_EQ(rest(seen[2]).rfind("clear prog=0 " + fb + " vp=0,0,8,8 sc=1,2,3,4 ", 0), 0u)
        << seen[2];
    EXPECT_EQ(rest(seen[3]), "frame-end");
    // stol stops at the space and so reads just the frame number: if the first frame end is 7, the
    // second must be 8.
    EXPECT_EQ(std::stol(seen[3]), std::stol(seen[1]) + 1);
}

} // namespace
