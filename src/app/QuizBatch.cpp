#include "app/QuizBatch.h"

#include "app/BatchKeeping.h"
#include "files/LocalPath.h"
#include "files/PendingFiles.h"
#include "files/QtCp932.h"
#include "files/QuizFile.h"
#include "history/HistoryFile.h"
#include "history/HistoryWords.h"
#include "history/ReviewSchedule.h"
#include "options/PageSetup.h"
#include "pages/QuizText.h"
#include "pages/SheetDrawing.h"
#include "pages/SheetPdf.h"
#include "pages/VerticalFont.h"
#include "quiz/QuizMaker.h"
#include "quiz/QuizVersions.h"
#include "quiz/RandomGenerator.h"
#include "quiz/SheetStamp.h"
#include "readings/LazyAnalyser.h"
#include "wordlist/WordListImport.h"
#include "wordlist/WordTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace sorivan::app {

namespace {

// The file a save through path lands in: where a link points, even to a
// file not there yet.
QString savedFile(const QString& path) {
    QFileInfo info(path);
    // A loop of links ends somewhere; the write through it fails on its own.
    for (int hops = 0; !info.exists() && info.isSymLink() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    if (info.exists())
        return info.canonicalFilePath();
    return QDir::cleanPath(info.absoluteFilePath());
}

// The first of paths that is the same file as one before it, with that one;
// -1 when they are all different files.
std::pair<qsizetype, qsizetype> firstSameFile(const QStringList& paths) {
    std::map<QString, qsizetype> names;
    std::map<std::pair<dev_t, ino_t>, qsizetype> files;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // Only a path without a file name repeats; writing to it fails anyway.
        if (i > 0 && paths[i] == paths[i - 1])
            continue;
        if (const auto [at, added] = names.emplace(savedFile(paths[i]), i); !added)
            return {at->second, i};
        struct stat info {};
        if (::stat(QFile::encodeName(paths[i]).constData(), &info) == 0)
            if (const auto [at, added] = files.emplace(std::pair{info.st_dev, info.st_ino}, i);
                !added)
                return {at->second, i};
    }
    return {-1, -1};
}

// The words of one quiz: the rows drawn and the cells its sheet shows.
struct DrawnWords {
    const wordlist::WordTable& table;
    const std::vector<int>& rows;
    quiz::QuizKind kind;
    bool answers;
};

// Why the first cell of the sheet's words that face cannot draw fails, told
// by the word list's line (row N of the table is line N of the list);
// empty when each cell alone can be drawn.
QString cellThatCannotBeDrawn(const DrawnWords& words, const QFont& face) {
    using wordlist::WordTable;
    const bool reading = words.kind == quiz::QuizKind::Reading;
    std::vector<int> columns{reading ? WordTable::KanjiCol : WordTable::ReadingCol};
    // A mixed sheet shows both.
    if (words.answers || words.kind == quiz::QuizKind::Mixed)
        columns.push_back(reading ? WordTable::ReadingCol : WordTable::KanjiCol);
    // The questions come first on the sheet, then the answers.
    for (const int column : columns) {
        for (const int row : words.rows) {
            try {
                pages::QuizText::printableLines(files::toQString(words.table.cell(column, row)),
                                                face);
            } catch (const std::runtime_error& cell) {
                // The cell alone is a text of one line.
                static const QRegularExpression firstLine(QStringLiteral("^1 行目"));
                return QString::fromUtf8(cell.what())
                    .replace(firstLine, QStringLiteral("単語リストの %1 行目").arg(row));
            }
        }
    }
    return {};
}

// A sheet that cannot be drawn, told by the word list's line rather than the
// sheet's, with the quiz's number when there are several.
std::runtime_error cannotDraw(const std::runtime_error& error, const DrawnWords& words,
                              const QFont& face, int quiz, int quizzes) {
    QString message = cellThatCannotBeDrawn(words, face);
    if (message.isEmpty())
        message = QString::fromUtf8(error.what());
    if (quizzes > 1)
        message += QStringLiteral("（%1 番目の問題用紙）").arg(quiz + 1);
    return std::runtime_error(message.toStdString());
}

// The installed face of that name, in any case, that can draw the sheet's
// kana and kanji itself; empty when there is none. A face without them
// would draw boxes, or another face in their place.
QString japaneseFace(const QString& family) {
    for (const QString& installed : QFontDatabase::families()) {
        if (installed.compare(family, Qt::CaseInsensitive) != 0)
            continue;
        const QRawFont face = QRawFont::fromFont(QFont(installed));
        for (const char16_t c : std::u16string_view(u"あア漢名前"))
            if (!face.supportsCharacter(QChar(c)))
                return {};
        return installed;
    }
    return {};
}

// --rows cut to the rows that hold a word, as the window cuts a selection.
// With no items at all the quiz's own refusal says so.
quiz::QuestionPool poolOf(const BatchRequest& request, const wordlist::WordTable& table) {
    if (request.rows.empty())
        return {};
    const quiz::QuestionPool pool = quiz::QuestionPool::ofBlocks(request.rows, table);
    if (pool.rows().empty() && table.DataCount() > 0)
        throw std::runtime_error(
            QStringLiteral("--rows %1: none of these rows holds a word of the word list")
                .arg(request.rowList)
                .toStdString());
    return pool;
}

// The pool cut to the words of the chosen grades; none left is an error.
quiz::QuestionPool gradePool(const quiz::QuestionPool& pool, const BatchRequest& request,
                             const wordlist::WordTable& table) {
    std::vector<int> rows;
    for (const int row : quiz::rowsOfGrades(table, request.grades))
        if (pool.contains(row, table.DataCount()))
            rows.push_back(row);
    if (rows.empty() && table.DataCount() > 0)
        throw std::runtime_error(
            QStringLiteral("--grade %1: %2の語が単語リストにありません")
                .arg(request.gradeList, QString::fromStdString(quiz::gradesText(request.grades)))
                .toStdString());
    return quiz::QuestionPool::ofRows(std::move(rows), table);
}

// The pool cut to the words missed the last time they were asked; none
// left is an error.
quiz::QuestionPool missedPool(const quiz::QuestionPool& pool, const wordlist::WordTable& table,
                              history::HistoryFile& history) {
    std::vector<int> rows;
    for (const int row : history::rowsOf(table, history.read().missedWords()))
        if (pool.contains(row, table.DataCount()))
            rows.push_back(row);
    if (rows.empty())
        throw std::runtime_error("--missed: 前回間違えた語が単語リストにありません");
    return quiz::QuestionPool::ofRows(std::move(rows), table);
}

// The words due for review in the pool, hardest first; none is an error.
std::vector<int> dueRows(const quiz::QuestionPool& pool, const wordlist::WordTable& table,
                         history::HistoryFile& history) {
    using namespace history;
    std::vector<int> rows;
    const auto due = dueWords(reviewSchedule(history.read().recordedAnswers(), localToday()));
    for (const int row : rowsInOrder(table, due))
        if (pool.contains(row, table.DataCount()))
            rows.push_back(row);
    if (rows.empty())
        throw std::runtime_error("--review: 今日復習する語が単語リストにありません");
    return rows;
}

// The sheets of a run one after another: each quiz as it is made, or its
// versions, holding one quiz's versions at a time.
class SheetSequence {
public:
    SheetSequence(const quiz::QuizRequest& request, const wordlist::WordTable& table,
                  const quiz::QuestionPool& pool, std::uint32_t start, int versions)
        : request_(request), table_(table), pool_(pool), random_(start), versions_(versions) {}

    // The next sheet's quiz; refusal set when it cannot be made.
    quiz::MadeQuiz next() {
        if (pending_.empty()) {
            quiz::MadeQuiz made = quiz::makeQuiz(request_, table_, random_, pool_);
            if (made.refusal != quiz::PickRefusal::None)
                return made;
            for (quiz::MadeQuiz& version : quiz::makeVersions(made, request_, versions_))
                pending_.push_back(std::move(version));
        }
        quiz::MadeQuiz made = std::move(pending_.front());
        pending_.pop_front();
        return made;
    }

private:
    const quiz::QuizRequest& request_;
    const wordlist::WordTable& table_;
    const quiz::QuestionPool& pool_;
    quiz::RandomGenerator random_;
    int versions_;
    std::deque<quiz::MadeQuiz> pending_;
};

// The request with its face as installed; another face would be drawn
// instead of the one asked for.
BatchRequest withFaceFound(BatchRequest request) {
    if (!request.sheet.family.isEmpty()) {
        const QString face = japaneseFace(request.sheet.family);
        if (face.isEmpty())
            throw std::runtime_error(QStringLiteral("フォント「%1」がありません")
                                         .arg(request.sheet.family)
                                         .toStdString());
        request.sheet.family = face;
    }
    return request;
}

// The word list into the table as データ読み込み loads it; the window's box
// after a load is a note, and the batch goes on as the load does.
void readWordList(const BatchRequest& request, wordlist::WordTable& table) {
    table.initialise();
    const wordlist::ImportReport report =
        wordlist::importWordList(table, files::localPath(request.wordList));
    if (report.hasDoubtfulRows() && request.quiz.withSentences)
        std::fprintf(stderr, "sorivan: %s\n", wordlist::doubtfulRowsMessage(report).c_str());
    if (report.linesNotRead > 0)
        std::fprintf(stderr, "sorivan: %s\n", wordlist::linesNotReadMessage(report).c_str());
}

// The rows the quizzes draw from: --rows, then --grade, then --missed.
quiz::QuestionPool drawnFrom(const BatchRequest& request, const wordlist::WordTable& table,
                             history::HistoryFile& history) {
    quiz::QuestionPool pool = poolOf(request, table);
    if (request.grades.any())
        pool = gradePool(pool, request, table);
    const int ofGrades = pool.size(table.DataCount());
    if (request.missed)
        pool = missedPool(pool, table, history);
    // Too few words of the grades: the range's refusal, with how many there
    // are, and how many of them were missed when only those are drawn.
    if (request.grades.any() && request.quiz.count > pool.size(table.DataCount())) {
        QString counts = QStringLiteral("%1の語は %2 語")
                             .arg(QString::fromStdString(quiz::gradesText(request.grades)))
                             .arg(ofGrades);
        if (request.missed)
            counts += QStringLiteral("、そのうち前回間違えた語は %1 語")
                          .arg(pool.size(table.DataCount()));
        throw std::runtime_error(
            QStringLiteral("%1（%2です）")
                .arg(QString::fromUtf8(quiz::refusalMessage(quiz::PickRefusal::TooManyForRange)),
                     counts)
                .toStdString());
    }
    return pool;
}

// The sentences' ruby as asked; automatic ruby needs the analyser, loaded
// here, and without it the sheets come all the same with the list's own.
// In any mode it reads a target inside a compound, when it can.
quiz::FuriganaRequest furiganaFor(const BatchRequest& request, readings::LazyAnalyser& analyser) {
    quiz::FuriganaRequest furigana;
    furigana.mode = request.furigana;
    furigana.analyser = &analyser;
    if (request.furigana == quiz::FuriganaMode::Automatic) {
        try {
            analyser.load();
            furigana.choice = request.furiganaGrade;
        } catch (const readings::ReadingsUnavailable& missing) {
            std::fprintf(stderr, "sorivan: %s\n", missing.what());
            furigana.mode = quiz::FuriganaMode::Marked;
        }
    }
    return furigana;
}

// A sheet to practise on is no quiz to mark: the history keeps none. Its
// words are practised as the list writes them, not as a sentence inflects
// them; the same words are drawn either way.
BatchRequest forPractice(BatchRequest request) {
    request.keepHistory = false;
    request.quiz.withSentences = false;
    if (!options::hasStrokeOrderFace())
        std::fprintf(stderr, "sorivan: %s\n",
                     options::missingStrokeOrderFace().toUtf8().constData());
    return request;
}

// The quiz the run makes: one generator from its start, the quizzes of one
// fresh run.
quiz::QuizRequest quizOf(const BatchRequest& request, const quiz::QuestionPool& pool,
                         const wordlist::WordTable& table, history::HistoryFile& history,
                         readings::LazyAnalyser& analyser) {
    quiz::QuizRequest quiz = request.quiz;
    quiz.stampStart = request.seed != 0;
    if (request.review)
        quiz.first = dueRows(pool, table, history);
    quiz.furigana = furiganaFor(request, analyser);
    return quiz;
}

// The sheets of the run as they are written: each quiz made, its notes
// told, its title put in.
class MadeSheets {
public:
    MadeSheets(const BatchRequest& request, const quiz::QuizRequest& quiz,
               const wordlist::WordTable& table, const quiz::QuestionPool& pool)
        : request_(request), quiz_(quiz), table_(table), pool_(pool),
          made_(quiz, table, pool, request.seed, request.versions),
          sheets_(request.quizzes * request.versions),
          // The title line as the sheet composes it, with the title given instead.
          title_(request.title
                     ? std::optional(std::string(11, ' ') + files::toCp932(*request.title))
                     : std::nullopt) {}

    int sheets() const { return sheets_; }
    const pages::SheetSource& first() const { return first_; }
    void makeFirst() { first_ = next(); }
    // Sheet k: the first as made before, then each made as it is asked for;
    // with the kept quiz's number when it has one.
    pages::SheetSource take(int k, std::optional<std::int64_t> number = std::nullopt) {
        pages::SheetSource sheet = k == 0 ? std::exchange(first_, {}) : next();
        if (number) {
            const std::vector<std::string> lines = pages::QuizText::lines(sheet.text);
            std::vector<std::string> numbered = lines;
            quiz::numberStamp(numbered, *number);
            if (numbered != lines)
                sheet.text = pages::QuizText::asSaved(numbered);
            sheet.number = number;
        }
        return sheet;
    }

    // A sheet its face cannot draw, told by the word list's line.
    std::runtime_error told(const std::runtime_error& error, const QFont& face, int k) const {
        return cannotDraw(error, {table_, drawn_, quiz_.kind, quiz_.withAnswers}, face, k, sheets_);
    }

private:
    pages::SheetSource next();
    void refuse(quiz::PickRefusal refusal) const;

    const BatchRequest& request_;
    const quiz::QuizRequest& quiz_;
    const wordlist::WordTable& table_;
    const quiz::QuestionPool& pool_;
    SheetSequence made_;
    int sheets_;
    std::optional<std::string> title_;
    int madeCount_ = 0;
    std::vector<int> drawn_; // the rows of the sheet made last
    pages::SheetSource first_;
};

void MadeSheets::refuse(quiz::PickRefusal refusal) const {
    if (refusal == quiz::PickRefusal::TooManyForRange && request_.missed)
        throw std::runtime_error(
            QStringLiteral("%1（--missed: 出題できる前回間違えた語は %2 語です）")
                .arg(QString::fromUtf8(quiz::refusalMessage(refusal)))
                .arg(pool_.size(table_.DataCount()))
                .toStdString());
    if (refusal != quiz::PickRefusal::None)
        throw std::runtime_error(quiz::refusalMessage(refusal));
}

pages::SheetSource MadeSheets::next() {
    quiz::MadeQuiz made = made_.next();
    refuse(made.refusal);
    ++madeCount_;
    // What the window tells after 問題作成, each note a line.
    for (const std::string& note : made.visibleAnswers)
        std::fprintf(
            stderr, "sorivan: %s%s\n", note.c_str(),
            sheets_ > 1
                ? QStringLiteral("（%1 番目の問題用紙）").arg(madeCount_).toUtf8().constData()
                : "");
    if (title_)
        made.lines.front() = *title_;
    drawn_ = std::move(made.rows);
    pages::SheetSource sheet{pages::QuizText::asSaved(made.lines), quiz_.kind,
                             std::move(made.items)};
    sheet.version = made.version;
    return sheet;
}

// The quizzes kept, then the files put in place: a keep that fails leaves
// every target as it was, and files that cannot be placed take their quizzes
// out of the history again.
void placeKept(files::PendingFiles& files, BatchKeeping& keeping,
               const std::function<QuizAgain()>& quizAgain) {
    keeping.keep(quizAgain);
    try {
        files.commit();
    } catch (...) {
        keeping.forget();
        throw;
    }
}

// Every sheet into one PDF, checked before the file is opened.
void writePdf(const BatchRequest& request, const QString& path, MadeSheets& made,
              BatchKeeping& keeping, const std::function<QuizAgain()>& quizAgain) {
    const QFont font = pages::QuizText::font();
    const options::SheetOptions& options = request.sheet;
    const QFont face = options.layout != options::SheetLayout::Text
                           ? pages::VerticalFont::face(options.family)
                           : font;
    try {
        pages::SheetDrawing::check({made.first()}, font, options);
        // Told before anything is written, as the preview shows it.
        if (const std::size_t pages = pages::SheetDrawing::questionPages(made.first(), options);
            pages > 1)
            std::fprintf(stderr, "sorivan: %s\n",
                         pages::SheetDrawing::pagesNote(pages).toUtf8().constData());
    } catch (const std::runtime_error& error) {
        throw made.told(error, face, 0);
    }
    files::PendingFiles files({path});
    keeping.reserve(request.quizzes, request.versions);
    QPdfWriter writer(&files.device(0));
    pages::SheetPdf pdf(writer, font, options);
    // The vertical sheet shows each quiz's number, and every sheet of a
    // version its quiz's, one for all its versions: given before it is drawn.
    const bool numbered = options.layout == options::SheetLayout::Vertical || request.versions > 1;
    for (int k = 0; k < made.sheets(); ++k) {
        pages::SheetSource sheet = made.take(k, numbered ? keeping.numberOf(k) : std::nullopt);
        try {
            pdf.add(sheet);
        } catch (const std::runtime_error& error) {
            throw made.told(error, face, k);
        }
    }
    pdf.finish();
    placeKept(files, keeping, quizAgain);
}

// Each sheet into its own text file.
void writeText(const QStringList& paths, MadeSheets& made, BatchKeeping& keeping, int versions,
               const std::function<QuizAgain()>& quizAgain) {
    using files::QuizFile;
    QuizFile::encode(made.first().text); // refuses before any file is opened
    files::PendingFiles files(paths);
    keeping.reserve(made.sheets() / versions, versions);
    for (int k = 0; k < made.sheets(); ++k) {
        // Versions share their quiz's number, and their sheets show it.
        const std::optional<std::int64_t> number =
            versions > 1 ? keeping.numberOf(k) : std::nullopt;
        const std::string bytes = QuizFile::encode(made.take(k, number).text);
        files.write(k, bytes.data(), static_cast<qint64>(bytes.size()));
    }
    placeKept(files, keeping, quizAgain);
}

} // namespace

QStringList QuizBatch::outputPaths(const BatchRequest& request) {
    if (files::QuizFile::isPdfPath(request.output))
        return {request.output};
    const QString path = files::QuizFile::txtPath(request.output);
    // A path without a file name stays as it is, and writing to it fails.
    const int sheets = request.quizzes * request.versions;
    if (sheets == 1 || path.endsWith(u'/'))
        return QStringList(sheets, path);
    const QString stem = path.endsWith(QStringLiteral(".txt")) ? path.chopped(4) : path;
    QStringList paths;
    for (int k = 1; k <= request.quizzes; ++k) {
        if (request.versions == 1) {
            paths << QStringLiteral("%1-%2.txt").arg(stem).arg(k);
            continue;
        }
        for (int v = 0; v < request.versions; ++v)
            paths << QStringLiteral("%1-%2%3.txt")
                         .arg(stem)
                         .arg(k)
                         .arg(QLatin1Char(quiz::versionLetter(v)));
    }
    return paths;
}

void QuizBatch::run(const BatchRequest& given) {
    BatchRequest request = withFaceFound(given);
    if (request.sheet.layout == options::SheetLayout::Practice)
        request = forPractice(std::move(request));
    const QStringList paths = outputPaths(request);
    refuseOutputs(request, paths);
    wordlist::WordTable table;
    readWordList(request, table);
    history::HistoryFile history;
    waitForOtherCopies(history);
    const quiz::QuestionPool pool = drawnFrom(request, table, history);
    // Kept just before the files are put in place.
    BatchKeeping keeping(history, request, table);

    // The analyser loaded only when needed: its dictionary takes a while.
    readings::LazyAnalyser analyser;
    const quiz::QuizRequest quiz = quizOf(request, pool, table, history, analyser);
    MadeSheets made(request, quiz, table, pool);

    // The quizzes made again for the history, as a fresh run makes them.
    quiz::QuizRequest drawOnly = quiz;
    drawOnly.furigana = {}; // the rows do not depend on the ruby
    SheetSequence again(drawOnly, table, pool, request.seed, request.versions);
    const std::function<QuizAgain()> rowsAgain = [&] {
        quiz::MadeQuiz madeAgain = again.next();
        return QuizAgain{std::move(madeAgain.rows), madeAgain.start, madeAgain.version,
                         quiz::kindsOf(madeAgain.items)};
    };

    // Each quiz goes to its file's temporary as it is made, and all files
    // are committed together; only one quiz is held at a time. The first is
    // made before any file is opened, so that a quiz that cannot be made is
    // the error shown.
    made.makeFirst();
    if (files::QuizFile::isPdfPath(request.output))
        writePdf(request, paths.constFirst(), made, keeping, rowsAgain);
    else
        writeText(paths, made, keeping, request.versions, rowsAgain);
}

void QuizBatch::refuseOutputs(const BatchRequest& request, const QStringList& paths) {
    // The extension rule would put a file beside the folder, not in it.
    if (QFileInfo(request.output).isDir())
        throw std::runtime_error(QStringLiteral("%1 はフォルダなので書き出せません")
                                     .arg(QDir::toNativeSeparators(request.output))
                                     .toStdString());
    if (const auto [first, second] = firstSameFile(paths); first >= 0)
        throw std::runtime_error(
            QStringLiteral("ファイル %1 と %2 は同じファイルなので書き出せません")
                .arg(QDir::toNativeSeparators(paths[first]),
                     QDir::toNativeSeparators(paths[second]))
                .toStdString());
    struct stat list {};
    if (::stat(QFile::encodeName(request.wordList).constData(), &list) != 0)
        return; // the import says why it can't be read
    for (const QString& path : paths) {
        struct stat out {};
        if (::stat(QFile::encodeName(path).constData(), &out) == 0 && out.st_dev == list.st_dev &&
            out.st_ino == list.st_ino)
            throw std::runtime_error(
                QStringLiteral("ファイル %1 は読み込む単語リストなので書き出せません")
                    .arg(QDir::toNativeSeparators(path))
                    .toStdString());
    }
}

} // namespace sorivan::app
