/*
 * Turns the program's arguments into a CommandLine holding one action. Qt's own options are
 * stripped first, then QCommandLineParser reads the rest against every option in Options. Help and
 * version win over everything. A history command is tried next. Then the presence of any batch
 * option decides between opening the window, with at most one word list, and a batch run whose
 * BatchRequest is filled by readBatchRequest. Each reader returns empty text on success or the
 * refusal's words, and parse turns a refusal into Action::Usage with the words kept in error_.
 */
#include "app/CommandLine.h"

#include "files/QtCp932.h"
#include "files/QuizFile.h"
#include "options/PageSetup.h"
#include "quiz/QuizVersions.h"
#include "quiz/RowList.h"
#include "text/Cp932.h"
#include "wordlist/WordTable.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

namespace sorivan::app {

namespace {

// One QCommandLineOption per option, built afresh for each parse. batch() and all() hand out
// pointers into it, so it must live as long as the parser is queried. An option given a value name
// takes a value; one without is a flag.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
    QCommandLineOption count{QStringLiteral("count"), QString(), QStringLiteral("N")};
    QCommandLineOption writing{QStringLiteral("writing")};
    QCommandLineOption mixed{QStringLiteral("mixed"), QString(), QStringLiteral("R")};
    QCommandLineOption noAnswers{QStringLiteral("no-answers")};
    QCommandLineOption noSentences{QStringLiteral("no-sentences")};
    QCommandLineOption quizzes{QStringLiteral("quizzes"), QString(), QStringLiteral("K")};
    QCommandLineOption output{QStringLiteral("output"), QString(), QStringLiteral("PATH")};
    QCommandLineOption layout{QStringLiteral("layout"), QString(), QStringLiteral("LAYOUT")};
    QCommandLineOption paper{QStringLiteral("paper"), QString(), QStringLiteral("PAPER")};
    QCommandLineOption orientation{QStringLiteral("orientation"), QString(),
                                   QStringLiteral("ORIENTATION")};
    QCommandLineOption font{QStringLiteral("font"), QString(), QStringLiteral("FAMILY")};
    QCommandLineOption direction{QStringLiteral("direction"), QString(),
                                 QStringLiteral("DIRECTION")};
    QCommandLineOption trace{QStringLiteral("trace"), QString(), QStringLiteral("N")};
    QCommandLineOption grey{QStringLiteral("grey"), QString(), QStringLiteral("PERCENT")};
    QCommandLineOption sentenceForm{QStringLiteral("sentence-form"), QString(),
                                    QStringLiteral("FORM")};
    QCommandLineOption rows{QStringLiteral("rows"), QString(), QStringLiteral("LIST")};
    QCommandLineOption grade{QStringLiteral("grade"), QString(), QStringLiteral("LIST")};
    QCommandLineOption furigana{QStringLiteral("furigana"), QString(), QStringLiteral("N")};
    QCommandLineOption missed{QStringLiteral("missed")};
    QCommandLineOption noHistory{QStringLiteral("no-history")};
    QCommandLineOption listQuizzes{QStringLiteral("list-quizzes")};
    QCommandLineOption record{QStringLiteral("record"), QString(), QStringLiteral("N")};
    QCommandLineOption wrong{QStringLiteral("wrong"), QString(), QStringLiteral("LIST")};
    QCommandLineOption seed{QStringLiteral("seed"), QString(), QStringLiteral("N")};
    QCommandLineOption versions{QStringLiteral("versions"), QString(), QStringLiteral("N")};
    QCommandLineOption review{QStringLiteral("review")};
    QCommandLineOption twoUp{QStringLiteral("two-up")};
    QCommandLineOption keyPage{QStringLiteral("key-page")};
    QCommandLineOption noKeyPage{QStringLiteral("no-key-page")};
    QCommandLineOption seal{QStringLiteral("seal")};
    QCommandLineOption okurigana{QStringLiteral("okurigana")};
    QCommandLineOption listDue{QStringLiteral("list-due")};
    // Without a batch, Qt's own: the first window's title on X11.
    QCommandLineOption title{QStringLiteral("title"), QString(), QStringLiteral("TEXT")};

    // Any of these asks for the batch mode (--title and --furigana alone do not).
    std::vector<const QCommandLineOption*> batch() const {
        // Adding an option here makes it both accepted by the parser and a trigger for the batch
        // mode.
        return {&count,     &writing, &noAnswers,   &quizzes, &output,       &rows,        &grade,
                &layout,    &paper,   &orientation, &font,    &sentenceForm, &noSentences, &missed,
                &noHistory, &seed,    &versions,    &review,  &twoUp,        &direction,   &trace,
                &grey,      &keyPage, &noKeyPage,   &mixed,   &seal,         &okurigana};
    }
    // Every option, as the parser is given them.
    std::vector<const QCommandLineOption*> all() const {
        std::vector<const QCommandLineOption*> every = batch();
        every.insert(every.end(),
                     {&help, &version, &furigana, &listQuizzes, &record, &wrong, &listDue, &title});
        return every;
    }
};

// A whole number, all of the text; false for anything else.
bool readNumber(const QString& text, int& number) {
    bool ok = false;
    // On failure, such as an empty text, letters or a value beyond int's range, toInt gives 0 and
    // ok is false. The number is written either way, so callers must check the result before using
    // it.
    number = text.toInt(&ok, 10);
    return ok;
}

// Qt's own options, which the application takes out of the arguments itself.
const QStringList QtOptionsWithValue = {
    u"platform"_qs, u"platformpluginpath"_qs, u"platformtheme"_qs,    u"plugin"_qs,
    u"style"_qs,    u"stylesheet"_qs,         u"session"_qs,          u"display"_qs,
    u"geometry"_qs, u"qwindowgeometry"_qs,    u"qwindowicon"_qs,      u"qwindowtitle"_qs,
    u"name"_qs,     u"qmljsdebugger"_qs,      u"qdevicepixelratio"_qs};
// These take no value. Written with an attached value such as -sync=1, they are kept below and
// left to the parser to refuse.
const QStringList QtFlags = {u"reverse"_qs, u"widgetcount"_qs, u"nograb"_qs, u"dograb"_qs,
                             u"sync"_qs};

// The arguments without Qt's own options, so that those work as with any Qt program.
QStringList withoutQtOptions(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Everything from "--" on, "--" included, is passed through untouched, so the parser still
        // sees the marker and takes what follows as positional.
        if (argument == QStringLiteral("--")) {
            kept << arguments.mid(i); // names of files only, from here on
            break;
        }
        // Index 0 is the program name, which the parser expects first. Any argument not starting
        // with '-' is positional and kept as is.
        if (i == 0 || !argument.startsWith(u'-')) {
            kept << argument;
            continue;
        }
        // A leading "--" or "-" is dropped, so "-platform xcb" and "--platform xcb" are both
        // recognised, as is "-style=fusion".
        QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(u'=');
        const bool valueAttached = equals >= 0;
        if (valueAttached)
            name.truncate(equals);
        if (QtOptionsWithValue.contains(name)) {
            // "-platform xcb" skips the following argument as its value; "-platform=xcb" skips
            // only itself. As the last argument, the skip just ends the loop.
            if (!valueAttached)
                ++i; // the value follows
            continue;
        }
        if (QtFlags.contains(name) && !valueAttached)
            continue;
        kept << argument;
    }
    return kept;
}

// The practice sheet's rows, traced squares and their grey; what was wrong,
// or nothing. Rows across come on portrait paper unless told otherwise.
QString readPracticeOptions(const QCommandLineParser& parser, const Options& o,
                            options::SheetLayout layout, options::SheetOptions& sheet) {
    using layout::PracticeChoice;
    const bool practice = layout == options::SheetLayout::Practice;
    // --direction, --trace and --grey belong only to the practice layout. The message names the
    // option by its first name, for example "--trace is for --layout practice".
    for (const QCommandLineOption* option : {&o.direction, &o.trace, &o.grey})
        if (parser.isSet(*option) && !practice)
            return QStringLiteral("--%1 is for --layout practice").arg(option->names().first());
    if (parser.isSet(o.direction)) {
        const auto value =
            options::valueOf(options::PracticeDirectionNames, parser.value(o.direction));
        if (!value)
            return QStringLiteral("--direction must be vertical or horizontal");
        sheet.practice.direction = *value;
        // Horizontal rows run across portrait paper. --orientation is read after this in
        // readSheetOptions, so an explicit orientation still overrides it.
        if (*value == layout::PracticeDirection::Horizontal)
            sheet.orientation = QPageLayout::Portrait;
    }
    // Refuses a value that is not a whole number or falls outside 0 to MostTraced. The field may
    // already hold the bad value, but the refusal ends the parse.
    if (parser.isSet(o.trace) &&
        (!readNumber(parser.value(o.trace), sheet.practice.traced) || sheet.practice.traced < 0 ||
         sheet.practice.traced > PracticeChoice::MostTraced))
        return QStringLiteral("--trace must be a whole number from 0 to %1")
            .arg(PracticeChoice::MostTraced);
    if (parser.isSet(o.grey) && (!readNumber(parser.value(o.grey), sheet.practice.grey) ||
                                 sheet.practice.grey < PracticeChoice::LeastGrey ||
                                 sheet.practice.grey > PracticeChoice::MostGrey))
        return QStringLiteral("--grey must be a whole number from %1 to %2 (per cent of black)")
            .arg(PracticeChoice::LeastGrey)
            .arg(PracticeChoice::MostGrey);
    return {};
}

// The layout, paper, orientation and face; what was wrong, or nothing.
QString readSheetOptions(const QCommandLineParser& parser, const Options& o,
                         BatchRequest& request) {
    using options::SheetLayout;
    // Without --layout the sheet is the text one.
    SheetLayout layout = SheetLayout::Text;
    if (parser.isSet(o.layout)) {
        const auto value = options::valueOf(options::LayoutNames, parser.value(o.layout));
        if (!value)
            return QStringLiteral("--layout must be text, vertical or practice");
        layout = *value;
    }
    // forLayout gives the layout's defaults, such as its orientation, and each option read below
    // overrides one of them.
    options::SheetOptions sheet = options::SheetOptions::forLayout(layout);
    if (const QString why = readPracticeOptions(parser, o, layout, sheet); !why.isEmpty())
        return why;
    if (parser.isSet(o.paper)) {
        // In any case: a4, b4, letter.
        std::optional<options::Paper> paper;
        // Each name's key is compared without regard to case, so "a4", "A4" and "letter" all
        // match.
        for (const auto& named : options::PaperNames)
            if (parser.value(o.paper).compare(QString::fromUtf8(named.key), Qt::CaseInsensitive) ==
                0)
                paper = named.value;
        if (!paper)
            return QStringLiteral("--paper must be A4, B5, B4, A3 or Letter");
        sheet.paper = *paper;
    }
    if (parser.isSet(o.orientation)) {
        const auto value = options::valueOf(options::OrientationNames, parser.value(o.orientation));
        if (!value)
            return QStringLiteral("--orientation must be portrait or landscape");
        sheet.orientation = *value;
    }
    if (parser.isSet(o.font)) {
        // The text layout takes no face, so --font with it is refused before the family is read.
        if (layout == SheetLayout::Text)
            return QStringLiteral("--font is for --layout vertical or practice");
        sheet.family = parser.value(o.font);
        // "--font=" gives an empty family, which is refused.
        if (sheet.family.isEmpty())
            return QStringLiteral("--font needs a family");
    }
    if (parser.isSet(o.sentenceForm)) {
        if (layout != SheetLayout::Vertical)
            return QStringLiteral("--sentence-form is for --layout vertical");
        const QString form = parser.value(o.sentenceForm);
        if (form == u"line")
            sheet.sentenceForm = layout::SentenceForm::Line;
        else if (form == u"box")
            sheet.sentenceForm = layout::SentenceForm::Box;
        else
            return QStringLiteral("--sentence-form must be line or box");
    }
    if (parser.isSet(o.twoUp)) {
        if (layout != SheetLayout::Vertical)
            return QStringLiteral("--two-up is for --layout vertical");
        sheet.twoUp = true;
    }
    // These lines only check the two flags; their effect is set just below.
    if (parser.isSet(o.keyPage) || parser.isSet(o.noKeyPage)) {
        if (layout != SheetLayout::Text)
            return QStringLiteral("--key-page and --no-key-page are for --layout text");
        if (parser.isSet(o.keyPage) && parser.isSet(o.noKeyPage))
            return QStringLiteral("--key-page and --no-key-page exclude each other");
    }
    // A PDF's key starts a page of its own, so that its heading never stands
    // at the foot of the pupils' page; a .txt has no pages.
    sheet.answersOnNewPage = layout == SheetLayout::Text && !parser.isSet(o.noKeyPage);
    if (parser.isSet(o.okurigana)) {
        if (layout != SheetLayout::Vertical)
            return QStringLiteral("--okurigana is for --layout vertical");
        sheet.okurigana = true;
    }
    if (parser.isSet(o.seal)) {
        if (layout != SheetLayout::Vertical)
            return QStringLiteral("--seal is for --layout vertical");
        sheet.seal = true;
        // The ruby's grade words the seal's label for young pupils.
        sheet.furigana = request.furigana;
        sheet.furiganaGrade = request.furiganaGrade.grade;
    }
    // A PDF path is checked without regard to case: "--layout vertical --output a.PDF" passes,
    // while "a.txt" is refused. The output's presence was already checked by the caller.
    if (layout != SheetLayout::Text &&
        !parser.value(o.output).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return QStringLiteral("--layout %1 needs a .pdf output")
            .arg(options::keyOf(options::LayoutNames, layout));
    // The request's sheet changes only once every option has passed.
    request.sheet = sheet;
    return {};
}

// --list-quizzes and --record N --wrong LIST, alone on the line; false
// when the line asks for neither.
bool readHistoryCommand(const QCommandLineParser& parser, const Options& o,
                        const QStringList& files, QString& why, CommandLine::Action& action,
                        qint64& number, char& version, std::vector<quiz::RowBlock>& missed) {
    const bool list = parser.isSet(o.listQuizzes);
    const bool due = parser.isSet(o.listDue);
    // --wrong alone also counts as a record, so it is kept out of the batch and refused below for
    // lacking --record.
    const bool record = parser.isSet(o.record) || parser.isSet(o.wrong);
    if (!list && !record && !due)
        return false;
    const QStringList names = parser.optionNames();
    // Any other option on the line, even --title or --furigana, refuses the history command. The
    // name in the message is the one the parser reports.
    for (const QString& name : names)
        if (name != QStringLiteral("list-quizzes") && name != QStringLiteral("record") &&
            name != QStringLiteral("wrong") && name != QStringLiteral("list-due")) {
            why = QStringLiteral("--%1 does not go with --list-quizzes, --list-due or --record")
                      .arg(name);
            return true;
        }
    // Two or more of the three at once are refused.
    if (int(list) + int(record) + int(due) > 1) {
        why = QStringLiteral("--list-quizzes, --list-due and --record are separate runs");
        return true;
    }
    if (!files.isEmpty()) {
        why = QStringLiteral("--list-quizzes, --list-due and --record take no word list");
        return true;
    }
    if (list || due) {
        action = list ? CommandLine::Action::ListQuizzes : CommandLine::Action::ListDue;
        return true;
    }
    // "12", or "12A" (also "12 A", "12a") for one of its versions.
    static const QRegularExpression numbered(QStringLiteral("^\\s*(\\d+)\\s*([A-Za-z]?)\\s*$"));
    const QRegularExpressionMatch given = numbered.match(parser.value(o.record));
    bool ok = given.hasMatch();
    // toLongLong fails on too many digits, which leaves ok false and refuses below.
    if (ok)
        number = given.captured(1).toLongLong(&ok, 10);
    // Also catches --wrong without --record, whose empty value does not match, and No. 0.
    if (!parser.isSet(o.record) || !ok || number < 1) {
        why = QStringLiteral("--record needs the quiz's number (No.), from 1 up, and its "
                             "version's letter if it has one, like 12 or 12A");
        return true;
    }
    // The letter is stored upper case as one Latin-1 character; 0 means no version.
    version = given.captured(2).isEmpty() ? 0 : given.captured(2).toUpper().at(0).toLatin1();
    if (!parser.isSet(o.wrong)) {
        why = QStringLiteral("--record needs --wrong LIST: the questions missed, or none");
        return true;
    }
    const QString wrong = parser.value(o.wrong).trimmed();
    // Only the word says "all right": an empty value is more likely a
    // script's empty variable than a quiz without a mistake.
    if (wrong.isEmpty()) {
        why = QStringLiteral("--wrong needs the questions missed, like 3,7-9, or none");
        return true;
    }
    // Only the exact word "none" records no mistakes and leaves missed empty. Anything else is
    // parsed as questions counted from 1, so "3,7-9" gives those questions.
    if (wrong != QStringLiteral("none")) {
        try {
            missed = quiz::parseRowList(wrong.toStdString(), quiz::Numbered::Questions);
        } catch (const std::invalid_argument& error) {
            why = QStringLiteral("--wrong %1: %2; write questions like 3,7-9, or none")
                      .arg(wrong, QString::fromUtf8(error.what()));
            return true;
        }
    }
    action = CommandLine::Action::Record;
    return true;
}

// --count, --quizzes, --seed and --versions; the refusal's words, or empty.
QString readNumbers(const QCommandLineParser& parser, const Options& o, BatchRequest& request) {
    // --count is required for every batch and read first, because readQuiz checks --mixed against
    // it.
    if (!parser.isSet(o.count))
        return QStringLiteral("--count is missing");
    // The upper bound is the table's last data row.
    if (!readNumber(parser.value(o.count), request.quiz.count) || request.quiz.count < 1 ||
        request.quiz.count > wordlist::WordTable::LastDataRow)
        return QStringLiteral("--count must be a whole number from 1 to %1")
            .arg(wordlist::WordTable::LastDataRow);
    if (parser.isSet(o.quizzes) &&
        (!readNumber(parser.value(o.quizzes), request.quizzes) || request.quizzes < 1))
        return QStringLiteral("--quizzes must be a whole number from 1 up");
    if (parser.isSet(o.seed)) {
        bool ok = false;
        const QString given = parser.value(o.seed);
        // A value must convert as an unsigned whole number and must not start with '+', giving 0
        // to 4294967295.
        request.seed = given.toUInt(&ok, 10);
        if (!ok || given.startsWith(u'+'))
            return QStringLiteral("--seed must be a whole number from 0 to 4294967295");
    }
    if (parser.isSet(o.versions) &&
        (!readNumber(parser.value(o.versions), request.versions) ||
         request.versions < quiz::FewestVersions || request.versions > quiz::MostVersions))
        return QStringLiteral("--versions must be a whole number from %1 to %2")
            .arg(quiz::FewestVersions)
            .arg(quiz::MostVersions);
    return {};
}

// --rows and --grade: what the quizzes draw from.
QString readDraw(const QCommandLineParser& parser, const Options& o, BatchRequest& request) {
    // The text is kept as typed for later messages; parseRowList reads it as rows counted from 1.
    if (parser.isSet(o.rows)) {
        request.rowList = parser.value(o.rows);
        try {
            request.rows = quiz::parseRowList(request.rowList.toStdString());
        } catch (const std::invalid_argument& wrong) {
            return QStringLiteral("--rows %1: %2; write rows like 41-60 or 1-10,31-40,55")
                .arg(request.rowList, QString::fromUtf8(wrong.what()));
        }
    }
    if (parser.isSet(o.grade)) {
        request.gradeList = parser.value(o.grade);
        try {
            // The grades parsed from --grade; without it the grade set stays as default-built.
            request.grades = quiz::parseGradeList(request.gradeList.toStdString());
        } catch (const std::invalid_argument& wrong) {
            return QStringLiteral("--grade %1: %2")
                .arg(request.gradeList, QString::fromUtf8(wrong.what()));
        }
    }
    return {};
}

// --furigana: the sentences' ruby.
QString readFurigana(const QCommandLineParser& parser, const Options& o, BatchRequest& request) {
    if (parser.isSet(o.furigana)) {
        const QString value = parser.value(o.furigana);
        int grade = 0;
        // "all" gives automatic ruby with the default grade, and "marks" restores the default.
        if (value == u"all") {
            request.furigana = quiz::FuriganaMode::Automatic;
        } else if (value == u"none") {
            request.furigana = quiz::FuriganaMode::None;
        } else if (value == u"marks") {
            request.furigana = quiz::FuriganaMode::Marked;
        } else if (readNumber(value, grade) && grade >= 1 && grade <= 7) {
            request.furigana = quiz::FuriganaMode::Automatic;
            request.furiganaGrade.grade = grade;
        } else {
            return QStringLiteral("--furigana must be a grade from 1 to 7, all, marks or none");
        }
    }
    return {};
}

// The quiz itself and how it is kept: kind, answers, sentences, --missed or --review, --no-history.
QString readQuiz(const QCommandLineParser& parser, const Options& o, BatchRequest& request) {
    // --mixed below overrides this kind; it refuses --writing with it.
    request.quiz.kind = parser.isSet(o.writing) ? quiz::QuizKind::Writing : quiz::QuizKind::Reading;
    if (parser.isSet(o.mixed)) {
        if (parser.isSet(o.writing))
            return QStringLiteral("--mixed and --writing are two kinds of quiz: choose one");
        const int count = request.quiz.count;
        int reading = 0;
        // The reading part must leave at least one writing question. With --count 10, R may be 1
        // to 9. With --count 1 no R fits, and the message asks for a count of 2 or more.
        if (!readNumber(parser.value(o.mixed), reading) || reading < 1 || reading >= count)
            return count < 2 ? QStringLiteral("--mixed needs --count of 2 or more")
                             : QStringLiteral("--mixed must be the reading questions, 1 to %1")
                                   .arg(count - 1);
        request.quiz.kind = quiz::QuizKind::Mixed;
        request.quiz.readingCount = reading;
    }
    request.quiz.withAnswers = !parser.isSet(o.noAnswers);
    request.quiz.withSentences = !parser.isSet(o.noSentences);
    request.missed = parser.isSet(o.missed);
    request.review = parser.isSet(o.review);
    // --missed and --review are each read from their own flag first, then refused together.
    if (request.missed && request.review)
        return QStringLiteral("--missed and --review are two ways to draw: choose one");
    request.keepHistory = !parser.isSet(o.noHistory);
    return {};
}

// --title: one line that Shift_JIS can hold.
QString readTitle(const QCommandLineParser& parser, const Options& o, BatchRequest& request) {
    if (parser.isSet(o.title)) {
        const QString title = parser.value(o.title);
        // The title becomes one line of the sheet, so a line break in either form is refused.
        if (title.contains(u'\n') || title.contains(u'\r'))
            return QStringLiteral("--title must be one line");
        try {
            // The conversion serves only as a test; its result is dropped. The error reports the
            // character that could not be encoded, and the message quotes it.
            files::toCp932(title);
        } catch (const text::EncodeError& error) {
            const char32_t lacking = error.character();
            return QStringLiteral("--title: 「%1」 cannot be written in Shift_JIS")
                .arg(QString::fromUcs4(&lacking, 1));
        }
        request.title = title;
    }
    return {};
}

// The batch request, step by step; the first refusal's words, or empty.
QString readBatchRequest(const QCommandLineParser& parser, const Options& o,
                         const QStringList& files, BatchRequest& request) {
    // The order matters. readNumbers sets the count that readQuiz checks --mixed against, and
    // readFurigana sets the ruby that readSheetOptions copies for --seal.
    for (const auto read : {readNumbers, readDraw, readFurigana})
        if (const QString why = read(parser, o, request); !why.isEmpty())
            return why;
    // "--output=" with an empty value counts as missing.
    if (!parser.isSet(o.output) || parser.value(o.output).isEmpty())
        return QStringLiteral("--output is missing");
    // A batch needs exactly one positional word list.
    if (files.size() != 1)
        return QStringLiteral("one word list must be given");
    if (const QString why = readSheetOptions(parser, o, request); !why.isEmpty())
        return why;
    // A sheet to practise on is no quiz to hand out in versions.
    if (parser.isSet(o.versions) && request.sheet.layout == options::SheetLayout::Practice)
        return QStringLiteral("--versions is not for --layout practice");
    for (const auto read : {readQuiz, readTitle})
        if (const QString why = read(parser, o, request); !why.isEmpty())
            return why;
    return {};
}

} // namespace

// Arguments are decoded from the local 8-bit encoding before parsing.
CommandLine CommandLine::parse(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return parse(arguments);
}

CommandLine CommandLine::parse(const QStringList& arguments) {
    const Options o;
    QCommandLineParser parser;
    // A single dash takes the whole word as one long option, so "-count 5" reads as "--count 5".
    // This matches the Qt form "-platform" that withoutQtOptions removes.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption* option : o.all())
        parser.addOption(*option);

    CommandLine line;
    // Qt's own options are removed before parsing, since the parser would otherwise refuse them as
    // unknown.
    const QStringList ours = withoutQtOptions(arguments);
    // Records the refusal in line and returns a copy of it as the result.
    const auto refuse = [&line](const QString& why) {
        line.action_ = Action::Usage;
        line.error_ = why;
        return line;
    };
    // An unknown option or one missing its value fails here with the parser's own message.
    if (!parser.parse(ours))
        return refuse(parser.errorText());
    // Help is checked before version and before any other check, so "--help --count 0" still shows
    // the help.
    if (parser.isSet(o.help)) {
        line.action_ = Action::Help;
        return line;
    }
    if (parser.isSet(o.version)) {
        line.action_ = Action::Version;
        return line;
    }

    const QStringList files = parser.positionalArguments();
    {
        QString why;
        // The history reader writes its action, number, version and missed questions straight into
        // line. True means the line was a history command, and an empty why means it was accepted.
        if (readHistoryCommand(parser, o, files, why, line.action_, line.recordNumber_,
                               line.recordVersion_, line.recordMissed_))
            return why.isEmpty() ? line : refuse(why);
    }
    const std::vector<const QCommandLineOption*> batchOptions = o.batch();
    const bool batch =
        std::any_of(batchOptions.begin(), batchOptions.end(),
                    [&parser](const QCommandLineOption* option) { return parser.isSet(*option); });
    // Without a batch option the window opens, with at most one word list made into an absolute
    // path.
    if (!batch) {
        if (files.size() > 1)
            return refuse(QStringLiteral("only one word list can be opened"));
        if (!files.isEmpty())
            line.wordList_ = QFileInfo(files.constFirst()).absoluteFilePath();
        return line;
    }

    BatchRequest& request = line.batch_;
    if (const QString why = readBatchRequest(parser, o, files, request); !why.isEmpty())
        return refuse(why);
    // The paths are made absolute only after the whole request has passed.
    request.output = QFileInfo(parser.value(o.output)).absoluteFilePath();
    request.wordList = QFileInfo(files.constFirst()).absoluteFilePath();
    line.action_ = Action::Batch;
    return line;
}

QString CommandLine::usageText() {
    // The short form printed with a usage error.
    return QStringLiteral(
        "Usage: sorivan [WORDLIST]\n"
        "       sorivan --count N [--writing | --mixed R] [--no-answers] [--quizzes K]\n"
        "               [--rows LIST]\n"
        "               [--grade LIST] [--furigana F]\n"
        "               [--no-sentences]\n"
        "               [--layout text|vertical|practice] [--paper A4|B5|B4|A3|Letter]\n"
        "               [--orientation portrait|landscape] [--font FAMILY]\n"
        "               [--direction vertical|horizontal] [--trace N] [--grey PERCENT]\n"
        "               [--sentence-form line|box] [--title TEXT] [--missed | --review]\n"
        "               [--no-history] [--seed N] [--versions N] [--two-up] [--seal]\n"
        "               [--okurigana] [--key-page | --no-key-page]\n"
        "               --output PATH WORDLIST\n"
        "       sorivan --list-quizzes | --list-due\n"
        "       sorivan --record N --wrong LIST|none\n"
        "       sorivan --help | --version\n");
}

QString CommandLine::helpText() {
    // The help is the usage followed by the option descriptions, so the two texts cannot disagree
    // on the synopsis.
    return usageText() +
           QStringLiteral(
               "\n"
               "漢字の小テストを単語リスト（CSV）から作ります。\n"
               "Makes kanji quizzes from a word list (CSV).\n"
               "\n"
               "Without --count the window opens. A WORDLIST given is loaded as if it had been\n"
               "picked with データ読み込み.\n"
               "--count なしではウィンドウが開き、WORDLIST "
               "は「データ読み込み」で選んだように読み込まれます。\n"
               "\n"
               "With --count no window opens and no display is needed: WORDLIST is read as\n"
               "データ読み込み reads it, and K quizzes are made exactly as K presses of 問題作成 "
               "in\n"
               "a freshly started program make them.\n"
               "--count を付けるとウィンドウは開かず、起動直後に「問題作成」を K 回押したときと\n"
               "同じ問題を作って書き出します。\n"
               "\n"
               "  --count N      questions in each quiz, 1 to 1999 / 問題数\n"
               "  --writing      a writing quiz (書き取り); a reading quiz (読み取り) otherwise\n"
               "  --mixed R      reading and writing on one sheet (読み書き): R reading\n"
               "                 questions (1 to N-1), then N-R writing ones, all drawn\n"
               "                 without repeats, each part with its own instruction\n"
               "  --no-answers   no answer section / 解答なし (解答つき is the default)\n"
               "  --no-sentences every question by its word alone, as if the list had no\n"
               "                 sentences / 例文を使わない; by default a row whose third field\n"
               "                 is its example sentence is asked in it, the target marked\n"
               "                 〔 〕 on the text sheet (例文で出題)\n"
               "  --quizzes K    how many quizzes, 1 by default / 作る問題用紙の数\n"
               "  --rows LIST    draw only from these rows of the word list, counted from 1 as\n"
               "                 the grid numbers them: 41-60, or 1-10,31-40,55 / 出題範囲;\n"
               "                 rows without a word are left out, and none left is an\n"
               "                 error (exit status 1)\n"
               "  --grade LIST   draw only the words of these school years / 学年で選ぶ:\n"
               "                 3, 1-3 or 2,4; 7 is secondary school (中学); a word's grade\n"
               "                 is the highest among its kanji; goes with --rows and --missed\n"
               "  --furigana F   the sentences' ruby / ふりがな: marks (the list's own, the\n"
               "                 default), N (also every kanji not learnt by the end of\n"
               "                 grade N, 1-6, 7 for secondary school), all, or none; read\n"
               "                 by MeCab (libmecab2 and mecab-ipadic-utf8)\n"
               "  --output PATH  where the quizzes go / 書き出し先:\n"
               "                 PATH ending in .pdf: one PDF on the --paper size, each quiz\n"
               "                 from a new page;\n"
               "                 any other PATH: Shift_JIS text with CR LF as 保存 writes it, the\n"
               "                 extension made .txt; with K > 1 one file per quiz, numbered:\n"
               "                 quiz.txt becomes quiz-1.txt, quiz-2.txt, ...\n"
               "  --layout L     text (the sheet as 保存 and 印刷 lay it out, the default) or\n"
               "                 vertical (縦書き: squares, frames and a name box; .pdf only) or\n"
               "                 practice (練習プリント: each kanji of the words drawn, once a\n"
               "                 sheet, large with its stroke order and count, the word and its\n"
               "                 reading, squares to trace and squares to write in; .pdf only)\n"
               "  --paper P      A4 (default), B5, B4 (JIS B), A3 or Letter (8.5 x 11 in)\n"
               "                 / 用紙\n"
               "  --orientation O  portrait or landscape; portrait for text, landscape for\n"
               "                 vertical by default / 縦・横\n"
               "  --font FAMILY  the vertical sheet's face: IPAGothic (default), IPAMincho,\n"
               "                 Klee One, when installed, in any case / 縦書きの書体\n"
               "  --direction D  practice: vertical (rows as columns right to left, the\n"
               "                 default, on landscape) or horizontal (rows across, on\n"
               "                 portrait) / 練習プリントの向き\n"
               "  --trace N      practice: squares with the kanji in grey to trace, 0 to 10,\n"
               "                 3 by default / なぞる字の数\n"
               "  --grey P       practice: the traced kanji's grey, 5 to 60 per cent of black,\n"
               "                 20 by default / なぞる字の濃さ\n"
               "                 The models need the stroke-order face: apt install\n"
               "                 fonts-kanjistrokeorders; without it they print plain.\n"
               "  --title TEXT   the sheet's title in place of 小テスト（読み取り）or\n"
               "                 小テスト（書き取り）, as an edited title in the quiz window\n"
               "                 / 題名\n"
               "  --sentence-form F  line (the target side-lined, the answer's place beside\n"
               "                 it; the default) or box (the squares inside the sentence,\n"
               "                 the reading beside them) / 例文の形; vertical only\n"
               "  --missed       draw only from the words missed the last time a recorded\n"
               "                 quiz asked them / 間違えた語を出題範囲に; none in the list is\n"
               "                 an error (exit status 1); goes with --rows\n"
               "  --review       ask first the words due again by the review schedule, hardest\n"
               "                 first, then draw the rest / 復習を出題: a word missed comes back\n"
               "                 1 day after it was last asked, and each time it is right again\n"
               "                 after 7, 14, then 30 days; missed again, after 1 day. None due\n"
               "                 is an error (exit status 1); goes with --rows\n"
               "  --versions N   each quiz in N versions A, B, ... (2 to 4): the same questions\n"
               "                 in other orders, each with its own key and its letter by its\n"
               "                 number, each kept as a quiz of its own / 版; text outputs\n"
               "                 quiz-1A.txt, quiz-1B.txt, ...\n"
               "  --two-up       two half-size quizzes on each sheet, to cut apart (A4: two A5,\n"
               "                 B4: two B5, A3: two A4); with --versions A beside B\n"
               "                 / 2 枚取り; for --layout vertical\n"
               "  --key-page     a text sheet's answers start a new page of the PDF (the\n"
               "                 default) / 解答を新しいページから; --no-key-page runs them on\n"
               "                 after the questions, as printing does\n"
               "  --okurigana    a writing question whose word has okurigana (書く, 静か)\n"
               "                 asks them too: a square for each kanji and kana, the whole\n"
               "                 reading side-lined / 送りがなも書く; for --layout vertical\n"
               "  --seal         a box for the parent's seal beside the score / 保護者印\n"
               "                 (おうちの人 with --furigana 1 or 2); for --layout vertical\n"
               "  --no-history   keep no record of the quizzes written / 履歴に残さない\n"
               "  --seed N       start the random sequence at N, 0 to 4294967295; 0, where\n"
               "                 every run starts, is the default / 乱数の始まり. Another start\n"
               "                 is written at the end of each text sheet (乱数 N: that quiz's\n"
               "                 own start, so --seed N makes it again as the first quiz) and\n"
               "                 kept in the history\n"
               "\n"
               "Each quiz written is kept in the history, as each quiz printed or saved from the\n"
               "window is: $XDG_DATA_HOME/sorivan/history.sqlite3 (~/.local/share/sorivan/).\n"
               "書き出した問題は履歴に残り、結果を記録すると間違えた語を出題できます。\n"
               "  --list-quizzes the kept quizzes, newest first: No., date, kind, questions,\n"
               "                 word list, recorded, the start its draws began from (for\n"
               "                 --seed); a version's letter by its No. / 残した小テストの一覧;\n"
               "                 a TAB, line break or backslash in a list's name is written\n"
               "                 \\t, \\n, \\\\\n"
               "  --record N --wrong LIST\n"
               "                 records the results of quiz No. N, or of one of its versions\n"
               "                 (12A, 12B): LIST the questions missed, counted from 1 as\n"
               "                 printed, like 3,7-9, or none; recording again replaces them\n"
               "                 / 結果を記録\n"
               "  --list-due     the words due for review today, hardest first: word, reading,\n"
               "                 step (days), last asked, due on, times missed / 復習する語\n"
               "\n"
               "  -h, --help     this help\n"
               "  -v, --version  the program's version\n"
               "\n"
               "Example / 例:\n"
               "  sorivan --count 20 --writing --quizzes 6 --output class.pdf words.csv\n"
               "  sorivan --list-quizzes\n"
               "  sorivan --record 37 --wrong 2,5,9-10\n"
               "  sorivan --count 10 --missed --output retest.txt words.csv\n"
               "\n"
               "Exit status: 0 done, 1 the word list or the output failed (the message says why,\n"
               "in the words of the window's boxes; nothing is left half-written), 2 bad usage.\n"
               "A history that cannot be kept is an error too (履歴を保存できません: ...): no\n"
               "file is written, and no number printed is ever given to another quiz;\n"
               "--no-history writes the quizzes without keeping them. A run that finds the\n"
               "history in use by another copy says so and waits for it.\n");
}

QString CommandLine::versionText() {
    // SORIVAN_VERSION is a string macro that must be defined when this file is compiled.
    return QStringLiteral("sorivan %1\n").arg(QStringLiteral(SORIVAN_VERSION));
}

} // namespace sorivan::app
