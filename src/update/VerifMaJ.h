#pragma once

// The update check as the main window holds it: the HTTPS client
// (SocketVerMaJ), the timer that evaluates its answer once the interface is
// free (TimerVerMaJ) and their handlers. The main window owns one, keeps the
// handler names and delegates; the start-up's daily check and the menu
// command both call Get().
//
//   idle       TexteVerMaJ empty, TimerVerMaJ off with a period of 1 ms
//   requested  the GET runs
//   waiting    an answer sits in TexteVerMaJ, TimerVerMaJ armed once
//   postponed  the interface was busy: TimerVerMaJ tries again every 1000 ms
//   evaluating DrapMenu False, at most one dialog, then idle again

#include "core/AdressesWeb.h"
#include "update/SocketVerMaJ.h"
#include "update/VrfVerMaJ.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class VerifMaJ : public QObject
{
    Q_OBJECT

public:
    explicit VerifMaJ(QObject *parent = nullptr);

    // The version file's address; AdressesWeb::FichierVersion unless set.
    void SetUrl(const QUrl &url) { m_url = url; }
    QUrl Url() const { return m_url; }
    // The program's short version; the application's version unless set.
    void SetShortVersion(const QString &version) { m_version = version; }
    QString ShortVersion() const;
    // Who opens the pages the user chooses; the system's unless set (null
    // gives the system's back). Not owned.
    void SetVue(VueVerMaJ *vue) { m_vue = vue; }

    SocketVerMaJ *Socket() const { return m_socket; }
    QTimer *Timer() const { return m_timer; }

    // One request for the version file; returns at once. The answer is
    // evaluated when it has come and the interface is free. A request made
    // while one is under way is answered by that one, unless that one is
    // quiet (AlertVerAjour False): then a new request follows its
    // evaluation, so that the asked check reports its outcome.
    void Get();

    // The handlers of the client's two events and of the timer.
    void SocketVerMaJ_PageReceived(const QString &url, int status,
                                   const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &content);
    void SocketVerMaJ_Error(int code);
    void TimerVerMaJ_Action();

private:
    void armer();

    SocketVerMaJ *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    VueVerMaJ *m_vue = nullptr;
    QUrl m_url{AdressesWeb::FichierVersion.toString()};
    QString m_version;
    bool m_relancer = false;
};
