#include "options/SheetOptions.h"

#include <QFontDatabase>
#include <array>
#include <utility>

namespace sorivan::output {

SheetOptions SheetOptions::forLayout(SheetLayout layout) {
    SheetOptions options;
    options.layout = layout;
    if (layout == SheetLayout::Vertical)
        options.orientation = QPageLayout::Landscape;
    return options;
}

QPageLayout SheetOptions::pageLayout() const {
    return QPageLayout(pageSize(paper), orientation, printerMargins(), QPageLayout::Millimeter);
}

QMarginsF printerMargins() {
    return {6.35, 12.7, 6.35, 12.7};
}

QPageSize pageSize(Paper paper) {
    switch (paper) {
    case Paper::B5:
        return QPageSize(QPageSize::JisB5);
    case Paper::B4:
        return QPageSize(QPageSize::JisB4);
    case Paper::A3:
        return QPageSize(QPageSize::A3);
    case Paper::A4:
        break;
    }
    return QPageSize(QPageSize::A4);
}

namespace {

constexpr std::array<std::pair<Paper, const char*>, 4> PaperNames{
    {{Paper::A4, "A4"}, {Paper::B5, "B5"}, {Paper::B4, "B4"}, {Paper::A3, "A3"}}};

} // namespace

QString paperName(Paper paper) {
    for (const auto& [value, name] : PaperNames) {
        if (paper == value)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<Paper> paperNamed(const QString& name) {
    for (const auto& [value, known] : PaperNames) {
        if (name == QLatin1String(known))
            return value;
    }
    return std::nullopt;
}

QStringList verticalFamilies() {
    QStringList installed;
    const QStringList families = QFontDatabase::families();
    for (const QString& family :
         {QStringLiteral("IPAGothic"), QStringLiteral("IPAMincho"), QStringLiteral("Klee One")}) {
        if (families.contains(family))
            installed << family;
    }
    return installed;
}

} // namespace sorivan::output
