// Test doubles for the writers: a file target in memory, a progress display
// that records what it is told, a clipboard that can refuse.
#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "output/clipboard_copy.h"
#include "output/progress_sink.h"
#include "output/text_target.h"

namespace corvina::testing {

// A file in memory. `content` is what a reader of the file would see: it only
// changes on Commit. Failures can be scripted per call.
struct MemoryFile {
    std::string content;
    bool exists = false;
    int opened = 0;
    int commits = 0;
    std::string pending;  // bytes written since the last open
    bool failOpen = false;
    int failWriteAt = 0;  // 1-based write call that throws; 0: none
    bool failCommit = false;
    int writes = 0;

    TextTargetOpener Opener() {
        return [this](const std::string&) -> std::unique_ptr<TextTarget> {
            if (failOpen) throw std::runtime_error("Path not found");
            ++opened;
            pending.clear();
            writes = 0;
            return std::make_unique<Target>(*this);
        };
    }

  private:
    struct Target : TextTarget {
        explicit Target(MemoryFile& file) : file(file) {}
        void Write(std::string_view bytes) override {
            if (++file.writes == file.failWriteAt) throw std::runtime_error("Disk full");
            file.pending.append(bytes);
        }
        void Commit() override {
            if (file.failCommit) throw std::runtime_error("Permission denied");
            file.content = file.pending;
            file.exists = true;
            ++file.commits;
        }
        MemoryFile& file;
    };
};

// Records every value ("=" and the number) and caption, in order.
class RecordingProgress : public ProgressSink {
  public:
    void SetValue(double value) override {
        values.push_back(value);
        char text[40];
        if (value == std::floor(value))
            std::snprintf(text, sizeof text, "=%.0f", value);
        else
            std::snprintf(text, sizeof text, "=%.17g", value);
        events.push_back(text);
    }
    void SetCaption(const std::string& caption) override { events.push_back(caption); }

    std::vector<std::string> events;
    std::vector<double> values;
};

// A clipboard that refuses its first `refusals` attempts of each operation.
class FakeClipboard : public Clipboard {
  public:
    bool Clear() override {
        ++clearAttempts;
        if (clearAttempts <= clearRefusals) return false;
        text.clear();
        return true;
    }
    bool SetText(const std::string& value, int format) override {
        ++setAttempts;
        if (throwOnSet) throw std::runtime_error("OpenClipboard failed");
        if (setAttempts <= setRefusals) return false;
        text = value;
        lastFormat = format;
        return true;
    }

    std::string text = "before";
    int lastFormat = -1;
    int clearAttempts = 0;
    int setAttempts = 0;
    int clearRefusals = 0;
    int setRefusals = 0;
    bool throwOnSet = false;
};

}  // namespace corvina::testing
