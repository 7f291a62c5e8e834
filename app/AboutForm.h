// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: the program's name, icon and its maker's web site.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TAboutForm;
}

// A modal box with the program's icon and name, a link to the maker's site and "OK".
// Enter presses "OK"; Escape does nothing, the window's close button closes it. Tab goes
// from "OK" to the link, which screen readers read as the site's address and which Enter
// or Space opens.
class TAboutForm : public QDialog {
    Q_OBJECT
  public:
    // Builds the box from its layout.
    explicit TAboutForm(QWidget* Parent = nullptr);
    ~TAboutForm() override;

  protected:
    // Escape is swallowed: the box has no cancel button.
    void keyPressEvent(QKeyEvent* Event) override;
    // Enter and Space on the link open the site.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private slots:
    // "OK": closes the box.
    void Button1Click();
    // The link: opens the maker's site.
    void Label1Click();

  private:
    std::unique_ptr<Ui::TAboutForm> ui;

    // Widens the texts that a missing font made longer, and the box with them.
    void FitTexts();
    // Places the box in the middle of its screen, wherever the main window stands.
    void CentreOnScreen();
};
