/*
 * Each rule reads a state snapshot and returns what to do, leaving the windows to act.
 */
#include "core/ReglesActivation.h"

namespace ReglesApp {

DecisionActivation Event_Activate(const EtatActivation &e)
{
    DecisionActivation d;
    d.ArreterAlerte = e.BevButtAffCpteMess;
    d.MontrerMain = e.initProg && !e.MainVisible && e.AutoActivWin;
    return d;
}

IssueReouverture Reouverture(const EtatReouverture &e)
{
    // e.g. with DerAppTicks 100, a request at tick 110 does nothing and one at tick 111 is
    // handled.
    if (!e.initProg || e.Ticks <= e.DerAppTicks + 10)
        return IssueReouverture::Rien;
    if (e.MainVisible)
        return (e.PasQuitQdClose && e.AutoHideWin) ? IssueReouverture::Masquer : IssueReouverture::Rien;
    return (e.AutoActivWin || !e.AutreFenetreVisible) ? IssueReouverture::Montrer : IssueReouverture::Rien;
}

} // namespace ReglesApp
