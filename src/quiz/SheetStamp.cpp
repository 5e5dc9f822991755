/*
 * Writes the stamp line and reads it back. stampLine lays out the number, the version and the
 * random start with fixed separators, and readStamp accepts only those shapes and rejects any
 * other line. numberStamp relies on that to find a sheet's stamp among its last lines and rewrite
 * it with the quiz's number, leaving sheets without one untouched. appendStamp adds the line
 * followed by an empty line.
 */
#include "quiz/SheetStamp.h"

#include <charconv>

namespace sorivan::quiz {

namespace {

constexpr std::string_view Edition = " \x94\xc5";        // " 版"
constexpr std::string_view Random = "\x97\x90\x90\x94 "; // "乱数 "
constexpr std::string_view Between = "  ";
constexpr std::string_view Number = "No. ";

// Reads digits up to the line's end or a space; false when there are none.
template <typename Integer> bool readDigits(std::string_view& line, Integer& value) {
    // from_chars stops at the first non-digit; a value too large for Integer fails with
    // result_out_of_range, which also gives false.
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || end == line.data())
        return false;
    line.remove_prefix(static_cast<std::size_t>(end - line.data()));
    return true;
}

} // namespace

std::string stampLine(const SheetStamp& stamp) {
    std::string line;
    if (stamp.number) {
        line += Number;
        // The number is written in decimal, and the version follows after one space, as in "No. 12
        // B".
        line += std::to_string(*stamp.number);
        if (stamp.version != 0) {
            line += ' ';
            line += stamp.version;
        }
    } else if (stamp.version != 0) {
        line += stamp.version;
        line += Edition;
    }
    if (stamp.start) {
        // Between only separates the random part from something before it, so a stamp with only a
        // start begins with Random.
        if (!line.empty())
            line += Between;
        line += Random;
        line += std::to_string(*stamp.start);
    }
    return line;
}

std::optional<SheetStamp> readStamp(std::string_view line) {
    SheetStamp stamp;
    // Each branch must use up its part exactly and leave either nothing or Between before the
    // random part; any other remainder means the line is no stamp.
    if (line.starts_with(Number)) {
        line.remove_prefix(Number.size());
        std::int64_t number = 0;
        // Rejects 0 and negatives, since from_chars takes a leading minus for a signed type.
        if (!readDigits(line, number) || number < 1)
            return std::nullopt;
        stamp.number = number;
        // The version is optional after a number and only A..Z is taken, so "No. 12 b" leaves "
        // b", which fails the check below.
        if (line.size() >= 2 && line[0] == ' ' && line[1] >= 'A' && line[1] <= 'Z') {
            stamp.version = line[1];
            line.remove_prefix(2);
        }
        if (line.starts_with(Between))
            line.remove_prefix(Between.size());
        else if (!line.empty())
            return std::nullopt;
    } else if (line.size() >= 1 + Edition.size() && line[0] >= 'A' && line[0] <= 'Z' &&
               line.substr(1, Edition.size()) == Edition) {
        stamp.version = line[0];
        line.remove_prefix(1 + Edition.size());
        if (line.starts_with(Between))
            line.remove_prefix(Between.size());
        else if (!line.empty())
            return std::nullopt;
    }
    if (line.starts_with(Random)) {
        line.remove_prefix(Random.size());
        std::uint32_t start = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), start);
        // The start must run to the line's end: "乱数 12x" fails, as does a value beyond uint32_t.
        if (error != std::errc() || end != line.data() + line.size() || line.empty())
            return std::nullopt;
        stamp.start = start;
        line = {};
    }
    // An empty line matches no branch and leaves an empty stamp, so it is rejected here.
    if (!line.empty() || stamp.empty())
        return std::nullopt;
    return stamp;
}

void appendStamp(std::vector<std::string>& lines, const SheetStamp& stamp) {
    if (stamp.empty())
        return;
    lines.push_back(stampLine(stamp));
    lines.emplace_back();
}

void numberStamp(std::vector<std::string>& lines, std::int64_t number) {
    // The stamp is the last line but the empty one after it.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        // Trailing empty lines, such as the one appendStamp adds, are stepped over.
        if (line->empty())
            continue;
        // Only the last non-empty line is tried, and version and start are kept: "B 版  乱数 7" with
        // number 12 becomes "No. 12 B  乱数 7".
        if (std::optional<SheetStamp> stamp = readStamp(*line)) {
            stamp->number = number;
            *line = stampLine(*stamp);
        }
        return;
    }
}

} // namespace sorivan::quiz
