/*
 * Loads XML text resources on demand and keeps each successful parse in one static dictionary,
 * keyed by the path text as the caller gave it. Until the cache is cleared, repeated lookups of a
 * path return the same document object, so a change made through one reference is seen by the
 * other holders.
 */
#include "Services/XmlConfig/XMLCache.h"

#include "engine-api/Application/Debug.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Resources/TextAsset.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Services {

using System::Xml::XmlDocument;

FERROX_DESCRIBE(XMLCache) {
    builder.AddStaticField("documents", &documents, ferrox::kFieldPrivate);
    FERROX_METHOD(builder, GetXMLDocument, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Clear, ferrox::kMethodStatic);
}

namespace {
// Creates the dictionary on first use; the static field stays null until a lookup or a clear needs
// it.
XMLCache::DocumentMap& Documents() {
    if (!XMLCache::documents)
        XMLCache::documents = XMLCache::DocumentMap::New();
    return *XMLCache::documents;
}
} // namespace

ferrox::Ref<XmlDocument> XMLCache::GetXMLDocument(ferrox::StringRef path) {
    if (!path)
        return {};
    ferrox::Ref<XmlDocument> document;
    if (Documents().TryGetValue(path, &document))
        return document;
    auto text = OndraEngine::Resources::Load<OndraEngine::TextAsset>(path.Get());
    if (!text)
        return {};
    auto parsed = ferrox::New<XmlDocument>();
    try {
        parsed->LoadXml(text->get_text());
    } catch (const ferrox::ScriptException& e) {
        // The class is compared exactly, so an exception of another class, even a derived one,
        // passes on to the caller.
        if (e.Get()->GetClass() != ferrox::ClassOf<System::Xml::XmlException>())
            throw;
        OndraEngine::Debug::Log(ferrox::NewString(ferrox::ExceptionMessage(e.Get())).Get());
        return {};
    }
    Documents().set_Item(path, parsed);
    return parsed;
}

void XMLCache::Clear() {
    Documents().Clear();
}

} // namespace Vorn::Tarnwick::Services
