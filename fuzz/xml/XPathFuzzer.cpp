// Fuzzes XPath selection: the input's first line is the expression, the rest the document (a
// fixed one when the rest is not well-formed). Selection must end with nodes or the run time's
// XPath error, never a crash, an overrun or a hang; the nodes are distinct, belong to the
// document, and the single-node selection is the first of them.
#include "ferrox/corlib/System/Xml/XPath.h"
#include "ferrox/corlib/System/Xml/XmlDocument.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeStart.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace {

void NoClasses(ferrox::Image&) {}

bool StartRuntime() {
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &NoClasses}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::CoreAndServices);
    return true;
}

const char* const kFallback = "<agency version=\"2\"><agents><agent id=\"1\"><name>Ash</name>"
                              "</agent><!--x--><agent id=\"2\">text<b/></agent></agents></agency>";

bool Belongs(const ferrox::Ref<System::Xml::XmlNode>& node,
             const ferrox::Ref<System::Xml::XmlDocument>& document) {
    ferrox::Ref<System::Xml::XmlNode> up = node;
    while (up && up != document)
        up = up->get_ParentNode();
    return up == document;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = StartRuntime();
    if (!started)
        std::abort();
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t newline = input.find('\n');
    std::string expression = input.substr(0, newline);
    std::string xml = newline == std::string::npos ? std::string() : input.substr(newline + 1);

    auto document = ferrox::New<System::Xml::XmlDocument>();
    try {
        document->LoadXml(ferrox::NewString(xml));
    } catch (const ferrox::ScriptException&) {
        document->LoadXml(ferrox::NewString(kFallback));
    }
    try {
        auto nodes = document->SelectNodes(ferrox::NewString(expression));
        std::set<const System::Xml::XmlNode*> seen;
        for (const auto& node : nodes) {
            if (!node || !seen.insert(node.Get()).second || !Belongs(node, document))
                std::abort();
        }
        auto first = document->SelectSingleNode(ferrox::NewString(expression));
        if (nodes.Length() == 0 ? first != nullptr : first != nodes[0])
            std::abort();
    } catch (const ferrox::ScriptException& e) {
        if (e.Get()->GetClass() != ferrox::ClassOf<System::Xml::XPath::XPathException>())
            std::abort();
    }
    return 0;
}
