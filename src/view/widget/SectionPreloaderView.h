#pragma once
// The globe loading indicator "SectionPreloader": sixteen dots spin up into a globe with spokes to
// its centre, a caption, four message-kind badges along the section's bottom and a one-time hint;
// on outro the dots fly one after another into the logo figure and the indicator fades out.

#include "platform/anim/Delay.h"
#include "platform/anim/Ticker.h"
#include "platform/display/DisplayNode.h"
#include "view/widget/ISectionPreloader.h"

#include <QList>
#include <vector>

class TextNode;

class SectionPreloaderView : public DisplayNode, public ISectionPreloader {
    Q_OBJECT
    // Driven by the indicator's own tweens.
    Q_PROPERTY(qreal numAutoRotXInc MEMBER numAutoRotXInc)
    Q_PROPERTY(int numRadius MEMBER numRadius)
public:
    // One dot of the globe: its clip, its place in the logo figure, and whether it orbits.
    struct Dot {
        DisplayNode *clip = nullptr;
        qreal startX = 0;
        qreal startY = 0;
        bool update = false;
    };

    explicit SectionPreloaderView(DisplayNode *parent = nullptr);
    ~SectionPreloaderView() override;

    void initialize() override;
    void intro() override;
    void outro(std::function<void()> onDone) override;
    void clear() override;
    void setLabel(const QString &html) override;
    void resizeWidth(qreal sectionWidth) override;
    void resizeHeight(qreal sectionHeight) override;
    qreal curWidth() const override;
    qreal curHeight() const override;
    qreal x() const override { return DisplayNode::x(); }
    void setX(qreal x) override { DisplayNode::setX(x); }
    qreal y() const override { return DisplayNode::y(); }
    void setY(qreal y) override { DisplayNode::setY(y); }
    DisplayNode *node() override { return this; }

    // The hint: in now, two arrow trips, out.
    void instruShow();
    void instruHide();

    // Spin step in degrees per frame, and the globe's radius in whole pixels.
    qreal numAutoRotXInc = 4;
    int numRadius = 1;

    const QList<Dot> &dots() const { return _arrDots; }
    // The spin angle in degrees, 0 up to 360.
    qreal spinAngle() const { return _numAutoRotX; }
    bool isUpdating() const { return _bolEnter; }
    DisplayNode *lines() const { return _sprLines; }
    TextNode *label() const { return txtLabel; }
    int instruCount() const { return _numInstruCount; }

private:
    void startUpdate();
    void stopUpdate();
    void onFrame();
    void releaseDot(int index);
    void finish();
    void complete();
    void instruTrip();
    void cancelReleases();

    DisplayNode *mcAni = nullptr;
    TextNode *txtLabel = nullptr;
    DisplayNode *mcInstructions = nullptr;
    DisplayNode *mcVM = nullptr;
    DisplayNode *mcRec = nullptr;
    DisplayNode *mcSMS = nullptr;
    DisplayNode *mcFax = nullptr;

    DisplayNode *_mcInstruArrow = nullptr;
    DisplayNode *_sprLines = nullptr;
    QList<Dot> _arrDots;
    qreal _numAutoRotX = 0;
    const qreal _numDeg2Rad = 0.0174532925;
    std::function<void()> _funcComplete;
    bool _bolEnter = false;
    bool _bolShowInstruOnce = true;
    int _numInstruCount = 0;

    Ticker::Id _frameId = 0;
    std::vector<DelayedCall> _releases;
    DelayedCall _instruStart;
};
