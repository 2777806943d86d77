#pragma once

#include "platform/UiServices.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QMessageBox;
class QPushButton;

// The program's message dialog: an icon, the message, an optional smaller
// explanation and up to three buttons (action, cancel, alternate). The action
// button is the default (Enter). Escape answers the escape answer the caller
// chose, when that button shows, else 0; a close of the window answers 0. No
// title. Line ends of every kind in the texts are line breaks.
class MyDialogBoxWidget : public QDialog
{
    Q_OBJECT
public:
    explicit MyDialogBoxWidget(const platform::MessageDialogRequest &request, QWidget *parent = nullptr);

    // 1 action, 2 cancel, 3 alternate, 0 none; valid once the dialog has closed.
    qint16 answer() const { return m_answer; }

    QPushButton *actionButton() const { return m_action; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *alternateButton() const { return m_alternate; }
    QLabel *messageLabel() const { return m_message; }
    QLabel *explanationLabel() const { return m_explanation; }

    // Closes the dialog with the answer 0 (no button).
    void closeWithoutAnswer() { answerWith(platform::DialogNoButton); }

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void answerWith(qint16 answer);

    qint16 m_answer = platform::DialogNoButton;
    qint16 m_escapeAnswer = platform::DialogNoButton;
    QPushButton *m_action = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_alternate = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_explanation = nullptr;
};

// Beeps, plain message boxes, the message dialog and the file choosers with
// real widgets.
//
// A plain message box never runs a nested event loop: it opens and returns,
// and messages that arrive while one shows are added to it, so a burst of
// problems gives one box. While beeps are due (Fncts::BeepNbT), it opens
// from the event loop after the last one. Before the program ends it waits for that box to
// be read (where there is a screen to read it on).
//
// The message dialog and the file choosers are modal to the whole
// application and return their answer: they run the dialog's exec() on the GUI
// thread. They are reached only through Fncts::MyDialogBox, MyDialogLoad and
// MyDialogSave, from GUI code answering the user (never from a worker, which
// posts a request to the dispatcher instead). While one shows, the mouse
// pointer is the standard arrow. While beeps are due, they let the event
// loop run until the last has sounded, then open; meanwhile no user input
// reaches any window (platform::WaitForBeepsDue), as under the box itself,
// but for a box opened meanwhile, which takes its own.
class QtUiServices : public platform::UiServices
{
public:
    void Beep() override;
    void PlainMessage(const QString &text) override;
    qint16 MessageDialog(const platform::MessageDialogRequest &request) override;
    QString ChooseFile(const platform::FileChooserRequest &request) override;
    void WaitForMessagesRead() override;
    void CloseAllForQuit() override;

    // Whether WaitForMessagesRead waits without a screen (the offscreen and
    // minimal platforms, where no one can read): for tests.
    void SetWaitWithoutScreen(bool on) { m_waitWithoutScreen = on; }

private:
    // Waits for the beeps due; whether the box may still open (no quit asked).
    bool BipsPuisOuvrir();

    QPointer<QMessageBox> m_box;
    QList<QPointer<QDialog>> m_dialogs; // the message dialogs and choosers showing
    bool m_waitWithoutScreen = false;
    bool m_closingForQuit = false;
};
