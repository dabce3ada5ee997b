#pragma once
// The sound player: one open sound at a time, played in the background.

#include <QString>

struct Mix_Chunk;

namespace platform {

class TMediaPlayer {
public:
    TMediaPlayer() = default;
    ~TMediaPlayer();
    TMediaPlayer(const TMediaPlayer&) = delete;
    TMediaPlayer& operator=(const TMediaPlayer&) = delete;

    // Only stores the name.
    void setFileName(const QString& path) { fileName_ = path; }
    const QString& FileName() const { return fileName_; }

    // Closes an open sound, then loads FileName (a path with backslashes,
    // resolved in the working directory) and waits until it is loaded.
    // Throws EMCIDeviceError with the back end's text when the file is
    // missing or is no playable sound; no sound is then open.
    void Open();
    // Starts the open sound from the start without waiting for its end.
    // Throws EMCIDeviceError "No MCI device open" with none open; a failure
    // to start is not reported.
    void Play();
    // Stops and frees the open sound; nothing happens with none open.
    void Close();

    bool isOpen() const { return chunk_ != nullptr; }
    bool isPlaying() const;

private:
    bool ownsChannel() const;

    QString fileName_;
    Mix_Chunk* chunk_ = nullptr;
    int channel_ = -1;
};

} // namespace platform
