// A Form1 on the offscreen platform with a temporary application folder and
// settings store, the scripted Dialogs and an injectable yield.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "../common/recording_dialogs.h"
#include "app/form1.h"
#include "app/list_control.h"
#include "app/progress_display.h"
#include "common/settings_store.h"
#include "platform/file_system.h"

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
        setup.yield = [this] {
            QCoreApplication::processEvents();
            ++yields_;
            if (onYield_) onYield_();
        };
        form_ = std::make_unique<Form1>(setup);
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

    void Click(int button) { QTest::mouseClick(form_->pushButton(button), Qt::LeftButton); }

    QStringList Rows(const ListControl& list) const {
        QStringList rows;
        for (int i = 1; i <= list.RowCount(); ++i) rows << list.Text(i);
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
    int yields_ = 0;
};

}  // namespace corvina::testing
