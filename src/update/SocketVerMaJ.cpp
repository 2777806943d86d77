#include "update/SocketVerMaJ.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslSocket>

SocketVerMaJ::SocketVerMaJ(QObject *parent) : QObject(parent), m_nam(new QNetworkAccessManager(this))
{
    m_delai.setSingleShot(true);
    connect(&m_delai, &QTimer::timeout, this, [this] { abandonner(CodeDelai); });
}

SocketVerMaJ::~SocketVerMaJ()
{
    // No signal after destruction: the answer under way is dropped silently.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
}

void SocketVerMaJ::SetCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_ca = certificates;
}

void SocketVerMaJ::SetDelaiMax(int ms)
{
    m_delaiMax = qMax(1, ms);
}

void SocketVerMaJ::Get(const QUrl &url)
{
    if (m_enCours)
        return;
    m_enCours = true;
    m_url = url;
    m_recu.clear();
    m_raison = 0;

    // Never in clear text: the version file decides what the user is told
    // and which page the program opens.
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty()) {
        signalerPlusTard(CodePasHttps);
        return;
    }

    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_ca.isEmpty())
        tls.setCaCertificates(m_ca);
    request.setSslConfiguration(tls);
    // A move of the file on the same server is followed; a move elsewhere is
    // an error (its status), never a silent change of server.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    m_reply = m_nam->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &SocketVerMaJ::verifierTaille);
    connect(m_reply, &QIODevice::readyRead, this, &SocketVerMaJ::lire);
    connect(m_reply, &QNetworkReply::finished, this, &SocketVerMaJ::fin);
    m_delai.start(m_delaiMax);
}

// An announced length above the bound ends the exchange before the body.
void SocketVerMaJ::verifierTaille()
{
    if (!m_reply)
        return;
    bool ok = false;
    const qint64 annonce = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (ok && annonce > TailleMaxDefaut)
        abandonner(CodeTropGrand);
}

// Reads as the bytes come, so that no more than the bound (and one network
// read beyond it) is ever held, whatever the server sends.
void SocketVerMaJ::lire()
{
    if (!m_reply)
        return;
    m_recu += m_reply->readAll();
    if (m_recu.size() > TailleMaxDefaut)
        abandonner(CodeTropGrand);
}

void SocketVerMaJ::abandonner(int code)
{
    if (!m_reply)
        return;
    m_raison = code;
    m_reply->abort(); // finished() follows at once and ends the exchange
}

void SocketVerMaJ::fin()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    m_delai.stop();
    reply->disconnect(this);
    reply->deleteLater();

    int code = m_raison;
    int status = 0;
    if (code == 0) {
        m_recu += reply->readAll();
        const QVariant statut = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        status = statut.isValid() ? statut.toInt() : 0;
        if (status != 0 && status != 200)
            code = status; // an error page is no version file
        else if (reply->error() != QNetworkReply::NoError)
            code = int(reply->error());
        else if (status == 0)
            code = int(QNetworkReply::ProtocolFailure);
        else if (m_recu.size() > TailleMaxDefaut)
            code = CodeTropGrand;
    }

    const QByteArray content = std::exchange(m_recu, QByteArray());
    m_enCours = false;
    if (code != 0)
        emit Error(code);
    else
        emit PageReceived(m_url.toString(), status, reply->rawHeaderPairs(), content);
}

void SocketVerMaJ::signalerPlusTard(int code)
{
    // As every outcome, after Get() has returned.
    QMetaObject::invokeMethod(
        this,
        [this, code] {
            m_enCours = false;
            emit Error(code);
        },
        Qt::QueuedConnection);
}
