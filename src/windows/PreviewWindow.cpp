#include "windows/PreviewWindow.h"

#include "files/QuizFile.h"
#include "options/PageSetup.h"
#include "options/SheetSettings.h"
#include "pages/QuizPdf.h"
#include "quiz/QuizVersions.h"
#include "widgets/FileDialog.h"
#include "widgets/HandlerGuard.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PracticeChoices.h"
#include "widgets/PrintDialog.h"
#include "widgets/PushButton.h"
#include "widgets/WindowLayout.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

using sorivan::output::Paper;
using sorivan::output::SheetLayout;
using sorivan::output::SheetOptions;
using sorivan::platform::MessageBoxes;
using sorivan::platform::runGuarded;

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    bool checkable = false) {
    auto* made = new sorivan::platform::PushButton(caption, parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setCheckable(checkable);
    return made;
}

// Selects the item holding value without announcing it as a change.
void select(QComboBox* box, const QVariant& value) {
    const QSignalBlocker quiet(box);
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

PreviewWindow::PreviewWindow(const sorivan::output::SheetSource& sheet, QWidget* parent)
    : QDialog(parent), sheet_(sheet), options_(sorivan::output::SheetSettings::load()),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    setModal(true);
    setSizeGripEnabled(true);
    if (parent)
        setFont(parent->font());

    // The pages are drawn for no particular printer: on a PDF device, with
    // the margins the PDF and the batch use, so that what is shown is what
    // "PDF保存…" writes.
    printer_->setOutputFormat(QPrinter::PdfFormat);
    sorivan::output::setPage(*printer_, options_.pageLayout());
    Preview = new QPrintPreviewWidget(printer_.get(), this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setZoomMode(QPrintPreviewWidget::FitInView);
    // The pages' view keeps Tab for itself: it takes the focus from a click
    // only, so that the keyboard walks the controls and the page bar.
    if (auto* view = Preview->findChild<QGraphicsView*>())
        view->setFocusPolicy(Qt::ClickFocus);
    connect(Preview, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::draw);
    connect(Preview, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::updatePageBar);

    // The choices in two rows: in one they would hold the window wider than
    // a small screen.
    auto* paperChoices = new QHBoxLayout;
    auto* quizChoices = new QHBoxLayout;
    auto* pageBar = new QHBoxLayout;
    auto* buttons = new QHBoxLayout;
    auto* all = new QVBoxLayout(this);
    all->addLayout(paperChoices);
    all->addLayout(quizChoices);
    all->addWidget(Practice = new sorivan::widgets::PracticeChoices(this));
    all->addLayout(pageBar);
    all->addWidget(Preview, 1);
    all->addLayout(buttons);

    buildChoices();
    const auto labelled = [this](QHBoxLayout* row, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        row->addWidget(label);
        row->addWidget(field);
        row->addSpacing(12);
    };
    labelled(paperChoices, QStringLiteral("書式"), LayoutBox);
    labelled(paperChoices, QStringLiteral("用紙"), PaperBox);
    labelled(paperChoices, QStringLiteral("向き"), OrientationBox);
    labelled(paperChoices, QStringLiteral("字体"), FontBox);
    paperChoices->addWidget(AnswersBox);
    paperChoices->addStretch(1);
    labelled(quizChoices, QStringLiteral("例文の形"), FormBox);
    quizChoices->addWidget(TwoUpBox);
    quizChoices->addSpacing(24);
    labelled(quizChoices, QStringLiteral("版"), VersionBox);
    quizChoices->addSpacing(12);
    labelled(quizChoices, QStringLiteral("ふりがな"), FuriganaBox);
    quizChoices->addStretch(1);

    buildPageBar();
    for (QWidget* w : std::initializer_list<QWidget*>{FirstButton, PreviousButton, PageBox,
                                                      PageCountLabel, NextButton, LastButton})
        pageBar->addWidget(w);
    pageBar->addSpacing(16);
    for (QWidget* w : std::initializer_list<QWidget*>{ZoomOutButton, ZoomLabel, ZoomInButton,
                                                      FitWidthButton, FitPageButton})
        pageBar->addWidget(w);
    pageBar->addSpacing(16);
    pageBar->addWidget(SinglePageButton);
    pageBar->addWidget(FacingPagesButton);
    pageBar->addStretch(1);

    PrintButton = button(this, "PrintButton", QStringLiteral("印刷…"));
    PdfButton = button(this, "PdfButton", QStringLiteral("PDF保存…"));
    CloseButton = button(this, "CloseButton", QStringLiteral("閉じる"));
    buttons->addStretch(1);
    for (QPushButton* b : {PrintButton, PdfButton, CloseButton}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    connect(PrintButton, &QPushButton::clicked, this, &PreviewWindow::PrintClick);
    connect(PdfButton, &QPushButton::clicked, this, &PreviewWindow::PdfClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);

    PdfDialog = new sorivan::platform::FileDialog(sorivan::platform::FileDialog::Kind::Save,
                                                  QStringLiteral("PdfDialog"), this);
    PdfDialog->setNameFilter(pdfFilter());
    PdfDialog->setDefaultSuffix(QStringLiteral("pdf"));

    QWidget* order[] = {
        LayoutBox,          PaperBox,          OrientationBox,    FontBox,        FormBox,
        AnswersBox,         TwoUpBox,          VersionBox,        FuriganaBox,    Practice->RowsBox,
        Practice->TraceBox, Practice->GreyBox, FirstButton,       PreviousButton, PageBox,
        NextButton,         LastButton,        ZoomOutButton,     ZoomInButton,   FitWidthButton,
        FitPageButton,      SinglePageButton,  FacingPagesButton, PrintButton,    PdfButton,
        CloseButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    applyChoices();
    resize(960, 720);
}

PreviewWindow::~PreviewWindow() {
    // The preview draws on printer_; it goes first.
    delete Preview;
}

int PreviewWindow::furiganaCode(const SheetOptions& options) {
    switch (options.furigana) {
    case sorivan::quiz::FuriganaMode::None:
        return FuriganaNone;
    case sorivan::quiz::FuriganaMode::Automatic:
        return options.furiganaGrade;
    case sorivan::quiz::FuriganaMode::Marked:
        break;
    }
    return FuriganaMarks;
}

QString PreviewWindow::pdfFilter() {
    return QStringLiteral("PDFファイル(*.pdf)");
}

void PreviewWindow::buildChoices() {
    LayoutBox = new QComboBox(this);
    LayoutBox->setObjectName(QStringLiteral("LayoutBox"));
    for (const auto& named : sorivan::output::LayoutNames)
        LayoutBox->addItem(QString::fromUtf8(named.caption), int(named.value));

    PaperBox = new QComboBox(this);
    PaperBox->setObjectName(QStringLiteral("PaperBox"));
    for (const auto& named : sorivan::output::PaperNames)
        PaperBox->addItem(QString::fromUtf8(named.caption), int(named.value));
    PaperBox->setToolTip(QStringLiteral("B5 と B4 は JIS の寸法です"));

    OrientationBox = new QComboBox(this);
    OrientationBox->setObjectName(QStringLiteral("OrientationBox"));
    for (const auto& named : sorivan::output::OrientationNames)
        OrientationBox->addItem(QString::fromUtf8(named.caption), int(named.value));

    FontBox = new QComboBox(this);
    FontBox->setObjectName(QStringLiteral("FontBox"));
    for (const QString& family : sorivan::output::verticalFamilies())
        FontBox->addItem(sorivan::output::familyCaption(family), family);

    // How a sentence question shows the answer's place on the vertical sheet.
    FormBox = new QComboBox(this);
    FormBox->setObjectName(QStringLiteral("FormBox"));
    FormBox->addItem(QStringLiteral("――線"), int(sorivan::layout::SentenceForm::Line));
    FormBox->addItem(QStringLiteral("□"), int(sorivan::layout::SentenceForm::Box));

    AnswersBox = new QCheckBox(QStringLiteral("解答を新しいページから"), this);
    AnswersBox->setObjectName(QStringLiteral("AnswersBox"));

    TwoUpBox = new QCheckBox(QStringLiteral("2 枚取り"), this);
    TwoUpBox->setObjectName(QStringLiteral("TwoUpBox"));
    TwoUpBox->setToolTip(QStringLiteral(
        "1 枚に半分の大きさの問題用紙を 2 つ並べます（A4 → A5×2、B4 → B5×2、A3 → A4×2）"));

    VersionBox = new QComboBox(this);
    VersionBox->setObjectName(QStringLiteral("VersionBox"));
    VersionBox->addItem(QStringLiteral("なし"), 1);
    for (int n = sorivan::quiz::FewestVersions; n <= sorivan::quiz::MostVersions; ++n)
        VersionBox->addItem(
            QStringLiteral("A〜%1").arg(QLatin1Char(sorivan::quiz::versionLetter(n - 1))), n);
    VersionBox->setToolTip(
        QStringLiteral("同じ問題を別の順に並べた版。版ごとに解答と番号がつき、履歴に残ります"));
    connect(VersionBox, &QComboBox::currentIndexChanged, this, [this] { applyChoices(); });

    // The ruby of the sentences: the list's marks, automatic ruby by grade, or none.
    FuriganaBox = new QComboBox(this);
    FuriganaBox->setObjectName(QStringLiteral("FuriganaBox"));
    FuriganaBox->addItem(QStringLiteral("印のみ"), FuriganaMarks);
    for (int grade = 1; grade <= 6; ++grade)
        FuriganaBox->addItem(QStringLiteral("%1年生で習わない漢字").arg(grade), grade);
    FuriganaBox->addItem(QStringLiteral("中学で習わない漢字"), 7);
    FuriganaBox->addItem(QStringLiteral("すべての漢字"), 0);
    FuriganaBox->addItem(QStringLiteral("なし"), FuriganaNone);
    FuriganaBox->setToolTip(
        QStringLiteral("例文のふりがな。自動のふりがなは問題用紙の文に書き込まれ、"
                       "問題用紙の画面で直せます"));

    select(LayoutBox, int(options_.layout));
    select(PaperBox, int(options_.paper));
    select(OrientationBox, int(options_.orientation));
    if (!options_.family.isEmpty())
        select(FontBox, options_.family);
    select(FormBox, int(options_.sentenceForm));
    {
        const QSignalBlocker quiet(AnswersBox);
        AnswersBox->setChecked(options_.answersOnNewPage);
        const QSignalBlocker quietToo(TwoUpBox);
        TwoUpBox->setChecked(options_.twoUp);
    }
    Practice->setChoice(options_.practice);
    {
        const QSignalBlocker quiet(FuriganaBox);
        select(FuriganaBox, furiganaCode(options_));
    }
    connect(FuriganaBox, &QComboBox::currentIndexChanged, this, [this] {
        const int code = FuriganaBox->currentData().toInt();
        options_.furigana = code == FuriganaMarks  ? sorivan::quiz::FuriganaMode::Marked
                            : code == FuriganaNone ? sorivan::quiz::FuriganaMode::None
                                                   : sorivan::quiz::FuriganaMode::Automatic;
        options_.furiganaGrade = code > 0 ? code : 0;
        sorivan::output::SheetSettings::store(options_);
        // The sheet shown made again with it, unless the teacher keeps an
        // edited text: the choice then waits for the next quiz.
        if (remakeSheet)
            if (std::optional<sorivan::output::SheetSource> remade = remakeSheet(options_))
                sheet_ = std::move(*remade);
        applyChoices();
    });

    const auto changed = [this] {
        const auto layout = SheetLayout(LayoutBox->currentData().toInt());
        if (layout != options_.layout) {
            orientations_[options_.layout] = options_.orientation;
            options_.layout = layout;
            const auto kept = orientations_.find(layout);
            // Practice rows across the page are made for portrait paper.
            const bool across =
                layout == SheetLayout::Practice &&
                options_.practice.direction == sorivan::layout::PracticeDirection::Horizontal;
            options_.orientation = kept != orientations_.end() ? kept->second
                                   : across                    ? QPageLayout::Portrait
                                            : SheetOptions::forLayout(layout).orientation;
            select(OrientationBox, int(options_.orientation));
        } else {
            options_.orientation = QPageLayout::Orientation(OrientationBox->currentData().toInt());
        }
        options_.paper = Paper(PaperBox->currentData().toInt());
        options_.family = FontBox->currentData().toString();
        options_.sentenceForm = sorivan::layout::SentenceForm(FormBox->currentData().toInt());
        options_.answersOnNewPage = AnswersBox->isChecked();
        options_.twoUp = TwoUpBox->isChecked();
        sorivan::output::SheetSettings::store(options_);
        applyChoices();
    };
    for (QComboBox* box : {LayoutBox, PaperBox, OrientationBox, FontBox, FormBox})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    connect(Practice, &sorivan::widgets::PracticeChoices::changed, this, [this, changed] {
        const sorivan::layout::PracticeChoice choice = Practice->choice();
        // Rows down the page come on landscape, rows across on portrait.
        if (choice.direction != options_.practice.direction) {
            const bool across = choice.direction == sorivan::layout::PracticeDirection::Horizontal;
            select(OrientationBox, int(across ? QPageLayout::Portrait : QPageLayout::Landscape));
        }
        options_.practice = choice;
        changed();
    });
    connect(AnswersBox, &QCheckBox::toggled, this, changed);
    connect(TwoUpBox, &QCheckBox::toggled, this, changed);
}

void PreviewWindow::buildPageBar() {
    FirstButton = button(this, "FirstButton", QStringLiteral("|◀"));
    FirstButton->setToolTip(QStringLiteral("最初のページ"));
    PreviousButton = button(this, "PreviousButton", QStringLiteral("◀"));
    PreviousButton->setToolTip(QStringLiteral("前のページ"));
    PageBox = new QSpinBox(this);
    PageBox->setObjectName(QStringLiteral("PageBox"));
    PageBox->setRange(1, 1);
    PageBox->setKeyboardTracking(false);
    PageCountLabel = new QLabel(this);
    PageCountLabel->setObjectName(QStringLiteral("PageCountLabel"));
    NextButton = button(this, "NextButton", QStringLiteral("▶"));
    NextButton->setToolTip(QStringLiteral("次のページ"));
    LastButton = button(this, "LastButton", QStringLiteral("▶|"));
    LastButton->setToolTip(QStringLiteral("最後のページ"));
    for (QPushButton* b : {FirstButton, PreviousButton, NextButton, LastButton})
        b->setFixedWidth(36);

    ZoomOutButton = button(this, "ZoomOutButton", QStringLiteral("－"));
    ZoomOutButton->setToolTip(QStringLiteral("縮小"));
    ZoomOutButton->setFixedWidth(36);
    ZoomLabel = new QLabel(this);
    ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    ZoomLabel->setMinimumWidth(44);
    ZoomLabel->setAlignment(Qt::AlignCenter);
    ZoomInButton = button(this, "ZoomInButton", QStringLiteral("＋"));
    ZoomInButton->setToolTip(QStringLiteral("拡大"));
    ZoomInButton->setFixedWidth(36);
    FitWidthButton = button(this, "FitWidthButton", QStringLiteral("幅に合わせる"), true);
    FitPageButton = button(this, "FitPageButton", QStringLiteral("ページ全体"), true);
    SinglePageButton = button(this, "SinglePageButton", QStringLiteral("1ページ"), true);
    FacingPagesButton = button(this, "FacingPagesButton", QStringLiteral("2ページ"), true);
    FacingPagesButton->setToolTip(QStringLiteral("2ページを並べて表示"));
    auto* views = new QButtonGroup(this);
    views->addButton(SinglePageButton);
    views->addButton(FacingPagesButton);
    SinglePageButton->setChecked(true);

    // The widget tells of a page change only when it scrolls to the page.
    const auto goTo = [this](int page) {
        Preview->setCurrentPage(page);
        updatePageBar();
    };
    connect(FirstButton, &QPushButton::clicked, this, [goTo] { goTo(1); });
    connect(PreviousButton, &QPushButton::clicked, this,
            [this, goTo] { goTo(Preview->currentPage() - 1); });
    connect(NextButton, &QPushButton::clicked, this,
            [this, goTo] { goTo(Preview->currentPage() + 1); });
    connect(LastButton, &QPushButton::clicked, this, [this, goTo] { goTo(Preview->pageCount()); });
    connect(PageBox, &QSpinBox::valueChanged, this, goTo);
    // Each change of the view, then the bar that shows it.
    const std::pair<QPushButton*, std::function<void()>> viewChanges[] = {
        {ZoomInButton, [this] { Preview->zoomIn(); }},
        {ZoomOutButton, [this] { Preview->zoomOut(); }},
        {FitWidthButton, [this] { Preview->fitToWidth(); }},
        {FitPageButton, [this] { Preview->fitInView(); }},
        {SinglePageButton, [this] { Preview->setSinglePageViewMode(); }},
        {FacingPagesButton, [this] { Preview->setFacingPagesViewMode(); }},
    };
    for (const auto& [button, change] : viewChanges) {
        connect(button, &QPushButton::clicked, this, [this, change] {
            change();
            updatePageBar();
        });
    }
}

void PreviewWindow::applyChoices() {
    FontBox->setEnabled(options_.layout != SheetLayout::Text && FontBox->count() > 0);
    Practice->setVisible(options_.layout == SheetLayout::Practice);
    AnswersBox->setEnabled(options_.layout == SheetLayout::Text);
    FormBox->setEnabled(options_.layout == SheetLayout::Vertical);
    TwoUpBox->setEnabled(options_.layout == SheetLayout::Vertical);
    VersionBox->setEnabled(versionsOffered());
    // The practice sheet practises the words, not their sentences.
    FuriganaBox->setEnabled(options_.layout != SheetLayout::Practice);
    sorivan::output::setPage(*printer_, options_.pageLayout());
    Preview->updatePreview();
}

void PreviewWindow::updatePageBar() {
    const int pages = Preview->pageCount();
    const int current = Preview->currentPage();
    {
        const QSignalBlocker quiet(PageBox);
        PageBox->setRange(1, std::max(1, pages));
        PageBox->setValue(current);
    }
    // Pages that could not be drawn are not counted.
    PageCountLabel->setText(drawError_.isEmpty() ? QStringLiteral("/ %1").arg(pages) : QString());
    FirstButton->setEnabled(current > 1);
    PreviousButton->setEnabled(current > 1);
    NextButton->setEnabled(current < pages);
    LastButton->setEnabled(current < pages);
    ZoomLabel->setText(QStringLiteral("%1%").arg(qRound(Preview->zoomFactor() * 100)));
    FitWidthButton->setChecked(Preview->zoomMode() == QPrintPreviewWidget::FitToWidth);
    FitPageButton->setChecked(Preview->zoomMode() == QPrintPreviewWidget::FitInView);
}

QPageLayout PreviewWindow::shownPageLayout() const {
    return printer_->pageLayout();
}

void PreviewWindow::draw(QPrinter* printer) {
    drawError_.clear();
    try {
        sorivan::output::SheetPages::print(*printer, sheets(), options_);
    } catch (const std::exception& e) {
        drawError_ = QString::fromUtf8(e.what());
        // Said once the preview is back from drawing, not from inside it.
        if (!errorPending_) {
            errorPending_ = true;
            QTimer::singleShot(0, this, &PreviewWindow::showDrawError);
        }
    }
}

void PreviewWindow::showDrawError() {
    errorPending_ = false;
    if (!drawError_.isEmpty())
        MessageBoxes::error(this, drawError_);
}

std::string PreviewWindow::pdf() const {
    return sorivan::output::QuizPdf::render(sheets(), options_);
}

// A sheet to practise on is no quiz to give in versions.
bool PreviewWindow::versionsOffered() const {
    return versionsOf && options_.layout != SheetLayout::Practice;
}

int PreviewWindow::versions() const {
    return versionsOffered() ? VersionBox->currentData().toInt() : 1;
}

std::vector<sorivan::output::SheetSource> PreviewWindow::sheets() const {
    if (versions() <= 1)
        return {sheet_};
    return versionsOf(versions());
}

int PreviewWindow::ShowModal() {
    // Versions are known only once the quiz window has said how to make them.
    VersionBox->setEnabled(versionsOffered());
    if (const QScreen* where = parentWidget() ? parentWidget()->screen() : screen()) {
        const QRect free = where->availableGeometry();
        resize(size().boundedTo(free.size() * 9 / 10));
        QRect frame(QPoint(), size());
        frame.moveCenter(parentWidget() ? parentWidget()->geometry().center() : free.center());
        // Over the quiz window, yet whole on the screen.
        frame.moveLeft(std::clamp(frame.left(), free.left(), free.right() - frame.width()));
        frame.moveTop(std::clamp(frame.top(), free.top(), free.bottom() - frame.height()));
        move(frame.topLeft());
    }
    return exec();
}

void PreviewWindow::PrintClick() {
    runGuarded(this, [this] {
        if (!drawError_.isEmpty())
            throw std::runtime_error(drawError_.toStdString());
        using sorivan::output::SheetPages;
        const std::vector<sorivan::output::SheetSource> shown = sheets();
        const auto printer = sorivan::platform::PrintDialog::choose(
            this, [&shown, this](QPrinter& p) { return SheetPages::pageCount(p, shown, options_); },
            options_.pageLayout());
        // Cancelling keeps nothing: the quiz is handed out once it is printed.
        if (!printer)
            return;
        SheetPages::print(*printer, shown, options_);
        handOut();
    });
}

void PreviewWindow::PdfClick() {
    runGuarded(this, [this] {
        if (!drawError_.isEmpty())
            throw std::runtime_error(drawError_.toStdString());
        if (!PdfDialog->execute())
            return;
        const QString path = sorivan::output::QuizFile::pdfPath(PdfDialog->fileName());
        sorivan::output::QuizFile::write({{path, pdf()}});
        MessageBoxes::information(this, QDir::toNativeSeparators(path));
        handOut();
    });
}

void PreviewWindow::handOut() {
    // A sheet to practise on is no quiz: nothing to keep or mark.
    if (handedOut && options_.layout != SheetLayout::Practice)
        handedOut();
}
