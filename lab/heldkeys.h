#pragma once

#include <QObject>

#include <set>
#include <utility>

namespace ombrevast::lab {

// One answer per press: while installed on the application, a key's
// auto-repeat reaches no window, so a held Y, N or Enter answers, steps and
// records once, as a physical press. A repeat is what Qt marks as one, and on
// X11 also a press of a key that has had no release since its last press
// (the server's repeat with XKB detectable auto-repeat). Keys are followed
// where they reach a window (QWindow), once per press; a window losing the
// focus forgets the keys held, since their releases go elsewhere. The plain
// program has none of this: a held key answers per repeated character there.
class HeldKeys final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeldKeys)

public:
    explicit HeldKeys(QObject *parent = nullptr);
    ~HeldKeys() override;

    // Auto-repeated presses dropped so far.
    int ignored() const { return m_ignored; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The scan code and Qt's key: synthesised events have no scan code.
    std::set<std::pair<quint32, int>> m_down;
    int m_ignored = 0;
};

} // namespace ombrevast::lab
