/*
 * Shows four counts as text and reveals or hides them by scaling four mask bars. The setters store
 * a count and write it into its field if that field exists, so counts may arrive before the
 * drawing does. initialize finds the parts, closes the bars and writes the stored counts; after
 * that intro and outro move the bars, and intro undoes whatever an outro left behind.
 */
#include "view/main/header/MainHeaderMessageCountView.h"

#include "assets/style/MessageCountStyle.h"
#include "data/MainData.h"
#include "platform/anim/Tween.h"
#include "view/widget/SymbolView.h"

#include <cmath>

MainHeaderMessageCountView::MainHeaderMessageCountView(DisplayNode *parent) : DisplayNode(QString(), parent)
{
}

void MainHeaderMessageCountView::findParts()
{
    // mcMask stands for the whole drawing: if it is there, nothing is built.
    if (!part(QStringLiteral("mcMask")))
        SymbolView::build(this, SYMBOL);
    txtC = partAs<TextNode>(QStringLiteral("txtC"));
    txtR = partAs<TextNode>(QStringLiteral("txtR"));
    txtS = partAs<TextNode>(QStringLiteral("txtS"));
    txtF = partAs<TextNode>(QStringLiteral("txtF"));
    mcMask = part(QStringLiteral("mcMask"));
    mc1 = part(QStringLiteral("mcMask.mc1"));
    mc2 = part(QStringLiteral("mcMask.mc2"));
    mc3 = part(QStringLiteral("mcMask.mc3"));
    mc4 = part(QStringLiteral("mcMask.mc4"));
    // Taken from txtC on behalf of all four fields, and before writeCount changes any font size,
    // because every number is centred on this line.
    if (txtC)
        _numTextMid = txtC->y() + txtC->height() / 2;
}

QList<DisplayNode *> MainHeaderMessageCountView::bars() const
{
    QList<DisplayNode *> list;
    for (DisplayNode *b : {mc1.data(), mc2.data(), mc3.data(), mc4.data()})
        if (b)
            list << b;
    return list;
}

void MainHeaderMessageCountView::initialize(const QString &type, const QString &hex)
{
    // Must come first: until the parts are found, bars() is empty and there is nothing to close.
    findParts();
    // The numbers lie over the bar's own hit area, which takes their taps.
    setMouseEnabled(false);
    setMouseChildren(false);
    _strType = type;
    _strHex = hex;
    for (DisplayNode *b : bars())
        b->setScaleY(0);
    // The kind's text also serves as the name of the frame to show.
    if (DisplayNode *look = part(QStringLiteral("mcLook")))
        look->gotoFrame(type);
    // Writes the view's own counts back through the setters, so numbers that were set before the
    // fields existed now appear.
    populate(_numVM, _numRecs, _numSMS, _numFax);
}

void MainHeaderMessageCountView::populate(int vm, int rec, int sms, int fax)
{
    setCountVM(vm);
    setCountRecs(rec);
    setCountSMS(sms);
    setCountFax(fax);
}

namespace {
// The number on one line, centred where it stood, in a smaller size when it is wider than its box.
void writeCount(TextNode *field, int n, qreal mid)
{
    if (!field)
        return;
    const MessageCountStyle &st = messageCountStyle();
    // Starts from the full size each time, so a short number after a long one grows back and the
    // width below is measured at that size.
    field->setFontSize(st.textSize);
    field->setText(QString::number(n));
    const qreal room = st.numberWidth - 2 * TextNode::Gutter;
    // With size 20, 40 of room and a text 50 wide, the new size is floor(16) = 16.
    if (field->textWidth() > room)
        field->setFontSize(std::max(1.0, std::floor(st.textSize * room / field->textWidth())));
    // A smaller font gives a lower field, so y is worked out from the centre line after the size
    // is settled.
    field->setY(std::round(mid - field->height() / 2));
}
} // namespace

void MainHeaderMessageCountView::setCountVM(int n)
{
    _numVM = n;
    writeCount(txtC, n, _numTextMid);
}

void MainHeaderMessageCountView::setCountRecs(int n)
{
    _numRecs = n;
    writeCount(txtR, n, _numTextMid);
}

void MainHeaderMessageCountView::setCountSMS(int n)
{
    _numSMS = n;
    writeCount(txtS, n, _numTextMid);
}

void MainHeaderMessageCountView::setCountFax(int n)
{
    _numFax = n;
    writeCount(txtF, n, _numTextMid);
}

void MainHeaderMessageCountView::intro(double d)
{
    const qint64 ms = qRound64(d * 1000);
    for (DisplayNode *b : bars()) {
        // An outro that is still running would go on closing the bar while this opens it.
        Tween::killOf(b);
        // The animated outro leaves the bar at dropY, and it has to cover its number again before
        // it opens.
        b->setY(0);
        if (MainData::ANIMATE)
            Tween::to(b, ms, {{"scaleY", 1}}, {.ease = Ease::expoInOut()});
        else
            b->setScaleY(1);
    }
}

// Slides each bar to dropY while closing it. Without animation closing is enough: a bar of no
// height shows nothing wherever it stands, and intro sets y again.
void MainHeaderMessageCountView::outro(double d)
{
    const qint64 ms = qRound64(d * 1000);
    for (DisplayNode *b : bars()) {
        if (MainData::ANIMATE)
            Tween::to(b, ms, {{"y", messageCountStyle().dropY}, {"scaleY", 0}}, {.ease = Ease::expoInOut()});
        else
            b->setScaleY(0);
    }
}

// Leaves the bars as they stand, possibly half open; the next intro opens them fully.
void MainHeaderMessageCountView::clear()
{
    for (DisplayNode *b : bars())
        Tween::killOf(b);
}
