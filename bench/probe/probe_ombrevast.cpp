#include "probe.h"

#include <tform1.h>

#include <QTest>

namespace ombrevast::bench {

QWidget *probeTarget(QWidget *window) {
    auto *form = qobject_cast<ui::TForm1 *>(window);
    return form ? form->ImageV : nullptr;
}

// A complete run as the participant makes it: the start button (or, after the
// first run, "次の試行をやる") and thirteen answers.
bool driveRuns(QWidget *window, int runs) {
    auto *form = qobject_cast<ui::TForm1 *>(window);
    if (!form)
        return false;
    for (int r = 0; r < runs; ++r) {
        QPushButton *start = form->BitBtn3->isVisible() ? form->BitBtn3 : form->BitBtn2;
        QTest::mouseClick(start, Qt::LeftButton);
        for (int i = 0; i < 13; ++i)
            QTest::keyClick(form->windowHandle(), i % 3 ? 'y' : 'n');
    }
    return true;
}

} // namespace ombrevast::bench
