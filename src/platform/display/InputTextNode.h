#pragma once
// An editable single-line text field over a QLineEdit: password bullets, allowed characters,
// tab order, keyboard focus, change and Enter notices and a soft-keyboard request. It takes the
// pointer only where the stage's hit test finds it (not under a covering node).

#include "platform/display/DisplayNode.h"

class QGraphicsProxyWidget;
class QLineEdit;

class InputTextNode : public DisplayNode {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit InputTextNode(const QString &name = {}, DisplayNode *parent = nullptr);
    ~InputTextNode() override;

    QString text() const;
    void setText(const QString &text);
    bool displayAsPassword() const;
    void setDisplayAsPassword(bool on);
    // Allowed characters: ranges like "0-9A-Z", "^" to exclude what follows, "\\" escapes.
    // Empty allows everything.
    QString restrict() const { return _restrict; }
    void setRestrict(const QString &allowed);
    static bool allows(const QString &allowed, QChar c);
    void setMaxChars(int n);
    // Tab moves focus to the field with the next higher index on the same stage; -1 leaves the order.
    int tabIndex() const { return _tabIndex; }
    void setTabIndex(int i) { _tabIndex = i; }

    void setFocus();
    bool hasFocus() const;
    void clearFocus();
    // Asks for the on-screen keyboard; a desktop host has none (false).
    bool requestSoftKeyboard();

    void setFont(const QFont &f);
    void setColor(const QColor &c);

    qreal width() const override { return _boxW * std::abs(scaleX()); }
    qreal height() const override { return _boxH * std::abs(scaleY()); }
    void setWidth(qreal w) override;
    void setHeight(qreal h) override;
    QRectF contentRect() const override { return QRectF(0, 0, _boxW, _boxH); }
    bool hitContent(const QPointF &local) const override { return contentRect().contains(local); }

    QLineEdit *lineEdit() const { return _edit; }

signals:
    void changed(const QString &text); // the user changed the text
    void enter();                      // the user pressed Enter in the field
    void focusIn();
    void focusOut();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyStyle();
    void focusNeighbour(bool forward);

    QGraphicsProxyWidget *_proxy = nullptr;
    QLineEdit *_edit = nullptr;
    QString _restrict;
    int _tabIndex = -1;
    QColor _color = Qt::white;
    qreal _boxW = 100, _boxH = 22;
};
