/*
 * Checks streams, binary readers and writers, files, folders and paths. Memory stream, binary and
 * path tests use the plain services fixture, while those that need files on disk derive from
 * FileTest and build their paths with At under its temporary folder. Several tests run one stream
 * or file through a sequence of steps, so later expectations depend on the position, length or
 * content left by earlier ones.
 */
#include "TestServices.h"

#include "ferrox/corlib/System/IO/BinaryReader.h"
#include "ferrox/corlib/System/IO/File.h"
#include "ferrox/corlib/System/IO/IOException.h"
#include "ferrox/corlib/System/IO/MemoryStream.h"
#include "ferrox/corlib/System/IO/TextReader.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using namespace System::IO;
using ferrox::NewString;

// A fresh temporary folder per test, removed afterwards.
class FileTest : public ServicesTest {
protected:
    // The base class is set up first because the tests need the runtime it prepares.
    void SetUp() override {
        ServicesTest::SetUp();
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array,
        // and m_Root is taken from it only after the call.
        char pattern[] = "/tmp/corlibsvc-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }
    // Only builds the path; nothing is created on disk.
    ferrox::Ref<System::String> At(const std::string& name) const {
        return NewString(m_Root + "/" + name);
    }
    std::string m_Root;
};

TEST_F(ServicesTest, MemoryStreamReadsWritesAndSeeks) {
    auto stream = ferrox::New<MemoryStream>();
    stream->Write(BytesOfText("hello world"), 0, 11);
    EXPECT_EQ(stream->get_Length(), 11);
    // Five back from the end of 11 bytes is position 6, the 'w'.
    EXPECT_EQ(stream->Seek(-5, SeekOrigin::End), 6);
    auto buffer = ByteArray::New(8);
    // Eight bytes are asked for but five remain, so the read is short. The next one returns 0, and
    // ReadByte reports the end as -1.
    EXPECT_EQ(stream->Read(buffer, 0, 8), 5);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 5), "world");
    EXPECT_EQ(stream->Read(buffer, 0, 8), 0);
    EXPECT_EQ(stream->ReadByte(), -1);
    // Writing past the end fills the gap with zeros.
    stream->set_Position(13);
    // The length was 11, so bytes 11 and 12 become the gap and '!' lands at 13, making 14 bytes.
    stream->WriteByte('!');
    EXPECT_EQ(ToVector(stream->ToArray()).size(), 14u);
    EXPECT_EQ(stream->ToArray()[11], 0);
    stream->SetLength(5);
    auto shortened = stream->ToArray();
    EXPECT_EQ(std::string(shortened.begin(), shortened.end()), "hello");
    EXPECT_EQ(RaisedClass([&] { stream->Seek(-1, SeekOrigin::Begin); }), "System.IO.IOException");
    // Offset 4 plus count 5 is 9, more than the 8 bytes of the buffer.
    EXPECT_EQ(RaisedClass([&] { stream->Read(buffer, 4, 5); }), "System.ArgumentException");
    stream->Close();
    EXPECT_EQ(stream->ToArray().Length(), 5); // still readable after Close
    EXPECT_EQ(RaisedClass([&] { stream->ReadByte(); }), "System.ObjectDisposedException");
}

// Over an existing array the stream can overwrite but not grow. The first write replaces 'a', the
// read then takes 'b', and with one byte left a write of two must be refused.
TEST_F(ServicesTest, MemoryStreamOverAnArrayIsFixedSize) {
    auto stream = ferrox::New<MemoryStream>(BytesOfText("abc"));
    stream->WriteByte('X');
    EXPECT_EQ(stream->ReadByte(), 'b');
    EXPECT_EQ(RaisedClass([&] { stream->Write(BytesOfText("yz"), 0, 2); }),
              "System.NotSupportedException");
}

// The reads must follow the order and the types of the writes, since the format stores neither
// tags nor field names.
TEST_F(ServicesTest, BinaryWriterAndReaderRoundTrip) {
    auto stream = ferrox::New<MemoryStream>();
    auto writer = ferrox::New<BinaryWriter>(stream);
    writer->Write(true);
    writer->Write(static_cast<std::int32_t>(-2));
    writer->Write(static_cast<std::int64_t>(0x0102030405060708));
    writer->Write(1.5f);
    writer->Write(-0.25);
    writer->Write(NewString("héllo"));
    // 200 does not fit in seven bits, so this length takes two prefix bytes, C8 01, and covers the
    // multi-byte case that "héllo" does not.
    writer->Write(NewString(std::string(200, 'x')));
    writer->Write(static_cast<std::uint16_t>(0xBEEF));
    auto bytes = stream->ToArray();
    // Little-endian integers and a 7-bit length prefix counting UTF-8 bytes.
    EXPECT_EQ(Hex(bytes).substr(0, 2 + 8 + 16), "01feffffff0807060504030201");
    // The prefix follows 1 + 4 + 8 + 4 + 8 = 25 bytes of numbers, so it sits at index 25.
    EXPECT_EQ(bytes[25], 6); // "héllo" is 6 bytes
    stream->set_Position(0);
    auto reader = ferrox::New<BinaryReader>(stream);
    EXPECT_TRUE(reader->ReadBoolean());
    EXPECT_EQ(reader->ReadInt32(), -2);
    EXPECT_EQ(reader->ReadInt64(), 0x0102030405060708);
    EXPECT_EQ(reader->ReadSingle(), 1.5f);
    EXPECT_EQ(reader->ReadDouble(), -0.25);
    EXPECT_EQ(reader->ReadString()->ToUtf8(), "héllo");
    EXPECT_EQ(reader->ReadString()->ToUtf8(), std::string(200, 'x'));
    EXPECT_EQ(reader->ReadUInt16(), 0xBEEF);
    // Everything written has been read by now, so one more byte must raise; an unread remainder
    // would show up here.
    EXPECT_EQ(RaisedClass([&] { reader->ReadByte(); }), "System.IO.EndOfStreamException");
}

TEST_F(ServicesTest, BinaryReaderRejectsCorruptStringLengths) {
    // A length prefix far beyond the data ends the stream early instead of allocating.
    auto stream = ferrox::New<MemoryStream>(MakeBytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}));
    auto reader = ferrox::New<BinaryReader>(stream);
    EXPECT_EQ(RaisedClass([&] { reader->ReadString(); }), "System.IO.EndOfStreamException");
    auto tooLong = ferrox::New<BinaryReader>(
        ferrox::New<MemoryStream>(MakeBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})));
    EXPECT_EQ(RaisedClass([&] { tooLong->Read7BitEncodedInt(); }), "System.FormatException");
}

TEST_F(FileTest, FilesRoundTripBytesAndText) {
    auto path = At("data.bin");
    EXPECT_FALSE(File::Exists(path));
    File::WriteAllBytes(path, MakeBytes({1, 2, 3}));
    EXPECT_TRUE(File::Exists(path));
    EXPECT_EQ(ToVector(File::ReadAllBytes(path)), (std::vector<std::uint8_t>{1, 2, 3}));
    auto text = At("text.txt");
    File::WriteAllText(text, NewString("één\nline2"));
    // "één" is 5 bytes in UTF-8, the line end 1 and "line2" 5, which makes 11. A byte order mark
    // would make it 14.
    EXPECT_EQ(std::filesystem::file_size(m_Root + "/text.txt"), 11u); // UTF-8, no mark
    File::AppendAllText(text, NewString("\r\nline3"));
    EXPECT_EQ(File::ReadAllText(text)->ToUtf8(), "één\nline2\r\nline3");
    // The file now mixes "\n" and "\r\n"; both must end a line, and no '\r' may stay in the text.
    auto lines = File::ReadAllLines(text);
    ASSERT_EQ(lines.Length(), 3);
    EXPECT_EQ(lines[2]->ToUtf8(), "line3");
    // With false an existing target is not overwritten: the first copy succeeds and the second, to
    // the same name, must raise.
    File::Copy(text, At("copy.txt"), false);
    EXPECT_EQ(RaisedClass([&] { File::Copy(text, At("copy.txt"), false); }),
              "System.IO.IOException");
    File::Move(At("copy.txt"), At("moved.txt"));
    EXPECT_FALSE(File::Exists(At("copy.txt")));
    File::Delete(At("moved.txt"));
    File::Delete(At("moved.txt")); // a missing file is no error
    EXPECT_FALSE(File::Exists(At("moved.txt")));
}

// The exception depends on what is missing: the file itself in an existing folder, or the folder
// that should hold it. A null path and an empty one are told apart too.
TEST_F(FileTest, MissingFilesAndFoldersRaiseTheirExceptions) {
    EXPECT_EQ(RaisedClass([&] { File::ReadAllBytes(At("none")); }),
              "System.IO.FileNotFoundException");
    EXPECT_EQ(RaisedClass([&] { File::WriteAllText(At("no/such/file"), NewString("x")); }),
              "System.IO.DirectoryNotFoundException");
    // Deleting a missing file is accepted only if its folder exists; here the folder is missing as
    // well.
    EXPECT_EQ(RaisedClass([&] { File::Delete(At("no/such/file")); }),
              "System.IO.DirectoryNotFoundException");
    EXPECT_EQ(RaisedClass([&] { File::ReadAllBytes(nullptr); }), "System.ArgumentNullException");
    EXPECT_EQ(RaisedClass([&] { File::ReadAllBytes(NewString("")); }), "System.ArgumentException");
    EXPECT_EQ(RaisedClass([&] { Directory::GetFiles(At("none")); }),
              "System.IO.DirectoryNotFoundException");
}

TEST_F(FileTest, ReadAllTextHonoursByteOrderMarks) {
    std::ofstream(m_Root + "/bom8.txt", std::ios::binary) << "\xEF\xBB\xBFhi";
    // The length is given because the text holds zero bytes; without it the string would end after
    // 'h'. The stream is a temporary, so the file is closed by the end of the statement and
    // complete before it is read.
    std::ofstream(m_Root + "/bom16.txt", std::ios::binary) << std::string("\xFF\xFEh\0i\0", 6);
    EXPECT_EQ(File::ReadAllText(At("bom8.txt"))->ToUtf8(), "hi");
    EXPECT_EQ(File::ReadAllText(At("bom16.txt"))->ToUtf8(), "hi");
}

// Builds a folder "a" with one subfolder and two files, then lists and removes it.
TEST_F(FileTest, DirectoriesListCreateAndDelete) {
    Directory::CreateDirectory(At("a/b/c"));
    Directory::CreateDirectory(At("a/b/c")); // existing: fine
    EXPECT_TRUE(Directory::Exists(At("a/b/c")));
    File::WriteAllText(At("a/z.txt"), NewString("1"));
    File::WriteAllText(At("a/y.xml"), NewString("2"));
    auto files = Directory::GetFiles(At("a"));
    ASSERT_EQ(files.Length(), 2);
    // y.xml was written after z.txt yet comes first, so the listing is expected in name order and
    // not in order of creation. The paths returned include the folder that was passed in.
    EXPECT_EQ(files[0]->ToUtf8(), m_Root + "/a/y.xml");
    EXPECT_EQ(Directory::GetFiles(At("a"), NewString("*.txt")).Length(), 1);
    // Only "a/b" counts; "a/b/c" lies a level deeper and is not listed.
    EXPECT_EQ(Directory::GetDirectories(At("a")).Length(), 1);
    // Without the recursive flag a folder that still has content must not be removed. The failed
    // call has to leave it in place for the recursive one below.
    EXPECT_EQ(RaisedClass([&] { Directory::Delete(At("a"), false); }), "System.IO.IOException");
    Directory::Delete(At("a"), true);
    EXPECT_FALSE(Directory::Exists(At("a")));
}

// One file passes through the whole test: opened while missing, written, appended to, read by
// line, then reopened. The writers are closed before the next step so that their text is on disk.
TEST_F(FileTest, FileStreamModesAndStreamText) {
    auto path = At("stream.txt");
    EXPECT_EQ(RaisedClass([&] { ferrox::New<FileStream>(path, FileMode::Open); }),
              "System.IO.FileNotFoundException");
    {
        auto writer = ferrox::New<StreamWriter>(path, false);
        writer->WriteLine(NewString("first"));
        writer->Write(NewString("sécond"));
        writer->Close();
    }
    // The second argument selects appending. The '!' joins the last line because that was written
    // without a line end.
    auto appender = ferrox::New<StreamWriter>(path, true);
    appender->Write(NewString("!"));
    appender->Close();
    auto reader = ferrox::New<StreamReader>(path);
    EXPECT_EQ(reader->ReadLine()->ToUtf8(), "first");
    EXPECT_EQ(reader->ReadLine()->ToUtf8(), "sécond!");
    EXPECT_TRUE(reader->get_EndOfStream());
    // At the end ReadLine gives null, not an empty string.
    EXPECT_EQ(reader->ReadLine(), nullptr);
    reader->Close();
    // CreateNew insists on a file that does not exist yet, the reverse of the Open check at the
    // top.
    EXPECT_EQ(RaisedClass([&] { ferrox::New<FileStream>(path, FileMode::CreateNew); }),
              "System.IO.IOException");
    auto readOnly = File::OpenRead(path);
    EXPECT_EQ(RaisedClass([&] { readOnly->WriteByte(1); }), "System.NotSupportedException");
    // 6 + 7 + 1 bytes, as é takes two. No byte order mark is counted, neither from the first
    // writer nor from the appending one.
    EXPECT_EQ(readOnly->get_Length(), 14); // "first\n", "sécond" in UTF-8, "!"
    readOnly->Close();
    auto utf16 = ferrox::New<StreamWriter>(File::Create(At("u16.txt")),
                                           System::Text::Encoding::get_Unicode());
    utf16->Write(NewString("ab"));
    utf16->Close();
    // With the UTF-16 encoding the writer does put a mark in front: ff fe, then 'a' and 'b' in
    // little-endian order. ReadAllText uses the mark to pick the encoding and drops it from the
    // result.
    EXPECT_EQ(Hex(File::ReadAllBytes(At("u16.txt"))), "fffe61006200");
    EXPECT_EQ(File::ReadAllText(At("u16.txt"))->ToUtf8(), "ab");
}

struct PathCase {
    const char* path;
    const char* fileName;
    const char* withoutExtension;
    const char* extension;
    const char* directory; // "<null>" for null
};

class PathTest : public ServicesTest, public ::testing::WithParamInterface<PathCase> {};

// The extension starts at the last dot of the file name, so "c.tar.gz" gives ".gz" and the dot in
// "/a.d/file" is ignored. A trailing dot gives an empty extension but is still removed from the
// name.
INSTANTIATE_TEST_SUITE_P(Table, PathTest,
                         ::testing::Values(PathCase{"/a/b/c.txt", "c.txt", "c", ".txt", "/a/b"},
                                           PathCase{"c.tar.gz", "c.tar.gz", "c.tar", ".gz", ""},
                                           PathCase{"/a.d/file", "file", "file", "", "/a.d"},
                                           PathCase{"dir/", "", "", "", "dir"},
                                           PathCase{"/file.", "file.", "file", "", "/"},
                                           PathCase{"/", "", "", "", "<null>"}));

TEST_P(PathTest, SplitsAsTheTableSays) {
    auto path = NewString(GetParam().path);
    EXPECT_EQ(Path::GetFileName(path)->ToUtf8(), GetParam().fileName);
    EXPECT_EQ(Path::GetFileNameWithoutExtension(path)->ToUtf8(), GetParam().withoutExtension);
    EXPECT_EQ(Path::GetExtension(path)->ToUtf8(), GetParam().extension);
    auto directory = Path::GetDirectoryName(path);
    // Null and empty differ: the root has no parent and gives null, while a bare file name gives
    // an empty string.
    EXPECT_EQ(directory ? directory->ToUtf8() : "<null>", GetParam().directory);
}

TEST_F(ServicesTest, PathCombineAndChangeExtension) {
    EXPECT_EQ(Path::Combine(NewString("a"), NewString("b"))->ToUtf8(), "a/b");
    EXPECT_EQ(Path::Combine(NewString("a/"), NewString("b"))->ToUtf8(), "a/b");
    // A rooted second path replaces the first instead of being joined to it.
    EXPECT_EQ(Path::Combine(NewString("a"), NewString("/b"))->ToUtf8(), "/b");
    EXPECT_EQ(Path::Combine(NewString(""), NewString("b"))->ToUtf8(), "b");
    EXPECT_EQ(RaisedClass([] { Path::Combine(nullptr, NewString("b")); }),
              "System.ArgumentNullException");
    EXPECT_EQ(Path::ChangeExtension(NewString("a/b.txt"), NewString(".xml"))->ToUtf8(), "a/b.xml");
    // The dot is added when the new extension lacks one, so "xml" and ".xml" give the same result.
    EXPECT_EQ(Path::ChangeExtension(NewString("a/b"), NewString("xml"))->ToUtf8(), "a/b.xml");
    // A null extension removes the old one together with its dot, and the dot in the folder name
    // stays.
    EXPECT_EQ(Path::ChangeExtension(NewString("a.b/c.d"), nullptr)->ToUtf8(), "a.b/c");
    EXPECT_TRUE(Path::IsPathRooted(NewString("/x")));
    EXPECT_FALSE(Path::IsPathRooted(NewString("x")));
    EXPECT_EQ(Path::GetTempPath()->View().back(), u'/');
    // The call creates the file as well as naming it. It lies outside any FileTest folder, so the
    // test has to delete it itself.
    auto temp = Path::GetTempFileName();
    EXPECT_TRUE(File::Exists(temp));
    File::Delete(temp);
}

} // namespace
