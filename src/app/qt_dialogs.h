// The real Dialogs: Qt's modal message boxes.
#pragma once

#include <QPointer>
#include <QWidget>

#include "common/dialogs.h"

namespace corvina {

class QtDialogs : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    MessageAnswer ShowMessage(const MessageBoxRequest& request) override;

  private:
    QPointer<QWidget> parent_;
};

// The text as a Qt label shows it: CR LF and lone CRs become line breaks.
QString DisplayedMessageText(const std::string& text);

}  // namespace corvina
