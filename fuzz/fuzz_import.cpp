// Fuzz entry for the word-list import and the CP932 codec. The first byte
// picks the read size and the line limit, the rest is the file's text.

#include "text/Cp932.h"
#include "wordlist/WordListImport.h"
#include "wordlist/WordTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_import: %s\n", what);
        std::abort();
    }
}

void fuzzImport(std::string_view text, std::size_t chunk, std::size_t maxLines) {
    using namespace sorivan::wordlist;

    // Reading in small pieces keeps exactly what cutting the whole text keeps.
    std::size_t given = 0;
    const ByteReader read = [&](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, chunk, text.size() - given});
        std::copy_n(text.data() + given, n, buffer);
        given += n;
        return n;
    };
    const std::string kept = readLeadingLines(read, maxLines, chunk);
    check(kept == text.substr(0, kept.size()), "kept text is no prefix");
    check(splitLines(kept, maxLines) == splitLines(text, maxLines), "chunked lines differ");

    const auto lines = splitLines(text, WordTable::LastDataRow);
    for (std::string_view line : lines) {
        std::size_t bytes = 0;
        for (const std::string& field : splitFields(line))
            bytes += field.size();
        check(bytes <= line.size(), "fields longer than their line");
    }

    WordTable table;
    table.initialise();
    importWordListText(table, text);
    check(table.DataCount() >= 0 && table.DataCount() <= static_cast<int>(lines.size()),
          "DataCount out of range");
    check(table.cell(WordTable::NumberCol, WordTable::LastDataRow) == "1999",
          "row number overwritten");
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const auto fields = splitFields(lines[k]);
        if (!fields.empty())
            check(table.cell(WordTable::KanjiCol, static_cast<int>(k + 1)) == fields[0],
                  "kanji cell is not field 1");
    }
}

void fuzzCodec(std::string_view bytes) {
    using namespace sorivan::text;
    const std::u32string decoded = decodeCp932(bytes);
    std::string encoded;
    try {
        encoded = encodeCp932(decoded);
    } catch (const EncodeError& e) {
        check(false, e.what());
    }
    check(encoded.size() == bytes.size(), "round trip changed the length");
    check(decodeCp932(encoded) == decoded, "round trip changed the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t chunk = 1 + (data[0] & 0x0F);
    const std::size_t maxLines = (data[0] & 0x80) ? 1999 : (data[0] >> 4);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzzImport(text, chunk, maxLines);
    fuzzCodec(text);
    return 0;
}
