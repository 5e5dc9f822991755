#pragma once
// The pages of a job as the print dialog chose them: only those in range, in
// the chosen order, each as often as asked.

#include <utility>
#include <vector>

namespace sorivan::print {

class PageSelection {
public:
    struct Choice {
        // Pages counted from 1, each range from first to last inclusive;
        // none at all means every page.
        std::vector<std::pair<int, int>> ranges;
        bool lastPageFirst = false;
        int copies = 1;
        // Copies as whole sets of pages, or each page repeated in turn.
        bool collate = true;
    };

    // The pages, counted from 1, to draw in turn for a job of pageCount
    // pages; none when no page lies in range.
    static std::vector<int> pagesToPrint(const Choice& choice, int pageCount);
};

} // namespace sorivan::print
