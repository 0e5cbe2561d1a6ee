// sample-content OUTPUT: writes the sample content (the player's data folder, catalogues,
// localization configuration and pack, content asset map and manifest) into OUTPUT.
#include "SampleContent.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample-content OUTPUT\n");
        return 2;
    }
    std::string error;
    if (!sample_content::WriteSampleContent(argv[1], error)) {
        std::fprintf(stderr, "sample-content: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
