#include "ui/mainwindow.h"

#include "ui/accessibility.h"
#include "ui/closeglyph.h"
#include "ui/keyrouter.h"
#include "ui/windowfont.h"
#include "ui/windowlayout.h"

#include "stimuli/pictureset.h"
#include "trial/texts.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace ombrevast::ui {

namespace {

// Keys that the scroll area would use to scroll are the controls' business.
class ClientScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void keyPressEvent(QKeyEvent *event) override { event->ignore(); }
};

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &text) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    // Labels size themselves to their text and keep their left edge.
    label->adjustSize();
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QRect &geometry,
                        std::string_view caption) {
    auto *button = new QPushButton(fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Enter is routed by KeyRouter; no button is a default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

MainWindow::MainWindow(const stimuli::PictureSet &pictures, trial::RandomSource &random,
                       QWidget *parent)
    : MainWindow(pictures, random, trial::programTexts, parent) {}

MainWindow::MainWindow(const stimuli::PictureSet &pictures, trial::RandomSource &random,
                       const trial::ParticipantTexts &texts, QWidget *parent)
    : QWidget(parent)
    , m_router(new KeyRouter(*this))
    , m_trial(*this, random, texts) {
    setObjectName(QStringLiteral("Form1"));
    createWindow();
    createPictures(pictures);
    createLabels(texts);
    createButtons(texts);
    createGrid(texts);
    bindEvents();
    m_trial.start();
}

MainWindow::~MainWindow() = default;

void MainWindow::createWindow() {
    installAccessibility();
    setWindowTitle(fromUtf8(trial::texts::windowCaption));
    setFont(windowFont());
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    resize(layout::clientSize);

    m_scroll = new ClientScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_client = new QWidget;
    m_client->setMinimumSize(layout::scrollExtent);
    m_client->setAutoFillBackground(true);
    m_scroll->setWidget(m_client);
    m_scroll->viewport()->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_router->watch(this);
}

void MainWindow::createPictures(const stimuli::PictureSet &pictures) {
    m_stimulusView = new PictureView(m_client);
    m_stimulusView->setObjectName(QStringLiteral("ImageV"));
    m_stimulusView->setGeometry(layout::stimulusView);
    m_stimulusView->setAccessibleName(QStringLiteral("Stimulus"));

    // The reference picture's holder first, then the levels' from the
    // strongest share of the picture down (Image100, Image60 ... Image00).
    int slot = 0;
    auto holder = [&](const QImage &picture, std::string_view name) {
        auto *h = new PictureHolder(m_client, picture);
        h->setObjectName(fromUtf8(name));
        h->setGeometry(layout::pictureHolder(slot++));
        return h;
    };
    m_referenceHolder = holder(pictures.reference(), stimuli::kReferenceHolder);
    for (auto level = stimuli::kLevels.rbegin(); level != stimuli::kLevels.rend(); ++level)
        m_levelHolders[static_cast<std::size_t>(level->index - 1)] =
            holder(pictures.level(level->index), level->holder);

    // Every picture the stimulus view can show is one of the holders'.
    QList<QImage> shown{m_referenceHolder->picture()};
    for (const PictureHolder *level : m_levelHolders)
        shown.append(level->picture());
    m_stimulusView->keepOnServer(shown);
}

void MainWindow::createLabels(const trial::ParticipantTexts &texts) {
    // The order labels lie inside the grid's cell area. The grid is created
    // after them and so lies above them: they receive the order, and it is
    // never seen.
    for (std::size_t i = 0; i < m_orderLabels.size(); ++i) {
        const QString name = QStringLiteral("Label%1").arg(i + 1);
        QLabel *label = new OrderLabel(m_client);
        label->setObjectName(name);
        label->setText(name);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(layout::orderLabels[i]);
        label->adjustSize();
        m_orderLabels[i] = label;
    }
    m_stepLabel = makeLabel(m_client, "Label14", layout::stepLabel, QStringLiteral("0"));
    m_stepLabel->setAccessibleDescription(QStringLiteral("Step counter"));
    m_yesInstruction =
        makeLabel(m_client, "Label15", layout::yesInstruction, fromUtf8(texts.yesInstruction));
    m_noInstruction =
        makeLabel(m_client, "Label16", layout::noInstruction, fromUtf8(texts.noInstruction));
    m_saveNotice = makeLabel(m_client, "Label17", layout::saveNotice, fromUtf8(texts.noAutoSave));
}

void MainWindow::createButtons(const trial::ParticipantTexts &texts) {
    m_closeButton = makeButton(m_client, "BitBtn1", layout::closeButton, texts.closeCaption);
    m_closeButton->setIcon(closeGlyphIcon());
    m_closeButton->setIconSize(layout::closeGlyph);
    // The caption's &C still underlines the C, but Qt's own mnemonic would
    // click through animateClick, a tenth of a second late; KeyRouter clicks
    // at once, for C and c with or without Alt.
    m_closeButton->setShortcut(QKeySequence());
    // The caption the trial sequence puts back at the end of every run.
    m_startButton = makeButton(m_client, "BitBtn2", layout::startButton, texts.startRun);
    m_resetButton =
        makeButton(m_client, "Button1", layout::resetButton, trial::texts::resetCaption);
    m_resetButton->setVisible(false);
    for (QPushButton *button : {m_closeButton, m_startButton, m_resetButton})
        m_router->watch(button);
}

void MainWindow::createGrid(const trial::ParticipantTexts &texts) {
    m_answerGrid = new StringGrid(m_client);
    m_answerGrid->setObjectName(QStringLiteral("StringGrid1"));
    m_answerGrid->setGeometry(layout::answerGrid);
    m_answerGrid->setAccessibleName(fromUtf8(texts.responseRowTitle));
    m_router->watch(m_answerGrid);

    // Created last, so it lies above the start button and covers it completely when shown.
    m_nextRunButton = makeButton(m_client, "BitBtn3", layout::nextRunButton, texts.nextRunCaption);
    m_nextRunButton->setVisible(false);
    m_router->watch(m_nextRunButton);
}

void MainWindow::bindEvents() {
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_startButton, &QPushButton::clicked, this, &MainWindow::startButtonClicked);
    connect(m_nextRunButton, &QPushButton::clicked, this, &MainWindow::nextRunButtonClicked);
    connect(m_resetButton, &QPushButton::clicked, this, &MainWindow::resetButtonClicked);
}

void MainWindow::setParticipantTexts(const trial::ParticipantTexts &texts) {
    // Each label keeps its left edge and sizes itself to the new text.
    for (auto [label, text] : {std::pair{m_yesInstruction, texts.yesInstruction},
                               std::pair{m_noInstruction, texts.noInstruction},
                               std::pair{m_saveNotice, texts.noAutoSave}}) {
        label->setText(fromUtf8(text));
        label->adjustSize();
    }
    m_nextRunButton->setText(fromUtf8(texts.nextRunCaption));
    m_closeButton->setText(fromUtf8(texts.closeCaption));
    // As when the button was made: KeyRouter, not Qt's mnemonic, clicks it.
    m_closeButton->setShortcut(QKeySequence());
    m_answerGrid->setAccessibleName(fromUtf8(texts.responseRowTitle));
    m_trial.setTexts(texts);
}

void MainWindow::characterTyped(char32_t character) {
    m_trial.respond(character);
}

void MainWindow::startButtonClicked() {
    m_trial.advance();
}

void MainWindow::nextRunButtonClicked() {
    m_trial.nextRun();
}

void MainWindow::resetButtonClicked() {
    m_trial.shuffle();
}

QLabel *MainWindow::orderLabel(int p) const {
    return m_orderLabels.at(static_cast<std::size_t>(p - 1));
}

PictureHolder *MainWindow::levelHolder(int k) const {
    return m_levelHolders.at(static_cast<std::size_t>(k - 1));
}

QWidget *MainWindow::controlWidget(trial::Control control) const {
    switch (control) {
    case trial::Control::StartButton:
        return m_startButton;
    case trial::Control::NextRunButton:
        return m_nextRunButton;
    case trial::Control::StepLabel:
        return m_stepLabel;
    default:
        return orderLabel(static_cast<int>(control) -
                          static_cast<int>(trial::Control::OrderLabel1) + 1);
    }
}

void MainWindow::setCaption(trial::Control control, std::string_view text) {
    QWidget *widget = controlWidget(control);
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        button->setText(fromUtf8(text));
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(fromUtf8(text));
        label->adjustSize();
    }
}

void MainWindow::setVisible(trial::Control control, bool visible) {
    controlWidget(control)->setVisible(visible);
}

void MainWindow::makeActive(trial::Control control) {
    // Before the window is first shown this names the control that gets the
    // focus when the window is activated.
    QWidget *widget = controlWidget(control);
    widget->setFocus(Qt::OtherFocusReason);
    ensureVisible(widget);
}

void MainWindow::setCell(int column, int row, std::string_view text) {
    m_answerGrid->setCell(column, row, fromUtf8(text));
}

void MainWindow::showPicture(trial::Picture picture) {
    m_stimulusView->setPicture(picture.isReference() ? m_referenceHolder->picture()
                                                     : levelHolder(picture.index)->picture());
}

void MainWindow::ensureVisible(QWidget *control) {
    if (control->isVisible())
        m_scroll->ensureWidgetVisible(control, 0, 0);
}

} // namespace ombrevast::ui
