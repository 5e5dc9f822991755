#pragma once
// Cutting text into lines: CR, LF or the pair CR LF end a line, and a break
// at the very end adds no further line. Shared by the import and printing.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sorivan::text {

// At most maxLines lines. A NUL is an ordinary character here.
std::vector<std::string_view> splitLines(std::string_view text, std::size_t maxLines = SIZE_MAX);
// The same over code points.
std::vector<std::u32string_view> splitLines(std::u32string_view text,
                                            std::size_t maxLines = SIZE_MAX);

} // namespace sorivan::text
