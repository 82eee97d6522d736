#pragma once

#include "ui/pictureview.h"
#include "ui/stringgrid.h"

#include "stimuli/levels.h"
#include "trial/participanttexts.h"
#include "trial/randomsource.h"
#include "trial/trialsequence.h"
#include "trial/windowview.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>

class QScrollArea;

namespace ombrevast::stimuli {
class PictureSet;
}

namespace ombrevast::ui {

class KeyRouter;

// The one window (object name Form1). It owns every control, shows what the
// trial sequence tells it through the window view, and hands each click and
// typed character to one trial operation. Each control's Qt object name is its
// designed name (BitBtn2, Label14, ImageV, ...); where it lies is in
// windowlayout.h.
//
// The path of one key press, Y while the fourth stimulus is on show:
//   1. Qt delivers the key to the focused control; KeyRouter sees it first.
//   2. Y is not the close button's accelerator, and no Alt is held, so the
//      router calls characterTyped(U'Y'), which runs TrialSequence::respond.
//   3. answerOf(U'Y') is yes, so respond writes "Y" through setCell into the
//      column of order[4], tells the step observer (the lab edition's record),
//      and steps on: setCaption(StartButton, "試行中"),
//      setVisible(NextRunButton, false), setCaption(StepLabel, "5"),
//      showPicture(level order[5]).
//   4. Each view call changes a widget property and schedules an update; the
//      stimulus view has the X server show its copy of the new picture at
//      once where it can. The router swallows the key (the control takes no
//      text), and Qt repaints once the event is done.
class MainWindow final : public QWidget, public trial::WindowView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    // Loads every control and the pictures, then starts the experiment. The
    // random source must outlive the window.
    MainWindow(const stimuli::PictureSet &pictures, trial::RandomSource &random,
               QWidget *parent = nullptr);
    // The same window showing another set of participant texts, whose
    // strings must outlive it.
    MainWindow(const stimuli::PictureSet &pictures, trial::RandomSource &random,
               const trial::ParticipantTexts &texts, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Event handlers, one trial operation each.
    void characterTyped(char32_t character);
    void startButtonClicked();
    void nextRunButtonClicked();
    void resetButtonClicked();

    // The window view.
    void setCaption(trial::Control control, std::string_view text) override;
    void setVisible(trial::Control control, bool visible) override;
    void makeActive(trial::Control control) override;
    void setCell(int column, int row, std::string_view text) override;
    void showPicture(trial::Picture picture) override;
    using QWidget::setVisible;

    const trial::TrialSequence &trial() const { return m_trial; }
    // Shows other participant texts before the first step (see
    // TrialSequence::setTexts); the controls keep their places.
    void setParticipantTexts(const trial::ParticipantTexts &texts);
    // Tells `observer` of every step that ends on a stimulus (see TrialSequence).
    void setStepObserver(trial::StepObserver *observer) { m_trial.setStepObserver(observer); }
    // Scrolls the client area so that a control is in view.
    void ensureVisible(QWidget *control);
    // The area the controls are placed in, in client pixels, and the scroll
    // area around it.
    QWidget *client() const { return m_client; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // The controls, by what they are for.
    PictureView *stimulusView() const { return m_stimulusView; }
    PictureHolder *referenceHolder() const { return m_referenceHolder; }
    // The holder of level index k (1..13), and the order label of position p (1..13).
    PictureHolder *levelHolder(int k) const;
    QLabel *orderLabel(int p) const;
    QLabel *stepLabel() const { return m_stepLabel; }
    QLabel *yesInstruction() const { return m_yesInstruction; }
    QLabel *noInstruction() const { return m_noInstruction; }
    QLabel *saveNotice() const { return m_saveNotice; }
    QPushButton *closeButton() const { return m_closeButton; }
    QPushButton *startButton() const { return m_startButton; }
    QPushButton *resetButton() const { return m_resetButton; }
    QPushButton *nextRunButton() const { return m_nextRunButton; }
    StringGrid *answerGrid() const { return m_answerGrid; }

private:
    void createWindow();
    void createPictures(const stimuli::PictureSet &pictures);
    void createLabels(const trial::ParticipantTexts &texts);
    void createButtons(const trial::ParticipantTexts &texts);
    void createGrid(const trial::ParticipantTexts &texts);
    void bindEvents();
    QWidget *controlWidget(trial::Control control) const;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_client = nullptr;
    KeyRouter *m_router = nullptr;

    PictureView *m_stimulusView = nullptr;
    PictureHolder *m_referenceHolder = nullptr;
    std::array<PictureHolder *, stimuli::kLevelCount> m_levelHolders{};
    std::array<QLabel *, trial::TrialSequence::levelCount> m_orderLabels{};
    QLabel *m_stepLabel = nullptr;
    QLabel *m_yesInstruction = nullptr;
    QLabel *m_noInstruction = nullptr;
    QLabel *m_saveNotice = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    StringGrid *m_answerGrid = nullptr;
    QPushButton *m_nextRunButton = nullptr;

    trial::TrialSequence m_trial;
};

} // namespace ombrevast::ui
