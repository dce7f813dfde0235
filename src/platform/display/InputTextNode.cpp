/*
 * Places a QLineEdit in the graphics scene through a proxy item that is a child of this node.
 * Typed text passes a validator that strips refused characters, and text set by the program goes
 * through the same filter. An event filter on the edit turns its focus changes into signals and
 * takes Tab to move among the scene's fields. The edit holds the text, echo mode and length limit;
 * the node holds the box size, colour and tab index.
 */
#include "platform/display/InputTextNode.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace {
// Drops the characters the field does not allow instead of refusing the whole edit.
class RestrictValidator : public QValidator {
public:
    RestrictValidator(const QString &allowed, QObject *parent) : QValidator(parent), _allowed(allowed) {}
    // The answer is Acceptable whatever came in, because the input is rewritten here. The cursor
    // moves left once for each character dropped before it: with 0-9 allowed, "1a2" with the
    // cursor at 2 becomes "12" with it at 1.
    State validate(QString &input, int &pos) const override
    {
        QString kept;
        kept.reserve(input.size());
        int newPos = pos;
        for (int i = 0; i < input.size(); ++i) {
            if (InputTextNode::allows(_allowed, input.at(i)))
                kept.append(input.at(i));
            else if (i < pos)
                --newPos;
        }
        input = kept;
        pos = std::clamp(newPos, 0, int(kept.size()));
        return Acceptable;
    }

private:
    QString _allowed;
};
} // namespace

InputTextNode::InputTextNode(const QString &name, DisplayNode *parent) : DisplayNode(name, parent)
{
    _edit = new QLineEdit;
    _edit->setFrame(false);
    _edit->setAttribute(Qt::WA_TranslucentBackground);
    _edit->installEventFilter(this);
    _proxy = new QGraphicsProxyWidget(this);
    _proxy->setWidget(_edit);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    _edit->setFont(f);
    connect(_edit, &QLineEdit::textEdited, this, [this](const QString &t) { emit changed(t); });
    connect(_edit, &QLineEdit::returnPressed, this, &InputTextNode::enter);
    applyStyle();
    setWidth(_boxW);
}

InputTextNode::~InputTextNode()
{
    // Both ways back to this node are cut first, so that tearing down the edit cannot emit signals
    // from a node being destroyed.
    _edit->removeEventFilter(this);
    disconnect(_edit, nullptr, this, nullptr);
    delete _proxy; // and the line edit, while this node is whole
}

QString InputTextNode::text() const
{
    return _edit->text();
}

void InputTextNode::setText(const QString &text)
{
    QString t = text;
    if (!_restrict.isEmpty()) {
        int pos = 0;
        RestrictValidator(_restrict, nullptr).validate(t, pos);
    }
    // The edit's textEdited fires for user edits only, so this emits no changed().
    _edit->setText(t);
}

bool InputTextNode::displayAsPassword() const
{
    return _edit->echoMode() == QLineEdit::Password;
}

void InputTextNode::setDisplayAsPassword(bool on)
{
    _edit->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
    // Nothing typed into a password field may linger in input-method history or suggestions.
    _edit->setInputMethodHints(on ? Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                                  : Qt::ImhNone);
}

void InputTextNode::setRestrict(const QString &allowed)
{
    _restrict = allowed;
    // setValidator does not free the validator it replaces, so the old one is deleted here; the
    // new one belongs to the edit.
    delete _edit->validator();
    _edit->setValidator(allowed.isEmpty() ? nullptr : new RestrictValidator(allowed, _edit));
    if (!allowed.isEmpty())
        setText(_edit->text());
}

// The last range that holds the character decides, and each "^" flips whether later ranges admit
// or refuse. "A-Z^Q" admits B but not Q, which the second range overrides. A leading "^" starts
// from admitted, so "^a-z" lets 7 through.
bool InputTextNode::allows(const QString &allowed, QChar c)
{
    if (allowed.isEmpty())
        return true;
    bool include = true;
    bool result = allowed.at(0) != u'^' ? false : true;
    for (int i = 0; i < allowed.size(); ++i) {
        QChar a = allowed.at(i);
        if (a == u'^') {
            include = !include;
            continue;
        }
        if (a == u'\\' && i + 1 < allowed.size())
            a = allowed.at(++i);
        QChar b = a;
        // A dash makes a range only with a character after it, so the last one in "a-" stands for
        // itself. The index ends on the range's last character, which may be escaped.
        if (i + 2 < allowed.size() && allowed.at(i + 1) == u'-') {
            b = allowed.at(i + 2);
            if (b == u'\\' && i + 3 < allowed.size()) {
                b = allowed.at(i + 3);
                ++i;
            }
            i += 2;
        }
        if (c >= a && c <= b)
            result = include;
    }
    return result;
}

void InputTextNode::setMaxChars(int n)
{
    // Zero or less restores Qt's default limit; text already longer than the limit is truncated.
    _edit->setMaxLength(n > 0 ? n : 32767);
}

void InputTextNode::setFocus()
{
    if (scene())
        scene()->setFocusItem(_proxy, Qt::OtherFocusReason);
    _edit->setFocus(Qt::OtherFocusReason);
}

bool InputTextNode::hasFocus() const
{
    return _proxy->hasFocus() || _edit->hasFocus();
}

void InputTextNode::clearFocus()
{
    _edit->clearFocus();
    _proxy->clearFocus();
}

bool InputTextNode::requestSoftKeyboard()
{
    QGuiApplication::inputMethod()->show(); // does nothing on a host without one
    return false;
}

void InputTextNode::setFont(const QFont &f)
{
    _edit->setFont(f);
    setHeight(_boxH);
}

void InputTextNode::setColor(const QColor &c)
{
    _color = c;
    applyStyle();
}

void InputTextNode::applyStyle()
{
    _edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; "
                                        "selection-background-color: #3d8bfd; }")
                             .arg(_color.name()));
}

// Sets the box before scaling, while width() reports it scaled: 100 set at a scaleX of 2 reads
// back as 200.
void InputTextNode::setWidth(qreal w)
{
    _boxW = std::max<qreal>(1, w);
    _proxy->resize(_boxW, _boxH);
    contentChanged();
}

void InputTextNode::setHeight(qreal h)
{
    _boxH = std::max<qreal>(1, h);
    _proxy->resize(_boxW, _boxH);
    contentChanged();
}

bool InputTextNode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _edit) {
        if (event->type() == QEvent::FocusIn)
            emit focusIn();
        else if (event->type() == QEvent::FocusOut)
            emit focusOut();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // A field outside the tab order leaves the key to the normal handling. Focus events
            // are only observed and go on to the edit.
            if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && _tabIndex >= 0) {
                focusNeighbour(key == Qt::Key_Tab &&
                               !(static_cast<QKeyEvent *>(event)->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
    }
    return DisplayNode::eventFilter(watched, event);
}

void InputTextNode::focusNeighbour(bool forward)
{
    if (!scene())
        return;
    std::vector<InputTextNode *> fields;
    for (QGraphicsItem *it : scene()->items())
        if (auto *f = dynamic_cast<InputTextNode *>(it); f && f->_tabIndex >= 0 && f->isVisible())
            fields.push_back(f);
    if (fields.size() < 2)
        return;
    std::sort(fields.begin(), fields.end(),
              [](const InputTextNode *a, const InputTextNode *b) { return a->_tabIndex < b->_tabIndex; });
    auto it = std::find(fields.begin(), fields.end(), this);
    const int n = int(fields.size());
    int i = int(it - fields.begin());
    // Wraps round at both ends; adding n - 1 steps back without going negative. Of three fields,
    // going back from 0 gives (0 + 2) % 3 = 2.
    i = (i + (forward ? 1 : n - 1)) % n;
    fields[size_t(i)]->setFocus();
}
