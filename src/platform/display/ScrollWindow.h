#pragma once
// A rectangular window onto a content node placed at the window's origin in the same parent:
// live (the content itself shows, clipped, and takes presses) or as a still image of the content
// (drawn without smoothing; the content is hidden and takes none).

#include "platform/display/DisplayNode.h"

class BitmapNode;

class ScrollWindow : public DisplayNode {
    Q_OBJECT
public:
    enum class Mode { Live, Snapshot };

    ScrollWindow(DisplayNode *content, qreal width, qreal height, const QString &name = {},
                 DisplayNode *parent = nullptr);
    ~ScrollWindow() override;

    Mode mode() const { return _mode; }
    // Entering snapshot mode takes the content's image.
    void setMode(Mode mode);
    // Follows the content's position; the image is not taken again.
    void refresh();
    // Takes the content's image again (snapshot mode), then refreshes.
    void retake();
    void setWindowSize(qreal width, qreal height);
    qreal windowWidth() const { return _w; }
    qreal windowHeight() const { return _h; }
    // Limits the still image to the window and band units of content above and below it (0, the
    // default: the whole content), so that tall content is never drawn whole. A refresh that finds the
    // window within half a band of the image's edge takes the image again around the window, keeping
    // what it shares with the image before and drawing only the parts of the content that reach the rest.
    void setStillBand(qreal band);
    qreal stillBand() const { return _band; }
    // The part of the content the still image covers, in content coordinates (empty in live mode).
    QRectF stillArea() const { return _mode == Mode::Snapshot ? _stillArea : QRectF(); }
    // While listening (snapshot mode only) the window itself takes presses over its area.
    void setListening(bool on);
    bool isListening() const { return _listening; }
    // Gives the content back as it was: visible, unclipped; the window shows nothing afterwards.
    void dispose();

    QRectF contentRect() const override { return _disposed ? QRectF() : QRectF(0, 0, _w, _h); }
    bool hitContent(const QPointF &local) const override;
    void paintContent(QPainter *) const override {}

private:
    void clipLive();
    void takeStill(bool keepShared = false);
    QImage renderBand(const QRect &area, bool keepShared) const;
    QRectF windowInContent() const;

    QPointer<DisplayNode> _content;
    BitmapNode *_image = nullptr;
    QPointF _imageOrigin; // top-left of the image in content coordinates
    QRectF _stillArea;
    qreal _band = 0;
    Mode _mode = Mode::Live;
    qreal _w, _h;
    bool _listening = false;
    bool _disposed = false;
    QList<QMetaObject::Connection> _links;
};
