#pragma once

#include "DEPSatz.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace ado {
class Connection;
}

// Where a register's signed records live. The DEP is one database per register in the
// company folder (dbDEP_<KassenID>.mdb); no booking writes it. A booking's records go into
// the outbox tbDEPAusgang of the main database inside the booking's own transaction, so that
// they commit or roll back with it; committed outbox rows are then moved into the DEP. The
// start and end receipts and the import, which no booking carries, go straight into the DEP.
class DEPAblage
{
public:
    explicit DEPAblage(QString kassenId);
    ~DEPAblage();

    // The DEP file of a register.
    static QString FileName(const QString &kassenId);

    // Makes the DEP from the template when missing, brings its layout and the outbox's up to
    // date, checks it (quick check, numbers 1…n without gap, the last record signed), and
    // moves waiting records. The empty text on success, else why the DEP cannot be used.
    QString Open();
    bool IsOpen() const { return m_dep != nullptr && m_damage.isEmpty(); }
    // Why the DEP is not used: a damaged or broken chain, found at opening or at a move.
    QString Damage() const { return m_damage; }

    // The register's last record over DEP and outbox as main sees them (the booking's own
    // uncommitted rows included); an empty record when there is none.
    DEPSatz Last(ado::Connection &main) const;
    // The register has a record, in the DEP or waiting in the outbox.
    bool HasRecord(ado::Connection &main) const;

    // Adds a record to the outbox through main, inside the caller's transaction.
    void AddToOutbox(ado::Connection &main, const DEPSatz &satz) const;
    // Moves the register's committed outbox rows into the DEP when main has no open
    // transaction, each only where it continues the DEP's chain as the register signed it
    // (Continues, with the DEP's certificates). The empty text on success or when nothing was
    // to do; else the reason (a DEP that cannot be written, or a broken chain or a record the
    // register did not sign, which marks the DEP damaged and moves nothing).
    QString Move(ado::Connection &main);
    // Appends records straight to the DEP in one transaction: all of them or none.
    QString Append(const QList<DEPSatz> &records);

    // The last booking record ("BB") of a booking, over DEP and outbox.
    std::optional<DEPSatz> FindBuchung(ado::Connection &main, qint32 buchungId, const QString &kassenId,
                                       const QString &typ) const;
    // All records of the register in number order, DEP and outbox together.
    QList<DEPSatz> All(ado::Connection &main) const;

    // Stores a signing certificate the first time it is used (hex serial, certificate and its
    // issuer's in Base64 DER).
    QString StoreCertificate(const QString &serialHex, const QString &certificate, const QString &issuer);

    std::shared_ptr<ado::Connection> Connection() const { return m_dep; }

    // The records of kassenId in table (tbDEP of a DEP, tbDEPAusgang of a main database) of
    // connection, in number order.
    static QList<DEPSatz> Records(ado::Connection &connection, const QString &table, const QString &kassenId);
    // The certificates a DEP holds, by serial (hexadecimal).
    static QHash<QString, QString> Certificates(ado::Connection &dep);
    // Why next is not the record that follows last in the chain of the register kassenId (last
    // empty: next is its first); empty when it is. The record is the register's, numbered right
    // after last; its data string (the JWS payload) names the register, the number, the moment and
    // the amounts its columns hold and carries the chain value over last's JWS (over the register
    // ID for a start receipt); its turnover column is last's plus its amounts; and its signature
    // verifies with the certificate that certificates hold for the serial it names, or it carries
    // the failed unit's marker in place of one.
    // The five amounts the data string (the JWS payload) of a record signs, in cents, indexed by
    // DEPSatz::Slot; none where the text is no record.
    static std::optional<std::array<qint64, DEPSatz::SlotCount>> SignedAmounts(const QString &depCode);
    // Why a record with the failed unit's marker in place of a signature may not enter the chain:
    // the books hold no booking of its amounts (the booking it names, its amounts as the register
    // signs them: a withdrawal and a cancellation negative). Empty for a signed record and for one
    // whose booking the books hold.
    static QString FailedRecordRefusal(ado::Connection &books, const DEPSatz &record);
    static QString Continues(const DEPSatz &last, const DEPSatz &next, const QString &kassenId,
                             const QHash<QString, QString> &certificates);

private:
    QString checkChain();
    void ensureOutbox(ado::Connection &main) const;

    QString m_kassenId;
    std::shared_ptr<ado::Connection> m_dep;
    QString m_damage;
};
