// The application object: the program's title, and the last stop for an exception that escapes
// an event handler.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>

namespace platform {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    // Delivers the event; an exception escaping its handler is shown with ShowException (anything
    // that is not a std::exception as "Unknown error"), the event counts as not handled and the
    // program carries on.
    bool notify(QObject* receiver, QEvent* event) override;

    // The caption of every message box and error box; also the application name. Kept apart from
    // applicationDisplayName, which Qt would append to every window title.
    static void SetTitle(const QString& title);
    static QString Title();

    // The error box, captioned with Title(), showing what() (UTF-8).
    static void ShowException(const std::exception& error);
};

} // namespace platform
