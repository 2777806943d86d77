/*
 * Builds and runs the two count windows, and CpteMessProgramme, through which Panneaux's rules
 * reach them. Each kind lives in its own QPointer slot, which Instance fills and closing clears,
 * so Ouverte gives null once that window is gone. List requests queue in DemandesCpteMess and are
 * applied by a 1 ms single-shot timer that rewrites only the rows that changed. The flash is a 250
 * ms timer stepping EtatFlash through Panneaux::Tick. The window's frame is read from AppState on
 * open and written back on close.
 */
#include "ui/panels/WinCpteMess.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "platform/UiServices.h"
#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/common/MembresFenetre.h"
#include "ui/main/WinMain.h"
#include "ui/panels/Fabrique.h"
#include "ui/panels/Flottantes.h"
#include "util/Localisation.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// A QPointer becomes null by itself when its window is deleted, so neither slot can keep a
// dangling pointer.
QPointer<WinCpteMess> g_globale;
QPointer<WinCpteMess> g_flottante;

QPointer<WinCpteMess> &instance(bool globale)
{
    return globale ? g_globale : g_flottante;
}

// The control bounds below are laid out for this size: the list ends 11 pixels from the right
// edge, and the buttons end 3 pixels above the bottom, the "Afficher" button level with the list's
// right edge (143 + 56 = 11 + 188).
constexpr QSize Taille(210, 160);
constexpr Verrous LB = Verrou::L | Verrou::B;
constexpr Verrous RB = Verrou::R | Verrou::B;
constexpr Verrous LTB = Verrou::L | Verrou::T | Verrou::B;
constexpr Verrous LTRB = Verrou::L | Verrou::T | Verrou::R | Verrou::B;

// The main window's "0" toggle.
void bouton(bool enfonce)
{
    if (WinMain::Exists())
        WinMain::Instance()->BevButtAffCpteMess()->SetValue(enfonce);
}

} // namespace

WinCpteMess *WinCpteMess::Instance(bool globale)
{
    QPointer<WinCpteMess> &w = instance(globale);
    // An open window is returned as it is, neither reopened nor shown again.
    if (!w) {
        w = new WinCpteMess(globale, WinMain::Exists() ? WinMain::Instance() : nullptr);
        // Event_Open sets the geometry before the first show, so the window appears in its saved
        // frame.
        w->Event_Open();
        w->show();
    }
    return w;
}

WinCpteMess *WinCpteMess::Ouverte(bool globale)
{
    return instance(globale);
}

WinCpteMess::WinCpteMess(bool globale, QWidget *parent) : QWidget(parent), m_globale(globale)
{
    setObjectName(globale ? QStringLiteral("WinCpteMessG") : QStringLiteral("WinCpteMessN"));
    Qt::WindowFlags f = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // Only the global kind stays above other applications' windows.
    if (globale)
        f |= Qt::WindowStaysOnTopHint;
    setWindowFlags(f);
    // Closing deletes the window, which also empties its QPointer slot.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sordane"));
    setMinimumSize(Panneaux::LargeurMinCpteMess, Panneaux::HauteurMinCpteMess);
    setMaximumSize(32000, 32000);
    resize(Taille);
    m_membres = new MembresFenetre(this, this, Taille);
    MembresFenetre &m = *m_membres;

    m_ListBoxCpteMess = m.Controle(new QTableWidget(0, 2), this, QStringLiteral("ListBoxCpteMess"),
                                   GenreControle::Listbox, {11, 11, 188, 126}, LTRB, 0);
    {
        QTableWidget *l = m_ListBoxCpteMess;
        Fenetres::SetTextSize(l, 11);
        l->horizontalHeader()->hide();
        l->verticalHeader()->hide();
        l->setShowGrid(false);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setSelectionBehavior(QAbstractItemView::SelectRows);
        l->setEditTriggers(QAbstractItemView::NoEditTriggers);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setWordWrap(false);
        l->horizontalHeader()->setMinimumSectionSize(0);
        // The count column is fixed at 30 pixels; the name column takes the rest of the width.
        l->horizontalHeader()->resizeSection(0, 30);
        l->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
        l->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        l->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    m_PushButtRel = m.Controle(Panneaux::Bouton(Localisation::Btn_Relever(), 10), this,
                               QStringLiteral("PushButtRel"), GenreControle::PushButton, {11, 141, 56, 16}, LB, 1);
    m_PushButtShow = m.Controle(Panneaux::Bouton(Localisation::Btn_Afficher(), 10), this,
                                QStringLiteral("PushButtShow"), GenreControle::PushButton, {143, 141, 56, 16}, RB, 2);
    m_RectangleBounce = m.Controle(new QWidget, this, QStringLiteral("RectangleBounce"), GenreControle::Autre,
                                   {0, 11, 10, 28}, LTB);
    // Clicks pass through the rectangle to the list under it.
    m_RectangleBounce->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_RectangleBounce->setAutoFillBackground(true);
    m_RectangleBounce->hide();
    m_TimerList = m.Membre(new QTimer(this), QStringLiteral("TimerList"));
    // A single-shot 1 ms timer that Demander restarts on every request, so the requests made
    // before it fires are applied in one tick.
    m_TimerList->setInterval(1);
    m_TimerList->setSingleShot(true);
    m_TimerBounceRect = m.Membre(new QTimer(this), QStringLiteral("TimerBounceRect"));
    m_TimerBounceRect->setInterval(250);
    // Single-shot by default; FlashDemande turns it into a repeating timer for a start.
    m_TimerBounceRect->setSingleShot(true);
    m.OrdreClavier();

    connect(m_TimerList, &QTimer::timeout, this, &WinCpteMess::TimerList_Action);
    connect(m_TimerBounceRect, &QTimer::timeout, this, &WinCpteMess::TimerBounceRect_Action);
    connect(m_PushButtRel, &QPushButton::clicked, this, &WinCpteMess::PushButtRel_Action);
    connect(m_PushButtShow, &QPushButton::clicked, this, &WinCpteMess::PushButtShow_Action);
    // Cleared in the destructor, so no resize notice reaches Event_Resized once destruction has
    // begun.
    m.ApresRedimension = [this] { Event_Resized(); };
    // Created after every control above, so the filter watches them all; it is parented to the
    // window and goes with it.
    new Panneaux::FiltreTouches(this);
}

WinCpteMess::~WinCpteMess()
{
    m_membres->ApresRedimension = nullptr;
}

void WinCpteMess::Event_Open()
{
    Fncts::DecPosCtrl(this);
    const QRect ecran = Panneaux::Ecran();
    AppState *app = AppSt();
    CadreFen cadre = Panneaux::CadreCpteMessDefaut(ecran.width());
    if (app) {
        // An unusable saved frame is replaced by the default one, and the frame actually used is
        // written back to AppState.
        cadre = Panneaux::CadreUtilisable({app->WCpteMessL, app->WCpteMessT, app->WCpteMessW, app->WCpteMessH},
                                          Panneaux::LargeurMinCpteMess, Panneaux::HauteurMinCpteMess, ecran.width(),
                                          ecran.height(), cadre);
        app->WCpteMessL = qint16(cadre.Left);
        app->WCpteMessT = qint16(cadre.Top);
        app->WCpteMessW = qint16(cadre.Width);
        app->WCpteMessH = qint16(cadre.Height);
    }
    setGeometry(cadre.Left, cadre.Top, cadre.Width, cadre.Height);
    // Red, one third transparent: the list shows through the flash.
    QPalette p = m_RectangleBounce->palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0x00, 0x00, 0xFF - 0x55));
    m_RectangleBounce->setPalette(p);
    // "Relever" is enabled exactly while the interface is free; the enabling
    // rules keep it so from now on.
    m_PushButtRel->setEnabled(Fncts::DrapMenu);
    // The full refresh builds every row at the first list tick.
    Demander(-1, -1);
    Panneaux::OuvertureFlash(m_flash);
    m_TimerBounceRect->setSingleShot(true);
    // The one-shot tick takes Tick's last-tick path and parks the rectangle at its idle place.
    m_TimerBounceRect->start();
    bouton(true);
}

QList<Panneaux::DemandesCpteMess::Ligne> WinCpteMess::Lignes() const
{
    QList<Panneaux::DemandesCpteMess::Ligne> r;
    for (int i = 0; i < m_ListBoxCpteMess->rowCount(); ++i) {
        const QTableWidgetItem *a = m_ListBoxCpteMess->item(i, 0);
        const QTableWidgetItem *b = m_ListBoxCpteMess->item(i, 1);
        // A missing cell reads as empty text.
        r.append({a ? a->text() : QString(), b ? b->text() : QString()});
    }
    return r;
}

void WinCpteMess::Demander(int ligne, int nb)
{
    // The rows change at the next list tick, once the handler that asked has
    // returned.
    m_demandes.Demander(ligne, nb);
    m_TimerList->start();
}

void WinCpteMess::TimerList_Action()
{
    QList<Panneaux::DemandesCpteMess::Compte> comptes;
    if (WinMain::Exists())
        for (const FicheCpte &c : std::as_const(WinMain::Instance()->Comptes))
            comptes.append({c.UserCpte, int(c.NbMessage)});
    const QList<Panneaux::DemandesCpteMess::Ligne> avant = Lignes();
    const QList<Panneaux::DemandesCpteMess::Ligne> apres = m_demandes.Appliquer(avant, comptes);
    QTableWidget *l = m_ListBoxCpteMess;
    // setRowCount drops the extra rows or adds empty ones; the loop fills the new ones.
    if (apres.size() != avant.size())
        l->setRowCount(int(apres.size()));
    for (int i = 0; i < apres.size(); ++i) {
        // Rows equal to the shown ones are left untouched; only changed or new rows get new items.
        if (i < avant.size() && avant.at(i) == apres.at(i))
            continue;
        auto *compte = new QTableWidgetItem(apres.at(i).Compte);
        compte->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setItem(i, 0, compte);
        l->setItem(i, 1, new QTableWidgetItem(apres.at(i).Nom));
    }
}

void WinCpteMess::PushButtRel_Action()
{
    if (WinMain::Exists())
        WinMain::Instance()->BevBtnRelAct(0, false);
}

void WinCpteMess::PushButtShow_Action()
{
    const AppState *app = AppSt();
    // The application is brought to the front first when it is not there; then the main window is
    // shown, raised and activated.
    if (app && !app->AppIsFront)
        Fncts::AppliAuPplan();
    if (WinMain::Exists()) {
        WinMain *w = WinMain::Instance();
        w->show();
        w->raise();
        w->activateWindow();
    }
}

void WinCpteMess::FlashDemande()
{
    // The rectangle takes the list's bounds exactly.
    m_membres->SetBornes(m_RectangleBounce, m_membres->BornesDe(m_ListBoxCpteMess));
    m_RectangleBounce->raise();
    // Tells Event_Resized to keep the rectangle on the list.
    m_surListe = true;
    // A start repeats every 250 ms; a stop fires once more and then parks the rectangle.
    m_TimerBounceRect->setSingleShot(m_flash.Mode != Panneaux::ModeTimer::Repete);
    m_TimerBounceRect->start();
}

void WinCpteMess::TimerBounceRect_Action()
{
    const Panneaux::TickFlash t = Panneaux::Tick(m_flash);
    if (t.Garer) {
        m_TimerBounceRect->stop();
        garer();
        return;
    }
    // The rectangle is shown or hidden until the next tick.
    m_RectangleBounce->setVisible(t.Visible);
}

void WinCpteMess::garer()
{
    m_RectangleBounce->hide();
    m_surListe = false;
    // Parked back in the 10-pixel strip left of the list, level with its top, 28 high and hidden,
    // as at construction.
    m_membres->SetBornes(m_RectangleBounce, {0, m_membres->BornesDe(m_ListBoxCpteMess).Top, 10, 28});
}

void WinCpteMess::Event_Resized()
{
    const int largeur = m_membres->Taille().width();
    const Panneaux::BoutonsCpteMess b = Panneaux::DispositionBoutons(largeur, Fncts::KbAsyncShCutKey());
    if (b.LargeurFenetre != largeur) {
        // The resize that follows lays the buttons out.
        resize(b.LargeurFenetre, height());
        return;
    }
    MembresFenetre &m = *m_membres;
    Bornes rel = m.BornesDe(m_PushButtRel);
    rel.Width = b.LargeurBoutons;
    m.SetBornes(m_PushButtRel, rel);
    const Bornes liste = m.BornesDe(m_ListBoxCpteMess);
    Bornes show = m.BornesDe(m_PushButtShow);
    show.Width = b.LargeurBoutons;
    // The "Afficher" button stays flush with the list's right edge: at 210 wide, 11 + 188 - 56 =
    // 143.
    show.Left = liste.Left + liste.Width - b.LargeurBoutons;
    m.SetBornes(m_PushButtShow, show);
    // During a flash the rectangle keeps covering the list.
    if (m_surListe)
        m.SetBornes(m_RectangleBounce, liste);
    update();
}

void WinCpteMess::closeEvent(QCloseEvent *e)
{
    Fenetres::GarderFermeture(this, e, GenreGarde::CompteMess, true, [this] {
        if (AppState *app = AppSt()) {
            const QRect g = geometry();
            // Event_Open reads this frame back the next time a count window opens.
            app->WCpteMessL = qint16(g.x());
            app->WCpteMessT = qint16(g.y());
            app->WCpteMessW = qint16(g.width());
            app->WCpteMessH = qint16(g.height());
        }
        bouton(false);
        m_TimerBounceRect->stop();
        m_TimerList->stop();
        // Closed, it is no longer the window of its kind: the next use opens
        // a new one.
        instance(m_globale).clear();
    });
}

void WinCpteMess::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Only becoming the active window runs the shared activation handler.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Panneaux::Event_Activate();
}

// --- the two windows behind App.AffCpteMess and App.RefreshCpteMess -------------------

bool CpteMessProgramme::Ouverte() const
{
    // With a main window its "0" toggle decides; without one, either slot being filled does.
    if (WinMain::Exists())
        return WinMain::Instance()->BevButtAffCpteMess()->Value();
    return WinCpteMess::Ouverte(true) || WinCpteMess::Ouverte(false);
}

bool CpteMessProgramme::Fermer(bool globale)
{
    WinCpteMess *w = WinCpteMess::Ouverte(globale);
    // A kind with no window counts as closed; otherwise Fenetres::Close decides.
    return !w || Fenetres::Close(w);
}

void CpteMessProgramme::Ouvrir(bool globale)
{
    // Instance opens a window only when that kind has none.
    WinCpteMess::Instance(globale);
}

// A request for a window that is not open changes nothing: it is never
// opened by a refresh.
void CpteMessProgramme::Demander(bool globale, int ligne, int nb)
{
    if (WinCpteMess *w = WinCpteMess::Ouverte(globale))
        w->Demander(ligne, nb);
}

Panneaux::EtatFlash &CpteMessProgramme::Flash(bool globale)
{
    if (WinCpteMess *w = WinCpteMess::Ouverte(globale))
        return w->Flash();
    // One-shot mode refuses both requests, since a start needs idle and a stop needs repeating, so
    // DemandeFlash returns false and nothing is placed.
    m_sansFenetre = Panneaux::EtatFlash{Panneaux::ModeTimer::UnCoup, 0};
    return m_sansFenetre;
}

void CpteMessProgramme::FlashDemande(bool globale)
{
    if (WinCpteMess *w = WinCpteMess::Ouverte(globale))
        w->FlashDemande();
}

void CpteMessProgramme::MessageInterne(const QString &texte)
{
    // The text is shown in a plain message box through the platform's UI services.
    platform::Ui().PlainMessage(texte);
}
