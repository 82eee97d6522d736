// The floor that start-up and memory are measured against: a bare Qt Widgets
// window with one label, on the same Qt and platform as ombrevast. It has the
// same client size, so that both pay for the same backing store.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1264, 1009);
    window.setWindowTitle(QStringLiteral("Baseline"));
    QLabel label(QStringLiteral("Baseline"), &window);
    label.move(8, 8);
    window.show();
    return app.exec();
}
