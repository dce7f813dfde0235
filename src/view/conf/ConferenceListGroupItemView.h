#pragma once
// One member row of the conference list (the drawing "ConferenceListGroupItem"): its number, name and
// telephone number, and an X that hangs the member up once the row's own confirm is pressed.

#include "data/ConferenceGroupItemData.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/DisplayNode.h"

#include <QPointer>

class ControlBinding;
class TextNode;

class ConferenceListGroupItemView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("ConferenceListGroupItem");
    static inline const QString FRAME_SMALL = QStringLiteral("small");
    static inline const QString FRAME_BIG = QStringLiteral("big");

    explicit ConferenceListGroupItemView(DisplayNode *parent = nullptr);
    ~ConferenceListGroupItemView() override;
    static ConferenceListGroupItemView *create();

    void initialize(int index, const ConferenceGroupItemDataPtr &member, bool besideTable);
    void showList();
    void showTable();
    // The X and the confirm stop responding; every tween of the row stops.
    void clear();

    int ID() const { return _ID; }
    // Also shows ID + 1 as the row's number.
    void setID(int id);
    const ConferenceGroupItemDataPtr &data() const { return _data; }
    void setCurX(qreal x) { setX(x); }
    void setCurY(qreal y) { setY(y); }
    // The background's width + 2 and its height: the row's place in a column.
    qreal curWidth() const;
    qreal curHeight() const;
    bool isAsking() const { return _asking; }
    bool isListLayout() const { return _listLayout; }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcBG;
    QPointer<TextNode> txtNum;
    QPointer<TextNode> txtName;
    QPointer<TextNode> txtNumber;
    QPointer<TextNode> txtAsk;
    QPointer<DisplayNode> mcClose;
    QPointer<DisplayNode> mcConfirm;
    QPointer<DisplayNode> mcConfirmBut;
    QPointer<DisplayNode> mcConfirmBG;

private:
    void findParts();
    void askConfirm();
    void endAsking(bool hangup);
    void showLines();
    void placeAsk();
    void slideLines(qreal x, bool animate);
    qreal linesX() const;
    void hover(DisplayNode *part, DisplayNode *target, QPointer<ColorMatrixFilter> &look);

    ConferenceGroupItemDataPtr _data;
    int _ID = 0;
    bool _listLayout = false;
    bool _asking = false;
    qreal _nameWidth = 0; // the name line's drawn width
    QPointer<ControlBinding> _closeControl;
    QPointer<ControlBinding> _butControl;
    QPointer<ControlBinding> _backdropControl;
    QPointer<ColorMatrixFilter> _closeLook;
    QPointer<ColorMatrixFilter> _butLook;
};
