#pragma once
// The plain cards the mobile surface shows for Meet-Me conferences and messages until their full cards
// exist. They keep every duty the core relies on: the panel keeps its members; every card hides and shows
// again.

#include "view/main/mobile/MobileItemView.h"

#include <QList>
#include <QVariantMap>

#include <memory>

class ConferenceGroupItemData;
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

class ConfPanelPlaceholderView : public PlaceholderCardView {
    Q_OBJECT
public:
    explicit ConfPanelPlaceholderView(DisplayNode *parent = nullptr);

    void initialize(const QString &nickname);
    bool isStarted() const { return _bolStarted; }
    void start(const QString &confID);
    // Builds the member of a status and its start record, adds it and hands it back.
    std::shared_ptr<ConferenceGroupItemData> addStatus(const QVariantMap &status, const QVariantMap &start);
    void removeItem(const std::shared_ptr<ConferenceGroupItemData> &member);
    void confStatus(const QVariantMap &record);
    void clear();

    const QString &confID() const { return _strConfID; }
    const QString &nickname() const { return _strNickname; }
    const QList<std::shared_ptr<ConferenceGroupItemData>> &members() const { return _arrMembers; }
    const QList<QVariantMap> &statuses() const { return _arrStatuses; }
    const QString &recordLabel() const { return _strRecordLabel; }

private:
    void showTexts();

    QString _strConfID;
    QString _strNickname;
    bool _bolStarted = false;
    QList<std::shared_ptr<ConferenceGroupItemData>> _arrMembers;
    QList<QVariantMap> _arrStatuses;
    QString _strRecordLabel;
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
