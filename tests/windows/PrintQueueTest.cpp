// Printing as a user does: the quiz window's "印刷" against a CUPS daemon of
// the test's own, whose only queue writes PDF files. The daemon, its queue,
// spool and logs live in a temporary folder and go with it; the test process
// alone is pointed at the daemon through CUPS_SERVER. The queue's backend
// reads a configuration of the queue's own, which sends its PDF files, spool
// and log into that folder too, never into the user's own PDF folder.
//
// Exit code 77 (a skip) when no such daemon or queue can be had here; under
// CI=true that is a failure instead.

#include "PrivateHome.h"
#include "history/HistoryFile.h"
#include "options/FontSubstitutes.h"
#include "quiz/QuizSheet.h"
#include "text/Cp932.h"
#include "windows/PreviewWindow.h"
#include "windows/Unit2.h"
#include "wordlist/WordTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace sorivan::windows;

namespace {

constexpr int SkipCode = 77;
// A name of this run's own: the backend's configuration is named after it.
const QString Queue = QStringLiteral("sorivan_test_%1").arg(::getpid());

QString sbin(const QString& name) {
    return QStandardPaths::findExecutable(
        name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin")});
}

struct Result {
    bool ok = false;
    QString output;
};

Result run(const QString& program, const QStringList& arguments, int timeoutMs = 30000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Untranslated answers, so that they can be read.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {false, program + QStringLiteral(" did not finish")};
    }
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromLocal8Bit(process.readAll()).trimmed()};
}

// The daemon of the test, reached through a socket in its own folder.
class PrivateCups {
public:
    ~PrivateCups() { stop(); }

    // Empty when the daemon runs and a PDF queue can be made; else why not.
    QString start() {
        if (geteuid() != 0) {
            return QStringLiteral("the cups-pdf backend runs only for a daemon started as root");
        }
        cupsd_ = sbin(QStringLiteral("cupsd"));
        lpadmin_ = sbin(QStringLiteral("lpadmin"));
        if (cupsd_.isEmpty() || lpadmin_.isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty()) {
            return QStringLiteral("cupsd, lpadmin or lpstat is missing (cups-daemon, cups-client)");
        }
        if (!QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")) ||
            !QFile::exists(QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"))) {
            return QStringLiteral("the cups-pdf queue is missing (printer-driver-cups-pdf)");
        }
        if (!dir_.isValid()) {
            return QStringLiteral("no temporary folder");
        }
        socket_ = dir_.filePath(QStringLiteral("cups.sock"));
        if (socket_.toLocal8Bit().size() > 100) {
            return QStringLiteral("the temporary folder's path is too long for a socket");
        }
        // Filters run as the daemon's unprivileged user and need their way in.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::ExeOther);
        if (!writeConfig()) {
            return QStringLiteral("cannot write the daemon's configuration");
        }
        if (const QString problem = writeBackendConfig(); !problem.isEmpty()) {
            return problem;
        }
        qputenv("CUPS_SERVER", socket_.toLocal8Bit());
        // A destination chosen by the environment would hide the test's own.
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");

        daemon_.setProgram(cupsd_);
        daemon_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), path("cupsd.conf"),
                              QStringLiteral("-s"), path("cups-files.conf")});
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        // Should the test die, the daemon goes with it.
        daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon_.start();
        if (!daemon_.waitForStarted(10000)) {
            return QStringLiteral("cupsd does not start: ") + daemon_.errorString();
        }
        QElapsedTimer waited;
        waited.start();
        // lpstat -r exits 0 whether or not the scheduler runs: read its answer.
        while (run(QStringLiteral("lpstat"), {QStringLiteral("-r")}).output !=
               QStringLiteral("scheduler is running")) {
            if (daemon_.state() != QProcess::Running || waited.elapsed() > 20000) {
                return QStringLiteral("cupsd does not answer: ") + log();
            }
            QThread::msleep(100);
        }
        // Prove that a queue can be had, then leave the daemon without one.
        if (const QString problem = addQueue(); !problem.isEmpty()) {
            return problem;
        }
        return removeQueue();
    }

    QString addQueue() {
        const Result made = run(
            lpadmin_, {QStringLiteral("-p"), Queue, QStringLiteral("-E"), QStringLiteral("-v"),
                       QStringLiteral("cups-pdf:/") + Queue, QStringLiteral("-m"),
                       QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"), QStringLiteral("-o"),
                       QStringLiteral("pdftops-renderer-default=pdftocairo")});
        if (!made.ok) {
            return QStringLiteral("lpadmin cannot make the PDF queue: ") + made.output;
        }
        const Result chosen = run(lpadmin_, {QStringLiteral("-d"), Queue});
        return chosen.ok ? QString() : QStringLiteral("lpadmin -d: ") + chosen.output;
    }

    QString removeQueue() {
        const Result removed = run(lpadmin_, {QStringLiteral("-x"), Queue});
        return removed.ok ? QString() : QStringLiteral("lpadmin -x: ") + removed.output;
    }

    bool setAccepting(bool accepting) {
        return run(sbin(accepting ? QStringLiteral("cupsaccept") : QStringLiteral("cupsreject")),
                   {Queue})
            .ok;
    }

    // True once no job is waiting or being printed.
    bool waitUntilIdle(int timeoutMs = 60000) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            const Result jobs = run(QStringLiteral("lpstat"), {QStringLiteral("-o")});
            if (jobs.ok && jobs.output.isEmpty()) {
                return true;
            }
            QThread::msleep(200);
        }
        return false;
    }

    int completedJobs() {
        const Result jobs =
            run(QStringLiteral("lpstat"),
                {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), Queue});
        return jobs.output.isEmpty() ? 0 : static_cast<int>(jobs.output.split(u'\n').size());
    }

    QString log() const {
        QFile file(path("error_log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(2000))
                                              : QStringLiteral("(no log)");
    }

    // Where the queue's backend writes the PDF files.
    QString pdfFolder() const { return path("pdf"); }

    void stop() {
        if (!backendConfig_.isEmpty()) {
            QFile::remove(backendConfig_);
            backendConfig_.clear();
        }
        if (daemon_.state() == QProcess::NotRunning) {
            return;
        }
        daemon_.terminate();
        if (!daemon_.waitForFinished(10000)) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }

private:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    bool writeConfig() {
        const QString root = dir_.path();
        QFile files(path("cups-files.conf"));
        QFile daemon(path("cupsd.conf"));
        if (!files.open(QIODevice::WriteOnly) || !daemon.open(QIODevice::WriteOnly)) {
            return false;
        }
        files.write(QStringLiteral("ServerRoot %1\n"
                                   "RequestRoot %1/spool\n"
                                   "CacheDir %1/cache\n"
                                   "StateDir %1/state\n"
                                   "TempDir %1/tmp\n"
                                   "ErrorLog %1/error_log\n"
                                   "AccessLog %1/access_log\n"
                                   "PageLog %1/page_log\n"
                                   "FatalErrors none\n")
                        .arg(root)
                        .toLocal8Bit());
        daemon.write(QStringLiteral("Listen %1\n"
                                    "LogLevel warn\n"
                                    "Browsing Off\n"
                                    "WebInterface No\n"
                                    "DefaultAuthType None\n"
                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                    "  </Limit>\n</Policy>\n")
                         .arg(socket_)
                         .toLocal8Bit());
        // The daemon fixes the modes of the folders it knows, except the
        // temporary one, which its filters must be able to write.
        for (const char* sub : {"spool", "cache", "state"}) {
            QDir(root).mkdir(QString::fromLatin1(sub));
        }
        const QString tmp = path("tmp");
        return QDir(root).mkdir(QStringLiteral("tmp")) &&
               run(QStringLiteral("chgrp"), {QStringLiteral("lp"), tmp}).ok &&
               run(QStringLiteral("chmod"), {QStringLiteral("1770"), tmp}).ok;
    }

    // For a device cups-pdf:/NAME the backend reads cups-pdf-NAME.conf instead
    // of the shared cups-pdf.conf; it lives as long as the daemon.
    QString writeBackendConfig() {
        const QString config = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(Queue);
        if (QFile::exists(config)) {
            return config + QStringLiteral(" exists already");
        }
        if (!QDir(dir_.path()).mkdir(QStringLiteral("pdf"))) {
            return QStringLiteral("cannot make the PDF folder");
        }
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            return QStringLiteral("cannot write ") + config;
        }
        backendConfig_ = config;
        file.write(QStringLiteral("Out %1\n"
                                  "Spool %2\n"
                                  "Log %3\n")
                       .arg(pdfFolder(), path("cups-pdf-spool"), dir_.path())
                       .toLocal8Bit());
        return file.flush() ? QString() : QStringLiteral("cannot write ") + config;
    }

    QTemporaryDir dir_;
    QString backendConfig_;
    QString socket_;
    QString cupsd_;
    QString lpadmin_;
    QProcess daemon_;
};

// A setting of the shared cups-pdf configuration, ${USER} that of this user.
// Only the system's log and spool folders are read from it, never a folder
// of the user's.
QString cupsPdfSetting(const QString& key, const QString& fallback) {
    const passwd* user = getpwuid(geteuid());
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : QString();
    QString value = fallback;
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        const QRegularExpression line(QStringLiteral(R"(^\s*%1\s+(\S.*?)\s*$)").arg(key),
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(QString::fromLocal8Bit(conf.readAll()));
        if (m.hasMatch()) {
            value = m.captured(1);
        }
    }
    return value.replace(QStringLiteral("${USER}"), name);
}

// What the backend leaves on the system for the test's queue: a log of its
// own and, had it none yet, its spool folder. Both go when the test ends.
class BackendTraces {
public:
    BackendTraces()
        : log_(QDir(cupsPdfSetting(QStringLiteral("Log"), QStringLiteral("/var/log/cups")))
                   .filePath(QStringLiteral("cups-pdf-%1_log").arg(Queue))),
          spool_(
              cupsPdfSetting(QStringLiteral("Spool"), QStringLiteral("/var/spool/cups-pdf/SPOOL"))),
          logExisted_(QFile::exists(log_)), spoolExisted_(QDir(spool_).exists()) {}

    void remove() const {
        if (!logExisted_) {
            QFile::remove(log_);
        }
        if (!spoolExisted_) {
            QDir().rmdir(spool_); // only when empty
        }
    }

private:
    QString log_;
    QString spool_;
    bool logExisted_;
    bool spoolExisted_;
};

QStringList pdfsIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

QString toQ(const std::string& cp932) {
    const std::u32string text = sorivan::text::decodeCp932(cp932);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// pdftotext -layout only approximates spaces, and IPAGothic draws U+FF5E
// with the glyph of U+301C. The queue's conversion puts the single-byte
// glyphs into a font whose text pdftotext can only guess (")" comes back as
// nothing), so ASCII punctuation is left out of the comparison.
QString comparable(QString line) {
    line.replace(QChar(0x301C), QChar(0xFF5E));
    static const QRegularExpression punctuation(QStringLiteral("[!-/:-@\\[-`{-~]"));
    static const QRegularExpression blanks(QStringLiteral("[ \u3000]+"));
    return line.replace(punctuation, QStringLiteral(" "))
        .replace(blanks, QStringLiteral(" "))
        .trimmed();
}

// Answers the modal windows that "印刷" opens, from the event loop they run.
class ModalWatcher : public QObject {
public:
    // choose, when given, sets the dialog's widgets as a user would before
    // it is accepted.
    explicit ModalWatcher(bool acceptDialog, std::function<void(QPrintDialog*)> choose = {})
        : accept_(acceptDialog), choose_(std::move(choose)) {
        connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
        timer_.start(50);
    }

    QStringList dialogs; // object names of the print dialogs seen
    QStringList errors;  // texts of the message boxes seen

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            dialogs << dialog->objectName();
            if (accept_ && choose_) {
                choose_(dialog);
            }
            if (accept_) {
                dialog->accept();
            } else {
                dialog->reject();
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            errors << box->text();
            box->buttons().constFirst()->click();
        }
    }

    bool accept_;
    std::function<void(QPrintDialog*)> choose_;
    QTimer timer_;
};

// Sets a widget of the print dialog by its name, as clicks and keys would.
template <typename Widget> Widget* dialogWidget(QPrintDialog* dialog, const char* name) {
    auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
    if (!widget) {
        qWarning("the print dialog has no %s", name);
    }
    return widget;
}

} // namespace

class PrintQueueTest : public QObject {
    Q_OBJECT
public:
    explicit PrintQueueTest(PrivateCups& cups) : cups_(cups) {}

private slots:
    void initTestCase() {
        sorivan::options::registerFontSubstitutes();
        sorivan::wordlist::WordTable table;
        table.initialise();
        table.setCell(sorivan::wordlist::WordTable::KanjiCol, 1,
                      sorivan::text::encodeCp932(U"漢字"));
        table.setCell(sorivan::wordlist::WordTable::ReadingCol, 1,
                      sorivan::text::encodeCp932(U"かんじ"));
        sheet_ =
            sorivan::quiz::composeQuizSheet({1}, sorivan::quiz::QuizKind::Reading, true, table);
        QCOMPARE(sheet_.size(), std::size_t{14});
        pdfFolder_ = cups_.pdfFolder();
        before_ = pdfsIn(pdfFolder_);
    }

    void noPrinterShowsTheErrorAndNoDialog() {
        cups_.removeQueue(); // there is none unless a test ran before
        QVERIFY(QPrinterInfo::defaultPrinter().isNull());
        const std::size_t kept = keptQuizzes();
        TForm2 form;
        form.setQuizText(sheet_);
        keepIn(form);
        form.show();
        ModalWatcher watcher(true);
        form.Button1->click();
        QCOMPARE(watcher.dialogs, QStringList{});
        QCOMPARE(watcher.errors, QStringList{QStringLiteral("デフォルト プリンタが存在しません.")});
        QCOMPARE(pdfsIn(pdfFolder_), before_);
        QCOMPARE(keptQuizzes(), kept);
    }

    void printButtonPrintsTheSheetOnTheQueue() {
        QVERIFY2(cups_.addQueue().isEmpty(), qPrintable(cups_.log()));
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), Queue);
        const std::size_t kept = keptQuizzes();
        const QStringList pdfs = printFromWindow(true);
        QCOMPARE(pdfs.size(), 1);
        checkSheet(pdfs.front());
        QCOMPARE(keptQuizzes(), kept + 1); // printed, so handed out
    }

    void cancellingTheDialogPrintsNothing() {
        QVERIFY2(cups_.addQueue().isEmpty(), qPrintable(cups_.log()));
        const int jobs = cups_.completedJobs();
        const std::size_t kept = keptQuizzes();
        TForm2 form;
        form.setQuizText(sheet_);
        keepIn(form);
        form.show();
        ModalWatcher watcher(false);
        form.Button1->click();
        QCOMPARE(watcher.dialogs, QStringList{QStringLiteral("PrintDialog1")});
        QCOMPARE(watcher.errors, QStringList{});
        QVERIFY(cups_.waitUntilIdle());
        QCOMPARE(cups_.completedJobs(), jobs);
        QCOMPARE(newPdfs(), QStringList{});
        QCOMPARE(keptQuizzes(), kept); // cancelling keeps nothing
    }

    // CUPS refuses the job: its own message is shown, not a silent success,
    // and once the queue takes jobs again printing works as before.
    void refusedJobShowsTheMessageAndLaterPrintingWorks() {
        QVERIFY2(cups_.addQueue().isEmpty(), qPrintable(cups_.log()));
        QVERIFY(cups_.setAccepting(false));
        const std::size_t kept = keptQuizzes();
        {
            TForm2 form;
            form.setQuizText(sheet_);
            keepIn(form);
            form.show();
            ModalWatcher watcher(true);
            form.Button1->click();
            QCOMPARE(watcher.dialogs, QStringList{QStringLiteral("PrintDialog1")});
            QCOMPARE(watcher.errors.size(), 1);
            // CUPS words it in the user's language, always naming the queue.
            QVERIFY2(watcher.errors.front().contains(Queue), qPrintable(watcher.errors.front()));
        }
        QVERIFY(cups_.waitUntilIdle());
        QCOMPARE(newPdfs(), QStringList{});
        QCOMPARE(keptQuizzes(), kept); // a job refused is no quiz handed out

        QVERIFY(cups_.setAccepting(true));
        const QStringList pdfs = printFromWindow(true);
        QCOMPARE(pdfs.size(), 1);
        checkSheet(pdfs.front());
    }

    // The dialog's choices as a user sets them: pages 2 to 3 of a quiz of
    // five pages, last page first, two copies collated. What arrives is
    // those pages of the whole quiz, in that order, twice.
    void dialogChoicesDecideThePagesThatArrive() {
        QVERIFY2(cups_.addQueue().isEmpty(), qPrintable(cups_.log()));
        const std::vector<std::string> sheet = fivePageSheet();

        const QStringList whole = printFromWindow(true, sheet);
        QCOMPARE(whole.size(), 1);
        const QStringList all = pagesOf(whole.front());
        QCOMPARE(all.size(), 5);
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 5);

        const QStringList chosen = printFromWindow(true, sheet, [](QPrintDialog* dialog) {
            if (auto* range = dialogWidget<QRadioButton>(dialog, "printRange")) {
                range->setChecked(true);
            }
            if (auto* from = dialogWidget<QSpinBox>(dialog, "from")) {
                from->setValue(2);
            }
            if (auto* to = dialogWidget<QSpinBox>(dialog, "to")) {
                to->setValue(3);
            }
            if (auto* reverse = dialogWidget<QCheckBox>(dialog, "reverse")) {
                reverse->setChecked(true);
            }
            if (auto* copies = dialogWidget<QSpinBox>(dialog, "copies")) {
                copies->setValue(2);
            }
            if (auto* collate = dialogWidget<QCheckBox>(dialog, "collate")) {
                collate->setChecked(true);
            }
        });
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(pagesOf(chosen.front()), (QStringList{all[2], all[1], all[2], all[1]}));
    }

    // ページ指定 typed as a user types it: the dialog knows the document's
    // pages, takes the range, and only those pages arrive.
    void typedPageRangeGivesThosePages_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("the first page") << QStringLiteral("1") << QList<int>{1};
        QTest::newRow("pages 2 to 3") << QStringLiteral("2-3") << QList<int>{2, 3};
        QTest::newRow("the last page") << QStringLiteral("5") << QList<int>{5};
    }

    void typedPageRangeGivesThosePages() {
        QFETCH(QString, typed);
        QFETCH(QList<int>, expected);
        QVERIFY2(cups_.addQueue().isEmpty(), qPrintable(cups_.log()));
        const std::vector<std::string> sheet = fivePageSheet();
        if (fivePages_.isEmpty()) {
            const QStringList whole = printFromWindow(true, sheet);
            QCOMPARE(whole.size(), 1);
            fivePages_ = pagesOf(whole.front());
        }
        QCOMPARE(fivePages_.size(), 5);

        bool typedIn = false;
        QString refusal;
        const QStringList chosen = printFromWindow(true, sheet, [&](QPrintDialog* dialog) {
            if (!refusal.isEmpty()) {
                // Refused once: all pages, so that the dialog can close.
                if (auto* all = dialogWidget<QRadioButton>(dialog, "printAll"))
                    all->setChecked(true);
                return;
            }
            // A refused range is said in a box from inside the dialog's accept.
            QTimer::singleShot(500, [&refusal] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    refusal = box->text();
                    box->buttons().constFirst()->click();
                }
            });
            auto* pages = dialogWidget<QRadioButton>(dialog, "pagesRadioButton");
            auto* edit = dialogWidget<QLineEdit>(dialog, "pagesLineEdit");
            if (!pages || !edit)
                return;
            QTest::mouseClick(pages, Qt::LeftButton);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            // The dialog refuses what its page range does not hold.
            typedIn = edit->hasAcceptableInput();
        });
        QCOMPARE(refusal, QString());
        QVERIFY2(typedIn, qPrintable(typed));
        QCOMPARE(chosen.size(), 1);
        QStringList want;
        for (const int page : expected)
            want << fivePages_[page - 1];
        QCOMPARE(pagesOf(chosen.front()), want);
    }

    // "印刷…" in the preview prints the pages shown on the queue.
    void previewPrintsOnTheQueue() {
        QVERIFY2(cups_.addQueue().isEmpty(), qPrintable(cups_.log()));
        TForm2 form;
        form.setQuizText(sheet_);
        form.show();
        PreviewWindow preview({form.Memo1->toPlainText(), sorivan::quiz::QuizKind::Reading}, &form);
        preview.show();
        ModalWatcher watcher(true);
        preview.printButton->click();
        QCOMPARE(watcher.dialogs, QStringList{QStringLiteral("PrintDialog1")});
        QCOMPARE(watcher.errors, QStringList{});
        QVERIFY(cups_.waitUntilIdle());
        QElapsedTimer waited;
        waited.start();
        QStringList pdfs;
        while ((pdfs = newPdfs()).isEmpty() && waited.elapsed() < 10000)
            QThread::msleep(100);
        QCOMPARE(pdfs.size(), 1);
        checkSheet(pdfs.front());
    }

    // "印刷…" to a PDF file, chosen in the print dialog as a user does: the
    // pages are those of the batch mode's PDF of the same quiz and choices,
    // page size included.
    void previewPrintsToAFileAsTheBatchWrites_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QStringList>("arguments");
        using sorivan::options::Paper;
        using sorivan::options::SheetLayout;
        // The preview runs the key on unless told: the batch's --no-key-page.
        QTest::newRow("横書き A4")
            << int(SheetLayout::Text) << int(Paper::A4) << int(QPageLayout::Portrait)
            << QStringList{u"--no-key-page"_qs};
        QTest::newRow("縦書き B5 縦")
            << int(SheetLayout::Vertical) << int(Paper::B5) << int(QPageLayout::Portrait)
            << QStringList{u"--layout"_qs, u"vertical"_qs,      u"--paper"_qs,
                           u"B5"_qs,       u"--orientation"_qs, u"portrait"_qs};
    }

    void previewPrintsToAFileAsTheBatchWrites() {
        QFETCH(int, layout);
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(QStringList, arguments);
        QVERIFY2(cups_.addQueue().isEmpty(), qPrintable(cups_.log()));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString words = dir.filePath(QStringLiteral("words.csv"));
        {
            QFile file(words);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("漢字,かんじ\r\n");
        }
        const QString batch = dir.filePath(QStringLiteral("batch.pdf"));
        // Unkept, so its vertical sheet has no number, as the sheet printed here has none.
        QVERIFY(run(QStringLiteral(SORIVAN_BINARY),
                    QStringList{QStringLiteral("--no-history"), QStringLiteral("--count"),
                                QStringLiteral("1")} +
                        arguments + QStringList{QStringLiteral("--output"), batch, words})
                    .ok);

        TForm2 form;
        form.setQuizText(sheet_);
        form.show();
        PreviewWindow preview({form.Memo1->toPlainText(), sorivan::quiz::QuizKind::Reading}, &form);
        for (const auto& [box, value] :
             {std::pair{preview.layoutBox, layout}, std::pair{preview.paperBox, paper},
              std::pair{preview.orientationBox, orientation}})
            box->setCurrentIndex(box->findData(value));
        preview.show();
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        QString dialogSeen;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            answer.stop();
            dialogSeen = dialog->objectName();
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            if (!printers || !file) {
                dialog->reject();
                return;
            }
            printers->setCurrentIndex(printers->count() - 1); // Print to File (PDF)
            file->setText(printed);
            dialog->accept();
        });
        answer.start(50);
        preview.printButton->click();
        QCOMPARE(dialogSeen, QStringLiteral("PrintDialog1"));
        const auto info = [](const QString& pdf) {
            QString text = run(QStringLiteral("pdftotext"),
                               {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
                               .output;
            const QString size =
                run(QStringLiteral("pdfinfo"), {pdf})
                    .output.split(u'\n')
                    .filter(QRegularExpression(QStringLiteral("^(Pages|Page size):")))
                    .join(u'\n');
            return size + u'\n' + comparable(text);
        };
        QVERIFY(QFile::exists(printed));
        QCOMPARE(info(printed), info(batch));
    }

private:
    // A reading quiz of 60 words with its key: five pages on the queue's
    // paper, each with questions of its own.
    static std::vector<std::string> fivePageSheet() {
        sorivan::wordlist::WordTable table;
        table.initialise();
        std::vector<int> rows;
        for (int row = 1; row <= 60; ++row) {
            const std::u32string n = U"漢字" + std::u32string(1, U'０' + row % 10);
            table.setCell(sorivan::wordlist::WordTable::KanjiCol, row,
                          sorivan::text::encodeCp932(n));
            table.setCell(sorivan::wordlist::WordTable::ReadingCol, row,
                          sorivan::text::encodeCp932(U"かんじ"));
            rows.push_back(row);
        }
        return sorivan::quiz::composeQuizSheet(rows, sorivan::quiz::QuizKind::Reading, true, table);
    }

    // Presses "印刷" on a window holding the sheet; the PDFs the queue wrote.
    QStringList printFromWindow(bool accept) { return printFromWindow(accept, sheet_); }

    QStringList printFromWindow(bool accept, const std::vector<std::string>& sheet,
                                std::function<void(QPrintDialog*)> choose = {}) {
        TForm2 form;
        form.setQuizText(sheet);
        keepIn(form);
        form.show();
        ModalWatcher watcher(accept, std::move(choose));
        form.Button1->click();
        if (watcher.dialogs != QStringList{QStringLiteral("PrintDialog1")} ||
            !watcher.errors.isEmpty()) {
            qWarning() << "dialogs" << watcher.dialogs << "errors" << watcher.errors;
            return {};
        }
        if (!cups_.waitUntilIdle()) {
            qWarning() << "the queue did not empty:" << cups_.log();
            return {};
        }
        // The backend writes the file as the job ends; give it a moment.
        QElapsedTimer waited;
        waited.start();
        QStringList found;
        while ((found = newPdfs()).isEmpty() && waited.elapsed() < 10000) {
            QThread::msleep(100);
        }
        return found;
    }

    // Each page of a PDF the queue wrote (which then goes) as its first
    // question number and its count of boxes: the queue's conversion leaves
    // glyphs whose text pdftotext reads differently from one job to the next
    // (")" as nothing, "0" as a control), but these it reads alike.
    QStringList pagesOf(const QString& name) {
        const QString file = QDir(pdfFolder_).filePath(name);
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                         file, QStringLiteral("-")});
        const bool read = pdftotext.waitForFinished(60000) && pdftotext.exitCode() == 0;
        QFile::remove(file);
        if (!read) {
            return {};
        }
        QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
            pages.removeLast();
        }
        static const QRegularExpression question(QStringLiteral(R"(\(\s*(\d+))"));
        QStringList result;
        for (const QString& page : pages) {
            const QRegularExpressionMatch first = question.match(page);
            result << QStringLiteral("(%1 %2 boxes")
                          .arg(first.hasMatch() ? first.captured(1) : QStringLiteral("-"))
                          .arg(page.count(u'['));
        }
        return result;
    }

    void checkSheet(const QString& name) {
        const QString file = QDir(pdfFolder_).filePath(name);
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                         file, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(60000));
        QCOMPARE(pdftotext.exitCode(), 0);
        const QString out = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QFile::remove(file);

        QStringList pages = out.split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
            pages.removeLast();
        }
        QCOMPARE(pages.size(), 1);
        QStringList got;
        for (const QString& line : pages.front().split(u'\n')) {
            if (!comparable(line).isEmpty()) {
                got << comparable(line);
            }
        }
        QStringList expected;
        for (const std::string& line : sheet_) {
            if (!comparable(toQ(line)).isEmpty()) {
                expected << comparable(toQ(line));
            }
        }
        QCOMPARE(got, expected);
    }

    QStringList newPdfs() const {
        QStringList found;
        for (const QString& name : pdfsIn(pdfFolder_)) {
            if (!before_.contains(name)) {
                found << name;
            }
        }
        return found;
    }

    // The window keeps its quiz, as the main window has it do, in a history
    // of the test's own.
    void keepIn(TForm2& form) {
        form.setQuizToKeep(&history_, {sorivan::quiz::QuizKind::Reading,
                                       "words.csv",
                                       {{"漢字", "かんじ", ""}},
                                       std::nullopt});
    }
    std::size_t keptQuizzes() { return history_.open().quizzes().size(); }

    PrivateCups& cups_;
    QTemporaryDir historyDir_;
    sorivan::history::HistoryFile history_{
        historyDir_.filePath(QStringLiteral("history.sqlite3")).toStdString()};
    std::vector<std::string> sheet_;
    QString pdfFolder_;
    QStringList before_;
    QStringList fivePages_; // the whole five-page quiz as it arrived, page by page
};

int main(int argc, char* argv[]) {
    // Before anything reads the user's CUPS options or Qt's dialog history.
    const PrivateHome home;
    const bool ci = qgetenv("CI") == "true";
    const BackendTraces traces;
    PrivateCups cups;
    if (const QString problem = cups.start(); !problem.isEmpty()) {
        cups.stop();
        traces.remove();
        std::fprintf(stderr, "print queue test skipped: %s\n", qPrintable(problem));
        if (ci) {
            std::fprintf(stderr, "CI=true: a skipped print queue test fails the run\n");
            return 1;
        }
        return SkipCode;
    }
    // The preview's choices go to a folder of the test's own.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    PrintQueueTest test(cups);
    const int failed = QTest::qExec(&test, argc, argv);
    cups.stop();
    traces.remove();
    return failed;
}

#include "PrintQueueTest.moc"
