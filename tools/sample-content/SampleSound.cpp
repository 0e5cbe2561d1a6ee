#include "SampleSound.h"

#include "Core/Log/ConsoleCallbackAccess.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "SoundManager/ConfigurationAsset.h"

namespace sample_content {
namespace {

namespace sound = Vorn::SoundManager::Internals;

#define SAMPLE_SOUND_FIELD_NAME(type_, name_, flags_) #name_,
const std::vector<std::string> kConfigurationFields = {
    VORN_SOUNDMANAGERCONFIGURATIONDATA_FIELDS(SAMPLE_SOUND_FIELD_NAME)};
const std::vector<std::string> kMapEntryFields = {
    VORN_IDTOASSETPATH_FIELDS(SAMPLE_SOUND_FIELD_NAME)};
const std::vector<std::string> kPoolFields = {VORN_POOLSETTINGS_FIELDS(SAMPLE_SOUND_FIELD_NAME)};
#undef SAMPLE_SOUND_FIELD_NAME

bool SameFields(const char* record, const std::vector<std::string>& declared,
                const std::vector<std::string>& inClass, std::string& error) {
    for (size_t i = 0; i < std::max(declared.size(), inClass.size()); ++i) {
        const std::string a = i < declared.size() ? declared[i] : "(none)";
        const std::string b = i < inClass.size() ? inClass[i] : "(none)";
        if (a != b) {
            error = std::string(record) + " field " + std::to_string(i) + " is " + b +
                    " in the class but " + a + " in the sample";
            return false;
        }
    }
    return true;
}

void AppendInt32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A string: its length, its bytes, padding to 4.
void AppendString(std::vector<uint8_t>& bytes, const std::string& text) {
    AppendInt32(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

} // namespace

SoundConfigurationDeclaration SampleSoundConfiguration() {
    return {{{"ui_click", "Assets/Resources/Conf/SoundManager/Effects/UIClick.asset"},
             {"ui_open", "Assets/Resources/Conf/SoundManager/Effects/UIOpen.asset"}},
            "Assets/Resources/Conf/SoundManager/Effects",
            {{"UI", 4}, {"Music", 1}}};
}

SoundFieldNames SampleSoundFieldNames() {
    return {{"Map", "LastSoundEffectConfigurationCreatedInFolder", "SharedPoolSettings"},
            {"ID", "AssetPath"},
            {"ID", "Size"}};
}

bool SoundConfigurationBytes(const SoundConfigurationDeclaration& declared,
                             const SoundFieldNames& names, std::vector<uint8_t>& bytes,
                             std::string& error) {
    bytes.clear();
    if (!SameFields(kSoundConfigurationClass, names.configuration, kConfigurationFields, error) ||
        !SameFields("IDtoAssetPath", names.mapEntry, kMapEntryFields, error) ||
        !SameFields("PoolSettings", names.pool, kPoolFields, error))
        return false;
    // A list of records: its count, then each record's fields in order.
    AppendInt32(bytes, static_cast<uint32_t>(declared.map.size()));
    for (const auto& [id, path] : declared.map) {
        AppendString(bytes, id);
        AppendString(bytes, path);
    }
    AppendString(bytes, declared.lastFolder);
    AppendInt32(bytes, static_cast<uint32_t>(declared.sharedPools.size()));
    for (const auto& [id, size] : declared.sharedPools) {
        AppendString(bytes, id);
        AppendInt32(bytes, static_cast<uint32_t>(size));
    }
    return true;
}

bool SoundConfigurationResource(const std::string& assembly,
                                data_folder_writer::DataFolderSpec::ResourceObject& resource,
                                std::string& error) {
    std::vector<uint8_t> bytes;
    if (!SoundConfigurationBytes(SampleSoundConfiguration(), SampleSoundFieldNames(), bytes, error))
        return false;
    resource.path = kSoundConfigurationPath;
    resource.make = [assembly](const data_folder_writer::DataFolderSpec::CreateObject& create,
                               int32_t first) {
        auto* script = static_cast<FerroxScript*>(
            create(first + kSoundConfigurationScriptOffset, FerroxScript::kClassID));
        auto* data = static_cast<FerroxBehaviour*>(create(first, FerroxBehaviour::kClassID));
        if (script == nullptr || data == nullptr)
            return;
        script->SetName(kSoundConfigurationClass);
        script->Init(std::string(), kSoundConfigurationClass, kSoundConfigurationNamespace,
                     assembly, false);
        data->SetName("Config");
        // The writer has no script image of the game: binding reports the class missing, which
        // says nothing about the file written.
        const ConsoleCallback previous = GetConsoleCallback();
        SetConsoleCallback([](int, const char*, va_list) { return 0; });
        data->SetScript(script->GetInstanceID());
        SetConsoleCallback(previous);
    };
    resource.scriptFields = {{0, std::move(bytes)}};
    return true;
}

} // namespace sample_content
