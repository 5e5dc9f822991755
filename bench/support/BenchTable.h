/*
 * Fills a word table from FirstDataRow to lastRow with two-word compounds built from eight words
 * and their readings, CP932-encoded, then recounts it. The benchmarks draw quizzes from it, and
 * its rows differ from one another.
 */
#pragma once
// The word table the benchmarks draw from: words that differ from row to
// row, as a real list's do.

#include "files/QtCp932.h"
#include "wordlist/WordTable.h"

#include <QString>
#include <memory>
#include <vector>

namespace sorivan::bench {

inline std::unique_ptr<wordlist::WordTable>
benchTable(int lastRow = wordlist::WordTable::LastDataRow) {
    using wordlist::WordTable;
    const std::vector<QString> kanji = {u"漢字"_qs, u"学校"_qs, u"図書館"_qs, u"宿題"_qs,
                                        u"練習"_qs, u"勉強"_qs, u"音楽"_qs,   u"天気"_qs};
    const std::vector<QString> kana = {u"かんじ"_qs,     u"がっこう"_qs,   u"としょかん"_qs,
                                       u"しゅくだい"_qs, u"れんしゅう"_qs, u"べんきょう"_qs,
                                       u"おんがく"_qs,   u"てんき"_qs};
    auto table = std::make_unique<WordTable>();
    table->initialise();
    for (int row = WordTable::FirstDataRow; row <= lastRow; ++row) {
        // i cycles with the row and j changes every eight rows, so the pattern repeats every 64
        // rows: row 10 gives i = 2 and j = 1, which is 図書館 followed by 学校.
        const auto i = static_cast<std::size_t>(row) % kanji.size();
        const auto j = static_cast<std::size_t>(row / 8) % kanji.size();
        table->setCell(WordTable::KanjiCol, row, files::toCp932(kanji[i] + kanji[j]));
        table->setCell(WordTable::ReadingCol, row, files::toCp932(kana[i] + kana[j]));
    }
    // Recounting after filling makes the table's count match the rows set.
    table->recount();
    return table;
}

} // namespace sorivan::bench
