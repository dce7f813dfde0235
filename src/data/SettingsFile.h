#pragma once
// The settings file "settings.xml" of the private storage folder: one XML document, enciphered as a whole.
// Loads it into the settings store and the option mirrors of MainData, writes it again on every save, and
// gives its file form for export and takes an imported document.

#include "data/SaveData.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <optional>

class SettingsFile : public QObject {
    Q_OBJECT
public:
    static inline const QString FILE_NAME = QStringLiteral("settings.xml");
    // Where a file that could not be read is kept before defaults replace it; when that name is taken, the
    // first free one of UNREADABLE_NAME.1, .2 ...
    static inline const QString UNREADABLE_NAME = QStringLiteral("settings.xml.unreadable");

    // One element of a settings document: attributes in writing order, then text or children.
    struct Node {
        QString name;
        QList<QPair<QString, QString>> attributes;
        QString text;
        QList<Node> children;
    };

    explicit SettingsFile(const QString &folder, QObject *parent = nullptr);
    // Waits for the writes still under way, so that the last state is on disk.
    ~SettingsFile() override;

    const QString &folder() const { return _folder; }
    void setFolder(const QString &folder) { _folder = folder; }
    QString filePath() const;
    // The main screen's visible area, for the default position of the first desktop call window.
    void setVisibleArea(const QSize &area) { _visibleArea = area; }

    // Reads the file (enciphered, or plain when it contains "<data>") and applies it; a missing, empty or
    // unreadable file gives the defaults, written at once (an unreadable one is kept aside first; one that
    // cannot be kept aside stays as it is, and the run keeps its settings in memory only).
    void load();
    // The store made at the first apply; owned by this object.
    SaveData *saveData() const { return _store; }
    // The current document (the last one read or written) in its text form, before enciphering.
    QString currentDocumentText();

    // Types a parsed document record, gives it to the store (made at the first call) and sets the mirrors.
    void applySaveData(const QVariantMap &record);
    // A new document from the store and the mirrors, written to the file before it returns.
    bool save();
    // The same for every SAVE, coalesced: all changes until the event loop's next turn go out in one write,
    // built and enciphered on the writer thread from a copy of the store taken at that turn. Writes keep
    // their order, so a later state is never overwritten by an earlier one.
    void saveSoon();
    // Hands a save that waits for its turn to the writer at once and waits until every write is on disk;
    // false when the last one failed.
    bool flush();
    bool isSavePending() const { return _bolSavePending; }
    // Files written by this object (each whole, by the writer thread).
    int writeCount() const { return _writeCount.load(); }
    // Writes a document enciphered as the whole file; on failure the old file stays and a log line says why.
    bool saveXML(const Node &document);
    // The file form of the current document, for the export dialog; none when enciphering fails.
    std::optional<QByteArray> exportSettings();
    // Makes a document text (plain, or enciphered as an exported file) the current document, applies it and
    // writes it; false when it is not a settings document.
    bool importXML(const QString &documentText);

    // The document text: declaration, a line end, one element per line with two blanks per level.
    static QString documentText(const Node &document, const QString &lineEnd = QStringLiteral("\n"));
    // The system's line-end sequence.
    static QString lineEnd();
    // A settings document text read into nodes and its record; none when it is not a settings document.
    static std::optional<QPair<Node, QVariantMap>> parseDocument(const QString &text);
    // The typed content of a parsed record.
    static SaveData::BaseData typeRecord(const QVariantMap &record);
    // The same typing read straight from a document text in one pass (a long call log loads fast); none when
    // the text is not a settings document.
    static std::optional<SaveData::BaseData> readTyped(const QString &text);
    // readTyped through the general XML reader only: the reference for the fast reader of our own files.
    static std::optional<SaveData::BaseData> readTypedGeneral(const QString &text);
    // The call-log date text ("Sat Dec 26 00:15:48 GMT+0000 2026") back into a date; invalid when it is none.
    static QDateTime parseDateText(const QString &text);
    // The call-log date text of a date in local time, as FormatUtil::formatDateText gives it, from the zone
    // the C library last read (tzset) rather than a zone lookup for each of ten thousand dates.
    static QString dateText(const QDateTime &date);

private:
    struct Writer;
    // The store and the option mirrors as they stood at a save, for the writer thread.
    struct Snapshot {
        QVariantList transferLocations;
        QList<QVariantMap> callLog;
        QVariantList ringtoneLog;
        QStringList macToLog;
        QStringList macMyLog;
        QList<QVariantMap> accounts; // only those whose number and password were both set
        bool animated = true, shrink = true, silence = false, group = true, addStartup = true;
        double alpha = 1, posX = 0, posY = 0;
        QString startSection;
    };

    Node defaultsDocument() const;
    Snapshot snapshot() const;
    static QString storeDocumentText(const Snapshot &snapshot);
    // Hands the writer thread a snapshot or a document text to write.
    void submit(std::optional<Snapshot> snapshot, const QString &text = {});
    // Waits until the writer has written everything handed to it; false when its last write failed.
    bool waitIdle();
    // The writer thread: builds and writes each job in turn.
    void writerLoop();
    void applyTyped(const SaveData::BaseData &data);
    bool writeText(const QString &text);
    void useDefaults();
    void keepUnreadable(const QString &why);

    QString _folder;
    // The unreadable file could not be set aside: this run never writes over it.
    bool _keepOriginal = false;
    QSize _visibleArea{1024, 768};
    // The current document: as read (formed on demand) or as written.
    QString _currentText;
    bool _currentFormed = true;
    SaveData *_store = nullptr;
    bool _bolSavePending = false;
    quint64 _pendingTurn = 0;
    std::atomic<int> _writeCount{0};
    std::unique_ptr<Writer> _writer;
};
