#pragma once
// How a sheet is set on its page, in one place: the names the command line,
// the kept settings and the preview give the layouts, papers, orientations
// and faces; the printer's unprinted edges; the quiz text's size; and the
// page layout put on a device.

#include "options/SheetOptions.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QPagedPaintDevice;

namespace sorivan::options {

// A value, the word the command line and the kept settings use for it, and
// the caption the preview shows.
template <typename Value> struct Named {
    Value value;
    const char* key;
    const char* caption; // UTF-8
};

inline constexpr std::array<Named<SheetLayout>, 3> LayoutNames{{
    {SheetLayout::Text, "text", "横書き"},
    {SheetLayout::Vertical, "vertical", "縦書き"},
    {SheetLayout::Practice, "practice", "練習プリント"},
}};

// The practice sheet's rows: down the page right to left, or across it.
inline constexpr std::array<Named<layout::PracticeDirection>, 2> PracticeDirectionNames{{
    {layout::PracticeDirection::Vertical, "vertical", "縦"},
    {layout::PracticeDirection::Horizontal, "horizontal", "横"},
}};

// The face the practice sheet draws its models in, and how to get it.
inline constexpr const char* StrokeOrderFace = "KanjiStrokeOrders";
inline constexpr const char* StrokeOrderPackage = "fonts-kanjistrokeorders";

// B5 and B4 are the JIS sizes (pageSize()).
inline constexpr std::array<Named<Paper>, 5> PaperNames{{
    {Paper::A4, "A4", "A4"},
    {Paper::B5, "B5", "B5"},
    {Paper::B4, "B4", "B4"},
    {Paper::A3, "A3", "A3"},
    {Paper::Letter, "Letter", "レター"},
}};

inline constexpr std::array<Named<QPageLayout::Orientation>, 2> OrientationNames{{
    {QPageLayout::Portrait, "portrait", "縦"},
    {QPageLayout::Landscape, "landscape", "横"},
}};

// A face by its family name, and the caption the preview shows.
struct Face {
    const char* family;
    const char* caption; // UTF-8
};

// The vertical sheet's faces, in the order offered; the first is the
// sheet's own.
inline constexpr std::array<Face, 3> FaceNames{{
    {"IPAGothic", "IPAゴシック"},
    {"IPAMincho", "IPA明朝"},
    {"Klee One", "Klee One"},
}};

// The text sheet's face, which the font substitutes stand in for.
inline constexpr const char* TextFace = "ＭＳ ゴシック";
// The quiz text is 19 pixels high on the 96 dpi screen it was laid out on;
// on paper that is taken in whole points.
inline constexpr int TextPixelSize = 19;
inline constexpr int ScreenDpi = 96;
inline constexpr int TextPointSize = (TextPixelSize * 72 + ScreenDpi / 2) / ScreenDpi;
static_assert(TextPointSize == 14);

// The key of a value in its table, and the value of a key; nothing for a
// key the table does not hold.
template <typename Value, std::size_t N>
QString keyOf(const std::array<Named<Value>, N>& table, const Value& value) {
    for (const Named<Value>& named : table) {
        if (named.value == value)
            return QString::fromUtf8(named.key);
    }
    return {};
}

template <typename Value, std::size_t N>
std::optional<Value> valueOf(const std::array<Named<Value>, N>& table, const QString& key) {
    for (const Named<Value>& named : table) {
        if (key == QString::fromUtf8(named.key))
            return named.value;
    }
    return std::nullopt;
}

// The unprinted edges, in millimetres: those of a common office printer
// (a quarter inch at the sides, half an inch at the top and bottom).
QMarginsF printerMargins();

QPageSize pageSize(Paper paper);

// The name the command line and the kept settings give the paper: A4, B5,
// B4, A3; and the paper of such a name, or nothing for any other text.
QString paperName(Paper paper);
std::optional<Paper> paperNamed(const QString& name);

// The vertical sheet's own face, and the faces offered for it: those of
// FaceNames installed, in its order; the caption the preview shows for one.
QString defaultFamily();
QStringList verticalFamilies();
QString familyCaption(const QString& family);

// Whether the stroke-order face is installed; when it is not, the line
// that says so and how to install it.
bool hasStrokeOrderFace();
QString missingStrokeOrderFace();

// Every device a sheet is drawn on (printer, PDF writer, the preview's
// printer) takes its page from here.
void setPage(QPagedPaintDevice& device, const QPageLayout& layout);

} // namespace sorivan::options
