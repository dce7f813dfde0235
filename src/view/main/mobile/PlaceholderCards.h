#pragma once
// The plain card the mobile surface shows for messages until their full cards exist. It keeps every duty
// the core relies on: it hides and shows again.

#include "view/main/mobile/MobileItemView.h"

#include <QList>
#include <QVariantMap>

#include <memory>

class IMsgWindow;
class TextNode;

// The frame, header band and title every placeholder card shares.
class PlaceholderCardView : public MobileItemView {
    Q_OBJECT
public:
    PlaceholderCardView(const QString &kind, const QString &name, DisplayNode *parent = nullptr);

    TextNode *title() const { return _txtTitle; }
    TextNode *body() const { return _txtBody; }

protected:
    void layout() override;
    // Places the title and the body after their texts changed.
    void placeTexts();
    DisplayNode *background() const { return _bg; }

private:
    DisplayNode *_bg;
    TextNode *_txtTitle;
    TextNode *_txtBody;
};

class MessageCardPlaceholderView : public PlaceholderCardView {
    Q_OBJECT
public:
    explicit MessageCardPlaceholderView(const std::shared_ptr<IMsgWindow> &window,
                                        DisplayNode *parent = nullptr);

    const std::shared_ptr<IMsgWindow> &window() const { return _window; }
    bool isFax() const { return _bolFax; }

private:
    std::shared_ptr<IMsgWindow> _window;
    bool _bolFax = false;
};
