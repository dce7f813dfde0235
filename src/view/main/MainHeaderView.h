#pragma once
// The header band over the mobile surface. For now a plain band with the application's name and the
// restore-calls button; the full header (accounts, counters, storage) replaces it.

#include "platform/display/DisplayNode.h"
#include "platform/display/TextNode.h"
#include "view/widget/GenButView.h"

#include <QPointer>

class BasicEvent;
class SaveData;

class MainHeaderView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("MainHeader");

    explicit MainHeaderView(DisplayNode *parent = nullptr);

    void initialize(SaveData *saveData);
    void intro() {}
    bool isMini() const { return _bolMini; }
    void setIsMini(bool on) { _bolMini = on; }
    // Lays the band out for WINDOW_MAIN.
    void resize();
    void clear();

    GenButView *restoreButton() const { return _btnRestore; }

private:
    void _recieveRestoreShow(const BasicEvent &event);
    void _recieveRestoreHide(const BasicEvent &event);

    QPointer<GenButView> _btnRestore;
    QPointer<TextNode> _txtTitle;
    bool _bolMini = false;
};
