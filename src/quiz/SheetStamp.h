#pragma once
// The last line of a text sheet made as one of several versions or from a
// chosen start of the random sequence: "B 版  乱数 12345", or with the kept
// quiz's number "No. 12 B  乱数 12345", so that a sheet tells which quiz and
// version it is and how to make it again. A sheet made as always has no
// such line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorivan::quiz {

struct SheetStamp {
    char version = 0;                   // 'A'..'D'; 0 for none
    std::optional<std::uint32_t> start; // the sequence's state before the quiz's draws
    std::optional<std::int64_t> number = std::nullopt; // the kept quiz's number, when given

    bool empty() const { return version == 0 && !start && !number; }
    bool operator==(const SheetStamp&) const = default;
};

// The line in CP932; empty for an empty stamp.
std::string stampLine(const SheetStamp& stamp);

// The stamp a line holds, read by its shape; nothing for any other line.
std::optional<SheetStamp> readStamp(std::string_view line);

// The sheet with its stamp appended, followed by an empty line as every part
// of a sheet is; unchanged for an empty stamp.
void appendStamp(std::vector<std::string>& lines, const SheetStamp& stamp);

// The sheet's stamp given the quiz's number; a sheet without a stamp is
// left as it is.
void numberStamp(std::vector<std::string>& lines, std::int64_t number);

} // namespace sorivan::quiz
