// The plain program under an English locale (LANGUAGE=en LANG=en_US.UTF-8,
// set by the test's environment): started as main() starts it, driven
// through a whole run with real key events, it shows every one of its own
// texts, character for character.
#include "app/startup.h"
#include "trial/texts.h"
#include "ui/mainwindow.h"

#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

using namespace ombrevast;

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

class Checker final : public app::StartupHook {
public:
    std::optional<int> beforeShow(ui::MainWindow &window, const stimuli::PictureSet &) override {
        QTimer::singleShot(0, &window, [this, &window] { drive(window); });
        return std::nullopt;
    }

    int failures = 0;

private:
    void expect(const char *what, const QString &shown, std::string_view own) {
        if (shown == text(own))
            return;
        ++failures;
        std::fprintf(stderr, "FAIL: %s shows \"%s\", not \"%s\"\n", what, qPrintable(shown),
                     qPrintable(text(own)));
    }

    void drive(ui::MainWindow &window) {
        if (!QTest::qWaitForWindowActive(&window)) {
            ++failures;
            std::fputs("FAIL: the window never became active\n", stderr);
            QCoreApplication::exit(1);
            return;
        }
        QWindow *handle = window.windowHandle();
        expect("the window caption", window.windowTitle(), trial::texts::windowCaption);
        expect("Label15", window.yesInstruction()->text(), trial::texts::yesInstruction);
        expect("Label16", window.noInstruction()->text(), trial::texts::noInstruction);
        expect("Label17", window.saveNotice()->text(), trial::texts::noAutoSave);
        expect("BitBtn1", window.closeButton()->text(), trial::texts::closeCaption);
        expect("Button1", window.resetButton()->text(), trial::texts::resetCaption);
        expect("BitBtn2 before a run", window.startButton()->text(), trial::texts::startRun);
        expect("Label14 before a run", window.stepLabel()->text(), trial::texts::referencePicture);
        expect("the response row", window.answerGrid()->cell(0, 1), trial::texts::responseRowTitle);
        QTest::keyClick(handle, Qt::Key_Return);
        expect("BitBtn2 in a run", window.startButton()->text(), trial::texts::runInProgress);
        for (int p = 1; p <= 13; ++p)
            QTest::keyClick(handle, p % 2 ? 'y' : 'n');
        expect("Label14 after a run", window.stepLabel()->text(), trial::texts::runFinished);
        expect("BitBtn2 after a run", window.startButton()->text(), trial::texts::startRun);
        expect("BitBtn3", window.nextRunButton()->text(), trial::texts::nextRunCaption);
        expect("an answer", window.answerGrid()->cell(window.trial().order()[1], 1),
               trial::texts::answerYes);
        expect("an answer", window.answerGrid()->cell(window.trial().order()[2], 1),
               trial::texts::answerNo);
        QTest::keyClick(handle, 'c');
    }
};

} // namespace

int main(int argc, char **argv) {
    if (qgetenv("LANGUAGE") != "en" || qgetenv("LANG") != "en_US.UTF-8") {
        std::fputs("FAIL: needs LANGUAGE=en LANG=en_US.UTF-8\n", stderr);
        return 1;
    }
    Checker checker;
    const int status = app::startProgram(argc, argv, QStringLiteral("ombrevast"), checker);
    if (status != 0 || checker.failures != 0)
        return 1;
    std::puts("PASS: every text of the plain program under an English locale");
    return 0;
}
