// The window's progress display as the writers' ProgressSink.
#pragma once

#include "app/progress_display.h"
#include "output/progress_sink.h"

namespace corvina {

// The bar shows whole values from 0 to 100: a fractional value shows its whole
// part, and the slightly-above-100 value of a save's last row shows as 100.
class ProgressDisplaySink : public ProgressSink {
  public:
    explicit ProgressDisplaySink(ProgressDisplay& display) : display_(display) {}
    void SetValue(double value) override {
        const int shown = value >= 100.0 ? 100 : value <= 0.0 ? 0 : static_cast<int>(value);
        display_.SetValue(shown);
    }
    void SetCaption(const std::string& caption) override {
        display_.SetCaption(QString::fromStdString(caption));
    }

  private:
    ProgressDisplay& display_;
};

}  // namespace corvina
