// Uniform-block bindings across programs: a program's set-up forgets the binding points the
// blocks of the previous program held, so only its own blocks are bound at the next commit.

#include "GLES20TestSupport.h"

#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GpuProgram.h"

#include <memory>
#include <vector>

namespace {

// Keeps blocks and their binding points the way the device's manager does; the buffer a
// commit leaves on a point is the last one in list order that claims it.
class BindingRecorder : public UniformBlockWriterGLES {
public:
    // A binding of -1 means the block holds no binding point; ClearBindings puts each block in
    // that state.
    struct Block {
        int nameID;
        int size;
        int binding;
    };
    // A block is identified by name and size together. Selecting a known one changes its binding
    // but keeps its index, so list order remains the order of first selection, which HolderOf
    // depends on.
    int SelectBlock(int nameID, int size, int binding) override {
        for (size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i].nameID == nameID && blocks[i].size == size) {
                blocks[i].binding = binding;
                return int(i);
            }
        blocks.push_back(Block{nameID, size, binding});
        return int(blocks.size()) - 1;
    }
    bool WriteBlock(int, int, const void*, int) override { return true; }
    void CommitBlocks() override {}
    void ClearBindings() override {
        ++clears;
        for (Block& block : blocks)
            block.binding = -1;
    }
    // The scan runs to the end instead of stopping at the first match, so of two blocks claiming a
    // point the later one wins. The result is -1 when no block claims it.
    int HolderOf(int point) const {
        int holder = -1;
        for (size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i].binding == point)
                holder = int(i);
        return holder;
    }

    std::vector<Block> blocks;
    int clears = 0;
};

constexpr int kStaleBlock = 0x1234;

const char kBlockProgram[] = R"(#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform Tint { vec4 tint; };
out lowp vec4 color;
void main() { color = tint; }
#endif
)";

class BlockBindingTest : public GLES20DeviceTest {
protected:
    void SetUp() override {
        GLES20DeviceTest::SetUp();
        SetUniformBlockWriterGLES(&recorder);
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so the global writer pointer has to be taken
        // back before the fixture and its recorder are destroyed.
        SetUniformBlockWriterGLES(nullptr);
        InvalidateGLProgramBinding();
        GLES20DeviceTest::TearDown();
    }
    // Another program's block on binding point 0, listed after every block selected so far.
    void ClaimPointZeroElsewhere() { recorder.SelectBlock(kStaleBlock, 64, 0); }
    // An index, not a binding point; -1 if ClaimPointZeroElsewhere has not run yet.
    int IndexOfStale() const {
        for (size_t i = 0; i < recorder.blocks.size(); ++i)
            if (recorder.blocks[i].nameID == kStaleBlock)
                return int(i);
        return -1;
    }

    BindingRecorder recorder;
};

TEST_F(BlockBindingTest, FixedFunctionProgramTakesBackItsBindingPoint) {
    gGraphicsCaps.hasUniformBuffers = true;
    FixedFunctionInputs inputs;
    inputs.vertexColor = true;
    FixedFunctionStateGLES key;
    BuildFixedFunctionState(inputs, key);
    FixedFunctionProgramGLES* program = GetFixedFunctionProgramGLES(key, 300);
    ASSERT_NE(program->program, 0u);
    ASSERT_FALSE(program->params.GetConstantBuffers().empty());

    ApplyFixedFunctionProgramGLES(*program);
    ASSERT_FALSE(recorder.blocks.empty());
    // The program's own block on point 0 is remembered by index, which stays valid because blocks
    // are only appended.
    const int transform = recorder.HolderOf(0);
    ASSERT_GE(transform, 0);
    ClaimPointZeroElsewhere();
    EXPECT_EQ(recorder.HolderOf(0), IndexOfStale());

    // The stale block sits later in the list, so selecting the program's block again would not be
    // enough: both would claim point 0 and HolderOf would still answer the stale one. Clearing
    // first leaves it at -1. Each of the two applies clears once, hence the count of 2.
    ApplyFixedFunctionProgramGLES(*program);
    EXPECT_EQ(recorder.clears, 2);
    EXPECT_EQ(recorder.HolderOf(0), transform);
    EXPECT_EQ(recorder.blocks[size_t(IndexOfStale())].binding, -1);
}

TEST_F(BlockBindingTest, GlslProgramTakesBackItsBindingPoint) {
    gGraphicsCaps.hasUniformBuffers = true;
    GpuProgramCreationOutput output;
    GlslGpuProgramGLES program(kBlockProgram, output);
    ASSERT_TRUE(program.IsSupported());
    ASSERT_NE(output.params, nullptr);
    ASSERT_EQ(output.params->GetConstantBuffers().size(), 1u);

    ApplyGlslProgram(program, *output.params, nullptr);
    const int tint = recorder.HolderOf(0);
    ASSERT_GE(tint, 0);
    ClaimPointZeroElsewhere();

    // The same sequence through the GLSL path, with one block, Tint. The second apply has to win
    // point 0 back from the later entry.
    ApplyGlslProgram(program, *output.params, nullptr);
    EXPECT_EQ(recorder.HolderOf(0), tint);
    EXPECT_EQ(recorder.blocks[size_t(IndexOfStale())].binding, -1);
}

TEST_F(BlockBindingTest, WithoutUniformBuffersNothingIsCleared) {
    gGraphicsCaps.hasUniformBuffers = false;
    FixedFunctionInputs inputs;
    FixedFunctionStateGLES key;
    BuildFixedFunctionState(inputs, key);
    FixedFunctionProgramGLES* program = GetFixedFunctionProgramGLES(key, 200);
    ASSERT_NE(program->program, 0u);
    // The recorder is still empty here, so the stale block gets index 0 and holds point 0. Without
    // uniform buffers the apply must leave that claim untouched.
    ClaimPointZeroElsewhere();
    ApplyFixedFunctionProgramGLES(*program);
    EXPECT_EQ(recorder.clears, 0);
    EXPECT_EQ(recorder.HolderOf(0), IndexOfStale());
}

} // namespace
