// sample-content [--damaged] OUTPUT: writes the sample content (the player's data folder,
// client.conf, catalogues, logging and localization configurations, localization pack, content
// asset map and manifest) into OUTPUT; --damaged adds the damaged copies under OUTPUT/damaged.
#include "SampleContent.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    sample_content::SampleContentOptions options;
    const bool damaged = argc == 3 && std::string(argv[1]) == "--damaged";
    if (argc != 2 && !damaged) {
        std::fprintf(stderr, "usage: sample-content [--damaged] OUTPUT\n");
        return 2;
    }
    options.damagedCopies = damaged;
    std::string error;
    if (!sample_content::WriteSampleContent(argv[argc - 1], error, options)) {
        std::fprintf(stderr, "sample-content: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
