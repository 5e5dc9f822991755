/*
 * Maps the paper choices to Qt page sizes and names through the PaperNames table. It also reports
 * which faces of the FaceNames list are installed, gives each its caption, and checks for the
 * stroke-order face.
 */
#include "options/PageSetup.h"

#include <QFontDatabase>
#include <QPagedPaintDevice>

namespace sorivan::options {

QMarginsF printerMargins() {
    // Left, top, right, bottom in QMarginsF order: the sides half as wide as top and bottom.
    return {6.35, 12.7, 6.35, 12.7};
}

// B5 and B4 are the JIS sizes; A4, and any value the switch does not list, falls through to A4.
QPageSize pageSize(Paper paper) {
    switch (paper) {
    case Paper::B5:
        return QPageSize(QPageSize::JisB5);
    case Paper::B4:
        return QPageSize(QPageSize::JisB4);
    case Paper::A3:
        return QPageSize(QPageSize::A3);
    case Paper::Letter:
        return QPageSize(QPageSize::Letter);
    case Paper::A4:
        break;
    }
    return QPageSize(QPageSize::A4);
}

QString paperName(Paper paper) {
    return keyOf(PaperNames, paper);
}

std::optional<Paper> paperNamed(const QString& name) {
    return valueOf(PaperNames, name);
}

QString defaultFamily() {
    return QString::fromUtf8(FaceNames.front().family);
}

// Keeps the order of FaceNames and drops every face the font database does not list.
QStringList verticalFamilies() {
    QStringList installed;
    const QStringList families = QFontDatabase::families();
    for (const Face& face : FaceNames) {
        const QString family = QString::fromUtf8(face.family);
        if (families.contains(family))
            installed << family;
    }
    return installed;
}

// A family not in FaceNames is its own caption.
QString familyCaption(const QString& family) {
    for (const Face& face : FaceNames) {
        if (family == QString::fromUtf8(face.family))
            return QString::fromUtf8(face.caption);
    }
    return family;
}

bool hasStrokeOrderFace() {
    return QFontDatabase::families().contains(QString::fromUtf8(StrokeOrderFace));
}

// The message names the missing face and the package that installs it.
QString missingStrokeOrderFace() {
    return QStringLiteral("書き順のフォント %1 がないので、お手本は書き順なしで印刷します"
                          "（apt install %2 で入ります）")
        .arg(QString::fromUtf8(StrokeOrderFace), QString::fromUtf8(StrokeOrderPackage));
}

void setPage(QPagedPaintDevice& device, const QPageLayout& layout) {
    device.setPageLayout(layout);
}

} // namespace sorivan::options
