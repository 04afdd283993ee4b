// The result list's own commands: its context menu, which ticks and unticks
// rows, and the rows' tooltips from what a run learned about their addresses.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <exception>

#include "app/form1.h"
#include "app/list_control.h"
#include "common/step_trap.h"

namespace corvina {
namespace {

// One entry of the result list's menu, in menu order.
struct MenuEntry {
    const char* objectName;
    const char* caption;
    void (Form1::*click)();
    bool needsKnowledge;  // disabled while no knowledge is attached
};

// Captions are marked for translation in the window's context.
constexpr MenuEntry kResultListMenu[] = {
    {"mnuTickAll", QT_TRANSLATE_NOOP("corvina::Form1", "&Tick All"), &Form1::mnuTickAll_Click,
     false},
    {"mnuUntickAll", QT_TRANSLATE_NOOP("corvina::Form1", "&Untick All"), &Form1::mnuUntickAll_Click,
     false},
    {"mnuUntickIdentifiers", QT_TRANSLATE_NOOP("corvina::Form1", "Untick Message &Identifiers"),
     &Form1::mnuUntickIdentifiers_Click, true},
    {"mnuUntickUnknownEndings",
     QT_TRANSLATE_NOOP("corvina::Form1", "Untick Unknown &Domain Endings"),
     &Form1::mnuUntickUnknownEndings_Click, true},
};

// "Seen 12 times, first in /home/ann/mail/a.eml".
QString SightingsText(const AddressFacts& facts) {
    const QString times =
        facts.count == 1 ? Form1::tr("1 time") : Form1::tr("%1 times").arg(facts.count);
    return Form1::tr("Seen %1, first in %2")
        .arg(times, QFile::decodeName(QByteArray::fromStdString(facts.firstFile)));
}

}  // namespace

void Form1::WireResultListCommands() {
    connect(resultList_, &ListControl::contextMenuRequested, this, &Form1::ListView2_ContextMenu);
    resultList_->SetRowToolTips([this](int row) { return ResultRowToolTip(row); });
}

void Form1::AttachResultKnowledge(ResultKnowledge knowledge) { knowledge_ = std::move(knowledge); }

QString Form1::ResultRowToolTip(int row) const {
    if (!knowledge_) return QString();
    try {
        const std::optional<AddressFacts> facts = knowledge_(resultList_->RowText(row));
        return facts ? SightingsText(*facts) : QString();
    } catch (const std::exception&) {
        return QString();  // a hover is no place for an error report: the row's text shows
    }
}

void Form1::ListView2_ContextMenu(const QPoint& globalPos) {
    if (resultMenu_ && resultMenu_->isVisible()) return;  // one menu at a time
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ListView2Menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuEntry& entry : kResultListMenu) {
        if (entry.needsKnowledge && menu->actions().size() == 2) menu->addSeparator();
        QAction* action = menu->addAction(tr(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.objectName));
        action->setEnabled(!entry.needsKnowledge || hasResultKnowledge());
        connect(action, &QAction::triggered, this,
                [this, click = entry.click] { (this->*click)(); });
    }
    resultMenu_ = menu;
    menu->popup(globalPos);
}

void Form1::mnuTickAll_Click() {
    RunCommand([this] { resultList_->SetCheckedWhere([](int) { return true; }, true); });
}

void Form1::mnuUntickAll_Click() {
    RunCommand([this] { resultList_->SetCheckedWhere([](int) { return true; }, false); });
}

void Form1::mnuUntickIdentifiers_Click() {
    RunCommand("in Quillon2021/08/31.Form1.mnuUntickIdentifiers_Click ", [this](StepTrap& trap) {
        trap.Step(100, [&] { UntickKnown(&AddressFacts::onlyInIdentifierFields); });
    });
}

void Form1::mnuUntickUnknownEndings_Click() {
    RunCommand("in Quillon2021/08/31.Form1.mnuUntickUnknownEndings_Click ", [this](StepTrap& trap) {
        trap.Step(100, [&] { UntickKnown(&AddressFacts::unknownEnding); });
    });
}

// Rows whose address the knowledge does not know keep their tick.
void Form1::UntickKnown(bool AddressFacts::*mark) {
    if (!knowledge_) return;
    resultList_->SetCheckedWhere(
        [&](int row) {
            const std::optional<AddressFacts> facts = knowledge_(resultList_->RowText(row));
            return facts && (*facts).*mark;
        },
        false);
}

}  // namespace corvina
