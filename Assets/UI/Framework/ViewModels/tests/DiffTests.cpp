/*
 * Checks the edit finder, which takes a source list, a dest list and a limit k and gives the
 * operations that turn one into the other, or an absent sequence. Small fixed cases compare the
 * script as text. The random and long tests play it back with Apply, and the random one also
 * compares its length with a separately computed distance. Positions refer to the list as changed
 * by the operations before, so a script is valid only when applied in order.
 */
#include "UI/Framework/ViewModels/EditPrescriptionFinding/WagnerFischer.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::EditPrescriptionFinding {
namespace TARNWICK_TEST_UNIT {

using IntList = System::Collections::Generic::List<std::int32_t>;

// Uses the character codes as items: "AC" becomes 65, 67.
ferrox::Ref<IntList> ListOf(const std::string& items) {
    ferrox::Ref<IntList> list = IntList::New();
    for (char c : items)
        list->Add(c);
    return list;
}

ferrox::Ref<IntList> ListOf(const std::vector<int>& items) {
    ferrox::Ref<IntList> list = IntList::New();
    for (int c : items)
        list->Add(c);
    return list;
}

WagnerFischer<std::int32_t> Finder() {
    return WagnerFischer<std::int32_t>(System::Func<bool, std::int32_t, std::int32_t>::Static(
        [](std::int32_t a, std::int32_t b) { return a == b; }));
}

// Keeps two results apart that are easily confused: "absent" means no script was given, while an
// empty text is a script without operations, for lists that are already equal.
std::string Text(const EditSequence& ops) {
    if (!ops)
        return "absent";
    std::string text;
    for (const EditOperation& op : *ops)
        text += (text.empty() ? "" : ", ") + op.ToString();
    return text;
}

TEST(EditOperationTest, TextForm) {
    // The text gives the type, the source index and the dest index. A Remove takes nothing from
    // dest, and its dest index can be -1.
    EXPECT_EQ(EditOperation(OperationType::Insert, 2, 3).ToString(), "Insert 2 3");
    EXPECT_EQ(EditOperation(OperationType::Remove, 0, -1).ToString(), "Remove 0 -1");
    const EditOperation op(OperationType::Replace, 4, 5);
    EXPECT_EQ(op.get_Type(), OperationType::Replace);
    EXPECT_EQ(op.get_SourceIndex(), 4);
    EXPECT_EQ(op.get_DestIndex(), 5);
    EXPECT_EQ(op.ToString(), "Replace 4 5");
}

// ABC -> BCD shows how indexes move: "Remove 0" leaves BC, and "Insert 2 2" then puts dest item 2,
// D, at position 2 of BC. Counted in the untouched source, that place would be 3.
TEST(WagnerFischerTest, ExamplesGiveTheExpectedScripts) {
    struct Case {
        const char* source;
        const char* dest;
        int k;
        const char* expected;
    } cases[] = {
        {"ABC", "AC", 10, "Remove 1 0"},
        {"AC", "ABC", 10, "Insert 1 1"},
        {"AB", "AX", 10, "Replace 1 1"},
        {"ABC", "BCD", 10, "Remove 0 -1, Insert 2 2"},
        {"", "ABCDE", 10, "Insert 0 0, Insert 1 1, Insert 2 2, Insert 3 3, Insert 4 4"},
        {"ABCDE", "", 10, "Remove 0 -1, Remove 0 -1, Remove 0 -1, Remove 0 -1, Remove 0 -1"},
        {"ABC", "XYZ", 10, "Replace 0 0, Replace 1 1, Replace 2 2"},
        {"AB", "BA", 10, "Replace 0 0, Replace 1 1"},
        {"A", "AA", 10, "Insert 1 1"},
        {"XA", "A", 10, "Remove 0 -1"},
        {"ABC", "ABC", 10, ""},
        {"", "", 0, ""},
        {"ABC", "ABCDEFGHIJKLMNO", 10, "absent"},
        {"AB", "BA", 1, "Replace 0 0, Replace 1 1"},
        {"ABCD", "WXYZ", 2, "absent"},
        {"AB", "ABC", -1, "absent"},
    };
    for (const Case& c : cases) {
        auto finder = Finder();
        // The limit isn't an exact cut. AB -> BA needs two operations and is still answered with k
        // 1, whereas ABCD -> WXYZ with k 2 is absent. A present script therefore doesn't prove
        // that the distance is within k.
        EXPECT_EQ(Text(finder.FindEditSequence(ListOf(c.source).Get(), ListOf(c.dest).Get(), c.k)),
                  c.expected)
            << c.source << " -> " << c.dest << " k " << c.k;
    }
}

TEST(WagnerFischerTest, LengthsTooFarApartAreAbsentWithoutAnyComparison) {
    static int comparisons;
    // The counter is static because the lambda captures nothing, so it is set to zero here in case
    // the test runs again.
    comparisons = 0;
    WagnerFischer<std::int32_t> finder(
        System::Func<bool, std::int32_t, std::int32_t>::Static([](std::int32_t a, std::int32_t b) {
            ++comparisons;
            return a == b;
        }));
    // The lengths 3 and 15 differ by 12, so at least 12 inserts are needed and a limit of 10 can
    // be ruled out from the counts alone.
    EXPECT_FALSE(finder.FindEditSequence(ListOf("ABC").Get(), ListOf("ABCDEFGHIJKLMNO").Get(), 10));
    EXPECT_EQ(comparisons, 0);
}

TEST(WagnerFischerTest, ErrorsAreScriptErrors) {
    auto finder = Finder();
    auto list = ListOf("A");
    EXPECT_THROW(finder.FindEditSequence(nullptr, list.Get(), 10), ferrox::ScriptException);
    EXPECT_THROW(finder.FindEditSequence(list.Get(), nullptr, 10), ferrox::ScriptException);
    std::vector<int> big(32768, 1);
    auto large = ListOf(big);
    try {
        // Both arguments are the same object, so being equal doesn't excuse a list from the size
        // limit.
        finder.FindEditSequence(large.Get(), large.Get(), 10);
        FAIL() << "no error";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_NE(ferrox::corlib::ObjectToUtf8(e.Get()->get_Message().Get())
                      .find("Collections are too large. Must not exceed Int16.Max"),
                  std::string::npos);
    }
    // Lengths too far apart are absent whatever their size.
    EXPECT_FALSE(finder.FindEditSequence(large.Get(), ListOf("A").Get(), 10));
    // 32,767 items is still allowed.
    big.resize(32767);
    auto largest = ListOf(big);
    EXPECT_EQ(Text(finder.FindEditSequence(largest.Get(), largest.Get(), 10)), "");
}

// The edit distance with unit costs over the full matrix.
int Distance(const std::vector<int>& s, const std::vector<int>& d) {
    // Rows stand for dest and columns for source. Row 0 costs one removal per source item and
    // column 0 one insert per dest item. No limit k is applied, which makes this usable as an
    // independent check; AB -> BA gives 2.
    std::vector<std::vector<int>> m(d.size() + 1, std::vector<int>(s.size() + 1));
    for (std::size_t r = 0; r <= d.size(); ++r)
        for (std::size_t c = 0; c <= s.size(); ++c)
            m[r][c] = r == 0   ? static_cast<int>(c)
                      : c == 0 ? static_cast<int>(r)
                               : std::min({m[r - 1][c - 1] + (d[r - 1] == s[c - 1] ? 0 : 1),
                                           m[r - 1][c] + 1, m[r][c - 1] + 1});
    return m[d.size()][s.size()];
}

// Edits its own copy in script order, reading SourceIndex as a position in the copy as it stands
// then and DestIndex as a position in the unchanged dest.
std::vector<int> Apply(std::vector<int> work, const std::vector<int>& dest,
                       const std::vector<EditOperation>& ops) {
    for (const EditOperation& op : ops) {
        switch (op.Type) {
        case OperationType::Insert:
            // An insert position equal to the current size appends. dest.at throws for an index
            // out of range, including the -1 that a Remove can carry.
            work.insert(work.begin() + op.SourceIndex, dest.at(op.DestIndex));
            break;
        case OperationType::Remove:
            work.erase(work.begin() + op.SourceIndex);
            break;
        case OperationType::Replace:
            work.at(op.SourceIndex) = dest.at(op.DestIndex);
            break;
        }
    }
    return work;
}

TEST(WagnerFischerTest, RandomListsGiveAShortestScriptWhenWithinTheLimit) {
    // A fixed seed gives the same lists in each run, so a reported round can be repeated.
    std::mt19937 random(70);
    auto finder = Finder();
    for (int round = 0; round < 3000; ++round) {
        // With only two to four different items there are many equal ones, and so many competing
        // shortest scripts.
        const int alphabet = 2 + static_cast<int>(random() % 3);
        auto make = [&] {
            std::vector<int> items(random() % 61);
            for (int& item : items)
                item = static_cast<int>(random() % alphabet);
            return items;
        };
        // Often a small edit of the source, so that distances within the limit are common.
        std::vector<int> source = make();
        std::vector<int> dest = source;
        if (round % 2 == 0) {
            const int edits = static_cast<int>(random() % 8);
            for (int e = 0; e < edits; ++e) {
                const int kind = static_cast<int>(random() % 3);
                // An empty dest can only grow: the other two branches take a remainder by its
                // size, which would be zero.
                if (kind == 0 || dest.empty())
                    dest.insert(dest.begin() + static_cast<long>(random() % (dest.size() + 1)),
                                static_cast<int>(random() % alphabet));
                else if (kind == 1)
                    dest.erase(dest.begin() + static_cast<long>(random() % dest.size()));
                else
                    dest[random() % dest.size()] = static_cast<int>(random() % alphabet);
            }
        } else {
            dest = make();
        }
        const int k = static_cast<int>(random() % 21);
        const int distance = Distance(source, dest);
        EditSequence ops = finder.FindEditSequence(ListOf(source).Get(), ListOf(dest).Get(), k);
        // Within the limit a script is required and must be a shortest one. Beyond it the finder
        // may answer or not, but any script it gives still has to work.
        if (distance <= k) {
            ASSERT_TRUE(ops) << "round " << round;
            EXPECT_EQ(static_cast<int>(ops->size()), distance) << "round " << round;
        }
        if (ops) {
            EXPECT_EQ(Apply(source, dest, *ops), dest) << "round " << round;
            // Equal neighbours are allowed, since several removals at the front all carry position
            // 0.
            for (std::size_t i = 1; i < ops->size(); ++i) // ascending positions
                EXPECT_LE((*ops)[i - 1].SourceIndex, (*ops)[i].SourceIndex) << "round " << round;
        }
    }
}

TEST(WagnerFischerTest, LongListsStayWithinTheBandsMemory) {
    const int n = 30000, k = 100;
    std::mt19937 random(7);
    std::vector<int> source(n);
    for (int& item : source)
        item = static_cast<int>(random());
    std::vector<int> dest = source;
    for (int e = 0; e < 40; ++e)
        dest[random() % dest.size()] = -1 - e;
    dest.erase(dest.begin() + 100, dest.begin() + 130);
    dest.insert(dest.begin() + 20000, 25, 5);
    // For n 30000 and k 100 the bound is 2 * 201 * 30000 = 12,060,000 bytes. A full matrix would
    // have about 900 million cells.
    EXPECT_LE(EditMatrixBytes(n, static_cast<int>(dest.size()), k),
              2u * (2 * k + 1) * static_cast<std::size_t>(n));
    auto finder = Finder();
    EditSequence ops = finder.FindEditSequence(ListOf(source).Get(), ListOf(dest).Get(), k);
    ASSERT_TRUE(ops);
    // At most 40 replacements, 30 removals and 25 inserts make 95, which is below k, so a script
    // has to be found.
    EXPECT_LE(ops->size(), 95u);
    EXPECT_EQ(Apply(source, dest, *ops), dest);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::EditPrescriptionFinding
