#pragma once

#include <QString>

#include <memory>

namespace platform {

// A playable sound file. Only a regular, readable WAV file of sane size loads:
// a FIFO, a folder or a huge file under a sound's name never blocks or floods
// memory. Playing goes through the one SoundPlayer.
class Sound
{
public:
    ~Sound();

    // Null, with *error set, when the file is not a usable sound.
    static std::unique_ptr<Sound> Load(const QString &path, QString *error = nullptr);

    static constexpr qint64 MaxBytes = 16 * 1024 * 1024;

    QString path() const { return m_path; }
    double volume() const { return m_volume; }
    void setVolume(double volume);
    // The playing time read from the file's header (0 when it cannot be told).
    qint64 durationMs() const { return m_durationMs; }

    // Starts playing and returns at once; a sound already playing gets a copy
    // played over it. Silent where no audio device exists.
    void Play();
    // Whether this sound (or a copy of it) is playing now.
    bool isPlaying() const;

private:
    Sound(QString path, qint64 durationMs) : m_path(std::move(path)), m_durationMs(durationMs) {}
    QString m_path;
    double m_volume = 1.0;
    qint64 m_durationMs = 0;
};

} // namespace platform
