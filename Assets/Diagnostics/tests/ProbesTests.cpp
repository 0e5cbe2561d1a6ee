/*
 * Tests the profiler's text and length checks, and the descriptor scan against a table-driven
 * probe. The probe records which descriptors it was asked about, so the tests can see where the
 * scan stopped as well as what it returned.
 */
#include "Diagnostics/FileDescriptorDetector.h"
#include "Diagnostics/NativeProfiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace Vorn;
using namespace Vorn::NativeProfiler;

TEST(NativeProfiler, TextForms) {
    EXPECT_EQ(ProfilerValue(9.f, 1.f, 4.f, 2.5f).ToString(), "[1.00,2.50,4.00]");
    // Current and avg are longer than the 27 entries needed, min and max exactly as long, so both
    // accepted cases are covered in one call.
    std::vector<float> current(30), min(27), max(27), avg(28);
    for (int i = 0; i < 27; ++i) {
        current[i] = static_cast<float>(i);
        // Quarters are exact in binary and in two decimals, so the expected texts do not depend on
        // rounding.
        min[i] = static_cast<float>(i) / 4;
        max[i] = static_cast<float>(i) * 2;
        avg[i] = static_cast<float>(i);
    }
    current[29] = 1e9f; // extra entries are ignored
    ProfilerData data(current, min, max, avg);
    EXPECT_EQ(data[ValueName::NP_TRIS].current, 8.f);
    const std::string text = data.ToString();
    const std::string head = "{\"cpuPlayer\":[0.00,0.00,0.00],\"cpuOglesDrv\":[0.25,1.00,2.00],";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // Measure 25 gives min 25 / 4 = 6.25, avg 25 and max 50.
    EXPECT_NE(text.find("\"maxNamberOfCollections\":[6.25,25.00,50.00]"), std::string::npos);
    const std::string tail = ",\"collectionTotalDuration\":[6.50,26.00,52.00]}";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(ProfilerData::FieldName(ValueName::NP_CPU_WAISTS_GPU), std::string("cpuWaistsGpu"));

    std::vector<float> shortArray(26);
    EXPECT_THROW(ProfilerData(current, min, shortArray, avg), std::out_of_range);
    // The short array is the first argument here and the third above, so the check is seen to
    // cover more than one position.
    EXPECT_THROW(data.UpdateProfilerData(shortArray, min, max, avg), std::out_of_range);
    EXPECT_EQ(data[ValueName::NP_TRIS].current, 8.f); // unchanged
}

// Descriptors answered from a table: a path, closed (-1), failing (-2).
class TableProbe final : public FileDescriptorProbe {
public:
    int FileDescriptorDetector_MAXPATHLEN() override { return 16; }
    int FileDescriptorDetector_FD_SETSIZE() override { return 8; }
    int FileDescriptorDetector_GetPath(int fd, std::uint8_t* buffer, int size) override {
        // The detector adds 2 to the reported maximum of 16.
        EXPECT_EQ(size, 18);
        asked.push_back(fd);
        auto it = paths.find(fd);
        if (it == paths.end())
            return -1;
        if (it->second == "FAIL")
            return -2;
        // Copies the closing zero too, but the returned length leaves it out. Table paths may have
        // at most 17 characters, or the copy would overrun the 18-byte buffer.
        std::memcpy(buffer, it->second.c_str(), it->second.size() + 1);
        return static_cast<int>(it->second.size());
    }
    std::map<int, std::string> paths;
    std::vector<int> asked;
};

TEST(FileDescriptorDetector, ListsOpenDescriptorsInOrder) {
    TableProbe probe;
    // Descriptors 3 and 5 are absent and so read as closed: the scan passes over them, while the
    // failing 6 keeps 7 from being asked.
    probe.paths = {{0, "/dev/null"}, {1, "pipe:[7]"}, {2, ""},
                   {4, "/tmp/x"},    {6, "FAIL"},     {7, "/never"}};
    ScopedServiceInstall<FileDescriptorProbe> installed(FileDescriptorProbeSlot(), probe);
    EXPECT_EQ(FileDescriptorDetector::GetOpenedFiles(),
              (std::vector<std::string>{"/dev/null", "pipe:[7]", "", "/tmp/x"}));
    EXPECT_EQ(probe.asked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})); // 6 ends the scan

    // One accented letter in UTF-8 is two bytes above 127, and each becomes its own question mark.
    probe.paths = {{0, "\xC3\xA9"}};
    EXPECT_EQ(FileDescriptorDetector::GetOpenedFiles(), std::vector<std::string>{"??"});
}

TEST(FileDescriptorDetector, WithoutAProbeNothingIsListed) {
    EXPECT_TRUE(FileDescriptorDetector::GetOpenedFiles().empty());
}

} // namespace TARNWICK_TEST_UNIT
