// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutForm.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

#include "AppInfo.h"
#include "ui_AboutForm.h"

namespace {

// Shows a fixed-size dialog whose layout is adjusted to the fonts in use. The constructor's order
// matters: font substitutes go in before the widgets exist, the link text is set before FitTexts
// measures it, and the size is final before CentreOnScreen uses it. Mouse clicks on the link and
// keys caught by the event filter both end in Label1Click.
constexpr int IconSize = 32;
constexpr int Margin = 8;
constexpr int LabelGap = 5;

} // namespace

TAboutForm::TAboutForm(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TAboutForm>()) {
    AppInfo::InstallFontFallbacks();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ui->Image1->setPixmap(AppInfo::ProgramIcon().pixmap(IconSize, IconSize));
    const QString address = QString::fromLatin1(AppInfo::SiteAddress);
    // The label shows the plain address; the page opened comes from AppInfo::OpenSite, which adds
    // the query.
    ui->Label1->setText(
        QStringLiteral("<a href=\"%1\" style=\"color: #0000ff\">%1</a>").arg(address));
    ui->Label1->setTextFormat(Qt::RichText);
    ui->Label1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    ui->Label1->setFocusPolicy(Qt::StrongFocus);
    ui->Label1->setAccessibleName(address);
    //: What the About box's link does, for screen readers.
    ui->Label1->setAccessibleDescription(tr("ссылка на сайт, Enter или пробел открывают её"));
    ui->Label1->installEventFilter(this);
    setTabOrder(ui->Button1, ui->Label1);
    // When this is on, QLabel opens the href itself and does not emit linkActivated, so
    // Label1Click would not run.
    ui->Label1->setOpenExternalLinks(false);
    connect(ui->Label1, &QLabel::linkActivated, this, &TAboutForm::Label1Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TAboutForm::Button1Click);
    FitTexts();
    CentreOnScreen();
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::FitTexts() {
    for (QLabel* label : {ui->Label1, ui->Label2, ui->Label3}) {
        const QSize hint = label->sizeHint();
        label->resize(std::max(label->width(), hint.width()),
                      std::max(label->height(), hint.height()));
    }
    const int caption = ui->Label3->geometry().right();
    // A negative gap is the overlap: with the caption ending at 120 and the link at 118, gap is -7
    // and the link moves to 125.
    const int gap = ui->Label1->x() - LabelGap - caption;
    if (gap < 0) ui->Label1->move(ui->Label1->x() - gap, ui->Label1->y());
    int right = 0;
    for (QLabel* label : {ui->Label1, ui->Label2})
        right = std::max(right, label->geometry().right());
    // right() is the last pixel inside, hence the + 1: a right edge of 299 gives a width of 308.
    const int wanted = std::max(width(), right + 1 + Margin);
    setFixedSize(wanted, height());
}

void TAboutForm::CentreOnScreen() {
    const QWidget* owner = parentWidget();
    const QScreen* display = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // Without a screen the position is left to the window system.
    if (display) move(display->availableGeometry().center() - rect().center());
}

void TAboutForm::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape) {
        // Returning before QDialog's handler is what keeps the box open, as that handler rejects
        // the dialog on Escape.
        Event->ignore();
        return;
    }
    QDialog::keyPressEvent(Event);
}

// Enter and Space on the focused link open the site.
bool TAboutForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == ui->Label1 && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            Label1Click();
            // Ends the event here, so Enter cannot go on to QDialog and press the default button.
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TAboutForm::Button1Click() {
    accept();
}

void TAboutForm::Label1Click() {
    AppInfo::OpenSite();
}
