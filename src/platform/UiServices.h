#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// A message dialog to show: its texts, the captions of its buttons (the
// cancel and alternate buttons show only with a caption) and its icon.
struct MessageDialogRequest {
    QString message;     // shown as given (the caller puts " " for an empty one)
    QString explanation; // the smaller text under the message; none when empty
    QString action;      // the default button (Enter); empty: a default caption
    QString cancel;
    QString alternate;
    qint16 icon = 0;         // 0 note, 1 caution
    qint16 escapeAnswer = 2; // what Escape answers; 0 when that button does not show (a window close answers 0)
};

// Answers of a message dialog.
enum MessageDialogAnswer : qint16 {
    DialogNoButton = 0,
    DialogAction = 1,
    DialogCancel = 2,
    DialogAlternate = 3,
};

// A file chooser to show.
struct FileChooserRequest {
    bool save = false;     // a file to write (the save chooser), else a file to open
    QString title;
    QString filter;        // the dialog's filter lines ("Text (*.txt);;All (*)"); empty for any file
    QString startFolder;
    QString suggestedName; // save chooser only
};

// What logic code asks of the user interface without knowing any widget:
// beeps, the plain message box of internal errors, the program's message
// dialog and its file choosers. The application installs the real one; tests
// install a recorder that counts and answers without blocking.
class UiServices
{
public:
    virtual ~UiServices() = default;
    virtual void Beep() = 0;
    // The platform's plain message box: one text, one OK button, no answer.
    virtual void PlainMessage(const QString &text) = 0;
    // Shows a modal message dialog and returns the answer once it has closed.
    virtual qint16 MessageDialog(const MessageDialogRequest &request) = 0;
    // Shows a modal file chooser; the chosen path as named, empty when cancelled.
    virtual QString ChooseFile(const FileChooserRequest &request) = 0;
    // The program is about to end: returns once the user has read the plain
    // message boxes still showing (they often say why it ends).
    virtual void WaitForMessagesRead() {}
    // A quit that nothing may hold up: every box and dialog showing closes at
    // once (a dialog answers 0, a chooser is cancelled).
    virtual void CloseAllForQuit() {}
};

// The installed services; a silent default before one is installed, which
// logs messages, answers dialogs with 0 and cancels choosers.
UiServices &Ui();
// Installs services (not owned); null puts the silent default back.
void SetUi(UiServices *services);

// Beeps still to sound. Fncts::BeepNbT sounds its first beep at once and the
// others from timers, and notes them here as a series of their own; a box
// asked for meanwhile opens after the last beep of the series due when it was
// asked for, as the beeps announce it.
//
// A new series of `count` more beeps, the last one due by the tick `lastBy`;
// returns its id (0, and nothing noted, for a count below 1).
quint64 NoteBeepsDue(int count, qint64 lastBy);
// The series' beeps come late: its last one is now due by `lastBy`. A box
// already waiting keeps the bound it was given when its wait began.
void NoteBeepsLate(quint64 series, qint64 lastBy);
// One beep of the series has sounded; with the last of the series a box
// waited for, that box opens. A beep of a series given up (its box waited
// past its bound) or ended counts for nothing.
void NoteBeepSounded(quint64 series);
// The tick by which the last beep due should sound; 0 when none is due.
qint64 BeepsDueUntil();
// Calls `then` once the beeps due now have sounded: at once when none is
// due, else from the event loop right after the last one, or at a bound fixed
// now (half a second past that last beep's tick) should a beep never come;
// the series still due then are given up. Not called if `context` is gone.
void AfterBeepsDue(QObject *context, std::function<void()> then);
// Lets the event loop run until the beeps due have sounded (as above);
// returns at once when none is due. For a box about to open modally: while
// it waits, no user input (mouse, wheel, key, shortcut, touch, tablet,
// context menu, drop) reaches any object of the program, as under the
// application-modal box itself, but for a modal box opened meanwhile (from
// a timer or a socket), which takes its input as usual; timers, sockets and
// the program's own events go on.
void WaitForBeepsDue();
// Everything waiting for beeps goes on at once (a quit that nothing may hold
// up); the beeps themselves still sound.
void StopWaitingForBeeps();

// Services for tests: records every call and answers from a script, never
// waiting for an answer. As the real services do, a dialog or chooser asked
// for while beeps are due lets the event loop run until the last has sounded
// (WaitForBeepsDue), then is recorded; a plain message never holds its
// caller: it is recorded at once when no beep is due, else from the event
// loop once they have sounded, when the real box would open (so "beep…,
// plain" is the order the user meets them in). Installs itself while it
// lives (restoring what was installed before).
class UiRecorder : public UiServices
{
public:
    UiRecorder();
    ~UiRecorder() override;

    void Beep() override;
    void PlainMessage(const QString &text) override;
    qint16 MessageDialog(const MessageDialogRequest &request) override;
    QString ChooseFile(const FileChooserRequest &request) override;
    void WaitForMessagesRead() override;

    int beeps = 0;
    // Times the program waited for its plain messages to be read before it
    // ended (the recorder's messages are read at once).
    int messageWaits = 0;
    QStringList plainMessages;
    QList<MessageDialogRequest> dialogs;
    QList<FileChooserRequest> choosers;
    // Every call in the order it came: "beep", "plain", "dialog", "chooser".
    QStringList events;

    // Answers given in order; once used up, dialogs answer `defaultAnswer`
    // and choosers are cancelled.
    QList<qint16> dialogAnswers;
    qint16 defaultAnswer = 0;
    QStringList chooserAnswers;
    // Called while a dialog or chooser "shows" (to look at program state then).
    std::function<void()> whileShowing;

private:
    UiServices *m_previous = nullptr;
    // What a plain message waiting for its beeps lives by: one that has not
    // been recorded when the recorder goes is never recorded.
    QObject m_context;
};

} // namespace platform
