#pragma once
// Making one quiz, the one way the window's "問題作成" and the batch mode
// share: the request checked against the table, its rows drawn, the sheet
// composed.

#include "quiz/Furigana.h"
#include "quiz/QuestionPicker.h"
#include "quiz/QuizSheet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sorivan::wordlist {
class WordTable;
}

namespace sorivan::quiz {

class RandomGenerator;

struct QuizRequest {
    std::int32_t count = 0; // questions asked for
    QuizKind kind = QuizKind::Reading;
    bool withAnswers = true;
    // Rows with an example sentence are asked in it; off, every row is
    // asked by its word alone.
    bool withSentences = true;
    // The sheet ends with the sequence's start (SheetStamp.h), for a run
    // whose start was chosen; a sheet made as always has no such line.
    bool stampStart = false;
    // Rows asked first, in this order, before the rest is drawn from the
    // pool (the words a review brings back); at most count of them are.
    std::vector<int> first = {};
    // The sentences' ruby: the list's marks by default.
    FuriganaRequest furigana = {};
    // A mixed quiz's reading questions: the first this many drawn, the rest
    // writing ones.
    int readingCount = 0;
};

struct MadeQuiz {
    PickRefusal refusal = PickRefusal::None;
    std::vector<std::string> lines; // the sheet; empty when refused
    std::vector<int> rows;          // the rows drawn, in draw order
    // What the sheet asks, so that a drawing need not read it back from
    // the text; empty when refused.
    std::vector<QuizItem> items;
    // The generator's state before the quiz's draws: a run started there
    // makes this quiz first.
    std::uint32_t start = 0;
    // 'A'.. for one of several versions (QuizVersions.h); 0 for a quiz alone.
    char version = 0;
    // Where an asked kanji still shows in a writing quiz's sentences, as
    // notes for the teacher (UTF-8): "問題 2 の答え「話」が問題 5 の例文「電話」に見えています".
    std::vector<std::string> visibleAnswers;
};

// A refusal draws nothing and leaves the generator as it was. The rows
// asked first must hold a word; the rest are drawn from the pool without
// them, so that no word is asked twice. The pool is
// the rows drawn from; by default the whole table. A pool row without a
// word is an error: any change of the table clears the pool.
MadeQuiz makeQuiz(const QuizRequest& request, const wordlist::WordTable& table,
                  RandomGenerator& random, const QuestionPool& pool = {});

// The sheet of rows drawn already, as makeQuiz composes it: the same quiz
// made again, with other ruby say.
MadeQuiz composeQuiz(const QuizRequest& request, const wordlist::WordTable& table,
                     std::vector<int> rows, std::uint32_t start);

} // namespace sorivan::quiz
