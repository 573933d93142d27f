#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "keying/KeySource.h"

namespace ditmora::keying {

// A live strip of what was keyed, the newest at the right: every mark drawn to
// scale, with the ideal dit or dah at the set speed beneath it (from the same
// rising edge), and a tick every unit. A mark shorter than two units is taken
// as a dit, so a dah that came out short shows as a dah bar that overhangs it.
class KeyStrip : public QWidget {
    Q_OBJECT
public:
    explicit KeyStrip(QWidget* parent = nullptr);

    void setUnitFrames(double frames);
    void clear();
    void add(const std::vector<KeyEdge>& edges);
    // The present frame: the strip scrolls with it.
    void setNow(std::int64_t frame);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Seconds of keying shown at once.
    static constexpr double kSpanSeconds = 6.0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double unit_ = 1323.0;
    std::vector<KeyEdge> edges_;
    std::int64_t now_ = 0;
};

}  // namespace ditmora::keying
