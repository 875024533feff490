#include "ui/shell/TSphereView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tb {

namespace {
// Multiples of 12 and 6, so the grid lines every 30 degrees fall on whole texels.
constexpr int kTextureWidth = 576;
constexpr int kTextureHeight = 288;
constexpr int kGridStep = kTextureWidth / 12;
constexpr double kPi = std::numbers::pi;

// Light from the upper left, a little in front of the viewer; a floor of ambient light keeps the
// dark side readable against the grey.
constexpr double kLightX = -0.45, kLightY = 0.55, kLightZ = 0.70;
constexpr float kAmbient = 0.28f;

QRgb scaled(QRgb c, float f) {
    const auto ch = [f](int v) { return std::clamp(int(v * f + 0.5f), 0, 255); };
    return qRgba(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)), ch(qAlpha(c)));
}
}  // namespace

TSphereView::TSphereView(QWidget* parent, int diameter, double tiltDegrees)
    : QWidget(parent), m_diameter(std::max(diameter, 8)), m_tilt(tiltDegrees), m_background(Qt::lightGray) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    buildTexture();
    buildPixels();
    m_frame = QImage(m_diameter, m_diameter, QImage::Format_ARGB32_Premultiplied);

    m_delayTimer.setSingleShot(true);
    connect(&m_delayTimer, &QTimer::timeout, this, [this] {
        m_startAngle = m_angle;
        m_clock.start();
        m_frameTimer.start();
    });
    m_frameTimer.setInterval(kFrameMs);
    connect(&m_frameTimer, &QTimer::timeout, this, &TSphereView::onFrame);
}

QSize TSphereView::sizeHint() const { return {m_diameter + 2 * kMargin, m_diameter + 2 * kMargin}; }
QSize TSphereView::minimumSizeHint() const { return sizeHint(); }

void TSphereView::setAngle(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    m_angle = a;
    update();
}

void TSphereView::start(int delayMs) {
    m_frameTimer.stop();
    m_delayTimer.start(std::max(delayMs, 0));
}

void TSphereView::stop() {
    m_delayTimer.stop();
    m_frameTimer.stop();
}

void TSphereView::onFrame() {
    // The angle follows the clock rather than counting frames, so a slow machine turns at the same pace.
    setAngle(m_startAngle + double(m_clock.elapsed() % kTurnMs) * 360.0 / kTurnMs);
}

// A globe-like pattern in equirectangular form: a checkered sea, land masses traced by a few waves of
// longitude and latitude (coloured by climate band, so no two quarters of the globe look alike), white
// polar caps, and grid lines every 30 degrees.
void TSphereView::buildTexture() {
    static const QRgb landBands[] = {qRgb(120, 150, 90), qRgb(70, 160, 70), qRgb(210, 180, 90),
                                     qRgb(50, 140, 60),  qRgb(210, 180, 90), qRgb(70, 160, 70),
                                     qRgb(120, 150, 90)};
    constexpr int bandCount = int(std::size(landBands));
    constexpr int cellsAround = 16;
    m_texture = QImage(kTextureWidth, kTextureHeight, QImage::Format_RGB32);
    for (int y = 0; y < kTextureHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_texture.scanLine(y));
        const double lat = (0.5 - (y + 0.5) / kTextureHeight) * kPi;
        const int band = std::min(y * bandCount / kTextureHeight, bandCount - 1);
        const int cellRow = y * 8 / kTextureHeight;
        const bool parallel = y % kGridStep < 2 && y > 1;
        const bool polar = std::abs(lat) > kPi * 0.40;
        for (int x = 0; x < kTextureWidth; ++x) {
            const double lon = (x + 0.5) / kTextureWidth * 2 * kPi;
            const int cellColumn = x * cellsAround / kTextureWidth;
            const double land = std::sin(lon + 0.6) * std::cos(2 * lat) + 0.6 * std::sin(3 * lon - 2 * lat + 0.5) +
                                0.35 * std::cos(5 * lon + 4 * lat);
            QRgb c;
            if (polar)
                c = qRgb(240, 244, 250);
            else if (land > 0.45)
                c = landBands[band];
            else
                c = (cellRow + cellColumn) % 2 == 0 ? qRgb(40, 100, 190) : qRgb(55, 125, 215);
            const bool meridian = x % kGridStep < 2;
            if (meridian || parallel) c = scaled(c, 0.7f);
            line[x] = c;
        }
    }
}

// For each pixel of the disc: the point of the sphere in front of it (view axes: x right, y up, z towards
// the viewer), undone from the tilt to get the sphere's own axes, whose latitude is fixed and whose
// longitude only shifts as the sphere turns about its vertical axis.
void TSphereView::buildPixels() {
    m_pixels.clear();
    const double r = m_diameter / 2.0;
    const double t = -m_tilt * kPi / 180.0;
    const double ct = std::cos(t), st = std::sin(t);
    const double lightLength = std::sqrt(kLightX * kLightX + kLightY * kLightY + kLightZ * kLightZ);
    m_pixels.reserve(int(kPi * r * r) + 4 * m_diameter);
    for (int py = 0; py < m_diameter; ++py) {
        for (int px = 0; px < m_diameter; ++px) {
            const double vx = (px + 0.5 - r) / r;
            const double vy = (r - (py + 0.5)) / r;
            const double d2 = vx * vx + vy * vy;
            const double dist = std::sqrt(d2) * r;
            const float coverage = float(std::clamp(r - dist + 0.5, 0.0, 1.0));
            if (coverage <= 0.0f) continue;
            const double vz = std::sqrt(std::max(0.0, 1.0 - std::min(d2, 1.0)));

            // Lambert light, taken in view axes: the light stays put while the globe turns under it.
            const double lambert = std::max(0.0, (vx * kLightX + vy * kLightY + vz * kLightZ) / lightLength);
            const float shade = kAmbient + (1.0f - kAmbient) * float(lambert);

            // Undo the tilt about the viewing axis.
            const double bx = vx * ct - vy * st;
            const double by = vx * st + vy * ct;
            const double bz = vz;
            const double latitude = std::asin(std::clamp(by, -1.0, 1.0));      // -pi/2 .. pi/2
            const double longitude = std::atan2(bx, bz);                        // -pi .. pi

            Pixel p;
            p.offset = py * m_diameter + px;
            p.row = std::clamp(int((0.5 - latitude / kPi) * kTextureHeight), 0, kTextureHeight - 1);
            p.column = float((longitude + kPi) / (2 * kPi) * kTextureWidth);
            p.shade = shade;
            p.coverage = coverage;
            m_pixels.append(p);
        }
    }
}

QImage TSphereView::renderFrame(double angleDegrees) {
    m_frame.fill(Qt::transparent);
    auto* out = reinterpret_cast<QRgb*>(m_frame.bits());
    // Turning the sphere by the angle moves every point of its surface along its parallel: a shift of
    // the longitude, the same for every pixel.
    const float shift = float(std::fmod(angleDegrees, 360.0) / 360.0 * kTextureWidth);
    for (const Pixel& p : std::as_const(m_pixels)) {
        int column = int(p.column - shift);
        column %= kTextureWidth;
        if (column < 0) column += kTextureWidth;
        const QRgb texel = reinterpret_cast<const QRgb*>(m_texture.constScanLine(p.row))[column];
        // Premultiplied: the rim's partial coverage scales colour and alpha alike.
        const float f = p.shade * p.coverage;
        const auto ch = [f](int v) { return std::min(int(v * f + 0.5f), 255); };
        out[p.offset] = qRgba(ch(qRed(texel)), ch(qGreen(texel)), ch(qBlue(texel)), int(p.coverage * 255 + 0.5f));
    }
    return m_frame;
}

void TSphereView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    const QImage frame = renderFrame(m_angle);
    painter.drawImage(QPoint((width() - m_diameter) / 2, (height() - m_diameter) / 2), frame);
}

}  // namespace tb
