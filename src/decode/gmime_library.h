// GMime's global set-up, done once by the program before any decoding.
#pragma once

namespace corvina::decode {

// Initialises GMime for the life of the object; one at a time, made by main
// (or a test's set-up) before the first decoding and before any thread that
// decodes starts.
class GMimeLibrary {
  public:
    GMimeLibrary();
    ~GMimeLibrary();
    GMimeLibrary(const GMimeLibrary&) = delete;
    GMimeLibrary& operator=(const GMimeLibrary&) = delete;
};

}  // namespace corvina::decode
