#include "app/qt_dialogs.h"

#include <QMessageBox>

namespace corvina {
namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::kExclamation:
            return QMessageBox::Warning;
        case MessageIcon::kInformation:
            return QMessageBox::Information;
        case MessageIcon::kQuestion:
            return QMessageBox::Question;
        case MessageIcon::kCritical:
            return QMessageBox::Critical;
        case MessageIcon::kNone:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QString DisplayedMessageText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

MessageAnswer QtDialogs::ShowMessage(const MessageBoxRequest& request) {
    const bool yesNo = request.buttons == MessageButtons::kYesNo;
    QMessageBox box(IconOf(request.icon), QString::fromStdString(request.caption),
                    DisplayedMessageText(request.text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent_.data());
    box.setTextFormat(Qt::PlainText);
    const int pressed = box.exec();
    if (!yesNo) return MessageAnswer::kOk;
    return pressed == QMessageBox::Yes ? MessageAnswer::kYes : MessageAnswer::kNo;
}

}  // namespace corvina
