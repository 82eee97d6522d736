#pragma once

#include "trial/windowview.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace ombrevast::trial::fakes {

// A stand-in for the main window: keeps every call in order and the screen
// state those calls leave behind. Out-of-range targets throw, so a test fails
// loudly if the procedure ever names a cell or picture that does not exist.
class RecordingView final : public WindowView {
public:
    struct Call {
        std::string operation;
        std::string target;
        std::string value;
    };

    RecordingView() {
        // The window as it is built, before the procedure touches it.
        captions[Control::StartButton] = "試行スタート";
        captions[Control::StepLabel] = "0";
    }

    void setCaption(Control control, std::string_view text) override {
        captions[control] = std::string(text);
        calls.push_back({"caption", name(control), std::string(text)});
    }
    void setVisible(Control control, bool visible) override {
        if (control != Control::NextRunButton)
            throw std::logic_error("only BitBtn3 is ever shown or hidden");
        nextRunVisible = visible;
        calls.push_back({"visible", name(control), visible ? "shown" : "hidden"});
    }
    void makeActive(Control control) override {
        if (control != Control::StartButton && control != Control::NextRunButton)
            throw std::logic_error("only the two run buttons take the focus");
        active = control;
        calls.push_back({"active", name(control), {}});
    }
    void setCell(int column, int row, std::string_view text) override {
        if (column < 0 || column > 13 || row < 0 || row > 1)
            throw std::out_of_range("no such cell");
        cells[row][column] = std::string(text);
        calls.push_back(
            {"cell", std::to_string(column) + "," + std::to_string(row), std::string(text)});
    }
    void showPicture(Picture p) override {
        if (p.index < 0 || p.index > 13)
            throw std::out_of_range("no such picture");
        picture = p;
        calls.push_back({"picture", "ImageV", std::to_string(p.index)});
    }

    std::string caption(Control control) const {
        auto it = captions.find(control);
        return it == captions.end() ? std::string() : it->second;
    }
    const std::string &cell(int column, int row) const { return cells.at(row).at(column); }

    static std::string name(Control control) {
        switch (control) {
        case Control::StartButton:
            return "BitBtn2";
        case Control::NextRunButton:
            return "BitBtn3";
        case Control::StepLabel:
            return "Label14";
        default:
            return "Label" + std::to_string(static_cast<int>(control) -
                                            static_cast<int>(Control::OrderLabel1) + 1);
        }
    }

    std::map<Control, std::string> captions;
    std::array<std::array<std::string, 14>, 2> cells;
    bool nextRunVisible = false;
    Control active = Control::StartButton;
    Picture picture = Picture::reference();
    std::vector<Call> calls;
};

} // namespace ombrevast::trial::fakes
