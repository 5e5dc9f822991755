#pragma once
// Picks a combo box's item by keys, as a user does.

#include <QComboBox>
#include <QTest>
#include <QVariant>

namespace sorivan::tests {

// The item with this data, reached with the arrow keys from where the box
// stands.
inline void choose(QComboBox* box, const QVariant& value) {
    const int wanted = box->findData(value);
    QVERIFY2(wanted >= 0, qPrintable(value.toString()));
    box->setFocus();
    while (box->currentIndex() < wanted)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > wanted)
        QTest::keyClick(box, Qt::Key_Up);
}

} // namespace sorivan::tests
