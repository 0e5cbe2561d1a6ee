/*
 * Turns project asset paths into resource paths for the default loader, and answers lookups of
 * effect ids and shared pool sizes over one configuration object. The constructor loads that
 * object through the given loader; when it gets none, the first non-const lookup makes an empty
 * one, and the pool lookups add a default setting to an empty list. Lookups scan their list from
 * the front, so the first of several equal ids decides.
 */
#include "SoundManager/SoundManagerConfiguration.h"

#include "Foundation/Logging/EngineLog.h"
#include "SoundManager/AudioEngine.h"

namespace Vorn::SoundManager {

std::optional<std::string> GetResourcePathFromAssetPath(const std::string& path) {
    std::vector<std::string> segments;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find(ResourceLoader::kSeparator, start);
        segments.push_back(
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    std::string result;
    bool found = false;
    // Stops before the last segment, so a file that is itself named "Resources" does not count.
    // The first such folder is dropped with what precedes it; a later one stays in the result.
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        if (found)
            result += segments[i] + ResourceLoader::kSeparator;
        else if (segments[i] == ResourceLoader::kResourcesDir)
            found = true;
    }
    if (!found)
        return std::nullopt;
    const std::string& last = segments.back();
    // "Assets/Audio/Resources/sfx/ui/tone.wav" gives "sfx/ui/" and then "tone". Just the last
    // extension goes, so "a.b.wav" leaves "a.b".
    const size_t dot = last.rfind(ResourceLoader::kExtensionSepartor);
    return result + (dot == std::string::npos ? last : last.substr(0, dot));
}

std::any ResourceLoader::LoadWithResources(const std::string& path) {
    const std::optional<std::string> resourcePath = GetResourcePathFromAssetPath(path);
    if (!resourcePath)
        return {};
    return AudioEngineSlot().Get().LoadResource(*resourcePath);
}

SoundManagerConfiguration::SoundManagerConfiguration(const std::string& path,
                                                     IResourceLoader& resourceLoader) {
    std::any loaded = resourceLoader.Load(path);
    // The pointer form of any_cast yields null for an empty any or another type instead of
    // throwing, so a wrong object is treated like a missing one.
    if (auto* data = std::any_cast<std::shared_ptr<SoundManagerConfigurationData>>(&loaded))
        m_Data = *data;
    if (!m_Data)
        if (const auto& log = Diagnostics::GetEngineLog().debugLog)
            log(Diagnostics::LogType::Error,
                "Sound manager: no configuration at " + path +
                    "; running with the \"Default\" pool and no effects",
                nullptr);
}

SoundManagerConfigurationData& SoundManagerConfiguration::Data() {
    if (!m_Data)
        m_Data = std::make_shared<SoundManagerConfigurationData>();
    return *m_Data;
}

std::optional<std::string>
SoundManagerConfiguration::GetConfigurationAssetPath(const std::string& id) {
    for (const auto& entry : Data().Map)
        if (entry.ID == id)
            return entry.AssetPath;
    return std::nullopt;
}

bool SoundManagerConfiguration::Contains(const std::string& id) const {
    // Being const, this cannot go through Data(), which may create the object.
    if (!m_Data)
        return false;
    for (const auto& entry : m_Data->Map)
        if (entry.ID == id)
            return true;
    return false;
}

std::vector<std::string> SoundManagerConfiguration::GetSharedPoolsList() {
    SoundManagerConfigurationData& data = Data();
    // The added setting stays in the data, so GetSharedPoolSize("Default") then finds it and
    // returns 1.
    if (data.SharedPoolSettings.empty())
        data.SharedPoolSettings.push_back({});
    std::vector<std::string> ids;
    ids.reserve(data.SharedPoolSettings.size());
    for (const auto& pool : data.SharedPoolSettings)
        ids.push_back(pool.ID);
    return ids;
}

int SoundManagerConfiguration::GetSharedPoolSize(const std::string& sharedPoolID) {
    SoundManagerConfigurationData& data = Data();
    if (data.SharedPoolSettings.empty())
        data.SharedPoolSettings.push_back({});
    for (const auto& pool : data.SharedPoolSettings)
        if (pool.ID == sharedPoolID)
            return pool.Size;
    return 0;
}

} // namespace Vorn::SoundManager
