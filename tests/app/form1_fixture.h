// A Form1 on the offscreen platform with a temporary application folder and
// settings store, the scripted Dialogs and an injectable yield.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "../common/recording_dialogs.h"
#include "app/form1.h"
#include "app/list_control.h"
#include "app/progress_display.h"
#include "app/settings_store.h"
#include "platform/file_system.h"

// Failure messages show texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace corvina::testing {

class Form1Test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(appFolder_.isValid());
        ASSERT_TRUE(settingsFolder_.isValid());
        ASSERT_TRUE(dataFolder_.isValid());
        SettingsStore::UseFolder(settingsFolder_.path());
        dialogs_ = std::make_shared<RecordingDialogs>();
    }

    // Builds the window (running Form_Load) and shows it.
    Form1& MakeForm() {
        Form1::Setup setup;
        setup.dialogs = dialogs_;
        setup.applicationFolder = appFolder_.path();
        setup.fileSystem = fileSystem_;
        setup.installedSampleFolder = installedSampleFolder();
        setup.extractionThreads = extractionThreads_;
        setup.yield = [this] {
            QCoreApplication::processEvents();
            ++yields_;
            if (onYield_) onYield_();
        };
        form_ = std::make_unique<Form1>(setup);
        CheckModel(*form_->fileList());
        CheckModel(*form_->resultList());
        form_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        return *form_;
    }

    QString WriteDataFile(const QString& name, const QByteArray& bytes) {
        const QString path = dataFolder_.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    void WriteAppFile(const QString& relative, const QByteArray& bytes) {
        const QString path = appFolder_.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The installed sample folder the window is given; absent unless a test makes it.
    QString installedSampleFolder() const { return dataFolder_.filePath("installed/Samples"); }

    void Click(Control button) { QTest::mouseClick(form_->pushButton(button), Qt::LeftButton); }

    // Every change of the list's model is checked against the item model
    // contract for the life of the model; a breach ends the test program.
    static void CheckModel(ListControl& list) {
        QAbstractItemModel* model = list.model();
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal,
                                     model);
    }

    // The rows the view shows, read through its model once the event loop has
    // delivered the rows still waiting to be announced.
    static QStringList Rows(const ListControl& list) {
        QAbstractItemModel& model = *list.model();
        QCoreApplication::sendPostedEvents(&model, QEvent::MetaCall);
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.data(model.index(row, 0)).toString();
        return rows;
    }

    // The rows a screen reader is told of: the cells among the children of the
    // view's accessible table, in order (both lists have one column). The
    // offscreen platform has no assistive tool attached, so the view sends its
    // accessible table no change events; the table is read afresh each time,
    // as by a tool that walks the tree anew.
    static QStringList AccessibleRows(ListControl& list) {
        QCoreApplication::sendPostedEvents(list.model(), QEvent::MetaCall);
        if (QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(&list))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list);
        QAccessibleTableInterface* table = view ? view->tableInterface() : nullptr;
        if (!table) {
            ADD_FAILURE() << "the list offers no accessible table";
            return {};
        }
        QStringList rows;
        for (int i = 0; i < view->childCount(); ++i) {
            QAccessibleInterface* child = view->child(i);
            if (child && child->role() == QAccessible::Cell) rows << child->text(QAccessible::Name);
        }
        EXPECT_EQ(rows.size(), table->rowCount() * table->columnCount());
        return rows;
    }

    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& shown : dialogs_->shown) texts.push_back(shown.text);
        return texts;
    }

    QTemporaryDir appFolder_;
    QTemporaryDir settingsFolder_;
    QTemporaryDir dataFolder_;
    std::shared_ptr<RecordingDialogs> dialogs_;
    std::unique_ptr<Form1> form_;
    std::function<void()> onYield_;
    std::shared_ptr<const FileSystem> fileSystem_;  // null: the platform's own
    std::optional<unsigned> extractionThreads_;     // none: one per processor core
    int yields_ = 0;
};

}  // namespace corvina::testing
