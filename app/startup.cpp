#include "startup.h"

#include "application.h"

#include <clockrandom.h>
#include <pictureset.h>
#include <tform1.h>

#include <memory>
#include <optional>

namespace ombrevast::app {

int run(Application &application, const std::function<stimuli::PictureSet()> &loadPictures) {
    std::optional<stimuli::PictureSet> pictures;
    try {
        pictures.emplace(loadPictures());
    } catch (const stimuli::PictureError &error) {
        application.showError(QString::fromUtf8(error.what()));
        return 1;
    }

    trial::ClockRandom random;
    auto form = std::make_unique<ui::TForm1>(*pictures, random);
    ui::Form1 = form.get();
    form->show();
    const int status = application.exec();
    ui::Form1 = nullptr;
    return status;
}

} // namespace ombrevast::app
