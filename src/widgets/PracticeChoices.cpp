/*
 * Builds the practice row: a direction combo box and spin boxes for the traced count and the grey,
 * each placed after a label whose buddy it is. A note is added that is shown only when the
 * stroke-order face is missing. choice() reads the three controls into one value, and setChoice()
 * writes one back with signals blocked. A change the user makes in any control emits changed().
 */
#include "widgets/PracticeChoices.h"

#include "options/PageSetup.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace sorivan::widgets {

namespace {

QSpinBox* spin(QWidget* parent, const char* name, int least, int most, const QString& suffix) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(least, most);
    box->setSuffix(suffix);
    // Without keyboard tracking, typed digits emit valueChanged only on Enter or focus loss, not
    // once per key.
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

PracticeChoices::PracticeChoices(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PracticeChoices"));
    using layout::PracticeChoice;
    RowsBox = new QComboBox(this);
    RowsBox->setObjectName(QStringLiteral("RowsBox"));
    // Each item carries its direction as int data. choice() and setChoice() go through that data,
    // not the item's index.
    RowsBox->addItem(QStringLiteral("縦（右から左へ）"), int(layout::PracticeDirection::Vertical));
    RowsBox->addItem(QStringLiteral("横（上から下へ）"),
                     int(layout::PracticeDirection::Horizontal));
    TraceBox = spin(this, "TraceBox", 0, PracticeChoice::MostTraced, QStringLiteral(" ます"));
    TraceBox->setToolTip(QStringLiteral("うすい字をなぞるますの数"));
    GreyBox = spin(this, "GreyBox", PracticeChoice::LeastGrey, PracticeChoice::MostGrey,
                   QStringLiteral(" %"));
    GreyBox->setSingleStep(5);
    GreyBox->setToolTip(QStringLiteral("なぞる字の濃さ（黒を 100 % として）"));
    FaceNote = new QLabel(this);
    FaceNote->setObjectName(QStringLiteral("FaceNote"));
    FaceNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!options::hasStrokeOrderFace())
        FaceNote->setText(options::missingStrokeOrderFace());
    // An empty note is hidden, so it takes no room in the row.
    FaceNote->setVisible(!FaceNote->text().isEmpty());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Each field goes after its label, which names it as buddy, followed by 12 pixels of space
    // before the next pair.
    const auto labelled = [this, row](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        row->addWidget(label);
        row->addWidget(field);
        row->addSpacing(12);
    };
    labelled(QStringLiteral("並び"), RowsBox);
    labelled(QStringLiteral("なぞる字"), TraceBox);
    labelled(QStringLiteral("濃さ"), GreyBox);
    // Stretch 1 gives the note the spare width; the final stretch pushes everything left when
    // there is no note.
    row->addWidget(FaceNote, 1);
    row->addStretch();
    setTabOrder(RowsBox, TraceBox);
    setTabOrder(TraceBox, GreyBox);

    connect(RowsBox, &QComboBox::currentIndexChanged, this, &PracticeChoices::changed);
    connect(TraceBox, &QSpinBox::valueChanged, this, &PracticeChoices::changed);
    connect(GreyBox, &QSpinBox::valueChanged, this, &PracticeChoices::changed);
}

layout::PracticeChoice PracticeChoices::choice() const {
    return {layout::PracticeDirection(RowsBox->currentData().toInt()), TraceBox->value(),
            GreyBox->value()};
}

void PracticeChoices::setChoice(const layout::PracticeChoice& choice) {
    // Blocking all three keeps each set call from emitting changed() for a value the caller
    // already has.
    const QSignalBlocker quietRows(RowsBox), quietTrace(TraceBox), quietGrey(GreyBox);
    // findData gives -1 for a direction with no item; max turns that into the first item.
    RowsBox->setCurrentIndex(std::max(0, RowsBox->findData(int(choice.direction))));
    // QSpinBox clamps to its range, so an out-of-range count or grey shows as the nearest bound.
    TraceBox->setValue(choice.traced);
    GreyBox->setValue(choice.grey);
}

} // namespace sorivan::widgets
