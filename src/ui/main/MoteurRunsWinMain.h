#pragma once

// The retrieval and deletion runs as the main window drives them: one
// `RunsMess` over the window's account table, shared state, message list,
// timers and workers, the program's POP3 session (given to the session
// window), and the window's controls for everything the runs show or read.
//
// Created by WinMain::Instance() when nothing else was installed, before the
// window's opening, so the session exists before any session window.

#include "ui/main/MoteurRuns.h"

#include "runs/InterfacesRuns.h"

#include <QObject>

#include <memory>

class AppState;
class RunsMess;
class SessionPop3;
class SessionRunsPop3;
class WinMain;

class MoteurRunsWinMain : public QObject, public MoteurRuns
{
    Q_OBJECT
public:
    MoteurRunsWinMain(WinMain &fenetre, AppState &app);
    ~MoteurRunsWinMain() override;

    RunsMess &Runs() const { return *m_runs; }
    SessionPop3 &Session() const { return *m_session; }

    void InitBevButtRel(bool idle) override;
    void BevBtnRelAct(qint16 menu, bool autom) override;
    void BevBtnPurgAct(bool autom) override;
    void TraitArretUrg() override;
    void ChgTimerRelAuto() override;
    void Requete(qint16 ThrNo, const QString &ThrText, const QString &ThrTextB) override;
    void TimerFinRelMess_Action() override;
    void TimerFinSuppMess_Action() override;
    void TimerRelAuto_Action() override;
    void CheckBoxAutoRel_Action() override;
    void EdFieldAutoRelDelai_TextChange() override;
    void BevButtSelLapp_Action() override;
    void GarderFiches(const QList<int> &anciens) override;

private:
    class FenetresWinMain;

    WinMain &m_w;
    ComptesFiches m_comptes;
    std::unique_ptr<FenetresWinMain> m_fen;
    std::unique_ptr<RunsMess> m_runs;
    std::unique_ptr<SessionPop3> m_session;
    std::unique_ptr<SessionRunsPop3> m_sessionRuns;
};
