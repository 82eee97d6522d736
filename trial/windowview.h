#pragma once

#include <string_view>

namespace ombrevast::trial {

// The controls that the trial sequence changes. The window maps each one to
// its widget.
enum class Control {
    StartButton,
    NextRunButton,
    StepLabel,
    // The thirteen order labels, by position; orderLabel(p) names one.
    OrderLabel1,
    OrderLabel2,
    OrderLabel3,
    OrderLabel4,
    OrderLabel5,
    OrderLabel6,
    OrderLabel7,
    OrderLabel8,
    OrderLabel9,
    OrderLabel10,
    OrderLabel11,
    OrderLabel12,
    OrderLabel13,
};

// The order label of position p (1..13).
constexpr Control orderLabel(int p) {
    return static_cast<Control>(static_cast<int>(Control::OrderLabel1) + p - 1);
}

// What the stimulus view shows: a level index 1..13, or the unmixed reference
// photograph.
struct Picture {
    static constexpr int referenceIndex = 0;

    static constexpr Picture level(int levelIndex) { return Picture{levelIndex}; }
    static constexpr Picture reference() { return Picture{referenceIndex}; }

    constexpr bool isReference() const { return index == referenceIndex; }
    friend constexpr bool operator==(Picture, Picture) = default;

    int index = referenceIndex;
};

// Everything the trial sequence needs of the main window. Each call names its
// target; changes show at the next repaint. Texts are UTF-8.
class WindowView {
public:
    virtual ~WindowView() = default;

    virtual void setCaption(Control control, std::string_view text) = 0;
    // Only the next-run button is ever shown or hidden.
    virtual void setVisible(Control control, bool visible) = 0;
    // Moves the keyboard focus to a button; before the window is first shown it
    // names the control that will get the focus when the window appears.
    virtual void makeActive(Control control) = 0;
    // A cell of the answer grid, by column (0..13) then row (0..1).
    virtual void setCell(int column, int row, std::string_view text) = 0;
    // Shows a picture in the stimulus view.
    virtual void showPicture(Picture picture) = 0;
};

} // namespace ombrevast::trial
