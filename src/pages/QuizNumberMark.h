#pragma once
// The quiz's number, small in the top margin of a vertical sheet's first
// page ("No. 37"), so that a marked paper tells which kept quiz it was.

#include <QtGlobal>

class QPageLayout;
class QPainter;

namespace sorivan::pages {

// The painter's origin at the top left of the printable area.
void drawQuizNumber(QPainter& painter, qint64 number, const QPageLayout& layout);

} // namespace sorivan::pages
