#pragma once
// One kind's four mailbox numbers (voicemails, call recordings, SMS, faxes) in the message bar, revealed
// and rolled away by four mask bars, one over each number.

#include "platform/display/DisplayNode.h"
#include "platform/display/TextNode.h"

#include <QPointer>

class MainHeaderMessageCountView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("MainHeaderMessageCount");

    explicit MainHeaderMessageCountView(DisplayNode *parent = nullptr);

    // Keeps the kind ("new", "old" or "del") and its colour, closes the bars and shows the kind's look.
    // Builds the drawing first when the view has no parts yet.
    void initialize(const QString &type, const QString &hex);
    void populate(int vm, int rec, int sms, int fax);

    int countVM() const { return _numVM; }
    void setCountVM(int n);
    int countRecs() const { return _numRecs; }
    void setCountRecs(int n);
    int countSMS() const { return _numSMS; }
    void setCountSMS(int n);
    int countFax() const { return _numFax; }
    void setCountFax(int n);
    // Wide: four counts near the integer limit must not wrap into a negative total.
    qint64 countTotal() const { return qint64(_numVM) + _numRecs + _numSMS + _numFax; }

    // type() is QGraphicsItem's: the kind's type text is kindType().
    QString kindType() const { return _strType; }
    QString hex() const { return _strHex; }

    // Open or close the four bars over d seconds.
    void intro(double d = 1);
    void outro(double d = 1);
    // Stops the bars' tweens.
    void clear();

    // Drawn parts.
    QPointer<TextNode> txtC, txtR, txtS, txtF;
    QPointer<DisplayNode> mcMask, mc1, mc2, mc3, mc4;

private:
    void findParts();
    QList<DisplayNode *> bars() const;

    QString _strType, _strHex;
    int _numVM = 0, _numRecs = 0, _numSMS = 0, _numFax = 0;
    qreal _numTextMid = 0; // the numbers' centre line
};
