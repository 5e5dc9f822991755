#include "layout/VerticalLayout.h"

#include "layout/BodyBlock.h"
#include "layout/Okurigana.h"
#include "layout/SheetFit.h"

#include <algorithm>
#include <optional>

namespace sorivan::layout {

namespace {

using Kind = SheetEntry::Kind;
using Shown = BodyBlock::Shown;

typeset::Rect usable(const typeset::Rect& printable) {
    constexpr double m = SheetLengths::PenMargin;
    return {printable.x + m, printable.y + m, printable.width - 2 * m, printable.height - 2 * m};
}

// True when a writing question (of the part this heading opens; of the
// sheet for none) has okurigana to ask.
bool asksOkurigana(const SheetStructure& sheet, const SheetEntry* heading, quiz::QuizKind kind) {
    bool in = heading == nullptr;
    for (const SheetEntry& e : sheet.entries) {
        if (&e == heading) {
            in = true;
            continue;
        }
        if (heading && in && e.kind == Kind::Part)
            return false;
        if (!in || e.kind != Kind::Question ||
            e.question.kind.value_or(kind) != quiz::QuizKind::Writing || !e.question.answer)
            continue;
        if (hasOkurigana(*e.question.answer))
            return true;
    }
    return false;
}

// True when a question of the part this heading opens is a sentence.
bool sentencesIn(const SheetStructure& sheet, const SheetEntry& heading) {
    bool in = false;
    for (const SheetEntry& e : sheet.entries) {
        if (&e == &heading)
            in = true;
        else if (in && e.kind == Kind::Part)
            return false;
        else if (in && e.kind == Kind::Question && e.question.sentence)
            return true;
    }
    return false;
}

// The questions, the parts' headings and the teacher's lines among and after them.
std::vector<BodyBlock> bodyOf(const SheetStructure& sheet, quiz::QuizKind kind,
                              const typeset::VerticalMetrics& metrics, SentenceForm form,
                              bool okurigana) {
    std::vector<BodyBlock> blocks;
    bool body = false;
    for (const SheetEntry& e : sheet.entries) {
        if (e.kind == Kind::Question) {
            body = true;
            // A mixed sheet's question asks what its part asks; one that
            // lost its part is read as the sheet's own kind, or as a reading.
            quiz::QuizKind asked = e.question.kind.value_or(kind);
            if (asked == quiz::QuizKind::Mixed)
                asked = quiz::QuizKind::Reading;
            blocks.push_back(BodyBlock::question(e.question, asked, metrics, form, okurigana));
        } else if (e.kind == Kind::Part) {
            body = true;
            blocks.push_back(BodyBlock::part(e.part, e.text, metrics, form, sentencesIn(sheet, e),
                                             okurigana && asksOkurigana(sheet, &e, kind)));
        } else if (body) {
            // A title or name line below the questions is the teacher's own line there.
            const std::u32string text = e.kind == Kind::NameBox ? U"名前" : e.text;
            blocks.push_back(BodyBlock::note(text, Shown::Questions, metrics));
        }
    }
    // The sentences' frames one length: a frame that stood short where its
    // column ran out would give its answer's length away.
    std::size_t frame = 0;
    for (const BodyBlock& block : blocks)
        if (block.isSentence())
            frame = std::max(frame, block.frameCells());
    for (BodyBlock& block : blocks)
        block.padFrame(frame);
    return blocks;
}

// The spacing of key pages past the question pages: their own columns spread.
double pitchOf(const SheetFit& fit, std::size_t page, const typeset::Rect& area,
               const std::vector<std::vector<ColumnSlot>>& slots) {
    if (page < fit.pitch.size())
        return fit.pitch[page];
    std::size_t most = 0;
    for (const std::vector<ColumnSlot>& block : slots)
        for (const ColumnSlot& slot : block)
            if (slot.page == page)
                most = std::max(most, slot.column + 1);
    const double widest = fit.lengths.widestPitch(fit.columnWidth);
    const double room = fit.right(page, area) - area.x;
    return most > 1 ? std::min(widest, (room - fit.columnWidth) / static_cast<double>(most - 1))
                    : widest;
}

// The body's blocks onto its pages, each column centred in its slot.
void placeBody(std::vector<typeset::PlacedPage>& pages, std::size_t firstPage, const SheetFit& fit,
               const typeset::Rect& area, const std::vector<BodyBlock>& blocks,
               const std::vector<std::vector<ColumnSlot>>& slots, bool key) {
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const BodyBlock& block = blocks[b];
        const bool drawn = block.shown() == Shown::Both || (block.shown() == Shown::Key) == key;
        if (slots[b].empty() || !drawn)
            continue;
        const ColumnSlot& first = slots[b].front();
        const std::size_t frame = first.page * fit.bands + first.band < fit.bandFrames.size()
                                      ? fit.bandFrames[first.page * fit.bands + first.band]
                                      : 0;
        const std::vector<typeset::Column> columns =
            block.build(fit.lengths, fit.bandHeight, frame, key);
        for (std::size_t c = 0; c < columns.size() && c < slots[b].size(); ++c) {
            const ColumnSlot& slot = slots[b][c];
            while (pages.size() <= firstPage + slot.page)
                pages.emplace_back();
            const double right =
                fit.right(slot.page, area) -
                static_cast<double>(slot.column) * pitchOf(fit, slot.page, area, slots);
            const double x = right - (fit.columnWidth + columns[c].width) / 2;
            typeset::translate(pages[firstPage + slot.page], columns[c].items, x,
                               fit.top(slot.band, area));
        }
    }
}

// The rule between the header and the questions beside it.
void addRule(typeset::PlacedPage& page, const SheetFit& fit, const typeset::Rect& area,
             std::size_t bodyPage = 0) {
    const double x = fit.right(bodyPage, area) + fit.lengths.headerGap / 2;
    // First among the page's lines, where a reader of the page looks for it.
    page.lines.insert(page.lines.begin(), {x, area.y, x, area.bottom()});
}

void merge(typeset::PlacedPage& to, const typeset::PlacedPage& from) {
    typeset::translate(to, from, 0, 0);
}

// The header's short form on every body page after the first, with its rule.
void repeatHeader(std::vector<typeset::PlacedPage>& pages, std::size_t firstPage,
                  const SheetFit& fit, const typeset::Rect& area, const SheetHeader& header) {
    const SheetHeader shortForm = header.continuation();
    const std::vector<typeset::PlacedPage> placed = shortForm.place(fit.lengths, area).pages;
    if (placed.empty())
        return;
    for (std::size_t p = 0; firstPage + p < pages.size(); ++p)
        if (fit.continued(p)) {
            merge(pages[firstPage + p], placed.front());
            addRule(pages[firstPage + p], fit, area, p);
        }
}

} // namespace

typeset::PlacedSheet layOutVertical(const SheetStructure& sheet, quiz::QuizKind kind,
                                    const PageGeometry& page,
                                    const typeset::VerticalMetrics& metrics,
                                    std::u32string_view number, SentenceForm form,
                                    std::u32string_view seal, bool okurigana) {
    const typeset::Rect area = usable(page.printable);
    SheetHeader header = SheetHeader::questions(sheet, kind, metrics, number, form,
                                                okurigana && asksOkurigana(sheet, nullptr, kind));
    if (!seal.empty())
        header.addSeal(seal);
    std::optional<SheetHeader> keyHeader;
    if (sheet.answerHeading)
        keyHeader = SheetHeader::key(metrics, number);
    const std::vector<BodyBlock> blocks = bodyOf(sheet, kind, metrics, form, okurigana);
    // A title too long even for the smallest sheet is refused on any.
    header.checkTitle(SheetLengths(SheetLengths::SmallestScale), area);
    const SheetFit fit = fitSheet(blocks, header, keyHeader, area);

    typeset::PlacedSheet placed;
    // The question pages: the header, then the body from the page it ends on.
    const SheetHeader::Placed top = header.place(fit.lengths, area);
    placed.pages = top.pages;
    if (placed.pages.empty())
        placed.pages.emplace_back();
    const std::size_t bodyStart = fit.headerPages + (fit.bodyOnNextPage ? 1 : 0);
    placeBody(placed.pages, bodyStart, fit, area, blocks, fit.slots, false);
    if (!blocks.empty() && !header.empty() && !fit.bodyOnNextPage)
        addRule(placed.pages[bodyStart], fit, area);
    repeatHeader(placed.pages, bodyStart, fit, area, header);
    placed.questionPages = placed.pages.size();
    if (!keyHeader)
        return placed;

    // The key: the same body on pages that lie over the question pages'
    // body, 解答 where the header stood, and the lines it had left over after.
    std::vector<BodyBlock> keyBlocks = blocks;
    std::vector<BodyBlock> leftOver;
    for (const std::u32string& note : sheet.answerNotes)
        leftOver.push_back(BodyBlock::note(note, Shown::Key, metrics));
    std::vector<std::vector<ColumnSlot>> slots = fit.slots;
    for (std::vector<ColumnSlot>& more : continueFit(fit, leftOver))
        slots.push_back(std::move(more));
    keyBlocks.insert(keyBlocks.end(), leftOver.begin(), leftOver.end());

    std::vector<typeset::PlacedPage> key;
    // A body that starts on a page of its own leaves 解答 a page of its own.
    if (fit.bodyOnNextPage)
        key.emplace_back();
    const std::size_t keyBody = key.size();
    placeBody(key, keyBody, fit, area, keyBlocks, slots, true);
    if (key.empty())
        key.emplace_back();
    merge(key.front(), keyHeader->place(fit.lengths, area).pages.front());
    if (!keyBlocks.empty() && !fit.bodyOnNextPage)
        addRule(key.front(), fit, area);
    repeatHeader(key, keyBody, fit, area, *keyHeader);
    for (typeset::PlacedPage& p : key)
        placed.pages.push_back(std::move(p));
    return placed;
}

std::size_t questionsOnOnePage(const SheetStructure& sheet, quiz::QuizKind kind,
                               const PageGeometry& page, const typeset::VerticalMetrics& metrics,
                               std::u32string_view number, SentenceForm form) {
    // The sheet cut after its first `count` questions, without the key.
    const auto firstOnes = [&sheet](std::size_t count) {
        SheetStructure cut = sheet;
        cut.answerHeading = false;
        cut.answerNotes.clear();
        std::size_t questions = 0;
        std::erase_if(cut.entries, [&](const SheetEntry& entry) {
            return entry.kind == SheetEntry::Kind::Question && ++questions > count;
        });
        return cut;
    };
    const auto fits = [&](std::size_t count) {
        return layOutVertical(firstOnes(count), kind, page, metrics, number, form).questionPages <=
               1;
    };
    const auto total = static_cast<std::size_t>(
        std::count_if(sheet.entries.begin(), sheet.entries.end(), [](const SheetEntry& entry) {
            return entry.kind == SheetEntry::Kind::Question;
        }));
    // The most that fit: fewer questions never take more pages.
    std::size_t low = 0;
    std::size_t high = total;
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace sorivan::layout
