/*
 * Checks the path-string functions with tables of inputs and expected results; no test here
 * creates a file. A loop passes every row to the functions and streams the input into the failure
 * message, so a failing row names itself. The last two tests belong together: one fixes how a path
 * is reduced, the other how an outside name is joined to a folder.
 */
#include <gtest/gtest.h>

#include "Core/Files/PathNames.h"

namespace TARNWICK_TEST_UNIT {

TEST(PathNames, AppendPathName) {
    struct Case {
        const char *a, *b, *joined;
    };
    // One slash joins two non-empty parts, whether neither, one or both bring their own. An empty
    // part adds nothing, so "a" with "" gets no trailing slash.
    const Case cases[] = {
        {"a/", "/b", "a/b"}, {"", "b", "b"},     {"a", "", "a"},       {"a", "b", "a/b"},
        {"a/", "b", "a/b"},  {"a", "/b", "a/b"}, {"/", "x/y", "/x/y"}, {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppendPathName(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

TEST(PathNames, ExtensionsAndComponents) {
    struct Case {
        const char* path;
        const char* extension;
        const char* withoutExtension;
        const char* last;
        const char* withoutLast;
    };
    // Only a dot in the last component starts an extension, so dir.d/file has none. A bare
    // trailing dot gives an empty extension yet is still cut off: /abs/x. becomes /abs/x.
    const Case cases[] = {
        {"dir/file.txt", "txt", "dir/file", "file.txt", "dir"},
        {"dir.d/file", "", "dir.d/file", "file", "dir.d"},
        {"file", "", "file", "file", ""},
        {"a.b.c", "c", "a.b", "a.b.c", ""},
        {"/abs/x.", "", "/abs/x", "x.", "/abs"},
        {"dir/", "", "dir/", "", "dir"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPathNameExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(DeletePathNameExtension(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(GetLastPathNameComponent(c.path), c.last) << c.path;
        EXPECT_EQ(DeleteLastPathNameComponent(c.path), c.withoutLast) << c.path;
    }
    EXPECT_EQ(AppendPathNameExtension("a/b", "png"), "a/b.png");
    EXPECT_EQ(AppendPathNameExtension("a/b", ""), "a/b");
}

TEST(PathNames, NormalizePathTable) {
    struct Case {
        const char* path;
        // True drops the leading slash and any ".." left with nothing before it. False keeps the
        // root slash and, in a path without a root, an unmatched "..", so ../x stays as it is.
        bool relative;
        const char* normalized;
    };
    const Case cases[] = {
        {"/a/./b/../c", true, "a/c"},
        {"/a/./b/../c", false, "/a/c"},
        {"../x", true, "x"},
        {"../x", false, "../x"},
        // A ".." removes itself and the component before it, a kept leading ".." included.
        {"../../x", false, "x"},
        {"../../../x", false, "../x"},
        {"a/../../x", false, "../x"},
        // Nothing lies above the root.
        {"/../x", false, "/x"},
        {"a/b/", true, "a/b/"},
        {"C:\\dir\\f.txt", true, "dir/f.txt"},
        {"C:\\dir\\f.txt", false, "/dir/f.txt"},
        {"a//b///c", true, "a/b/c"},
        {"", true, ""},
        {".", true, ""},
        {"a/..", true, ""},
        {"./a/./", true, "a/"},
        {"//server/share/dir/f", false, "/dir/f"},
        {"//?/C:/dir/f", false, "/dir/f"},
        {"//?/UNC/server/share/dir/f", false, "/dir/f"},
        {"//?/vol/name/dir/f", false, "/dir/f"},
        {"//./COM1/x", false, "/x"},
        // Names from outside never climb out of the folder they are joined to.
        {"a/../../etc/passwd", true, "etc/passwd"},
        {"../../../etc/passwd", true, "etc/passwd"},
        {"/../../etc", true, "etc"},
        {"..\\..\\secret", true, "secret"},
        {"x/../..", true, ""},
        // Nothing lies above the root.
        {"/../etc", false, "/etc"},
        {"/a/../../b", false, "/b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizePath(c.path, c.relative), c.normalized)
            << "'" << c.path << "' relative " << c.relative;
}

TEST(PathNames, OutsideNamesStayInsideTheirFolder) {
    struct Case {
        const char* name;
        const char* joined;
    };
    // An absolute name lands below the folder too. When nothing is left of the name, as for "..",
    // the result is empty and not the folder itself, so a caller can tell that case from a usable
    // path.
    const Case cases[] = {
        {"level1", "/data/cache/level1"},
        {"../../etc/passwd", "/data/cache/etc/passwd"},
        {"/etc/passwd", "/data/cache/etc/passwd"},
        {"C:..\\x", "/data/cache/x"},
        {"sub/./f.bin", "/data/cache/sub/f.bin"},
        {"..", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppendPathNameInsideFolder("/data/cache", c.name), c.joined) << c.name;
}

} // namespace TARNWICK_TEST_UNIT
