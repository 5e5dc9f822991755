/*
 * A print surface that records each page's text runs instead of drawing them, answering every
 * measurement from the target surface. beginDocument starts one empty page, newPage appends
 * another, drawText adds runs to the last one, and take hands out the finished pages while a job
 * is open.
 */
#include "print/PageRecorder.h"

#include <iterator>

namespace sorivan::print {

PageRecorder::PageRecorder(const PrintSurface& target) : target_(target) {}

void PageRecorder::beginDocument(const std::string&) {
    // Starting a job discards whatever was recorded before.
    pages_.assign(1, {});
    open_ = true;
}

void PageRecorder::endDocument() {
    // Pages left blank at the end are never printed, nor counted in a range.
    while (pages_.size() > 1 && pages_.back().empty())
        pages_.pop_back();
    open_ = false;
}

void PageRecorder::abortDocument() noexcept {
    pages_.clear();
    open_ = false;
}

void PageRecorder::newPage() {
    pages_.emplace_back();
}

void PageRecorder::drawText(int x, int y, std::string_view text) {
    // The mark is the first run of a page, right-aligned at the top by its measured width; a page
    // that never gets text gets no mark.
    if (pages_.back().empty() && !mark_.empty())
        pages_.back().push_back({target_.pageWidth() - target_.measureText(mark_).width, 0, mark_});
    pages_.back().push_back({x, y, std::string(text)});
}

void PageRecorder::setPageMark(std::string mark) {
    mark_ = std::move(mark);
}

TextExtent PageRecorder::measureText(std::string_view text) const {
    return target_.measureText(text);
}

int PageRecorder::charHeight() const {
    return target_.charHeight();
}

int PageRecorder::averageCharWidth() const {
    return target_.averageCharWidth();
}

int PageRecorder::pageWidth() const {
    return target_.pageWidth();
}

int PageRecorder::pageHeight() const {
    return target_.pageHeight();
}

std::vector<TextPage> PageRecorder::take() {
    std::vector<TextPage> done;
    if (pages_.empty())
        return done;
    // While open, the last page may still receive text, so it stays; after endDocument every page
    // is handed out.
    const auto end = open_ ? std::prev(pages_.end()) : pages_.end();
    done.assign(std::make_move_iterator(pages_.begin()), std::make_move_iterator(end));
    pages_.erase(pages_.begin(), end);
    return done;
}

} // namespace sorivan::print
