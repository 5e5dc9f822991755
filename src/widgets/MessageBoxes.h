#pragma once
// The three modal boxes through which the program tells the user things.

#include <QString>

class QWidget;

namespace sorivan::platform {

class MessageBoxes {
public:
    // The message, the application title as caption, no icon, "OK".
    static void information(QWidget* parent, const QString& message);

    enum class Default { Yes, No };

    // Caption "確認", question icon, "はい(&Y)" (default unless No is asked
    // for, where a stray Enter must do nothing) and "いいえ(&N)" (Esc,
    // closing the box). True only when the user chose "はい(&Y)".
    static bool confirm(QWidget* parent, const QString& message, Default answer = Default::Yes);

    // A failure: errorText(message), the application title, stop icon, "OK".
    static void error(QWidget* parent, const QString& message);

    // The message with "." appended unless it ends with one.
    static QString errorText(const QString& message);
};

} // namespace sorivan::platform
