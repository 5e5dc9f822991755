#pragma once
// How a quiz is put on paper: the layout, the paper and its orientation,
// the vertical sheet's face, and where the text sheet's answers start.

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace sorivan::output {

enum class SheetLayout {
    Text,     // 横書き: the text sheet line by line, as "印刷" prints it
    Vertical, // 縦書き: the school sheet with squares and frames
};

// The JIS B sizes Japanese schools use, not ISO B.
enum class Paper { A4, B5, B4, A3 };

struct SheetOptions {
    SheetLayout layout = SheetLayout::Text;
    Paper paper = Paper::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // The vertical sheet's face; empty for the sheet's own (IPAGothic).
    QString family;
    // Text layout: the answer heading starts a new page.
    bool answersOnNewPage = false;

    // A4 for both; portrait for the text sheet, landscape for the vertical one.
    static SheetOptions forLayout(SheetLayout layout);

    // The paper in its orientation, inside the margins a printer leaves
    // unprinted (printerMargins()).
    QPageLayout pageLayout() const;

    bool operator==(const SheetOptions&) const = default;
};

// The unprinted edges, in millimetres: those of a common office printer
// (a quarter inch at the sides, half an inch at the top and bottom).
QMarginsF printerMargins();

QPageSize pageSize(Paper paper);

// The name the command line and the kept settings give the paper: A4, B5,
// B4, A3; and the paper of such a name, or nothing for any other text.
QString paperName(Paper paper);
std::optional<Paper> paperNamed(const QString& name);

// The faces offered for the vertical sheet: those installed among
// IPAGothic, IPAMincho and Klee One, in that order.
QStringList verticalFamilies();

} // namespace sorivan::output
