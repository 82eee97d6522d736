#pragma once

#include <QApplication>
#include <QString>

namespace ombrevast::app {

// The application title, made from the executable's path: no folder, nothing
// from the first full stop on, every character after the first in lower case.
QString applicationTitle(const QString &executablePath);

// The application object. An error that escapes an event handler is shown in
// an error box captioned with the application title, and the event loop goes on.
class Application final : public QApplication {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    // The program reads no command line: Qt sees only the program name.
    explicit Application(char *programName);

    bool notify(QObject *receiver, QEvent *event) override;

    QString title() const { return m_title; }
    // The error box: the message, the error icon and an OK button.
    void showError(const QString &message);

private:
    QString m_title;
};

} // namespace ombrevast::app
