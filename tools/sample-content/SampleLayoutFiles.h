#pragma once
// The screen layout files under tools/sample-content/layouts, built into the tool by its build
// (SampleLayoutFiles.cpp is generated from them at configure time).

#include <vector>

namespace sample_content {

struct SampleLayoutFile {
    const char* name; // the prefab path: the file's name without ".layout"
    const char* text;
};

const std::vector<SampleLayoutFile>& SampleLayoutFiles();

} // namespace sample_content
