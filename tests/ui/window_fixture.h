// What the window tests share: a scratch folder holding the settings file, a window made over
// it, and the message boxes and file dialogs answered without showing anything.
#pragma once

#include "tests/support/test_support.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/platform/file_dialog.h"
#include "ui/qt/platform/message_box.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

class WindowFixture {
public:
    WindowFixture()
    {
        platform::SetMessageBoxHook([this](const QString&, const QString& text) {
            messages.append(text);
            if (onMessage)
                onMessage(text);
        });
    }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;
    ~WindowFixture()
    {
        window.reset();
        platform::SetMessageBoxHook({});
        platform::FileDialog::SetAnswerHook({});
    }

    QString Path(const QString& name) const { return folder.filePath(name); }
    QString SettingsPath() const { return Path(QStringLiteral("torvex2.ini")); }

    void WriteSettings(const QByteArray& text) const { WriteFile(SettingsPath(), text); }
    QByteArray ReadSettings() const { return ReadFile(SettingsPath()); }

    TForm1& Open()
    {
        window = std::make_unique<TForm1>(testsupport::Files(), SettingsPath().toStdString());
        return *window;
    }
    // Destroys the window, which writes the settings file.
    void Close() { window.reset(); }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    std::unique_ptr<TForm1> window;
    QStringList messages;                          // every box shown, in order
    std::function<void(const QString&)> onMessage; // runs while a box is "open"
};

inline QStringList Items(const QComboBox* comboBox)
{
    QStringList items;
    for (int i = 0; i < comboBox->count(); ++i)
        items.append(comboBox->itemText(i));
    return items;
}

inline QStringList ReadyTexts(bool thai)
{
    return thai ? QStringList{QStringLiteral("พร้อม"), QStringLiteral("พร้อมสิ"), QStringLiteral("พร้อมเสมอ"),
                              QStringLiteral("พร้อมอยู่แล้ว"), QStringLiteral("มาเลยดีกว่า")}
                : QStringList{QStringLiteral("Ready"), QStringLiteral("ready"), QStringLiteral("I'm ready")};
}
