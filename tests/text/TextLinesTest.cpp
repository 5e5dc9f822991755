#include "text/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using sorivan::text::splitLines;

TEST(TextLines, BreaksAndTheEmptyPlaceAfterTheLast) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    using namespace std::string_literals;
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\r\n\n", {"", "", ""}},
        {"a\rb\nc", {"a", "b", "c"}},
        // A NUL is text here; only the import ends its text there.
        {"a\0b\nc"s, {"a\0b"s, "c"}},
        // The second byte of a CP932 character is never a break.
        {"\x95\x5c\r\n\x83\x5c", {"\x95\x5c", "\x83\x5c"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string_view> cut = splitLines(c.text);
        EXPECT_EQ(std::vector<std::string>(cut.begin(), cut.end()), c.lines) << c.text;
    }
    EXPECT_EQ(splitLines(std::string_view("a\nb\nc"), 2).size(), 2u);
    EXPECT_EQ(splitLines(std::u32string_view(U"か\r\nな")).size(), 2u);
}
