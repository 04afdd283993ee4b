// Standard input on Windows, as the reader takes it: a file or a pipe put in
// its place, read in pieces to its end.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "platform/standard_input.h"
#include "platform/win32_path.h"
#include "temp_folder.h"

namespace corvina {
namespace {

// Puts a handle on standard input for the object's lifetime.
class StandardInputFrom {
  public:
    explicit StandardInputFrom(HANDLE handle) : saved_(::GetStdHandle(STD_INPUT_HANDLE)) {
        ::SetStdHandle(STD_INPUT_HANDLE, handle);
    }
    ~StandardInputFrom() { ::SetStdHandle(STD_INPUT_HANDLE, saved_); }
    StandardInputFrom(const StandardInputFrom&) = delete;
    StandardInputFrom& operator=(const StandardInputFrom&) = delete;

  private:
    HANDLE saved_;
};

std::string ReadInPieces(std::size_t piece) {
    StandardInputStream input;
    std::string text;
    std::string buffer(piece, '\0');
    for (;;) {
        const std::size_t n = input.Read(buffer.data(), buffer.size());
        text.append(buffer, 0, n);
        if (n < buffer.size()) return text;
    }
}

TEST(Win32StandardInput, FileReadToItsEnd) {
    testing::TempFolder tmp;
    const std::string content(100000, 'm');
    const std::string path = tmp.Write("input.eml", content);
    const HANDLE file = ::CreateFileW(ApiPath(path)->c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    {
        StandardInputFrom redirected(file);
        EXPECT_EQ(ReadInPieces(32767), content);
    }
    ::CloseHandle(file);
}

// A pipe gives what its writer writes, in whatever pieces; the writer closing
// it is the end, not an error.
TEST(Win32StandardInput, PipeReadUntilTheWriterCloses) {
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    ASSERT_TRUE(::CreatePipe(&reader, &writer, nullptr, 0));
    std::thread writing([writer] {
        for (const char* piece : {"a@example.org ", "b@exam", "ple.org"}) {
            DWORD written = 0;
            ::WriteFile(writer, piece, static_cast<DWORD>(std::string(piece).size()), &written,
                        nullptr);
            ::Sleep(20);
        }
        ::CloseHandle(writer);
    });
    {
        StandardInputFrom redirected(reader);
        EXPECT_EQ(ReadInPieces(4096), "a@example.org b@example.org");
    }
    writing.join();
    ::CloseHandle(reader);
}

TEST(Win32StandardInput, NoStandardInputIsAnError) {
    StandardInputFrom redirected(INVALID_HANDLE_VALUE);
    StandardInputStream input;
    char buffer[16];
    EXPECT_THROW(input.Read(buffer, sizeof buffer), ReadOnlyFileError);
}

}  // namespace
}  // namespace corvina
