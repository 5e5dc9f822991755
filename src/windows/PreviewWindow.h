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
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QSpinBox;

namespace sorivan::platform {
class FileDialog;
}
namespace sorivan::widgets {
class PracticeChoices;
}

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // A copy of the sheet is taken: the quiz window is never touched from here.
    explicit PreviewWindow(const sorivan::output::SheetSource& sheet, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    QPrintPreviewWidget* Preview = nullptr;
    QComboBox* LayoutBox = nullptr;      // 書式
    QComboBox* PaperBox = nullptr;       // 用紙
    QComboBox* OrientationBox = nullptr; // 向き
    QComboBox* FontBox = nullptr;        // 字体
    QComboBox* FormBox = nullptr;        // 例文の形: ――線 or □
    QCheckBox* AnswersBox = nullptr;     // 解答を新しいページから
    QCheckBox* TwoUpBox = nullptr;       // 2 枚取り: two half-size quizzes a sheet
    QComboBox* VersionBox = nullptr;     // 版: the quiz alone, or A and B, ... A to D
    QComboBox* FuriganaBox = nullptr;    // ふりがな
    // 練習プリント's own choices, shown for it alone.
    sorivan::widgets::PracticeChoices* Practice = nullptr;
    QPushButton* FirstButton = nullptr;
    QPushButton* PreviousButton = nullptr;
    QSpinBox* PageBox = nullptr;
    QLabel* PageCountLabel = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* LastButton = nullptr;
    QPushButton* ZoomOutButton = nullptr;
    QPushButton* ZoomInButton = nullptr;
    QLabel* ZoomLabel = nullptr;
    QPushButton* FitWidthButton = nullptr;
    QPushButton* FitPageButton = nullptr;
    QPushButton* SinglePageButton = nullptr;
    QPushButton* FacingPagesButton = nullptr;
    QPushButton* PrintButton = nullptr; // 印刷…
    QPushButton* PdfButton = nullptr;   // PDF保存…
    QPushButton* CloseButton = nullptr; // 閉じる
    sorivan::platform::FileDialog* PdfDialog = nullptr;

    static QString pdfFilter();

    const sorivan::output::SheetOptions& options() const { return options_; }
    // The page layout the pages shown were drawn on.
    QPageLayout shownPageLayout() const;

    // The pages shown, as a PDF; throws with the error box's message.
    std::string pdf() const;

    // Centres the window over its parent and runs it modally.
    int ShowModal();

    void PrintClick();
    void PdfClick();

    // Called once the sheet has been printed or saved as a PDF.
    std::function<void()> handedOut;
    // The sheet made again for another choice of ふりがな, which goes into the
    // quiz's text; nothing when it is not made again (the teacher kept an
    // edited text). Either way, or unset, the choice holds for the next quiz.
    std::function<std::optional<sorivan::output::SheetSource>(const sorivan::output::SheetOptions&)>
        remakeSheet;

    // The quiz's sheets in that many versions; unset, the 版 choice is off.
    std::function<std::vector<sorivan::output::SheetSource>(int)> versionsOf;
    // Whether 版 is offered: versions known, and a quiz, not a practice sheet.
    bool versionsOffered() const;
    // The versions chosen: 1 for the quiz alone.
    int versions() const;
    // What is shown, printed and saved: the sheet, or its versions.
    std::vector<sorivan::output::SheetSource> sheets() const;

private:
    // FuriganaBox's items: a grade 1–7, 0 for every kanji, or these.
    static constexpr int FuriganaMarks = -1;
    static constexpr int FuriganaNone = -2;
    static int furiganaCode(const sorivan::output::SheetOptions& options);

    void buildChoices();
    void buildPageBar();
    void applyChoices();
    void updatePageBar();
    void draw(QPrinter* printer);
    void showDrawError();
    void handOut();

    sorivan::output::SheetSource sheet_;
    sorivan::output::SheetOptions options_;
    std::unique_ptr<QPrinter> printer_;
    // The orientation each layout was last shown in; a layout not yet shown
    // comes in the orientation it is made for.
    std::map<sorivan::output::SheetLayout, QPageLayout::Orientation> orientations_;
    // Why the pages shown could not be drawn; empty when they were.
    QString drawError_;
    bool errorPending_ = false;
};
