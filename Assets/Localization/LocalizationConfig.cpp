/*
 * Reads and writes the XML list of catalogue locations and supplies the sources that fetch
 * catalogue bytes. Loading parses the document into plain data, checks its version and only then
 * fills a RuntimeConfig; saving writes version 2. One configuration is shared by the whole process
 * and is loaded on first access. The stream getters turn a file name into a path and answer with
 * bytes or nothing, and a group returns the first answer among its children. The asset-bundles
 * getters share one pair of facade functions, which can be set after the getters exist.
 */
#include "Localization/LocalizationConfig.h"

#include "Foundation/Logging/EngineLog.h"
#include "engine-api/Application/Application.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Runtime.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <fstream>
#include <ios>
#include <sstream>
#include <system_error>

namespace Vorn::Localization {

namespace Config {

namespace {

// Used in both directions, by ParseSource when reading and by ResourceSourceName when writing. An
// enumerator without a row here can be neither loaded nor saved.
constexpr std::pair<ResourceSource, const char*> kSourceNames[] = {
    {ResourceSource::None, "None"},
    {ResourceSource::Resources, "Resources"},
    {ResourceSource::AssetBundle, "AssetBundle"},
    {ResourceSource::StreamingAssets, "StreamingAssets"},
    {ResourceSource::AssetBundles, "AssetBundles"}};

// Text of nothing but whitespace gives an empty string. For " 2\n" both searches find index 1, so
// the length is 1 and the result "2".
std::string Trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// libxml2 hands over an allocated string, which is copied before it is freed. A null result reads
// as empty text.
std::string Content(xmlNode* node) {
    xmlChar* text = xmlNodeGetContent(node);
    std::string value = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return value;
}

// The type is tested first because the whitespace between elements shows up as sibling text nodes.
// The name comparison is case-sensitive.
bool Named(xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::int32_t ParseInt(const std::string& text) {
    const std::string value = Trimmed(text);
    std::int32_t number = 0;
    // from_chars stops at the first character that does not fit, so the end pointer is checked as
    // well: "2x" parses 2 but leaves "x" and is refused. A leading plus sign and 2147483648 fail
    // too.
    const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || rest != value.data() + value.size() || value.empty())
        throw ConfigXmlException("Version is not a 32-bit integer: " + value);
    return number;
}

// Names must match in case once trimmed; an empty element is an error, not None.
ResourceSource ParseSource(const std::string& text) {
    const std::string value = Trimmed(text);
    for (const auto& [source, name] : kSourceNames)
        if (value == name)
            return source;
    throw ConfigXmlException("Instance validation error: '" + value +
                             "' is not a valid value for ResourceSource.");
}

// The directory comes back separately so that a missing element (no value) differs from an empty
// one (empty string). A location without a Source element stays None, and a repeated element
// overrides the earlier one.
PoLocation ReadLocation(xmlNode* element, std::optional<std::string>& baseDirectory) {
    PoLocation location;
    baseDirectory.reset();
    for (xmlNode* child = element->children; child; child = child->next) {
        if (Named(child, "Source"))
            location.Source = ParseSource(Content(child));
        else if (Named(child, "BaseDirectory"))
            baseDirectory = Content(child);
    }
    return location;
}

RuntimeConfigData Deserialize(std::string_view bytes) {
    // xmlReadMemory takes the length as an int, so a larger size must be refused before the cast.
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        throw ConfigXmlException("The document is too large");
    // The flags forbid network access while parsing and keep libxml2 from printing its own
    // messages; failure is reported by the null document below.
    xmlDoc* document =
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "localization.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (document == nullptr)
        throw ConfigXmlException("There is an error in the XML document.");
    // Frees the tree on every way out, including the exceptions thrown by the parsing helpers
    // below.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> owned(document, &xmlFreeDoc);
    xmlNode* root = xmlDocGetRootElement(document);
    if (root == nullptr || !Named(root, "RuntimeConfigData"))
        throw ConfigXmlException("<RuntimeConfigData> was not expected.");
    RuntimeConfigData data;
    // The raw base directories of the locations, set or not, beside the locations.
    std::vector<std::optional<std::string>> ownDirectories;
    // Unknown elements are skipped. Without a Version element the number stays 0, which Validate
    // later refuses.
    for (xmlNode* child = root->children; child; child = child->next) {
        if (Named(child, "Version")) {
            data.Version = ParseInt(Content(child));
        } else if (Named(child, "Locations")) {
            for (xmlNode* item = child->children; item; item = item->next) {
                if (!Named(item, "PoLocation"))
                    continue;
                std::optional<std::string> directory;
                data.Locations.push_back(ReadLocation(item, directory));
                // Pushed together with the location, so both vectors keep the same length and
                // index i means the same entry in the loop below.
                ownDirectories.push_back(std::move(directory));
            }
        } else if (Named(child, "BaseDirectory")) {
            data.BaseDirectory = Content(child);
        } else if (Named(child, "EditorLocale")) {
            data.EditorLocale = Content(child);
        }
    }
    for (size_t i = 0; i < data.Locations.size(); ++i)
        data.Locations[i].BaseDirectory = ownDirectories[i].value_or(std::string());
    return data;
}

// Covers element text, not attribute values, so quotes pass through unchanged. A carriage return
// is written as a character reference because an XML parser turns a raw one into a line feed.
void Escape(std::string& out, const std::string& text) {
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\r':
            out += "&#xD;";
            break;
        default:
            out.push_back(c);
        }
    }
}

// An empty value means that nothing has been loaded or put in place yet, which is what Instance
// tests.
std::optional<RuntimeConfig>& Current() {
    static std::optional<RuntimeConfig> config;
    return config;
}

} // namespace

std::optional<std::string> ResourceSourceName(ResourceSource source) {
    for (const auto& [value, name] : kSourceNames)
        if (value == source)
            return std::string(name);
    return std::nullopt;
}

void RuntimeConfig::Validate(const RuntimeConfigData& data) {
    if (data.Version != 1 && data.Version != 2)
        throw InvalidConfigException("Unsupported config version " + std::to_string(data.Version));
}

// Parsing and validation work on local data, and the members are assigned last, so an exception
// leaves the present configuration as it was.
void RuntimeConfig::Load(std::string_view bytes) {
    const RuntimeConfigData data = Deserialize(bytes);
    Validate(data);
    std::vector<PoLocation> locations = data.Locations;
    // In version 1 the document's own base directory applies to the Resources locations and
    // replaces whatever they carry. With "Loc" at document level, such a location loads as "Loc",
    // or as empty when the document names none. Other sources keep their own directory.
    if (data.Version == 1)
        for (PoLocation& location : locations)
            if (location.Source == ResourceSource::Resources)
                location.BaseDirectory = data.BaseDirectory.value_or(std::string());
    Locations = std::move(locations);
    EditorLocale = data.EditorLocale;
}

// Writes version 2 whatever version was loaded, so a directory that Load copied from a version 1
// document is now stored in each location.
std::string RuntimeConfig::Save() const {
    RuntimeConfigData data;
    data.Version = 2;
    data.Locations = Locations;
    data.EditorLocale = EditorLocale;
    Validate(data);
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<RuntimeConfigData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                      "  <Version>2</Version>\n";
    if (data.Locations.empty()) {
        out += "  <Locations />\n";
    } else {
        out += "  <Locations>\n";
        for (const PoLocation& location : data.Locations) {
            const std::optional<std::string> source = ResourceSourceName(location.Source);
            // Happens for a number cast to the enumeration without a row in kSourceNames; no
            // partial text is returned.
            if (!source)
                throw InvalidConfigException("Not supported source " +
                                             std::to_string(static_cast<int>(location.Source)));
            out += "    <PoLocation>\n      <Source>" + *source + "</Source>\n";
            out += "      <BaseDirectory>";
            Escape(out, location.BaseDirectory);
            out += "</BaseDirectory>\n    </PoLocation>\n";
        }
        out += "  </Locations>\n";
    }
    // An unset locale leaves the element out, while a set but empty one is written and reads back
    // as set.
    if (data.EditorLocale) {
        out += "  <EditorLocale>";
        Escape(out, *data.EditorLocale);
        out += "</EditorLocale>\n";
    }
    out += "</RuntimeConfigData>";
    return out;
}

std::string RuntimeConfigManager::DefaultConfigPath() {
    std::string path = std::string("Assets/Resources/") + DefaultConfigResource + ".xml";
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Without a loader installed the answer is the same as for a missing resource.
std::optional<std::string> RuntimeConfigManager::GetDefaultConfigStream() {
    const auto& load = Diagnostics::GetEngineLog().loadTextResource;
    return load ? load(DefaultConfigResource) : std::nullopt;
}

// Replaces the shared configuration even when the document is absent or refused, so Instance does
// not read it again at each access. The returned value is a separate copy; changing it does not
// affect the shared one.
RuntimeConfig RuntimeConfigManager::LoadConfig() {
    RuntimeConfig config;
    const std::optional<std::string> document = GetDefaultConfigStream();
    if (document) {
        try {
            config.Load(*document);
        } catch (const ConfigXmlException&) {
        } catch (const InvalidConfigException&) {
        }
    }
    Current() = config;
    return config;
}

RuntimeConfig& RuntimeConfigManager::Instance() {
    if (!Current())
        LoadConfig();
    return *Current();
}

// Passing nothing destroys the stored configuration, so references obtained from Instance must not
// be used after that.
void RuntimeConfigManager::ReplaceConfig(std::optional<RuntimeConfig> config) {
    Current() = std::move(config);
}

} // namespace Config

// ---- stream getters ----

namespace StreamGetters {

namespace {

AssetBundlesStreamGetter::Load& FacadeLoad() {
    static AssetBundlesStreamGetter::Load load;
    return load;
}

AssetBundlesStreamGetter::Contains& FacadeContains() {
    static AssetBundlesStreamGetter::Contains contains;
    return contains;
}

// Only a dot after the last separator counts: "ru.po" becomes "ru", while "pack.v1/ru" stays
// whole.
std::string WithoutExtension(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name;
    return name.substr(0, dot);
}

// Compares whole parts between separators, so "a/../b" is refused and "a..b" is not. An empty name
// is refused as well.
bool LeavesFolder(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return true;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = name.find_first_of("/\\", start);
        const std::string part =
            name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

} // namespace

// A name that begins with a separator ignores the base directory. "Loc" and "ru.po" give
// "Loc/ru.po", and a base that already ends in a separator gets no second one. Parts such as ".."
// are not resolved.
std::string CombinePath(const std::string& baseDir, const std::string& name) {
    std::string path;
    if (baseDir.empty() || (!name.empty() && (name[0] == '/' || name[0] == '\\')))
        path = name;
    else if (baseDir.back() == '/' || baseDir.back() == '\\')
        path = baseDir + name;
    else
        path = baseDir + "/" + name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The order of AddChild calls is the priority. An empty file still counts as an answer and ends
// the search; only a missing value moves on to the next child.
std::optional<std::string> GroupStreamGetter::GetStream(const std::string& name) {
    for (const std::shared_ptr<IStreamGetter>& child : m_Children)
        if (std::optional<std::string> stream = child->GetStream(name))
            return stream;
    return std::nullopt;
}

void GroupStreamGetter::AddChild(std::shared_ptr<IStreamGetter> child) {
    if (!child || std::find(m_Children.begin(), m_Children.end(), child) != m_Children.end())
        return;
    m_Children.push_back(std::move(child));
}

// Compares addresses, and since AddChild refuses null, a null argument finds nothing and returns
// false.
bool GroupStreamGetter::RemoveChild(const IStreamGetter* child) {
    auto it = std::find_if(m_Children.begin(), m_Children.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == m_Children.end())
        return false;
    m_Children.erase(it);
    return true;
}

std::optional<std::string> FileStreamGetter::GetStream(const std::string& name) {
    if (LeavesFolder(name))
        return std::nullopt;
    // Binary mode keeps the bytes as stored, with no line-ending conversion. An existing but empty
    // file gives an empty string, not a missing value.
    std::ifstream in(CombinePath(BaseDir, name), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::optional<std::string> ResourcesStreamGetter::GetStream(const std::string& name) {
    const auto& load = Diagnostics::GetEngineLog().loadTextResource;
    if (!load)
        return std::nullopt;
    // Resources are addressed without extension: base "Loc" and name "ru.po" ask for "Loc/ru".
    return load(CombinePath(m_BaseDir, WithoutExtension(name)));
}

std::optional<std::string> AssetBundleStreamGetter::GetStream(const std::string& name) {
    if (!m_Bundle)
        return std::nullopt;
    return m_Bundle(CombinePath(BaseDir, name));
}

// Both functions are replaced together and serve every getter of this type. Leaving out the second
// one removes the earlier check, and GetStream then goes straight to the load.
void AssetBundlesStreamGetter::SetFacade(Load load, Contains contains) {
    FacadeLoad() = std::move(load);
    FacadeContains() = std::move(contains);
}

std::optional<std::string> AssetBundlesStreamGetter::GetStream(const std::string& name) {
    const std::string path = CombinePath(BaseDir, name);
    // The facade is asked at each call: content delivery sets it once the packs are loaded.
    const Contains& contains = FacadeContains();
    // Asked before loading, so a path the facade does not know never reaches the load function.
    if (contains && !contains(path))
        return std::nullopt;
    const Load& load = FacadeLoad();
    if (!load)
        return std::nullopt; // no facade yet: the same as an absent asset
    return load(path);
}

} // namespace StreamGetters

} // namespace Vorn::Localization
