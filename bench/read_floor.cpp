// The floor a scan cannot go below on one thread: read every byte of the
// listed files (one path a line) and count the '@' bytes with memchr, and
// nothing else. Prints the count, so that the work cannot be left out.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: read-floor LIST\n";
        return 2;
    }
    std::ifstream list(argv[1]);
    std::vector<char> buffer(32767);
    unsigned long long ats = 0;
    for (std::string path; std::getline(list, path);) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
            const char* at = buffer.data();
            const char* const end = at + got;
            while ((at = static_cast<const char*>(std::memchr(at, '@', end - at))) != nullptr) {
                ++ats;
                ++at;
            }
        }
        ::close(fd);
    }
    std::printf("%llu\n", ats);
    return 0;
}
