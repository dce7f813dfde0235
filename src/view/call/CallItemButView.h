#pragma once
// The action button of a call card: a label on a green or red background that is enabled (opaque,
// pressable) or disabled (30 % opacity, deaf) and hands itself to the card's one press handler.

#include "platform/display/ColorMatrixFilter.h"
#include "view/widget/ControlView.h"

#include <QPointer>

class QEasingCurve;
class TextNode;

class CallItemButView : public ControlView {
    Q_OBJECT
public:
    using Action = std::function<void(CallItemButView *)>;
    static inline const QString SYMBOL = QStringLiteral("CallItemBut");
    static inline const QString COLOR_GREEN = QStringLiteral("green");
    static inline const QString COLOR_RED = QStringLiteral("red");

    explicit CallItemButView(DisplayNode *parent = nullptr);
    // A new button drawn as "CallItemBut".
    static CallItemButView *create();
    // The button in the place of a drawing placed in another one (its mcBG and txtLabel).
    static CallItemButView *adopt(DisplayNode *placed);

    // colour: the frame of mcBG, COLOR_GREEN or COLOR_RED.
    void initialize(const QString &label, const QString &colour, Action action, bool enabled = true);
    // Enabling a disabled button takes the press rule (touch or desktop) from MOBILE of MainData.
    void buttonEnable();
    void buttonDisable();
    void clear() override;

    QString label() const { return _strLabel; }
    // The pressed look's filter on mcBG while it shows or fades, else nullptr.
    ColorMatrixFilter *lookFilter() const { return _look; }

    // Brightens target by a colour matrix (on) or returns it (off) over ms; at rest the filter goes, so
    // an idle button costs no filter pass. look holds the filter between calls.
    static void fadeLook(DisplayNode *target, QPointer<ColorMatrixFilter> &look, bool on, qint64 ms,
                         qreal contrast, qreal brightness, const QEasingCurve &ease);
    // Drops the look at once.
    static void dropLook(DisplayNode *target, QPointer<ColorMatrixFilter> &look);
    // Shadows QGraphicsItem::isEnabled on purpose: the card asks the button, not the item.
    bool isEnabled() const { return _bolEnabled; }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcBG;
    QPointer<TextNode> txtLabel;

protected:
    void highlightChanged(bool on) override;

private:
    Action _funcAction;
    QPointer<ColorMatrixFilter> _look;
    QString _strLabel;
    bool _bolEnabled = false;
};
