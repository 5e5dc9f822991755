#pragma once
// main() for the tests on Qt's core alone that start the program as a child:
// this process gets a home folder of its own, so that nothing it or a child
// left to inherit it could reach the user's.

#include "PrivateHome.h"

#include <QCoreApplication>
#include <QTest>

#define SORIVAN_CORE_TEST_MAIN(TestClass)                                                          \
    int main(int argc, char* argv[]) {                                                             \
        const PrivateHome home;                                                                    \
        QCoreApplication app(argc, argv);                                                          \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
