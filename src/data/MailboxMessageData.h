/*
 * Gives typed access to a string-keyed map that is held by shared pointer, so that a change made
 * through one holder is seen by the others. Getters look the value up on each call and keep no
 * copy, while the label and the flags are worked out once in the constructor and do not follow
 * later changes to the map. Some getters decode their text and others hand it out raw, so a caller
 * must know which kind it is using.
 */
#pragma once
// One item of the web mailbox list (voicemail, call recording, fax or text message), shared by every holder,
// with its kind label and its outbound and conference flags.

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <memory>

class MailboxMessageData {
public:
    // Status-change actions posted to the mailbox front end.
    static inline const QString ACTION_READ = QStringLiteral("MARK_AS_READ");
    static inline const QString ACTION_UNREAD = QStringLiteral("MARK_AS_UNREAD");
    static inline const QString ACTION_DELETE = QStringLiteral("DELETE_V2");
    static inline const QString ACTION_UNDELETE = QStringLiteral("UNDELETE_V2");

    using Item = std::shared_ptr<QVariantMap>;

    // Wraps one parsed `message` element (names with "_" for "-").
    explicit MailboxMessageData(Item item);
    // Copies the map into a new shared one, so the setters of this object do not reach the
    // caller's map.
    explicit MailboxMessageData(const QVariantMap &item)
        : MailboxMessageData(std::make_shared<QVariantMap>(item))
    {
    }

    // Hands out the shared map itself, not a copy: writing through it changes what the getters
    // return here. MessageData uses it to ask whether a key is present, which field() cannot tell.
    const Item &data() const { return _item; }
    // A missing name gives an empty text, the same as a name stored with an empty value.
    QString field(const QString &name) const { return _item->value(name).toString(); }

    QString msgtype() const { return field(QStringLiteral("msgtype")); }
    QString context() const { return field(QStringLiteral("context")); }
    // "1" while unread.
    QString isNew() const { return field(QStringLiteral("new")); }
    // Writes into the shared map. A MessageData built from this item keeps its own isNew flag and
    // shows the change only after its refresh().
    void setIsNew(const QString &value) { _item->insert(QStringLiteral("new"), value); }
    // "D" while deleted.
    QString deleted() const { return field(QStringLiteral("deleted")); }
    // Any value other than "D" counts as not deleted when MessageData reads it.
    void setDeleted(const QString &value) { _item->insert(QStringLiteral("deleted"), value); }
    QString domainid() const { return field(QStringLiteral("domainid")); }
    // Percent-decoded ("+" stays).
    QString msgdate() const { return percentDecode(field(QStringLiteral("msgdate"))); }
    QString msgsize() const { return percentDecode(field(QStringLiteral("msgsize"))); }
    QString cnam() const { return percentDecode(field(QStringLiteral("cnam"))); }
    QString msgsource() const { return field(QStringLiteral("msgsource")); }
    QString called_dnis() const { return field(QStringLiteral("called_dnis")); }
    // Raw text, unlike cnam() or msgdate(): the caller has to run percentDecode itself, as
    // MessageData does for an SMS.
    QString msgtext() const { return field(QStringLiteral("msgtext")); }
    // Also raw, and decoded by the reader.
    QString vtt_content() const { return field(QStringLiteral("vtt_content")); }
    QString mid() const { return field(QStringLiteral("mid")); }
    QString uid() const { return field(QStringLiteral("uid")); }
    QString comments() const { return field(QStringLiteral("comments")); }
    QString msgsubtype() const { return field(QStringLiteral("msgsubtype")); }
    QString orig_msg_type() const { return field(QStringLiteral("orig_msg_type")); }
    QString translated_dnis() const { return field(QStringLiteral("translated_dnis")); }
    QString formatted_msgsource() const { return field(QStringLiteral("formatted_msgsource")); }
    QString msglength() const { return field(QStringLiteral("msglength")); }
    QString ocn() const { return field(QStringLiteral("ocn")); }
    QString called_number() const { return field(QStringLiteral("called_number")); }
    QString formatted_called_number() const { return field(QStringLiteral("formatted_called_number")); }
    QString formatted_called_dnis() const { return field(QStringLiteral("formatted_called_dnis")); }
    QString actual_call_source() const { return field(QStringLiteral("actual_call_source")); }
    QString actual_call_dest() const { return field(QStringLiteral("actual_call_dest")); }
    QString vtt_requested() const { return field(QStringLiteral("vtt_requested")); }
    QString vtt_result() const { return field(QStringLiteral("vtt_result")); }
    QString vtt_content_id() const { return field(QStringLiteral("vtt_content_id")); }

    const QString &statusLabel() const { return _statusLabel; }
    bool isOutbound() const { return _isOutbound; }
    bool isConference() const { return _isConference; }

    // "%XX" and "%uXXXX" to the character of that code; everything else, "+" included, stays.
    static QString percentDecode(const QString &text);

private:
    // Not null after construction, which field() and the setters depend on.
    Item _item;
    QString _statusLabel;
    // At most one of the two flags is set, and only for a CALLREC item: this one for the origin
    // VMCB, the other for MEETME.
    bool _isOutbound = false;
    bool _isConference = false;
};

// Lets the shared pointer travel inside a QVariant, which is how a mailbox row carries its item to
// MessageData under the key `mbdata`.
Q_DECLARE_METATYPE(std::shared_ptr<MailboxMessageData>)
