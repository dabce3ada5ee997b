// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound player: one open sound at a time, played in the background.

#include <QString>

#include <memory>

namespace platform {

class Sound;

// Readies the sound output in the background, so that the first sound waits
// for nothing: the desktop's sound thread, which loads SDL and opens the
// device (soundoutput.h); the page's audio context in the browser, which
// starts to sound with the player's first click or key. Nothing happens once
// it is ready. Cannot fail: a sound that finds no output says so at its open.
void startSoundOutput();

class TMediaPlayer {
public:
    TMediaPlayer();
    ~TMediaPlayer();
    TMediaPlayer(const TMediaPlayer&) = delete;
    TMediaPlayer& operator=(const TMediaPlayer&) = delete;

    // Only stores the name.
    void setFileName(const QString& path) { fileName_ = path; }
    const QString& FileName() const { return fileName_; }

    // Closes an open sound, then loads FileName (a path with backslashes,
    // resolved in the working directory) and waits until it is loaded, never
    // for the sound device. A WAV in another format than the device's is
    // converted here, once. Without SDL the sound opens and plays in silence.
    // Throws EMCIDeviceError when no sound is then open: "Couldn't open
    // <path>" when the file is missing, is no regular file, or its header
    // is out of the limits of waveheader.h; the back end's text (or
    // "Unknown error code") when it cannot decode the file or no device has
    // opened, not even SDL's silent one.
    void Open();
    // Starts the open sound from the start without waiting for its end, or
    // for the device to open.
    // Throws EMCIDeviceError "No MCI device open" with none open.
    void Play();
    // Stops and frees the open sound; nothing happens with none open.
    void Close();

    bool isOpen() const { return sound_ != nullptr; }
    bool isPlaying() const;

private:
    QString fileName_;
    std::unique_ptr<Sound> sound_;
};

} // namespace platform
