/*
 * Tests for the files that CreateInPlace opens for writing. Opening empties an existing file at
 * once, before any write, and Write calls append in order until Finish. A failure becomes a
 * FileWriteError that names the step, keeps the path as given and carries strerror's text. Writing
 * to a FIFO whose reader has closed throws ReaderGone instead.
 */
#include "platform/writable_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "file_contents.h"
#include "special_files.h"
#include "temp_folder.h"

namespace corvina {
namespace {

using testing::ReadFile;
using testing::TempFolder;

TEST(WritableFile, InPlaceEmptiesTheFileAndWritesIt) {
    TempFolder tmp;
    const std::string path = tmp.Write("out.txt", "a much longer old content\n");
    const auto file = CreateInPlace(path);
    EXPECT_EQ(ReadFile(path), "");
    file->Write("new ");
    file->Write("content\n");
    file->Finish();
    EXPECT_EQ(ReadFile(path), "new content\n");
}

TEST(WritableFile, FailuresNameTheStepThePathAndTheSystemsReason) {
    TempFolder tmp;
    const struct {
        std::string path;
        FileWriteError::Step step;
        int error;
    } cases[] = {
        {tmp.Path("missing/out.txt"), FileWriteError::Step::kCreate, ENOENT},
        {tmp.root().string(), FileWriteError::Step::kCreate, EISDIR},
        {"/dev/full", FileWriteError::Step::kWrite, ENOSPC},  // a disk that is always full
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            // For the two kCreate cases, CreateInPlace throws before Write runs. For /dev/full the
            // open succeeds and Write reports ENOSPC.
            CreateInPlace(c.path)->Write("addresses\n");
            ADD_FAILURE() << "no failure";
        } catch (const FileWriteError& error) {
            EXPECT_EQ(error.step(), c.step);
            EXPECT_EQ(error.path(), c.path);
            EXPECT_EQ(error.reason(), std::strerror(c.error));
        }
    }
}

TEST(WritableFile, ReaderThatWentAwayIsToldApartFromAFailure) {
    // This is called before any write, so that a write after the reader closes can be reported as
    // ReaderGone.
    KeepRunningWhenReaderGoes();
    TempFolder tmp;
    const std::string fifo = tmp.Path("fifo");
    testing::MakeFifo(fifo);
    // A reader is opened first, without blocking, because opening a FIFO for writing would
    // otherwise wait for a reader to appear.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto file = CreateInPlace(fifo);
    ::close(reader);
    EXPECT_THROW(file->Write("addresses\n"), ReaderGone);
}

}  // namespace
}  // namespace corvina
