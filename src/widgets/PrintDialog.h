#pragma once
// "印刷": the print dialog over the default printer. It leaves the printer
// set up as the user chose; the window then prints on it.

#include <QPageLayout>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace sorivan::widgets {

class PrintDialog {
public:
    // The document's pages on a printer, counted before the dialog opens so
    // that its page range can be typed; may throw, and then no dialog opens.
    using PageCount = std::function<int(QPrinter&)>;

    // Opens the dialog (object name "PrintDialog1") on the default printer
    // and gives it back as chosen, or null when the user cancels. With a
    // page layout (the preview's paper) the dialog offers no paper of its
    // own, and any printer chosen in it takes that layout; without one the
    // printer's own paper can be chosen. Throws std::runtime_error, with the
    // message the error box shows, when there is no default printer.
    static std::unique_ptr<QPrinter> choose(QWidget* parent, const PageCount& pages,
                                            const std::optional<QPageLayout>& layout = {});
};

} // namespace sorivan::widgets
