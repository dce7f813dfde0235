#pragma once
// One numbered button of the transfer panel's strip: a saved transfer location shown as its place in the
// list (1, 2, 3 ...). It clicks and reports the pointer coming and going on both presentations, and is
// drawn once into a cached bitmap so that the strip slides a still picture.

#include "view/widget/ControlView.h"

#include <QPointer>
#include <QVariantMap>

class ColorMatrixFilter;
class TextNode;

class CallTransferOptionView : public ControlView {
    Q_OBJECT
public:
    using Handler = std::function<void(CallTransferOptionView *)>;
    // Registry names of the mobile and the desktop look.
    static inline const QString CLASS_MOBILE = QStringLiteral("CallTransferMobileOption");
    static inline const QString CLASS_DESKTOP = QStringLiteral("CallTransferOption");

    explicit CallTransferOptionView(DisplayNode *parent = nullptr);
    // A new option drawn as the symbol (one of the two class names); nullptr for an unknown symbol.
    static CallTransferOptionView *create(const QString &symbol);

    // index from 0; location: a transfer location record (name, number).
    void initialize(int index, const QVariantMap &location, Handler click, Handler over, Handler out);
    // Drops the cursor, the listeners and the highlight.
    void clear() override;

    int ID() const { return _numID; }
    QVariantMap location() const { return _location; }
    QString optionName() const;
    QString optionNumber() const;
    // The highlight's filter on mcBG while it shows or fades, else nullptr.
    ColorMatrixFilter *lookFilter() const { return _look; }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcBG;
    QPointer<TextNode> txtNum;

protected:
    void highlightChanged(bool on) override;

private:
    Handler _funcClick, _funcOver, _funcOut;
    QVariantMap _location;
    QPointer<ColorMatrixFilter> _look;
    int _numID = -1;
};
