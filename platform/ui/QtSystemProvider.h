#pragma once

#include "SystemSeam.h"

namespace platform::ui {

// The desktop through Qt: the cursor, Qt Multimedia for WAV files and tones, QDesktopServices.
class QtSystemProvider final : public SystemProvider
{
public:
    void mouse(const QPoint &screenPixels, bool move, int button) override;
    void playWave(const QString &path) override;
    void beep(int frequencyHz, int milliseconds) override;
    void messageBeep(int type) override;
    bool openExternally(const QUrl &target) override;
};

} // namespace platform::ui
