/*
 * Turns SIGTERM into a Qt signal on the GUI thread through a socket pair held at file scope. The
 * handler writes one byte to one end, the notifier made by the constructor watches the other, and
 * drain() empties it and emits quitRequested() once per batch. The destructor undoes the
 * constructor's steps.
 */
#include "app/SigTermWatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] written by the handler, [1] read on the event loop.
int g_fds[2] = {-1, -1};
struct sigaction g_ancienne;

extern "C" void surSigTerm(int)
{
    // errno is saved and put back because write may change it under the code the signal
    // interrupted.
    const int e = errno;
    const char c = 't';
    // Non-blocking: a full pipe already holds a pending request.
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &c, 1);
    errno = e;
}

} // namespace

SigTermWatcher::SigTermWatcher(QObject *parent) : QObject(parent)
{
    // An open pair means another watcher is live, so this one stays inactive.
    if (g_fds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0) {
        g_fds[0] = g_fds[1] = -1;
        return;
    }
    struct sigaction sa = {};
    sa.sa_handler = surSigTerm;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes system calls that the signal interrupts resume rather than fail.
    sa.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &sa, &g_ancienne) != 0) {
        ::close(g_fds[0]);
        ::close(g_fds[1]);
        g_fds[0] = g_fds[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SigTermWatcher::drain);
    m_active = true;
}

SigTermWatcher::~SigTermWatcher()
{
    if (!m_active)
        return;
    ::sigaction(SIGTERM, &g_ancienne, nullptr);
    delete m_notifier;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
}

void SigTermWatcher::drain()
{
    char tampon[64];
    bool lu = false;
    // Reads until the non-blocking end is empty and read fails, so ten pending bytes still give
    // one emit.
    while (::read(g_fds[1], tampon, sizeof tampon) > 0)
        lu = true;
    if (lu)
        Q_EMIT quitRequested();
}
