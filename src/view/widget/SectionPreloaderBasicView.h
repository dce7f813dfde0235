#pragma once
// The plain section loading indicator: the spinner "CircDivPreloader", turning around its own origin.

#include "platform/display/DisplayNode.h"
#include "view/widget/ISectionPreloader.h"

class SectionPreloaderBasicView : public DisplayNode, public ISectionPreloader {
    Q_OBJECT
public:
    explicit SectionPreloaderBasicView(DisplayNode *parent = nullptr);

    void initialize() override;
    void intro() override;
    void outro(std::function<void()> onDone) override;
    void clear() override;
    // The spinner has no caption and does not follow the section's size.
    void setLabel(const QString &) override {}
    void resizeWidth(qreal) override {}
    void resizeHeight(qreal) override {}
    qreal curWidth() const override { return 0; }
    qreal curHeight() const override { return 0; }
    qreal x() const override { return DisplayNode::x(); }
    void setX(qreal x) override { DisplayNode::setX(x); }
    qreal y() const override { return DisplayNode::y(); }
    void setY(qreal y) override { DisplayNode::setY(y); }
    DisplayNode *node() override { return this; }
};
