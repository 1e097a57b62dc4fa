// The photo album's file names.
#include <gtest/gtest.h>

#include "camera/PhotoAlbum.h"

namespace sq {
namespace {

TEST(PhotoAlbum, NamesAPhotoByTheTimeItWasTaken) {
    // 2027-01-02 03:04:05.067 UTC
    EXPECT_EQ(PhotoAlbum::FileNameAt(1798859045067LL), "snapquest-20270102-030405-067.png");
    EXPECT_EQ(PhotoAlbum::FileNameAt(0), "snapquest-19700101-000000-000.png");
}

}  // namespace
}  // namespace sq
