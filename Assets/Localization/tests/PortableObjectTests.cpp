/*
 * Checks the reader and writer of PO catalogues, first on hand-written texts and then against
 * gettext itself. Entries are reduced to triples of context, id and text, so a whole catalogue is
 * compared with one equality, and failures are compared by their exact message. The peer tests
 * save a sample catalogue in a temporary directory, pass it through the gettext commands and
 * compare the parser's entries with those of libgettextpo. They need msgfmt, msgcat and msgunfmt
 * on the path and a writable /tmp.
 */
#include "Localization/PortableObject.h"

#include <gtest/gtest.h>

#include <gettext-po.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace TARNWICK_TEST_UNIT {

using namespace Vorn::Localization;
namespace fs = std::filesystem;

using Triple = std::tuple<std::string, std::string, std::string>; // context ("-" none), id, text

// Missing parts get the marks "-" and "?", so an absent context or text differs from an empty one
// in the comparison.
std::vector<Triple> Triples(const std::vector<Entry>& entries) {
    std::vector<Triple> out;
    for (const Entry& e : entries)
        out.emplace_back(e.Context.value_or("-"), e.Id.value_or("?"), e.String.value_or("?"));
    return out;
}

std::vector<Triple> Read(const std::string& text) {
    return Triples(Parser::Parse(text));
}

// Only the parser's own exception is turned into text; another type escapes and fails the test. A
// text that parses gives "no failure", which matches none of the expected messages.
std::string Failure(const std::string& text) {
    try {
        Parser::Parse(text);
    } catch (const InvalidDataException& e) {
        return e.what();
    }
    return "no failure";
}

TEST(PortableObjectReader, Entries) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Triple> expected;
    };
    // The header is an empty id without a context, so the same empty id under context "c" is kept.
    // Both CR LF and LF CR end a line once. An unknown escape loses its backslash, so \q reads as
    // q. The lone lead byte C3 becomes one U+FFFD and does not swallow the closing quote after it.
    const Case cases[] = {
        {"empty", "", {}},
        {"blank lines and comments", "\n\n# a\n#. b\n\n", {}},
        {"header skipped", "msgid \"\"\nmsgstr \"Content-Type: x\\n\"\n", {}},
        {"context with empty id is kept",
         "msgctxt \"c\"\nmsgid \"\"\nmsgstr \"x\"\n",
         {{"c", "", "x"}}},
        {"empty translation", "msgid \"a\"\nmsgstr \"\"\n", {{"-", "a", ""}}},
        {"context, id, text", "msgctxt \"c\"\nmsgid \"a\"\nmsgstr \"b\"\n", {{"c", "a", "b"}}},
        {"pieces on one line", "msgid \"a\" \"b\"\nmsgstr \"x\"", {{"-", "ab", "x"}}},
        {"pieces on two lines", "msgid \"a\"\n\"b\"\nmsgstr \"x\"\n", {{"-", "ab", "x"}}},
        {"CR LF",
         "msgid \"a\"\r\n\"b\"\r\nmsgstr \"x\"\r\n\r\nmsgid \"c\"\r\nmsgstr \"d\"\r\n",
         {{"-", "ab", "x"}, {"-", "c", "d"}}},
        {"LF CR", "msgid \"a\"\n\rmsgstr \"x\"\n\r", {{"-", "a", "x"}}},
        {"backslash before LF continues", "msgid \"a\\\nb\"\nmsgstr \"x\"\n", {{"-", "ab", "x"}}},
        {"escapes", "msgid \"\\t\\n\\r\\\"\\\\\\q\"\nmsgstr \"\"\n", {{"-", "\t\n\r\"\\q", ""}}},
        {"obsolete lines skipped",
         "#~ msgid \"old\"\n#~ msgstr \"gone\"\nmsgid \"a\"\nmsgstr \"b\"\n#~ msgid \"z\"\n",
         {{"-", "a", "b"}}},
        {"UTF-8 and BOM",
         "\xEF\xBB\xBFmsgid \"\xC3\xA9\"\nmsgstr \"\xE2\x82\xAC\"\n",
         {{"-", "\xC3\xA9", "\xE2\x82\xAC"}}},
        {"malformed UTF-8 reads as U+FFFD",
         "msgid \"\xC3\"\nmsgstr \"\xFF\"\n",
         {{"-", "\xEF\xBF\xBD", "\xEF\xBF\xBD"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.text), c.expected) << c.name;
}

TEST(PortableObjectReader, Comments) {
    const std::vector<Entry> entries = Parser::Parse("# x\n#  x\n#\n#. made\n#: file.cs:1\n"
                                                     "#: file.cs:2\n#, fuzzy\n#| msgid \"p\"\n"
                                                     "#letter\nmsgid \"a\"\nmsgstr \"b\"\n"
                                                     "# lost\n\nmsgid \"c\"\nmsgstr \"d\"\n");
    // The checks below index both entries, so a wrong count has to end the test here.
    ASSERT_EQ(entries.size(), 2u);
    // One space after the mark is dropped and the rest kept, so "#  x" gives " x" and the bare "#"
    // gives an empty last line. The fuzzy, previous-id and "#letter" lines leave no trace in the
    // fields checked here.
    EXPECT_EQ(entries[0].TranslatorComment, std::optional<std::string>("x\n x\n"));
    EXPECT_EQ(entries[0].ExtractedComment, std::optional<std::string>("made"));
    EXPECT_EQ(entries[0].References, std::optional<std::string>("file.cs:1\nfile.cs:2"));
    EXPECT_FALSE(entries[1].TranslatorComment.has_value()); // cut off by the blank line
    EXPECT_EQ(entries[1].ToString(), "(Context = 'null', Id = 'c', String = 'd')");
}

TEST(PortableObjectReader, Failures) {
    // The number in brackets is the line reached when the token was read. In "\n\nmsgid\n" the
    // line break after msgid is itself the bad token and has already been counted, hence 4 and not
    // 3. The 91 is the character code of "[". A backslash continues a string only right before LF,
    // so one before CR LF is an error. The number 99999999999 does not fit 32 bits and is reported
    // as 0.
    const std::pair<std::string, std::string> cases[] = {
        {"msgid \"a\"\nmsgstr[0] \"b\"\n", "Expected string, got unknown token 91 (2)"},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr \"x\"\n", "Expected msgstr, got msgid (2)"},
        {"msgid \"a\\\r\n\"\nmsgstr \"x\"\n",
         "Expected string, got Invalid token EOL in string \"a\" (1)"},
        {"msgid \"abc", "Expected string, got Invalid token EOF in string \"abc\" (1)"},
        {"msgid \"a\"\nmsgstr \"b\" 12x\n", "Expected EOL, got Invalid token 12x (2)"},
        {"msgid \"a\"\nmsgstr \"b\" 12\n", "Expected EOL, got number 12 (2)"},
        {"msgid \"a\"\nmsgstr \"b\" 99999999999\n", "Expected EOL, got number 0 (2)"},
        {"msgid \"a\"\nmsgstr \"b\" word\n", "Expected EOL, got identifier word (2)"},
        {"msgstr \"b\"\n", "Expected msgid, got msgstr (1)"},
        {"\n\nmsgid\n", "Expected string, got EOL (4)"},
        {"msgid \"a\"\n", "Expected msgstr, got EOF (2)"},
        // A character above ASCII outside strings and comments is named in the error.
        {"msgid \"a\"\nmsgstr \"b\"\n\xC3\xA9msgid \"c\"\nmsgstr \"d\"\n",
         "Expected msgid, got Invalid token \xC3\xA9 (3)"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(Failure(text), message) << text;
    // Entries before the failure are handed out first.
    Parser parser("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr[1] \"d\"\n");
    // Next parses one entry per call, so the bad fourth line is not met until the second call.
    EXPECT_TRUE(parser.Next().has_value());
    EXPECT_THROW(parser.Next(), InvalidDataException);
    // A caller that wraps a failure keeps the error that caused it.
    const InvalidDataException wrapped("bad catalogue",
                                       std::make_exception_ptr(std::runtime_error("cause")));
    EXPECT_STREQ(wrapped.what(), "bad catalogue");
    try {
        // Rethrowing the stored pointer brings back the original type. Any other type would miss
        // the handler and fail the test.
        std::rethrow_exception(wrapped.InnerException);
    } catch (const std::runtime_error& cause) {
        EXPECT_STREQ(cause.what(), "cause");
    }
}

TEST(PortableObjectWriter, FormAndErrors) {
    PortableObjectWriter writer;
    // An empty id without a context is the header entry. Its own text is dropped, and the output
    // has the charset line in its place.
    Entry header;
    header.Id = "";
    header.String = "ignored";
    writer.Write(header);
    Entry two;
    two.TranslatorComment = "t1\nt2";
    two.References = "r";
    two.Context = "ctx";
    // A text with a line break inside is written as an empty first piece followed by one piece per
    // line, with the break kept as an escape at the end of its piece.
    two.Id = "a\nb";
    two.String = "tab\there \"q\" back\\slash\r";
    writer.Write(two);
    Entry empty;
    empty.Id = "e";
    // An empty translation is a valid entry and is written out, unlike a missing id.
    empty.String = "";
    writer.Write(empty);
    EXPECT_EQ(writer.Text(), "msgid \"\"\n"
                             "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                             "# t1\n# t2\n#: r\n"
                             "msgctxt \"ctx\"\n"
                             "msgid \"\"\n\"a\\n\"\n\"b\"\n"
                             "msgstr \"tab\\there \\\"q\\\" back\\\\slash\\r\"\n\n"
                             "msgid \"e\"\nmsgstr \"\"\n\n");
    // The reader accepts an empty id under a context, but the writer refuses it.
    Entry invalid;
    invalid.Context = "c";
    invalid.Id = "";
    invalid.String = "x";
    try {
        writer.Write(invalid);
        // This is reached only if Write accepts the entry without throwing.
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "Entry (Context = 'c', Id = '', String = 'x') is invalid");
    }
    Writer collector;
    // WriteEntry reports a refused entry by its result instead of throwing, and the count of one
    // shows that the refused entry was not kept.
    EXPECT_FALSE(collector.WriteEntry(invalid));
    EXPECT_TRUE(collector.WriteEntry(two));
    EXPECT_EQ(collector.Entries.size(), 1u);
}

// ---- against gettext ----

class GettextPeer : public ::testing::Test {
protected:
    void SetUp() override {
        // The call replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/po-peer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_Dir); }
    std::string Path(const char* name) const { return (m_Dir / name).string(); }
    static void Save(const std::string& path, const std::string& text) {
        // Binary mode keeps CR and LF as they are. The temporary stream closes at the end of the
        // statement, so the file is complete before a command opens it.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Error output is joined to the normal output so the commands' complaints appear in the test
    // log. The result is the status from the shell, which is 0 on success.
    static int Run(const std::string& command) { return std::system((command + " 2>&1").c_str()); }

    // libgettextpo's entries (the header skipped, obsolete ones left out).
    static std::vector<Triple> PeerEntries(const std::string& path) {
        static const po_xerror_handler quiet = {
            [](int severity, po_message_t, const char*, size_t, size_t, int, const char* text) {
                ADD_FAILURE() << "libgettextpo: " << text;
                // The library requires that the handler does not return after a fatal error, so
                // the process is ended. Lesser messages only mark the test as failed.
                if (severity == PO_SEVERITY_FATAL_ERROR)
                    std::abort();
            },
            [](int severity, po_message_t, const char*, size_t, size_t, int, const char* text,
               po_message_t, const char*, size_t, size_t, int, const char*) {
                ADD_FAILURE() << "libgettextpo: " << text;
                if (severity == PO_SEVERITY_FATAL_ERROR)
                    std::abort();
            }};
        std::vector<Triple> out;
        po_file_t file = po_file_read(path.c_str(), &quiet);
        // An unreadable file gives an empty list, which then fails the caller's comparison.
        if (file == nullptr)
            return out;
        po_message_iterator_t it = po_message_iterator(file, nullptr);
        while (po_message_t message = po_next_message(it)) {
            if (po_message_is_obsolete(message))
                continue;
            const char* context = po_message_msgctxt(message);
            // The library's strings belong to the open file, so they are copied before it is freed
            // below.
            const std::string id = po_message_msgid(message);
            // This is the parser's own rule for the header, needed so that both sides leave out
            // the same entry.
            if (id.empty() && context == nullptr)
                continue;
            out.emplace_back(context ? context : "-", id, po_message_msgstr(message));
        }
        po_message_iterator_free(it);
        po_file_free(file);
        return out;
    }

    fs::path m_Dir;
};

std::vector<Entry> SampleEntries() {
    std::vector<Entry> entries;
    auto add = [&entries](std::optional<std::string> context, std::string id, std::string text,
                          std::optional<std::string> comment = std::nullopt) {
        Entry e;
        e.Context = std::move(context);
        e.Id = std::move(id);
        e.String = std::move(text);
        e.TranslatorComment = std::move(comment);
        entries.push_back(std::move(e));
    };
    add(std::nullopt, "IDS_HELLO", "Hallo", "greeting");
    // The id repeats the first one on purpose: the context makes it a separate message and not a
    // duplicate.
    add("agent_name", "IDS_HELLO", "Agent");
    add(std::nullopt, "IDS_MULTI", "line one\nline two");
    // Id and text both end in a line break because msgfmt's check rejects a pair in which only one
    // of them does.
    add(std::nullopt, "IDS_BOTH\n", "both end\n");
    add(std::nullopt, "IDS_QUOTE", "say \"hi\" \\ tab\there");
    // The text mixes characters of two, three and four UTF-8 bytes.
    add(std::nullopt, "IDS_UTF8", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82");
    add("ctx", "IDS_FORMAT", "Level {0} of {1}");
    return entries;
}

TEST_F(GettextPeer, WrittenCataloguesPassMsgfmtCheck) {
    PortableObjectWriter writer;
    writer.Write(SampleEntries());
    Save(Path("out.po"), writer.Text());
    // The -c option adds gettext's checks of the header and the entries to the plain compilation.
    EXPECT_EQ(Run("msgfmt -c -o " + Path("out.mo") + " " + Path("out.po")), 0);
    // The parser and libgettextpo are each compared with the source entries, so a mistake shared
    // by this writer and parser would still show in the second comparison.
    EXPECT_EQ(Triples(Parser::Parse(writer.Text())), Triples(SampleEntries()));
    EXPECT_EQ(PeerEntries(Path("out.po")), Triples(SampleEntries()));
}

TEST_F(GettextPeer, GettextsCataloguesReadAsLibgettextpoReadsThem) {
    PortableObjectWriter writer;
    writer.Write(SampleEntries());
    Save(Path("in.po"), writer.Text());
    // msgcat rewraps and re-escapes; msgfmt and msgunfmt go through the binary form (sorted).
    ASSERT_EQ(Run("msgcat -w 20 -o " + Path("cat.po") + " " + Path("in.po")), 0);
    // Each command reads the output of the one before, so a failure has to stop the test rather
    // than lead to misleading differences later.
    ASSERT_EQ(Run("msgfmt -o " + Path("cat.mo") + " " + Path("cat.po")), 0);
    ASSERT_EQ(Run("msgunfmt -o " + Path("un.po") + " " + Path("cat.mo")), 0);
    for (const char* name : {"cat.po", "un.po"}) {
        const std::vector<Triple> peer = PeerEntries(Path(name));
        // The count is checked against the samples because two equally short lists would pass the
        // comparison below.
        EXPECT_EQ(peer.size(), SampleEntries().size()) << name;
        // The peer's list is the yardstick here and not the samples, since the way through the
        // binary form changes the order. Comments are lost on that way too, but the triples do not
        // hold them.
        EXPECT_EQ(Read(Load(Path(name))), peer) << name;
    }
}

} // namespace TARNWICK_TEST_UNIT
