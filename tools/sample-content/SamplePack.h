#pragma once
// The localization pack as the content layer reads it: one bundle of the catalogues' text
// assets and the pack's index bundle, whose one text asset (named after the pack's served file)
// is the index document listing that bundle with its size, SHA-256 and URL. The pack's hash is
// the SHA-256 of the index document, which names every bundle's hash in turn; its size is the
// bytes of all its files.
//
// Boots its own engine for the bundles: call it while no engine is running.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sample_content {

// The catalogues' bundle, served beside the index bundle.
inline constexpr const char* kLocalizationTextsBundle = "localization_texts.ondra3d";

struct PackText {
    std::string path; // "Localization/en.txt"
    std::string text;
};

struct WrittenPack {
    std::string hash;
    std::string indexDocument;
    std::vector<uint8_t> indexBundle;
    // URL (relative to the served folder) and bytes of each bundle, in index order.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> bundles;
    // Damaged: an index bundle of the same name whose bundle URL climbs out of the pack's folder
    // through an inner ".." ("bundles/../../<bundle>"; leading dots and slashes the readers
    // strip anyway).
    std::vector<uint8_t> climbingIndexBundle;
    std::int64_t Size() const;
};

// "<name>_<hash>.ondra3d": the index bundle's served name, as the pack loader asks for it.
std::string PackFileName(const std::string& name, const std::string& hash);

bool WritePack(const std::string& name, const std::vector<PackText>& texts, WrittenPack& pack,
               std::string& error);

} // namespace sample_content
