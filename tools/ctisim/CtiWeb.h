#pragma once
// The simulated web service: a minimal HTTP/1.1 server for the password check, the mailbox front end,
// the callers' recorded names, the log submission and the reachability probe.

#include "ctisim/CtiScenario.h"
#include "util/AppConfig.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <functional>
#include <optional>

struct CtiWebRequest {
    QString method;
    QString path;
    QUrlQuery query;
    QUrlQuery form; // a form-urlencoded body
    QByteArray body;
    // A field of the form, else of the query (decoded, "+" read as a blank).
    QString value(const QString &name) const;
};

class CtiWeb : public QObject {
    Q_OBJECT
public:
    explicit CtiWeb(QObject *parent = nullptr);
    ~CtiWeb() override;

    // Takes the paths of the web addresses of CONFIG.
    void setConfig(const AppConfig &config);
    // Also resets every mailbox to the scenario's items.
    void setScenario(const CtiScenario &scenario);
    // The mailbox of an account as changed by the requests so far.
    QList<QMap<QString, QString>> mailbox(const QString &account) const;
    // Replaces the mailbox of an account.
    void setMailbox(const QString &account, const QList<QMap<QString, QString>> &items);
    // Replaces the mailbox of an account with count generated items.
    void fillMailbox(const QString &account, int count) { setMailbox(account, generatedMessages(count)); }
    // Changes how the web service answers an account from now on; its mailbox stays as it is.
    void setAccountScript(const QString &account, const CtiAccountScript &script);
    const CtiAccountScript &accountScript(const QString &account) const { return _scenario.account(account); }
    // count plausible items of every kind and state (escaped as the service escapes), newest first, each
    // a minute older than the one before; ids "g1" ...
    static QList<QMap<QString, QString>> generatedMessages(int count);
    bool listen(const QHostAddress &address, quint16 port, QString *error = nullptr);
    quint16 port() const;
    void setLogger(std::function<void(const QString &)> logger) { _logger = std::move(logger); }

    const QList<CtiWebRequest> &requests() const { return _requests; }
    // Pumps the event loop (real time) until a request for a path ending in pathSuffix arrived at index >=
    // from.
    std::optional<CtiWebRequest> waitForRequest(const QString &pathSuffix, int timeoutMs = 5000,
                                                int from = 0);

    // The recorded-name audio served (a short silent MP3).
    static QByteArray audio();
    // A one-page PDF document naming the fax, served for fax downloads.
    static QByteArray faxDocument(const QString &domainId);
    // The request line as logged, with every pw value masked.
    static QString maskedLine(const CtiWebRequest &request);

signals:
    void requestReceived(const CtiWebRequest &request);

private:
    struct Client {
        QByteArray buffer;
        bool silenced = false; // a request was left unanswered; nothing more is read
        bool held = false;     // an answer is delayed; later requests wait in the buffer
    };
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void processBuffer(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const CtiWebRequest &request, bool close);
    QByteArray mailFrontEnd(const CtiWebRequest &request, QByteArray *type);
    // A status change, answered as the mailbox's script says (possibly later).
    void answerChange(QTcpSocket *socket, const CtiWebRequest &request, bool close);
    void applyChange(const CtiWebRequest &request);
    // LIST and EXPUNGE, answered as the account's script says (possibly later).
    void answerList(QTcpSocket *socket, const CtiWebRequest &request, bool close);
    void answerExpunge(QTcpSocket *socket, const CtiWebRequest &request, bool close);
    QByteArray listAnswer(const QString &account) const;
    // Runs ANSWER now, or after DELAYMS with the connection's later requests held until it has run (not at
    // all when the client has gone by then).
    void answerAfter(QTcpSocket *socket, qint64 delayMs, std::function<void()> answer);
    void reply(QTcpSocket *socket, int code, const QByteArray &type, const QByteArray &body, bool close);
    void log(const QString &line) const;

    QTcpServer _server;
    CtiScenario _scenario;
    QString _basePath = QStringLiteral("/");
    QString _audioPath;
    QString _probePath;
    QString _logPath;
    QHash<QTcpSocket *, Client> _clients;
    QMap<QString, QList<QMap<QString, QString>>> _mailboxes;
    QList<CtiWebRequest> _requests;
    std::function<void(const QString &)> _logger;
};
