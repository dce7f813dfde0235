#pragma once
// The "Mailbox" section: the selected account's web mailbox in a grid, filtered by kind, with the commands
// open, forward, mark read and unread, delete, undelete and empty, and the counts for the header.

#include "platform/anim/Delay.h"
#include "view/main/MainSectionView.h"
#include "view/main/mailbox/MailboxDropView.h"
#include "view/main/mailbox/MailboxRequest.h"
#include "view/widget/DropDownItemData.h"
#include "view/widget/GenButView.h"
#include "view/widget/IDataGrid.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <optional>

class AccountData;
class BasicEvent;
class ISectionPreloader;
class MailboxMessageData;
class SaveData;
class TextNode;

class MailboxView : public MainSectionView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("Mailbox");
    static inline const QString ALL = QStringLiteral("all");

    explicit MailboxView(DisplayNode *parent = nullptr);
    ~MailboxView() override;
    // A new section drawn as "Mailbox".
    static MailboxView *create();

    void initialize(const SectionInitData &initData) override;
    void intro(const QVariant &data = {}) override;
    void outro() override;
    void clear() override;
    void refreshSize() override;
    void setCurWidth(qreal w) override;
    void setCurHeight(qreal h) override;

    // Drops the shown list and fetches the selected account's list again.
    void reloadMailbox();

    // The filter's eight entries in order.
    static DropDownItemList filterItems();
    // The cover's text for an empty filter, before capitals.
    static QString emptyFilterText(const QString &alias);
    // Whether the filter admits the row.
    static bool admits(const QString &alias, const GridRow &row);

    // --- state, for the owner and tests
    IDataGrid *grid() const { return _grid; }
    MailboxDropView *filter() const { return _filter; }
    ISectionPreloader *preloader() const { return _preloader; }
    DisplayNode *container() const { return _container; }
    GenButView *button(const QString &label) const;
    GenButView *refreshButton() const { return _butRefresh; }
    GenButView *emptyButton() const { return _butEmpty; }
    GenButView *confirmEmptyButton() const { return _butConfirmEmpty; }
    GenButView *confirmCancelButton() const { return _butConfirmCancel; }
    const QList<GenButView *> &bottomButtons() const { return _bottomButtons; }
    const GridRows &gridData() const { return *_arrGridData; }
    QString curFilter() const { return _strCurFilter; }
    std::shared_ptr<AccountData> account() const { return _account; }
    bool isLoaded() const { return _bolLoaded; }
    bool isLoading() const { return _bolLoading; }
    // A list request is out (its answer not arrived yet).
    bool isListOut() const { return _listRequest && _listRequest->isPending(); }
    bool isCoverIn() const { return _bolCoverIn; }
    bool isConfirmOpen() const { return _bolConfirmOpen; }
    bool isNoticeShown() const { return _bolNoticeIn; }

    // Drawn parts.
    QPointer<DisplayNode> mcCover, mcConfirm, mcNewMessages, mcConfirmInside, mcLoader;
    QPointer<TextNode> txtCoverTitle, txtCoverDesc, txtNotice;

private:
    void layout();
    void drawBackgrounds();
    void layoutButtons();
    void buildGrid();
    void buildButtons();
    void buildFilter();
    void addListeners();
    void removeListeners();

    // The list: request, answer, failure.
    void sendList(const std::shared_ptr<AccountData> &account);
    void cancelList();
    void listArrived(const MailboxRequest::ListAnswer &answer);
    void listFailed();
    void applyList(const MailboxRequest::ListAnswer &answer);

    void filterSelected(const DropDownItemData &item);
    void showFiltered();
    void coverIn(const QString &title, const QString &desc);
    void coverOut();
    void coverHide();
    void updateEmptyButton(const MailboxCounts &counts);
    // The counts of all the section's rows, whatever the filter shows.
    MailboxCounts countAll() const;

    // Commands.
    void openSelected();
    void forwardSelected();
    void changeSelected(const QString &action);
    void setCidRing();

    // EMPTY.
    void confirmShow();
    void confirmCancel();
    void confirmEmpty();
    void expungeAnswered(const MailboxRequest::ActionAnswer &answer);
    void backgroundListArrived(const MailboxRequest::ListAnswer &answer);
    void scheduleConfirmClose();
    void confirmClose();
    void spinnerStart();
    void spinnerStop();

    // The notice.
    void noticeShow();
    void noticeHide(bool atOnce);

    void _recieveMenuSelect(const BasicEvent &event);
    void _recieveAccountChanged(const BasicEvent &event);
    void _recieveMessageChangeResponse(const BasicEvent &event);
    void _recieveDragStart(const BasicEvent &event);
    void _recieveDragStop(const BasicEvent &event);
    void _recieveMp3Response(const BasicEvent &event);

    // The desktop's row menus; empty on the mobile presentation.
    QVariantMap menus() const;
    void dispatch(const QString &type, const QVariantMap &details = {});

    QPointer<SaveData> _saveData;
    QList<std::shared_ptr<MailboxMessageData>> _arrData;
    GridRowList _arrGridData = std::make_shared<GridRows>();
    QString _strCurFilter = ALL;
    std::shared_ptr<AccountData> _account;
    bool _bolLoaded = false;
    bool _bolLoading = false;
    bool _bolCoverIn = false;
    bool _bolConfirmOpen = false;
    bool _bolNoticeIn = false;
    bool _bolListening = false;
    bool _bolCleared = false;

    // The list, the EXPUNGE and the background list after it.
    QPointer<MailboxRequest> _listRequest, _expungeRequest, _backgroundRequest;
    // The serial of the list whose answer the section waits for; 0 when none.
    quint64 _numListSerial = 0;
    // The account EXPUNGE runs for: the rows'.
    std::shared_ptr<AccountData> _expungeAccount;

    IDataGrid *_grid = nullptr;
    ISectionPreloader *_preloader = nullptr;
    QPointer<DisplayNode> _container;
    QPointer<MailboxDropView> _filter;
    QPointer<GenButView> _butRefresh, _butEmpty, _butConfirmEmpty, _butConfirmCancel;
    QList<GenButView *> _bottomButtons;

    DelayedCall _confirmClose;
    DelayedCall _noticeIn;
};
