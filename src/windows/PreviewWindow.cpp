/*
 * Shows the quiz sheet as it will print, lets the user change how it is set out, then prints it or
 * saves it as PDF. Each choice is kept in options_, stored through SheetSettings and followed by
 * applyChoices, which sets the page on printer_ and asks the preview to redraw; the preview then
 * calls draw, which prints sheets() onto its printer. sheets() is sheet_ alone or the versions
 * made by versionsOf, and draw keeps any error in drawError_, which printing and saving throw
 * instead of writing. The page bar is set from the preview after each move or zoom. remakeSheet,
 * versionsOf and handedOut are not set here and are tested before each call.
 */
#include "windows/PreviewWindow.h"

#include "files/QuizFile.h"
#include "options/PageSetup.h"
#include "options/SheetSettings.h"
#include "pages/SheetPdf.h"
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

namespace sorivan::windows {

using sorivan::options::Paper;
using sorivan::options::SheetLayout;
using sorivan::options::SheetOptions;
using sorivan::widgets::FileDialog;
using sorivan::widgets::MessageBoxes;
using sorivan::widgets::runGuarded;

namespace {

// Checkable buttons are the fit and page-mode toggles, whose checked state shows the view.
QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    bool checkable = false) {
    auto* made = new sorivan::widgets::PushButton(caption, parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setCheckable(checkable);
    return made;
}

// Selects the item holding value without announcing it as a change.
void select(QComboBox* box, const QVariant& value) {
    const QSignalBlocker quiet(box);
    // findData gives -1 for a value the box does not hold, such as a stored font family no longer
    // listed; the box then keeps its current item.
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

// Settings are loaded before anything is built, since buildPagesView and showOptions read
// options_. Every widget exists before setTabOrders links them, and applyChoices comes last to
// draw the first preview.
PreviewWindow::PreviewWindow(const sorivan::pages::SheetSource& sheet, QWidget* parent)
    : QDialog(parent), sheet_(sheet), options_(sorivan::options::SheetSettings::load()),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    setModal(true);
    setSizeGripEnabled(true);
    if (parent)
        setFont(parent->font());
    buildPagesView();

    // The choices in two rows: in one they would hold the window wider than
    // a small screen.
    auto* paperChoices = new QHBoxLayout;
    auto* quizChoices = new QHBoxLayout;
    auto* pageBar = new QHBoxLayout;
    auto* buttons = new QHBoxLayout;
    auto* all = new QVBoxLayout(this);
    all->addLayout(paperChoices);
    all->addLayout(quizChoices);
    // Practice is made here, before buildChoices, because showOptions sets its choice and
    // buildChoices connects to it.
    all->addWidget(Practice = new sorivan::widgets::PracticeChoices(this));
    all->addLayout(pageBar);
    all->addWidget(pagesView, 1);
    all->addLayout(buttons);

    buildChoices();
    layOutChoices(paperChoices, quizChoices);
    buildPageBar();
    layOutPageBar(pageBar);
    buildButtons(buttons);
    buildPdfDialog();
    setTabOrders();

    applyChoices();
    resize(960, 720);
}

void PreviewWindow::buildPagesView() {
    // The pages are drawn for no particular printer: on a PDF device, with
    // the margins the PDF and the batch use, so that what is shown is what
    // "PDF保存…" writes.
    printer_->setOutputFormat(QPrinter::PdfFormat);
    // The page layout is set on printer_ before the preview widget is built on it.
    sorivan::options::setPage(*printer_, options_.pageLayout());
    // pagesView draws on printer_, which this window owns; the destructor deletes pagesView first.
    pagesView = new QPrintPreviewWidget(printer_.get(), this);
    pagesView->setObjectName(QStringLiteral("pagesView"));
    pagesView->setZoomMode(QPrintPreviewWidget::FitInView);
    // The pages' view keeps Tab for itself: it takes the focus from a click
    // only, so that the keyboard walks the controls and the page bar.
    if (auto* view = pagesView->findChild<QGraphicsView*>())
        view->setFocusPolicy(Qt::ClickFocus);
    // The preview asks draw for its pages and tells updatePageBar when they change.
    connect(pagesView, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::draw);
    connect(pagesView, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::updatePageBar);
}

void PreviewWindow::layOutChoices(QHBoxLayout* paperChoices, QHBoxLayout* quizChoices) {
    // Each field gets a label that is its buddy, then 12 pixels of space before the next.
    const auto labelled = [this](QHBoxLayout* row, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        row->addWidget(label);
        row->addWidget(field);
        row->addSpacing(12);
    };
    labelled(paperChoices, QStringLiteral("書式"), layoutBox);
    labelled(paperChoices, QStringLiteral("用紙"), paperBox);
    labelled(paperChoices, QStringLiteral("向き"), orientationBox);
    labelled(paperChoices, QStringLiteral("字体"), fontBox);
    paperChoices->addWidget(answersOnNewPageBox);
    paperChoices->addStretch(1);
    labelled(quizChoices, QStringLiteral("例文の形"), sentenceFormBox);
    quizChoices->addWidget(twoUpBox);
    quizChoices->addWidget(sealBox);
    quizChoices->addWidget(okuriganaBox);
    quizChoices->addSpacing(24);
    labelled(quizChoices, QStringLiteral("版"), versionBox);
    quizChoices->addSpacing(12);
    labelled(quizChoices, QStringLiteral("ふりがな"), furiganaBox);
    quizChoices->addStretch(1);
}

void PreviewWindow::layOutPageBar(QHBoxLayout* pageBar) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{firstPageButton, previousPageButton, pageBox,
                                         pageCountLabel, nextPageButton, lastPageButton})
        pageBar->addWidget(w);
    // fitNoteLabel follows the page buttons, so the note about extra question pages sits beside
    // the page count.
    pageBar->addWidget(fitNoteLabel);
    pageBar->addSpacing(16);
    for (QWidget* w : std::initializer_list<QWidget*>{zoomOutButton, zoomLabel, zoomInButton,
                                                      fitWidthButton, fitPageButton})
        pageBar->addWidget(w);
    pageBar->addSpacing(16);
    pageBar->addWidget(singlePageButton);
    pageBar->addWidget(facingPagesButton);
    pageBar->addStretch(1);
}

void PreviewWindow::buildButtons(QHBoxLayout* buttons) {
    printButton = button(this, "printButton", QStringLiteral("印刷…"));
    savePdfButton = button(this, "savePdfButton", QStringLiteral("PDF保存…"));
    closeButton = button(this, "closeButton", QStringLiteral("閉じる"));
    buttons->addStretch(1);
    // The three buttons share a minimum width of 90 after a stretch that pushes them right; 閉じる
    // rejects the dialog.
    for (QPushButton* b : {printButton, savePdfButton, closeButton}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    connect(printButton, &QPushButton::clicked, this, &PreviewWindow::printSheet);
    connect(savePdfButton, &QPushButton::clicked, this, &PreviewWindow::savePdf);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void PreviewWindow::buildPdfDialog() {
    pdfDialog = new sorivan::widgets::FileDialog(sorivan::widgets::FileDialog::Kind::Save,
                                                 QStringLiteral("pdfDialog"), this);
    // The dialog is built once and reused by every savePdf.
    pdfDialog->setNameFilter(FileDialog::pdfFilter());
    pdfDialog->setDefaultSuffix(QStringLiteral("pdf"));
}

// The keyboard walks the window as it reads: the choices, the page bar, the buttons.
void PreviewWindow::setTabOrders() {
    // Labels are left out; the 28 widgets are linked in reading order.
    QWidget* order[] = {layoutBox,
                        paperBox,
                        orientationBox,
                        fontBox,
                        sentenceFormBox,
                        answersOnNewPageBox,
                        twoUpBox,
                        sealBox,
                        okuriganaBox,
                        versionBox,
                        furiganaBox,
                        Practice->RowsBox,
                        Practice->TraceBox,
                        Practice->GreyBox,
                        firstPageButton,
                        previousPageButton,
                        pageBox,
                        nextPageButton,
                        lastPageButton,
                        zoomOutButton,
                        zoomInButton,
                        fitWidthButton,
                        fitPageButton,
                        singlePageButton,
                        facingPagesButton,
                        printButton,
                        savePdfButton,
                        closeButton};
    // Starting at 1 links each widget to the one before it: 27 calls for 28 widgets.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Members are destroyed before QDialog's destructor deletes the child widgets, so without this
// pagesView would outlive printer_.
PreviewWindow::~PreviewWindow() {
    // The preview draws on printer_; it goes first.
    delete pagesView;
}

// Marked gives FuriganaMarks, None FuriganaNone, and Automatic the grade itself: grade 3 selects
// "3年生で習わない漢字", 7 the 中学 item and 0 "すべての漢字". A value outside the three falls to FuriganaMarks.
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

// showOptions runs before the connections, so restoring the stored values calls no handler.
// Furigana and versions have their own handlers; the other boxes and checks go to choiceChanged.
void PreviewWindow::buildChoices() {
    buildSheetChoices();
    buildVersionBox();
    buildFuriganaBox();
    showOptions();
    connect(furiganaBox, &QComboBox::currentIndexChanged, this, &PreviewWindow::furiganaChosen);
    for (QComboBox* box : {layoutBox, paperBox, orientationBox, fontBox, sentenceFormBox})
        connect(box, &QComboBox::currentIndexChanged, this, &PreviewWindow::choiceChanged);
    // A change of practice direction turns the orientation box first, silently; choiceChanged then
    // finds the layout unchanged and reads the orientation from the box, so switching rows to
    // Horizontal selects Portrait. options_.practice is set before choiceChanged stores the
    // options.
    connect(Practice, &sorivan::widgets::PracticeChoices::changed, this, [this] {
        const sorivan::layout::PracticeChoice choice = Practice->choice();
        // Rows down the page come on landscape, rows across on portrait.
        if (choice.direction != options_.practice.direction) {
            const bool across = choice.direction == sorivan::layout::PracticeDirection::Horizontal;
            select(orientationBox, int(across ? QPageLayout::Portrait : QPageLayout::Landscape));
        }
        options_.practice = choice;
        choiceChanged();
    });
    connect(answersOnNewPageBox, &QCheckBox::toggled, this, &PreviewWindow::choiceChanged);
    connect(twoUpBox, &QCheckBox::toggled, this, &PreviewWindow::choiceChanged);
    connect(sealBox, &QCheckBox::toggled, this, &PreviewWindow::choiceChanged);
    connect(okuriganaBox, &QCheckBox::toggled, this, &PreviewWindow::choiceChanged);
}

// The choices of the sheet itself: layout, paper, face and how it is set out.
void PreviewWindow::buildSheetChoices() {
    layoutBox = new QComboBox(this);
    layoutBox->setObjectName(QStringLiteral("layoutBox"));
    // Each item's data is the option's value as int, which choiceChanged reads back through
    // currentData.
    for (const auto& named : sorivan::options::LayoutNames)
        layoutBox->addItem(QString::fromUtf8(named.caption), int(named.value));

    paperBox = new QComboBox(this);
    paperBox->setObjectName(QStringLiteral("paperBox"));
    for (const auto& named : sorivan::options::PaperNames)
        paperBox->addItem(QString::fromUtf8(named.caption), int(named.value));
    paperBox->setToolTip(QStringLiteral("B5 と B4 は JIS の寸法、レターは 8.5×11 インチです"));

    orientationBox = new QComboBox(this);
    orientationBox->setObjectName(QStringLiteral("orientationBox"));
    for (const auto& named : sorivan::options::OrientationNames)
        orientationBox->addItem(QString::fromUtf8(named.caption), int(named.value));

    fontBox = new QComboBox(this);
    fontBox->setObjectName(QStringLiteral("fontBox"));
    // The data is the family and the caption its display name; with no families the box is empty
    // and applyChoices keeps it disabled.
    for (const QString& family : sorivan::options::verticalFamilies())
        fontBox->addItem(sorivan::options::familyCaption(family), family);

    // How a sentence question shows the answer's place on the vertical sheet.
    sentenceFormBox = new QComboBox(this);
    sentenceFormBox->setObjectName(QStringLiteral("sentenceFormBox"));
    sentenceFormBox->addItem(QStringLiteral("――線"), int(sorivan::layout::SentenceForm::Line));
    sentenceFormBox->addItem(QStringLiteral("□"), int(sorivan::layout::SentenceForm::Box));

    answersOnNewPageBox = new QCheckBox(QStringLiteral("解答を新しいページから"), this);
    answersOnNewPageBox->setObjectName(QStringLiteral("answersOnNewPageBox"));

    twoUpBox = new QCheckBox(QStringLiteral("2 枚取り"), this);
    twoUpBox->setObjectName(QStringLiteral("twoUpBox"));
    twoUpBox->setToolTip(QStringLiteral("1 枚に半分の大きさの問題用紙を 2 つ並べます（A4 → "
                                        "A5×2、B4 → B5×2、A3 → A4×2、レター → 5.5×8.5 インチ×2）"));

    sealBox = new QCheckBox(QStringLiteral("保護者印"), this);
    sealBox->setObjectName(QStringLiteral("sealBox"));
    sealBox->setToolTip(QStringLiteral(
        "点数の横に保護者の印の欄を付けます（1・2 年生向けのふりがなでは「おうちの人」）"));

    okuriganaBox = new QCheckBox(QStringLiteral("送りがなも書く"), this);
    okuriganaBox->setObjectName(QStringLiteral("okuriganaBox"));
    okuriganaBox->setToolTip(
        QStringLiteral("送りがなのある語（書く、静か）は、漢字と送りがなを ます に書かせます"));
}

void PreviewWindow::buildVersionBox() {
    versionBox = new QComboBox(this);
    versionBox->setObjectName(QStringLiteral("versionBox"));
    // なし carries 1, a single sheet; each other item carries n from FewestVersions to MostVersions,
    // captioned from A to versionLetter(n - 1).
    versionBox->addItem(QStringLiteral("なし"), 1);
    for (int n = sorivan::quiz::FewestVersions; n <= sorivan::quiz::MostVersions; ++n)
        versionBox->addItem(
            QStringLiteral("A〜%1").arg(QLatin1Char(sorivan::quiz::versionLetter(n - 1))), n);
    versionBox->setToolTip(
        QStringLiteral("同じ問題を別の順に並べた版。版ごとに解答と番号がつき、履歴に残ります"));
    connect(versionBox, &QComboBox::currentIndexChanged, this, &PreviewWindow::versionsChosen);
}

void PreviewWindow::buildFuriganaBox() {
    // The ruby of the sentences: the list's marks, automatic ruby by grade, or none.
    furiganaBox = new QComboBox(this);
    furiganaBox->setObjectName(QStringLiteral("furiganaBox"));
    // The data codes are FuriganaMarks, the grades 1 to 6, 7 for 中学, 0 for all kanji, and
    // FuriganaNone; furiganaCode and furiganaChosen convert between them and options_.
    furiganaBox->addItem(QStringLiteral("印のみ"), FuriganaMarks);
    for (int grade = 1; grade <= 6; ++grade)
        furiganaBox->addItem(QStringLiteral("%1年生で習わない漢字").arg(grade), grade);
    furiganaBox->addItem(QStringLiteral("中学で習わない漢字"), 7);
    furiganaBox->addItem(QStringLiteral("すべての漢字"), 0);
    furiganaBox->addItem(QStringLiteral("なし"), FuriganaNone);
    furiganaBox->setToolTip(
        QStringLiteral("例文のふりがな。自動のふりがなは問題用紙の文に書き込まれ、"
                       "問題用紙の画面で直せます"));
}

// The stored options shown in the choices, without announcing them as changes.
void PreviewWindow::showOptions() {
    // select blocks each box's signals; the check boxes below need blockers of their own.
    select(layoutBox, int(options_.layout));
    select(paperBox, int(options_.paper));
    select(orientationBox, int(options_.orientation));
    // An empty family leaves the font box on its first item.
    if (!options_.family.isEmpty())
        select(fontBox, options_.family);
    select(sentenceFormBox, int(options_.sentenceForm));
    {
        const QSignalBlocker quiet(answersOnNewPageBox);
        answersOnNewPageBox->setChecked(options_.answersOnNewPage);
        const QSignalBlocker quietToo(twoUpBox);
        twoUpBox->setChecked(options_.twoUp);
        const QSignalBlocker quietSeal(sealBox);
        sealBox->setChecked(options_.seal);
        const QSignalBlocker quietOkurigana(okuriganaBox);
        okuriganaBox->setChecked(options_.okurigana);
    }
    Practice->setChoice(options_.practice);
    {
        const QSignalBlocker quiet(furiganaBox);
        select(furiganaBox, furiganaCode(options_));
    }
}

// Versions chosen: made once, here, for every drawing after; declined (an
// edit they cannot carry), the quiz alone again.
void PreviewWindow::versionsChosen() {
    // shownVersions_ is emptied first so that なし leaves sheet_ alone. An empty result from
    // versionsOf declines the versions: the box goes back to なし silently, so versionsChosen is not
    // entered again and versions() reads 1.
    shownVersions_.clear();
    if (versions() > 1) {
        shownVersions_ = versionsOf(versions());
        if (shownVersions_.empty())
            select(versionBox, 1);
    }
    applyChoices();
}

// A ruby chosen: stored, and the sheet shown made again with it.
void PreviewWindow::furiganaChosen() {
    const int code = furiganaBox->currentData().toInt();
    options_.furigana = code == FuriganaMarks  ? sorivan::quiz::FuriganaMode::Marked
                        : code == FuriganaNone ? sorivan::quiz::FuriganaMode::None
                                               : sorivan::quiz::FuriganaMode::Automatic;
    // Code 4 becomes Automatic with grade 4 and code 0 Automatic with grade 0, all kanji; a code
    // not above zero stores grade 0.
    options_.furiganaGrade = code > 0 ? code : 0;
    sorivan::options::SheetSettings::store(options_);
    // The sheet shown made again with it, unless the teacher keeps an
    // edited text: the choice then waits for the next quiz.
    if (remakeSheet)
        if (std::optional<sorivan::pages::SheetSource> remade = remakeSheet(options_)) {
            sheet_ = std::move(*remade);
            // The versions follow the sheet.
            if (versions() > 1) {
                versionsChosen();
                return;
            }
        }
    applyChoices();
}

// Any other choice of the sheet: stored and shown at once.
void PreviewWindow::choiceChanged() {
    // On a change of layout the old layout's orientation is remembered, and the new one takes its
    // own remembered orientation, else Portrait for practice rows across, else its default.
    // Vertical on landscape, switched to Text the first time, gives Text's default; switched back
    // to Vertical, landscape returns. The box is then set silently; without a layout change it is
    // read instead.
    const auto layout = SheetLayout(layoutBox->currentData().toInt());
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
        select(orientationBox, int(options_.orientation));
    } else {
        options_.orientation = QPageLayout::Orientation(orientationBox->currentData().toInt());
    }
    // Every other choice is read from its control, and all are stored together before the redraw.
    options_.paper = Paper(paperBox->currentData().toInt());
    options_.family = fontBox->currentData().toString();
    options_.sentenceForm = sorivan::layout::SentenceForm(sentenceFormBox->currentData().toInt());
    options_.answersOnNewPage = answersOnNewPageBox->isChecked();
    options_.twoUp = twoUpBox->isChecked();
    options_.seal = sealBox->isChecked();
    options_.okurigana = okuriganaBox->isChecked();
    sorivan::options::SheetSettings::store(options_);
    applyChoices();
}

void PreviewWindow::buildPageBar() {
    buildPageButtons();
    buildViewButtons();
    connectPageBar();
}

// The pages: first, previous, the page's number, next, last.
void PreviewWindow::buildPageButtons() {
    firstPageButton = button(this, "firstPageButton", QStringLiteral("|◀"));
    firstPageButton->setToolTip(QStringLiteral("最初のページ"));
    previousPageButton = button(this, "previousPageButton", QStringLiteral("◀"));
    previousPageButton->setToolTip(QStringLiteral("前のページ"));
    pageBox = new QSpinBox(this);
    pageBox->setObjectName(QStringLiteral("pageBox"));
    // The range is 1 to 1 until updatePageBar sets the count. With keyboard tracking off, typing
    // 12 moves once, to page 12, not first to page 1.
    pageBox->setRange(1, 1);
    pageBox->setKeyboardTracking(false);
    pageCountLabel = new QLabel(this);
    pageCountLabel->setObjectName(QStringLiteral("pageCountLabel"));
    fitNoteLabel = new QLabel(this);
    fitNoteLabel->setObjectName(QStringLiteral("fitNoteLabel"));
    nextPageButton = button(this, "nextPageButton", QStringLiteral("▶"));
    nextPageButton->setToolTip(QStringLiteral("次のページ"));
    lastPageButton = button(this, "lastPageButton", QStringLiteral("▶|"));
    lastPageButton->setToolTip(QStringLiteral("最後のページ"));
    for (QPushButton* b : {firstPageButton, previousPageButton, nextPageButton, lastPageButton})
        b->setFixedWidth(36);
}

// The view: zoom, fit, one page or two.
void PreviewWindow::buildViewButtons() {
    zoomOutButton = button(this, "zoomOutButton", QStringLiteral("－"));
    zoomOutButton->setToolTip(QStringLiteral("縮小"));
    zoomOutButton->setFixedWidth(36);
    zoomLabel = new QLabel(this);
    zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    zoomLabel->setMinimumWidth(44);
    zoomLabel->setAlignment(Qt::AlignCenter);
    zoomInButton = button(this, "zoomInButton", QStringLiteral("＋"));
    zoomInButton->setToolTip(QStringLiteral("拡大"));
    zoomInButton->setFixedWidth(36);
    fitWidthButton = button(this, "fitWidthButton", QStringLiteral("幅に合わせる"), true);
    fitPageButton = button(this, "fitPageButton", QStringLiteral("ページ全体"), true);
    singlePageButton = button(this, "singlePageButton", QStringLiteral("1ページ"), true);
    facingPagesButton = button(this, "facingPagesButton", QStringLiteral("2ページ"), true);
    facingPagesButton->setToolTip(QStringLiteral("2ページを並べて表示"));
    // The group keeps 1ページ and 2ページ exclusive. The fit buttons are outside it; updatePageBar sets
    // their checked state from the zoom mode.
    auto* views = new QButtonGroup(this);
    views->addButton(singlePageButton);
    views->addButton(facingPagesButton);
    singlePageButton->setChecked(true);
}

void PreviewWindow::connectPageBar() {
    // The widget tells of a page change only when it scrolls to the page.
    const auto goTo = [this](int page) {
        // goTo refreshes the bar itself; updatePageBar blocks pageBox while setting its value, so
        // the spin box does not call goTo again.
        pagesView->setCurrentPage(page);
        updatePageBar();
    };
    connect(firstPageButton, &QPushButton::clicked, this, [goTo] { goTo(1); });
    connect(previousPageButton, &QPushButton::clicked, this,
            [this, goTo] { goTo(pagesView->currentPage() - 1); });
    connect(nextPageButton, &QPushButton::clicked, this,
            [this, goTo] { goTo(pagesView->currentPage() + 1); });
    connect(lastPageButton, &QPushButton::clicked, this,
            [this, goTo] { goTo(pagesView->pageCount()); });
    connect(pageBox, &QSpinBox::valueChanged, this, goTo);
    // Each change of the view, then the bar that shows it.
    const std::pair<QPushButton*, std::function<void()>> viewChanges[] = {
        {zoomInButton, [this] { pagesView->zoomIn(); }},
        {zoomOutButton, [this] { pagesView->zoomOut(); }},
        {fitWidthButton, [this] { pagesView->fitToWidth(); }},
        {fitPageButton, [this] { pagesView->fitInView(); }},
        {singlePageButton, [this] { pagesView->setSinglePageViewMode(); }},
        {facingPagesButton, [this] { pagesView->setFacingPagesViewMode(); }},
    };
    // Each view button runs its change and then updatePageBar. A click on a fit button already
    // checked unchecks it, and the bar checks it again from the zoom mode.
    for (const auto& [button, change] : viewChanges) {
        connect(button, &QPushButton::clicked, this, [this, change] {
            change();
            updatePageBar();
        });
    }
}

void PreviewWindow::applyChoices() {
    // Controls follow the layout: fonts for all but Text, and only if any are listed; the answers'
    // page break for Text only; sentence form, two-up, seal and okurigana for Vertical only; the
    // practice choices shown for Practice only.
    fontBox->setEnabled(options_.layout != SheetLayout::Text && fontBox->count() > 0);
    Practice->setVisible(options_.layout == SheetLayout::Practice);
    answersOnNewPageBox->setEnabled(options_.layout == SheetLayout::Text);
    sentenceFormBox->setEnabled(options_.layout == SheetLayout::Vertical);
    twoUpBox->setEnabled(options_.layout == SheetLayout::Vertical);
    sealBox->setEnabled(options_.layout == SheetLayout::Vertical);
    okuriganaBox->setEnabled(options_.layout == SheetLayout::Vertical);
    versionBox->setEnabled(versionsOffered());
    // The practice sheet practises the words, not their sentences.
    furiganaBox->setEnabled(options_.layout != SheetLayout::Practice);
    // The page is set on printer_ before updatePreview, so the redraw uses the new paper and
    // orientation.
    sorivan::options::setPage(*printer_, options_.pageLayout());
    // Told before printing: a quiz whose questions need more than a sheet.
    std::size_t questionPages = 1;
    // If counting throws, the count stays at 1 and no note is shown; draw then meets the same
    // sheet and keeps its error.
    try {
        questionPages = sorivan::pages::SheetDrawing::questionPages(sheet_, options_);
    } catch (const std::runtime_error&) {
        // The drawing tells why it cannot be drawn.
    }
    // Two question pages give pagesNote(2); a single page clears the note.
    fitNoteLabel->setText(questionPages > 1 ? sorivan::pages::SheetDrawing::pagesNote(questionPages)
                                            : QString());
    pagesView->updatePreview();
}

void PreviewWindow::updatePageBar() {
    const int pages = pagesView->pageCount();
    const int current = pagesView->currentPage();
    {
        const QSignalBlocker quiet(pageBox);
        // With no pages the range is still 1 to 1.
        pageBox->setRange(1, std::max(1, pages));
        pageBox->setValue(current);
    }
    // Pages that could not be drawn are not counted.
    pageCountLabel->setText(drawError_.isEmpty() ? QStringLiteral("/ %1").arg(pages) : QString());
    // On page 1 of 3, first and previous are off and next and last on; on page 3 the reverse.
    firstPageButton->setEnabled(current > 1);
    previousPageButton->setEnabled(current > 1);
    nextPageButton->setEnabled(current < pages);
    lastPageButton->setEnabled(current < pages);
    // A zoom factor of 0.75 shows 75%.
    zoomLabel->setText(QStringLiteral("%1%").arg(qRound(pagesView->zoomFactor() * 100)));
    fitWidthButton->setChecked(pagesView->zoomMode() == QPrintPreviewWidget::FitToWidth);
    fitPageButton->setChecked(pagesView->zoomMode() == QPrintPreviewWidget::FitInView);
}

QPageLayout PreviewWindow::shownPageLayout() const {
    // The layout applyChoices last set on printer_.
    return printer_->pageLayout();
}

void PreviewWindow::draw(QPrinter* printer) {
    // draw runs inside the preview's painting, so errors are caught and kept rather than thrown
    // out of it. drawError_ is cleared first, so a good redraw clears an old error. errorPending_
    // queues one message box however many draws fail before the event loop runs, and that box
    // shows the latest error.
    drawError_.clear();
    try {
        sorivan::pages::SheetPages::print(*printer, sheets(), options_);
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
    // A draw that succeeded since the failure has cleared drawError_, and then no box is shown.
    errorPending_ = false;
    if (!drawError_.isEmpty())
        MessageBoxes::error(this, drawError_);
}

std::string PreviewWindow::pdf() const {
    // The PDF is made from the same sheets and options as the preview.
    return sorivan::pages::SheetPdf::render(sheets(), options_);
}

// A sheet to practise on is no quiz to give in versions.
bool PreviewWindow::versionsOffered() const {
    // versionsOf must be set for versions to be offered.
    return versionsOf && options_.layout != SheetLayout::Practice;
}

int PreviewWindow::versions() const {
    // The box's data, or 1 when versions are not offered: the Practice layout gives 1 whatever the
    // box shows.
    return versionsOffered() ? versionBox->currentData().toInt() : 1;
}

std::vector<sorivan::pages::SheetSource> PreviewWindow::sheets() const {
    // When versions are chosen but none were made, sheet_ alone is drawn.
    if (versions() <= 1 || shownVersions_.empty())
        return {sheet_};
    return shownVersions_;
}

int PreviewWindow::ShowModal() {
    // Versions are known only once the quiz window has said how to make them.
    versionBox->setEnabled(versionsOffered());
    if (const QScreen* where = parentWidget() ? parentWidget()->screen() : screen()) {
        const QRect free = where->availableGeometry();
        // The window is kept within nine tenths of the free screen: on 1280 by 800 free that is
        // 1152 by 720, so the default 960 by 720 fits.
        resize(size().boundedTo(free.size() * 9 / 10));
        QRect frame(QPoint(), size());
        // Centred on the parent window, or on the free screen without one, then moved so no edge
        // leaves the free area: a left edge at -40 on a screen starting at 0 moves to 0.
        frame.moveCenter(parentWidget() ? parentWidget()->geometry().center() : free.center());
        // Over the quiz window, yet whole on the screen.
        frame.moveLeft(std::clamp(frame.left(), free.left(), free.right() - frame.width()));
        frame.moveTop(std::clamp(frame.top(), free.top(), free.bottom() - frame.height()));
        move(frame.topLeft());
    }
    return exec();
}

void PreviewWindow::printSheet() {
    runGuarded(this, [this] {
        // A kept drawing error is thrown inside runGuarded, so nothing is printed.
        if (!drawError_.isEmpty())
            throw std::runtime_error(drawError_.toStdString());
        using sorivan::pages::SheetPages;
        // shown is taken once, so the page count in the print dialog and the pages printed come
        // from the same sheets.
        const std::vector<sorivan::pages::SheetSource> shown = sheets();
        // choose gets a page counter for whichever printer it sets up, and the page layout; a null
        // result means nothing is printed.
        const auto printer = sorivan::widgets::PrintDialog::choose(
            this, [&shown, this](QPrinter& p) { return SheetPages::pageCount(p, shown, options_); },
            options_.pageLayout());
        // Cancelling keeps nothing: the quiz is handed out once it is printed.
        if (!printer)
            return;
        SheetPages::print(*printer, shown, options_);
        handOut();
    });
}

void PreviewWindow::savePdf() {
    runGuarded(this, [this] {
        if (!drawError_.isEmpty())
            throw std::runtime_error(drawError_.toStdString());
        if (!pdfDialog->execute())
            return;
        // pdfPath derives the written path from the chosen name, and the closing message shows
        // that path with native separators.
        const QString path = sorivan::files::QuizFile::pdfPath(pdfDialog->fileName());
        // write takes a list of path and content pairs, here one.
        sorivan::files::QuizFile::write({{path, pdf()}});
        // Kept once the file is written, not once the box is closed.
        handOut();
        MessageBoxes::information(this, QDir::toNativeSeparators(path));
    });
}

void PreviewWindow::handOut() {
    // A sheet to practise on is no quiz: nothing to keep or mark.
    if (handedOut && options_.layout != SheetLayout::Practice)
        handedOut();
}

} // namespace sorivan::windows
