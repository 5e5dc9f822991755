#include "layout/SheetHeader.h"

#include "quiz/QuizInstruction.h"

#include <algorithm>
#include <string>

namespace sorivan::layout {

namespace {

using Role = typeset::PlacedGlyph::Role;

constexpr double LeastNumber = 4.0;

// Date, name and score in one column, the score at its foot with its full
// mark; all of it shrunk together on a page too short for it. A sheet that
// is not marked has no score.
double boxesShrink(const SheetLengths& l, double limit, bool score) {
    const double dateHeight = 4 * l.boxCell;
    const double nameHeight = 2 * l.number + l.inner + 8 * l.nameCell;
    const double scoreHeight = score ? 3 * l.nameCell + l.boxCell : -l.boxesGap;
    const double total = dateHeight + nameHeight + scoreHeight + 2 * l.boxesGap;
    return total > limit ? limit / total : 1.0;
}

typeset::Column boxesColumn(const SheetLengths& l, double limit, bool score, std::size_t fullMark) {
    const double label = l.number;
    const double dateHeight = 4 * l.boxCell;
    const double scoreHeight = score ? 3 * l.nameCell + l.boxCell : -l.boxesGap;
    const double f = boxesShrink(l, limit, score);
    const double width = l.boxesWidth * f;

    typeset::Column column;
    column.width = width;
    typeset::PlacedPage& p = column.items;
    const auto fixed = [&](std::u32string text, double y, double h) {
        const double size = std::min({label * f, width, h});
        p.glyphs.push_back(
            {std::move(text), {(width - size) / 2, y, size, h}, size, {}, Role::Fixed});
    };
    // 　月　日
    p.boxes.push_back({typeset::PlacedBox::Kind::Frame, {0, 0, width, dateHeight * f}});
    fixed(U"月", l.boxCell * f, l.boxCell * f);
    fixed(U"日", 3 * l.boxCell * f, l.boxCell * f);
    // 名前 and its frame
    double y = (dateHeight + l.boxesGap) * f;
    fixed(U"名", y, label * f);
    fixed(U"前", y + label * f, label * f);
    y += (2 * label + l.inner) * f;
    p.boxes.push_back({typeset::PlacedBox::Kind::Frame, {0, y, width, 8 * l.nameCell * f}});
    if (!score) {
        column.height = y + 8 * l.nameCell * f;
        return column;
    }
    const double scoreTop =
        std::max(y + (8 * l.nameCell + l.boxesGap) * f, limit - scoreHeight * f);
    p.boxes.push_back({typeset::PlacedBox::Kind::Frame, {0, scoreTop, width, scoreHeight * f}});
    if (fullMark > 0) {
        // ／20 below the room for the score, so the pupil sees what it is out of.
        std::u32string mark;
        for (const char c : std::to_string(fullMark))
            mark.push_back(static_cast<char32_t>(c));
        const double cell = l.nameCell / 2 * f;
        fixed(U"／", scoreTop + 2 * l.nameCell * f, cell);
        const double size = std::min({label * f, cell});
        const double wide =
            std::min(width, size * std::max(1.0, 0.5 * static_cast<double>(mark.size())));
        p.glyphs.push_back({std::move(mark),
                            {(width - wide) / 2, scoreTop + 2 * l.nameCell * f + cell, wide, cell},
                            std::min(size, wide),
                            {},
                            Role::Fixed});
    }
    fixed(U"点", scoreTop + 3 * l.nameCell * f, l.boxCell * f);
    column.height = scoreTop + scoreHeight * f;
    return column;
}

// The parent's seal (保護者印) beside the score: its label, then a square
// frame as deep as the score's box, at the foot of the column.
typeset::Column sealColumn(const SheetLengths& l, double limit, std::u32string_view label) {
    const double size = l.number;
    const double frame = 3 * l.nameCell + l.boxCell;
    const double total = static_cast<double>(label.size()) * size + l.inner + frame;
    const double f = total > limit ? limit / total : 1.0;
    const double width = l.boxesWidth * f;
    typeset::Column column;
    column.width = width;
    const double top = std::max(0.0, limit - total * f);
    for (std::size_t i = 0; i < label.size(); ++i) {
        const double y = top + static_cast<double>(i) * size * f;
        column.items.glyphs.push_back({std::u32string(1, label[i]),
                                       {(width - size * f) / 2, y, size * f, size * f},
                                       std::min(size * f, width),
                                       {},
                                       Role::Fixed});
    }
    const double frameTop = top + (static_cast<double>(label.size()) * size + l.inner) * f;
    column.items.boxes.push_back(
        {typeset::PlacedBox::Kind::Frame, {0, frameTop, width, frame * f}});
    column.height = frameTop + frame * f;
    return column;
}

} // namespace

std::u32string instructionFor(quiz::QuizKind kind, bool sentences, SentenceForm form,
                              bool okurigana) {
    return quiz::instructionFor(kind, sentences, form == SentenceForm::Box, okurigana);
}

namespace {

// "No. 12 A 乱数 5" down its column, upright at the date's size: "No." and
// the number each side by side in one cell (縦中横), a long number in cells
// of two digits, the version's letter and 乱数 a cell a character.
std::vector<typeset::Cell> numberCells(std::u32string_view number) {
    std::vector<typeset::Cell> cells;
    const auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    bool first = true;
    while (!number.empty()) {
        const std::size_t end = std::min(number.find(U' '), number.size());
        const std::u32string_view token = number.substr(0, end);
        number.remove_prefix(std::min(end + 1, number.size()));
        if (token.empty())
            continue;
        if (std::all_of(token.begin(), token.end(), isDigit)) {
            if (first)
                cells.push_back({1, U"No.", {}});
            // Three digits still read in one cell; more go two by two.
            for (std::size_t i = 0; i < token.size();) {
                const std::size_t n =
                    token.size() - i == 3 ? 3 : std::min<std::size_t>(2, token.size() - i);
                cells.push_back({1, std::u32string(token.substr(i, n)), {}, i > 0});
                i += n;
            }
        } else {
            for (const char32_t c : token)
                cells.push_back({1, std::u32string(1, c), {}});
        }
        first = false;
    }
    return cells;
}

// A title a little too long for its column is set smaller rather than leave
// a character or two alone beside it; a long one runs on.
double titleSize(const std::vector<typeset::Cell>& cells, const SheetLengths& l, double height) {
    double size = l.title;
    if (typeset::emsOf(cells) * size > height)
        size = std::max(height / typeset::emsOf(cells), l.title * 0.7);
    return size;
}

} // namespace

TitleTooLong::TitleTooLong(std::size_t most)
    : std::runtime_error("題名が長すぎて見出しに入りません（この用紙の縦書きでは " +
                         std::to_string(most) + " 字までです）"),
      most_(most) {}

SheetHeader SheetHeader::questions(const SheetStructure& sheet, quiz::QuizKind kind,
                                   const typeset::VerticalMetrics& metrics,
                                   std::u32string_view number, SentenceForm form, bool okurigana) {
    SheetHeader header;
    header.fullMark_ = static_cast<std::size_t>(
        std::count_if(sheet.entries.begin(), sheet.entries.end(),
                      [](const SheetEntry& e) { return e.kind == SheetEntry::Kind::Question; }));
    // A sheet with any sentence names the side line its targets carry.
    const bool sentences =
        std::any_of(sheet.entries.begin(), sheet.entries.end(), [](const SheetEntry& e) {
            return e.kind == SheetEntry::Kind::Question && e.question.sentence;
        });
    // A sheet in parts gives each its instruction in the body instead.
    const bool parts =
        std::any_of(sheet.entries.begin(), sheet.entries.end(),
                    [](const SheetEntry& e) { return e.kind == SheetEntry::Kind::Part; });
    for (const SheetEntry& e : sheet.entries) {
        switch (e.kind) {
        case SheetEntry::Kind::Question:
        case SheetEntry::Kind::Part:
            return header;
        case SheetEntry::Kind::Title:
            if (!number.empty())
                header.parts_.push_back({Part::Kind::Number, numberCells(number), Role::Fixed});
            header.parts_.push_back(
                {Part::Kind::Title, typeset::cellsOf(e.text, metrics), Role::Text});
            if (!parts)
                header.parts_.push_back(
                    {Part::Kind::Instruction,
                     typeset::cellsOf(instructionFor(kind, sentences, form, okurigana), metrics),
                     Role::Fixed});
            break;
        case SheetEntry::Kind::NameBox:
            header.parts_.push_back({Part::Kind::Boxes, {}, Role::Fixed});
            break;
        case SheetEntry::Kind::Note:
            header.parts_.push_back(
                {Part::Kind::Note, typeset::cellsOf(e.text, metrics), Role::Text});
            break;
        }
    }
    return header;
}

SheetHeader SheetHeader::practice(std::u32string_view title, std::u32string_view instruction,
                                  const typeset::VerticalMetrics& metrics) {
    SheetHeader header;
    header.parts_.push_back({Part::Kind::Title, typeset::cellsOf(title, metrics), Role::Fixed});
    header.parts_.push_back(
        {Part::Kind::Instruction, typeset::cellsOf(instruction, metrics), Role::Fixed});
    header.parts_.push_back({Part::Kind::Boxes, {}, Role::Fixed, false});
    return header;
}

SheetHeader SheetHeader::key(const typeset::VerticalMetrics& metrics, std::u32string_view number) {
    SheetHeader header;
    header.key_ = true;
    if (!number.empty())
        header.parts_.push_back({Part::Kind::Number, numberCells(number), Role::Fixed});
    header.parts_.push_back({Part::Kind::Title, typeset::cellsOf(U"解答", metrics), Role::Fixed});
    return header;
}

void SheetHeader::addSeal(std::u32string_view label) {
    seal_ = label;
}

SheetHeader SheetHeader::continuation() const {
    if (key_)
        return *this;
    SheetHeader header;
    header.fullMark_ = fullMark_;
    header.seal_ = seal_;
    for (Part part : parts_)
        if (part.kind == Part::Kind::Number || part.kind == Part::Kind::Title ||
            part.kind == Part::Kind::Boxes) {
            // Repeated by the sheet, not more of the teacher's text.
            part.role = Role::Fixed;
            header.parts_.push_back(std::move(part));
        }
    return header;
}

SheetHeader::Placed SheetHeader::place(const SheetLengths& l, const typeset::Rect& area) const {
    Placed placed;
    if (parts_.empty())
        return placed;
    placed.pages.emplace_back();
    double x = area.right();
    const auto put = [&](const typeset::Column& column, double gapAfter) {
        if (x - column.width < area.x - typeset::Rounding && x < area.right()) {
            placed.pages.emplace_back();
            x = area.right();
        }
        typeset::translate(placed.pages.back(), column.items, x - column.width, area.y);
        placed.reach = area.right() - (x - column.width);
        x -= column.width + gapAfter;
    };
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Part& part = parts_[i];
        if (part.kind == Part::Kind::Boxes) {
            const bool seal = part.score && !seal_.empty();
            put(boxesColumn(l, area.height, part.score, fullMark_), seal ? l.pieceGap : l.unitGap);
            if (seal)
                put(sealColumn(l, area.height, seal_), l.unitGap);
            continue;
        }
        if (part.kind == Part::Kind::Number) {
            // At the date's size, and never so small that a pupil cannot
            // read which version is on the desk.
            double size = l.number;
            for (const Part& boxes : parts_)
                if (boxes.kind == Part::Kind::Boxes)
                    size = l.number * boxesShrink(l, area.height, boxes.score);
            size = std::max(size, std::min(l.number, LeastNumber));
            // Wide enough for "No." and three digits side by side, each cell an em tall.
            typeset::Column column;
            column.width = 1.5 * size;
            double y = 0;
            for (const typeset::Cell& cell : part.cells) {
                typeset::addGlyph(column.items, cell, {0, y, column.width, size}, size, part.role);
                y += size;
            }
            column.height = y;
            put(column, l.pieceGap);
            continue;
        }
        const bool title = part.kind == Part::Kind::Title;
        // The instruction stands close beside its title.
        const bool titled = i + 1 < parts_.size() && parts_[i + 1].kind == Part::Kind::Instruction;
        const double size = title ? titleSize(part.cells, l, area.height) : l.note;
        // The instruction breaks between its phrases, never inside a word.
        const std::vector<typeset::Column> columns =
            part.kind == Part::Kind::Instruction
                ? typeset::phraseColumns(part.cells, size, area.height, part.role)
                : typeset::textColumns(part.cells, size, area.height, part.role);
        for (std::size_t c = 0; c < columns.size(); ++c)
            put(columns[c], c + 1 < columns.size() || titled ? l.pieceGap : l.unitGap);
    }
    return placed;
}

void SheetHeader::checkTitle(const SheetLengths& l, const typeset::Rect& area) const {
    for (const Part& part : parts_) {
        if (part.kind != Part::Kind::Title)
            continue;
        const std::vector<typeset::Column> columns = typeset::textColumns(
            part.cells, titleSize(part.cells, l, area.height), area.height, part.role);
        if (columns.size() <= MostTitleColumns)
            continue;
        std::size_t most = 0;
        for (std::size_t c = 0; c < MostTitleColumns; ++c)
            for (const typeset::PlacedGlyph& glyph : columns[c].items.glyphs)
                most += glyph.text.size();
        throw TitleTooLong(most);
    }
}

} // namespace sorivan::layout
