#pragma once
// The quiz's number, small in the top margin of a vertical sheet's first
// page ("No. 37", "No. 37 B" for a version), so that a marked paper tells
// which kept quiz it was.

#include <QtGlobal>
#include <optional>

class QPageLayout;
class QPainter;

namespace sorivan::output {

// The painter's origin at the top left of the printable area.
// A version without a number (a quiz not kept) shows its letter alone.
void drawQuizNumber(QPainter& painter, std::optional<qint64> number, char version,
                    const QPageLayout& layout);

} // namespace sorivan::output
