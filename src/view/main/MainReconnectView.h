#pragma once
// The connection-lost overlay: a half-transparent backdrop over the content area with a centred box that
// tells what the reconnect is doing. Driven only by the controller's three reconnect events.

#include "platform/display/DisplayNode.h"
#include "platform/display/TextNode.h"

#include <QPointer>

class BasicEvent;

class MainReconnectView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("Reconnect");

    explicit MainReconnectView(DisplayNode *parent = nullptr);

    // The area to cover (under the header).
    void initialize(qreal width, qreal height);
    void resize(qreal width, qreal height);
    // Removes the backdrop, stops the spinner and drops the bus subscriptions.
    void clear();
    void intro();
    void outro();

    bool isShowing() const { return _bolShowing; }
    qreal curWidth() const;  // the box: 370
    qreal curHeight() const; // the box: 212
    DisplayNode *backdrop() const { return _backdrop; }

    // Drawn parts.
    QPointer<DisplayNode> mcInside, mcLoader;
    QPointer<TextNode> txtTitle, txtDesc, txtReconnect;

private:
    void placeBox();
    void stopLoader();
    void notify(const QString &msg);
    void _recieveShow(const BasicEvent &event);
    void _recieveUpdate(const BasicEvent &event);
    void _recieveHide(const BasicEvent &event);

    QPointer<DisplayNode> _backdrop;
    qreal _numWidth = 0, _numHeight = 0;
    bool _bolShowing = false;
};
