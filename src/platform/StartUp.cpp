/*
 * Shows the form, then queues the named word list's opening on the event loop with a zero-delay
 * timer.
 */
#include "platform/StartUp.h"

#include "Unit1.h"

#include <QTimer>

namespace sorivan::platform {

void showMainWindow(TForm1& form, const QString& wordList) {
    form.show();
    if (!wordList.isEmpty())
        QTimer::singleShot(0, &form, [&form, wordList] { form.openWordList(wordList); });
}

} // namespace sorivan::platform
