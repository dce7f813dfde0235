#pragma once
// A section that is not built yet: it shows its section name in the middle of the panel.

#include "view/main/MainSectionView.h"

#include <QPointer>

#include "platform/display/TextNode.h"

class SectionPlaceholderView : public MainSectionView {
    Q_OBJECT
public:
    explicit SectionPlaceholderView(const QString &sectionName, DisplayNode *parent = nullptr);

    void initialize(const SectionInitData &initData) override;
    void setCurWidth(qreal w) override;
    void setCurHeight(qreal h) override;

    QString sectionName() const { return _strName; }
    TextNode *label() const { return _txtName; }

private:
    void layout();

    QString _strName;
    QPointer<TextNode> _txtName;
};
