// Vorn.Localization.Config and the string sources: the configuration document (the text
// resource "Conf/localization") lists where catalogues live, in order; each location becomes a
// stream getter, and a group asks them in that order, so catalogues downloaded in content packs
// can stand before the built-in ones.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vorn::Localization {

namespace Config {

// The configuration's named logger; nothing is logged through it.
inline constexpr const char* kConfigLoggerName = "Package.Localization.Config";

enum class ResourceSource : int {
    None = 0,
    Resources = 1,
    AssetBundle = 2,
    StreamingAssets = 3,
    AssetBundles = 4
};
// The enumerator's name; nothing for a value outside the enumeration.
std::optional<std::string> ResourceSourceName(ResourceSource source);

struct PoLocation {
    ResourceSource Source = ResourceSource::None;
    std::string BaseDirectory;
    bool operator==(const PoLocation&) const = default;
};

class InvalidConfigException : public std::runtime_error {
public:
    InvalidConfigException() : std::runtime_error("Invalid localization configuration") {}
    explicit InvalidConfigException(const std::string& message) : std::runtime_error(message) {}
};

// A malformed document (not XML, not the document's shape, a value that does not convert).
class ConfigXmlException : public std::runtime_error {
public:
    explicit ConfigXmlException(const std::string& message) : std::runtime_error(message) {}
};

// The document as stored.
struct RuntimeConfigData {
    std::int32_t Version = 0;
    std::vector<PoLocation> Locations;
    std::optional<std::string> BaseDirectory;
    std::optional<std::string> EditorLocale;
};

class RuntimeConfig {
public:
    std::string BaseDirectory;
    std::vector<PoLocation> Locations;
    std::optional<std::string> EditorLocale;

    // Reads a document of version 1 or 2; nothing changes when it fails (ConfigXmlException,
    // InvalidConfigException). Memory stays bounded by the input.
    void Load(std::string_view bytes);
    // The document of version 2 (UTF-8, indented).
    std::string Save() const;
    void Reset() { Locations.clear(); }
    // InvalidConfigException "Unsupported config version {0}" for versions other than 1 and 2.
    static void Validate(const RuntimeConfigData& data);
};

class RuntimeConfigManager {
public:
    static constexpr const char* DefaultConfigResource = "Conf/localization";
    // "Assets/Resources/Conf/localization.xml" (for tools).
    static std::string DefaultConfigPath();
    // The configuration in use, loaded on first access.
    static RuntimeConfig& Instance();
    // Puts another configuration in place; nothing makes the next access load again.
    static void ReplaceConfig(std::optional<RuntimeConfig> config);
    // Reads the resource; no resource, malformed XML or an unsupported version: no locations.
    static RuntimeConfig LoadConfig();
    static std::optional<std::string> GetDefaultConfigStream();
};

} // namespace Config

// A source of catalogue files: the file's bytes, or nothing when this source lacks it.
class IStreamGetter {
public:
    virtual ~IStreamGetter() = default;
    virtual std::optional<std::string> GetStream(const std::string& name) = 0;
};

namespace StreamGetters {

class GroupStreamGetter final : public IStreamGetter {
public:
    std::optional<std::string> GetStream(const std::string& name) override;
    // A null child or one already in the group is ignored.
    void AddChild(std::shared_ptr<IStreamGetter> child);
    bool RemoveChild(const IStreamGetter* child);
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    std::shared_ptr<IStreamGetter> GetChild(int index) const { return m_Children.at(index); }

private:
    std::vector<std::shared_ptr<IStreamGetter>> m_Children;
};

// Files under a folder. A name that would leave the folder (rooted, or with a ".." part) is
// not found.
class FileStreamGetter final : public IStreamGetter {
public:
    std::string BaseDir;
    std::optional<std::string> GetStream(const std::string& name) override;
};

// The engine's text resources: BaseDir combined with the name without its extension.
class ResourcesStreamGetter final : public IStreamGetter {
public:
    const std::string& BaseDir() const { return m_BaseDir; }
    void SetBaseDir(std::string dir) { m_BaseDir = std::move(dir); }
    std::optional<std::string> GetStream(const std::string& name) override;

private:
    std::string m_BaseDir;
};

// The text assets of one loaded asset bundle (its load operation given at construction).
class AssetBundleStreamGetter final : public IStreamGetter {
public:
    using Load = std::function<std::optional<std::string>(const std::string& path)>;
    explicit AssetBundleStreamGetter(Load bundle) : m_Bundle(std::move(bundle)) {}
    std::string BaseDir;
    std::optional<std::string> GetStream(const std::string& name) override;

private:
    Load m_Bundle;
};

// Text assets through the content packs' asset-bundle facade, which content delivery sets at
// start-up (without it no asset is found).
class AssetBundlesStreamGetter final : public IStreamGetter {
public:
    using Load = std::function<std::optional<std::string>(const std::string& path)>;
    using Contains = std::function<bool(const std::string& path)>;
    static void SetFacade(Load load, Contains contains = nullptr);

    std::string BaseDir;
    std::optional<std::string> GetStream(const std::string& name) override;
};

// BaseDir combined with the name, backslashes turned into slashes.
std::string CombinePath(const std::string& baseDir, const std::string& name);

} // namespace StreamGetters

} // namespace Vorn::Localization
