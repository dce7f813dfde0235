#pragma once
// The base every section of the content frame follows: the frame creates, sizes, shows and hides
// sections only through it.

#include "platform/display/DisplayNode.h"

#include <QPointer>
#include <QVariant>
#include <QVariantMap>

class SaveData;

// What the frame hands every section at its set-up.
struct SectionInitData {
    qreal width = 0;
    qreal height = 0;
    QPointer<SaveData> saveData;
    QVariantMap extraData; // desktop: {menus}; mobile: empty
};

class MainSectionView : public DisplayNode {
    Q_OBJECT
public:
    explicit MainSectionView(DisplayNode *parent = nullptr);

    // Keeps the record and its size, marks itself not showing and hides. Sections call it first.
    virtual void initialize(const SectionInitData &initData);
    // data is null when the section is opened from a tab.
    virtual void intro(const QVariant &data = {});
    virtual void outro();
    // Hooks for the sections; the base does nothing.
    virtual void clear() {}
    virtual void refreshSize() {}
    virtual void refresh() {}

    qreal curWidth() const { return _numWidth; }
    virtual void setCurWidth(qreal w);
    qreal curHeight() const { return _numHeight; }
    virtual void setCurHeight(qreal h);
    // Halves rounded to whole pixels, halves upward.
    qreal curWidthHalf() const { return _numWidthHalf; }
    qreal curHeightHalf() const { return _numHeightHalf; }
    bool isShowing() const { return _bolShowing; }
    const SectionInitData &initData() const { return _initData; }
    const QVariantMap &extraData() const { return _initData.extraData; }

private:
    SectionInitData _initData;
    qreal _numWidth = 0, _numHeight = 0;
    qreal _numWidthHalf = 0, _numHeightHalf = 0;
    bool _bolShowing = false;
};
