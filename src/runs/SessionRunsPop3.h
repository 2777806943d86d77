#pragma once

// The runs' view of the program's POP3 session (`SessionPop3`): its
// operations, the answers to TOP for the intake, and which DELE and QUIT the
// server acknowledged.

#include "runs/InterfacesRuns.h"

#include <QObject>
#include <QPointer>
#include <QSet>

class SessionPop3;

namespace platform {
class Pop3Client;
}

class SessionRunsPop3 : public QObject, public SessionRuns
{
    Q_OBJECT
public:
    explicit SessionRunsPop3(SessionPop3 &session, QObject *parent = nullptr);
    ~SessionRunsPop3() override;

    SessionPop3 &Session() const { return m_session; }

    QCoro::Task<> ConnectServeur(bool ouvrir) override;
    void RetrieveLines(qint64 no, qint64 lignes) override;
    void DeleteMessage(qint64 no) override;
    bool TLRetrievEnCours() const override;
    void SetTLRetrievEnCours(bool on) override;
    QCoro::Task<> TraitArretUrg() override;
    void DebutRun() override;
    int SilenceTicks() const override;
    QCoro::Task<> Abandonner() override;
    bool ErreurEnCours() const override;
    void SetReception(std::function<void(qint64, const platform::MimeMessage &)> reception) override;
    void DebutSuivi() override;
    bool DeleAcquitte(qint64 no) const override;
    bool QuitAcquitte() const override;
    void NoterFinSession() override;

private:
    // Follows the client now in use: its acknowledged deletions and QUIT.
    void Suivre();

    SessionPop3 &m_session;
    std::function<void(qint64, const platform::MimeMessage &)> m_reception;
    QPointer<platform::Pop3Client> m_suivi;
    QSet<qint64> m_deleOk;
    bool m_quitOk = false;
};
