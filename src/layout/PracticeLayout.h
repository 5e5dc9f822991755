#pragma once
// The stroke-order practice sheet (漢字練習) as geometry: each kanji of the
// words in a row of its own, the model large in the stroke-order face with
// its stroke count, the word and its reading beside it, then squares, the
// first few with the kanji in grey to trace. Rows run down the page in
// columns right to left (縦) or across it top to bottom (横).

#include "layout/PageGeometry.h"
#include "typeset/PlacedSheet.h"
#include "typeset/VerticalMetrics.h"

#include <string>
#include <vector>

namespace sorivan::layout {

enum class PracticeDirection {
    Vertical,   // rows as columns, right to left, as school notebooks
    Horizontal, // rows across, top to bottom
};

struct PracticeChoice {
    PracticeDirection direction = PracticeDirection::Vertical;
    int traced = 3; // squares with the kanji in grey to trace
    int grey = 20;  // the traced kanji's ink, per cent of black

    static constexpr int MostTraced = 10;
    static constexpr int LeastGrey = 5;
    static constexpr int MostGrey = 60;

    bool operator==(const PracticeChoice&) const = default;
};

struct PracticeWord {
    std::u32string word; // as written, okurigana and all
    std::u32string reading;
};

// A kanji to practise, once a sheet however often the words repeat it.
struct PracticeKanji {
    char32_t kanji = 0;
    int strokes = 0;      // 0 when the dictionary gives none
    std::size_t word = 0; // the first word that holds it
};

// The kanji of the words in the order they come, each once; kana,
// okurigana and 々 are shown with their word but not practised.
std::vector<PracticeKanji> kanjiToPractise(const std::vector<PracticeWord>& words);

struct PracticePage {
    // The header, frames, squares, words and readings, in the sheet's face.
    typeset::PlacedPage page;
    // The models, in the stroke-order face.
    std::vector<typeset::PlacedGlyph> models;
    // The kanji to trace, in the sheet's face, in grey.
    std::vector<typeset::PlacedGlyph> traced;
    // Where the header and each row stand, for whoever checks the fit.
    typeset::Rect header;
    std::vector<typeset::Rect> rows;
};

struct PracticeSheet {
    std::vector<PracticePage> pages; // at least one
    double square = 0;               // a square's side
    double model = 0;                // the model's em
    std::size_t perPage = 0;         // rows a page holds
    std::size_t squaresPerRow = 0;   // traced and empty
};

// The stroke-order face's numbers can be read from 100 pt up.
inline constexpr double LeastModel = 100 * 25.4 / 72;
inline constexpr double LeastSquare = 10;
inline constexpr double LargestSquare = 20;

// Everything lies inside the printable area, a pen margin in from its edges;
// the squares are the largest at which the kanji take the fewest pages,
// each row with room to write the kanji at least twice after tracing it.
// The title is 漢字練習 unless one is given; with the rows as columns, a
// title longer than the header holds throws TitleTooLong.
PracticeSheet layOutPractice(const std::vector<PracticeWord>& words, const PracticeChoice& choice,
                             const PageGeometry& page, const typeset::VerticalMetrics& metrics,
                             std::u32string_view title = {});

} // namespace sorivan::layout
