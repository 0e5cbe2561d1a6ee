// Shared fixture pieces of the native analytics tests: a fresh kit folder, a stepped clock,
// captured log lines, and records read back by Python's json module.
#pragma once

#include "CloudStream/CloudStream.h"
#include "Host/MainRunLoop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Tarnwick::Plugins::Tests {

inline std::filesystem::path FreshFolder(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("tarnwick-" + name + "-" + std::to_string(getpid()) + "-" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Lets the kit's worker and then the main run loop finish what is queued.
inline void Settle() {
    for (int i = 0; i < 4; ++i) {
        Platform::Cloud::WaitForWorkerIdle();
        Platform::GetMainRunLoop().RunPending();
    }
}

// Each record parsed by Python's json and written back with sorted keys, one line each.
inline std::vector<std::string> PythonRead(const std::vector<std::string>& records,
                                           const std::filesystem::path& folder) {
    const std::filesystem::path input = folder / "records.jsonl";
    {
        std::ofstream out(input, std::ios::binary);
        for (const auto& record : records)
            out << record << '\n';
    }
    const std::string command =
        "python3 -c 'import json,sys\nfor line in open(sys.argv[1], encoding=\"utf-8\"):\n"
        "    print(json.dumps(json.loads(line), sort_keys=True, separators=(\",\", \":\")))' " +
        input.string();
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    char buffer[8192];
    std::string line;
    while (fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
    }
    EXPECT_EQ(pclose(pipe), 0) << "python could not read the records";
    return lines;
}

} // namespace Tarnwick::Plugins::Tests
