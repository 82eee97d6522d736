#include "pictureset.h"
#include "displayimage.h"
#include "displaypicture.h"
#include "levels.h"

#include <string>

// The pictures, stored by the build in the executable's read-only data
// (embeddedpictures.S). The pages are file-backed: they cost no private memory
// and come in from the page cache on first touch.
#define OMBREVAST_STORED_PICTURE(holder)                                                           \
    extern "C" const unsigned char ombrevast_picture_##holder[];                                   \
    extern "C" const unsigned char ombrevast_picture_##holder##_end[];
OMBREVAST_STORED_PICTURE(Image00)
OMBREVAST_STORED_PICTURE(Image05)
OMBREVAST_STORED_PICTURE(Image10)
OMBREVAST_STORED_PICTURE(Image15)
OMBREVAST_STORED_PICTURE(Image20)
OMBREVAST_STORED_PICTURE(Image25)
OMBREVAST_STORED_PICTURE(Image30)
OMBREVAST_STORED_PICTURE(Image35)
OMBREVAST_STORED_PICTURE(Image40)
OMBREVAST_STORED_PICTURE(Image45)
OMBREVAST_STORED_PICTURE(Image50)
OMBREVAST_STORED_PICTURE(Image55)
OMBREVAST_STORED_PICTURE(Image60)
OMBREVAST_STORED_PICTURE(Image100)
#undef OMBREVAST_STORED_PICTURE

namespace ombrevast::stimuli {

static_assert(QImage::Format_RGB32 == kDisplayFormatRgb32);

namespace {

std::span<const std::uint8_t> stored(const unsigned char *begin, const unsigned char *end) {
    return {begin, static_cast<std::size_t>(end - begin)};
}

// In level table order; each blob's header names its holder, so a slip here
// is caught at load time.
#define OMBREVAST_STORED(holder)                                                                   \
    stored(ombrevast_picture_##holder, ombrevast_picture_##holder##_end)

} // namespace

QImage wrapDisplayPicture(std::span<const std::uint8_t> blob, std::string_view holder) {
    std::string fault;
    const DisplayPictureView view = checkDisplayPicture(blob, holder, fault);
    if (!view.pixels)
        throw PictureError(std::string(holder) + ": " + fault);
    // The const-data constructor: the image reads the bytes in place and would
    // copy them only on a write, which nothing does.
    return QImage(view.pixels, view.width, view.height, static_cast<qsizetype>(view.bytesPerLine),
                  QImage::Format_RGB32);
}

PictureSet PictureSet::loadEmbedded() {
    const std::array<std::span<const std::uint8_t>, kLevelCount> levels{
        OMBREVAST_STORED(Image00), OMBREVAST_STORED(Image05), OMBREVAST_STORED(Image10),
        OMBREVAST_STORED(Image15), OMBREVAST_STORED(Image20), OMBREVAST_STORED(Image25),
        OMBREVAST_STORED(Image30), OMBREVAST_STORED(Image35), OMBREVAST_STORED(Image40),
        OMBREVAST_STORED(Image45), OMBREVAST_STORED(Image50), OMBREVAST_STORED(Image55),
        OMBREVAST_STORED(Image60)};

    PictureSet set;
    for (std::size_t i = 0; i < levels.size(); ++i)
        set.m_levels[i] = wrapDisplayPicture(levels[i], kLevels[i].holder);
    set.m_reference = wrapDisplayPicture(OMBREVAST_STORED(Image100), kReferenceHolder);
    return set;
}

const QImage &PictureSet::level(int levelIndex) const {
    return m_levels[static_cast<std::size_t>(levelAt(levelIndex).index - 1)];
}

const QImage &PictureSet::reference() const {
    return m_reference;
}

} // namespace ombrevast::stimuli
