#include <gtest/gtest.h>

#include <string>

#include "Core/Memory/MemoryManager.h"
#include "Player/PlayerMemoryReport.h"

namespace {

// The lines of the report's "by label" section, as "name size".
std::string LabelSection(const std::string& report) {
    size_t start = report.find("  by label:\n");
    if (start == std::string::npos)
        return {};
    size_t end = report.find("  [ external ]", start);
    return report.substr(start, end - start);
}

} // namespace

TEST(PlayerMemoryReport, CountsLiveMemoryByLabelLargestFirst) {
    MemoryManagerThreadInitialize(); // the player sets the manager up at start-up
    EnableMemoryLabelCounting();     // as it does with "-memory-report"
    void* texture = MallocWithLabel(48u << 20, kMemTexture); // larger than any other label
    const std::string report = FormatMemoryReport("on demand");
    FreeWithLabel(texture, kMemTexture);

    EXPECT_EQ(report.rfind("Memory report (on demand): resident ", 0), 0u) << report;
    EXPECT_NE(report.find("[ ALLOC_GFX ]"), std::string::npos) << report;
    const std::string section = LabelSection(report);
    ASSERT_FALSE(section.empty()) << report;
    // The first line after the heading is the largest label.
    EXPECT_EQ(section.find("  by label:\n    Texture 48."), 0u) << section;
    EXPECT_NE(section.find(" in 1 blocks\n"), std::string::npos) << section;
    // Freed memory leaves its label.
    const std::string after = LabelSection(FormatMemoryReport("at exit"));
    EXPECT_EQ(after.find("    Texture 48."), std::string::npos) << after;
}
