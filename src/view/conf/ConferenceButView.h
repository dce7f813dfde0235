#pragma once
// The icon-and-label button of the conference panel's bottom bar and confirm overlay ("ConferenceBut");
// its background brightens while the pointer is over it or presses it.

#include "view/widget/ControlView.h"

#include <QPointer>

#include <functional>

class TextNode;

class ConferenceButView : public ControlView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("ConferenceBut");

    explicit ConferenceButView(DisplayNode *parent = nullptr);
    static ConferenceButView *create();
    static ConferenceButView *adopt(DisplayNode *placed);

    // iconFrame: "record" or "hangup".
    void initialize(const QString &label, const QString &iconFrame, std::function<void()> action);
    void setLabel(const QString &text);
    QString label() const;
    void clear() override;

    QPointer<DisplayNode> mcIcon;
    QPointer<DisplayNode> mcBG;
    QPointer<TextNode> txtLabel;

private:
    void layout();

    std::function<void()> _action;
};
