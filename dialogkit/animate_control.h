// The preview player: plays an AVI clip (avi_clip.h) in a loop. A clip that
// is missing or cannot be read leaves the control empty, without a message.
//
// Styles (as the template gives them): centred draws the frame in the middle
// of the control, otherwise the control takes the frame's size; transparent
// draws the pixels that have the colour of the first frame's top-left pixel
// in the window's background; auto-play starts the clip as soon as it is
// opened, repeating it until it is stopped.
#pragma once

#include "dialogkit/avi_clip.h"

#include <QFrame>
#include <QImage>
#include <QTimer>

namespace dlgkit {

class AnimateControl : public QFrame {
    Q_OBJECT
public:
    AnimateControl(bool center, bool transparent, bool autoPlay, QWidget* parent = nullptr);

    // Opens a clip file (relative paths against the current directory) and
    // shows its first frame; with auto-play it plays at once. Closes the
    // clip before. False, with the control empty, when it cannot be read.
    bool Open(const QString& path);
    // Plays frames `from` to `to` (-1: the last) `repeat` times (-1: endlessly).
    bool Play(int from = 0, int to = -1, int repeat = -1);
    void Stop();   // keeps the current frame on screen
    void Close();  // stops and empties the control
    [[nodiscard]] bool IsPlaying() const { return m_timer.isActive(); }
    [[nodiscard]] bool IsOpen() const { return m_clip.IsValid(); }
    [[nodiscard]] int CurrentFrame() const { return m_current; }
    [[nodiscard]] int FrameCount() const { return m_clip.FrameCount(); }
    // The picture as painted (transparency applied); null when empty.
    [[nodiscard]] QImage CurrentImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Step();
    bool ShowFrame(int index);

    AviClip m_clip;
    QImage m_frame;  // decoder buffer: the last decoded frame
    QRgb m_keyColour = 0;
    int m_current = -1;
    int m_from = 0;
    int m_to = 0;
    int m_repeat = -1;
    QTimer m_timer;
    bool m_center;
    bool m_transparent;
    bool m_autoPlay;
};

}  // namespace dlgkit
