// The turning globe of the About window: a coloured, shaded sphere that spins slowly on a light grey ground.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QVector>
#include <QWidget>

namespace tb {

// Draws a textured sphere, tilted about the viewing axis, turned about its own (tilted) vertical axis by
// `angle()` degrees. Every frame is rendered with QPainter from a QImage built pixel by pixel: the parts
// that do not change with the angle (the sphere point, its latitude, its longitude before turning and its
// light) are worked out once per size, so a frame costs one texture lookup per pixel.
class TSphereView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultDiameter = 400;
    static constexpr double kDefaultTilt = 20.0;
    // One full turn, in milliseconds, and the time between frames (about 30 a second).
    static constexpr int kTurnMs = 3000;
    static constexpr int kFrameMs = 33;
    // Grey kept around the disc, so that its rim is never cut by the window's edges.
    static constexpr int kMargin = 12;

    explicit TSphereView(QWidget* parent = nullptr, int diameter = kDefaultDiameter, double tiltDegrees = kDefaultTilt);

    int diameter() const { return m_diameter; }
    double tilt() const { return m_tilt; }
    // Degrees turned about the vertical axis, 0 up to (not including) 360.
    double angle() const { return m_angle; }
    void setAngle(double degrees);
    QColor background() const { return m_background; }

    // Starts turning after `delayMs` from the current angle, without end; stop() freezes it where it is.
    void start(int delayMs);
    void stop();
    bool isTurning() const { return m_frameTimer.isActive(); }

    // One frame of the sphere alone (diameter × diameter, transparent outside the disc).
    QImage renderFrame(double angleDegrees);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What a pixel inside the disc keeps from one frame to the next.
    struct Pixel {
        int offset;       // index in the frame's pixels
        int row;          // texture row (latitude)
        float column;     // texture column (longitude) at angle 0
        float shade;      // Lambert light with a floor of ambient light
        float coverage;   // 1 inside, less on the rim (smooth edge)
    };

    void buildPixels();
    void buildTexture();
    void onFrame();

    const int m_diameter;
    const double m_tilt;
    double m_angle = 0.0;
    double m_startAngle = 0.0;
    QColor m_background;
    QImage m_texture;
    QImage m_frame;
    QVector<Pixel> m_pixels;
    QTimer m_delayTimer;
    QTimer m_frameTimer;
    QElapsedTimer m_clock;
};

}  // namespace tb
