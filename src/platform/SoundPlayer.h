#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

class QSoundEffect;

namespace platform {

class Sound;

// The one player of the program's sounds, on QSoundEffect.
//
// - Where no audio output exists (or sound is turned off with setSilent), a
//   play does nothing audible and is over at once.
// - A sound that is still playing gets a copy played over it (a few voices per
//   sound at most; past that, the oldest voice starts again).
// - Waiting for the end never blocks: WaitEnd is a coroutine that polls on a
//   timer, and it is bounded by the sound's length plus a margin, so a sound
//   that never reports its end cannot hold anything up.
class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    static SoundPlayer &instance();

    // Sound turned off whatever the devices (tests); on by default.
    void setSilent(bool silent);
    // An audio output exists and sound is not turned off.
    bool audible();

    // Starts `sound` and returns the ticket of this play (never 0).
    quint64 Play(const Sound &sound);
    bool isPlaying(const Sound &sound) const;
    bool isPlaying(quint64 ticket) const;
    // Ends once the play of that ticket has stopped (or its bound has passed).
    QCoro::Task<> WaitEnd(quint64 ticket);

    static constexpr int MaxVoicesPerSound = 4;
    static constexpr qint64 MarginMs = 500;
    // The longest wait for a sound whose length the file does not tell.
    static constexpr qint64 UnknownLengthMs = 10000;

Q_SIGNALS:
    // Each accepted play, audible or not: the sound's file and whether it
    // plays over a copy of itself.
    void started(const QString &path, bool overlapping);

private:
    SoundPlayer();
    struct Voice {
        QString path;
        QSoundEffect *effect = nullptr; // null when silent
        quint64 ticket = 0;
        qint64 endsBy = 0; // clock ms after which the play counts as over
    };
    bool voiceActive(const Voice &voice) const;

    QList<Voice> m_voices;
    quint64 m_nextTicket = 1;
    bool m_silent = false;
    int m_hasOutput = -1; // unknown until first asked
};

} // namespace platform
