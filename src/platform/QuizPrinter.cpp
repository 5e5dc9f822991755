#include "platform/QuizPrinter.h"

namespace sorivan::platform {

void QuizPrinter::print(QWidget*, const QString&, const QFont&) {}

} // namespace sorivan::platform
