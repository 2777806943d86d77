#pragma once

// What the main window asks of the retrieval and deletion runs: the Retrieve
// button's two forms, the Retrieve, Purge and Stop actions, the automatic
// retrieval timer, and the requests that the workers post into the main
// window's mailbox (every one but the end of start-up, which the window
// performs itself). The program gives the runs to the main window with
// WinMain::SetMoteurRuns(); until then no run starts.

#include <QList>
#include <QString>

class MoteurRuns
{
public:
    virtual ~MoteurRuns() = default;

    // The Retrieve button in its idle form (its caption and its menu of
    // accounts) or in its running form.
    virtual void InitBevButtRel(bool /*idle*/) {}
    // The Retrieve action with the row of its menu (0 the included accounts)
    // and the automatic mark: starts a retrieval, or stops the running one.
    virtual void BevBtnRelAct(qint16 /*menu*/, bool /*autom*/) {}
    // The Purge action: starts a purge, or stops the running one.
    virtual void BevBtnPurgAct(bool /*autom*/) {}
    // The emergency stop of the run in progress.
    virtual void TraitArretUrg() {}
    // The automatic-retrieval timer's period and mode from the delay field
    // and the option, with the status text.
    virtual void ChgTimerRelAuto() {}
    // Performs a request of the mailbox, then resumes the worker that
    // posted it.
    virtual void Requete(qint16 /*ThrNo*/, const QString & /*ThrText*/, const QString & /*ThrTextB*/) {}
    // The window's timers of the ends of the runs and of the automatic
    // retrieval went off.
    virtual void TimerFinRelMess_Action() {}
    virtual void TimerFinSuppMess_Action() {}
    virtual void TimerRelAuto_Action() {}
    // The automatic-retrieval box and its delay field changed; the choice of
    // the mail program started after a purge.
    virtual void CheckBoxAutoRel_Action() {}
    virtual void EdFieldAutoRelDelai_TextChange() {}
    virtual void BevButtSelLapp_Action() {}
    // The list's rows were numbered again after the account table changed:
    // the message records to keep, by their former index, in their new order.
    virtual void GarderFiches(const QList<int> & /*anciens*/) {}
};
