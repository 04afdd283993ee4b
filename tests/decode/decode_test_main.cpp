// GMime is set up once for the whole test program, as main does for the
// command line.
#include <gtest/gtest.h>

#include "decode/gmime_library.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    corvina::decode::GMimeLibrary gmime;
    return RUN_ALL_TESTS();
}
