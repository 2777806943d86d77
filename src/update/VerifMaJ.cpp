/*
 * Carries one update check from request to evaluation: Get starts the client's GET, each outcome
 * is stored in Fncts::TexteVerMaJ and arms the single-shot timer, and the timer's handler passes
 * it to Fncts::VrfVerMaJ. A postponed evaluation retries every 1000 ms; a leftover answer runs
 * again after 1 ms; otherwise the timer returns to its idle 1 ms period and a queued follow-up
 * request starts.
 */
#include "update/VerifMaJ.h"

#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QCoreApplication>

VerifMaJ::VerifMaJ(QObject *parent)
    : QObject(parent), m_socket(new SocketVerMaJ(this)), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("TimerVerMaJ"));
    m_socket->setObjectName(QStringLiteral("SocketVerMaJ"));
    m_timer->setInterval(1);
    m_timer->setSingleShot(true);
    connect(m_socket, &SocketVerMaJ::PageReceived, this, &VerifMaJ::SocketVerMaJ_PageReceived);
    connect(m_socket, &SocketVerMaJ::Error, this, &VerifMaJ::SocketVerMaJ_Error);
    connect(m_timer, &QTimer::timeout, this, &VerifMaJ::TimerVerMaJ_Action);
}

QString VerifMaJ::ShortVersion() const
{
    return m_version.isEmpty() ? QCoreApplication::applicationVersion() : m_version;
}

void VerifMaJ::Get()
{
    if (m_socket->EnCours()) {
        // Only a quiet check already under way earns a follow-up; the flag is consumed once that
        // answer has been evaluated.
        if (!Fncts::AlertVerAjour)
            m_relancer = true;
        return;
    }
    m_socket->Get(m_url);
}

void VerifMaJ::SocketVerMaJ_PageReceived(const QString &url, int, const QList<QPair<QByteArray, QByteArray>> &,
                                         const QByteArray &content)
{
    // The bytes are UTF-8; a byte that is not becomes U+FFFD.
    Fncts::TexteVerMaJ = url + QChar(13) + QString::fromUtf8(content);
    armer();
}

void VerifMaJ::SocketVerMaJ_Error(int code)
{
    // An error is the bare code, e.g. "404", with no CR, unlike a page's "url", CR, body.
    Fncts::TexteVerMaJ = QString::number(code);
    armer();
}

// One shot at the timer's period: 1 ms from idle; while postponed the
// waiting 1000 ms run on and the newer answer replaces the older one.
void VerifMaJ::armer()
{
    m_timer->setSingleShot(true);
    if (!m_timer->isActive())
        m_timer->start();
}

void VerifMaJ::TimerVerMaJ_Action()
{
    const bool reporte = Fncts::VrfVerMaJ(ShortVersion(), Localisation::Txt_Ver_a_jour(), Localisation::Txt_Ver_Nouv(),
                                          Localisation::Txt_Ver_MaJ_impo(), Localisation::Btn_Ok(),
                                          Localisation::Btn_Historic(), Localisation::Btn_SiteWeb(),
                                          Localisation::Btn_Fermer(), m_vue ? *m_vue : VueVerMaJSysteme());
    // True means the interface was busy, so the same answer is tried again later.
    if (reporte) {
        if (m_timer->interval() != 1000)
            m_timer->setInterval(1000);
        m_timer->setSingleShot(true);
        m_timer->start();
        return;
    }
    if (!Fncts::TexteVerMaJ.isEmpty()) {
        // An answer came while the dialog showed: its turn now.
        m_timer->setSingleShot(true);
        m_timer->start(1);
        return;
    }
    // Restores the idle period so the next answer waits 1 ms, not 1000.
    if (m_timer->interval() != 1)
        m_timer->setInterval(1);
    m_timer->stop();
    // Clearing the flag before Get means each queued request starts exactly one new GET.
    if (std::exchange(m_relancer, false))
        Get();
}
