#pragma once
// The quiz sheet's way into the text view and back out: the one conversion
// the window and the command line share, so both save the same bytes.

#include <QFont>
#include <QString>
#include <string>
#include <vector>

class QTextDocument;

namespace sorivan::platform {

class QuizText {
public:
    // The view's font, sized in pixels like the windows; printing and PDFs
    // take it at its size in points.
    static QFont font();

    // The sheet's CP932 lines as the view is given them, each line ended.
    static QString fromSheet(const std::vector<std::string>& lines);

    // The document's text with LF between lines, no-break spaces kept.
    static QString ofDocument(const QTextDocument& document);

    // A view's text with CR LF line ends, as it is saved.
    static QString withCrLf(const QString& text);

    // What a view that was given the sheet holds, with CR LF line ends: the
    // text "保存" encodes when nothing has been edited.
    static QString asSaved(const std::vector<std::string>& lines);
};

} // namespace sorivan::platform
