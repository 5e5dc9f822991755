/*
 * Turns the print dialog's choice into the page numbers to draw, in order.
 */
#include "print/PageSelection.h"

#include <algorithm>

namespace sorivan::print {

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
    // Reversing before copying makes every collated set run last page first.
    if (choice.lastPageFirst)
        std::reverse(chosen.begin(), chosen.end());
    // Copies below one print once. Example: pages 1 and 2 with 2 copies give 1, 2, 1, 2 collated
    // and 1, 1, 2, 2 uncollated.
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
