#include "print/PageSelection.h"

#include <algorithm>
#include <stdexcept>

namespace sorivan::print {

PageSelection::PageSelection(PrintSurface& target, Choice choice)
    : target_(target), choice_(std::move(choice)) {}

void PageSelection::beginDocument(const std::string& name) {
    pages_.assign(1, {});
    name_ = name;
}

void PageSelection::endDocument() {
    // Pages left blank at the end are never printed, nor counted in a range.
    while (pages_.size() > 1 && pages_.back().empty())
        pages_.pop_back();
    const std::vector<int> pages = pagesToPrint(static_cast<int>(pages_.size()));
    // Checked before the job starts: a spooled job, once begun, cannot be
    // cancelled and would come out as an empty page.
    if (pages.empty())
        throw std::runtime_error("印刷するページがありません");
    target_.beginDocument(name_);
    bool first = true;
    for (const int page : pages) {
        if (!first)
            target_.newPage();
        first = false;
        for (const Text& text : pages_[static_cast<std::size_t>(page - 1)])
            target_.drawText(text.x, text.y, text.bytes);
    }
    target_.endDocument();
}

void PageSelection::abortDocument() noexcept {
    target_.abortDocument();
}

void PageSelection::newPage() {
    pages_.emplace_back();
}

void PageSelection::drawText(int x, int y, std::string_view text) {
    pages_.back().push_back({x, y, std::string(text)});
}

TextExtent PageSelection::measureText(std::string_view text) const {
    return target_.measureText(text);
}

int PageSelection::charHeight() const {
    return target_.charHeight();
}

int PageSelection::averageCharWidth() const {
    return target_.averageCharWidth();
}

int PageSelection::pageWidth() const {
    return target_.pageWidth();
}

int PageSelection::pageHeight() const {
    return target_.pageHeight();
}

std::vector<int> PageSelection::pagesToPrint(int pageCount) const {
    return pagesToPrint(choice_, pageCount);
}

std::vector<int> PageSelection::pagesToPrint(const Choice& choice, int pageCount) {
    const auto inRange = [&choice](int page) {
        return choice.ranges.empty() ||
               std::any_of(choice.ranges.begin(), choice.ranges.end(), [page](const auto& range) {
                   return page >= range.first && page <= range.second;
               });
    };
    std::vector<int> chosen;
    for (int page = 1; page <= pageCount; ++page)
        if (inRange(page))
            chosen.push_back(page);
    if (choice.lastPageFirst)
        std::reverse(chosen.begin(), chosen.end());
    const int copies = std::max(1, choice.copies);
    std::vector<int> pages;
    if (choice.collate) {
        for (int copy = 0; copy < copies; ++copy)
            pages.insert(pages.end(), chosen.begin(), chosen.end());
    } else {
        for (const int page : chosen)
            pages.insert(pages.end(), static_cast<std::size_t>(copies), page);
    }
    return pages;
}

} // namespace sorivan::print
