/*
 * Plays sounds through one player, created on first use, that keeps a list of voices; each voice
 * is a QSoundEffect tied to one file path, the ticket of its latest play and a deadline on the
 * clock. Play picks a voice, stamps it and restarts it. isPlaying and WaitEnd then ask
 * voiceActive, which stops counting a voice once its deadline passes, even if the effect never
 * reports an end. When nothing is audible, no voice is made, so the returned ticket matches no
 * voice and reads as over at once.
 */
#include "platform/SoundPlayer.h"

#include "platform/Sound.h"
#include "platform/TickClock.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroTimer>

#include <chrono>

namespace platform {

SoundPlayer &SoundPlayer::instance()
{
    static SoundPlayer *player = new SoundPlayer; // lives for the whole run
    return *player;
}

SoundPlayer::SoundPlayer() = default;

void SoundPlayer::setSilent(bool silent)
{
    m_silent = silent;
}

bool SoundPlayer::audible()
{
    if (m_silent)
        return false;
    // The output list is queried once and cached, so an output that appears later is not noticed.
    if (m_hasOutput < 0)
        m_hasOutput = QMediaDevices::audioOutputs().isEmpty() ? 0 : 1;
    return m_hasOutput == 1;
}

bool SoundPlayer::voiceActive(const Voice &voice) const
{
    // The deadline is tested first, so an effect stuck playing or loading still ends.
    if (ClockMs() >= voice.endsBy)
        return false;
    if (!voice.effect)
        return false;
    if (voice.effect->status() == QSoundEffect::Error)
        return false;
    // Still loading counts as playing: the play starts once the file is in.
    return voice.effect->isPlaying() || voice.effect->status() == QSoundEffect::Loading;
}

quint64 SoundPlayer::Play(const Sound &sound)
{
    const QString path = sound.path();
    // For example, a file whose header gives no length is waited on for at most 10000 + 500 ms.
    const qint64 length = sound.durationMs() > 0 ? sound.durationMs() : UnknownLengthMs;
    const quint64 ticket = m_nextTicket++;
    bool overlapping = false;
    for (const Voice &v : m_voices)
        if (v.path == path && voiceActive(v))
            overlapping = true;

    if (!audible()) {
        Q_EMIT started(path, overlapping);
        return ticket;
    }

    // A free voice of this sound, else a new copy, else the oldest one again.
    Voice *voice = nullptr;
    int count = 0;
    for (Voice &v : m_voices) {
        if (v.path != path)
            continue;
        ++count;
        if (!voice && !voiceActive(v))
            voice = &v;
    }
    // When all 4 copies are busy, the oldest one is taken; its old ticket is replaced, so a
    // WaitEnd on that ticket ends.
    if (!voice && count >= MaxVoicesPerSound) {
        for (Voice &v : m_voices)
            if (v.path == path) {
                voice = &v; // the oldest: voices are kept in order of creation
                break;
            }
    }
    if (!voice) {
        Voice fresh;
        fresh.path = path;
        fresh.effect = new QSoundEffect(this);
        fresh.effect->setSource(QUrl::fromLocalFile(path));
        m_voices.append(fresh);
        // The pointer is taken after the append, because appending can move the list's elements.
        voice = &m_voices.last();
    }
    voice->ticket = ticket;
    voice->endsBy = ClockMs() + length + MarginMs;
    // Stopping first makes a reused voice start again from the beginning.
    voice->effect->stop();
    voice->effect->setVolume(sound.volume());
    voice->effect->play();
    Q_EMIT started(path, overlapping);
    return ticket;
}

bool SoundPlayer::isPlaying(const Sound &sound) const
{
    for (const Voice &v : m_voices)
        if (v.path == sound.path() && voiceActive(v))
            return true;
    return false;
}

bool SoundPlayer::isPlaying(quint64 ticket) const
{
    for (const Voice &v : m_voices)
        if (v.ticket == ticket)
            return voiceActive(v);
    return false;
}

QCoro::Task<> SoundPlayer::WaitEnd(quint64 ticket)
{
    using namespace std::chrono_literals;
    // Polls every 20 ms, and returns at once for a ticket that has no voice.
    while (isPlaying(ticket))
        co_await QCoro::sleepFor(20ms);
}

} // namespace platform
