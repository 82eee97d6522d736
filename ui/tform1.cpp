/*
 * Builds the experiment window: a frameless scroll area fills the window and holds one client
 * widget, on which every control is placed at fixed client-pixel positions. The constructor runs
 * its creation steps in a fixed order, then FormCreate, so the trial sequence starts only once
 * every control exists. The order also matters because a control created later is drawn above an
 * earlier sibling it overlaps. KeyRouter watches the form, the buttons and the grid. Each button
 * click and each typed key becomes one trial operation, and the view methods map each
 * trial::Control to its widget through controlWidget.
 */
#include "tform1.h"

#include "accessibility.h"
#include "closeglyph.h"
#include "keyrouter.h"
#include "windowfont.h"

#include <pictureset.h>
#include <texts.h>

#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>
#include <initializer_list>
#include <utility>

namespace ombrevast::ui {

// Nothing in this file sets it; the destructor clears it only while it still names the window
// being destroyed.
TForm1 *Form1 = nullptr;

namespace {

// "Ombrevast", an ideographic space, then the author and the date.
const QString windowCaption = QStringLiteral(u"Ombrevast\u3000Quellinor 2017/4/16");
// An ordinary space before Y and N, an ideographic space after.
const QString yesInstruction =
    QStringLiteral(u"イチゴがシアン色（水色）に見える場合は、 Y\u3000のキーを押して下さい。");
const QString noInstruction =
    QStringLiteral(u"イチゴがシアン色（水色）に見えない場合は、 N\u3000のキーを押して下さい。");
const QString noAutoSave = QStringLiteral(u"自動保存機能なし");
const QString closeCaption = QStringLiteral(u"閉じる(&C)");
const QString resetCaption = QStringLiteral(u"刺激のリセット");
const QString nextRunCaption = QStringLiteral(u"次の試行をやる");

// The window's starting size; the zero-margin layout makes the scroll area fill it.
constexpr QSize clientSize(1264, 1009);
// The right edge of BitBtn1 and the bottom edge of Label17: below this the
// client area scrolls.
constexpr QSize scrollExtent(1243, 1005);
constexpr QSize closeGlyphSize(18, 18);

// Keys that the scroll area would use to scroll are the controls' business.
class ClientScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    // An ignored key event goes on to the parent, so arrows and page keys reach the form, which
    // KeyRouter watches, and the view never scrolls by itself.
    void keyPressEvent(QKeyEvent *event) override { event->ignore(); }
};

// Only the top-left corner of the geometry is kept; adjustSize replaces the width and height with
// the size the text needs.
QLabel *makeLabel(QWidget *parent, const QRect &geometry, const QString &text) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    // Labels size themselves to their text and keep their left edge.
    label->adjustSize();
    return label;
}

// A string_view need not end in a null, so the length is passed explicitly.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// m_router is built from the form before m_trial, since members start in declaration order; the
// trial only gets going in FormCreate, at the end of the body.
TForm1::TForm1(const stimuli::PictureSet &pictures, trial::RandomSource &random, QWidget *parent)
    : QWidget(parent)
    , m_router(new KeyRouter(*this))
    , m_trial(*this, random) {
    createWindow();
    createPictures(pictures);
    createLabels();
    createButtons();
    createGrid();
    bindEvents();
    nameControls();
    FormCreate();
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::createWindow() {
    installAccessibility();
    setWindowTitle(windowCaption);
    setFont(windowFont());
    QPalette face = palette();
    // The window background takes the palette's button colour.
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    resize(clientSize);

    m_scroll = new ClientScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // With no focus of its own, the scroll area is never a Tab stop between controls.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_client = new QWidget;
    m_client->setMinimumSize(scrollExtent);
    m_client->setAutoFillBackground(true);
    m_scroll->setWidget(m_client);
    // Both the client and the viewport fill with the window colour, so no area around the controls
    // is left unpainted.
    m_scroll->viewport()->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_router->watch(this);
}

void TForm1::createPictures(const stimuli::PictureSet &pictures) {
    ImageV = new PictureView(m_client);
    ImageV->setGeometry(211, 51, 857, 857);
    ImageV->setAccessibleName(QStringLiteral("Stimulus"));

    // Holders are 105 pixels square, in two columns at x 8 and 119, with rows 111 pixels apart.
    auto holder = [&](const QImage &picture, int left, int top) {
        auto *h = new PictureHolder(m_client, picture);
        h->setGeometry(left, top, 105, 105);
        return h;
    };
    Image100 = holder(pictures.reference(), 8, 8);
    // Level 13 goes to Image60, and each level down drops the name by 5, down to level 1 in
    // Image00; levelHolder uses the same mapping.
    Image60 = holder(pictures.level(13), 8, 119);
    Image55 = holder(pictures.level(12), 8, 230);
    Image50 = holder(pictures.level(11), 8, 341);
    Image45 = holder(pictures.level(10), 8, 452);
    Image40 = holder(pictures.level(9), 8, 563);
    Image35 = holder(pictures.level(8), 8, 674);
    Image30 = holder(pictures.level(7), 8, 785);
    Image25 = holder(pictures.level(6), 119, 8);
    Image20 = holder(pictures.level(5), 119, 119);
    Image15 = holder(pictures.level(4), 119, 230);
    Image10 = holder(pictures.level(3), 119, 341);
    Image05 = holder(pictures.level(2), 119, 452);
    Image00 = holder(pictures.level(1), 119, 563);
}

void TForm1::createLabels() {
    // The order labels lie inside the grid's cell area. The grid is created
    // after them and so lies above them: they receive the order, and it is
    // never seen.
    constexpr std::array<QRect, 13> orderGeometry{
        QRect(368, 951, 31, 13), QRect(405, 950, 31, 13), QRect(445, 950, 31, 13),
        QRect(482, 950, 31, 13), QRect(519, 950, 31, 13), QRect(556, 950, 31, 13),
        QRect(593, 950, 31, 13), QRect(630, 950, 31, 13), QRect(667, 950, 31, 13),
        QRect(704, 950, 37, 13), QRect(747, 950, 37, 13), QRect(790, 950, 37, 13),
        QRect(833, 950, 37, 13)};
    // Pointers to the members, so the loop can assign each field; the text is "Label" plus i + 1,
    // from Label1 to Label13.
    std::array<QLabel **, 13> order{&Label1,  &Label2,  &Label3, &Label4, &Label5,
                                    &Label6,  &Label7,  &Label8, &Label9, &Label10,
                                    &Label11, &Label12, &Label13};
    for (std::size_t i = 0; i < order.size(); ++i) {
        *order[i] = new OrderLabel(m_client);
        (*order[i])->setText(QStringLiteral("Label%1").arg(i + 1));
        (*order[i])->setTextFormat(Qt::PlainText);
        (*order[i])->setGeometry(orderGeometry[i]);
        (*order[i])->adjustSize();
    }
    // Starts at "0"; setCaption resizes it as the trial writes larger numbers.
    Label14 = makeLabel(m_client, QRect(211, 914, 6, 13), QStringLiteral("0"));
    Label14->setAccessibleDescription(QStringLiteral("Step counter"));
    Label15 = makeLabel(m_client, QRect(8, 8, 318, 13), yesInstruction);
    Label16 = makeLabel(m_client, QRect(8, 27, 330, 13), noInstruction);
    Label17 = makeLabel(m_client, QRect(570, 992, 91, 13), noAutoSave);
}

void TForm1::createButtons() {
    BitBtn1 = new QPushButton(closeGlyphIcon(), closeCaption, m_client);
    BitBtn1->setIconSize(closeGlyphSize);
    BitBtn1->setGeometry(1168, 951, 75, 35);
    // The caption's &C still underlines the C, but Qt's own mnemonic would
    // click through animateClick, a tenth of a second late; KeyRouter clicks
    // at once, for C and c with or without Alt.
    BitBtn1->setShortcut(QKeySequence());
    // The caption the trial sequence puts back at the end of every run.
    BitBtn2 = new QPushButton(fromUtf8(trial::texts::startRun), m_client);
    BitBtn2->setGeometry(38, 945, 91, 41);
    Button1 = new QPushButton(resetCaption, m_client);
    Button1->setGeometry(38, 896, 91, 25);
    // Hidden from the start, so the reset click cannot happen until something shows it.
    Button1->setVisible(false);
    // BitBtn3 does not get setDefault here; it is created later, in createGrid.
    for (QPushButton *button : {BitBtn1, BitBtn2, Button1}) {
        // Enter is routed by KeyRouter; no button is a default button.
        button->setAutoDefault(false);
        button->setDefault(false);
        m_router->watch(button);
    }
}

void TForm1::createGrid() {
    StringGrid1 = new StringGrid(m_client);
    StringGrid1->setGeometry(328, 935, 597, 51);
    StringGrid1->setAccessibleName(QStringLiteral(u"反応"));
    m_router->watch(StringGrid1);

    // Created last, so it lies above BitBtn2 and covers it completely when shown.
    BitBtn3 = new QPushButton(nextRunCaption, m_client);
    // It spans y 942 to 986 and BitBtn2 spans 945 to 986 at the same x and width, so when BitBtn3
    // is shown it hides BitBtn2 and takes its clicks.
    BitBtn3->setGeometry(38, 942, 91, 44);
    BitBtn3->setAutoDefault(false);
    BitBtn3->setVisible(false);
    m_router->watch(BitBtn3);
}

void TForm1::bindEvents() {
    // Closing only hides the window; the tests check that it is no longer visible.
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
}

void TForm1::nameControls() {
    setObjectName(QStringLiteral("Form1"));
    const std::initializer_list<std::pair<QWidget *, const char *>> names{
        {ImageV, "ImageV"},   {Image100, "Image100"}, {Image60, "Image60"},
        {Image55, "Image55"}, {Image50, "Image50"},   {Image45, "Image45"},
        {Image40, "Image40"}, {Image35, "Image35"},   {Image30, "Image30"},
        {Image25, "Image25"}, {Image20, "Image20"},   {Image15, "Image15"},
        {Image10, "Image10"}, {Image05, "Image05"},   {Image00, "Image00"},
        {Label1, "Label1"},   {Label2, "Label2"},     {Label3, "Label3"},
        {Label4, "Label4"},   {Label5, "Label5"},     {Label6, "Label6"},
        {Label7, "Label7"},   {Label8, "Label8"},     {Label9, "Label9"},
        {Label10, "Label10"}, {Label11, "Label11"},   {Label12, "Label12"},
        {Label13, "Label13"}, {Label14, "Label14"},   {Label15, "Label15"},
        {Label16, "Label16"}, {Label17, "Label17"},   {BitBtn1, "BitBtn1"},
        {BitBtn2, "BitBtn2"}, {Button1, "Button1"},   {StringGrid1, "StringGrid1"},
        {BitBtn3, "BitBtn3"}};
    // The object names are the names the tests use to find and report controls.
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
}

void TForm1::FormCreate() {
    m_trial.start();
}

void TForm1::FormKeyPress(char32_t key) {
    m_trial.respond(key);
}

void TForm1::BitBtn2Click() {
    m_trial.advance();
}

void TForm1::BitBtn3Click() {
    m_trial.nextRun();
}

void TForm1::Button1Click() {
    m_trial.shuffle();
}

// Position 1 maps to Label1; at() throws std::out_of_range for any p outside 1..13.
QLabel *TForm1::orderLabel(int p) const {
    const std::array<QLabel *, 13> labels{Label1, Label2, Label3,  Label4,  Label5,  Label6, Label7,
                                          Label8, Label9, Label10, Label11, Label12, Label13};
    return labels.at(static_cast<std::size_t>(p - 1));
}

// k = 1 gives Image00 and k = 13 gives Image60, matching createPictures; any other k throws
// std::out_of_range.
PictureHolder *TForm1::levelHolder(int k) const {
    const std::array<PictureHolder *, 13> holders{Image00, Image05, Image10, Image15, Image20,
                                                  Image25, Image30, Image35, Image40, Image45,
                                                  Image50, Image55, Image60};
    return holders.at(static_cast<std::size_t>(k - 1));
}

// Only three enumerators are named; every other value is taken as an order label counted from
// Label1, so Label1 gives position 1 and Label13 gives 13.
QWidget *TForm1::controlWidget(trial::Control control) const {
    switch (control) {
    case trial::Control::BitBtn2:
        return BitBtn2;
    case trial::Control::BitBtn3:
        return BitBtn3;
    case trial::Control::Label14:
        return Label14;
    default:
        // This relies on Label1 to Label13 being consecutive enumerators; a value outside them
        // throws in orderLabel.
        return orderLabel(static_cast<int>(control) - static_cast<int>(trial::Control::Label1) + 1);
    }
}

// A widget that is neither a button nor a label is left unchanged.
void TForm1::setCaption(trial::Control control, std::string_view text) {
    QWidget *widget = controlWidget(control);
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        button->setText(fromUtf8(text));
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(fromUtf8(text));
        // Labels keep their left edge and grow with the text, for example from "9" to "10" on
        // Label14.
        label->adjustSize();
    }
}

void TForm1::setVisible(trial::Control control, bool visible) {
    controlWidget(control)->setVisible(visible);
}

void TForm1::makeActive(trial::Control control) {
    // Before the window is first shown this names the control that gets the
    // focus when the window is activated.
    QWidget *widget = controlWidget(control);
    widget->setFocus(Qt::OtherFocusReason);
    // ensureVisible does nothing for a hidden control, so focusing a hidden one does not scroll.
    ensureVisible(widget);
}

void TForm1::setCell(int column, int row, std::string_view text) {
    StringGrid1->setCell(column, row, fromUtf8(text));
}

void TForm1::showPicture(trial::Picture picture) {
    // The view gets the holder's image itself, so both share the same pixels, as the picture test
    // checks through constBits.
    ImageV->setPicture(picture.isReference() ? Image100->picture()
                                             : levelHolder(picture.index)->picture());
}

void TForm1::ensureVisible(QWidget *control) {
    // Zero margins scroll just far enough for the control's edges to come into view.
    if (control->isVisible())
        m_scroll->ensureWidgetVisible(control, 0, 0);
}

} // namespace ombrevast::ui
