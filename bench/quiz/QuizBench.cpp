/*
 * Times the quiz draw over a full table of identical rows. pickAndCompose picks and composes a
 * reading sheet with answers each iteration, pickOnly times the pick alone up to LastDataRow, and
 * pickFromAPool times the pick through a pool spanning every data row. Each runs at 10 and at 1999
 * questions, with one generator per benchmark carried across iterations.
 */
#include "quiz/QuestionPicker.h"
#include "quiz/QuizSheet.h"
#include "quiz/RandomGenerator.h"
#include "wordlist/WordTable.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using sorivan::wordlist::WordTable;

// A full table: 1999 rows of a four-character word and its reading.
std::unique_ptr<WordTable> fullTable() {
    // Unlike benchTable, every row here holds the same word.
    auto table = std::make_unique<WordTable>();
    table->initialise();
    for (int row = WordTable::FirstDataRow; row <= WordTable::LastDataRow; ++row) {
        table->setCell(WordTable::KanjiCol, row, "\x8a\xbf\x8e\x9a\x8e\xab\x8f\x91"); // 漢字辞書
        table->setCell(WordTable::ReadingCol, row,
                       "\x82\xa9\x82\xf1\x82\xb6\x82\xb6\x82\xb5\x82\xe5"); // かんじじしょ
    }
    // The table is recounted after filling, so DataCount reflects the rows just set.
    table->recount();
    return table;
}

void pickAndCompose(benchmark::State& state) {
    const auto table = fullTable();
    // The question count comes from the benchmark argument, 10 or 1999.
    const auto count = static_cast<std::int32_t>(state.range(0));
    sorivan::quiz::RandomGenerator random;
    for (auto _ : state) {
        // The pick is sized by the table's DataCount, and the composing is part of what is timed.
        const auto pick = sorivan::quiz::pickQuestions(random, count, table->DataCount());
        auto sheet = sorivan::quiz::composeQuizSheet(pick.rows, sorivan::quiz::QuizKind::Reading,
                                                     true, *table);
        benchmark::DoNotOptimize(sheet);
    }
}
BENCHMARK(pickAndCompose)->Arg(10)->Arg(1999)->Unit(benchmark::kMicrosecond);

void pickOnly(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    sorivan::quiz::RandomGenerator random;
    for (auto _ : state) {
        // No table is needed; LastDataRow alone bounds the pick.
        auto pick = sorivan::quiz::pickQuestions(random, count, WordTable::LastDataRow);
        benchmark::DoNotOptimize(pick);
    }
}
BENCHMARK(pickOnly)->Arg(10)->Arg(1999)->Unit(benchmark::kMicrosecond);

// The draw over a chosen pool of every row, against the whole table above.
void pickFromAPool(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    // The pool is built once before the loop, so only the draw is timed.
    const auto pool = sorivan::quiz::QuestionPool::ofBlocks(
        {{WordTable::FirstDataRow, WordTable::LastDataRow}}, *fullTable());
    sorivan::quiz::RandomGenerator random;
    for (auto _ : state) {
        auto pick = sorivan::quiz::pickQuestions(random, count, WordTable::LastDataRow, pool);
        benchmark::DoNotOptimize(pick);
    }
}
BENCHMARK(pickFromAPool)->Arg(10)->Arg(1999)->Unit(benchmark::kMicrosecond);

} // namespace
