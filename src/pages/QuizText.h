#pragma once
// The quiz sheet's way into the text view and back out: the one conversion
// the window and the command line share, so both save and print the same.

#include <QFont>
#include <QString>
#include <string>
#include <vector>

class QTextDocument;

namespace sorivan::pages {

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

    // The lines of a view's text in CP932; the empty place after a final
    // line break is not a line. Throws std::runtime_error with the error
    // box's message for a character CP932 lacks.
    static std::vector<std::string> lines(const QString& text);

    // The lines of text that font (with Qt's fallbacks) can show, for the
    // printer and for a PDF alike. Throws std::runtime_error, with the error
    // box's message, for a character CP932 lacks or no installed font can draw.
    static std::vector<std::string> printableLines(const QString& text, const QFont& font);
};

} // namespace sorivan::pages
