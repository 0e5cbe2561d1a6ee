#pragma once
// The sample content, written from declarations by the project's own writers: the player's
// data folder (the start objects, the data-folder writer's lit scene and plain level, every
// global manager), the
// client configuration, the localization catalogues ("en" and the bracketing pseudo-locale
// "qps"), the localization configuration, the localization pack (an index bundle and a bundle
// of the catalogues' text assets, see SamplePack.h), the content asset map declaring that pack with
// its size and hash, and a manifest of every file.
//
// Layout under the output folder:
//   Data/...                                   the player's working folder: "mainData" (the
//                                              global managers, level 0's start objects),
//                                              "level0" and "level1" (levels 1 and 2),
//                                              "sharedassets0.assets" with the text resources
//                                              "reference", "contentAssetsMap",
//                                              "Conf/logging", "Conf/localization" and
//                                              "Localization/<locale>", "local_build_tag",
//                                              "profanity.en" and "profanityRules.en", and the
//                                              prefab resources (SamplePrefabs.h,
//                                              SampleLayout.h) and the sound data
//                                              (SampleSound.h, SampleSoundEffects.h,
//                                              SampleAudioClips.h)
//   resources/reference.xml                    the entity catalogue (document of tables)
//   served/reference.lzh                       the same in its LZ4 block container
//   resources/Conf/logging.xml                 the "Conf/logging" text resource
//   Data/Assets/Configs/Resources/client.conf  the offline client configuration
//   served/client.conf                         the same document, served
//   resources/Conf/localization.xml            the "Conf/localization" text resource
//   resources/Localization/<locale>.txt        the built-in catalogues
//   served/localization_pack_<hash>.ondra3d    the pack the content map declares: its index
//                                              bundle
//   served/localization_texts.ondra3d          the pack's bundle of the catalogues
//   served/clientAssetsMap.xml                 the client asset map (the localization, gate and
//                                              background sets), under its cache name
//   served/contentAssetsMap.xml                the content asset map, under its cache name
//   served/dlc/{client,content}/sample-1/assetsMap.xml
//                                              the same two maps where the online start fetches
//                                              them (kClientDlcPath, kContentDlcPath)
//   damaged/...                                on request: damaged copies for readers' tests
//   manifest.txt                               path, size, sha256 per file (tab-separated),
//                                              sorted by path
//
// Boots its own engine for the data folder: call it while no engine is running.

#include <cstdint>
#include <string>
#include <vector>

namespace sample_content {

// One catalogue key with its English text; "{0}", "{1}"... are placeholders every locale keeps.
struct CatalogueKey {
    std::string context; // empty: none
    std::string id;
    std::string english;
};

// The build settings' levels: level 0 (in "mainData": the start objects), level 1 (file
// "level0": the lit sample scene) and level 2 (file "level1": plain game objects, the level
// the level-loading measurements read).
inline constexpr const char* kSampleLevels[] = {
    "Assets/Scenes/Main.scene", "Assets/Scenes/Sample.scene", "Assets/Scenes/Battle.scene"};

// The context of the entity catalogue's texts.
inline constexpr const char* kReferenceContext = "Reference";

// The keys the sample's catalogues hold, in catalogue order: the screens' keys, then every text
// key the entity catalogue names, in context kReferenceContext.
const std::vector<CatalogueKey>& SampleCatalogueKeys();

// The extracted comment ("#. key words") of a catalogue entry whose text is only its key's words
// (an entity catalogue key the sample gives no name): the layout check flags such a text on screen.
inline constexpr const char* kKeyWordsComment = "key words";
bool IsKeyWordsText(const CatalogueKey& key);

// The pseudo-locale's text of an English text: bracketed, placeholders untouched.
std::string PseudoText(const std::string& english);

inline constexpr const char* kPseudoLocale = "qps";
inline constexpr const char* kLocalizationPackName = "localization_pack";
inline constexpr const char* kLocalizationFolder = "Localization";
inline constexpr const char* kLocalizationSet = "localization";
// The sets the downloading dialog fetches: the packs the first screens need ("dlc_gate_fue":
// the sample pack) and the rest, fetched in the background ("dlc_background_fue": the sample
// has no further pack, so it names the catalogues' pack, which the start-up has fetched by then).
inline constexpr const char* kGateSet = "dlc_gate_fue";
inline constexpr const char* kBackgroundSet = "dlc_background_fue";

// The DLC folders under served/ the backend's A/B-test answer would name as "clientDlcPath"
// and "contentDlcPath" (their last part is the version every backend command carries); the
// online start fetches "<folder>/assetsMap.xml" from each.
inline constexpr const char* kClientDlcPath = "dlc/client/sample-1";
inline constexpr const char* kContentDlcPath = "dlc/content/sample-1";
inline constexpr const char* kDlcAssetsMapName = "assetsMap.xml";

// The client asset map: the sets kLocalizationSet, kGateSet and kBackgroundSet naming the packs
// the content map declares.
std::string ClientAssetsMapText();
// The built-in copy of the content map the offline start reads: the content map with the
// start-up's download sets (kGateSet, kBackgroundSet) declared empty, since offline nothing is
// downloaded.
std::string OfflineContentAssetsMap(const std::string& contentMap);

// The catalogue of a locale ("en" or kPseudoLocale) in the PO form.
std::string CatalogueText(const std::string& locale);

// The text resource "local_build_tag" holds this tag (and a line feed).
inline constexpr const char* kLocalBuildTag = "sample-local";
// The text resource "Credits" the player settings read.
inline constexpr const char* kCreditsText = "Tarnwick\nMade by the Tarnwick team.\n";
// The profanity filter's resources "profanity.en" ("word;suffix" lines) and
// "profanityRules.en" ("expression;replacement" lines): sample words only.
std::string ProfanityWordsText();
std::string ProfanityRulesText();

// The "Conf/logging" document: console handler on, no log file, no capture.
std::string LoggingConfigText();

// client.conf: every section and every switch (maintenance and services OFF), placeholder
// identifiers, addresses on 127.0.0.1 or ".invalid" names.
std::string ClientConfText();

// Lower-case hexadecimal SHA-256 of the bytes.
std::string Sha256Hex(const std::vector<uint8_t>& bytes);

// "path<TAB>size<TAB>sha256" lines of every file under the folder (manifest.txt left out), sorted
// by path, paths relative to the folder with '/' separators.
bool BuildManifest(const std::string& folder, std::string& manifest, std::string& error);

// A name made of '/'-separated parts, none empty, "." or "..", without backslashes or control
// characters, not starting or ending with '/'.
bool IsPlainRelativeName(const std::string& name);

// Damaged copies for the readers' tests, written under OUTPUT/damaged/ on request, with
// "damage.txt" listing each (name, tab, what is damaged).
inline constexpr const char* kDamagedFolder = "damaged";
struct DamagedCopy {
    std::string name;
    std::string bytes;
    std::string damage;
};
// From the pack's index bundle, its hash and client.conf: the truncated pack, the content map with
// a wrong hash, the content map with a "../" folder, client.conf without "Status", the
// pseudo-locale with unfitting placeholders, and "damage.txt". Empty when an input lacks what
// a damage needs.
// With the climbing index bundle, also that bundle (a bundle URL climbing out through "..").
std::vector<DamagedCopy> DamagedCopies(const std::string& pack, const std::string& packHash,
                                       std::int64_t packSize, const std::string& clientConf,
                                       const std::string& climbingIndexBundle = std::string());

struct SampleContentOptions {
    bool damagedCopies = false;
};

// Writes everything above into `output` (created when missing). False with an error text.
bool WriteSampleContent(const std::string& output, std::string& error,
                        const SampleContentOptions& options = SampleContentOptions());

} // namespace sample_content
