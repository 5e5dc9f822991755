#pragma once
// The print preview: the quiz window's sheet as it will print, the choices of
// layout, paper and face applied at once, and printing or a PDF from there.

#include "options/SheetOptions.h"
#include "pages/SheetPages.h"

#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QSpinBox;

namespace sorivan::widgets {
class FileDialog;
}
namespace sorivan::widgets {
class PracticeChoices;
}

namespace sorivan::windows {

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // A copy of the sheet is taken: the quiz window is never touched from here.
    explicit PreviewWindow(const sorivan::pages::SheetSource& sheet, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    QPrintPreviewWidget* pagesView = nullptr;
    QComboBox* layoutBox = nullptr;           // 書式
    QComboBox* paperBox = nullptr;            // 用紙
    QComboBox* orientationBox = nullptr;      // 向き
    QComboBox* fontBox = nullptr;             // 字体
    QComboBox* sentenceFormBox = nullptr;     // 例文の形: ――線 or □
    QCheckBox* answersOnNewPageBox = nullptr; // 解答を新しいページから
    QCheckBox* twoUpBox = nullptr;            // 2 枚取り: two half-size quizzes a sheet
    QCheckBox* sealBox = nullptr;             // 保護者印: the parent's seal beside the score
    QCheckBox* okuriganaBox = nullptr;        // 送りがなも書く: okurigana in squares too
    QComboBox* versionBox = nullptr;          // 版: the quiz alone, or A and B, ... A to D
    QComboBox* furiganaBox = nullptr;         // ふりがな
    // 練習プリント's own choices, shown for it alone.
    sorivan::widgets::PracticeChoices* Practice = nullptr;
    QPushButton* firstPageButton = nullptr;
    QPushButton* previousPageButton = nullptr;
    QSpinBox* pageBox = nullptr;
    QLabel* pageCountLabel = nullptr;
    // "問題が 1 枚に収まりません（問題 2 ページ）" for a vertical quiz too long for a sheet.
    QLabel* fitNoteLabel = nullptr;
    QPushButton* nextPageButton = nullptr;
    QPushButton* lastPageButton = nullptr;
    QPushButton* zoomOutButton = nullptr;
    QPushButton* zoomInButton = nullptr;
    QLabel* zoomLabel = nullptr;
    QPushButton* fitWidthButton = nullptr;
    QPushButton* fitPageButton = nullptr;
    QPushButton* singlePageButton = nullptr;
    QPushButton* facingPagesButton = nullptr;
    QPushButton* printButton = nullptr;   // 印刷…
    QPushButton* savePdfButton = nullptr; // PDF保存…
    QPushButton* closeButton = nullptr;   // 閉じる
    sorivan::widgets::FileDialog* pdfDialog = nullptr;

    const sorivan::options::SheetOptions& options() const { return options_; }
    // The page layout the pages shown were drawn on.
    QPageLayout shownPageLayout() const;

    // The pages shown, as a PDF; throws with the error box's message.
    std::string pdf() const;

    // Centres the window over its parent and runs it modally.
    int ShowModal();

    void printSheet();
    void savePdf();

    // Called once the sheet has been printed or saved as a PDF.
    std::function<void()> handedOut;
    // The sheet made again for another choice of ふりがな, which goes into the
    // quiz's text; nothing when it is not made again (the teacher kept an
    // edited text). Either way, or unset, the choice holds for the next quiz.
    std::function<std::optional<sorivan::pages::SheetSource>(const sorivan::options::SheetOptions&)>
        remakeSheet;

    // The quiz's sheets in that many versions, made when 版 is chosen; none
    // when the teacher declines them. Unset, the 版 choice is off.
    std::function<std::vector<sorivan::pages::SheetSource>(int)> versionsOf;
    // Whether 版 is offered: versions known, and a quiz, not a practice sheet.
    bool versionsOffered() const;
    // The versions chosen: 1 for the quiz alone.
    int versions() const;
    // What is shown, printed and saved: the sheet, or its versions.
    std::vector<sorivan::pages::SheetSource> sheets() const;

private:
    // furiganaBox's items: a grade 1–7, 0 for every kanji, or these.
    static constexpr int FuriganaMarks = -1;
    static constexpr int FuriganaNone = -2;
    static int furiganaCode(const sorivan::options::SheetOptions& options);

    void buildPagesView();
    void buildChoices();
    void buildSheetChoices();
    void buildVersionBox();
    void buildFuriganaBox();
    void showOptions();
    void furiganaChosen();
    void versionsChosen();
    void choiceChanged();
    void layOutChoices(QHBoxLayout* paperChoices, QHBoxLayout* quizChoices);
    void buildPageBar();
    void buildPageButtons();
    void buildViewButtons();
    void connectPageBar();
    void layOutPageBar(QHBoxLayout* pageBar);
    void buildButtons(QHBoxLayout* buttons);
    void buildPdfDialog();
    void setTabOrders();
    void applyChoices();
    void updatePageBar();
    void draw(QPrinter* printer);
    void showDrawError();
    void handOut();

    sorivan::pages::SheetSource sheet_;
    // The versions chosen, as made when chosen; empty for the sheet alone.
    std::vector<sorivan::pages::SheetSource> shownVersions_;
    sorivan::options::SheetOptions options_;
    std::unique_ptr<QPrinter> printer_;
    // The orientation each layout was last shown in; a layout not yet shown
    // comes in the orientation it is made for.
    std::map<sorivan::options::SheetLayout, QPageLayout::Orientation> orientations_;
    // Why the pages shown could not be drawn; empty when they were.
    QString drawError_;
    bool errorPending_ = false;
};

} // namespace sorivan::windows
