/*
 * Implements the session window: a 64 by 64 tool window that shows the connection picture, holds
 * the input-blocking label set and forwards to the SessionPop3 it was built with. SetSession and
 * SetFenetrePrincipale fill globals that Instance() reads only when it creates a window, so both
 * must be called before that. Each new window calls ReinitSocket on the session. With
 * WA_DeleteOnClose an accepted close deletes the window, the QPointer goes null, and the next
 * Instance() builds a new one. DecisionGarde decides every close, no key leaves the window, and
 * moves re-dock it through RePosCalcul.
 */
#include "ui/pop3/WinSocket.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "pop3/SessionPop3.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/common/LabBlockUI.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

QPointer<WinSocket> g_instance;
// Not owned; each new window copies it into m_session.
SessionPop3 *g_session = nullptr;
// Guarded, so a deleted main window leads to a parentless session window, which RePosFenetr never
// docks.
QPointer<QWidget> g_principale;

// Draws the connection picture at its own size, from its top-left corner.
class CanvasImage : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Paints the icon at the first size it lists, or 50 by 50 (the canvas size) when it lists
    // none; nothing is drawn without an icon.
    void paintEvent(QPaintEvent *) override
    {
        const QIcon *img = Ressources::ImgConnect();
        if (!img || img->isNull())
            return;
        const QList<QSize> sizes = img->availableSizes();
        const QSize size = sizes.isEmpty() ? QSize(50, 50) : sizes.first();
        QPainter p(this);
        img->paint(&p, QRect(QPoint(0, 0), size));
    }
};

bool RunEnCours(const SessionPop3 *s)
{
    // A run is on while either the retrieval or the deletion state flag is set; a null session has
    // no run.
    return s && (s->Etat().BtnReleverMessOn || s->Etat().BtnSupprMessOn);
}

} // namespace

void WinSocket::SetSession(SessionPop3 *session)
{
    g_session = session;
}

void WinSocket::SetFenetrePrincipale(QWidget *principale)
{
    g_principale = principale;
}

WinSocket *WinSocket::Instance()
{
    if (!g_instance)
        g_instance = new WinSocket(g_principale, g_session);
    return g_instance;
}

bool WinSocket::Exists()
{
    return !g_instance.isNull();
}

MemoireDock &WinSocket::Memoire()
{
    static MemoireDock memoire;
    return memoire;
}

WinSocket::WinSocket(QWidget *parent, SessionPop3 *session) : QWidget(parent), m_session(session)
{
    // A floating window above the program's own, with no button of any kind.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // An accepted close deletes the window, which clears g_instance.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("✆"));
    setFixedSize(64, 64);
    // The window takes focus and the canvas does not, so key presses reach keyPressEvent here.
    setFocusPolicy(Qt::StrongFocus);

    m_canvas = new CanvasImage(this);
    m_canvas->setObjectName(QStringLiteral("CanvasConnect"));
    m_canvas->setGeometry(7, 9, 50, 50);
    m_canvas->setFocusPolicy(Qt::NoFocus);
    m_canvas->setAttribute(Qt::WA_TranslucentBackground);
    // The overlay label, last among the controls; its Open handler adds its
    // second element.
    m_LabBlockUI = std::make_unique<EnsembleLabBlockUI>(this);
    m_LabBlockUI->LabBlockUI_Open();

    // A new window gives the next session a fresh client.
    if (m_session)
        m_session->ReinitSocket();
    Event_Open();
}

WinSocket::~WinSocket() = default;

::LabBlockUI *WinSocket::LabBlockUI(int index) const
{
    // Null when there is no label set; the index is passed on to Element unchecked.
    return m_LabBlockUI ? m_LabBlockUI->Element(index) : nullptr;
}

platform::Pop3Client *WinSocket::TCPSocketPop3() const
{
    return m_session ? m_session->TCPSocketPop3() : nullptr;
}

void WinSocket::Event_Open()
{
    Fncts::DecPosCtrl(this);
}

void WinSocket::RePosFenetr(bool Suivre, bool PosDefaut)
{
    QWidget *principale = parentWidget();
    if (!principale)
        return;
    const QRect m = principale->geometry();
    const QRect s = geometry();
    // The size used when there is no primary screen.
    QRect ecran(0, 0, 1920, 1080);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        ecran = screen->geometry();
    // Same placement scheme as the details panel, with this window's own docking memory.
    const PlaceDock p = RePosCalcul(Memoire(), {m.x(), m.y(), m.width(), m.height()},
                                    {s.x(), s.y(), s.width(), s.height()}, ecran.width(), ecran.height(), Suivre,
                                    PosDefaut);
    if (p.Appliquer) {
        m_placement = true;
        setGeometry(p.X, p.Y, s.width(), s.height());
        m_placement = false;
    }
}

bool WinSocket::Event_CancelClose(QCloseEvent *e)
{
    const AppState *app = AppSt();
    // The guard sees no close box, the menu flag, whether a run is on, and the quit and
    // socket-reset flags, which read false without an AppState.
    EtatGarde etat;
    etat.Origine = Fenetres::Origine(this);
    etat.CaseFermeture = false;
    etat.DrapMenu = Fncts::DrapMenu;
    etat.RunEnCours = RunEnCours(m_session);
    etat.DrapOkQuit = app && app->DrapOkQuit;
    etat.ResetSocket = app && app->ResetSocket;
    // AppliquerDecision reports whether the close goes through, so the negation gives this
    // method's meaning: true refuses.
    return !Fenetres::AppliquerDecision(this, e, DecisionGarde(GenreGarde::Socket, etat));
}

bool WinSocket::Event_KeyDown(int key)
{
    // Escape starts the emergency stop only during a run; every key is reported as handled either
    // way.
    if (key == Qt::Key_Escape && RunEnCours(m_session))
        m_session->TraitArretUrg();
    return true;
}

void WinSocket::Event_Moved()
{
    const AppState *app = AppSt();
    if (m_placement || !app || !app->initProg)
        return;
    RePosFenetr(false, Fncts::KbAsyncAltKey());
}

void WinSocket::Event_Activate()
{
    AppState *app = AppSt();
    // During the quit the app state is left alone; otherwise no front window is recorded and the
    // window menu is checked again.
    if (app && !app->DrapOkQuit) {
        app->FenetrFront = nullptr;
        app->CheckWinMenu();
    }
}

void WinSocket::closeEvent(QCloseEvent *e)
{
    // The result is not needed here: AppliquerDecision has already accepted or ignored e.
    Event_CancelClose(e);
}

void WinSocket::keyPressEvent(QKeyEvent *e)
{
    // No key goes any further: not to a control, not to the platform.
    Event_KeyDown(e->key());
    // Accepted, so the key never goes on to the parent.
    e->accept();
}

void WinSocket::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    Event_Moved();
}

void WinSocket::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

bool WinSocket::focusNextPrevChild(bool)
{
    return false; // Tab is a key like any other here
}
