#pragma once
// main() for the tests that need none of the window tests' set-up: Qt Test's
// own QTEST_MAIN, with a home folder of their own made before the
// application.

#include "PrivateHome.h"

#include <QTest>

#define SORIVAN_APP_TEST_MAIN(TestClass)                                                           \
    QTEST_MAIN_WRAPPER(TestClass, const PrivateHome home; QTEST_MAIN_SETUP())
