#pragma once
// main() for the window tests: a home folder of their own, Qt's own dialogs
// (so they can be driven), the program's font substitutes, and a fixed
// number format.

#include "PrivateHome.h"
#include "options/FontSubstitutes.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

#define SORIVAN_GUI_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char* argv[]) {                                                             \
        const PrivateHome home;                                                                    \
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);                                   \
        QApplication app(argc, argv);                                                              \
        sorivan::options::registerFontSubstitutes();                                               \
        QLocale::setDefault(QLocale::c());                                                         \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
