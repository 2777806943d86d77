#pragma once

// The session window: a small floating window, hidden most of the time, shown
// while a session is open when the main window's "✆" toggle is down. It
// stands for the program's POP3 session; the work is the widget-free
// SessionPop3's, to which it delegates. It docks beside the main window and
// follows it, refuses to close but for a socket reset or the quit, and takes
// every key pressed in it (Esc during a run is the emergency stop).
//
// One exists at a time: Instance() returns it, creating it hidden when none
// is open. A new window is a socket reset: the session gets a fresh client.

#include "pop3/DockSocket.h"

#include <QWidget>

#include <memory>

class EnsembleLabBlockUI;
class LabBlockUI;
class SessionPop3;

namespace platform {
class Pop3Client;
}

class WinSocket : public QWidget
{
    Q_OBJECT
public:
    // The program's session and the window the session window docks to (its
    // parent), given once at start-up before the first Instance().
    static void SetSession(SessionPop3 *session);
    static void SetFenetrePrincipale(QWidget *principale);

    static WinSocket *Instance();
    static bool Exists();

    ~WinSocket() override;

    SessionPop3 *Session() const { return m_session; }
    platform::Pop3Client *TCPSocketPop3() const;
    QWidget *CanvasConnect() const { return m_canvas; }
    // The input-blocking overlay label set: the element of that index, or none.
    ::LabBlockUI *LabBlockUI(int index) const;

    // Places the window beside the main window and remembers where it stands.
    void RePosFenetr(bool Suivre, bool PosDefaut);
    // The docking memory, shared by every session window of the run.
    static MemoireDock &Memoire();

    void Event_Open();
    // True refuses the close.
    bool Event_CancelClose(QCloseEvent *e);
    // True: the key is handled (every key is).
    bool Event_KeyDown(int key);
    void Event_Moved();
    void Event_Activate();

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool focusNextPrevChild(bool next) override;

private:
    WinSocket(QWidget *parent, SessionPop3 *session);
    SessionPop3 *m_session = nullptr;
    QWidget *m_canvas = nullptr;
    std::unique_ptr<EnsembleLabBlockUI> m_LabBlockUI;
    bool m_placement = false;
};
