// The yardstick: a bare Qt Widgets window of the same size and font, with a
// Japanese label, started and shown the same way. With a word list as argument
// it holds the file's bytes, as the least any program showing it must hold.

#include "Shown.h"
#include "options/FontSubstitutes.h"

#include <QApplication>
#include <QFile>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    sorivan::options::registerFontSubstitutes();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Sorivan"));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    window.setFont(font);
    window.setFixedSize(434, 265);
    QLabel label(QStringLiteral("データ読み込み　問題作成"), &window);
    label.move(16, 20);
    QByteArray held;
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::ReadOnly))
            held = file.readAll();
    }
    const int result = reportShown(window);
    return held.isNull() && argc > 1 ? 1 : result;
}
