// The automatic retrieval timer.
#include "runs/RunsMess.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "platform/CoopThread.h"
#include "platform/UiServices.h"
#include "runs/RunsInternes.h"
#include "util/Localisation.h"

#include <QTimer>

using namespace RunsInternes;
using platform::CoopThread;
using platform::MimeMessage;

// ---------------------------------------------------------------------------
// Automatic retrieval

QString RunsMess::RetDateRelev() const
{
    // The time shown is now plus the whole interval, not what remains on the running timer.
    const QDateTime prochain = m_horloge->Maintenant().addMSecs(m_timerRelAuto->interval());
    return m_ctx.Locale.toString(prochain.time(), QLocale::ShortFormat);
}

void RunsMess::ChgTimerRelAuto()
{
    qint64 d = NombreDebut(m_fen.DelaiAutoRel());
    // A delay outside 1 to 999 minutes falls back to the current interval in minutes, e.g. 300000
    // ms gives 5, or to 5 if that too is out of range, and the field is rewritten.
    if (d < 1 || d > 999) {
        platform::Ui().Beep();
        d = qRound64(m_timerRelAuto->interval() / 60000.0);
        if (d < 1 || d > 999)
            d = 5;
        m_fen.SetDelaiAutoRel(Num(d));
    }
    // At most 999 × 60000 = 59,940,000 ms, which fits an int.
    m_timerRelAuto->setInterval(int(d * 60000));
    if (m_fen.AutoRel()) {
        m_timerRelAuto->setSingleShot(false);
        m_timerRelAuto->start();
        m_fen.AffInfos(TexteProchainReleve());
    } else {
        m_timerRelAuto->stop();
        m_fen.AffInfos(Localisation::Txt_Deconnecte());
    }
}

void RunsMess::TimerRelAuto_Action()
{
    if (m_app.QuitSystemeDemande)
        return;
    // With DrapMenu set, the tick starts an automatic retrieval; otherwise it only refreshes the
    // next-retrieval text while no retrieval or purge runs.
    if (Fncts::DrapMenu) {
        BevBtnRelAct(0, true);
        return;
    }
    if (!m_etat.BtnReleverMessOn && !m_rel->isRunning() && !m_etat.BtnSupprMessOn && !m_supp->isRunning())
        m_fen.AffInfos(TexteProchainReleve());
}

void RunsMess::CheckBoxAutoRel_Action()
{
    // Changes count only once initProg is set.
    if (!m_app.initProg)
        return;
    m_fen.ActiverAutoPurg(m_fen.AutoRel());
    ChgTimerRelAuto();
}

void RunsMess::EdFieldAutoRelDelai_TextChange()
{
    if (m_app.initProg)
        ChgTimerRelAuto();
}
