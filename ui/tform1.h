#pragma once

#include "pictureview.h"
#include "stringgrid.h"

#include <randomsource.h>
#include <trialsequence.h>
#include <windowview.h>

#include <QLabel>
#include <QPushButton>
#include <QWidget>

class QScrollArea;

namespace ombrevast::stimuli {
class PictureSet;
}

namespace ombrevast::ui {

class KeyRouter;

// The one window. It owns every control, shows what the trial sequence tells
// it through the window view, and hands each click and typed character to
// one trial operation.
//
// The path of one key press, Y while the fourth stimulus is on show:
//   1. Qt delivers the key to the focused control; KeyRouter sees it first.
//   2. Y is not the close button's accelerator, and no Alt is held, so the
//      router calls FormKeyPress(U'Y'), which runs TrialSequence::respond.
//   3. respond writes "Y" through setCell into the column of order[4], then
//      advance: setCaption(BitBtn2), setVisible(BitBtn3, false),
//      setCaption(Label14, "5"), showPicture(level order[5]).
//   4. Each view call changes a widget property and schedules an update; the
//      router swallows the key (the control takes no text), and Qt repaints
//      once the event is done.
class TForm1 final : public QWidget, public trial::WindowView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    // Loads every control and the pictures, then runs FormCreate. The random
    // source must outlive the window.
    TForm1(const stimuli::PictureSet &pictures, trial::RandomSource &random,
           QWidget *parent = nullptr);
    ~TForm1() override;

    // Event handlers, one trial operation each.
    void FormCreate();
    void FormKeyPress(char32_t key);
    void BitBtn2Click();
    void BitBtn3Click();
    void Button1Click();

    // The window view.
    void setCaption(trial::Control control, std::string_view text) override;
    void setVisible(trial::Control control, bool visible) override;
    void makeActive(trial::Control control) override;
    void setCell(int column, int row, std::string_view text) override;
    void showPicture(trial::Picture picture) override;
    using QWidget::setVisible;

    const trial::TrialSequence &trial() const { return m_trial; }
    // Scrolls the client area so that a control is in view.
    void ensureVisible(QWidget *control);
    // The area the controls are placed in, in client pixels, and the scroll
    // area around it.
    QWidget *client() const { return m_client; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // The controls, named as the window's design names them.
    PictureView *ImageV = nullptr;
    PictureHolder *Image100 = nullptr;
    PictureHolder *Image60 = nullptr;
    PictureHolder *Image55 = nullptr;
    PictureHolder *Image50 = nullptr;
    PictureHolder *Image45 = nullptr;
    PictureHolder *Image40 = nullptr;
    PictureHolder *Image35 = nullptr;
    PictureHolder *Image30 = nullptr;
    PictureHolder *Image25 = nullptr;
    PictureHolder *Image20 = nullptr;
    PictureHolder *Image15 = nullptr;
    PictureHolder *Image10 = nullptr;
    PictureHolder *Image05 = nullptr;
    PictureHolder *Image00 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label12 = nullptr;
    QLabel *Label13 = nullptr;
    QLabel *Label14 = nullptr;
    QLabel *Label15 = nullptr;
    QLabel *Label16 = nullptr;
    QLabel *Label17 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *Button1 = nullptr;
    StringGrid *StringGrid1 = nullptr;
    QPushButton *BitBtn3 = nullptr;

    // The order label of position p (1..13), and the holder of level index k (1..13).
    QLabel *orderLabel(int p) const;
    PictureHolder *levelHolder(int k) const;

private:
    void createWindow();
    void createPictures(const stimuli::PictureSet &pictures);
    void createLabels();
    void createButtons();
    void createGrid();
    void bindEvents();
    void nameControls();
    QWidget *controlWidget(trial::Control control) const;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_client = nullptr;
    KeyRouter *m_router = nullptr;
    trial::TrialSequence m_trial;
};

// The application's one window, set when it is created.
extern TForm1 *Form1;

} // namespace ombrevast::ui
