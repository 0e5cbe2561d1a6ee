// Vorn.SoundManager's configuration: which effect ids exist (each mapped to the asset path of
// its effect definition) and which shared pools of audio sources are made at start-up, and the
// resource loader through which the manager loads what the configuration names.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::SoundManager {

struct SoundManagerConfigurationData {
    struct IDtoAssetPath {
        std::string ID;
        std::string AssetPath;
    };
    struct PoolSettings {
        std::string ID = "Default";
        int Size = 1;
    };
    std::vector<IDtoAssetPath> Map;
    std::string LastSoundEffectConfigurationCreatedInFolder = "Assets";
    std::vector<PoolSettings> SharedPoolSettings;
};

// Loads engine objects by project asset path; an object is held as a shared pointer of its
// type inside std::any (empty: nothing there).
class IResourceLoader {
public:
    virtual ~IResourceLoader() = default;
    virtual std::any Load(const std::string& path) = 0;
};

// "Assets/Resources/Conf/SoundManager/Config.asset" -> "Conf/SoundManager/Config"; nothing
// when no folder before the file name is "Resources".
std::optional<std::string> GetResourcePathFromAssetPath(const std::string& path);

// The default loader: an asset path under a "Resources" folder read from the engine's
// built-in resources (through the audio engine seam); anything else finds nothing.
class ResourceLoader final : public IResourceLoader {
public:
    std::any Load(const std::string& path) override { return LoadWithResources(path); }
    static std::any LoadWithResources(const std::string& path);
    // Kept for the content packs' loader; finds nothing.
    static std::any LoadWithAssetBundles(const std::string&) { return {}; }

    static constexpr char kSeparator = '/';
    static constexpr char kExtensionSepartor = '.';
    static constexpr const char* kResourcesDir = "Resources";
};

class ISoundManagerConfiguration {
public:
    virtual ~ISoundManagerConfiguration() = default;
    // The first map entry's asset path; nothing for an id the configuration lacks.
    virtual std::optional<std::string> GetConfigurationAssetPath(const std::string& id) = 0;
    virtual std::vector<std::string> GetSharedPoolsList() = 0;
    // The first setting's size; 0 for a pool the configuration lacks.
    virtual int GetSharedPoolSize(const std::string& sharedPoolID) = 0;
};

class SoundManagerConfiguration final : public ISoundManagerConfiguration {
public:
    static constexpr const char* DATA_ASSET_PATH =
        "Assets/Resources/Conf/SoundManager/Config.asset";
    // Keeps the loaded object when it is a configuration. Without one the manager still
    // starts: an error is logged, the pools are the one "Default" pool of one source, and no
    // effect exists.
    SoundManagerConfiguration(const std::string& path, IResourceLoader& resourceLoader);
    explicit SoundManagerConfiguration(std::shared_ptr<SoundManagerConfigurationData> data)
        : m_Data(std::move(data)) {}
    std::optional<std::string> GetConfigurationAssetPath(const std::string& id) override;
    std::vector<std::string> GetSharedPoolsList() override;
    int GetSharedPoolSize(const std::string& sharedPoolID) override;
    bool Contains(const std::string& id) const;
    bool Loaded() const { return m_Data != nullptr; }

private:
    SoundManagerConfigurationData& Data();
    std::shared_ptr<SoundManagerConfigurationData> m_Data;
};

} // namespace Vorn::SoundManager
