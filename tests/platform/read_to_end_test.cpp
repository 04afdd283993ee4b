/*
 * Checks ReadFileToEnd and ReadStandardInputToEnd. Each must return every byte whatever the size,
 * keep reading a FIFO or pipe until its writer closes, and report a folder or missing file as a
 * ReadToEndError carrying strerror's text. StandardInputFrom swaps descriptor 0 for a scope.
 */
#include "platform/read_to_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "special_files.h"
#include "temp_folder.h"

namespace corvina {
namespace {

using testing::TempFolder;

// Bytes of every value, lines of both kinds among them.
std::string Bytes(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return text;
}

std::string ReasonOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const ReadToEndError& error) {
        return error.what();
    }
    return "no failure";
}

// Puts another file on standard input for the object's lifetime.
class StandardInputFrom {
  public:
    // The original standard input is saved with dup before dup2 replaces it. The passed descriptor
    // is then closed, since descriptor 0 now holds a copy.
    explicit StandardInputFrom(int fd) : saved_(::dup(STDIN_FILENO)) {
        ::dup2(fd, STDIN_FILENO);
        ::close(fd);
    }
    ~StandardInputFrom() {
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
    }

  private:
    int saved_;
};

TEST(ReadToEnd, ReadsTheWholeFileAcrossBufferBoundaries) {
    TempFolder tmp;
    // Sizes just below, at and just above 65536 check reads that end on or cross a 64 KiB
    // boundary.
    for (std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 300000u}) {
        const std::string text = Bytes(size);
        EXPECT_EQ(ReadFileToEnd(tmp.Write("list", text)), text) << size;
    }
}

// A FIFO is read as its writer gives it, not refused as ReadOnlyFile refuses it.
TEST(ReadToEnd, WaitsForAFifosWriterToFinish) {
    TempFolder tmp;
    const std::string fifo = tmp.Path("fifo");
    testing::MakeFifo(fifo);
    // Opening a FIFO for writing waits for a reader. The pause between pieces makes the reader see
    // them separately, so it must keep reading until the close.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        for (const char* piece : {"first\n", "second\n"}) {
            ASSERT_EQ(::write(fd, piece, std::strlen(piece)),
                      static_cast<ssize_t>(std::strlen(piece)));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::close(fd);
    });
    EXPECT_EQ(ReadFileToEnd(fifo), "first\nsecond\n");
    writer.join();
}

TEST(ReadToEnd, FolderOrMissingFileIsAnErrorNotAnEmptyText) {
    TempFolder tmp;
    EXPECT_EQ(ReasonOf([&] { ReadFileToEnd(tmp.root().string()); }), std::strerror(EISDIR));
    EXPECT_EQ(ReasonOf([&] { ReadFileToEnd(tmp.Path("missing")); }), std::strerror(ENOENT));
}

TEST(ReadToEnd, ReadsStandardInputAndRefusesAFolderThere) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string text = Bytes(100000);
    // A pipe holds only a limited amount, so the write runs on its own thread while the test
    // thread reads.
    std::thread writer([&] {
        ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(ends[1]);
    });
    {
        const StandardInputFrom pipe(ends[0]);
        EXPECT_EQ(ReadStandardInputToEnd(), text);
    }
    writer.join();

    TempFolder tmp;
    const StandardInputFrom folder(::open(tmp.root().c_str(), O_RDONLY | O_DIRECTORY));
    EXPECT_EQ(ReasonOf([] { ReadStandardInputToEnd(); }), std::strerror(EISDIR));
}

}  // namespace
}  // namespace corvina
