#include "stimuli/pictureset.h"
#include "stimuli/displaypicture.h"
#include "stimuli/embeddedpictures.h"
#include "stimuli/levels.h"

#include <string>

namespace ombrevast::stimuli {

static_assert(QImage::Format_RGB32 == kDisplayFormatRgb32);

namespace {

// The pages are file-backed: they cost no private memory and come in from
// the page cache on first touch.
std::span<const std::uint8_t> stored(const EmbeddedPicture &picture) {
    return {picture.begin, static_cast<std::size_t>(picture.end - picture.begin)};
}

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
    // Each blob's header names its holder, and wrapping checks it against the
    // level table's, so a table out of step with the build fails at load.
    // The fourteen lie one after another in one section. Mapping them all in
    // one call costs a fraction of the page faults the check would otherwise
    // take, and leaves every picture resident before the first stimulus.
    makeResident({kEmbeddedPictures.front().begin, kEmbeddedPictures.back().end});
    PictureSet set;
    for (std::size_t i = 0; i < set.m_levels.size(); ++i)
        set.m_levels[i] = wrapDisplayPicture(stored(kEmbeddedPictures[i]), kLevels[i].holder);
    set.m_reference = wrapDisplayPicture(stored(kEmbeddedPictures.back()), kReferenceHolder);
    return set;
}

const QImage &PictureSet::level(int levelIndex) const {
    return m_levels[static_cast<std::size_t>(levelAt(levelIndex).index - 1)];
}

const QImage &PictureSet::reference() const {
    return m_reference;
}

QList<QImage> PictureSet::all() const {
    QList<QImage> pictures{m_reference};
    pictures.append(QList<QImage>(m_levels.begin(), m_levels.end()));
    return pictures;
}

PictureSet PictureSet::replaced(const QList<QImage> &pictures) const {
    const QList<QImage> mine = all();
    if (pictures.size() != mine.size())
        throw PictureError("replacing the pictures: " + std::to_string(pictures.size()) +
                           " given for " + std::to_string(mine.size()));
    for (qsizetype i = 0; i < mine.size(); ++i)
        if (pictures[i].size() != mine[i].size())
            throw PictureError("replacing the pictures: picture " + std::to_string(i) +
                               " has another size");
    PictureSet set;
    set.m_reference = pictures.front();
    for (std::size_t i = 0; i < set.m_levels.size(); ++i)
        set.m_levels[i] = pictures[static_cast<qsizetype>(i) + 1];
    return set;
}

} // namespace ombrevast::stimuli
