// sample-content [--damaged] OUTPUT: writes the sample content (the player's data folder,
// client.conf, catalogues, logging and localization configurations, localization pack, content
// asset map and manifest) into OUTPUT; --damaged adds the damaged copies under OUTPUT/damaged.
#include "SampleContent.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    sample_content::SampleContentOptions options;
    const bool damaged = argc == 3 && std::string(argv[1]) == "--damaged";
    // An output that looks like an option ("--help", "--damaged" alone) is a mistyped command
    // line, not a folder to create; "./-name" names such a folder.
    const bool optionAsOutput = argc >= 2 && argv[argc - 1][0] == '-';
    if ((argc != 2 && !damaged) || optionAsOutput) {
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
