// Pointer feedback of the main window: the hand pointer over the push buttons,
// the default pointer over the background and the lists.
#pragma once

#include <QObject>
#include <vector>

class QWidget;

namespace corvina {

class Form1;

// Sets the window's pointer to `setting` unless the window is busy: the busy
// pointer is never replaced.
void ApplyPointerFeedback(Form1& form, int setting);

// Watches pointer moves over the window's own background (where no control
// lies), over the buttons and over the lists, and applies the rule with the
// hand pointer for a button and the default pointer elsewhere. Turns on mouse
// tracking for what it watches, so moves without a pressed button count too.
// The file list's rows are not watched here: their handler (row dragging)
// applies the rule itself before its own work.
class PointerFeedback : public QObject {
  public:
    PointerFeedback(Form1& form, std::vector<QWidget*> buttons, std::vector<QWidget*> listParts);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool IsButton(const QObject* object) const;
    bool IsListPart(const QObject* object) const;

    Form1& form_;
    std::vector<QWidget*> buttons_;
    std::vector<QWidget*> listParts_;
};

}  // namespace corvina
