/*
 * Converts a content pack's index between XML text and an Index object, and derives names, hash
 * bytes and cache versions from it. Reading walks libxml2 nodes: LoadInstance checks the root, and
 * ReadBundle fills one bundle per element. RTUtils::LoadIndex adds stricter rules on top, so that
 * an index it returns has a bundle list whose entries have a usable first URL. Writing appends to
 * one string by hand, without libxml2. No state is kept between calls, and a document that cannot
 * be used is reported by a script exception.
 */
#include "AssetBundlePacks/Index.h"

#include "AssetBundles/BundleRepository.h"

#include "Foundation/XmlText/XmlText.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <map>
#include <system_error>

namespace Vorn::AssetBundlePacks {

namespace {

constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// Being noreturn, it can end a branch by itself: LoadIndex dereferences the index straight after
// its null check, with no return in between.
[[noreturn]] void Fail(const std::string& message) {
    ferrox::Throw<System::Exception>(message);
}

using XmlText::Attribute;
using XmlText::TextOf;
using XmlText::Trim;

// The view points into the document's own memory, so it is valid only as long as the document is.
// libxml2 keeps the name without its namespace prefix.
std::string_view Name(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

// The attribute is looked up by namespace, so it is found under whatever prefix the document uses.
// Only the exact values "true" and "1" count; a missing attribute means not nil.
bool IsNil(const xmlNode* node) {
    xmlChar* value = xmlGetNsProp(node, reinterpret_cast<const xmlChar*>("nil"),
                                  reinterpret_cast<const xmlChar*>(kXsiNamespace));
    if (!value)
        return false;
    const bool nil = std::strcmp(reinterpret_cast<const char*>(value), "true") == 0 ||
                     std::strcmp(reinterpret_cast<const char*>(value), "1") == 0;
    // xmlGetNsProp returns a copy that the caller owns, so it is released here, after the
    // comparisons have read it.
    xmlFree(value);
    return nil;
}

bool ParseBool(const std::string& text) {
    const std::string_view value = Trim(text);
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0")
        return false;
    ferrox::corlib::ThrowFormat("Not a boolean in the pack index: " + text);
}

std::int64_t ParseInt64(const std::string& text) {
    std::string_view digits = Trim(text);
    // std::from_chars accepts a minus sign but no plus sign, so a plus is dropped first: "+42"
    // gives 42.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must take up the whole text: "12kB" stops after two characters and is refused. So
    // are an empty text and a number beyond 64 bits, which sets the error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        ferrox::corlib::ThrowFormat("Not a 64-bit number in the pack index: " + text);
    return value;
}

Index::AssetBundle::Type ParseType(const std::string& text) {
    const std::string_view value = Trim(text);
    if (value == "None")
        return Index::AssetBundle::Type::None;
    if (value == "Asset")
        return Index::AssetBundle::Type::Asset;
    if (value == "Scene")
        return Index::AssetBundle::Type::Scene;
    ferrox::corlib::ThrowFormat("Not a bundle type in the pack index: " + text);
}

// Must spell the names as ParseType reads them. With no default label, compilers can warn about a
// new enumerator that has no case; None and values outside the enumeration end at the last return.
const char* TypeName(Index::AssetBundle::Type type) {
    switch (type) {
    case Index::AssetBundle::Type::Asset:
        return "Asset";
    case Index::AssetBundle::Type::Scene:
        return "Scene";
    case Index::AssetBundle::Type::None:
        break;
    }
    return "None";
}

// Visits direct children in document order and passes over text nodes, such as the line breaks and
// tabs that SaveInstance writes between elements.
template <class F> void ForElements(const xmlNode* parent, const char* name, F&& f) {
    for (const xmlNode* n = parent->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && Name(n) == name)
            f(n);
}

// Null when there is no such child, which callers treat as an absent element. Of several children
// with the name, only the first is read.
const xmlNode* FirstElement(const xmlNode* parent, const char* name) {
    for (const xmlNode* n = parent->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && Name(n) == name)
            return n;
    return nullptr;
}

// An absent attribute leaves the class default in place, so a bundle without a Type stays None and
// one without a Size has no size. A bundle marked nil becomes a null pointer, and LoadInstance
// stores it so that later bundles keep their positions.
std::shared_ptr<Index::AssetBundle> ReadBundle(const xmlNode* node) {
    if (IsNil(node))
        return nullptr;
    auto bundle = std::make_shared<Index::AssetBundle>();
    if (OptionalString filename = Attribute(node, "Filename"))
        bundle->m_filename = std::move(filename);
    if (OptionalString type = Attribute(node, "Type"))
        bundle->m_type = ParseType(*type);
    if (OptionalString compressed = Attribute(node, "Compressed"))
        bundle->m_isCompressed = ParseBool(*compressed);
    if (OptionalString size = Attribute(node, "Size"))
        bundle->m_size = ParseInt64(*size);
    bundle->m_contentHash = Attribute(node, "ContentHash");
    // An absent or nil element leaves m_urls unset, while an empty one gives an empty list,
    // because emplace runs before any URL is read. RTUtils::LoadIndex refuses the two cases with
    // different messages.
    if (const xmlNode* urls = FirstElement(node, "Urls"); urls && !IsNil(urls)) {
        auto& list = bundle->m_urls.emplace();
        ForElements(urls, "URL", [&list](const xmlNode* url) {
            list.push_back(IsNil(url) ? OptionalString() : OptionalString(TextOf(url)));
        });
    }
    if (const xmlNode* assets = FirstElement(node, "Assets")) {
        // m_assets starts out as an empty list, so only nil has to unset it, and the other branch
        // can dereference it directly.
        if (IsNil(assets)) {
            bundle->m_assets.reset();
        } else {
            ForElements(assets, "Asset", [&bundle](const xmlNode* asset) {
                bundle->m_assets->push_back(Index::AssetBundle::Asset{Attribute(asset, "Filename"),
                                                                      Attribute(asset, "GUID"),
                                                                      Attribute(asset, "Hash")});
            });
        }
    }
    return bundle;
}

// Writing: the characters markup needs escaped; line breaks stay as they are.
void Escape(std::string& out, const std::string& text, bool attribute) {
    // One pass over the input, so the ampersand that begins an added entity is not escaped a
    // second time. Quotes matter only in attributes, whose values WriteAttribute puts between
    // them.
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"' && attribute)
            out += "&quot;";
        else
            out += c;
    }
}

// An unset value writes nothing at all, whereas an empty string writes the attribute with an empty
// value.
void WriteAttribute(std::string& out, const char* name, const OptionalString& value) {
    if (!value)
        return;
    out += ' ';
    out += name;
    out += "=\"";
    Escape(out, *value, true);
    out += '"';
}

// The line break comes before the tabs, so it is called ahead of an element, and the depth is that
// of the element about to be written.
void Indent(std::string& out, int depth) {
    out += "\r\n";
    out.append(static_cast<std::size_t>(depth), '\t');
}

// Creates new AssetBundle objects instead of sharing the source's pointers, so changing the copy
// leaves the source alone. Fields are copied one by one, and one that is not assigned here keeps
// its default; a new field has to be added here to be carried over.
std::shared_ptr<Index> Duplicate(const Index* source, bool strip) {
    if (!source)
        return nullptr;
    auto copy = Index::CreateInstance();
    copy->m_filename = source->m_filename;
    if (!strip)
        copy->m_buildTag = source->m_buildTag;
    if (!source->m_assetBundles)
        return copy;
    for (const auto& from : *source->m_assetBundles) {
        if (!from) {
            copy->m_assetBundles->push_back(nullptr);
            continue;
        }
        auto bundle = std::make_shared<Index::AssetBundle>();
        bundle->m_filename = from->m_filename;
        bundle->m_type = from->m_type;
        bundle->m_isCompressed = from->m_isCompressed;
        if (!strip) {
            bundle->m_size = from->m_size;
            bundle->m_contentHash = from->m_contentHash;
            bundle->m_urls = from->m_urls;
        }
        if (from->m_assets)
            for (const auto& asset : *from->m_assets)
                bundle->m_assets->push_back(Index::AssetBundle::Asset{
                    asset.m_filename, asset.m_guid, strip ? OptionalString() : asset.m_hash});
        copy->m_assetBundles->push_back(std::move(bundle));
    }
    return copy;
}

} // namespace

std::shared_ptr<Index> Index::DuplicateInstance(const Index* source) {
    return Duplicate(source, false);
}

std::shared_ptr<Index> Index::DuplicateAndStripInstance(const Index* source) {
    return Duplicate(source, true);
}

std::shared_ptr<Index> Index::LoadInstance(std::string_view document) {
    // libxml2 takes the length of a document in memory as an int, so a larger size could not be
    // passed on correctly.
    if (document.size() > static_cast<std::size_t>(INT_MAX))
        Fail("The pack index is too large");
    const XmlText::Document doc = XmlText::ReadDocument(document, "index.xml");
    if (!doc)
        Fail("The pack index is not well-formed XML");
    const xmlNode* root = XmlText::RootElement(doc);
    // root->ns is set when the root element is in a namespace; such a document is refused even if
    // the element is called Index.
    if (!root || Name(root) != "Index" || root->ns)
        Fail("The document is not a pack index");
    // A nil root is well-formed but holds no index, so it gives null and no error here.
    // RTUtils::LoadIndex turns that null into an error.
    if (IsNil(root))
        return nullptr;
    auto index = CreateInstance();
    // Assigned only when present, to keep the default name "index". The two attributes after it
    // are unset by default, so they can be assigned outright.
    if (OptionalString filename = Attribute(root, "Filename"))
        index->m_filename = std::move(filename);
    index->m_buildTag = Attribute(root, "BuildTag");
    index->m_strippedIndexHash = Attribute(root, "StrippedIndexHash");
    if (const xmlNode* bundles = FirstElement(root, "AssetBundles")) {
        if (IsNil(bundles))
            index->m_assetBundles.reset();
        else
            ForElements(bundles, "AssetBundle", [&index](const xmlNode* bundle) {
                index->m_assetBundles->push_back(ReadBundle(bundle));
            });
    }
    return index;
}

std::string Index::SaveInstance(const Index& index) {
    std::string out = "<Index";
    WriteAttribute(out, "Filename", index.m_filename);
    WriteAttribute(out, "BuildTag", index.m_buildTag);
    WriteAttribute(out, "StrippedIndexHash", index.m_strippedIndexHash);
    if (!index.m_assetBundles) {
        out += " />";
        return out;
    }
    out += '>';
    Indent(out, 1);
    if (index.m_assetBundles->empty()) {
        out += "<AssetBundles />";
    } else {
        out += "<AssetBundles>";
        for (const auto& bundle : *index.m_assetBundles) {
            Indent(out, 2);
            if (!bundle) {
                // The root declares no xsi prefix, so each nil element declares it for itself.
                // Without the declaration IsNil could not find the attribute by its namespace.
                out += "<AssetBundle xsi:nil=\"true\" xmlns:xsi=\"";
                out += kXsiNamespace;
                out += "\" />";
                continue;
            }
            out += "<AssetBundle";
            WriteAttribute(out, "Filename", bundle->m_filename);
            WriteAttribute(out, "Type", std::string(TypeName(bundle->m_type)));
            if (bundle->m_isCompressed)
                WriteAttribute(out, "Compressed",
                               std::string(*bundle->m_isCompressed ? "true" : "false"));
            if (bundle->m_size)
                WriteAttribute(out, "Size", std::to_string(*bundle->m_size));
            WriteAttribute(out, "ContentHash", bundle->m_contentHash);
            const bool urls = bundle->m_urls.has_value();
            const bool assets = bundle->m_assets.has_value();
            if (!urls && !assets) {
                out += " />";
                continue;
            }
            out += '>';
            if (urls) {
                Indent(out, 3);
                if (bundle->m_urls->empty()) {
                    out += "<Urls />";
                } else {
                    out += "<Urls>";
                    for (const OptionalString& url : *bundle->m_urls) {
                        Indent(out, 4);
                        if (!url) {
                            out += "<URL xsi:nil=\"true\" xmlns:xsi=\"";
                            out += kXsiNamespace;
                            out += "\" />";
                            continue;
                        }
                        // No line break or indentation goes inside this element, since it would
                        // become part of the URL's text.
                        out += "<URL>";
                        Escape(out, *url, false);
                        out += "</URL>";
                    }
                    Indent(out, 3);
                    out += "</Urls>";
                }
            }
            if (assets) {
                Indent(out, 3);
                if (bundle->m_assets->empty()) {
                    out += "<Assets />";
                } else {
                    out += "<Assets>";
                    for (const auto& asset : *bundle->m_assets) {
                        Indent(out, 4);
                        out += "<Asset";
                        WriteAttribute(out, "Filename", asset.m_filename);
                        WriteAttribute(out, "GUID", asset.m_guid);
                        WriteAttribute(out, "Hash", asset.m_hash);
                        out += " />";
                    }
                    Indent(out, 3);
                    out += "</Assets>";
                }
            }
            Indent(out, 2);
            out += "</AssetBundle>";
        }
        Indent(out, 1);
        out += "</AssetBundles>";
    }
    out += "\r\n</Index>";
    return out;
}

std::string Index::ToString() const {
    return "AssetBundlesIndex(" + m_filename.value_or("") + ", " +
           (m_assetBundles ? std::to_string(m_assetBundles->size()) : std::string("null")) + ")";
}

namespace RTUtils {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// The checks build on each other: a bundle is tested for null before its URL list, and the list
// for being empty before its first entry is read. The messages give the bundle's position, as in
// "Index.m_assetBundles[2]".
std::shared_ptr<Index> LoadIndex(std::string_view text) {
    std::shared_ptr<Index> index = Index::LoadInstance(text);
    if (!index)
        Fail("The pack index is empty");
    if (!index->m_assetBundles)
        Fail("Index.m_assetBundles may not be null");
    // Each bundle is kept on the device under the last part of its name: two bundles with one
    // such name would share a file, the second download overwriting the first. Renaming one
    // would move files that the device's caches already hold, so such an index is refused.
    std::map<std::string, std::size_t> localNames;
    for (std::size_t i = 0; i < index->m_assetBundles->size(); ++i) {
        const std::string at = "Index.m_assetBundles[" + std::to_string(i) + "]";
        const auto& bundle = (*index->m_assetBundles)[i];
        if (!bundle)
            Fail(at + " may not be null");
        if (!bundle->m_urls)
            Fail(at + ".m_urls may not be null");
        if (bundle->m_urls->empty())
            Fail(at + ".m_urls may not be empty");
        const std::string name = BundleFileName(bundle->m_urls->front().value_or(""));
        const auto slash = name.rfind('/');
        // "packs/" is refused here because nothing follows its last slash. A nil first URL, or one
        // made only of dots and slashes, arrives as an empty name and is refused too.
        if ((slash == std::string::npos ? name : name.substr(slash + 1)).empty())
            Fail(at + ".m_urls[0] may not contain empty bundle file name");
        // The name becomes a path below the download folder and part of a URL.
        if (!::Vorn::AssetBundles::BundleRepository::IsPlainRelativeName(name))
            Fail(at + ".m_urls[0] must name a file below the pack's folder: " + name);
        const std::string local = ::Vorn::AssetBundles::BundleRepository::FileNameOfUrl(name);
        // emplace leaves an existing entry as it is and returns it, so first->second is the
        // position of the earlier bundle with that name.
        const auto [first, added] = localNames.emplace(local, i);
        if (!added)
            Fail(at + ".m_urls[0] has the local file name " + local + " of Index.m_assetBundles[" +
                 std::to_string(first->second) + "]: " + name);
    }
    return index;
}

// Strips any mix of the two characters, not just one "./": both "./packs/a.bundle" and
// "../packs/a.bundle" give "packs/a.bundle".
std::string BundleFileName(const std::string& url) {
    const auto first = url.find_first_not_of("./");
    return first == std::string::npos ? std::string() : url.substr(first);
}

// A bundle without a URL still adds an empty name, so that name i belongs to bundle i.
// BundleFacts::Record relies on these positions.
std::vector<std::string> BundleFileNamesFrom(const Index& index) {
    std::vector<std::string> names;
    if (index.m_assetBundles)
        for (const auto& bundle : *index.m_assetBundles)
            names.push_back(bundle && bundle->m_urls && !bundle->m_urls->empty()
                                ? BundleFileName(bundle->m_urls->front().value_or(""))
                                : std::string());
    return names;
}

std::string IndexAssetName(const std::string& packFileName) {
    std::string name = packFileName;
    // The folder goes first, so that a dot in a folder name is not taken for the extension. Only
    // the last extension is cut: "Packs/Level.V2.bundle" gives "level.v2" plus the suffix, whose
    // capitals stay.
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos)
        name = name.substr(slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name = name.substr(0, dot);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + indexAssetNameSuffix;
}

std::optional<std::vector<std::uint8_t>> HashToBytes(const OptionalString& hash) {
    if (!hash || hash->empty())
        return std::nullopt;
    // The division drops an odd last character: "0aFFc" gives two bytes, 0x0A and 0xFF.
    std::vector<std::uint8_t> bytes(hash->size() / 2);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const int high = HexDigit((*hash)[2 * k]);
        const int low = HexDigit((*hash)[2 * k + 1]);
        if (high < 0 || low < 0)
            ferrox::corlib::ThrowFormat("Not a hexadecimal hash: " + *hash);
        bytes[k] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return bytes;
}

std::int32_t HashToVersion(const OptionalString& hash) {
    if (!hash || hash->empty())
        return 0;
    std::optional<std::vector<std::uint8_t>> bytes;
    // A text that is not hexadecimal makes HashToBytes raise; here it just means that there is no
    // version, so the exception ends as 0.
    try {
        bytes = HashToBytes(hash);
    } catch (const ferrox::ScriptException&) {
        return 0;
    }
    if (!bytes || bytes->size() < 4)
        return 0;
    std::vector<std::uint8_t>& b = *bytes;
    // Every further group of four bytes is XORed onto the first. For "0102030405060708" the first
    // four become 04 04 04 0C, which gives the version 0x0404040C.
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = i + 4; j < b.size(); j += 4)
            b[i] ^= b[j];
    // The mask on the first byte keeps the result from being negative: the bytes FF 00 00 00 give
    // 0x7F000000.
    return static_cast<std::int32_t>(((std::uint32_t(b[0]) << 24) & 0x7F000000u) |
                                     (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) |
                                     std::uint32_t(b[3]));
}

// Accepts hexadecimal digits in any number, odd counts included. Callers that need a certain
// length test it themselves, as Sha256OfPackName does.
bool IsHash(const OptionalString& text) {
    if (!text || text->empty())
        return false;
    return std::all_of(text->begin(), text->end(), [](char c) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return (lower >= '0' && lower <= '9') || (lower >= 'a' && lower <= 'f');
    });
}

Version ParseOndraVersion(const std::string& text) {
    std::vector<int> parts;
    std::size_t start = 0;
    // The loop also runs when start equals the size, so a final dot yields one more, empty part
    // that counts as 0: "4.6." reads as 4.6.0, while "4.6" has two parts and raises.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('.', start), text.size());
        const std::string_view part(text.data() + start, end - start);
        // The longest leading run that reads as a number.
        int value = 0;
        // Tries ever shorter prefixes until one is a number throughout. For "1p2" the lengths 3
        // and 2 fail, because parsing stops after one character, and length 1 gives 1. A part with
        // no leading number stays 0.
        for (std::size_t n = part.size(); n > 0; --n) {
            int parsed = 0;
            const auto [stop, error] = std::from_chars(part.data(), part.data() + n, parsed);
            if (error == std::errc() && stop == part.data() + n) {
                value = parsed;
                break;
            }
        }
        parts.push_back(value);
        start = end + 1;
    }
    if (parts.size() < 3)
        ferrox::corlib::ThrowArgumentOutOfRange("version");
    return Version{parts[0], parts[1], parts[2]};
}

// True from 3.5.6 on: 3.5.5 fails on the build, 3.6.0 passes on the minor number and 4.0.0 on the
// major one.
bool UncompressedAssetBundlesAllowed(const Version& v) {
    if (v.major != 3)
        return v.major > 3;
    if (v.minor != 5)
        return v.minor > 5;
    return v.build >= 6;
}

} // namespace RTUtils

} // namespace Vorn::AssetBundlePacks
