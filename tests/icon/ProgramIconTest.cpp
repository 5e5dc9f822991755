// The program's icon on its own: no widget, only the icon layer and Qt GUI.

#include "icon/ProgramIcon.h"
#include "PrivateHome.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTest>

class TestProgramIcon : public QObject {
    Q_OBJECT
private slots:
    // The program's own icon, whatever theme is installed: each drawn size
    // holds exactly the PNG it was built from, other sizes are scaled to fit.
    void programIconMatchesItsPngs() {
        const QIcon icon(new sorivan::icon::ProgramIcon);
        QList<QSize> drawn;
        for (const int side : {16, 24, 32, 48, 64, 128})
            drawn.append({side, side});
        QCOMPARE(icon.availableSizes(), drawn);
        for (const QSize& size : drawn) {
            const QImage png =
                QImage(QStringLiteral(SORIVAN_ICONS "/sorivan-%1.png").arg(size.width()))
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY(!png.isNull());
            QCOMPARE(
                icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                png);
        }
        for (const int side : {20, 256})
            QCOMPARE(icon.pixmap(QSize(side, side)).size(), QSize(side, side));
    }
};

int main(int argc, char* argv[]) {
    const PrivateHome home;
    QGuiApplication app(argc, argv);
    TestProgramIcon test;
    return QTest::qExec(&test, argc, argv);
}

#include "ProgramIconTest.moc"
