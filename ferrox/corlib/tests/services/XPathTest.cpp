// XPath selection on the document model: a table of expressions with the nodes they select,
// checked also against xmllint (libxml2-utils) on the same documents, and expressions that
// must raise XPathException rather than select, crash or run away.
#include "TestServices.h"

#include "ferrox/corlib/System/Xml/XPath.h"
#include "ferrox/corlib/System/Xml/XmlDocument.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using namespace System::Xml;
using ferrox::NewString;

// "<class>: <message>" of the exception a callable raises ("" when it raises none).
template <class F> std::string RaisedMessage(F&& body) {
    // Class and message are joined so that one text shows both; the tests check the class as a
    // prefix and then search for a part of the message.
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

ferrox::Ref<XmlDocument> Parse(const std::string& xml) {
    auto document = ferrox::New<XmlDocument>();
    document->LoadXml(NewString(xml));
    return document;
}

// The selected nodes written as XML, one per line (as xmllint prints them).
std::string Written(const ferrox::ArrayRef<ferrox::Ref<XmlNode>>& nodes) {
    std::string text;
    for (const auto& node : nodes) {
        // Text nodes are written as their bare value, other nodes as markup.
        std::string xml = node->get_NodeType() == XmlNodeType::Text
                              ? node->get_Value()->ToUtf8()
                              : node->get_OuterXml()->ToUtf8();
        // Brings empty elements to the form xmllint prints: <agent id="4" /> becomes <agent
        // id="4"/>. Each replacement shortens the text by a character, so the loop ends.
        for (std::size_t at; (at = xml.find(" />")) != std::string::npos;)
            xml.replace(at, 3, "/>");
        text += xml + "\n";
    }
    return text;
}

// What xmllint selects with the expression from the document's root; nullopt without xmllint.
std::optional<std::string> Peer(const std::string& document, const std::string& expression) {
    // mkstemp replaces the X's in place and creates the file, so path must be a writable array.
    // The descriptor is not needed and is closed at once.
    char path[] = "/tmp/xpath-peer-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return std::nullopt;
    close(fd);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before xmllint reads it.
    std::ofstream(path) << document;
    std::string quoted;
    // Inside single quotes the shell has no escapes, so a quote in the expression closes the
    // quoted text, adds an escaped quote and opens it again: '4' becomes '\''4'\''.
    for (char c : expression)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    std::string command = "xmllint --xpath '" + quoted + "' '" + path + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 512> chunk;
        while (std::size_t n = fread(chunk.data(), 1, chunk.size(), pipe))
            out.append(chunk.data(), n);
        pclose(pipe);
    }
    std::remove(path);
    // Adds a missing last newline, as Written ends each node with one. An empty output stays
    // empty, to equal a selection of no nodes.
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    return out;
}

// The gaps matter to the table: agent 3 has no rank, and agent 4 sits under a base instead of
// agents and has neither rank nor name.
const char* const kAgents =
    "<agency><agents>"
    "<agent id=\"1\" rank=\"3\"><name>Ash</name></agent>"
    "<agent id=\"2\" rank=\"5\"><name>Birch</name><!--retired--></agent>"
    "<agent id=\"3\"><name>Cedar</name></agent>"
    "</agents><bases><base id=\"9\"><agent id=\"4\"/></base></bases></agency>";

struct Selection {
    const char* expression;
    const char* document;
    const char* selected; // the nodes written, one per line
};

// A predicate after // counts within each parent: //agent[4] is empty because agents holds three
// and base one, while (//agent)[last()] numbers the whole set and finds agent 4. A second
// predicate counts what the first one left, so Cedar, the only name with an e, is [1]. A missing
// rank makes @rank > 3 false. A union comes in document order, so Birch's name precedes the base
// although the expression names base first.
const Selection kSelections[] = {
    {"/agency/agents/agent[2]", kAgents,
     "<agent id=\"2\" rank=\"5\"><name>Birch</name><!--retired--></agent>\n"},
    {"agency/agents/agent/name", kAgents,
     "<name>Ash</name>\n<name>Birch</name>\n<name>Cedar</name>\n"},
    {"//agent[@id='4']", kAgents, "<agent id=\"4\"/>\n"},
    {"//agent[@rank > 3]/name", kAgents, "<name>Birch</name>\n"},
    {"//agent[not(@rank)]", kAgents,
     "<agent id=\"3\"><name>Cedar</name></agent>\n<agent id=\"4\"/>\n"},
    {"//agent[name='Cedar']/@id/..", kAgents, "<agent id=\"3\"><name>Cedar</name></agent>\n"},
    {"(//agent)[last()]", kAgents, "<agent id=\"4\"/>\n"},
    {"//agents/agent[position() < 3]/name/text()", kAgents, "Ash\nBirch\n"},
    {"//comment()", kAgents, "<!--retired-->\n"},
    {"/agency/*[2]/base", kAgents, "<base id=\"9\"><agent id=\"4\"/></base>\n"},
    {"//base | //name[starts-with(., 'B')]", kAgents,
     "<name>Birch</name>\n<base id=\"9\"><agent id=\"4\"/></base>\n"},
    {"//agent[contains(name, 'e')][1]", kAgents, "<agent id=\"3\"><name>Cedar</name></agent>\n"},
    {"/agency/missing", kAgents, ""},
    {"//agent[@id='1']/following-sibling::agent[1]/name", kAgents, "<name>Birch</name>\n"},
    {"//agent[4]", kAgents, ""},
    {"/r/a[.='x<y']", "<r><a>x&lt;y</a><a>z</a></r>", "<a>x&lt;y</a>\n"},
};

TEST_F(ServicesTest, XPathSelectsTheNodesOfTheTable) {
    for (const Selection& c : kSelections) {
        auto document = Parse(c.document);
        EXPECT_EQ(Written(document->SelectNodes(NewString(c.expression))), c.selected)
            << c.expression;
        // SelectSingleNode has to give the very node object that comes first in SelectNodes, or
        // null when nothing is selected.
        auto first = document->SelectSingleNode(NewString(c.expression));
        auto all = document->SelectNodes(NewString(c.expression));
        if (all.Length() == 0)
            EXPECT_EQ(first, nullptr) << c.expression;
        else
            EXPECT_EQ(first, all[0]) << c.expression;
    }
}

TEST_F(ServicesTest, XPathAgreesWithXmllint) {
    // The shell's exit status is not 0 when it finds no such command; the test is then skipped,
    // not failed.
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    for (const Selection& c : kSelections) {
        auto document = Parse(c.document);
        // The expected text comes from another XPath implementation, so a mistake in the table's
        // own column cannot hide an error here.
        std::optional<std::string> peer = Peer(c.document, c.expression);
        ASSERT_TRUE(peer.has_value());
        EXPECT_EQ(Written(document->SelectNodes(NewString(c.expression))), *peer) << c.expression;
    }
}

TEST_F(ServicesTest, XPathWorksFromTheNodeAndOnTreesBuiltInCode) {
    auto document = Parse(kAgents);
    auto agents = document->SelectSingleNode(NewString("/agency/agents"));
    ASSERT_NE(agents, nullptr);
    // Relative paths start at the node; "/" and ".." leave it.
    EXPECT_EQ(Written(agents->SelectNodes(NewString("agent[3]/name"))), "<name>Cedar</name>\n");
    EXPECT_EQ(Written(agents->SelectNodes(NewString("../bases/base/agent"))),
              "<agent id=\"4\"/>\n");
    // From a node inside the tree, "/" gives the document object itself.
    EXPECT_EQ(agents->SelectSingleNode(NewString("/")), document);
    EXPECT_EQ(agents->SelectSingleNode(NewString(".")), agents);

    // A detached tree built in code, deeper than a parsed document may be, with two text
    // nodes side by side: each stays one node.
    auto top = document->CreateElement(NewString("top"));
    ferrox::Ref<XmlNode> deepest = top;
    // AppendChild returns the node it added, so each turn goes one level deeper and ends with 600
    // nested elements.
    for (int i = 0; i < 600; ++i)
        deepest = deepest->AppendChild(document->CreateElement(NewString("n")));
    deepest->AppendChild(document->CreateTextNode(NewString("one")));
    deepest->AppendChild(document->CreateTextNode(NewString("two")));
    // top was made by the document but not appended to it, and a path from the top of its tree
    // still has to find both texts.
    EXPECT_EQ(Written(top->SelectNodes(NewString("//text()"))), "one\ntwo\n");
    // The descendant axis leaves out the starting node and reaches every level below it.
    EXPECT_EQ(top->SelectNodes(NewString("descendant::n")).Length(), 600);
    EXPECT_EQ(top->SelectSingleNode(NewString("/")), nullptr); // no document: no root node
}

TEST_F(ServicesTest, BadXPathExpressionsRaiseXPathException) {
    auto document = Parse(kAgents);
    const std::string deep = std::string(200, '(') + "1" + std::string(200, ')');
    const std::string deepPredicates =
        "//agent" + std::string(100, '[') + "1" + std::string(100, ']');
    // Trailing spaces mean nothing in XPath, so the length of 5,007 characters is the one reason
    // to refuse this expression.
    const std::string tooLong = "/agency" + std::string(5000, ' ');
    struct Bad {
        std::string expression;
        const char* message; // a part of the message
    };
    // The last entry passes its length, 11, because a string built from the bare literal would end
    // at the zero character and leave the valid "//agent". The long entries go just past one bound
    // each: brackets nested 200 and 100 deep against 64 levels.
    const Bad bad[] = {
        {"", "'' is an invalid expression."},
        {"//agent[", "'//agent[' is an invalid expression"},
        {"/agency/", "invalid expression"},
        {"agent]]", "invalid expression"},
        {"//agent[@id=']", "invalid expression"},
        {"nosuch(1)", "could not be evaluated"},
        {"//agent[$rank]", "could not be evaluated"},
        {"foo:agent", "could not be evaluated"},
        {"count(//agent)", "Expression must evaluate to a node-set."},
        {"'text'", "Expression must evaluate to a node-set."},
        {"//agent/@id", "selects attributes"},
        {"//namespace::*", "selects attributes or namespaces"},
        {deep, "nests brackets deeper than 64 levels."},
        {deepPredicates, "nests brackets deeper than 64 levels."},
        {tooLong, "longer than 4096 characters."},
        {std::string("//agent\0[1]", 11), "holds a zero character."},
    };
    for (const Bad& c : bad) {
        // rfind with position 0 can match only at the start, so a result of 0 means that the text
        // begins with the class name.
        std::string raised = RaisedMessage([&] { document->SelectNodes(NewString(c.expression)); });
        EXPECT_EQ(raised.rfind("System.Xml.XPath.XPathException: ", 0), 0u)
            << c.expression.substr(0, 40) << " -> " << raised;
        EXPECT_NE(raised.find(c.message), std::string::npos)
            << c.expression.substr(0, 40) << " -> " << raised;
    }
    // A null expression is an argument error and not an XPathException.
    EXPECT_EQ(RaisedClass([&] { document->SelectSingleNode(nullptr); }),
              "System.ArgumentNullException");
}

// Long chains of operators, steps and unions within the length bound: each selects or raises
// XPathException, without running out of stack.
TEST_F(ServicesTest, LongXPathChainsSelectOrRaise) {
    auto document = Parse("<a><a/></a>");
    // Repeats a part count times with separators between: "a", "/" and 3 give "a/a/a".
    auto joined = [](const std::string& part, const std::string& separator, int count) {
        std::string text = part;
        for (int i = 1; i < count; ++i)
            text += separator + part;
        return text;
    };
    // The first chain has 2,000 ones and 1,999 plus signs, which makes 4,004 characters with its
    // frame, just under the bound of 4096.
    const std::string chains[] = {
        "//*[" + joined("1", "+", 2000) + "]",
        "/" + joined("a", "/", 2000),
        joined("//a", "|", 1000),
        "//a[" + std::string(4000, '-') + "1]",
        "//a[" + joined("1=1", " or ", 800) + "]",
    };
    for (const std::string& chain : chains) {
        std::string raised = RaisedMessage([&] { document->SelectNodes(NewString(chain)); });
        // Both outcomes are fine here; running out of stack would end the whole process instead of
        // raising.
        EXPECT_TRUE(raised.empty() || raised.rfind("System.Xml.XPath.XPathException: ", 0) == 0)
            << chain.substr(0, 40) << " -> " << raised;
    }
    // All 1,000 branches of the union select the same two elements, and each node may appear once
    // in the result.
    EXPECT_EQ(document->SelectNodes(NewString(chains[2])).Length(), 2);
}

// An expression whose work grows with the cube of the document stops at the step limit.
TEST_F(ServicesTest, XPathEvaluationStopsAtTheStepLimit) {
    std::string xml = "<r>";
    for (int i = 0; i < 400; ++i)
        xml += "<e/>";
    auto document = Parse(xml + "</r>");
    // Shows that 400 siblings alone stay within the limit: 400 less the first three leaves 397.
    EXPECT_EQ(document->SelectNodes(NewString("//e[3]/following-sibling::e")).Length(), 397);
    // The document has 401 elements. For each one the outer predicate walks all of them, and for
    // each of those the inner one counts all again, about 64 million visits in total.
    std::string raised = RaisedMessage(
        [&] { document->SelectNodes(NewString("//*[count(//*[count(//*) > 1]) > 1]")); });
    EXPECT_EQ(raised.rfind("System.Xml.XPath.XPathException: ", 0), 0u) << raised;
}

} // namespace
