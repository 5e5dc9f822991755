// Writes each kanji's school grade and stroke count, read from KANJIDIC2
// (gzip-compressed XML), as a sorted C++ table: the program carries the few
// bytes it needs instead of parsing 15 MB of XML at run time.
//
// Usage: kanji_table KANJIDIC2.xml.gz OUTPUT.cpp

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Zero in any field means the value was missing from the XML.
struct Entry {
    unsigned long code = 0;
    int grade = 0;
    int strokes = 0;
};

// Reads the whole decompressed file in 64 KiB chunks; gzread returns a positive count, 0 at the
// end, or a negative value on error. Failing to open or read gives an empty string, which main
// reports as unreadable.
std::string readGzip(const char* path) {
    gzFile file = gzopen(path, "rb");
    if (!file)
        return {};
    std::string text;
    char buffer[1 << 16];
    int got = 0;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    const bool failed = got < 0;
    gzclose(file);
    return failed ? std::string() : text;
}

// The text of the first <tag>…</tag> inside the element, or nothing.
std::string_view firstElement(std::string_view element, std::string_view open,
                              std::string_view close) {
    // The close tag is searched for only after the open tag, and a missing open or close tag gives
    // an empty view.
    const auto start = element.find(open);
    if (start == std::string_view::npos)
        return {};
    const auto from = start + open.size();
    const auto end = element.find(close, from);
    return end == std::string_view::npos ? std::string_view() : element.substr(from, end - from);
}

// Accepts only decimal digits: "12" gives 12, while " 12", "1a" and an empty view all give 0.
int number(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kanji_table KANJIDIC2.xml.gz OUTPUT.cpp\n";
        return 2;
    }
    const std::string xml = readGzip(argv[1]);
    if (xml.empty()) {
        std::cerr << "kanji_table: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::vector<Entry> entries;
    const std::string_view all(xml);
    // Each pass takes one character block and searches for the next from that block's end, so
    // blocks never overlap; an unterminated block ends the scan.
    for (std::size_t at = all.find("<character>"); at != std::string_view::npos;) {
        const auto end = all.find("</character>", at);
        if (end == std::string_view::npos)
            break;
        const std::string_view character = all.substr(at, end - at);
        at = all.find("<character>", end);

        // The ucs code point is hex, so stoul uses base 16. A missing value becomes "0", and that
        // entry is dropped below.
        const std::string_view ucs =
            firstElement(character, "<cp_value cp_type=\"ucs\">", "</cp_value>");
        Entry entry;
        entry.code = std::stoul(std::string(ucs.empty() ? "0" : ucs), nullptr, 16);
        // The first count is the right one; a second lists a common miscount.
        entry.strokes = number(firstElement(character, "<stroke_count>", "</stroke_count>"));
        entry.grade = number(firstElement(character, "<grade>", "</grade>"));
        // An entry is kept only if it has a code point and at least a grade or a stroke count.
        if (entry.code != 0 && (entry.grade != 0 || entry.strokes != 0))
            entries.push_back(entry);
    }
    // Fewer than 2000 entries is treated as a failure, and no output file is written.
    if (entries.size() < 2000) {
        std::cerr << "kanji_table: " << argv[1] << " holds only " << entries.size()
                  << " characters\n";
        return 1;
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.code < b.code; });

    std::ofstream out(argv[2], std::ios::binary);
    out << "// Made at build time by tools/kanji_table from KANJIDIC2, the Electronic\n"
           "// Dictionary Research and Development Group's kanji dictionary, used under\n"
           "// its licence (Creative Commons Attribution-ShareAlike).\n"
           "#include \"text/KanjiTable.h\"\n\n"
           "namespace sorivan::text::detail {\n\n"
           "const KanjiRecord kanjiRecords[] = {\n";
    for (const Entry& e : entries) {
        char line[64];
        // Each row is written as {0x<code>, grade, strokes}, with the code in lowercase hex.
        std::snprintf(line, sizeof line, "    {0x%lx, %d, %d},\n", e.code, e.grade, e.strokes);
        out << line;
    }
    // The element count is written next to the array, since the array's size is not declared.
    out << "};\n\nconst std::size_t kanjiRecordCount = " << entries.size()
        << ";\n\n} // namespace sorivan::text::detail\n";
    // Closing flushes the file, so a write error shows up in the stream state checked next.
    out.close();
    if (!out) {
        std::cerr << "kanji_table: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
