/*
 * Runs the probe against real temporary files, first directly and then through the detector's
 * listing. Closing one file midway supplies the closed descriptor that both parts must recognise.
 */
#include "Diagnostics/FileDescriptorProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace TARNWICK_TEST_UNIT {

using namespace Tarnwick::Plugins;

TEST(FileDescriptorProbe, PathsOfOpenDescriptors) {
    ProcFileDescriptorProbe probe;
    char first[] = "/tmp/fd-probe-a-XXXXXX";
    char second[] = "/tmp/fd-probe-b-XXXXXX";
    const int a = ::mkstemp(first);
    const int b = ::mkstemp(second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    std::uint8_t buffer[1026] = {};
    EXPECT_EQ(probe.FileDescriptorDetector_GetPath(a, buffer, sizeof buffer),
              static_cast<int>(std::strlen(first)));
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), first);
    // A path cut to a small buffer still ends with a zero.
    std::uint8_t small[5] = {1, 1, 1, 1, 1};
    // Five bytes leave room for four characters of the path, and the return value is that cut
    // length.
    EXPECT_EQ(probe.FileDescriptorDetector_GetPath(a, small, sizeof small), 4);
    EXPECT_EQ(small[4], 0);

    ::close(b);
    EXPECT_EQ(probe.FileDescriptorDetector_GetPath(b, buffer, sizeof buffer), -1);
    // A negative number is never an open descriptor, so fcntl fails with EBADF and the answer is
    // the same as for a closed one.
    EXPECT_EQ(probe.FileDescriptorDetector_GetPath(-5, buffer, sizeof buffer), -1);

    // Listed in descriptor order, the closed one left out.
    char third[] = "/tmp/fd-probe-c-XXXXXX";
    // The system hands out the lowest free number, so this file may take over the one just closed.
    const int c = ::mkstemp(third);
    ASSERT_GE(c, 0);
    InstallFileDescriptorProbe();
    const std::vector<std::string> files = Vorn::FileDescriptorDetector::GetOpenedFiles();
    UninstallFileDescriptorProbe();
    EXPECT_EQ(std::count(files.begin(), files.end(), std::string(first)), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), std::string(second)), 0);
    const auto at = std::find(files.begin(), files.end(), std::string(first));
    const auto last = std::find(files.begin(), files.end(), std::string(third));
    ASSERT_NE(last, files.end());
    // The expected order is worked out from the actual numbers instead of being assumed.
    EXPECT_EQ(a < c, at < last);
    ::close(a);
    ::close(c);
    ::unlink(first);
    ::unlink(second);
    ::unlink(third);
}

} // namespace TARNWICK_TEST_UNIT
