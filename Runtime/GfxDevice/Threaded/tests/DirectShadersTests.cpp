// A pass applied through a client that is not writing commands (an unthreaded client, or a
// threaded one holding the thread ownership) reaches the OpenGL ES 2.0 device on Mesa's
// software GLES with the channel assignment of its vertex program.

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/Threaded/GfxDeviceClient.h"
#include "GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Shaders/Glazework/Pass.h"
#include "Shaders/Glazework/Program.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Position and the first texture coordinates feed the program.
constexpr const char* kTexturedProgram =
    "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord0;\n"
    "uniform mat4 glstate_matrix_mvp;\nvarying vec2 uv;\nvoid main() { uv = "
    "_glesMultiTexCoord0.xy; gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nvarying vec2 uv;\nvoid main() { gl_FragColor = vec4(uv, 0.0, 1.0); "
    "}\n#endif\n";

// Runs the same pass through two kinds of client that both call the real device directly, and
// looks at that device's state right after ApplyPass, without stepping a worker in between.
TEST(ClientDirectShadersTest, APassHandsTheRealDeviceItsVertexProgramsChannels) {
    ASSERT_TRUE(HeadlessEGLContext::Get().Create(2, false))
        << HeadlessEGLContext::Get().LastError();
    BuiltinShaderParams::Initialize();
    SetGfxDeviceCreator(kGfxRendererGLES20, &CreateGfxDeviceGLES20);
    struct Case {
        const char* name;
        uint32_t flags;
    };
    const Case cases[] = {
        {"unthreaded client", 0u},
        {"threaded client holding the ownership",
         uint32_t(kGfxClientThreaded | kGfxClientNoThread)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capabilities are global and this loop changes them, so each case starts again from
        // the defaults.
        gGraphicsCaps.ResetToDefaults();
        EngineLogCapture quiet;
        GfxDevice* device = CreateClientGfxDevice(kGfxRendererGLES20, c.flags, 0, nullptr, true);
        auto* client = dynamic_cast<GfxDeviceClient*>(device);
        ASSERT_NE(client, nullptr);
        // ApplyPass takes no device argument; it reaches the client through this global.
        SetGfxDevice(client);
        gGraphicsCaps.hasProgramBinaryCache = false;
        if (client->IsThreaded())
            client->AcquireThreadOwnership();
        // The precondition of the whole test. A client that was still writing commands would put
        // the pass into its ring, and the real device's state below would not have changed yet.
        ASSERT_FALSE(client->IsSerializing());
        auto* real = dynamic_cast<GfxDeviceGLES20*>(client->GetRealDevice());
        ASSERT_NE(real, nullptr);
        HeadlessDisplayGLES20 display;
        ASSERT_TRUE(display.Create(16, 16, true));
        {
            // The inner block makes the pass and the sheet go out of scope before the display is
            // destroyed and the client deleted.
            ShaderErrors errors;
            auto* variant = new Glazework::SubProgram(kTexturedProgram, errors);
            ASSERT_NE(variant->GetGpuProgram(), nullptr);
            const ChannelAssigns expected = variant->GetChannels();
            // Makes sure that the program reads both inputs, so the comparison at the end is not
            // between two empty assignments.
            ASSERT_EQ(expected.GetSourceForTarget(1), kShaderChannelVertex);
            ASSERT_EQ(expected.GetSourceForTarget(5), kShaderChannelTexCoord0);
            auto* program = new Glazework::Program(1, Glazework::kProgramVertex);
            program->AddSubProgram(variant, ShaderKeywordSet());
            Glazework::Pass pass(Glazework::kPassNormal);
            pass.state.SetProgram(Glazework::kProgramVertex, program);
            // Gives up the test's own reference. The pass's state keeps the program alive, and
            // with it the variant that the checks below still use.
            program->Release();
            PropertySheet sheet;
            // Compares addresses: the result must be the variant's own channel object, not an
            // equal one. The device's state is compared by value instead.
            EXPECT_EQ(pass.ApplyPass(0, sheet), &variant->GetChannels());
            EXPECT_EQ(real->State().program, variant->GetGpuProgram());
            EXPECT_TRUE(real->State().channels == expected);
        }
        display.Destroy();
        if (client->IsThreaded()) {
            client->ReleaseThreadOwnership();
            // This client has no worker thread, so commands still in the ring run only when the
            // test runs them. That has to happen after the ownership is given back and before the
            // client is deleted.
            client->GetWorker()->RunPendingCommands();
        }
        // The global is cleared before the delete, so it never points to a destroyed client.
        SetGfxDevice(nullptr);
        delete client;
        SetRealGfxDevice(nullptr);
        PropertySheet::ReleaseGlobal();
    }
    SetGfxDeviceCreator(kGfxRendererGLES20, nullptr);
    gGraphicsCaps.ResetToDefaults();
}

} // namespace
