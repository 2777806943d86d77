// The ends of the runs: counts, sounds, alerts and the runs that follow.
#include "runs/RunsMess.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "platform/UiServices.h"
#include "runs/LanceurMail.h"
#include "runs/RunsInternes.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QTimer>

using namespace RunsInternes;
using platform::CoopThread;
using platform::MimeMessage;

// ---------------------------------------------------------------------------
// Ends of the runs

QString RunsMess::TexteProchainReleve() const
{
    // The next retrieval time is shown only while the automatic timer repeats. ArmerTimer makes a
    // timer single-shot, so a timer armed that way, or a stopped one, shows only the disconnected
    // text.
    if (m_timerRelAuto->isActive() && !m_timerRelAuto->isSingleShot())
        return Localisation::Txt_Deconnecte() + Localisation::Txt_TiretEsp() + Localisation::Txt_Prochain_releve_a()
            + RetDateRelev();
    return Localisation::Txt_Deconnecte();
}

QCoro::Task<> RunsMess::TimerFinRelMess_Action()
{
    QPointer<RunsMess> self(this);
    // While a dialog is open, the end of the run re-arms itself every second and waits. self is
    // checked after each suspension because the engine may be destroyed meanwhile.
    if (Fncts::DrapDiagBox) {
        ArmerTimer(m_timerFinRel, Ms(1000));
        co_return;
    }
    ReposerTimer(m_timerFinRel);
    m_fen.RoueVisible(false);
    m_fen.AffTest(!ErreurID);
    if (Fncts::ArretUrg) {
        platform::Ui().Beep();
        m_fen.AffInfos(Localisation::Txt_Releve_a_ete_annule());
        // The pause of ValSlidPause + 1 ticks keeps the cancel message visible before the next
        // text replaces it.
        co_await PauseTicks(m_app.ValSlidPause + 1);
        if (!self)
            co_return;
    }
    m_fen.AffInfos(TexteProchainReleve());
    // TampAlerte holds a title at index 0 and a text at index 1. An automatic retrieval shows only
    // the title on the info line, so no modal dialog blocks it.
    if (!TampAlerte.isEmpty()) {
        // A server announced more than the list holds.
        Fncts::BeepNbT(3);
        if (m_etat.DrapRelAuto)
            m_fen.AffInfos(TampAlerte.value(0));
        else
            Fncts::MyDialogBox(TampAlerte.value(0), TampAlerte.value(1), Localisation::Btn_Ok(), QString(), QString(),
                               1);
        if (!self)
            co_return;
    }
    m_liste.CompterMessages(true);
    const int nbTous = m_liste.NbTousMess;
    m_fen.AffFin(Num(nbTous) + Localisation::Txt_message());
    if (m_app.DrBadgeIcon)
        m_fen.DessBadgeIcDock(nbTous > 0 ? Num(nbTous) : QString());

    // With QueSiNouvMess off, any message counts as new; otherwise only a count above the
    // remembered one does. For example, remembered 5 and now 7 is new, but now 5 is not, which
    // gives the "Bop" sound or a silent pause.
    const bool nouveaux = (nbTous > 0 && !m_app.QueSiNouvMess) || m_liste.NbTsMessMem < nbTous;
    if (nouveaux) {
        if (m_app.BounceDock && !m_app.AppIsFront) {
            if (m_fen.CpteMessAffiche())
                m_fen.AlerteCpteMess(true);
            m_fen.MontrerDevant();
        }
        if (!Fncts::ArretUrg)
            co_await m_fen.JouerSon(QStringLiteral("RadioBeep_t"));
        else
            co_await PauseTicks(10);
    } else if (m_etat.DrapRelAuto || Fncts::ArretUrg) {
        co_await PauseTicks(10);
    } else {
        co_await m_fen.JouerSon(QStringLiteral("Bop"));
    }
    if (!self)
        co_return;
    // The remembered count is updated only after a retrieval of the included accounts, so a
    // single-account retrieval does not move the baseline.
    if (CpteArelever == CpteArelInclus)
        m_liste.NbTsMessMem = nbTous;

    LignesMess &l = m_liste.Lignes();
    // Every row is deselected and only the last message row is selected.
    if (nbTous > 0) {
        for (int r = 0; r < nbTous; ++r)
            l.SetSelected(r, false);
        l.SetSelected(nbTous - 1, true);
        m_fen.FocusListe();
    }
    InitBevButtRel(true);
    m_etat.BtnReleverMessOn = false;

    // A purge is chained only when automatic purge is on, spam was found, the retrieval was
    // automatic and not stopped, and automatic retrieval is on. Otherwise the interface is freed
    // here.
    if (m_fen.AutoPurg() && m_liste.NbSpam > 0 && m_etat.DrapRelAuto && !Fncts::ArretUrg && m_fen.AutoRel()) {
        BevBtnPurgAct(true);
    } else {
        LibererInterface();
    }
    m_liste.RefreshPtitRond();
    Q_EMIT FinReleve();
}

void RunsMess::LibererInterface()
{
    // Clearing DrapRelAuto and ArretUrg here ends the automatic chain and any stop, so the next
    // run starts fresh.
    m_etat.DrapRelAuto = false;
    Fncts::ArretUrg = false;
    Fncts::DrapMenu = true;
    m_fen.EnableMenuBoutons();
    m_liste.Lignes().TrierSur(m_fen.LBmessSortCol(), m_fen.LBmessSortDir());
}

QCoro::Task<> RunsMess::TimerFinSuppMess_Action()
{
    QPointer<RunsMess> self(this);
    if (Fncts::DrapDiagBox) {
        ArmerTimer(m_timerFinSupp, Ms(1000));
        co_return;
    }
    ReposerTimer(m_timerFinSupp);
    m_fen.RoueVisible(false);
    m_fen.AffTest(!ErreurID);

    // After a stop, or when no retrieval follows the purge, the list is emptied and shows the
    // waiting text.
    if (Fncts::ArretUrg || !m_fen.RelApPurge()) {
        m_liste.ResetListe(false);
        m_fen.AffFin(Localisation::Txt_Attente_Releve());
        AffNbSpamDetails();
        if (Fncts::ArretUrg) {
            platform::Ui().Beep();
            m_fen.AffInfos(Localisation::Txt_SuppMess_a_ete_annulee());
            co_await PauseTicks(m_app.ValSlidPause + 1);
        } else {
            co_await m_fen.JouerSon(QStringLiteral("Msg"));
        }
        if (!self)
            co_return;
    }
    if (!TampAlerte.isEmpty()) {
        Fncts::BeepNbT(3);
        if (!m_etat.DrapRelAuto)
            Fncts::MyDialogBox(TampAlerte.value(0), TampAlerte.value(1), Localisation::Btn_Arreter(), QString(),
                               QString(), 1);
    }
    m_etat.SupprOn = false;
    // On this branch the interface is freed here. On the other branch a retrieval of the same
    // accounts starts and its own end frees it.
    if (Fncts::ArretUrg || !m_fen.RelApPurge()) {
        m_fen.AffInfos(TexteProchainReleve());
        m_fen.BoutonPurger(Localisation::Btn_Purger());
        m_etat.BtnSupprMessOn = false;
        Fncts::ArretUrg = false;
        Fncts::DrapMenu = true;
        m_fen.EnableMenuBoutons();
    } else {
        m_fen.BoutonPurger(Localisation::Btn_Purger());
        m_etat.BtnSupprMessOn = false;
        // The same accounts as the last retrieval.
        BevBtnRelAct(m_cpteDernierReleve + 3, m_etat.DrapRelAuto);
    }
    // The mail program is started unless the system asked to quit, whether or not a retrieval was
    // just chained.
    if (m_fen.LappApPurge() && !m_app.QuitSystemeDemande)
        LancerMailApp();
    m_liste.RefreshPtitRond();
    Q_EMIT FinPurge();
}
