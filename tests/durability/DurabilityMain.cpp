// Every test of this program runs on the test VFS: the store code is the product's, the disk
// is the test's.
#include <gtest/gtest.h>

#include "TestVfs.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    TestVfs::installAsDefault();
    return RUN_ALL_TESTS();
}
