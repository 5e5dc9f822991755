#pragma once
// One quiz as a view holds it, as the pages of either layout are made from it.

#include "quiz/QuizSheet.h"

#include <QString>
#include <optional>
#include <vector>

namespace sorivan::pages {

// One quiz as a view holds it (edits included), with the kind it was made as
// and, when known, the questions it was made from.
struct SheetSource {
    SheetSource(QString text = {}, quiz::QuizKind kind = quiz::QuizKind::Reading,
                std::vector<quiz::QuizItem> items = {}, std::optional<qint64> number = {})
        : text(std::move(text)), kind(kind), items(std::move(items)), number(number) {}

    QString text;
    quiz::QuizKind kind = quiz::QuizKind::Reading;
    std::vector<quiz::QuizItem> items;
    // The kept quiz's number, shown on the vertical sheet only.
    std::optional<qint64> number;
    // 'A'.. for one of several versions, shown beside the number; 0 for none.
    char version = 0;
};

} // namespace sorivan::pages
