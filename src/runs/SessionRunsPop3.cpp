/*
 * Adapts the program's POP3 session to the runs' interface. Most methods pass straight through to
 * SessionPop3, but the class also follows the session's current Pop3Client to record which DELE
 * and QUIT commands the server acknowledged. Suivre attaches to whatever client the session holds
 * at that moment, so each call that may use a new client calls it first. DebutSuivi clears the
 * record before it is read through DeleAcquitte and QuitAcquitte. Answers to TOP go to the
 * callback given to SetReception.
 */
#include "runs/SessionRunsPop3.h"

#include "platform/Pop3Client.h"
#include "pop3/SessionPop3.h"

SessionRunsPop3::SessionRunsPop3(SessionPop3 &session, QObject *parent) : QObject(parent), m_session(session)
{
    // When no callback has been set, the TOP answers are dropped.
    connect(&m_session, &SessionPop3::TopLinesRetrieved, this, [this](qint64 no, const platform::MimeMessage &m) {
        if (m_reception)
            m_reception(no, m);
    });
}

SessionRunsPop3::~SessionRunsPop3() = default;

void SessionRunsPop3::Suivre()
{
    platform::Pop3Client *c = m_session.TCPSocketPop3();
    // Returning early when the client is already followed keeps its signals from being connected
    // twice.
    if (!c || c == m_suivi)
        return;
    if (m_suivi)
        m_suivi->disconnect(this);
    m_suivi = c;
    connect(c, &platform::Pop3Client::messageDeleted, this, [this, c](qint64 no) {
        // A signal from a client that is no longer followed is ignored.
        if (c == m_suivi)
            m_deleOk.insert(no);
    });
    // The server closes the connection once it has answered QUIT.
    connect(c, &platform::Pop3Client::disconnected, this, [this, c] {
        // A connection that drops before QUIT was answered leaves m_quitOk false.
        if (c == m_suivi && c->quitAcknowledged())
            m_quitOk = true;
    });
}

QCoro::Task<> SessionRunsPop3::ConnectServeur(bool ouvrir)
{
    // The current client is followed before connecting, then again afterwards in case the session
    // replaced it.
    if (ouvrir)
        Suivre();
    co_await m_session.ConnectServeur(ouvrir);
    // Showing the session window may have given the session a new client.
    if (ouvrir)
        Suivre();
}

void SessionRunsPop3::RetrieveLines(qint64 no, qint64 lignes)
{
    Suivre();
    // With no client, the request is not sent at all.
    if (platform::Pop3Client *c = m_session.TCPSocketPop3())
        c->retrieveLines(no, lignes);
}

void SessionRunsPop3::DeleteMessage(qint64 no)
{
    Suivre();
    if (platform::Pop3Client *c = m_session.TCPSocketPop3())
        c->deleteMessage(no);
}

bool SessionRunsPop3::TLRetrievEnCours() const
{
    return m_session.TLRetrievEnCours;
}

void SessionRunsPop3::SetTLRetrievEnCours(bool on)
{
    m_session.TLRetrievEnCours = on;
}

QCoro::Task<> SessionRunsPop3::TraitArretUrg()
{
    co_await m_session.TraitArretUrg();
}

void SessionRunsPop3::DebutRun()
{
    m_session.DebutRun();
}

int SessionRunsPop3::SilenceTicks() const
{
    return m_session.SilenceTicks();
}

QCoro::Task<> SessionRunsPop3::Abandonner()
{
    co_await m_session.AbandonnerReponse();
}

bool SessionRunsPop3::ErreurEnCours() const
{
    return m_session.ErreurEnCours();
}

void SessionRunsPop3::SetReception(std::function<void(qint64, const platform::MimeMessage &)> reception)
{
    m_reception = std::move(reception);
}

void SessionRunsPop3::DebutSuivi()
{
    m_deleOk.clear();
    m_quitOk = false;
    if (m_suivi)
        m_suivi->disconnect(this);
    // Clearing m_suivi lets Suivre reconnect even the same client; otherwise its `c == m_suivi`
    // test would return early and leave it with no connections.
    m_suivi = nullptr;
    Suivre();
}

bool SessionRunsPop3::DeleAcquitte(qint64 no) const
{
    return m_deleOk.contains(no);
}

bool SessionRunsPop3::QuitAcquitte() const
{
    return m_quitOk;
}

void SessionRunsPop3::NoterFinSession()
{
    platform::Pop3Client *c = m_session.TCPSocketPop3();
    // This records a QUIT that the followed client reports as answered, even when its disconnected
    // signal was not seen.
    if (c && c == m_suivi && c->quitAcknowledged())
        m_quitOk = true;
}
