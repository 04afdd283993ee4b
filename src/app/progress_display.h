// The progress display: a value on a 0 to 100 scale and a caption drawn on the bar.
#pragma once

#include <QProgressBar>
#include <QString>

namespace corvina {

class ProgressDisplay : public QProgressBar {
    Q_OBJECT
  public:
    static inline const QString kIdleCaption = QStringLiteral("Progress Bar");

    explicit ProgressDisplay(QWidget* parent = nullptr);

    // Sets the value; a value outside 0 to 100 throws std::out_of_range
    // ("Invalid property value"). Every assignment is announced, changed or not.
    void SetValue(int value);
    void SetCaption(const QString& caption);
    const QString& Caption() const { return caption_; }

  signals:
    void valueAssigned(int value);
    void captionAssigned(const QString& caption);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
};

}  // namespace corvina
