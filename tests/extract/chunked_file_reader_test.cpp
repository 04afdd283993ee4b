/*
 * Tests ChunkedFileReader on regular files, on standard input fed through a pipe, and on paths it
 * must refuse. ChunkSizesOf drains a reader and records each chunk's size. At the end it checks
 * that AtEnd holds and that position equals length. Both the file test and the pipe test use it,
 * so a pipe must yield the same chunking as a file of the same bytes. A sparse file checks
 * positions past the 32-bit range.
 */
#include "extract/chunked_file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "temp_folder.h"

namespace corvina {
namespace {

namespace fs = std::filesystem;

// Reads until ReadChunk returns an empty view, which marks the end, so an empty file gives no
// chunks at all.
std::vector<size_t> ChunkSizesOf(const std::string& path) {
    ChunkedFileReader reader(path);
    std::vector<size_t> sizes;
    for (auto chunk = reader.ReadChunk(); !chunk.empty(); chunk = reader.ReadChunk())
        sizes.push_back(chunk.size());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.position(), reader.length());
    return sizes;
}

// The lengths cover the edges: empty, one byte, exactly one chunk, one byte over, and three full
// chunks plus a remainder.
TEST(ChunkedFileReader, CutsFilesIntoChunksOf32767Bytes) {
    testing::TempFolder folder;
    const struct {
        size_t length;
        std::vector<size_t> chunks;
    } cases[] = {
        {0, {}},
        {1, {1}},
        {32767, {32767}},
        {32768, {32767, 1}},
        {3 * 32767 + 5, {32767, 32767, 32767, 5}},
    };
    for (const auto& c : cases) {
        const std::string path =
            folder.Write("f" + std::to_string(c.length), std::string(c.length, 'x'));
        EXPECT_EQ(ChunkSizesOf(path), c.chunks) << c.length << " bytes";
    }
}

// Standard input as a pipe whose writer hands over `content` in small uneven
// pieces, while `read` runs; standard input is restored afterwards.
template <typename Read>
void WithPipedStandardInput(const std::string& content, Read&& read) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // Standard input is duplicated first so dup2 can restore it after read returns. The pipe's
    // read end is then closed, since descriptor 0 now refers to it.
    const int saved = ::dup(STDIN_FILENO);
    ::dup2(pipe[0], STDIN_FILENO);
    ::close(pipe[0]);
    // Writing happens on its own thread because a pipe buffers only so much; writing everything
    // before reading could block forever. Closing the write end after the loop is what lets the
    // reader see end of file.
    std::thread writer([&] {
        for (size_t done = 0; done < content.size();) {
            const ssize_t n = ::write(pipe[1], content.data() + done,
                                      std::min<size_t>(1000 + done % 7, content.size() - done));
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::close(pipe[1]);
    });
    read();
    // Joined only after read, so the writer is never left blocked on a full pipe.
    writer.join();
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
}

// A stream comes in pieces of any size; the reader still hands the engine
// the chunks a file of the same bytes gives, and ends where the stream ends.
TEST(ChunkedFileReader, ReadsStandardInputInTheChunksOfAFile) {
    for (const size_t length :
         {size_t{0}, size_t{1}, size_t{32767}, size_t{32768}, size_t{3 * 32767 + 5}}) {
        SCOPED_TRACE(length);
        std::string content;
        // Letters cycle from a to z, so a dropped or reordered piece changes the content.
        for (size_t i = 0; i < length; ++i) content.push_back(static_cast<char>('a' + i % 26));
        testing::TempFolder folder;
        const std::vector<size_t> fileChunks = ChunkSizesOf(folder.Write("data", content));
        WithPipedStandardInput(content, [&] {
            // FromStandardInput selects the constructor that reads standard input instead of
            // opening a path.
            ChunkedFileReader reader{FromStandardInput{}};
            std::vector<size_t> sizes;
            std::string read;
            for (auto chunk = reader.ReadChunk(); !chunk.empty(); chunk = reader.ReadChunk()) {
                sizes.push_back(chunk.size());
                read += chunk;
            }
            EXPECT_EQ(sizes, fileChunks);
            EXPECT_EQ(read, content);
            EXPECT_TRUE(reader.AtEnd());
            // For a stream the length is known only once it has been read; it must equal the bytes
            // written.
            EXPECT_EQ(reader.length(), static_cast<std::int64_t>(length));
        });
    }
}

TEST(ChunkedFileReader, ReadsTheBytesInOrder) {
    testing::TempFolder folder;
    std::string content;
    // i * 7 cut to a char cycles through all 256 byte values, since 7 is odd. The 100000 bytes are
    // not a multiple of the 4096-byte chunk, so the last chunk is short.
    for (int i = 0; i < 100000; ++i) content.push_back(static_cast<char>(i * 7));
    ChunkedFileReader reader(folder.Write("data", content), 4096);
    std::string read;
    for (auto chunk = reader.ReadChunk(); !chunk.empty(); chunk = reader.ReadChunk()) read += chunk;
    EXPECT_EQ(read, content);
}

TEST(ChunkedFileReader, RefusesWhatIsNotARegularFile) {
    testing::TempFolder folder;
    const std::string fifo = folder.Path("pipe");
    // Nothing ever opens this FIFO for writing, so a blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder.Path("missing.eml"), "No such file or directory"},
        {folder.Path(""), "is a folder, not a file"},
        {fifo, "is a FIFO (named pipe), not a regular file"},  // must not block
        {"/dev/null", "is a device, not a regular file"},
    };
    // Each case must throw FileReadError carrying the path and the reason text. Reaching
    // ADD_FAILURE means the constructor accepted the path.
    for (const auto& c : cases) {
        try {
            ChunkedFileReader reader(c.path);
            ADD_FAILURE() << c.path << " opened";
        } catch (const FileReadError& error) {
            EXPECT_EQ(error.path(), c.path);
            EXPECT_EQ(error.reason(), c.reason);
        }
    }
}

// Positions are 64-bit: a (sparse) file past 2 GiB reads to its end.
TEST(ChunkedFileReader, ReadsPastTwoGibibytes) {
    testing::TempFolder folder;
    const std::string path = folder.Path("big");
    // 2^31 + 12345 bytes, just past what a signed 32-bit offset can hold.
    const std::int64_t length = (std::int64_t{1} << 31) + 12345;
    {
        std::ofstream out(path, std::ios::binary);
        // Seeking past the end and writing the last four bytes leaves a hole, so the file takes
        // little disk space while its size is the full length.
        out.seekp(length - 4);
        out << "tail";
    }
    ASSERT_EQ(fs::file_size(path), static_cast<uintmax_t>(length));
    // 1 MiB chunks read the file in 2049 calls, the last one holding 12345 bytes.
    ChunkedFileReader reader(path, 1 << 20);
    EXPECT_EQ(reader.length(), length);
    std::string_view last;
    for (auto chunk = reader.ReadChunk(); !chunk.empty(); chunk = reader.ReadChunk()) last = chunk;
    EXPECT_EQ(reader.position(), length);
    EXPECT_TRUE(last.ends_with("tail"));
}

}  // namespace
}  // namespace corvina
