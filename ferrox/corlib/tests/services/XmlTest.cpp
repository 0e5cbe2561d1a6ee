/*
 * Exercises the XML document reader, the writer and the object serializer from input text to
 * resulting text or raised exception class. Most tests build a document, stream or text reader in
 * memory, run one operation and compare the UTF-8 form of the result; the external entity test
 * also needs a temporary file. Parse, SampleData and SerializeToText supply the shared inputs, and
 * RaisedClass turns a script exception into a class name that can be compared. The serializer
 * tests rely on the script classes declared in XmlTestTypes.h, so the expected strings here change
 * whenever those field lists or their attributes change.
 */
#include "TestServices.h"

#include "ferrox/corlib/System/IO/File.h"
#include "ferrox/corlib/System/IO/MemoryStream.h"
#include "ferrox/corlib/System/IO/TextReader.h"
#include "ferrox/corlib/System/Xml/Serialization/XmlSerializer.h"
#include "ferrox/corlib/System/Xml/XmlDocument.h"
#include "ferrox/corlib/System/Xml/XmlWriter.h"

#include <cmath>
#include <fstream>

namespace {

using namespace System::Xml;
using ferrox::NewString;
using System::Xml::Serialization::XmlSerializer;

// An exception from LoadXml passes straight through, so a caller expecting a refusal can wrap this
// in RaisedClass.
ferrox::Ref<XmlDocument> Parse(const char* xml) {
    auto document = ferrox::New<XmlDocument>();
    document->LoadXml(NewString(xml));
    return document;
}

TEST_F(ServicesTest, DocumentReadsElementsAttributesAndText) {
    // The first asset mixes an escaped attribute, plain text and a CDATA section, so its text must
    // come out as one joined string, x followed by <y>.
    auto document =
        Parse("<?xml version=\"1.0\"?>\n<assets version=\"2\">\n  <!-- map -->\n"
              "  <asset name=\"a&amp;b\">x<![CDATA[<y>]]></asset>\n  <asset name=\"c\"/>\n"
              "</assets>");
    auto root = document->get_DocumentElement();
    // ASSERT stops the test here, because the lines below dereference root.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->get_Name()->ToUtf8(), "assets");
    EXPECT_EQ(root->GetAttribute(NewString("version"))->ToUtf8(), "2");
    // An absent attribute is expected to read as an empty string and not as null; the result is
    // dereferenced directly.
    EXPECT_EQ(root->GetAttribute(NewString("missing"))->ToUtf8(), "");
    auto children = root->get_ChildNodes();
    ASSERT_EQ(children.Length(), 3); // the comment and two elements; blank text is dropped
    EXPECT_EQ(children[0]->get_NodeType(), XmlNodeType::Comment);
    // The downcast is unchecked. It relies on index 0 being the comment, which puts the first
    // asset element at index 1.
    auto first = ferrox::Ref<XmlElement>(static_cast<XmlElement*>(children[1].Get()));
    EXPECT_EQ(first->GetAttribute(NewString("name"))->ToUtf8(), "a&b");
    EXPECT_EQ(first->get_InnerText()->ToUtf8(), "x<y>");
    // The root's text equals the first asset's text because neither the comment nor the empty
    // second asset adds anything to it.
    EXPECT_EQ(root->get_InnerText()->ToUtf8(), "x<y>");
    // The path starts at the document, so its first step names the root element. Both asset
    // elements match, and the one holding text comes first.
    EXPECT_EQ(document->SelectSingleNode(NewString("assets/asset"))->get_InnerText()->ToUtf8(),
              "x<y>");
    EXPECT_EQ(document->SelectSingleNode(NewString("assets/none")), nullptr);
}

TEST_F(ServicesTest, MalformedDocumentsRaiseXmlExceptionWithThePlace) {
    auto document = ferrox::New<XmlDocument>();
    // A plain try block is used because RaisedClass yields only the class name, while this case
    // also needs the line number stored in the exception.
    try {
        document->LoadXml(NewString("<a>\n  <b></a>"));
        FAIL() << "accepted a malformed document";
    } catch (const ferrox::ScriptException& e) {
        // The class name is asserted before the static_cast below, which would otherwise read an
        // unrelated exception as an XmlException.
        ASSERT_EQ(e.Get()->GetClass()->FullName(), "System.Xml.XmlException");
        EXPECT_EQ(static_cast<XmlException*>(e.Get())->get_LineNumber(), 2);
    }
    // The document whose load has just failed is used again, so these two checks also need it to
    // remain usable. Empty text has no root element, and the second input has two.
    EXPECT_EQ(RaisedClass([&] { document->LoadXml(NewString("")); }), "System.Xml.XmlException");
    EXPECT_EQ(RaisedClass([&] { document->LoadXml(NewString("<a/><b/>")); }),
              "System.Xml.XmlException");
}

// Two outcomes pass: the parser refuses the document, or it accepts it without putting the file's
// content into the text.
TEST_F(ServicesTest, ExternalEntitiesAreNeverRead) {
    // mkstemp overwrites the X characters in place, so the path has to be a writable array and not
    // a pointer to a literal.
    char path[] = "/tmp/corlibsvc-secret-XXXXXX";
    int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the parser could open it.
    std::ofstream(path) << "SECRET";
    std::string xml =
        std::string("<!DOCTYPE r [<!ENTITY x SYSTEM \"file://") + path + "\">]><r>a&x;b</r>";
    // If parsing raises, this stays empty and the search for the marker finds nothing, so the
    // first check holds for either outcome.
    std::string text;
    std::string raised = RaisedClass(
        [&] { text = Parse(xml.c_str())->get_DocumentElement()->get_InnerText()->ToUtf8(); });
    EXPECT_EQ(text.find("SECRET"), std::string::npos);
    EXPECT_TRUE(raised.empty() || raised == "System.Xml.XmlException") << raised;
    std::remove(path);
}

TEST_F(ServicesTest, WriterIndentsEscapesAndKeepsMixedContentTogether) {
    auto output = ferrox::New<System::IO::StringWriter>();
    auto settings = ferrox::New<XmlWriterSettings>();
    settings->Indent = true;
    // The writer takes the base TextWriter reference, so one is built from the raw pointer while
    // output keeps its own reference for reading the text later.
    auto writer = XmlWriter::Create(ferrox::Ref<System::IO::TextWriter>(output.Get()), settings);
    writer->WriteStartDocument();
    writer->WriteStartElement(NewString("root"));
    // The newline must be written as a character reference, since an XML parser normalises a
    // literal newline in an attribute value to a space.
    writer->WriteAttributeString(NewString("q"), NewString("a\"b<\n"));
    writer->WriteElementString(NewString("text"), NewString("1 < 2 & 3"));
    // Text comes before the child element here, so the expected output has no indentation inside
    // <mixed>; added whitespace would become part of its content.
    writer->WriteStartElement(NewString("mixed"));
    writer->WriteString(NewString("t"));
    writer->WriteElementString(NewString("i"), NewString("x"));
    writer->WriteEndElement();
    writer->WriteStartElement(NewString("empty"));
    // Both <empty> and <root> are still open. Close is expected to end them, giving the short form
    // <empty /> and then </root>.
    writer->Close();
    EXPECT_EQ(output->ToString()->ToUtf8(), "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
                                            "<root q=\"a&quot;b&lt;&#xA;\">\n"
                                            "  <text>1 &lt; 2 &amp; 3</text>\n"
                                            "  <mixed>t<i>x</i></mixed>\n"
                                            "  <empty />\n"
                                            "</root>");
    auto broken = XmlWriter::Create(
        ferrox::Ref<System::IO::TextWriter>(ferrox::New<System::IO::StringWriter>().Get()));
    // No element has been started yet, so there is nothing the attribute could belong to.
    EXPECT_EQ(RaisedClass([&] { broken->WriteAttributeString(NewString("a"), NewString("b")); }),
              "System.InvalidOperationException");
    // An open element makes the text write legal in itself, so the next failure can be put down to
    // the character U+0001, which XML 1.0 does not allow.
    broken->WriteStartElement(NewString("a"));
    EXPECT_EQ(RaisedClass([&] { broken->WriteString(ferrox::NewStringUtf16(u"\x0001")); }),
              "System.ArgumentException");
}

TEST_F(ServicesTest, DocumentRoundTripsThroughItsText) {
    // The literal is already in the form the writer produces, for example <c /> with a space, so
    // OuterXml can be compared with it character for character.
    const char* xml = "<a x=\"1\"><b>text &amp; more</b><!--note--><c /></a>";
    auto document = Parse(xml);
    EXPECT_EQ(document->get_DocumentElement()->get_OuterXml()->ToUtf8(), xml);
    auto element = document->CreateElement(NewString("d"));
    element->set_InnerText(NewString("<&>"));
    document->get_DocumentElement()->AppendChild(element);
    auto stream = ferrox::New<System::IO::MemoryStream>();
    document->Save(stream);
    // Saving leaves the position after the written bytes, so the stream is rewound before it is
    // loaded.
    stream->set_Position(0);
    auto again = ferrox::New<XmlDocument>();
    again->Load(ferrox::Ref<System::IO::Stream>(stream.Get()));
    EXPECT_EQ(again->SelectSingleNode(NewString("a/d"))->get_InnerText()->ToUtf8(), "<&>");
    EXPECT_EQ(again->get_DocumentElement()->get_OuterXml()->ToUtf8(),
              "<a x=\"1\"><b>text &amp; more</b><!--note--><c /><d>&lt;&amp;&gt;</d></a>");
    // The new element is by now a child of the root, so appending the root to it would make the
    // tree a cycle.
    EXPECT_EQ(RaisedClass([&] { element->AppendChild(document->get_DocumentElement()); }),
              "System.InvalidOperationException");
}

// Builds a new object on each call, so a test may alter its copy, as the round trip does with
// Note. Note is left null to show that a null string writes no element, and Cache gets a non-zero
// value so that a failure to ignore it would show up.
ferrox::Ref<servicestest::XmlData> SampleData() {
    auto data = ferrox::New<servicestest::XmlData>();
    data->Version = 1;
    data->Loggers = ferrox::ArrayRef<ferrox::Ref<servicestest::XmlLogger>>::New(2);
    for (int i = 0; i < 2; ++i) {
        // The two loggers differ in each field: index 0 gives level 10 with Propagate true, index
        // 1 gives level 20 with Propagate false. The second name holds characters that need
        // escaping.
        auto logger = ferrox::New<servicestest::XmlLogger>();
        logger->Name = NewString(i == 0 ? "Vorn.Game" : "Vorn.Net & <Edge>");
        logger->Level = 10 * (i + 1);
        logger->Propagate = i == 0;
        data->Loggers[i] = logger;
    }
    data->Disabled = 3;
    data->DebugLogHandlerEnabled = true;
    data->Ratio = 0.1;
    data->Output = servicestest::Mode::File;
    data->Origin = {-4, 2.5f};
    data->Counts = ferrox::ArrayRef<std::int32_t>::New(2);
    data->Counts[0] = 7;
    data->Counts[1] = -8;
    data->Blob = MakeBytes({0, 1, 2, 250});
    data->Cache = 99;
    return data;
}

// The serializer is fixed to XmlData, so despite the general parameter type the value passed in
// has to be an XmlData.
std::string SerializeToText(const ferrox::Ref<System::Object>& value) {
    auto serializer = ferrox::New<XmlSerializer>(ferrox::ClassOf<servicestest::XmlData>());
    auto stream = ferrox::New<System::IO::MemoryStream>();
    serializer->Serialize(ferrox::Ref<System::IO::Stream>(stream.Get()), value);
    auto bytes = stream->ToArray();
    return std::string(bytes.begin(), bytes.end());
}

// Version appears as an attribute on the root, and the other members follow in the order of
// SERVICESTEST_DATA_FIELDS. Note is null, Cache is marked as ignored and Hidden is private, so
// none of the three appears. In Blob, bytes 0, 1, 2 become AAEC, and the single byte 250 becomes
// +g with two padding signs.
TEST_F(ServicesTest, SerializerWritesMembersInDeclarationOrder) {
    std::string text = SerializeToText(ferrox::Ref<System::Object>(SampleData().Get()));
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<Logging xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" Version=\"1\">\n"
                    "  <Loggers>\n"
                    "    <Logger>\n"
                    "      <Name>Vorn.Game</Name>\n"
                    "      <Level>10</Level>\n"
                    "      <Propagate>true</Propagate>\n"
                    "    </Logger>\n"
                    "    <Logger>\n"
                    "      <Name>Vorn.Net &amp; &lt;Edge&gt;</Name>\n"
                    "      <Level>20</Level>\n"
                    "      <Propagate>false</Propagate>\n"
                    "    </Logger>\n"
                    "  </Loggers>\n"
                    "  <Disabled>3</Disabled>\n"
                    "  <DebugLogHandlerEnabled>true</DebugLogHandlerEnabled>\n"
                    "  <Ratio>0.1</Ratio>\n"
                    "  <Output>File</Output>\n"
                    "  <Origin>\n"
                    "    <X>-4</X>\n"
                    "    <Y>2.5</Y>\n"
                    "  </Origin>\n"
                    "  <Counts>\n"
                    "    <int>7</int>\n"
                    "    <int>-8</int>\n"
                    "  </Counts>\n"
                    "  <Blob>AAEC+g==</Blob>\n"
                    "</Logging>");
}

TEST_F(ServicesTest, SerializerRoundTripsAndLeavesMissingMembersZero) {
    auto serializer = ferrox::New<XmlSerializer>(ferrox::ClassOf<servicestest::XmlData>());
    auto original = SampleData();
    original->Note = NewString("remark");
    std::string text = SerializeToText(ferrox::Ref<System::Object>(original.Get()));
    EXPECT_NE(text.find("<Remark>remark</Remark>"), std::string::npos);
    auto stream = ferrox::New<System::IO::MemoryStream>(BytesOfText(text));
    // Deserialize returns a general object reference. The cast is unchecked and relies on the
    // serializer having been created for XmlData.
    auto back = ferrox::Ref<servicestest::XmlData>(static_cast<servicestest::XmlData*>(
        serializer->Deserialize(ferrox::Ref<System::IO::Stream>(stream.Get())).Get()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Version, 1);
    ASSERT_EQ(back->Loggers.Length(), 2);
    EXPECT_EQ(back->Loggers[1]->Name->ToUtf8(), "Vorn.Net & <Edge>");
    EXPECT_EQ(back->Loggers[1]->Level, 20);
    EXPECT_TRUE(back->Loggers[0]->Propagate);
    // Exact comparison is intended: the text 0.1 must parse back to the same double that was
    // written.
    EXPECT_EQ(back->Ratio, 0.1);
    EXPECT_EQ(back->Output, servicestest::Mode::File);
    EXPECT_EQ(back->Origin.X, -4);
    EXPECT_EQ(back->Origin.Y, 2.5f);
    EXPECT_EQ(back->Counts[1], -8);
    EXPECT_EQ(ToVector(back->Blob), (std::vector<std::uint8_t>{0, 1, 2, 250}));
    EXPECT_EQ(back->Note->ToUtf8(), "remark");
    EXPECT_EQ(back->Cache, 0); // ignored member

    // Only Disabled is present, with blanks around the number that the reader must accept. The
    // other members keep their initial values, so Loggers is null and not an empty array.
    auto sparse = ferrox::New<System::IO::StringReader>(
        NewString("<Logging><Disabled> 2 </Disabled></Logging>"));
    auto partial = ferrox::Ref<servicestest::XmlData>(static_cast<servicestest::XmlData*>(
        serializer->Deserialize(ferrox::Ref<System::IO::TextReader>(sparse.Get())).Get()));
    EXPECT_EQ(partial->Version, 0);
    EXPECT_EQ(partial->Loggers, nullptr);
    EXPECT_EQ(partial->Disabled, 2);
    EXPECT_FALSE(partial->DebugLogHandlerEnabled);
}

// Nesting is bounded by the parser (256 levels): a deeper document is refused with
// XmlException, however deep, and never exhausts the stack.
TEST_F(ServicesTest, DeeplyNestedDocumentsAreRefused) {
    // Depth 2 gives <n><n></n></n>, so the text is well formed at any depth and a refusal can only
    // come from the nesting.
    auto nested = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i)
            xml += "<n>";
        for (int i = 0; i < depth; ++i)
            xml += "</n>";
        return xml;
    };
    auto document = ferrox::New<XmlDocument>();
    document->LoadXml(NewString(nested(200)));
    // Each nesting level is one n element, so the number of matches equals the depth of 200.
    EXPECT_EQ(document->SelectNodes(NewString("//n")).Length(), 200);
    // 300 lies just past the limit, while 100000 is deep enough to strain a parser that recursed
    // without a bound.
    for (int depth : {300, 100000})
        EXPECT_EQ(RaisedClass([&] { document->LoadXml(NewString(nested(depth))); }),
                  "System.Xml.XmlException")
            << depth;
    EXPECT_EQ(document->SelectNodes(NewString("//n")).Length(), 200); // the old content stays
}

TEST_F(ServicesTest, SerializerWithAnOverriddenRootNameReadsAndWritesThatName) {
    auto type = ferrox::TypeObjectOf(ferrox::ClassOf<servicestest::XmlLogger>());
    // The second argument replaces the root name for both directions, so the same serializer is
    // used below to read and to write.
    auto serializer = ferrox::New<XmlSerializer>(type, std::string("Agent.logger"));
    auto reader = ferrox::New<System::IO::StringReader>(
        NewString("<Agent.logger><Name>net</Name><Level>7</Level></Agent.logger>"));
    auto back = ferrox::Ref<servicestest::XmlLogger>(static_cast<servicestest::XmlLogger*>(
        serializer->Deserialize(ferrox::Ref<System::IO::TextReader>(reader.Get())).Get()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name->ToUtf8(), "net");
    EXPECT_EQ(back->Level, 7);
    // The class's own root name is no longer the expected one.
    auto own =
        ferrox::New<System::IO::StringReader>(NewString("<XmlLogger><Level>7</Level></XmlLogger>"));
    EXPECT_EQ(RaisedClass(
                  [&] { serializer->Deserialize(ferrox::Ref<System::IO::TextReader>(own.Get())); }),
              "System.InvalidOperationException");
    auto output = ferrox::New<System::IO::StringWriter>();
    serializer->Serialize(ferrox::Ref<System::IO::TextWriter>(output.Get()),
                          ferrox::Ref<System::Object>(back.Get()));
    // The trailing space in the searched text means the name must be complete and followed by
    // something else in the tag, such as a namespace declaration.
    EXPECT_NE(output->ToString()->ToUtf8().find("<Agent.logger "), std::string::npos);
}

// One row of the error table: the input text and the class expected for the inner exception. The
// outer class is the same for each row, so it is not stored.
struct BadDocument {
    const char* xml;
    const char* inner;
};

class SerializerErrorTest : public ServicesTest,
                            public ::testing::WithParamInterface<BadDocument> {};

// 99999999999 exceeds the int32 maximum of 2147483647 and is expected to count as a format error.
// Nowhere is not a constant of Mode, and the last row never closes its root.
INSTANTIATE_TEST_SUITE_P(
    Table, SerializerErrorTest,
    ::testing::Values(
        BadDocument{"<Other />", "System.InvalidOperationException"},
        BadDocument{"<Logging><Disabled>x</Disabled></Logging>", "System.FormatException"},
        BadDocument{"<Logging><Disabled>99999999999</Disabled></Logging>",
                    "System.FormatException"},
        BadDocument{"<Logging><Output>Nowhere</Output></Logging>", "System.ArgumentException"},
        BadDocument{"<Logging><DebugLogHandlerEnabled>yes</DebugLogHandlerEnabled></Logging>",
                    "System.FormatException"},
        BadDocument{"<Logging>", "System.Xml.XmlException"}));

TEST_P(SerializerErrorTest, WrapsTheCauseInInvalidOperation) {
    auto serializer = ferrox::New<XmlSerializer>(ferrox::ClassOf<servicestest::XmlData>());
    auto reader = ferrox::New<System::IO::StringReader>(NewString(GetParam().xml));
    try {
        serializer->Deserialize(ferrox::Ref<System::IO::TextReader>(reader.Get()));
        // FAIL records the failure and returns; it does not throw, so the handler below is not
        // entered by it.
        FAIL() << "accepted " << GetParam().xml;
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(e.Get()->GetClass()->FullName(), "System.InvalidOperationException");
        // The inner exception must be present before the next line reads its class.
        ASSERT_NE(e.Get()->m_innerException, nullptr);
        EXPECT_EQ(e.Get()->m_innerException->GetClass()->FullName(), GetParam().inner);
    }
}

} // namespace
