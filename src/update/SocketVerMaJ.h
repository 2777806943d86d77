#pragma once

// The update check's HTTPS client: one GET of the version file at a time,
// over TLS 1.2 or later with the server's certificate verified, bounded in
// time and in size. Its outcome comes later as one of two signals:
// PageReceived for an answer with the HTTP status 200, Error for anything
// else.

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

class SocketVerMaJ : public QObject
{
    Q_OBJECT

public:
    // The codes of Error. A failure of the transport gives the network
    // layer's own code (QNetworkReply::NetworkError: 1 connection refused,
    // 3 host not found, 6 TLS handshake or certificate refused …); an answer
    // whose HTTP status is not 200 gives that status (404, 500 …); these two
    // are the client's own limits.
    enum : int {
        CodeDelai = QNetworkReply::TimeoutError, // no whole answer within the time bound
        CodeTropGrand = 1001,                    // the answer is larger than the size bound
        CodePasHttps = QNetworkReply::ProtocolUnknownError, // the address is not https://
    };
    static constexpr int DelaiMaxDefaut = 30000;          // ms
    static constexpr qint64 TailleMaxDefaut = 1024 * 1024; // bytes

    explicit SocketVerMaJ(QObject *parent = nullptr);
    ~SocketVerMaJ() override;

    // The certificates the server's chain must lead to; empty (the default)
    // trusts the system's authorities.
    void SetCaCertificates(const QList<QSslCertificate> &certificates);
    QList<QSslCertificate> CaCertificates() const { return m_ca; }
    // The bound on the whole exchange, from the request to the last byte.
    void SetDelaiMax(int ms);
    int DelaiMax() const { return m_delaiMax; }

    // Starts one GET of `url` and returns at once. While a GET is under way a
    // further one is not started: the answer under way is the outcome.
    void Get(const QUrl &url);
    // A GET is under way: its outcome has not been signalled yet.
    bool EnCours() const { return m_enCours; }

signals:
    // The requested address (not a redirection's), the status (200), the
    // answer's headers and its bytes as received.
    void PageReceived(const QString &url, int status, const QList<QPair<QByteArray, QByteArray>> &headers,
                      const QByteArray &content);
    void Error(int code);

private:
    void lire();
    void verifierTaille();
    void fin();
    void abandonner(int code);
    void signalerPlusTard(int code);

    QNetworkAccessManager *m_nam = nullptr;
    QNetworkReply *m_reply = nullptr;
    QTimer m_delai;
    QList<QSslCertificate> m_ca;
    int m_delaiMax = DelaiMaxDefaut;
    QUrl m_url;
    QByteArray m_recu;
    int m_raison = 0; // why the client itself cut the exchange short (0: it did not)
    bool m_enCours = false;
};
