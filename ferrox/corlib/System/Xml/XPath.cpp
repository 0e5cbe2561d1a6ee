/*
 * Runs an XPath expression on a System.Xml tree by copying that tree into a temporary libxml2
 * document. Select first checks the expression's bounds, then builds a Mirror, compiles and
 * evaluates the expression on it, and turns the resulting libxml2 nodes back into model nodes
 * through the mirror's maps. Faults in the expression or its result go through Raise as
 * XPathException. The deleters tie each libxml2 object to the scope of its owner, and the order of
 * declaration in Select matters because the context and the result point into the mirrored
 * document.
 */
#include "ferrox/corlib/System/Xml/XPath.h"

#include "ferrox/corlib/System/Text/Encoding.h"
#include "ferrox/corlib/System/Xml/XmlDocument.h"
#include "ferrox/runtime/String.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace System::Xml::XPath {

using ferrox::Ref;

namespace {

[[noreturn]] void Raise(const std::string& message) {
    ferrox::Raise(ferrox::CreateException(ferrox::ClassOf<XPathException>(), message));
}

std::string Utf8(std::u16string_view text) {
    return Text::Encoding::get_UTF8()->Encode(text);
}

// The pointer holds only while `text` lives unchanged. A temporary passed in lasts to the end of
// the calling statement, which is enough for the libxml2 constructors below, as they copy their
// strings.
const xmlChar* Chars(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// The expression's length and bracket depth, checked before libxml2 parses it (its parser
// recurses once per nesting level). Brackets inside string literals do not count.
void CheckBounds(std::u16string_view expression, const std::string& quoted) {
    if (expression.empty())
        Raise("'' is an invalid expression.");
    // Both limits are inclusive: 4096 UTF-16 units pass and 4097 raise; 64 open brackets pass and
    // the 65th raises.
    if (expression.size() > kMaxExpressionLength)
        Raise("The expression is longer than " + std::to_string(kMaxExpressionLength) +
              " characters.");
    int depth = 0;
    // Holds the quote that opened the current literal, or 0 outside one. Only the same character
    // closes it, so the apostrophe in "it's" does not end the literal. For a[b(')')] the depth
    // goes 1, 2, 1, 0, as the quoted bracket is skipped.
    char16_t quote = 0;
    for (char16_t c : expression) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(' || c == u'[') {
            if (++depth > kMaxExpressionNesting)
                Raise(quoted + " nests brackets deeper than " +
                      std::to_string(kMaxExpressionNesting) + " levels.");
        } else if ((c == u')' || c == u']') && depth > 0) {
            --depth;
        }
    }
}

struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextDeleter {
    void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};
struct CompiledDeleter {
    void operator()(xmlXPathCompExpr* compiled) const { xmlXPathFreeCompExpr(compiled); }
};
struct ObjectDeleter {
    void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};

// Appends without libxml2's merging of neighbouring text nodes, so that every mirrored node
// stands for exactly one node of the model.
void Link(xmlNode* parent, xmlNode* child) {
    child->parent = parent;
    child->doc = parent->doc;
    if (parent->last) {
        parent->last->next = child;
        child->prev = parent->last;
    } else {
        parent->children = child;
    }
    parent->last = child;
}

bool IsNamespaceDeclaration(std::u16string_view name) {
    return name == u"xmlns" || name.starts_with(u"xmlns:");
}

// A libxml2 tree that mirrors the model below its topmost node, and the way back.
class Mirror {
public:
    // Copies the whole tree, starting from the topmost ancestor, because a path may climb above
    // `context` with .. or start at the root. The cost of a Select therefore grows with the tree
    // and not with the part below `context`.
    explicit Mirror(const XmlNode& context) {
        doc_.reset(xmlNewDoc(Chars("1.0")));
        if (!doc_)
            ferrox::RaiseOutOfMemory();
        const XmlNode* top = &context;
        while (Ref<XmlNode> up = top->get_ParentNode())
            top = up.Get();
        // A tree without a document has no root node to select.
        if (top->get_NodeType() == XmlNodeType::Document) {
            back_[reinterpret_cast<xmlNode*>(doc_.get())] = top;
            there_[top] = reinterpret_cast<xmlNode*>(doc_.get());
        }
        // Depth-first with an explicit stack: trees built in code have no depth limit.
        std::vector<std::pair<const XmlNode*, xmlNode*>> pending;
        if (top->get_NodeType() == XmlNodeType::Document) {
            // Children are pushed last to first so that the first one is popped first. Link only
            // appends, so siblings popped in another order would end up reversed in the mirror.
            for (auto it = top->Children().rbegin(); it != top->Children().rend(); ++it)
                pending.emplace_back(it->Get(), reinterpret_cast<xmlNode*>(doc_.get()));
        } else {
            pending.emplace_back(top, reinterpret_cast<xmlNode*>(doc_.get()));
        }
        while (!pending.empty()) {
            // Copies the pair. A reference into `pending` would dangle after pop_back.
            auto [node, parent] = pending.back();
            pending.pop_back();
            xmlNode* made = Make(*node);
            // A node that Make does not mirror is skipped with everything below it, since its
            // children are never pushed.
            if (!made)
                continue;
            Link(parent, made);
            back_[made] = node;
            there_[node] = made;
            for (auto it = node->Children().rbegin(); it != node->Children().rend(); ++it)
                pending.emplace_back(it->Get(), made);
        }
    }

    xmlDoc* Doc() const { return doc_.get(); }
    // Null for a model node that has no mirrored counterpart; Select turns that into an exception
    // when it is the context node.
    xmlNode* There(const XmlNode& node) const {
        auto it = there_.find(&node);
        return it == there_.end() ? nullptr : it->second;
    }
    const XmlNode* Back(xmlNode* node) const {
        auto it = back_.find(node);
        return it == back_.end() ? nullptr : it->second;
    }

private:
    xmlNode* Make(const XmlNode& node) {
        xmlDoc* doc = doc_.get();
        auto text = [](const Ref<String>& value) {
            return Utf8(value ? value->View() : std::u16string_view());
        };
        xmlNode* made = nullptr;
        switch (node.get_NodeType()) {
        case XmlNodeType::Element: {
            // The qualified name goes in whole and without a namespace, so "a:b" is a plain name
            // to libxml2 and name()='a:b' finds it.
            made = xmlNewDocNode(doc, nullptr, Chars(text(node.get_Name())), nullptr);
            if (!made)
                ferrox::RaiseOutOfMemory();
            const auto& element = static_cast<const XmlElement&>(node);
            for (const auto& [name, value] : element.Attributes()) {
                // With declarations left out, no mirrored element is in a namespace. A bare test
                // such as //item thus also matches elements under a default xmlns.
                if (IsNamespaceDeclaration(name ? name->View() : std::u16string_view()))
                    continue;
                if (!xmlNewProp(made, Chars(text(name)), Chars(text(value))))
                    ferrox::RaiseOutOfMemory();
            }
            return made;
        }
        case XmlNodeType::Text:
        case XmlNodeType::CDATA:
            made = xmlNewDocText(doc, Chars(text(node.get_Value())));
            break;
        case XmlNodeType::Comment:
            made = xmlNewDocComment(doc, Chars(text(node.get_Value())));
            break;
        default:
            return nullptr;
        }
        if (!made)
            ferrox::RaiseOutOfMemory();
        return made;
    }

    std::unique_ptr<xmlDoc, DocDeleter> doc_;
    std::unordered_map<const XmlNode*, xmlNode*> there_;
    std::unordered_map<xmlNode*, const XmlNode*> back_;
};

// libxml2's message for the first error of an expression, without its line end.
struct ErrorText {
    std::string message;
    // Called by libxml2 for each error, with the `userData` set in Select. Only the first message
    // is kept, since later ones tend to follow from it.
    static void Keep(void* data, xmlError* error) {
        auto* self = static_cast<ErrorText*>(data);
        if (!self->message.empty() || !error || !error->message)
            return;
        self->message = error->message;
        while (!self->message.empty() &&
               (self->message.back() == '\n' || self->message.back() == ' '))
            self->message.pop_back();
    }
};

// Keeps libxml2's free-text error lines (an unknown function) off the standard error stream
// while an expression runs; the structured error above carries the message. The handler is
// per thread.
class QuietGenericErrors {
public:
    QuietGenericErrors() : handler_(xmlGenericError), context_(xmlGenericErrorContext) {
        xmlSetGenericErrorFunc(nullptr, &Ignore);
    }
    // Puts back the handler and context that were in force before, so code outside Select keeps
    // its own error output. Copying is deleted because a copy would restore them a second time.
    ~QuietGenericErrors() { xmlSetGenericErrorFunc(context_, handler_); }
    QuietGenericErrors(const QuietGenericErrors&) = delete;
    QuietGenericErrors& operator=(const QuietGenericErrors&) = delete;

private:
    static void Ignore(void*, const char*, ...) {}
    xmlGenericErrorFunc handler_;
    void* context_;
};

} // namespace

std::vector<Ref<XmlNode>> Select(const XmlNode& context, std::u16string_view expression) {
    std::string utf8 = Utf8(expression);
    std::string quoted = "'" + utf8 + "'";
    CheckBounds(expression, quoted);
    // libxml2 takes the expression as a zero-terminated string, so one like a\0b would be run as
    // just a.
    if (utf8.find('\0') != std::string::npos)
        Raise(quoted + " is an invalid expression: it holds a zero character.");
    xmlInitParser();
    QuietGenericErrors quiet;
    // Must be declared before the context and the result. Locals are destroyed in reverse order,
    // and freeing a node-set still reads its nodes, which belong to the mirrored document.
    Mirror mirror(context);
    std::unique_ptr<xmlXPathContext, ContextDeleter> xpath(xmlXPathNewContext(mirror.Doc()));
    if (!xpath)
        ferrox::RaiseOutOfMemory();
    ErrorText error;
    xpath->userData = &error;
    xpath->error = &ErrorText::Keep;
    // Limits the work of an expression that is short but costly, such as nested // steps over a
    // large tree, which the length and nesting checks let through.
    xpath->opLimit = kMaxEvaluationSteps;
    xpath->node = mirror.There(context);
    if (!xpath->node)
        Raise(quoted + " cannot be evaluated on a node of this type.");

    std::unique_ptr<xmlXPathCompExpr, CompiledDeleter> compiled(
        xmlXPathCtxtCompile(xpath.get(), Chars(utf8)));
    if (!compiled)
        Raise(quoted + " is an invalid expression" +
              (error.message.empty() ? std::string(".") : ": " + error.message + "."));
    std::unique_ptr<xmlXPathObject, ObjectDeleter> result(
        xmlXPathCompiledEval(compiled.get(), xpath.get()));
    // An object alone does not prove success: an error recorded during evaluation rejects the
    // result too.
    if (!result || !error.message.empty())
        Raise(quoted + " could not be evaluated" +
              (error.message.empty() ? std::string(".") : ": " + error.message + "."));
    // count(//a), for example, is a valid expression but yields a number.
    if (result->type != XPATH_NODESET)
        Raise("Expression must evaluate to a node-set.");

    std::vector<Ref<XmlNode>> selected;
    xmlNodeSet* nodes = result->nodesetval;
    // libxml2 may represent an empty node-set by a null pointer; the result is then an empty
    // vector.
    for (int i = 0; nodes && i < nodes->nodeNr; ++i) {
        xmlNode* node = nodes->nodeTab[i];
        if (node->type == XML_ATTRIBUTE_NODE || node->type == XML_NAMESPACE_DECL)
            Raise(quoted + " selects attributes or namespaces; select their element instead.");
        // Back gives null for the mirror's root when the tree has no document, so / selects
        // nothing there. The entries returned are the model's own nodes, not copies.
        if (const XmlNode* found = mirror.Back(node))
            selected.emplace_back(const_cast<XmlNode*>(found));
    }
    return selected;
}

} // namespace System::Xml::XPath
