// The catalogues a picture's variant installs, over the sample's own texts: every key the sample
// gives a text (the buttons' captions, the layouts' titles, the screens' keys) reads as that text
// unless the variant gives its own, so no picture shows a key the sample can name.
#pragma once

#include "Localization/testing/CatalogueDouble.h"
#include "SampleContent.h"

#include <map>
#include <memory>
#include <string>

inline std::shared_ptr<Vorn::Localization::Testing::MemoryStreamGetter> InstallScreenshotCatalogues(
    const std::map<std::string, Vorn::Localization::Testing::Catalogue>& catalogues,
    const std::string& locale = "en") {
    std::map<std::string, Vorn::Localization::Testing::Catalogue> merged = catalogues;
    Vorn::Localization::Testing::Catalogue& english = merged["en"];
    for (const sample_content::CatalogueKey& key : sample_content::SampleCatalogueKeys())
        english.emplace(std::make_pair(key.context, key.id), key.english);
    return Vorn::Localization::Testing::InstallCatalogues(merged, locale);
}
