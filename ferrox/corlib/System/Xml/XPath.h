// XPath 1.0 selection over the System.Xml document model, evaluated by libxml2 on a read-only
// mirror of the tree. Expressions come from documents and scenes the game downloads, so they
// are bounded (length, nesting, evaluation steps) and every fault is an XPathException.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Ref.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace System::Xml {
class XmlNode;
}

namespace System::Xml::XPath {

// An expression that does not parse, does not evaluate, exceeds the bounds or does not select
// nodes.
FERROX_DECLARE_EXCEPTION(XPathException, SystemException)

// Bounds on an expression: its length in UTF-16 units, its depth of brackets and parentheses,
// and libxml2's evaluation steps.
inline constexpr std::size_t kMaxExpressionLength = 4096;
inline constexpr int kMaxExpressionNesting = 64;
inline constexpr unsigned long kMaxEvaluationSteps = 4'000'000;

// The nodes the expression selects from `context`, in document order: elements, text, comments
// and the document. Attribute and namespace nodes are not nodes of this model: an expression
// that selects them raises XPathException, as does one whose value is not a node-set.
// Element names with a prefix are matched by name() tests, not by prefixed name tests.
std::vector<ferrox::Ref<XmlNode>> Select(const XmlNode& context, std::u16string_view expression);

} // namespace System::Xml::XPath
