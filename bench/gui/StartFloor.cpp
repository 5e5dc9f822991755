// The floor for the main window: the same stock widgets at the same places,
// over a model that holds nothing, with no quiz window and no logic, started
// and shown the same way. Nothing Sorivan adds can make it start faster. With
// a word list as argument it holds the file's bytes, as the bare window does.

#include "Shown.h"
#include "options/FontSubstitutes.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

namespace {

// 1999 numbered rows under the two headings, every cell empty; the headers'
// sizes are given, as a view of fixed sections needs no measuring.
class EmptyRows : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 1999;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 2;
    }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::SizeHintRole)
            return orientation == Qt::Vertical ? QSize(32, 24) : QSize(170, 24);
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return section + 1;
        return section == 0 ? QStringLiteral("          漢　  　 字")
                            : QStringLiteral("          読 み か た");
    }
};

template <typename Widget> Widget* at(Widget* widget, int x, int y, int width, int height) {
    widget->setGeometry(x, y, width, height);
    return widget;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    sorivan::options::registerFontSubstitutes();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Sorivan"));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    window.setFont(font);
    window.setFixedSize(434, 265);

    auto* panel = at(new QFrame(&window), 0, 0, 434, 265);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    EmptyRows model;
    auto* grid = at(new QTableView(panel), 16, 20, 401, 120);
    grid->setModel(&model);
    for (QHeaderView* header : {grid->horizontalHeader(), grid->verticalHeader()})
        header->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->verticalHeader()->setFixedWidth(32);
    grid->horizontalHeader()->setFixedHeight(24);
    grid->setColumnWidth(0, 170);
    grid->setColumnWidth(1, 170);
    at(new QPushButton(QStringLiteral("データ読み込み"), panel), 16, 156, 97, 25);
    auto* group = at(new QGroupBox(QStringLiteral("問題の種類"), panel), 132, 152, 261, 97);
    at(new QRadioButton(QStringLiteral("読み取り"), group), 20, 20, 77, 17)->setChecked(true);
    at(new QRadioButton(QStringLiteral("書き取り"), group), 20, 40, 77, 17);
    at(new QCheckBox(QStringLiteral("解答つき"), group), 20, 68, 73, 17)->setChecked(true);
    at(new QLabel(QStringLiteral("問題数"), group), 128, 24, 36, 12);
    auto* spin = at(new QSpinBox(group), 168, 20, 49, 21);
    spin->setRange(1, 1999);
    spin->setValue(10);
    at(new QPushButton(QStringLiteral("問題作成"), group), 140, 56, 75, 25);
    at(new QPushButton(QStringLiteral("終　　了"), panel), 16, 196, 97, 25);
    grid->setFocus();
    QByteArray held;
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::ReadOnly))
            held = file.readAll();
    }
    const int result = reportShown(window);
    return held.isNull() && argc > 1 ? 1 : result;
}
