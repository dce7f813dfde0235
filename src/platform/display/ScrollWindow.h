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

    QPointer<DisplayNode> _content;
    BitmapNode *_image = nullptr;
    QPointF _imageOrigin; // top-left of the image in content coordinates
    Mode _mode = Mode::Live;
    qreal _w, _h;
    bool _listening = false;
    bool _disposed = false;
    QList<QMetaObject::Connection> _links;
};
