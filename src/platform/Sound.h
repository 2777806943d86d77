#pragma once

#include <QString>

#include <memory>

class QSoundEffect;

namespace platform {

// A playable sound file. Only a regular, readable WAV file of sane size loads:
// a FIFO, a folder or a huge file under a sound's name never blocks or floods
// memory.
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

    // Starts playing and returns at once; silent where no audio device exists.
    void Play();

private:
    explicit Sound(QString path) : m_path(std::move(path)) {}
    QString m_path;
    double m_volume = 1.0;
    QSoundEffect *m_effect = nullptr;
};

} // namespace platform
