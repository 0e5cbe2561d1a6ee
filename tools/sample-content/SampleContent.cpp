/*
 * Generates a whole sample content folder: text catalogues, configuration, asset maps, packs, the
 * data folder and, on request, damaged copies of some of them. WriteSampleContent drives it in a
 * fixed order, because later steps depend on earlier results: the content map needs the packs'
 * hashes and sizes, the data folder needs the finished list of built-in resources, and the
 * manifest hashes what is on disk at the end. The text functions build strings, which WriteFile
 * then puts on disk. Errors travel as a false return with a shared error string, and the first one
 * stops the run.
 */
#include "SampleContent.h"

#include "DataFolderGUI.h"
#include "DataFolderLights.h"
#include "DataFolderScene.h"
#include "DataFolderTextures.h"
#include "DataFolderWriter.h"
#include "SampleAgentsPrefabs.h"
#include "SampleAlliancePrefabs.h"
#include "SampleArt.h"
#include "SampleAtlas.h"
#include "SampleAudioClips.h"
#include "SampleBastionPrefabs.h"
#include "SampleBossPrefabs.h"
#include "SampleCaptions.h"
#include "SampleChatPrefabs.h"
#include "SampleCommonDialogPrefabs.h"
#include "SampleCommonScreensPrefabs.h"
#include "SampleConfirmationDialogPrefab.h"
#include "SampleCraftPrefabs.h"
#include "SampleFacilitiesPrefabs.h"
#include "SampleFactionSelectionPrefabs.h"
#include "SampleFactionsPrefabs.h"
#include "SampleGearPrefabs.h"
#include "SampleGlobePrefabs.h"
#include "SampleHomePrefabs.h"
#include "SampleLayout.h"
#include "SampleLevel.h"
#include "SamplePack.h"
#include "SamplePlaceholderTexture.h"
#include "SamplePrefabs.h"
#include "SamplePvePrefabs.h"
#include "SamplePvpPrefabs.h"
#include "SampleReference.h"
#include "SampleScreenLayouts.h"
#include "SampleScreenTexts.h"
#include "SampleShellPrefabs.h"
#include "SampleSound.h"
#include "SampleSoundEffects.h"
#include "SampleStorePrefabs.h"

#include "Foundation/Logging/RuntimeConfig.h"
#include "Localization/LocalizationConfig.h"
#include "Localization/PortableObject.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ios>
#include <map>
#include <set>
#include <system_error>
#include <utility>

namespace sample_content {
namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders, then replaces the file's whole content. The result of
// create_directories is not looked at on its own: without the folder the stream fails to open, and
// that shows in the check below.
bool WriteFile(const fs::path& path, const std::string& text, std::string& error) {
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    // Binary mode keeps a line break as one byte on every platform, so sizes and hashes of the
    // text files do not depend on where they were written.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what is still buffered, so the one test after it covers a failed open, a
    // failed write and a disk that fills up at the last moment.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// One read of the file's size: the manifest hashes every file the writer made, and a copy
// through stream iterators goes a byte at a time (unoptimised, most of the time a test that
// writes the sample folder spends setting up).
bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::error_code code;
    // On failure file_size returns the largest uintmax_t, so code has to be tested before the size
    // is used for the resize.
    const std::uintmax_t size = fs::file_size(path, code);
    std::ifstream in(path, std::ios::binary);
    if (code || !in)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A file that became shorter since its size was taken counts as a failure; an empty file reads
    // 0 bytes of 0 and succeeds.
    return static_cast<std::uintmax_t>(in.gcount()) == size;
}

// The asset map names only what the writer made; attribute values are plain names and
// hexadecimal hashes, so nothing needs escaping.
// The sample pack's entry: its hash and size, one folder of its textures, text, sprites and
// prefab.
std::string SamplePackEntry(const WrittenPack& pack) {
    std::string entry = std::string("  <Pack name=\"") + kSamplePackName + "\" hash=\"" +
                        pack.hash + "\" size=\"" + std::to_string(pack.Size()) + "\">\n";
    entry += std::string("    <Bundle name=\"") + kSamplePackName + "\">\n";
    entry += std::string("      <Folder name=\"") + kSampleFolder + "\">\n";
    // Each dot appears twice in the folder: here as the picture file and further down as the
    // sprite, whose name is the dot's with kSampleSpriteSuffix added.
    for (const char* dot : {"dot_on", "dot_off"})
        entry += std::string("        <Texture name=\"") + dot + "\" ext=\".png\" />\n";
    entry += "        <Text name=\"sample\" ext=\".txt\" />\n";
    entry += std::string("        <Prefab name=\"") + kSamplePrefabName + "\" ext=\".prefab\" />\n";
    for (const char* dot : {"dot_on", "dot_off"})
        entry += std::string("        <Sprite name=\"") + dot + kSampleSpriteSuffix +
                 "\" ext=\".png\" />\n";
    entry += "      </Folder>\n    </Bundle>\n  </Pack>\n";
    return entry;
}

// Puts the localization pack first, then otherPacks, then the art's declarations. otherPacks must
// consist of complete XML elements, since it is pasted in as it is; left out, as for the damaged
// maps, the localization pack is the only one this function adds itself. OfflineContentAssetsMap
// depends on the exact closing line and DamagedCopies on the form of the Folder line.
std::string ContentAssetsMap(const std::string& packHash, size_t packSize,
                             const std::string& otherPacks = std::string()) {
    std::string map = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AssetsMap>\n";
    map += std::string("  <Pack name=\"") + kLocalizationPackName + "\" hash=\"" + packHash +
           "\" size=\"" + std::to_string(packSize) + "\">\n";
    map += std::string("    <Bundle name=\"") + kLocalizationPackName + "\">\n";
    map += std::string("      <Folder name=\"") + kLocalizationFolder + "\">\n";
    for (const char* locale : {"en", kPseudoLocale})
        map += std::string("        <Text name=\"") + locale + "\" ext=\".txt\" />\n";
    // The generated pictures are resources: declared out of any pack, nothing to download.
    map += "      </Folder>\n    </Bundle>\n  </Pack>\n" + otherPacks + SampleArtDeclarations() +
           "</AssetsMap>\n";
    return map;
}

// client.conf from declarations: sections in document order, members in class order. Every
// switch is written (a missing one would count as ON): maintenance and every outside service
// OFF; identifiers are placeholders, addresses 127.0.0.1 or ".invalid" names.
struct ConfMember {
    // Not owned: the pointer must outlive the tree, so names are literals or strings kept in
    // static storage.
    const char* name;
    // Selects which of the fields below counts: value for strings and numbers, members for
    // objects, neither for kStrings, which has no place for elements and is written as an empty
    // list.
    enum Kind { kString, kNumber, kStrings, kObject } kind;
    std::string value;               // kString, kNumber (verbatim)
    std::vector<ConfMember> members; // kObject
};

ConfMember Text(const char* name, std::string value) {
    return {name, ConfMember::kString, std::move(value), {}};
}
// The text goes into the file without quotes, so it must be a valid JSON number; "30.0" keeps its
// decimal point this way.
ConfMember Number(const char* name, std::string value) {
    return {name, ConfMember::kNumber, std::move(value), {}};
}
ConfMember ObjectMember(const char* name, std::vector<ConfMember> members) {
    return {name, ConfMember::kObject, std::string(), std::move(members)};
}
ConfMember EmptyList(const char* name) {
    return {name, ConfMember::kStrings, std::string(), {}};
}
ConfMember Off(const char* name) {
    return Text(name, "OFF");
}
ConfMember Placeholder(const char* name) {
    return Text(name, "sample-placeholder");
}

// Builds the configuration tree. The root's empty name is never written, since AppendJson writes
// names in the parent's loop and the root has no parent. The order matters: DamagedCopies removes
// Status by cutting from its line to the Network line, so Network has to follow Status directly.
ConfMember ClientCfgDeclaration() {
    std::vector<ConfMember> moPub = {
        Off("Switch"), Placeholder("AdColonyMoPubZoneId"), Placeholder("MoPubITunesAppId"),
        Placeholder("MoPubAdUnitTablets"), Placeholder("MoPubAdUnitPhones")};
    // Static because Placeholder stores just the c_str() pointer and the tree is used after this
    // function returns; a local vector would leave those names dangling. Six networks by two
    // devices give twelve names.
    static const std::vector<std::string> testUnits = [] {
        std::vector<std::string> names;
        for (const char* network :
             {"Marketplace", "AdColony", "Flurry", "PlayHaven", "FAN", "IAds"})
            for (const char* device : {"Tablets", "Phones"})
                names.push_back(std::string("MoPubTest") + network + "AdUnit" + device);
        return names;
    }();
    for (const std::string& name : testUnits)
        moPub.push_back(Placeholder(name.c_str()));
    for (const char* name : {"MoPubSessionNumber", "MoPubNumMinutesBeforeNextAd",
                             "MoPubNumMinutesBeforeFirstAd", "MoPubAmountPerDay"})
        moPub.push_back(Number(name, "0"));
    moPub.push_back(Off("MoPubAvailableForNonSpendersOnly"));
    return ObjectMember(
        "",
        {ObjectMember("Status", {Off("Maintenance"), Text("MaintenanceMessage", "IDS_MAINTENANCE"),
                                 EmptyList("ObsoleteTags"), EmptyList("DeprecatedTags"),
                                 Text("ForcedUpdateUrl", "https://update.invalid/")}),
         ObjectMember("Network",
                      {ObjectMember("VornOnEnvironment",
                                    {Text("GameId", "sample"), Text("MainCgsId", "sample"),
                                     Text("EdgeUri", "http://127.0.0.1:8080"),
                                     Text("StoreId", "APP_STORE")}),
                       Number("VornOnTimeout", "30.0"), Off("BackgroundDLC")}),
         ObjectMember("Analytics",
                      {Off("Switch"), Text("region", "Unknown"), Placeholder("AccountId"),
                       Placeholder("IdentityPoolId"), Placeholder("UnauthRoleArn"),
                       Placeholder("AuthRoleArn"), Placeholder("StreamName"),
                       Text("AppName", "sample"), Text("EnvName", "sample"),
                       Text("GeolocationURL", "http://127.0.0.1:8080/geo")}),
         ObjectMember("Kontagent", {Off("Switch"), Placeholder("KontagentId")}),
         ObjectMember("Playhaven", {Off("Switch"), Placeholder("PlayHavenAppToke"),
                                    Placeholder("PlayHavenSecretCode"),
                                    Number("PlayHavenMaxMissionCompletedCount", "0")}),
         ObjectMember("Nanigans",
                      {Off("Switch"), Placeholder("NanigansId"), Placeholder("IapPrefix")}),
         ObjectMember("Helpshift", {Off("Switch"), Placeholder("HelpShiftApiKey"),
                                    Text("HelpShiftDomainName", "support.invalid"),
                                    Placeholder("HelpShiftAppId")}),
         ObjectMember("FlurryAds",
                      {Off("Switch"), Placeholder("FlurryAdsApiKey"),
                       Placeholder("FlurryAdsAdSpaceName"), Number("FlurryAdsRewardAmount", "0")}),
         ObjectMember("AdColony",
                      {Off("Switch"), Placeholder("AdColonyAppId"), Placeholder("AdColonyZoneId")}),
         ObjectMember("MoPub", std::move(moPub)),
         ObjectMember("Adx", {Off("Switch"), Text("AdXURLScheme", "tarnwick-sample"),
                              Placeholder("AdXClientId"), Placeholder("AdXAppleId")}),
         ObjectMember("VornAdjust", {Off("Switch"), Placeholder("VornAdjustAppToken"),
                                     Placeholder("VornAdjustIapEventToken"),
                                     Placeholder("VornAdjustTutorialEventToken"),
                                     Text("VornAdjustIsSandboxSwitch", "ON")})});
}

// The declared values are plain ASCII without quotes or backslashes.
void AppendJson(const ConfMember& member, int depth, std::string& out) {
    // Two spaces per depth. The root is at depth 0, so its sections start with two spaces, and
    // DamagedCopies searches for the Status and Network lines in exactly that form; a change of
    // indentation has to be made there as well.
    const std::string indent(static_cast<size_t>(2 * depth), ' ');
    switch (member.kind) {
    case ConfMember::kString:
        out += "\"" + member.value + "\"";
        break;
    case ConfMember::kNumber:
        out += member.value;
        break;
    case ConfMember::kStrings:
        out += "[]";
        break;
    case ConfMember::kObject:
        out += "{\n";
        for (size_t i = 0; i < member.members.size(); ++i) {
            // A key and the start of its value share a line: the recursive call puts no
            // indentation before its first character, only before an object's members and closing
            // brace.
            out += indent + "  \"" + member.members[i].name + "\": ";
            AppendJson(member.members[i], depth + 1, out);
            out += i + 1 < member.members.size() ? ",\n" : "\n";
        }
        out += indent + "}";
        break;
    }
}

} // namespace

// The client map: the set that downloads the localization as a whole; its pack entry only
// refers to the content map's declaration.
std::string ClientAssetsMapText() {
    // The localization set and the background set refer to the same pack, and the gate set refers
    // to the sample pack. Each pack named here has to be declared in the content map, since this
    // map carries no hash or size itself.
    const std::pair<const char*, const char*> sets[] = {{kLocalizationSet, kLocalizationPackName},
                                                        {kGateSet, kSamplePackName},
                                                        {kBackgroundSet, kLocalizationPackName}};
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AssetsMap>\n";
    for (const auto& [set, pack] : sets)
        text += std::string("  <Set name=\"") + set + "\">\n    <Pack name=\"" + pack +
                "\" />\n  </Set>\n";
    return text + "</AssetsMap>\n";
}

// The region maps are built in: each location's region set ("dlc_region_" + its id, which the
// globe asks for before a region's map opens) is declared empty, nothing to download.
std::string RegionSetDeclarations(const std::string& reference) {
    // The records are found by plain text search and not by an XML parser, so the attribute must
    // be written exactly like this, with a space after it.
    constexpr const char* kLocation = "refClass=\"LocationRef\" ";
    std::string sets;
    for (size_t at = reference.find(kLocation); at != std::string::npos;
         at = reference.find(kLocation, at + 1)) {
        const size_t end = reference.find("/>", at);
        // The leading space keeps a longer attribute name that ends in id from matching. The
        // search starts at the refClass attribute, so an id written before it is not seen.
        const size_t id = reference.find(" id=\"", at);
        // An id past the end of this element belongs to a later record; without the check a
        // location that has no id here would take its neighbour's.
        if (id == std::string::npos || id > end)
            continue;
        // Five is the length of the searched text, from the space to the opening quote, so from is
        // the value's first character: an id of x1 yields the set dlc_region_x1.
        const size_t from = id + 5;
        sets += "  <Set name=\"dlc_region_" +
                reference.substr(from, reference.find('"', from) - from) + "\" />\n";
    }
    return sets;
}

// The content map with the start-up's download sets declared empty (the offline start has no
// server to download from).
std::string OfflineContentAssetsMap(const std::string& contentMap) {
    // The map is cut by this text's length and not compared with it, so contentMap has to end in
    // exactly this line, as ContentAssetsMap writes it. The sets go in before it and the line is
    // put back.
    const std::string end = "</AssetsMap>\n";
    std::string sets;
    for (const char* set : {kGateSet, kBackgroundSet})
        sets += std::string("  <Set name=\"") + set + "\" />\n";
    return contentMap.substr(0, contentMap.size() - end.size()) + sets + end;
}

// The profanity filter's data: sample words only (no outside list), one "word;suffix" per line,
// and rules "expression;replacement" that let a letter match its look-alikes.
// Lines of the store stand-in's products file: identifier, price, price locale, the outcome of
// a purchase, title and description, separated by tabs.
std::string StoreCatalogueText() {
    return "# The sample store: the reference's gold packs, prices in US dollars.\n"
           "com.tarnwick.sample.gold100\t0.99\ten_US\tpurchased\t100 gold\tA few bars\n"
           "com.tarnwick.sample.gold500\t4.99\ten_US\tpurchased\t500 gold\tA pile of bars\n"
           "com.tarnwick.sample.gold1200\t9.99\ten_US\tpurchased\t1200 gold\tA crate of bars\n";
}

std::string ProfanityWordsText() {
    return "sampleword;s?\nplaceholderword;\n";
}

std::string ProfanityRulesText() {
    return "a;[a4@]\no;[o0]\n";
}

// Every member written (a member left out would read as zero): the console handler on, no log
// file, no engine-log capture, no per-logger settings.
std::string LoggingConfigText() {
    Vorn::Diagnostics::RuntimeConfig config;
    config.SetDebugLogHandlerEnabled(true);
    config.SetFileHandlerEnabled(false);
    config.SetCaptureOndraLog(false);
    return config.Save();
}

namespace {

// Catalogues from the pack first, then the built-in ones.
std::string LocalizationConfigText() {
    using Vorn::Localization::Config::PoLocation;
    using Vorn::Localization::Config::ResourceSource;
    Vorn::Localization::Config::RuntimeConfig config;
    // One folder name works for both sources because WriteSampleContent puts each catalogue into
    // the pack and into the built-in resources under that folder.
    config.Locations = {PoLocation{ResourceSource::AssetBundles, kLocalizationFolder},
                        PoLocation{ResourceSource::Resources, kLocalizationFolder}};
    return config.Save();
}

// Fills one specification and hands it to the writer at the very end, so a failing step returns
// before the writer is called. The steps are not free to move: the level lists are rearranged
// after the sample scene has been added, and PrefabResources assigns the resource list that the
// later calls append to.
bool WriteDataFolder(const fs::path& output,
                     std::vector<std::pair<std::string, std::string>> resources,
                     std::string& error) {
    data_folder_writer::DataFolderSpec spec = data_folder_writer::SampleDataFolderSpec();
    spec.resourceTexts = std::move(resources);
    spec.resourcesInSharedAssets = true;
    // Content that ships reports nothing about the device it runs on.
    spec.enableHWStatistics = false;
    // The screens are laid out for a landscape screen (720 units high, wider than high).
    spec.defaultScreenOrientation = 3;
    data_folder_writer::AddBuiltinLightObjects(spec);
    data_folder_writer::AddBuiltinWidgetShaders(spec);
    data_folder_writer::AddBuiltinPostProcessingShaders(spec);
    AddBuiltinComposeShader(spec);
    AddBuiltinSampleAtlas(spec);
    AddBuiltinGlobeShader(spec);
    AddBuiltinCardShadeShader(spec);
    AddBuiltinCardShadeTextShader(spec);
    data_folder_writer::AddBuiltinCanvasShaders(spec);
    data_folder_writer::AddBuiltinTextureObjects(spec);
    data_folder_writer::AddBuiltinGUIObjects(spec);
    data_folder_writer::AddSampleScene(spec);
    // Level 0 holds the start objects only; the writer's sample levels follow it: its lit scene
    // (with the sample's plain game objects) as level 1, its level of plain game objects as
    // level 2.
    spec.levels = {kSampleLevels[0], kSampleLevels[1], kSampleLevels[2]};
    // The braces read the old counts before the assignment replaces them: {4, 2} would become {0,
    // 4, 2}. The spec must already hold two counts here, one for each of the writer's levels.
    spec.gameObjectsPerLevel = {0, spec.gameObjectsPerLevel[0], spec.gameObjectsPerLevel[1]};
    spec.furtherLevelScenes = {std::move(spec.levelZeroScene)};
    // Cleared explicitly, and only after the move above: a moved-from object is not sure to be
    // empty, and level 0 must have no scene of its own.
    spec.levelZeroScene = nullptr;
    AddUILayerNames(spec);
    // This assignment replaces the whole list, so it has to come before the first push_back or
    // prefab call.
    spec.resourceObjects = PrefabResources(spec.buildTagAssembly);
    LayoutNode layout;
    if (!SampleSceneLayout(layout, error))
        return false;
    // Resource objects take blocks of path IDs in their order in the list.
    const int32_t layoutFirst = data_folder_writer::kFirstResourceObjectPathID +
                                static_cast<int32_t>(spec.resourceObjects.size()) *
                                    data_folder_writer::kResourceObjectPathIDs;
    // The layout's first ID was taken from the list's size, so nothing may be added between that
    // computation and the push_back below. With three resources in the list the layout becomes the
    // fourth, and its block starts three blocks after the first ID.
    data_folder_writer::DataFolderSpec::ResourceObject layoutResource;
    if (!LayoutResource(kSceneLayoutPath, layout, spec.buildTagAssembly, layoutFirst,
                        layoutResource, error))
        return false;
    spec.resourceObjects.push_back(std::move(layoutResource));
    // From here on the calls append their own prefabs. Since path IDs follow the position in the
    // list, putting a new call in the middle shifts the IDs of the resources after it.
    if (!AddHomePrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddShellPrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    data_folder_writer::DataFolderSpec::ResourceObject sound;
    if (!SoundConfigurationResource(spec.buildTagAssembly, sound, error))
        return false;
    spec.resourceObjects.push_back(std::move(sound));
    if (!SoundEffectResources(spec.buildTagAssembly, spec.resourceObjects, error) ||
        !AudioClipResources(spec.resourceObjects, error))
        return false;
    if (!AddFactionSelectionPrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddCommonDialogPrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddGearPrefabResources(spec.buildTagAssembly, spec.resourceObjects, error) ||
        !AddFacilitiesPrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddCraftPrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    spec.resourceObjects.push_back(PlaceholderTextureResource());
    if (!AddFactionsPrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddStorePrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddCommonScreensPrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddChatPrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddBossPrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddAlliancePrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddConfirmationDialogPrefabResource(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddPvePrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddAgentsPrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddBastionPrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddPvpPrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    if (!AddGlobePrefabResources(spec.buildTagAssembly, spec.resourceObjects, error))
        return false;
    AddSampleArtResources(spec.resourceObjects);
    if (!AddLevelStart(spec, error))
        return false;
    return data_folder_writer::WriteDataFolder(output.string(), spec, error);
}

} // namespace

namespace {

// The English names of the records' keys that read as a player would see them (a key left out
// reads as its words, "IDS_EFFECT_0": "Effect 0", and its entry says so: kKeyWordsComment).
const std::map<std::string, std::string>& ReferenceTexts() {
    // Built on the first call and kept for the program's life, so ReferenceText can hand out
    // pointers to the texts. The map sorts by key, which leaves the order of the rows free. A key
    // entered twice keeps only one of its texts, without a warning.
    static const std::map<std::string, std::string> texts = {
        {"IDS_ABILITY", "Reads the room: better odds on every mission"},
        {"IDS_ACT", "Checked in"},
        {"IDS_ANALYST_1", "Analyst"},
        {"IDS_AT", "Steady hands under fire"},
        {"IDS_BRANDT", "Brandt"},
        {"IDS_C1", "Take the risk"},
        {"IDS_CASTELL", "Castell"},
        {"IDS_CLASS_BONUS", "A bonus on every mission of the class"},
        {"IDS_GEAR_BONUS", "Speed +{e1value}% while health is above {e1condition}%"},
        {"IDS_EFFECT_0", "Focus"},
        {"IDS_EFFECT_1", "Cover"},
        {"IDS_EFFECT_2", "Momentum"},
        {"IDS_F", "Rook"},
        {"IDS_FACILITY_BONUS", "Training room"},
        {"IDS_FACTION_DEATH", "Death"},
        {"IDS_FACTION_DUTY", "Duty"},
        {"IDS_FACTION_LOVE", "Love"},
        {"IDS_FACTION_TECH", "Tech"},
        {"IDS_FANCY", "A fine piece of tradecraft"},
        {"IDS_HANDLER_1", "Handler"},
        {"IDS_ILYA", "Ilya"},
        {"IDS_INFILTRATOR_1", "Infiltrator"},
        {"IDS_INFLUENCE_RANK_1", "Informant"},
        {"IDS_INFLUENCE_RANK_2", "Operative"},
        {"IDS_INFLUENCE_RANK_3", "Spymaster"},
        {"IDS_MARA", "Mara"},
        {"IDS_NOOR", "Noor"},
        {"IDS_P", "Keep your head down and follow my lead."},
        {"IDS_UNLOCK", "Unlocks at the next level"},
        {"IDS_UPD", "Back from the field"},
        {"IDS_VOSS", "Voss"},
        {"IDS_BANNER_BOSS", "Boss raid"},
        {"IDS_BANNER_BOSS_TEXT", "The Courier's crew is in town: stop them"},
        {"IDS_BOSS_SAMPLE", "The Courier's crew"},
        {"IDS_BOSS_SAMPLE_COURIER", "The Courier"},
        {"IDS_BOSS_SAMPLE_GUARD", "Dock guard"},
        {"IDS_BOSS_SAMPLE_LEADER", "Crew boss"},
        {"IDS_BUNDLE_BANK", "Banker's bundle"},
        {"IDS_BUNDLE_SAMPLE", "Field agent's kit"},
        {"IDS_BUNDLE_SAMPLE_DESC", "Everything a new agent needs in the field"},
        {"IDS_EFFECT_COUNTER_CLASS", "Counter-class strike"},
        {"IDS_EXECUTION_PIN", "Pin down"},
        {"IDS_EXECUTION_SWEEP", "Sweep the block"},
        {"IDS_FACILITY_SAFE", "Safe house"},
        {"IDS_FACILITY_UNIVERSAL", "Front office"},
        {"IDS_FACILITY_EFFECT", "Earns money for the agency every hour"},
        {"IDS_FIELD_RADIO", "Field radio"},
        {"IDS_FIELD_RADIO_DESC", "Keeps the team in touch"},
        {"IDS_INVISIBLE_INK", "Invisible ink"},
        {"IDS_INVISIBLE_INK_DESC", "Shows only under the lamp"},
        {"IDS_DEAD_DROP_SPIKE", "Dead-drop spike"},
        {"IDS_DEAD_DROP_SPIKE_DESC", "Hides a message in plain ground"},
        {"IDS_GEAR_CLOTHES", "Tailored suit"},
        {"IDS_GEAR_FIELD_KIT", "Field kit"},
        {"IDS_GEAR_GADGET", "Listening bug"},
        {"IDS_GEAR_GIFT", "Gift watch"},
        {"IDS_GEAR_HANDGUN", "Silenced pistol"},
        {"IDS_GEAR_MELEE", "Combat knife"},
        {"IDS_GEAR_RIFLE", "Marksman rifle"},
        {"IDS_GEAR_SCOPE", "Night scope"},
        {"IDS_GEAR_SPECIAL", "Cipher machine"},
        {"IDS_GEAR_VEHICLE", "Armoured sedan"},
        {"IDS_HELP_SECTION", "Getting started"},
        {"IDS_HELP_TOPIC", "Gear"},
        {"IDS_HELP_TEXT", "Gear raises your agents' attack and defence. Buy it in the gear shop."},
        {"IDS_HELP_TOPIC_CURRENCIES", "Money and gold"},
        {"IDS_HELP_TEXT_CURRENCIES",
         "Money pays for gear and facilities; gold buys energy, boxes and speed-ups."},
        {"IDS_HELP_SECTION_FIELD", "In the field"},
        {"IDS_HELP_TOPIC_MISSIONS", "Field missions"},
        {"IDS_HELP_TEXT_MISSIONS",
         "Each mission costs energy and pays money and experience. Harder missions need more "
         "agents and better gear."},
        {"IDS_HELP_TOPIC_FACILITIES", "Facilities"},
        {"IDS_HELP_TEXT_FACILITIES",
         "Facilities earn money every hour. Build the safe to keep part of your money from "
         "thieves."},
        {"IDS_IAP_PACK_BUNDLE", "Crate of gold"},
        {"IDS_IAP_PACK_SALE", "Pile of gold"},
        {"IDS_IAP_PACK_SMALL", "Handful of gold"},
        {"IDS_ITEM_LENS", "Lens"},
        {"IDS_LOCATION_HARBOUR", "Harbour"},
        {"IDS_LOCATION_HILLSIDE", "Hillside"},
        {"IDS_LOCATION_KINGSTON", "Kingston"},
        {"IDS_LOCATION_OLD_TOWN", "Old town"},
        {"IDS_MBOX_AGENTS", "Agent dossier box"},
        {"IDS_MBOX_AGENTS_DESC", "Recruits a random agent"},
        {"IDS_MBOX_AGENTS_RARE", "Rare dossier box"},
        {"IDS_MBOX_AGENTS_RARE_DESC", "Recruits a common or a rare agent"},
        {"IDS_MBOX_GEAR_1", "Field kit crate"},
        {"IDS_MBOX_GEAR_2", "Armoury crate"},
        {"IDS_MBOX_GEAR_3", "Supply crate"},
        {"IDS_MBOX_GEAR_DESC", "Holds a random piece of gear"},
        {"IDS_MBOX_SALE", "Box on sale"},
        {"IDS_MISSION_BANK_VAULT", "Bank vault"},
        {"IDS_MISSION_COLD_WIRE", "Cold wire"},
        {"IDS_MISSION_DEAD_LETTER", "Dead letter"},
        {"IDS_MISSION_EMBASSY_VAULT", "Embassy vault"},
        {"IDS_MISSION_GLASS_TOWER", "Glass tower"},
        {"IDS_MISSION_HARBOUR_DROP", "Harbour drop"},
        {"IDS_MISSION_NIGHT_TRAIN", "Night train"},
        {"IDS_NICK_0", "Ghost"},
        {"IDS_NICK_1", "Lynx"},
        {"IDS_NICK_2", "Viper"},
        {"IDS_OBJECTIVE_FIRST_DUEL", "Win your first duel"},
        {"IDS_OBJECTIVE_FIRST_FACILITY", "Build your first facility"},
        {"IDS_OBJECTIVE_FIRST_MISSION", "Finish your first mission"},
        {"IDS_OBJECTIVE_LEVEL", "Reach the next level"},
        {"IDS_OPERATION_FROSTBITE", "Frostbite"},
        {"IDS_OPERATION_FROSTBITE_DESC", "Follow the courier through the frozen port"},
        {"IDS_OPERATION_NIGHTFALL", "Nightfall"},
        {"IDS_OPERATION_NIGHTFALL_DESC", "Gather the intel the harbour cell hides"},
        {"IDS_OPERATION_QUIET_TIDE", "Quiet tide"},
        {"IDS_OPERATION_QUIET_TIDE_DESC", "Turn the smugglers' informant before dawn"},
        {"IDS_RECOMBINATOR_EPIC", "Epic recombinator"},
        {"IDS_REFILL_PVE", "Mission energy refill"},
        {"IDS_REFILL_PVP", "Duel energy refill"},
        {"IDS_SLOT_BONUS", "Team slot bonus"},
        {"IDS_STRUCTURE_HQ", "Headquarters"},
        {"IDS_STRUCTURE_WAREHOUSE", "Warehouse"},
        {"IDS_TEAM_SLOT_1", "Leader"},
        {"IDS_TEAM_SLOT_2", "Field agent"},
        {"IDS_TEAM_SLOT_3", "Scout"},
        {"IDS_TEAM_SLOT_4", "Tech"},
        {"IDS_TEAM_SLOT_5", "Backup"},
    };
    return texts;
}

// The English name of an entity catalogue key the sample names (the generated factions' among
// them); null for a key that reads as its words.
const std::string* ReferenceText(const std::string& id) {
    // The hand-written table is asked first, so a text there wins over a generated one for the
    // same key.
    if (const auto named = ReferenceTexts().find(id); named != ReferenceTexts().end())
        return &named->second;
    // The five generated lists are searched in this order and the first match counts. The result
    // points into a list, so the list has to stay alive and unchanged while it is used.
    for (const auto* names :
         {&GeneratedFactionNames(), &GeneratedFactionDescriptions(), &GeneratedGearNames(),
          &GeneratedGearDescriptions(), &GeneratedBossEventNames()})
        for (const GeneratedName& name : *names)
            if (name.key == id)
                return &name.english;
    // Null is a normal answer: ReferenceCatalogueKeys then makes a text from the key's words, and
    // IsKeyWordsText uses the same null to mark that entry.
    return nullptr;
}

// The text keys the entity catalogue names ("IDS_..."), in context "Reference", sorted, with
// their English names.
std::vector<CatalogueKey> ReferenceCatalogueKeys() {
    const std::string xml = ReferenceXmlText();
    // The set drops repeats of a key that several records share and gives the sorted order.
    std::set<std::string> ids;
    for (size_t at = xml.find("IDS_"); at != std::string::npos; at = xml.find("IDS_", at + 1)) {
        size_t end = at + 4;
        // A key runs over capitals, digits and underscores, so the closing quote of an attribute
        // ends it, and a lower-case letter would too. A bare IDS_ with nothing behind it is
        // dropped below.
        while (end < xml.size() && ((xml[end] >= 'A' && xml[end] <= 'Z') ||
                                    (xml[end] >= '0' && xml[end] <= '9') || xml[end] == '_'))
            ++end;
        if (end > at + 4)
            ids.insert(xml.substr(at, end - at));
    }
    std::vector<CatalogueKey> keys;
    for (const std::string& id : ids) {
        const std::string* named = ReferenceText(id);
        keys.push_back(
            {kReferenceContext, id, named != nullptr ? *named : EnglishOfKey(id, false)});
    }
    return keys;
}

// Texts written by hand for keys without a context. The numbers in braces are placeholders for
// values, counted from 0, so a text has to use the numbers its screen passes; IDS_TIME_LEFT has
// three. An entry here wins over the same key in the screens' own list, because
// SampleCatalogueKeys adds that list last and skips what is already there.
std::vector<CatalogueKey> DeclaredCatalogueKeys() {
    // The keys the start-up, home and faction screens name and client.conf's maintenance text;
    // screen issues add theirs here.
    return {
        {"", "IDS_AMOUNT", "Amount"},
        {"", "IDS_CLASS", "Class"},
        {"", "IDS_COMPLETE", "Complete"},
        {"", "IDS_CROSS", "x"},
        {"", "IDS_EMAIL_ENTERED_IS_NOT_CORRECT", "The e-mail address is not correct"},
        {"", "IDS_ERROR", "Error"},
        {"", "IDS_FEATURE_LOCKED", "Locked"},
        {"", "IDS_FEATURE_LOCKED_ALLIANCE", "Reach level {0} to join an alliance"},
        {"", "IDS_FEATURE_LOCKED_ALLIANCE_MEMBERS", "Your alliance needs more members"},
        {"", "IDS_GAME_VERSION", "Version {0}"},
        {"", "IDS_GO_TO", "Go to"},
        {"", "IDS_HIGHEST_TIER", "Highest tier"},
        {"", "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_LOADING", "Please wait"},
        {"", "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_LOW_LEVEL", "Reach a higher level to join"},
        {"", "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_NEED_MEMBERS_IN_ALLIANCE",
         "Recruit members to take part"},
        {"", "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_NOT_IN_ALLIANCE", "Find an alliance"},
        {"", "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_NO_WAR_ACTIVE", "No war right now"},
        {"", "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_NO_WAR_SCHEDULED_LEADER", "Schedule a war"},
        {"", "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_NO_WAR_SCHEDULED_MEMBER",
         "Your leader schedules the next war"},
        {"", "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_WAR_ACTIVE", "The war is on"},
        {"", "IDS_HOME_ALLIANCE_PLATE_TITLE_LOADING", "Loading"},
        {"", "IDS_HOME_ALLIANCE_PLATE_TITLE_LOW_LEVEL", "Alliances"},
        {"", "IDS_HOME_ALLIANCE_PLATE_TITLE_NEED_MEMBERS_IN_ALLIANCE", "Alliance war"},
        {"", "IDS_HOME_ALLIANCE_PLATE_TITLE_NOT_IN_ALLIANCE", "Alliances"},
        {"", "IDS_HOME_ALLIANCE_PLATE_TITLE_NO_WAR_ACTIVE", "Alliance war"},
        {"", "IDS_HOME_ALLIANCE_PLATE_TITLE_NO_WAR_SCHEDULED_LEADER", "Alliance war"},
        {"", "IDS_HOME_ALLIANCE_PLATE_TITLE_NO_WAR_SCHEDULED_MEMBER", "Alliance war"},
        {"", "IDS_HOME_ALLIANCE_PLATE_TITLE_WAR_ACTIVE", "Alliance war"},
        {"", "IDS_HR", " / h"},
        {"", "IDS_ISSUE_TYPE_DESC_IN_APP_PURCHASE", "Purchase"},
        {"", "IDS_ISSUE_TYPE_DESC_LOST_PROGRESS", "Lost progress"},
        {"", "IDS_ISSUE_TYPE_DESC_NOT_SELECTED", "Choose a topic"},
        {"", "IDS_ISSUE_TYPE_DESC_OTHER", "Other"},
        {"", "IDS_ISSUE_TYPE_DESC_REWARDS", "Rewards"},
        {"", "IDS_LOYALTY", "Loyalty"},
        {"", "IDS_MAINTENANCE", "The game is under maintenance. Please come back later."},
        {"", "IDS_MAINBARTITLE_HOME", "Home"},
        {"", "IDS_MAINBARTITLE_MORE", "More"},
        {"", "IDS_NONE", "None"},
        {"", "IDS_PLEASE_ENTER_A_NAME", "Please enter a name"},
        {"", "IDS_PLEASE_ENTER_DETAILED_DESCRIPTION_IT_MUST_BE_AT_LEAST_X_SYMBOLS",
         "Please describe the problem in at least {0} characters"},
        {"", "IDS_RANK_DETAILED_COLORED", "Rank {0}: {1}"},
        {"", "IDS_SLASH", "/"},
        {"", "IDS_STAGE", "Stage"},
        {"", "IDS_TIME_LEFT", "Time left: {0}h {1}m {2}s"},
        {"", "IDS_X_IS_NOT_YET_AVAILABLE_COMPLETE_MISSIONS_IN_Y_TO_UNLOCK_IT",
         "{0} is not yet available. Complete missions in {1} to unlock it."},
        {"", "IDS_X_IS_YOUR_HANDLER", "{0} is your handler"},
        // The main bar's notifications and the factions screen's title and assistance text.
        {"", "IDS_YOU_REACHED_LOYALTY_TIER_X", "You reached loyalty tier {0}"},
        {"", "IDS_YOU_REACHED_LEVEL_X", "You reached level {0}"},
        {"", "IDS_CANT_FIND_AN_ALLIANCE_WAR_OPPONENT_FOR_YOU",
         "No alliance war opponent was found for you"},
        {"", "IDS_MAINBARTITLE_FACTIONS", "Factions"},
        {"", "IDS_YOU_WILL_GAIN_MORE_LOYALTY_WITH_X", "You will gain more loyalty with {0}"},
        // The agents screen's title, the cards' level and the heal dialog's text.
        {"", "IDS_MAINBARTITLE_TEAM", "Team"},
        {"", "IDS_LVL_X_SLASH_Y", "LVL {0}/{1}"},
        {"", "IDS_X_IS_RECOVERING", "Your agent {0} is recovering"},
    };
}

} // namespace

// Joins the keys of all sources into the one list behind each locale's catalogue and the damaged
// pseudo-locale copy. The order of the sources is the order in which the entries are written. The
// list is built on the first call and the same one is returned afterwards.
const std::vector<CatalogueKey>& SampleCatalogueKeys() {
    static const std::vector<CatalogueKey> keys = [] {
        std::vector<CatalogueKey> all = DeclaredCatalogueKeys();
        for (CatalogueKey& key : ShellCatalogueKeys())
            all.push_back(std::move(key));
        for (CatalogueKey& key : CaptionCatalogueKeys())
            all.push_back(std::move(key));
        for (CatalogueKey& key : LayoutCaptionCatalogueKeys())
            all.push_back(std::move(key));
        for (CatalogueKey& key : HomeCaptionCatalogueKeys())
            all.push_back(std::move(key));
        for (CatalogueKey& key : ReferenceCatalogueKeys())
            all.push_back(std::move(key));
        // Last, the screens' keys no writer above gives a text of its own.
        std::set<std::pair<std::string, std::string>> declared;
        // Context and id together identify an entry, so the same id under another context does not
        // count as declared.
        for (const CatalogueKey& key : all)
            declared.insert({key.context, key.id});
        // The insert does two jobs: second is true only for a pair not seen before, and the pair
        // is then recorded, which also drops repeats within the screens' list. The pair copies its
        // strings, so the key can be moved afterwards. IDS_NONE with an empty context, for
        // example, would be skipped here and keep the text "None".
        for (CatalogueKey& key : ScreenCatalogueKeys())
            if (declared.insert({key.context, key.id}).second)
                all.push_back(std::move(key));
        return all;
    }();
    return keys;
}

// Tells whether an entry's English was made from the key's words. It repeats the lookup that
// ReferenceCatalogueKeys made instead of reading a stored flag, so both must go on using
// ReferenceText. A key of another context gives false whatever its text.
bool IsKeyWordsText(const CatalogueKey& key) {
    return key.context == kReferenceContext && ReferenceText(key.id) == nullptr;
}

std::string ClientConfText() {
    std::string text;
    // Depth 0 puts the outer braces at the left edge; AppendJson ends without a line break, so one
    // is added after it.
    AppendJson(ClientCfgDeclaration(), 0, text);
    return text + "\n";
}

// The brackets show on screen which text came through the catalogue, and a missing closing bracket
// shows text that was cut off. Placeholders are kept: "Rank {0}: {1}" becomes "[Rank {0}: {1}]".
std::string PseudoText(const std::string& english) {
    return "[" + english + "]";
}

// Writes the catalogue of one locale. Any name other than kPseudoLocale gets the English texts; an
// unknown locale is not an error.
std::string CatalogueText(const std::string& locale) {
    const bool pseudo = locale == kPseudoLocale;
    Vorn::Localization::PortableObjectWriter writer;
    for (const CatalogueKey& key : SampleCatalogueKeys()) {
        Vorn::Localization::Entry entry;
        // An empty context is left unset rather than written, since a portable object file treats
        // an empty context and none as different entries.
        if (!key.context.empty())
            entry.Context = key.context;
        entry.Id = key.id;
        entry.String = pseudo ? PseudoText(key.english) : key.english;
        if (IsKeyWordsText(key))
            entry.ExtractedComment = kKeyWordsComment;
        writer.Write(entry);
    }
    return writer.Text();
}

// Gives the digest as 64 lower-case hexadecimal digits, two for each of the 32 bytes, the high
// half first. An empty string means that the digest could not be computed.
std::string Sha256Hex(const std::vector<uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return std::string();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

// Lists the regular files under the folder, one line each with path, size and hash. It goes by
// what is on disk, so a file left there from an earlier run is listed too. On false, error says
// which step failed and manifest is not to be used.
bool BuildManifest(const std::string& folder, std::string& manifest, std::string& error) {
    std::error_code code;
    std::vector<std::string> paths;
    // The iterator reports failures in code instead of throwing. A failed step ends the walk,
    // which is why code is tested once more after the loop: otherwise a half-listed folder would
    // look complete.
    for (fs::recursive_directory_iterator it(folder, code), end; !code && it != end;
         it.increment(code))
        if (it->is_regular_file()) {
            // generic_string writes forward slashes on every platform, so the paths read and sort
            // alike everywhere.
            std::string relative = fs::relative(it->path(), folder).generic_string();
            // A manifest from an earlier run is left out, since it is about to be replaced. Only
            // the one at the top is meant: a manifest.txt in a subfolder has a longer relative
            // path and is listed.
            if (relative != "manifest.txt")
                paths.push_back(std::move(relative));
        }
    if (code) {
        error = "cannot list " + folder + ": " + code.message();
        return false;
    }
    // A directory walk has no fixed order; sorting makes two runs over the same files give the
    // same manifest.
    std::sort(paths.begin(), paths.end());
    manifest.clear();
    for (const std::string& path : paths) {
        std::vector<uint8_t> bytes;
        if (!ReadFile(fs::path(folder) / path, bytes)) {
            error = "cannot read " + path;
            return false;
        }
        // Tab-separated: file names may hold spaces ("ondra default resources").
        manifest += path + "\t" + std::to_string(bytes.size()) + "\t" + Sha256Hex(bytes) + "\n";
    }
    return true;
}

// Makes broken variants of the content, each paired with a line that describes its damage. An
// empty result means failure: the hash was empty or a spot to be damaged was not found, which
// happens when the text that ContentAssetsMap or AppendJson writes changes its form.
// climbingIndexBundle may be empty, which just leaves its copy out.
std::vector<DamagedCopy> DamagedCopies(const std::string& pack, const std::string& packHash,
                                       std::int64_t packSize, const std::string& clientConf,
                                       const std::string& climbingIndexBundle) {
    std::vector<DamagedCopy> copies;
    // The pack cut in the middle of its data: the header promises more than there is.
    copies.push_back({"localization_pack-truncated", pack.substr(0, pack.size() / 2),
                      "the localization pack's index bundle cut to half its size"});
    // The map's hash of the pack with its last digit changed; the size is right.
    std::string wrongHash = packHash;
    // Calling back() on an empty string is undefined, so a missing hash ends here.
    if (wrongHash.empty())
        return {};
    // A final 0 becomes 1 and anything else becomes 0, so the digit always changes and stays a
    // valid hexadecimal one.
    wrongHash.back() = wrongHash.back() == '0' ? '1' : '0';
    // Built without otherPacks, so besides the wrong hash this map also has neither the sample
    // pack nor the region sets of the served one.
    copies.push_back({"contentAssetsMap-wrong-hash.xml",
                      ContentAssetsMap(wrongHash, static_cast<size_t>(packSize)),
                      "the content map with a hash that is not the pack's"});
    // A folder that climbs out of the pack.
    std::string climbing = ContentAssetsMap(packHash, static_cast<size_t>(packSize));
    const std::string folder = std::string("<Folder name=\"") + kLocalizationFolder + "\">";
    // The localization pack comes first in the map, so the first match is its folder. Not finding
    // it is a failure, since the copy would otherwise carry no damage.
    const size_t at = climbing.find(folder);
    if (at == std::string::npos)
        return {};
    climbing.replace(at, folder.size(), "<Folder name=\"../Localization\">");
    copies.push_back({"contentAssetsMap-dotdot.xml", climbing,
                      "the content map with a folder named \"../Localization\""});
    if (!climbingIndexBundle.empty())
        copies.push_back({"localization_pack-dotdot-url.ondra3d", climbingIndexBundle,
                          "the localization pack's index bundle with a bundle URL climbing out "
                          "through \"..\" (\"bundles/../../...\")"});
    // client.conf without its Status section: maintenance would count as ON.
    const size_t status = clientConf.find("  \"Status\": {");
    const size_t network = clientConf.find("  \"Network\": {");
    if (status == std::string::npos || network == std::string::npos || network < status)
        return {};
    // What remains is still valid JSON: the cut runs from the start of the Status line to the
    // start of the Network line, so the comma after Status goes with it.
    copies.push_back({"client-no-status.conf",
                      clientConf.substr(0, status) + clientConf.substr(network),
                      "client.conf without the Status section"});
    // The pseudo-locale with every placeholder shifted by one: "{0}" becomes "{1}".
    Vorn::Localization::PortableObjectWriter writer;
    for (const CatalogueKey& key : SampleCatalogueKeys()) {
        std::string text = PseudoText(key.english);
        // Changes the digit in place and searches on behind the brace, so each placeholder moves
        // up once: a text with {0} and {1} ends with {1} and {2}. Only a single digit from 0 to 8
        // between braces is touched; 9 is left out because the character after it is a colon.
        // Named ones such as {e1value} stay as they are.
        for (size_t open = text.find('{'); open != std::string::npos;
             open = text.find('{', open + 1))
            if (open + 2 < text.size() && text[open + 1] >= '0' && text[open + 1] < '9' &&
                text[open + 2] == '}')
                ++text[open + 1];
        Vorn::Localization::Entry entry;
        // Only the placeholders are damaged: each text keeps its context.
        if (!key.context.empty())
            entry.Context = key.context;
        entry.Id = key.id;
        entry.String = text;
        writer.Write(entry);
    }
    copies.push_back({std::string(kPseudoLocale) + "-unfitting-placeholders.txt", writer.Text(),
                      "the pseudo-locale catalogue with every placeholder shifted by one"});
    const std::string reference = ReferenceXmlText();
    const std::vector<uint8_t> truncated = TruncatedReferenceContainer(reference);
    copies.push_back({"reference-truncated.lzh", std::string(truncated.begin(), truncated.end()),
                      "the entity catalogue's container cut to half its size"});
    copies.push_back(
        {"reference-unknown-refclass.xml", UnknownRefClassXml(reference),
         std::string("the entity catalogue with a record of class ") + kUnknownRefClass});
    // The index has one line per copy, name and damage with a tab between. It is built before
    // damage.txt itself is added, so it has no line for itself.
    std::string index;
    for (const DamagedCopy& copy : copies)
        index += copy.name + "\t" + copy.damage + "\n";
    copies.push_back({"damage.txt", index, "what each damaged copy is"});
    return copies;
}

// Accepts names joined by single forward slashes: "served/client.conf" passes, while an empty
// name, "/a", "a/", "a//b", "./a" and "a/../b" are refused. Spaces are allowed.
bool IsPlainRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/')
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        // find gives npos after the last slash; min turns that into the end of the name, so the
        // last part is checked like the others. start then becomes size() + 1 and ends the loop.
        const size_t slash = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 name would be
        // negative and count as control characters. Refusing tabs and line breaks also suits the
        // manifest, which separates fields by tabs and entries by lines.
        for (const char c : part)
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                return false;
        start = slash + 1;
    }
    return true;
}

// Produces everything in one pass and returns false at the first failure; files written up to then
// stay. The folder may exist already: the files written through the lambda below replace those of
// the same name.
bool WriteSampleContent(const std::string& output, std::string& error,
                        const SampleContentOptions& options) {
    error.clear();
    const fs::path root(output);
    std::error_code code;
    fs::create_directories(root, code);
    // Looks at the result instead of at code: a folder that was there before is fine, while a
    // plain file of that name ends here.
    if (!fs::is_directory(root)) {
        error = "cannot create " + output;
        return false;
    }
    // Every file goes under the output folder by a plain relative name.
    auto write = [&root, &error](const std::string& name, const std::string& text) {
        // Some names come from data, such as the packs' bundle URLs, so the check sits here, where
        // every call of write passes.
        if (!IsPlainRelativeName(name)) {
            error = "not a plain relative name: " + name;
            return false;
        }
        return WriteFile(root / name, text, error);
    };

    std::vector<std::pair<std::string, std::string>> resources;
    std::vector<PackText> packFiles;
    // Each locale's text goes to three places: a file under resources, the pack and the built-in
    // resources. The built-in name has no extension, while the pack's keeps .txt.
    for (const std::string& locale : {std::string("en"), std::string(kPseudoLocale)}) {
        const std::string text = CatalogueText(locale);
        const std::string name = std::string(kLocalizationFolder) + "/" + locale;
        if (!write("resources/" + name + ".txt", text))
            return false;
        packFiles.push_back({name + ".txt", text});
        resources.emplace_back(name, text);
    }
    // The untagged build's tag, and the profanity filter's data.
    resources.emplace_back("local_build_tag", std::string(kLocalBuildTag) + "\n");
    resources.emplace_back("profanity.en", ProfanityWordsText());
    resources.emplace_back("profanityRules.en", ProfanityRulesText());
    // The settings' credits text.
    resources.emplace_back("Credits", kCreditsText);
    // The agents' portraits', the backgrounds', the factions' and the missions' registries (the
    // pictures are generated art).
    resources.emplace_back(kCharacterRegistry, CharacterRegistryText());
    resources.emplace_back(kBackgroundRegistry, BackgroundRegistryText());
    resources.emplace_back(kFactionRegistry, FactionRegistryText());
    resources.emplace_back(kMissionRegistry, MissionRegistryText());
    // The entity catalogue: the document as the built-in resource, its container served.
    const std::string reference = ReferenceXmlText();
    // Made from the same string as the built-in document, so the served catalogue and the built-in
    // one agree.
    const std::vector<uint8_t> container = ReferenceContainer(reference);
    if (!write("resources/reference.xml", reference) ||
        !write("served/reference.lzh", std::string(container.begin(), container.end())))
        return false;
    resources.emplace_back("reference", reference);
    const std::string logging = LoggingConfigText();
    if (!write("resources/Conf/logging.xml", logging))
        return false;
    resources.emplace_back("Conf/logging", logging);
    const std::string localization = LocalizationConfigText();
    if (!write("resources/Conf/localization.xml", localization))
        return false;
    resources.emplace_back("Conf/localization", localization);

    // The pack: the catalogues' bundle and the index bundle, served under the pack's hashed
    // name; the map carries the pack's hash and the bytes of all its files.
    WrittenPack pack, samplePack;
    if (!WritePack(kLocalizationPackName, {PackBundle{kLocalizationTextsBundle, packFiles, {}}},
                   pack, error) ||
        !WritePack(kSamplePackName, SamplePackBundles(), samplePack, error))
        return false;
    const std::string hash = pack.hash;
    // Made after both packs, whose hashes and sizes it carries. The region sets are derived from
    // the reference text above, so a new location there gets its set without a change here.
    const std::string map =
        ContentAssetsMap(hash, static_cast<size_t>(pack.Size()),
                         SamplePackEntry(samplePack) + RegionSetDeclarations(reference));
    // Both packs are served the same way: the index bundle under a name formed from the pack's
    // name and hash, each further bundle under its own URL.
    for (const auto& [written, packName] :
         {std::pair<const WrittenPack*, const char*>{&pack, kLocalizationPackName},
          {&samplePack, kSamplePackName}}) {
        if (!write("served/" + PackFileName(packName, written->hash),
                   std::string(written->indexBundle.begin(), written->indexBundle.end())))
            return false;
        for (const auto& [url, bytes] : written->bundles)
            if (!write("served/" + url, std::string(bytes.begin(), bytes.end())))
                return false;
    }
    // Under the names the device caches them as, and where the online start fetches them.
    const std::string clientMap = ClientAssetsMapText();
    // Each map is written twice with equal bytes: directly under served, and in its own DLC
    // folder, where both maps share the file name kDlcAssetsMapName.
    if (!write("served/contentAssetsMap.xml", map) ||
        !write("served/clientAssetsMap.xml", clientMap) ||
        !write(std::string("served/") + kContentDlcPath + "/" + kDlcAssetsMapName, map) ||
        !write(std::string("served/") + kClientDlcPath + "/" + kDlcAssetsMapName, clientMap))
        return false;
    // The offline start reads only the built-in content map and downloads nothing, so the
    // built-in copy also declares the start-up's sets, empty: the download dialog then finds
    // nothing to fetch instead of failing on an undeclared set.
    resources.emplace_back("contentAssetsMap", OfflineContentAssetsMap(map));

    // Has to follow the last emplace_back: the data folder gets a copy of the list as it is now,
    // and later additions would not reach it.
    if (!WriteDataFolder(root, resources, error))
        return false;
    // The stand-in store's catalogue beside the data: the store's products, not the game's (the
    // reference's gold packs, each bought at once), what the bank validates its packs against.
    if (!write("Store/products.txt", StoreCatalogueText()))
        return false;
    // Read offline from the working folder; served for the online start.
    const std::string clientConf = ClientConfText();
    if (!write("Data/Assets/Configs/Resources/client.conf", clientConf) ||
        !write("served/client.conf", clientConf))
        return false;
    if (options.damagedCopies) {
        const std::vector<DamagedCopy> copies = DamagedCopies(
            std::string(pack.indexBundle.begin(), pack.indexBundle.end()), hash, pack.Size(),
            clientConf,
            std::string(pack.climbingIndexBundle.begin(), pack.climbingIndexBundle.end()));
        // A successful result holds at least damage.txt, so an empty list can only mean failure.
        if (copies.empty()) {
            error = "cannot make the damaged copies";
            return false;
        }
        for (const DamagedCopy& copy : copies)
            if (!write(std::string(kDamagedFolder) + "/" + copy.name, copy.bytes))
                return false;
    }

    std::string manifest;
    // Comes after the other writes, so that the list covers the files made before it, the damaged
    // copies too. The manifest itself is written afterwards, as it cannot contain its own hash.
    if (!BuildManifest(output, manifest, error))
        return false;
    return write("manifest.txt", manifest);
}

} // namespace sample_content
