// The progress display: a value on a 0 to 100 scale and a caption shown on the bar.
#pragma once

#include <QProgressBar>
#include <QString>

namespace corvina {

// The caption is the bar's own text, drawn by the style, and also its
// accessible name: Qt's accessibility layer passes a progress bar's value on
// but not its text, so a screen reader hears "Processing: a.eml" through the
// name and the value beside it.
class ProgressDisplay : public QProgressBar {
    Q_OBJECT
  public:
    // "Progress Bar": the caption while nothing runs.
    static QString IdleCaption();

    explicit ProgressDisplay(QWidget* parent = nullptr);

    // Sets the value; a value outside 0 to 100 throws std::out_of_range
    // ("Invalid property value"). Every assignment is announced, changed or not.
    void SetValue(int value);
    void SetCaption(const QString& caption);
    const QString& Caption() const { return caption_; }

    // The caption exactly as given: a "%" in a file name is not taken for one
    // of the format's placeholders.
    QString text() const override { return caption_; }

  signals:
    void valueAssigned(int value);
    void captionAssigned(const QString& caption);

  protected:
    void initStyleOption(QStyleOptionProgressBar* option) const override;

  private:
    QString caption_;
    bool settingValue_ = false;  // in SetValue, which paints nothing at once
};

}  // namespace corvina
