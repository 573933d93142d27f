#include "widgets/WindowPlacement.h"

#include "settings/WindowSize.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVariant>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace ditmora::app {

namespace {

// Enough of the window's top edge to grab its title bar and drag it back.
constexpr std::int64_t kVisibleMargin = 48;
// A window manager's frame is a few pixels of border and a title bar; a wider
// "frame" is a window system still settling, and is not trusted.
constexpr int kLargestFrameEdge = 200;
// The frame assumed for a window not framed yet: a title bar and thin borders,
// as most window managers draw them.
constexpr QMargins kTypicalFrame{4, 30, 4, 4};
// Where a window keeps the size it asked for and the size the screen forced.
constexpr const char* kAskedProperty = "ditmoraAskedSize";
constexpr const char* kForcedProperty = "ditmoraForcedSize";

// The largest size kept for a window that a screen made smaller: no screen is
// wider, and a larger stored value is a broken or hostile file, not a choice.
constexpr int kLargestKeptEdge = 16384;

// Remembers whether the screen, not the user, decided the window's size.
void noteFit(QWidget& window, const QSize& asked, const FittedSize& fitted)
{
    const bool keep = fitted.forced && asked.width() <= kLargestKeptEdge && asked.height() <= kLargestKeptEdge;
    window.setProperty(kAskedProperty, keep ? QVariant(asked) : QVariant());
    window.setProperty(kForcedProperty, keep ? QVariant(fitted.size) : QVariant());
}

// A rectangle in 64-bit: stored values are any int, and their sums with sizes
// and frames must not overflow.
struct Box {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t w = 0;
    std::int64_t h = 0;

    static Box of(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
    std::int64_t right() const { return x + w; }
    std::int64_t bottom() const { return y + h; }
};

std::int64_t overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1)
{
    return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

// The screen the window lands on: the one with most of it, among those that
// hold enough of it to grab.
std::optional<Box> landingScreen(const Box& outer, const QList<QRect>& screens)
{
    std::optional<Box> best;
    std::int64_t bestArea = 0;
    for (const QRect& rect : screens) {
        const Box screen = Box::of(rect);
        const std::int64_t width = overlap(outer.x, outer.right(), screen.x, screen.right());
        const std::int64_t height = overlap(outer.y, outer.bottom(), screen.y, screen.bottom());
        if (width >= kVisibleMargin && height >= kVisibleMargin && width * height > bestArea) {
            best = screen;
            bestArea = width * height;
        }
    }
    return best;
}

// Shrinks one dimension of the frame to the area's and, when it had to, moves it
// back inside the area.
void fitSpan(std::int64_t& start, std::int64_t& length, std::int64_t areaStart, std::int64_t areaLength)
{
    if (length <= areaLength)
        return;
    length = std::max<std::int64_t>(1, areaLength);
    start = areaStart;
}

QRect primaryArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), settings::kMainWindowDesignSizePx);
}

// Moves the window's laid-out content into a scroll area filling the window.
// A window that scrolls already is left as it is.
void scrollContent(QWidget& window)
{
    QLayout* layout = window.layout();
    if (layout == nullptr || window.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("FittedContent"));
    // Takes the layout from the window, with the widgets it holds.
    content->setLayout(layout);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("FittedScroll"));
    scroll->setAccessibleName(window.accessibleName().isEmpty() ? window.windowTitle() : window.accessibleName());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

}  // namespace

QRect centredIn(const QRect& area, const QSize& size)
{
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

QRect resolvePlacement(const WindowPlacement& stored, const QList<QRect>& screens, const QRect& primary,
                       const QMargins& frame)
{
    std::int64_t width = stored.width;
    std::int64_t height = stored.height;
    if (width < kSmallestUsable.width() || height < kSmallestUsable.height()) {
        width = settings::kMainWindowDesignSizePx.width();
        height = settings::kMainWindowDesignSizePx.height();
    }
    const std::int64_t frameWidth = frame.left() + frame.right();
    const std::int64_t frameHeight = frame.top() + frame.bottom();
    Box outer{std::int64_t(stored.left) - frame.left(), std::int64_t(stored.top) - frame.top(), width + frameWidth,
              height + frameHeight};

    std::optional<Box> area = landingScreen(outer, screens);
    const bool keepPlace = area.has_value();
    if (!keepPlace)
        area = Box::of(primary);
    fitSpan(outer.x, outer.w, area->x, area->w);
    fitSpan(outer.y, outer.h, area->y, area->h);
    if (keepPlace) {
        // The title bar comes down onto the screen, and enough of it stays
        // beside the screen's edge to grab.
        outer.y = std::clamp(outer.y, area->y, area->bottom() - kVisibleMargin);
        outer.x = std::clamp(outer.x, area->x - outer.w + kVisibleMargin, area->right() - kVisibleMargin);
    } else {
        outer.x = area->x + (area->w - outer.w) / 2;
        outer.y = area->y + (area->h - outer.h) / 2;
    }
    // Every figure now lies within a screen's rectangle, so it fits an int.
    return QRect(int(outer.x + frame.left()), int(outer.y + frame.top()), int(std::max<std::int64_t>(1, outer.w - frameWidth)),
                 int(std::max<std::int64_t>(1, outer.h - frameHeight)));
}

QMargins frameMargins(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const auto edge = [](int pixels) { return std::clamp(pixels, 0, kLargestFrameEdge); };
    return QMargins(edge(inner.left() - outer.left()), edge(inner.top() - outer.top()),
                    edge(outer.right() - inner.right()), edge(outer.bottom() - inner.bottom()));
}

QSize sizeToKeep(const QWidget& window)
{
    // Still at the size the screen forced: the user has not chosen another.
    const QVariant forced = window.property(kForcedProperty);
    if (forced.isValid() && forced.toSize() == window.size())
        return window.property(kAskedProperty).toSize();
    return window.size();
}

WindowPlacement currentPlacement(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QSize size = sizeToKeep(window);
    return {inner.top(), inner.left(), size.height(), size.width()};
}

FittedSize fitSize(const QSize& wanted, const QRect& available, const QMargins& frame)
{
    const auto edge = [](int pixels) { return std::clamp(pixels, 0, kLargestFrameEdge); };
    const int roomWidth = std::max(1, available.width() - edge(frame.left()) - edge(frame.right()));
    const int roomHeight = std::max(1, available.height() - edge(frame.top()) - edge(frame.bottom()));
    FittedSize fitted;
    fitted.size = QSize(std::clamp(wanted.width(), 1, roomWidth), std::clamp(wanted.height(), 1, roomHeight));
    fitted.forced = fitted.size != wanted.expandedTo(QSize(1, 1));
    return fitted;
}

void fitToScreen(QWidget& window, const QSize& wanted)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window.resize(wanted);
        return;
    }
    const QRect area = screen->availableGeometry();
    QMargins frame = frameMargins(window);
    if (frame.isNull() && !window.isVisible())
        frame = kTypicalFrame;
    const FittedSize fitted = fitSize(wanted, area, frame);
    // A layout's minimum is larger than some small screens: rather than hang
    // off the screen or squeeze its controls until they overlap, the window's
    // content scrolls.
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    if (least.width() > fitted.size.width() || least.height() > fitted.size.height()) {
        scrollContent(window);
        window.setMinimumSize(window.minimumSize().boundedTo(fitted.size));
    }
    window.resize(fitted.size);
    noteFit(window, wanted, fitted);
    const QSize outer = fitted.size.grownBy(frame);
    const QRect now(window.pos(), outer);
    if (!window.isVisible() || !area.contains(now))
        window.move(centredIn(area, outer).topLeft());
}

namespace {

void placeWithFrame(QWidget& window, const WindowPlacement& stored, const QMargins& frame)
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QRect place = resolvePlacement(stored, screens, primaryArea(), frame);
    const QSize asked(stored.width, stored.height);
    if (asked.width() >= kSmallestUsable.width() && asked.height() >= kSmallestUsable.height())
        noteFit(window, asked, {place.size(), place.size() != asked});
    if (place != window.geometry())
        window.setGeometry(place);
}

// Watches a shown window until its manager has framed it, then places it once
// more with the real frame: a title bar pushed above the screen, or a frame
// larger than the screen, is mended then. The toolkit sends no event when the
// frame arrives, so the watch looks a few times a second. While the manager
// frames the window, a late notice of the place it had before can still move it
// back there: for a short while the watch undoes exactly that, and nothing else
// (the user may already be moving the window). Without a manager the frame
// stays empty and the watch gives up after a while.
class FrameWatch : public QObject {
public:
    static constexpr const char* kName = "FrameWatch";

    FrameWatch(QWidget& window, const WindowPlacement& stored, const QRect& before, const QMargins& frameUsed)
        : QObject(&window), window_(window), stored_(stored), before_(before), frameUsed_(frameUsed)
    {
        setObjectName(kName);
        placed_ = window.geometry();
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, &FrameWatch::look);
        timer_.start();
        since_.start();
    }

private:
    void look()
    {
        if (!framed_.isValid()) {
            const QMargins frame = frameMargins(window_);
            if (frame == frameUsed_ && !frame.isNull()) {
                deleteLater();  // placed with the real frame already
            } else if (!frame.isNull()) {
                placeWithFrame(window_, stored_, frame);
                placed_ = window_.geometry();
                framed_.start();
            } else if (since_.hasExpired(kGiveUpMs)) {
                deleteLater();
            }
            return;
        }
        if (window_.geometry() == before_ && before_ != placed_)
            window_.setGeometry(placed_);
        if (framed_.hasExpired(kSettleMs))
            deleteLater();
    }

    static constexpr int kGiveUpMs = 10000;
    static constexpr int kSettleMs = 1000;
    QWidget& window_;
    const WindowPlacement stored_;
    const QRect before_;
    const QMargins frameUsed_;
    QRect placed_;
    QTimer timer_;
    QElapsedTimer since_;
    QElapsedTimer framed_;
};

}  // namespace

void applyPlacement(QWidget& window, const WindowPlacement& stored)
{
    const QRect before = window.geometry();
    const QMargins frame = frameMargins(window);
    placeWithFrame(window, stored, frame);
    // A window not shown yet gets its frame when it is shown, where the
    // manager honours the place given; a shown one may still be being framed.
    delete window.findChild<QObject*>(FrameWatch::kName, Qt::FindDirectChildrenOnly);
    if (window.isVisible())
        new FrameWatch(window, stored, before, frame);
}

void centreOnPrimaryScreen(QWidget& window)
{
    window.move(centredIn(primaryArea(), window.frameGeometry().size()).topLeft());
}

}  // namespace ditmora::app
