// main() for the GoogleTest programs: a home folder of their own, as every
// test has, before any test runs.

#include "PrivateHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const PrivateHome home;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
