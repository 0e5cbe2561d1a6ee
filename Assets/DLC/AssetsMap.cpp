/*
 * Turns map documents into a tree of owned entries and answers pack, path and atlas questions from
 * two caches over it. ParseMaps reads the XML through ReadEntries and ReadEntry and appends to
 * _entries. AllAssets then flattens the tree through TraverseAssets, which also fills in the
 * fields derived from position, and BuildDeclarationsCache indexes the names. Lookups go through
 * FindAssetDeclaration or scan the flat list. Both caches hold raw pointers into _entries and show
 * a later change only once they are rebuilt.
 */
#include "DLC/AssetsMap.h"

#include "Foundation/XmlText/XmlText.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <fstream>
#include <ios>
#include <system_error>

namespace Vorn::ClientKit::DLC {

namespace {

// The index of a name is the value of its AssetType: "Pack" stands at index 3 because
// AssetType::Pack is 3. A new type needs its name at the matching index.
constexpr const char* kTypeNames[] = {"Map",   "Group",  "Set",     "Pack",   "Bundle", "Folder",
                                      "Atlas", "Sprite", "Texture", "Prefab", "Sound",  "Text"};

[[noreturn]] void Fail(const std::string& message) {
    ferrox::Throw<System::Exception>(message);
}

using XmlText::Attribute;
using XmlText::Trim;

// from_chars takes no leading plus and stops at the first foreign character, so the plus is
// stripped and the end checked. " +12 " gives 12, while "12x", "+" and 2147483648 fail.
std::int32_t ParseInt32(const std::string& text, const char* attribute) {
    std::string_view digits = Trim(text);
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        Fail(std::string("The asset map's \"") + attribute + "\" is not a 32-bit number: " + text);
    return value;
}

bool ParseBool(const std::string& text, const char* attribute) {
    std::string lower(Trim(text));
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    Fail(std::string("The asset map's \"") + attribute + "\" is not a boolean: " + text);
}

bool IsBlank(const xmlChar* text) {
    if (!text)
        return true;
    for (const xmlChar* c = text; *c; ++c)
        if (!std::strchr(" \t\r\n", *c))
            return false;
    return true;
}

std::vector<std::shared_ptr<AssetsMap::Entry>> ReadEntries(const xmlNode* parent);

// Whitespace between elements is no node: an element holding only whitespace has no children
// (no list), while one holding a comment has an empty list.
bool HasChildNodes(const xmlNode* node) {
    for (const xmlNode* n = node->children; n; n = n->next)
        if (n->type != XML_TEXT_NODE || !IsBlank(n->content))
            return true;
    return false;
}

std::shared_ptr<AssetsMap::Entry> ReadEntry(const xmlNode* node) {
    const std::string elementName = reinterpret_cast<const char*>(node->name);
    const std::optional<AssetType> type = AssetTypeFromName(elementName);
    if (!type)
        Fail("Unknown asset node in the assets map: " + elementName);
    auto entry = std::make_shared<AssetsMap::Entry>();
    entry->type = *type;
    OptionalString name = Attribute(node, "name");
    if (!name)
        Fail("Couldn't find name definition for asset node: " + elementName);
    entry->name = std::move(*name);
    entry->hash = Attribute(node, "hash");
    // Read as a 32-bit number although the field is 64 bits wide, so a size above 2147483647 fails
    // the parse. An absent size stays 0.
    if (OptionalString size = Attribute(node, "size"))
        entry->size = ParseInt32(*size, "size");
    if (OptionalString split = Attribute(node, "split"))
        entry->split = ParseInt32(*split, "split");
    entry->extension = Attribute(node, "ext");
    if (OptionalString baked = Attribute(node, "baked"))
        entry->isBaked = ParseBool(*baked, "baked");
    if (OptionalString precompiled = Attribute(node, "precompiled"))
        entry->isPrecompiled = ParseBool(*precompiled, "precompiled");
    if (HasChildNodes(node))
        entry->childs = ReadEntries(node);
    return entry;
}

// Comments are skipped and whitespace between elements is no node; anything else fails.
std::vector<std::shared_ptr<AssetsMap::Entry>> ReadEntries(const xmlNode* parent) {
    std::vector<std::shared_ptr<AssetsMap::Entry>> entries;
    for (const xmlNode* n = parent->children; n; n = n->next) {
        if (n->type == XML_COMMENT_NODE)
            continue;
        if (n->type == XML_TEXT_NODE && IsBlank(n->content))
            continue;
        if (n->type != XML_ELEMENT_NODE)
            Fail("Unexpected node in the assets map under " +
                 std::string(reinterpret_cast<const char*>(parent->name)));
        entries.push_back(ReadEntry(n));
    }
    return entries;
}

// "/" between the parts, none after an empty left part or one ending in "/"; a right part
// beginning with "/" replaces the left.
std::string JoinPath(const std::string& left, const std::string& right) {
    if (left.empty() || (!right.empty() && right.front() == '/'))
        return right;
    if (left.back() == '/')
        return left + right;
    return left + "/" + right;
}

// The size test must come first, since with b longer than a the subtraction would wrap around. An
// empty b matches every a.
bool CustomEndsWith(std::string_view a, std::string_view b) {
    return b.size() <= a.size() && a.compare(a.size() - b.size(), b.size(), b) == 0;
}

bool IsLeaf(AssetType type) {
    return type == AssetType::Sprite || type == AssetType::Texture || type == AssetType::Prefab ||
           type == AssetType::Sound || type == AssetType::Text;
}

// Visits a parent before its children, so parent->path is ready when a child copies it. The pack
// argument is the nearest enclosing pack and changes only after entry->pack is set, so a pack is
// not its own pack. With Folder "ui", Pack "main", Folder "icons" and Texture "ok" nested in that
// order, the texture gets path "ui/icons" and pack "main", and the pack entry's own pack stays
// null.
void TraverseAssets(AssetsMap::Entry* entry, AssetsMap::Entry* pack, AssetsMap::Entry* parent,
                    std::vector<AssetsMap::Entry*>& out) {
    out.push_back(entry);
    entry->pack = pack;
    entry->parent = parent;
    // A direct child of a set counts as a mention, not a declaration. Deeper descendants have
    // another parent and are not marked by this.
    entry->isReference = parent && parent->type == AssetType::Set;
    entry->path = parent ? parent->path : std::string();
    if (IsLeaf(entry->type))
        return;
    if (entry->type == AssetType::Folder)
        entry->path = JoinPath(entry->path, entry->name);
    else if (entry->type == AssetType::Pack && !entry->isReference)
        pack = entry;
    if (entry->childs)
        for (const auto& child : *entry->childs)
            TraverseAssets(child.get(), pack, entry, out);
}

void Escape(std::string& out, const std::string& text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        // XML parsers turn raw line breaks and tabs in an attribute value into spaces, so
        // character references are needed to keep them on a reload.
        case '\n':
            out += "&#xA;";
            break;
        case '\r':
            out += "&#xD;";
            break;
        case '\t':
            out += "&#x9;";
            break;
        default:
            out += c;
        }
    }
}

// Fields derived from position, such as path and pack, are left out because the walk computes them
// again, and attributes at their defaults are left out too. An empty child list is written like an
// absent one and reads back as absent.
void WriteEntry(std::string& out, const AssetsMap::Entry& entry, int depth) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    const char* element = AssetTypeName(entry.type);
    out += "<";
    out += element;
    auto attribute = [&out](const char* name, const std::string& value) {
        out += " ";
        out += name;
        out += "=\"";
        Escape(out, value);
        out += "\"";
    };
    attribute("name", entry.name);
    if (entry.hash && !entry.hash->empty())
        attribute("hash", *entry.hash);
    if (entry.size > 0)
        attribute("size", std::to_string(entry.size));
    if (entry.split > 0)
        attribute("split", std::to_string(entry.split));
    if (entry.extension && !entry.extension->empty())
        attribute("ext", *entry.extension);
    if (entry.isBaked)
        attribute("baked", "true");
    if (entry.isPrecompiled)
        attribute("precompiled", "true");
    if (!entry.childs || entry.childs->empty()) {
        out += " />\n";
        return;
    }
    out += ">\n";
    for (const auto& child : *entry.childs)
        WriteEntry(out, *child, depth + 1);
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += "</";
    out += element;
    out += ">\n";
}

} // namespace

const char* AssetTypeName(AssetType type) {
    // The cast turns a negative value into a huge index, so one bounds test covers both ends.
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kTypeNames) ? kTypeNames[index] : "Unknown";
}

std::optional<AssetType> AssetTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kTypeNames); ++i)
        if (name == kTypeNames[i])
            return static_cast<AssetType>(i);
    return std::nullopt;
}

// Needs path, which the walk in AllAssets fills in, and keeps its first result even if path
// changes later. Path "ui\icons", name "ok" and extension ".png" give "ui/icons/ok.png".
const std::string& AssetsMap::Entry::fullPath() {
    if (!fullPathCache) {
        std::string full = JoinPath(path, name + extension.value_or(""));
        std::replace(full.begin(), full.end(), '\\', '/');
        fullPathCache = std::move(full);
    }
    return *fullPathCache;
}

AssetsMap::AssetsMap(std::string_view document) {
    ParseMap(document);
}

std::unique_ptr<AssetsMap> AssetsMap::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        ferrox::Throw<System::IO::IOException>("Cannot read the assets map " + path);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    return std::make_unique<AssetsMap>(text);
}

void AssetsMap::ParseMap(std::string_view document) {
    ParseMaps({document});
}

void AssetsMap::ParseMaps(const std::vector<std::string_view>& documents) {
    for (std::string_view document : documents) {
        // libxml2 takes buffer lengths as int, so a larger document is refused up front.
        if (document.size() > static_cast<std::size_t>(INT_MAX))
            Fail("The assets map is too large");
        const XmlText::Document doc = XmlText::ReadDocument(document, "assetsMap.xml");
        if (!doc)
            Fail("The assets map is not well-formed XML");
        const xmlNode* root = XmlText::RootElement(doc);
        if (!root)
            Fail("The assets map has no root element");
        // The root's name is not checked. Entries join _entries only after the whole document was
        // read, so a document that fails adds none of its own.
        std::vector<std::shared_ptr<Entry>> entries = ReadEntries(root);
        _entries.insert(_entries.end(), entries.begin(), entries.end());
    }
    _allAssetsCached.reset();
    _assetDeclarationsCache.reset();
    AllAssets();
    BuildDeclarationsCache();
}

// The first declaration of a name in document order keeps it. A reference met earlier only holds
// the place with null until a declaration arrives, and a name that is only referenced stays null,
// which FindAssetDeclaration returns without scanning.
void AssetsMap::BuildDeclarationsCache() {
    auto& cache = _assetDeclarationsCache.emplace();
    for (Entry* entry : AllAssets()) {
        const auto it = cache.find(entry->name);
        if (entry->isReference) {
            if (it == cache.end())
                cache.emplace(entry->name, nullptr);
        } else if (it == cache.end()) {
            cache.emplace(entry->name, entry);
        } else if (!it->second) {
            it->second = entry;
        }
    }
}

// Growth of _entries moves the shared_ptrs and not the entries, so the pointers hold as long as
// the entries are owned. The returned reference ends with the next Reset, ResetCache or parse.
const std::vector<AssetsMap::Entry*>& AssetsMap::AllAssets() {
    if (!_allAssetsCached) {
        auto& all = _allAssetsCached.emplace();
        for (const auto& entry : _entries)
            TraverseAssets(entry.get(), nullptr, nullptr, all);
    }
    return *_allAssetsCached;
}

void AssetsMap::Reset() {
    _entries.clear();
    _allAssetsCached.reset();
    _assetDeclarationsCache.reset();
}

void AssetsMap::ResetCache() {
    _allAssetsCached.reset();
    _assetDeclarationsCache.reset();
}

void AssetsMap::Compile() {
    Fail("Asset map compilation is used only in build time");
}

void AssetsMap::AddEntry(std::shared_ptr<Entry> entry) {
    if (entry)
        _entries.push_back(std::move(entry));
}

// The wanted text may be a tail of the name or of the full path, with or without extension, and
// need not start at a "/": "icon" also matches "big_icon". For "art/ui/ok.png" with extension
// ".png", "ui\ok" becomes "ui/ok", misses the name "ok" and the bare path, and matches once ".png"
// is added.
bool AssetsMap::IsAssetMatchesShortName(Entry& entry, const std::string& shortName) {
    std::string wanted = shortName;
    std::replace(wanted.begin(), wanted.end(), '\\', '/');
    if (entry.name == wanted || CustomEndsWith(entry.name, wanted))
        return true;
    const std::string& full = entry.fullPath();
    return CustomEndsWith(full, wanted) ||
           CustomEndsWith(full, wanted + entry.extension.value_or(""));
}

// An exact hit in the index returns before type or packContext is looked at, and a stored null is
// a hit too. Other names, such as a partial path, are scanned for, and the result is stored under
// the name as asked, null included. After Reset or ResetCache the index starts empty and fills one
// name at a time.
AssetsMap::Entry* AssetsMap::FindAssetDeclaration(AssetType type, const std::string& name,
                                                  const OptionalString& packContext) {
    if (!_assetDeclarationsCache)
        _assetDeclarationsCache.emplace();
    if (const auto it = _assetDeclarationsCache->find(name); it != _assetDeclarationsCache->end())
        return it->second;
    Entry* found = nullptr;
    int count = 0;
    for (Entry* entry : AllAssets()) {
        if (entry->type != type || entry->isReference)
            continue;
        // With a context given, only entries inside that pack qualify; a top-level pack has no
        // enclosing pack and drops out.
        if (packContext && (!entry->pack || entry->pack->name != *packContext))
            continue;
        if (!IsAssetMatchesShortName(*entry, name))
            continue;
        if (++count == 1)
            found = entry;
    }
    // Thrown before anything is stored, so an ambiguous name fails again on the next call instead
    // of yielding its first match.
    if (count > 1)
        Fail(std::string("Ambiguity while resolving asset in assets map: ") + AssetTypeName(type) +
             "." + name + ".@" + packContext.value_or(""));
    (*_assetDeclarationsCache)[name] = found;
    return found;
}

// The descent ends at a pack or at anything lying inside one. Above that, each child is looked up
// again by name, so a reference leads to its declaration. A set naming Texture "ok" from pack "ui"
// and then Pack "core" appends "ui", "core".
void AssetsMap::ResolvePacksInto(AssetType type, const std::string& name,
                                 const OptionalString& packContext, Strings& out,
                                 std::unordered_set<const Entry*>& resolving) {
    Entry* declaration = FindAssetDeclaration(type, name, packContext);
    if (!declaration)
        Fail(std::string("Cannot find asset declaration: ") + AssetTypeName(type) + "." + name);
    if (declaration->type == AssetType::Pack) {
        out.push_back(declaration->name);
        return;
    }
    if (declaration->pack) {
        out.push_back(declaration->pack->name);
        return;
    }
    if (declaration->type != AssetType::Group && declaration->type != AssetType::Set &&
        declaration->type != AssetType::Folder)
        Fail(std::string("This kind of asset cannot be declared out of pack: ") +
             AssetTypeName(type) + "." + name + ".@" + packContext.value_or(""));
    // A set may name a group that names the set again: such a loop adds nothing.
    if (!resolving.insert(declaration).second)
        return;
    if (declaration->childs)
        for (const auto& child : *declaration->childs)
            ResolvePacksInto(child->type, child->name, packContext, out, resolving);
    // The set holds only the chain being descended, so a group reached again from a sibling branch
    // resolves normally. The pack names this repeats are dropped in ResolvePacks.
    resolving.erase(declaration);
}

Strings AssetsMap::ResolvePacks(AssetType type, const std::string& name,
                                const OptionalString& packContext) {
    Strings all;
    std::unordered_set<const Entry*> resolving;
    ResolvePacksInto(type, name, packContext, all, resolving);
    // Keeps the first occurrence in the order found: ui, core, ui becomes ui, core.
    Strings distinct;
    std::unordered_set<std::string> seen;
    for (std::string& pack : all)
        if (seen.insert(pack).second)
            distinct.push_back(std::move(pack));
    return distinct;
}

OptionalString AssetsMap::ResolvePackHash(const std::string& packName) {
    Entry* pack = FindAssetDeclaration(AssetType::Pack, packName, std::nullopt);
    if (!pack)
        Fail(std::string("Cannot find asset declaration: Pack.") + packName);
    return pack->hash;
}

// Pack "ui" with hash "3fa" gives "ui_3fa"; a pack without a hash keeps the underscore, as in
// "core_".
Strings AssetsMap::ResolvePacksWithHashedName(AssetType type, const std::string& name,
                                              const OptionalString& packContext) {
    Strings hashed;
    for (const std::string& pack : ResolvePacks(type, name, packContext))
        hashed.push_back(pack + "_" + ResolvePackHash(pack).value_or(""));
    return hashed;
}

Strings AssetsMap::AllPacksWithHashedName() {
    Strings hashed;
    for (Entry* entry : AllAssets())
        if (entry->type == AssetType::Pack && !entry->isReference)
            hashed.push_back(entry->name + "_" + entry->hash.value_or(""));
    return hashed;
}

// Cuts at the last underscore, so a pack name may contain underscores but a hash may not:
// "ui_main_3fa" splits into "ui_main" and "3fa". An entry without a hash attribute does not match,
// and finding no entry fails rather than returning 0.
std::int64_t AssetsMap::GetPackSize(const std::string& hashedName) {
    const auto cut = hashedName.rfind('_');
    if (cut == std::string::npos)
        Fail("Not a hashed pack name: " + hashedName);
    const std::string name = hashedName.substr(0, cut);
    const std::string hash = hashedName.substr(cut + 1);
    for (Entry* entry : AllAssets())
        if (entry->name == name && entry->hash.value_or("") == hash && entry->hash)
            return entry->size;
    Fail("No pack in the assets map is named " + hashedName);
}

// Unlike in FindAssetDeclaration, several matches are no failure: the first in document order
// wins.
OptionalString AssetsMap::ResolveAssetPath(const std::string& shortName) {
    for (Entry* entry : AllAssets())
        if (!entry->isReference && IsAssetMatchesShortName(*entry, shortName))
            return entry->fullPath();
    return std::nullopt;
}

// Only the direct parent counts, so a texture in a folder inside an atlas yields none, as does an
// unknown texture.
OptionalString AssetsMap::ResolveAtlass(const std::string& textureName,
                                        const OptionalString& packContext) {
    Entry* texture = FindAssetDeclaration(AssetType::Texture, textureName, packContext);
    if (texture && texture->parent && texture->parent->type == AssetType::Atlas)
        return texture->parent->name;
    return std::nullopt;
}

Strings AssetsMap::ListAssetChilds(AssetType type, const std::string& name,
                                   const OptionalString& packContext) {
    Strings names;
    Entry* declaration = FindAssetDeclaration(type, name, packContext);
    if (declaration && declaration->childs)
        for (const auto& child : *declaration->childs)
            names.push_back(child->name);
    return names;
}

// Reads _entries and not the caches, so an entry from AddEntry is written even before lookups see
// it.
std::string AssetsMap::SaveToXml() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AssetsMap>\n";
    for (const auto& entry : _entries)
        WriteEntry(out, *entry, 1);
    out += "</AssetsMap>\n";
    return out;
}

} // namespace Vorn::ClientKit::DLC
