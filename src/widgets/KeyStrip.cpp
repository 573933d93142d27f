/*
 * Draws keyed marks against time. add appends key edges, setNow moves the right edge and
 * setUnitFrames sets the unit length in frames, and each of these asks for a repaint. paintEvent
 * pairs each down edge with the next up edge and draws that mark to scale, with an ideal bar
 * beneath it.
 */
#include "widgets/KeyStrip.h"

#include <QPainter>
#include <algorithm>

#include "morse/Timing.h"

namespace ditmora::keying {

namespace {

constexpr double kFramesPerSecond = morse::kSampleRateHz;
// Edges kept for drawing: far more than a strip shows, so a long sitting does
// not grow without end.
constexpr std::size_t kMaxEdges = 4000;

}  // namespace

KeyStrip::KeyStrip(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void KeyStrip::setUnitFrames(double frames)
{
    // A zero or negative unit is ignored and the previous one kept, since paintEvent divides by
    // it.
    if (frames > 0.0)
        unit_ = frames;
    update();
}

void KeyStrip::clear()
{
    edges_.clear();
    update();
}

void KeyStrip::add(const std::vector<KeyEdge>& edges)
{
    edges_.insert(edges_.end(), edges.begin(), edges.end());
    // Past 4000 edges the oldest are dropped down to 2000, so a trim happens once per 2000 edges.
    // An up edge left first has no down edge before it and is skipped when drawn.
    if (edges_.size() > kMaxEdges)
        edges_.erase(edges_.begin(), edges_.begin() + std::ptrdiff_t(edges_.size() - kMaxEdges / 2));
    update();
}

void KeyStrip::setNow(std::int64_t frame)
{
    now_ = frame;
    update();
}

QSize KeyStrip::sizeHint() const
{
    return {600, 64};
}

QSize KeyStrip::minimumSizeHint() const
{
    return {200, 48};
}

void KeyStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double w = width();
    const double h = height();
    const double span = kSpanSeconds * kFramesPerSecond;
    const double left = static_cast<double>(now_) - span;
    // The frame six seconds before now_ maps to x 0, and now_ maps to the right edge.
    auto x = [&](double frame) { return (frame - left) / span * w; };

    // A tick per unit of the set speed, in the quiet colour.
    QColor tick = palette().color(QPalette::Text);
    tick.setAlphaF(0.15);
    p.setPen(tick);
    // Ticks are drawn only when they fall at least 3 pixels apart.
    if (unit_ * w / span >= 3.0) {
        for (double f = std::floor(left / unit_) * unit_; f <= now_; f += unit_)
            p.drawLine(QPointF(x(f), h * 0.45), QPointF(x(f), h * 0.55));
    }

    const QColor keyed = palette().color(QPalette::Text);
    QColor ideal = palette().color(QPalette::Highlight);
    const double markTop = h * 0.12;
    const double markHeight = h * 0.36;
    const double idealTop = h * 0.62;
    const double idealHeight = h * 0.18;
    std::optional<std::int64_t> downAt;
    auto drawMark = [&](std::int64_t from, std::int64_t to, bool open) {
        if (to < left)
            return;
        p.fillRect(QRectF(x(double(from)), markTop, std::max(1.0, x(double(to)) - x(double(from))), markHeight), keyed);
        if (open)
            return;
        const double units = (to - from) / unit_;
        // A 2.5-unit mark gets a 3-unit bar, and a 1.8-unit mark gets a 1-unit bar.
        const double idealLength = (units < 2.0 ? 1.0 : 3.0) * unit_;
        p.fillRect(QRectF(x(double(from)), idealTop, std::max(1.0, idealLength / span * w), idealHeight), ideal);
    };
    for (const KeyEdge& e : edges_) {
        if (e.down) {
            downAt = e.frame;
        } else if (downAt) {
            drawMark(*downAt, e.frame, false);
            downAt.reset();
        }
    }
    if (downAt)
        drawMark(*downAt, std::max(now_, *downAt), true);
}

}  // namespace ditmora::keying
