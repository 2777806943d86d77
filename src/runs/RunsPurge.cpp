// The purge: the Purge action and the deletion worker with its identity check
// and history records.
#include "runs/RunsMess.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "platform/CoopThread.h"
#include "platform/UiServices.h"
#include "prefs/Historique.h"
#include "runs/RunsInternes.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QTimer>

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <chrono>

using namespace RunsInternes;
using platform::CoopThread;
using platform::MimeMessage;

// ---------------------------------------------------------------------------
// Purge

QCoro::Task<> RunsMess::BevBtnPurgAct(bool autom)
{
    if (m_etat.BtnSupprMessOn) {
        if (Ticks() > m_derActionSupp + 10) {
            m_derActionSupp = Ticks() + 50;
            if (m_session)
                co_await m_session->TraitArretUrg();
        }
        co_return;
    }
    m_etat.DrapRelAuto = autom;
    m_derActionSupp = Ticks();
    co_await L_ThreadSuppMess();
}

QCoro::Task<> RunsMess::L_ThreadSuppMess()
{
    QPointer<RunsMess> self(this);
    if (m_liste.NbSpam <= 0) {
        platform::Ui().Beep();
        Fncts::MyDialogBox(Localisation::Txt_PasDeMessASupp(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                           0);
        co_return;
    }
    if (!HistPermetPurge(m_etat.DrapRelAuto))
        co_return;
    ErreurID = false;
    m_fen.BoutonPurger(Localisation::Btn_Arreter());
    m_etat.BtnSupprMessOn = true;
    Fncts::ArretUrg = false;
    if (m_session)
        m_session->DebutRun();
    Fncts::DrapMenu = false;
    m_fen.EnableMenuBoutons();

    while (m_supp->isRunning()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        if (!self)
            co_return;
    }

    TampAlerte.clear();
    m_liste.Lignes().TrierSur(ColNo, 1);
    m_fen.AffInfos(Localisation::Txt_Pause());
    m_fen.AffFin(Localisation::Txt_Supp_en_cours());
    m_etat.SupprOn = true;
    m_fen.RafraichirFenetre();
    m_fen.RoueVisible(true);
    m_supp->Run();
}

bool RunsMess::HistPermetPurge(bool autom)
{
    // The history is the only trace a deleted message leaves. Checked before
    // any session is opened: no server waits while the user reads the box.
    if (Prefs::HistInscriptible(m_app))
        return true;
    if (autom) {
        LibererInterface();
        m_fen.AffInfos(Localisation::Txt_PurgeAutoSansHist());
        Fncts::BeepNbT(3);
        return false;
    }
    platform::Ui().Beep();
    // Only "Continuer" goes on: a box closed any other way deletes nothing.
    return Fncts::MyDialogBox(Localisation::Txt_HistNonEnregistrable(),
                              Localisation::Txt_FichierHist() + Prefs::CheminHist(m_app), Localisation::Btn_Continuer(),
                              Localisation::Btn_Annuler(), QString(), 1)
        == 1;
}

QCoro::Task<> RunsMess::ThreadSuppMess_Run()
{
    co_await SuppMessTsCptes();
}

QCoro::Task<> RunsMess::SuppMessTsCptes()
{
    CoopThread &thr = *m_supp;
    const qint64 attente = (m_app.DerServeurTicks + 60 - Ticks()) * 15;
    co_await thr.Sleep(Ms(int(std::clamp<qint64>(attente, 60, 900))));

    for (m_etat.CpteActuel = 0; m_etat.CpteActuel < m_comptes.NbComptes(); ++m_etat.CpteActuel) {
        const int c = m_etat.CpteActuel;
        const QString nom = NomCpte(c);
        if (m_etat.DeconnectEnCours) {
            co_await ErreurInterne(thr, QStringLiteral("SuppMessTsCptes"), QStringLiteral("DeconnectEnCours should be False."));
            co_await thr.Sleep(Ms(1000));
        }
        const int first = PremiereLigne(c);
        bool ouvrir = false;
        for (int row = first; row <= first + m_comptes.NbMessage(c) - 1; ++row) {
            co_await Poster(thr, ThrNoLigneListe, Num(row));
            if (!EgalCi(ThrListBoxM.value(ColCpte), nom) || EgalCi(ThrListBoxM.value(ColEtat), QStringLiteral("spam"))) {
                ouvrir = true;
                break;
            }
        }
        if (ouvrir && !Fncts::ArretUrg && m_session) {
            m_session->DebutSuivi();
            co_await m_session->ConnectServeur(true);
            co_await thr.Sleep(Ms((m_app.ValSlidPause + 4) * 15));
            QList<EnregEnAttente> envoyes;
            bool remettre = false;
            if (m_etat.Connecte && !Fncts::ArretUrg) {
                remettre = co_await SupprimerMessages(first, envoyes);
            } else if (m_etat.ConnectEnCours) {
                m_etat.ConnectEnCours = false;
            }
            // The deletions ran to their end on a live session, unstopped (a
            // connection being lost counts as lost).
            const bool intacte = m_etat.Connecte && !m_etat.DeconnectEnCours && !Fncts::ArretUrg;
            co_await m_session->ConnectServeur(false);
            // The deletions are committed by the server's +OK to QUIT only:
            // the history learns of them now, not before.
            if (remettre)
                co_await RemettreHist(envoyes, intacte);
        }
        co_await thr.Sleep(0);
    }
    m_etat.CpteActuel = -1;
    m_app.DerServeurTicks = Ticks();
    ArmerTimer(m_timerFinSupp, Ms(100));
}

QCoro::Task<bool> RunsMess::SupprimerMessages(int first, QList<EnregEnAttente> &envoyes)
{
    CoopThread &thr = *m_supp;
    const int c = m_etat.CpteActuel;
    const QString nom = NomCpte(c);
    QList<int> confirmes;
    bool ecart = false;
    m_etat.ReceptEnCours = false;

    co_await Poster(thr, ThrNoInfos, Localisation::Txt_Supp_mess_du_cpte() + nom);
    co_await thr.Sleep(Ms((m_app.ValSlidPause + 4) * 15));

    // Pass 1: every red row is asked for again and must be the listed message.
    const int last = first + m_comptes.NbMessage(c) - 1;
    for (int row = first; row <= last; ++row) {
        if (Fncts::ArretUrg || !m_etat.Connecte || m_etat.DeconnectEnCours) {
            m_etat.ReceptEnCours = false;
            break;
        }
        co_await Poster(thr, ThrNoLigneListe, Num(row));
        const QStringList cellules = ThrListBoxM;
        bool manque = false;
        if (!EgalCi(cellules.value(ColCpte), nom)) {
            manque = true;
        } else if (EgalCi(cellules.value(ColEtat), QStringLiteral("spam"))) {
            m_liste.NoMessage = row;
            IdMessage = int(NombreDebut(cellules.value(ColID)));
            co_await Poster(thr, ThrNoInfosListe,
                            Localisation::Txt_Supp_Message() + Num(row + 1) + Localisation::Txt_Slash(),
                            Localisation::Txt_TiretEsp() + Num(IdMessage) + QStringLiteral("/")
                                + Num(m_comptes.NbMessage(c)) + Localisation::Txt_de_exped() + nom);
            co_await Poster(thr, ThrNoDetIDs, Num(IdMessage) + QLatin1Char('\t'));
            CtrlMail = false;
            if (m_etat.Connecte && !m_etat.DeconnectEnCours && !Fncts::ArretUrg) {
                m_etat.ReceptEnCours = true;
                const qint64 envoi = Ticks();
                m_session->RetrieveLines(IdMessage, kLignesControle);
                co_await AttendreReponse(thr, Ms((m_app.ValSlidPause + 4) * 15), envoi);
            }
            const bool confirme = CtrlMail && IdMessage == row + 1 - first
                && NombreDebut(cellules.value(ColNo)) == row + 1;
            if (confirme)
                confirmes.append(IdMessage);
            else
                manque = true;
            CtrlMail = confirme;
        }
        if (manque) {
            ecart = true;
            if (!Fncts::ArretUrg) {
                Fncts::ArretUrg = true;
                TampAlerte = QStringList{Localisation::Txt_Pas_bon_email_a_eff(), Localisation::Txt_CpteActuel() + nom};
            }
        }
        co_await thr.Sleep(Ms(60));
    }
    if (ecart)
        co_return false;

    // Pass 2: records and deletions, the highest number first.
    for (qsizetype i = confirmes.size() - 1; i >= 0; --i) {
        // Never a command on a connection that is gone or closing.
        if (!m_etat.Connecte || m_etat.DeconnectEnCours)
            break;
        const int no = confirmes.at(i);
        const int row = no + first - 1;
        const QString enreg = co_await FaireHist(row, row);
        envoyes.prepend({no, enreg});
        m_etat.ReceptEnCours = true;
        const qint64 envoi = Ticks();
        m_session->DeleteMessage(no);
        co_await AttendreReponse(thr, Ms(60), envoi);
        co_await thr.Sleep(0);
    }
    co_return true;
}

QCoro::Task<QString> RunsMess::FaireHist(int index, int row)
{
    co_await Poster(*m_supp, ThrNoLigneListe, Num(row));
    if (!m_fiches.Existe(index))
        co_return QString();
    const FicheMess &f = m_fiches.At(index);
    co_return ConstruireEnregHist(f, ThrListBoxM.value(ColDe), ThrListBoxM.value(ColObjet),
                                  m_ctx.Date_ft(f.EmailDate, true, true));
}

QCoro::Task<> RunsMess::RemettreHist(const QList<EnregEnAttente> &envoyes, bool intacte)
{
    const bool quitOk = m_session && m_session->QuitAcquitte();
    QString texte;
    int n = 0;
    if (quitOk) {
        for (const EnregEnAttente &e : envoyes) {
            if (m_session->DeleAcquitte(e.no)) {
                texte += e.enreg;
                ++n;
            }
        }
    }
    m_app.WlogEcrEnCours = true;
    m_app.HistMessSupp += texte;
    // The server has let these messages go: their records reach the disk
    // now, so that a kill or a power cut later loses none of them.
    if (!texte.isEmpty())
        Prefs::HistEnregistrer(m_app);
    co_await Poster(*m_supp, ThrNoHistLog, texte);
    m_app.WlogEcrEnCours = false;
    // The messages known before the next retrieval: fewer by those deleted
    // when the purge ran its course; unknown after a stop or a lost session.
    if (!intacte)
        m_liste.NbTsMessMem = 0;
    else if (m_liste.NbTsMessMem > 0)
        m_liste.NbTsMessMem = std::max(0, m_liste.NbTsMessMem - n);
}

