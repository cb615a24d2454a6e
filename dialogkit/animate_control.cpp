/*
 * Plays an AviClip inside a frame. Open checks that every frame decodes and shows the first. Play
 * sets a range and starts a timer whose ticks call Step, which advances through ShowFrame. Frames
 * are decoded one after another into m_frame, so ShowFrame goes back to frame 0 when moving
 * backwards. paintEvent draws CurrentImage.
 */
#include "dialogkit/animate_control.h"

#include <QPainter>

namespace dlgkit {

AnimateControl::AnimateControl(bool center, bool transparent, bool autoPlay, QWidget* parent)
    : QFrame(parent), m_center(center), m_transparent(transparent), m_autoPlay(autoPlay)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AnimateControl::Step);
}

bool AnimateControl::Open(const QString& path)
{
    Close();
    AviClip clip;
    if (!clip.Load(path)) {
        return false;
    }
    // Every frame must decode: a clip damaged half-way is refused whole.
    QImage probe;
    for (int i = 0; i < clip.FrameCount(); ++i) {
        if (!clip.DecodeFrame(i, probe)) {
            return false;
        }
    }
    m_clip = std::move(clip);
    m_frame = QImage();
    if (!ShowFrame(0)) {
        Close();
        return false;
    }
    // Frame 0's top-left pixel becomes the key colour used by CurrentImage.
    m_keyColour = m_frame.pixel(0, 0);
    if (!m_center) {
        // Without centring, the control takes the clip's size plus the border on each side.
        resize(m_clip.Width() + 2 * frameWidth(), m_clip.Height() + 2 * frameWidth());
    }
    if (m_autoPlay) {
        Play(0, -1, -1);
    }
    update();
    return true;
}

bool AnimateControl::Play(int from, int to, int repeat)
{
    if (!m_clip.IsValid()) {
        return false;
    }
    const int last = m_clip.FrameCount() - 1;
    m_from = std::clamp(from, 0, last);
    // With 10 frames, Play(3, 1, 2) plays frames 3 to 3, and Play(-5, -1, -1) plays frames 0 to 9.
    m_to = to < 0 ? last : std::clamp(to, m_from, last);
    m_repeat = repeat;
    if (!ShowFrame(m_from)) {
        return false;
    }
    update();
    // A single frame with repeat 0 is only shown, without starting the timer.
    if (m_to > m_from || m_repeat != 0) {
        m_timer.start(m_clip.FrameIntervalMs());
    }
    return true;
}

void AnimateControl::Stop()
{
    m_timer.stop();
}

void AnimateControl::Close()
{
    m_timer.stop();
    m_clip = AviClip();
    m_frame = QImage();
    m_current = -1;
    update();
}

bool AnimateControl::ShowFrame(int index)
{
    // Each frame is decoded onto the picture its predecessors left, so reaching an earlier frame
    // means decoding again from frame 0.
    if (index == 0 || index < m_current) {
        m_frame = QImage();  // frame 0 is drawn on a cleared picture
        for (int i = 0; i <= index; ++i) {
            if (!m_clip.DecodeFrame(i, m_frame)) {
                return false;
            }
        }
    } else {
        for (int i = m_current + 1; i <= index; ++i) {
            if (!m_clip.DecodeFrame(i, m_frame)) {
                return false;
            }
        }
    }
    // m_current changes only when every decode succeeded.
    m_current = index;
    return true;
}

void AnimateControl::Step()
{
    int next = m_current + 1;
    // At the end of the range, a positive repeat counts down once per pass, and -1 never reaches
    // 0. With repeat 2 the range plays, wraps once, and stops after the second pass.
    if (next > m_to) {
        if (m_repeat > 0) {
            --m_repeat;
        }
        if (m_repeat == 0) {
            m_timer.stop();
            return;
        }
        next = m_from;
    }
    if (!ShowFrame(next)) {
        Close();
        return;
    }
    update();
}

QImage AnimateControl::CurrentImage() const
{
    if (m_frame.isNull()) {
        return {};
    }
    if (!m_transparent) {
        return m_frame.convertToFormat(QImage::Format_RGB32);
    }
    QImage image = m_frame.convertToFormat(QImage::Format_ARGB32);
    // Alpha is left out of the comparison. Pixels that match become 0, which is fully transparent.
    const QRgb key = m_keyColour & 0x00FFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0x00FFFFFFu) == key) {
                line[x] = 0;
            }
        }
    }
    return image;
}

void AnimateControl::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QImage image = CurrentImage();
    if (image.isNull()) {
        return;
    }
    QPainter painter(this);
    const QRect inside = contentsRect();
    QPoint at = inside.topLeft();
    if (m_center) {
        // A frame larger than the control gets a negative origin. The clip rectangle keeps drawing
        // inside the border.
        at = inside.center() - QPoint(image.width() / 2, image.height() / 2);
    }
    painter.setClipRect(inside);
    painter.drawImage(at, image);
}

}  // namespace dlgkit
