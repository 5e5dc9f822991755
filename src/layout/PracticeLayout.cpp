#include "layout/PracticeLayout.h"

#include "layout/SheetHeader.h"
#include "layout/SheetLengths.h"
#include "layout/SheetStructure.h"
#include "text/SchoolGrade.h"
#include "typeset/ColumnCells.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace sorivan::layout {

namespace {

using Role = typeset::PlacedGlyph::Role;

constexpr double ModelPad = 0.4;   // between the model's em and its frame
constexpr double InnerGap = 2.0;   // between the model, its word and the squares
constexpr double RowGap = 3.0;     // between rows side by side
constexpr double SegmentGap = 6.0; // between rows that share a line
constexpr double SquareStep = 0.1; // the squares the fit tries, from the largest down
// The word beside the model wraps past one of these, the longest that
// leaves the squares room enough; its reading never wraps, since kana of one
// kanji parted from the rest (うんど / うかい) misread it.
constexpr double InfoEms[] = {6, 4, 3};
constexpr int LeastEmpty = 2;      // squares to write in alone, at the least
constexpr int EnoughEmpty = 3;     // more than this are worth no smaller squares
constexpr double TracedSize = 0.8; // of the square

const std::u32string OwnTitle = U"漢字練習";
const std::u32string Instruction = U"書き順を見て、うすい字をなぞってから書きましょう。";

typeset::Rect usable(const typeset::Rect& printable) {
    constexpr double m = SheetLengths::PenMargin;
    return {printable.x + m, printable.y + m, printable.width - 2 * m, printable.height - 2 * m};
}

std::u32string withoutSpaces(std::u32string_view text) {
    std::u32string kept;
    for (const char32_t c : typeset::fullWidthKana(text))
        if (!isSheetSpace(c))
            kept.push_back(c);
    return kept;
}

// A row's axes: u along the row, v across it. Across the page a row runs
// from its left edge, down the page from its top with v from its right edge.
struct Axes {
    bool vertical = false;
    double x = 0; // the row's left edge across, its right edge down
    double y = 0;

    typeset::Rect rect(double u, double v, double du, double dv) const {
        if (!vertical)
            return {x + u, y + v, du, dv};
        return {x - v - dv, y + u, dv, du};
    }
};

// The lines beside a model: its stroke count, the word, the reading (last,
// whole).
std::vector<std::u32string> infoLines(const PracticeKanji& kanji,
                                      const std::vector<PracticeWord>& words) {
    std::vector<std::u32string> lines;
    if (kanji.strokes > 0) {
        std::u32string count;
        for (const char c : std::to_string(kanji.strokes))
            count.push_back(static_cast<char32_t>(c));
        lines.push_back(count + U"画");
    }
    const PracticeWord& word = words[kanji.word];
    lines.push_back(withoutSpaces(word.word));
    if (std::u32string reading = withoutSpaces(word.reading); !reading.empty())
        lines.push_back(std::move(reading));
    return lines;
}

// A line's characters with their lengths along the row, in ems: across the
// page a Latin character takes half a cell; down it, each cell as set there.
std::vector<std::pair<typeset::Cell, double>> unitsOf(const std::u32string& line, bool vertical,
                                                      const typeset::VerticalMetrics& metrics) {
    std::vector<std::pair<typeset::Cell, double>> units;
    if (vertical) {
        for (typeset::Cell& cell : typeset::cellsOf(line, metrics)) {
            const double ems = cell.ems;
            units.emplace_back(std::move(cell), ems);
        }
        return units;
    }
    for (const char32_t c : line)
        units.emplace_back(typeset::Cell{1, std::u32string(1, c), {}}, c < 0x80 ? 0.5 : 1.0);
    return units;
}

double emsOfLine(const std::u32string& line, bool vertical,
                 const typeset::VerticalMetrics& metrics) {
    double ems = 0;
    for (const auto& unit : unitsOf(line, vertical, metrics))
        ems += unit.second;
    return ems;
}

// How many lines a line takes, wrapped within `room` at size f.
std::size_t wrappedCount(const std::vector<std::pair<typeset::Cell, double>>& units, double f,
                         double room) {
    std::size_t count = 1;
    double u = 0;
    for (const auto& unit : units) {
        if (u > 0 && u + unit.second * f > room + typeset::Rounding) {
            ++count;
            u = 0;
        }
        u += unit.second * f;
    }
    return count;
}

// The length a line wraps within: its parts made about even, in as many
// lines as `length` needs, so that no kana is left alone at the end.
double evenLength(const std::vector<std::pair<typeset::Cell, double>>& units, double f,
                  double length) {
    const std::size_t lines = wrappedCount(units, f, length);
    if (lines == 1)
        return length;
    double total = 0;
    for (const auto& unit : units)
        total += unit.second * f;
    double room = total / static_cast<double>(lines);
    while (room < length && wrappedCount(units, f, room) > lines)
        room += 0.5 * f;
    return std::min(room, length);
}

// The lines set in size within `length` along the row, wrapped, each
// `size` across; lines past `depth` across are left out.
void placeInfo(typeset::PlacedPage& page, const Axes& axes, double u0, double length, double depth,
               const std::vector<std::u32string>& lines, bool reading, bool vertical,
               const typeset::VerticalMetrics& metrics, double size) {
    std::vector<std::vector<std::pair<typeset::Cell, double>>> units;
    for (const std::u32string& line : lines)
        units.push_back(unitsOf(line, vertical, metrics));
    // Shrunk, down to the legible least, until every line fits, the reading
    // in one piece.
    const auto lineEms = [](const std::vector<std::pair<typeset::Cell, double>>& line) {
        double ems = 0;
        for (const auto& unit : line)
            ems += unit.second;
        return ems;
    };
    const std::size_t whole = reading ? units.size() - 1 : units.size();
    const auto subLines = [&](double f) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < units.size(); ++i)
            count += i == whole ? 1 : wrappedCount(units[i], f, length);
        return count;
    };
    double f = size;
    while (f * 0.9 >= SheetLengths::Legible &&
           static_cast<double>(subLines(f)) * f * 1.2 - 0.2 * f > depth)
        f *= 0.9;
    const double pitch = f * 1.2;
    double v = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto& line = units[i];
        // The reading set smaller where it would not fit whole.
        const double g = i == whole ? std::min(f, length / std::max(lineEms(line), 1.0)) : f;
        const double room = i == whole ? length : evenLength(line, f, length);
        double u = 0;
        for (const auto& [cell, ems] : line) {
            const double du = ems * g;
            if (u > 0 && u + du > room + typeset::Rounding) {
                v += pitch;
                u = 0;
            }
            if (v + f > depth + typeset::Rounding)
                return;
            if (!cell.text.empty())
                page.glyphs.push_back(
                    {cell.text, axes.rect(u0 + u, v, du, g), g, cell.form, Role::Text});
            u += du;
        }
        v += pitch;
    }
}

// Characters across from (x, y), each in a cell of its own, a Latin one in half.
double placeAcross(typeset::PlacedPage& page, std::u32string_view text, double x, double y,
                   double size, Role role) {
    for (const char32_t c : text) {
        const double w = c < 0x80 ? size / 2 : size;
        if (!isSheetSpace(c))
            page.glyphs.push_back({std::u32string(1, c), {x, y, w, size}, size, {}, role});
        x += w;
    }
    return x;
}

double lengthAcross(std::u32string_view text) {
    double ems = 0;
    for (const char32_t c : text)
        ems += c < 0x80 ? 0.5 : 1.0;
    return ems;
}

// The header across the top: the title with the instruction under it at the
// left, the date and the name at the right.
typeset::PlacedPage headerAcross(const SheetLengths& l, const typeset::Rect& area,
                                 std::u32string_view title, double& height) {
    typeset::PlacedPage p;
    const double boxHeight = l.title;
    const double nameWidth = 8 * l.nameCell;
    const double dateWidth = 4 * l.boxCell;
    const double label = l.number;
    const double boxes = dateWidth + l.boxesGap + 2 * label + l.inner + nameWidth;
    // 　月　日　名前［　　　］
    double x = area.right() - nameWidth;
    p.boxes.push_back({typeset::PlacedBox::Kind::Frame, {x, area.y, nameWidth, boxHeight}});
    x -= l.inner + 2 * label;
    const double labelY = area.y + (boxHeight - label) / 2;
    placeAcross(p, U"名前", x, labelY, label, Role::Fixed);
    x -= l.boxesGap + dateWidth;
    p.boxes.push_back({typeset::PlacedBox::Kind::Frame, {x, area.y, dateWidth, boxHeight}});
    p.glyphs.push_back({U"月", {x + l.boxCell, labelY, l.boxCell, label}, label, {}, Role::Fixed});
    p.glyphs.push_back(
        {U"日", {x + 3 * l.boxCell, labelY, l.boxCell, label}, label, {}, Role::Fixed});

    const double titleRoom = area.width - boxes - l.unitGap;
    // A long title is set smaller, down to the legible least, and cut there.
    const double size =
        std::max(SheetLengths::Legible, std::min(l.title, titleRoom / lengthAcross(title)));
    std::u32string shown;
    for (double ems = 0; const char32_t c : title) {
        ems += c < 0x80 ? 0.5 : 1.0;
        if (ems * size > titleRoom + typeset::Rounding)
            break;
        shown.push_back(c);
    }
    placeAcross(p, shown, area.x, area.y + (boxHeight - size) / 2, size, Role::Fixed);
    const double note = std::min(l.note, area.width / lengthAcross(Instruction));
    const double noteY = area.y + boxHeight + l.inner;
    placeAcross(p, Instruction, area.x, noteY, note, Role::Fixed);
    height = boxHeight + l.inner + note;
    return p;
}

struct Fit {
    bool valid = false;
    std::size_t pages = 0;
    int enough = 0; // squares, up to enough of them
    double square = 0;
    int lines = 0;    // of squares across a row
    int segments = 0; // rows sharing a line
    int columns = 0;  // squares along a line
    double thickness = 0;
    double info = 0;      // the word's length along the row
    bool infoFits = true; // its lines, wrapped, within the row's thickness
    double infoSize = 0;
    double length = 0; // a row's
    std::size_t across = 0;

    // The fewest pages, then squares enough to write in, then the largest
    // squares, then the smaller model and the longer rows.
    bool betterThan(const Fit& o) const {
        return std::make_tuple(valid && infoFits, -static_cast<double>(pages), enough, square,
                               -lines, -segments, info) >
               std::make_tuple(o.valid && o.infoFits, -static_cast<double>(o.pages), o.enough,
                               o.square, -o.lines, -o.segments, o.info);
    }
};

// The most lines any kanji's words take beside its model, wrapped at `ems`.
std::size_t wrappedLines(const std::vector<std::vector<double>>& lineEms, double ems) {
    std::size_t most = 0;
    for (const std::vector<double>& lines : lineEms) {
        std::size_t n = 0;
        for (const double e : lines)
            n += static_cast<std::size_t>(std::max(1.0, std::ceil(e / ems - typeset::Rounding)));
        most = std::max(most, n);
    }
    return most;
}

Fit fitRows(std::size_t count, double along, double across,
            const std::vector<std::vector<double>>& lineEms, double readingEms, int traced) {
    double infoEms = 0;
    for (const std::vector<double>& lines : lineEms)
        for (const double e : lines)
            infoEms = std::max(infoEms, e);
    // Each wrap's length and the lines it makes, worked out once.
    struct Wrap {
        double ems = 0;
        std::size_t lines = 0;
    };
    std::vector<Wrap> wraps;
    for (const double wrap : InfoEms) {
        const double ems = std::min(infoEms, std::max(wrap, readingEms));
        wraps.push_back({ems, ems > 0 ? wrappedLines(lineEms, ems) : 0});
    }
    Fit best;
    bool found = false;
    const int steps = static_cast<int>(std::lround((LargestSquare - LeastSquare) / SquareStep));
    for (int lines = 2; lines <= 4; ++lines) {
        for (int i = 0; i <= steps; ++i) {
            const double s = LargestSquare - i * SquareStep;
            const double t = lines * s;
            if (t - 2 * ModelPad < LeastModel - typeset::Rounding || t > across + typeset::Rounding)
                continue;
            const auto rows = static_cast<std::size_t>(
                std::floor((across + RowGap) / (t + RowGap) + typeset::Rounding));
            const double f = std::clamp(t / 8, SheetLengths::Legible, 6.0);
            for (const Wrap& wrap : wraps) {
                // Each kanji its row to the line's end, as many squares as it holds.
                const int segments = 1;
                const double info = wrap.ems > 0 ? f * wrap.ems : 0;
                const bool infoFits =
                    wrap.ems <= 0 || static_cast<double>(wrap.lines) * f * 1.2 - 0.2 * f <= t;
                const double length = (along - (segments - 1) * SegmentGap) / segments;
                const double room = length - t - InnerGap - (info > 0 ? info + InnerGap : 0);
                const int columns = static_cast<int>(std::floor(room / s + typeset::Rounding));
                if (columns < 1 || rows < 1)
                    continue;
                const std::size_t per = rows * static_cast<std::size_t>(segments);
                Fit fit;
                const int squares = lines * columns;
                fit.valid = squares >= traced + LeastEmpty;
                fit.pages = count == 0 ? 1 : (count + per - 1) / per;
                fit.enough = std::min(squares, traced + EnoughEmpty);
                fit.square = s;
                fit.lines = lines;
                fit.segments = segments;
                fit.columns = columns;
                fit.thickness = t;
                fit.info = info;
                fit.infoFits = infoFits;
                fit.infoSize = f;
                fit.length = length;
                fit.across = rows;
                if (!found || fit.betterThan(best)) {
                    best = fit;
                    found = true;
                }
            }
        }
    }
    return best;
}

} // namespace

std::vector<PracticeKanji> kanjiToPractise(const std::vector<PracticeWord>& words) {
    std::vector<PracticeKanji> kanji;
    std::set<char32_t> seen;
    for (std::size_t w = 0; w < words.size(); ++w)
        for (const char32_t c : words[w].word)
            if (text::isKanji(c) && seen.insert(c).second)
                kanji.push_back({c, text::strokeCount(c), w});
    return kanji;
}

PracticeSheet layOutPractice(const std::vector<PracticeWord>& words, const PracticeChoice& choice,
                             const PageGeometry& page, const typeset::VerticalMetrics& metrics,
                             std::u32string_view givenTitle) {
    const std::u32string title = givenTitle.empty() ? OwnTitle : std::u32string(givenTitle);
    const bool vertical = choice.direction == PracticeDirection::Vertical;
    const typeset::Rect area = usable(page.printable);
    const SheetLengths l(1.0);

    // The header, the same on every page, and the body beside or below it.
    PracticePage top;
    typeset::Rect body = area;
    // Closer than a quiz's: the rows need the room more than the header.
    const double gap = l.unitGap;
    if (vertical) {
        const SheetHeader header = SheetHeader::practice(title, Instruction, metrics);
        header.checkTitle(l, area);
        const SheetHeader::Placed placed = header.place(l, area);
        if (!placed.pages.empty())
            top.page = placed.pages.front();
        top.header = {area.right() - placed.reach, area.y, placed.reach, area.height};
        body.width = area.width - placed.reach - gap;
        const double rule = area.right() - placed.reach - gap / 2;
        top.page.lines.push_back({rule, area.y, rule, area.bottom()});
    } else {
        double height = 0;
        top.page = headerAcross(l, area, title, height);
        top.header = {area.x, area.y, area.width, height};
        body.y = area.y + height + gap;
        body.height = area.bottom() - body.y;
        const double rule = area.y + height + gap / 2;
        top.page.lines.push_back({area.x, rule, area.right(), rule});
    }
    const double along = vertical ? body.height : body.width;
    const double across = vertical ? body.width : body.height;

    const std::vector<PracticeKanji> kanji = kanjiToPractise(words);
    std::vector<std::vector<std::u32string>> info;
    std::vector<std::vector<double>> infoEms;
    std::vector<bool> hasReading;
    double readingEms = 0;
    for (const PracticeKanji& k : kanji) {
        info.push_back(infoLines(k, words));
        infoEms.emplace_back();
        for (const std::u32string& line : info.back())
            infoEms.back().push_back(emsOfLine(line, vertical, metrics));
        hasReading.push_back(!withoutSpaces(words[k.word].reading).empty());
        if (hasReading.back())
            readingEms = std::max(readingEms, infoEms.back().back());
    }
    const int traced = std::clamp(choice.traced, 0, PracticeChoice::MostTraced);
    const Fit fit = fitRows(kanji.size(), along, across, infoEms, readingEms, traced);

    PracticeSheet sheet;
    if (fit.columns < 1 || kanji.empty()) {
        sheet.pages.push_back(top);
        return sheet;
    }
    sheet.square = fit.square;
    sheet.model = fit.thickness - 2 * ModelPad;
    sheet.perPage = fit.across * static_cast<std::size_t>(fit.segments);
    sheet.squaresPerRow = static_cast<std::size_t>(fit.lines * fit.columns);

    const double t = fit.thickness;
    const double s = fit.square;
    double pitch = t + RowGap;
    for (std::size_t i = 0; i < kanji.size(); ++i) {
        const std::size_t onPage = i % sheet.perPage;
        if (onPage == 0) {
            sheet.pages.push_back(top);
            // The rows of a line spread over it, no further apart than a
            // little more than their own gap.
            const std::size_t used = std::min(fit.across, kanji.size() - i);
            if (used > 1)
                pitch = std::min((across - t) / static_cast<double>(used - 1), (t + RowGap) * 1.25);
        }
        PracticePage& p = sheet.pages.back();
        // A line of rows is filled before the next: right to left, then down.
        const auto segment = static_cast<double>(onPage / fit.across);
        const auto row = static_cast<double>(onPage % fit.across);
        const double u0 = segment * (fit.length + SegmentGap);
        const double v0 = row * pitch;
        const Axes axes = vertical ? Axes{true, body.right() - v0, body.y + u0}
                                   : Axes{false, body.x + u0, body.y + v0};
        p.rows.push_back(axes.rect(0, 0, fit.length, t));

        const typeset::Rect model = axes.rect(0, 0, t, t);
        p.page.boxes.push_back({typeset::PlacedBox::Kind::Frame, model});
        p.models.push_back(
            {std::u32string(1, kanji[i].kanji), model, t - 2 * ModelPad, {}, Role::Text});
        double u = t + InnerGap;
        if (fit.info > 0) {
            placeInfo(p.page, axes, u, fit.info, t, info[i], hasReading[i], vertical, metrics,
                      fit.infoSize);
            u += fit.info + InnerGap;
        }
        int n = 0;
        for (int line = 0; line < fit.lines; ++line) {
            for (int column = 0; column < fit.columns; ++column, ++n) {
                const typeset::Rect square = axes.rect(u + column * s, line * s, s, s);
                p.page.boxes.push_back({typeset::PlacedBox::Kind::Square, square});
                if (n < traced)
                    p.traced.push_back({std::u32string(1, kanji[i].kanji),
                                        square,
                                        s * TracedSize,
                                        {},
                                        Role::Text});
            }
        }
    }
    return sheet;
}

} // namespace sorivan::layout
