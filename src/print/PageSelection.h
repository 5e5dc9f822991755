#pragma once
// The pages of a job as the print dialog chose them: only those in range, in
// the chosen order, each as often as asked. The line printer device decides
// where pages break, so the pages are kept as drawn and the job on the real
// surface is begun and filled only once the last page is known.

#include "print/PrintSurface.h"

#include <string>
#include <utility>
#include <vector>

namespace sorivan::print {

class PageSelection : public PrintSurface {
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

    PageSelection(PrintSurface& target, Choice choice);

    void beginDocument(const std::string& name) override;
    // Starts the real job and hands it the pages, less those left blank at
    // the end of the job (the first page always stays). Throws
    // std::runtime_error, before any job is started, when no page lies in range.
    void endDocument() override;
    void abortDocument() noexcept override;
    void newPage() override;

    void drawText(int x, int y, std::string_view text) override;
    TextExtent measureText(std::string_view text) const override;

    int charHeight() const override;
    int averageCharWidth() const override;
    int pageWidth() const override;
    int pageHeight() const override;

    // The pages, counted from 1, handed on for a job of pageCount pages.
    std::vector<int> pagesToPrint(int pageCount) const;
    // The same for any drawing whose pages are known before the job starts.
    static std::vector<int> pagesToPrint(const Choice& choice, int pageCount);

private:
    struct Text {
        int x;
        int y;
        std::string bytes;
    };
    using Page = std::vector<Text>;

    PrintSurface& target_;
    Choice choice_;
    std::string name_;
    std::vector<Page> pages_;
};

} // namespace sorivan::print
