// The dynamic buffer in its GL form (rings of stream buffers, taken when small dynamic data do
// not stay in client memory): chunks draw what was written, writes rotate through the ring,
// and a buffer's recorded size and memory record follow what GL holds.

#include "GLES20TestSupport.h"

#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/GLES20/VBOGLES20.h"

#include <cstring>
#include <memory>
#include <set>

namespace {

// The memory record of a GL buffer of the device's buffers.
int32_t RecordedBufferSize(unsigned name) {
    return GetExternalAllocationSize(0x20000000u | name);
}

GLint GLBufferSize(GLenum target, unsigned name) {
    GLint size = 0;
    gGL.glBindBuffer(target, name);
    gGL.glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    gGL.glBindBuffer(target, 0);
    return size;
}

class DynamicRingTest : public GLES20DeviceTest {
protected:
    void SetUp() override {
        GLES20DeviceTest::SetUp();
        m_Saved = gGraphicsCapsGLES;
        gGraphicsCapsGLES.smallDynamicDataInClientMemory = false;
        ring = std::make_unique<DynamicGLES2VBO>(*device);
        ASSERT_FALSE(ring->IsClientMode());
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity);
        device->SetWorldMatrix(identity);
    }
    void TearDown() override {
        ring.reset();
        gGraphicsCapsGLES = m_Saved;
        GLES20DeviceTest::TearDown();
    }

    std::unique_ptr<DynamicGLES2VBO> ring;

private:
    GraphicsCapabilitiesGLES m_Saved;
};

TEST_F(DynamicRingTest, ChunksDrawFromTheRing) {
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2);
    const struct {
        const char* name;
        int renderMode;
        uint32_t colour;
        std::array<int, 4> pixel;
    } cases[] = {
        {"indexed triangles", kDrawIndexedTriangles, 0xFF0000FFu, {255, 0, 0, 255}},
        {"quads", kDrawIndexedQuads, 0xFF00FF00u, {0, 255, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(ring->GetChunk(mask, 4, 6, c.renderMode, &vertices, &indices));
        const float corners[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        for (int v = 0; v < 4; ++v) {
            auto* out = static_cast<uint8_t*>(vertices) + v * 16;
            std::memcpy(out, corners[v], 12);
            std::memcpy(out + 12, &c.colour, 4);
        }
        uint32_t indexCount = 0;
        if (indices != nullptr) {
            const uint16_t two[6] = {0, 1, 2, 0, 2, 3};
            std::memcpy(indices, two, sizeof(two));
            indexCount = 6;
        }
        ring->ReleaseChunk(4, indexCount);
        ring->DrawChunk(channels);
        EXPECT_EQ(DisplayPixel(3, 12), c.pixel);
        EXPECT_EQ(DisplayPixel(12, 3), c.pixel);
    }
}

TEST_F(DynamicRingTest, WritesRotateAndSizesFollowGL) {
    const struct {
        bool respecify;
        size_t length;
        GLint expected; // bytes GL holds afterwards (and the memory record)
    } cases[] = {
        {false, 100, 8096},    // partial update of a small buffer
        {true, 100, 100},      // re-specified to the length
        {false, 20000, 32768}, // past twice the small size: a large buffer
        {false, 40000, 40000}, // past the large size: the large buffer grows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        gGraphicsCapsGLES.respecifyWholeBuffers = c.respecify;
        ring = std::make_unique<DynamicGLES2VBO>(*device);
        std::set<unsigned> names;
        for (int round = 0; round < 40; ++round) {
            void* out = ring->BeginDynamicData(false, c.length);
            ASSERT_NE(out, nullptr);
            std::memset(out, round, c.length);
            const unsigned name = ring->EndDynamicData(false);
            ASSERT_NE(name, 0u);
            names.insert(name);
            EXPECT_EQ(GLBufferSize(GL_ARRAY_BUFFER, name), c.expected);
            EXPECT_EQ(RecordedBufferSize(name), c.expected);
        }
        EXPECT_EQ(names.size(), 32u) << "every buffer of the ring is used in turn";
    }
    gGraphicsCapsGLES.respecifyWholeBuffers = false;
}

} // namespace
