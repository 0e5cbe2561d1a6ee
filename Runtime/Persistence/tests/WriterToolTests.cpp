/*
 * Runs the command-line writer as a separate process, then checks its exit code and reads its
 * output back through SerializedFile. The tests exist only when the build defines
 * SERIALIZED_FILE_WRITER_TOOL as the tool's path.
 */
#include "TestSupport.h"

#include "Persistence/SerializedFile.h"

#include <cstdlib>
#include <sys/wait.h>

#ifdef SERIALIZED_FILE_WRITER_TOOL
namespace {
using WriterToolTest = PersistenceTest;

// Arguments pass through the shell as they stand, so paths must not contain spaces. A tool that
// did not exit normally gives -1, which no exit code can equal.
int RunTool(const std::string& arguments) {
    const std::string command =
        std::string(SERIALIZED_FILE_WRITER_TOOL) + " " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST_F(WriterToolTest, WritesAFileTheReaderReads) {
    TestAsset asset;
    FillSampleAsset(asset);
    WriteBytes("asset.bin", AssetBytes(asset));
    ASSERT_EQ(RunTool("-o " + DataPath("level0") + " --version 8 --object 3:28:" +
                      DataPath("asset.bin") + " --external sharedassets0.assets"),
              0);
    SerializedFile file;
    ASSERT_TRUE(file.OpenFromPath(DataPath("level0"), ResourceImageGroup(), 7168, 2, 0, 0));
    ASSERT_EQ(file.GetExternals().size(), 1u);
    EXPECT_EQ(file.GetExternals()[0].pathName, "sharedassets0.assets");
    Object* object = nullptr;
    // The id 3 is the first part of the --object argument above.
    file.LoadObject(3, 0, 0, true, nullptr, object);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<TestAsset*>(object)->m_Name, "agent");
    EXPECT_TRUE(log.empty());
}

TEST_F(WriterToolTest, RefusesBadArgumentsAndMissingInputs) {
    // Bad usage exits with 2; a malformed object entry or a file that cannot be read or written
    // exits with 1.
    EXPECT_EQ(RunTool(""), 2);
    EXPECT_EQ(RunTool("-o " + DataPath("x") + " --version 1"), 2);
    EXPECT_EQ(RunTool("-o " + DataPath("x") + " --object 1:28"), 1);
    EXPECT_EQ(RunTool("-o " + DataPath("x") + " --object 1:28:" + DataPath("missing")), 1);
    EXPECT_EQ(RunTool("-o " + DataPath("no/such/dir/x")), 1);
}
#endif
