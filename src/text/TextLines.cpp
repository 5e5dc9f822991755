/*
 * Splits CP932 bytes or code points into line views over the caller's text through one template
 * shared by both overloads; the views last only as long as that text.
 */
#include "text/TextLines.h"

namespace sorivan::text {

namespace {

// CR and LF never occur inside a CP932 character, so bytes cut as safely as
// code points.
template <typename Char>
std::vector<std::basic_string_view<Char>> cutLines(std::basic_string_view<Char> text,
                                                   std::size_t maxLines) {
    // The trailing zero only ends the set for find_first_of, so a NUL in the text is no break.
    static constexpr Char Breaks[] = {Char('\r'), Char('\n'), Char(0)};
    std::vector<std::basic_string_view<Char>> lines;
    std::size_t start = 0;
    // A break as the last character leaves start at the end and stops the loop, so "a\n" gives one
    // line, while "a\n\nb" gives a, an empty line and b.
    while (start < text.size() && lines.size() < maxLines) {
        const std::size_t end = text.find_first_of(Breaks, start);
        if (end == std::basic_string_view<Char>::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == Char('\r') && start < text.size() && text[start] == Char('\n'))
            ++start;
    }
    return lines;
}

} // namespace

std::vector<std::string_view> splitLines(std::string_view text, std::size_t maxLines) {
    return cutLines(text, maxLines);
}

std::vector<std::u32string_view> splitLines(std::u32string_view text, std::size_t maxLines) {
    return cutLines(text, maxLines);
}

} // namespace sorivan::text
