/*
 * Derives the title from the executable path and defines the application object. The object gives
 * Qt only the program name and wraps event delivery, so any exception escaping a handler is shown
 * in a modal error box captioned with that title.
 */
#include "app/application.h"

#include <QFileInfo>
#include <QMessageBox>

#include <exception>

namespace ombrevast::app {

QString applicationTitle(const QString &executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    // The first full stop ends the name: C:/Tools/Ombrevast.v2.EXE gives Ombrevast, and
    // /bin/.hidden gives an empty title.
    const qsizetype stop = name.indexOf(u'.');
    if (stop >= 0)
        name.truncate(stop);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

namespace {

// QApplication keeps references to the count and the vector for its whole life.
int argumentCount = 1;
char *arguments[2] = {nullptr, nullptr};

char **programNameOnly(char *programName) {
    arguments[0] = programName;
    return arguments;
}

} // namespace

Application::Application(char *programName)
    : QApplication(argumentCount, programNameOnly(programName))
    , m_title(applicationTitle(applicationFilePath())) {}

bool Application::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(QStringLiteral("Unknown error"));
    }
    // Reached only after the error box has closed.
    return false;
}

void Application::showError(const QString &message) {
    QMessageBox box(QMessageBox::Critical, m_title, message, QMessageBox::Ok);
    box.exec();
}

} // namespace ombrevast::app
