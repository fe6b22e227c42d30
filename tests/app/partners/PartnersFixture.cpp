/*
 * Gives each partners test its own company database and points the program's globals at it. The
 * constructor resets rights, user and staff records, writes the cached template bytes into the
 * test's folder and opens gConnection on that file. The helpers that add staff and groups, sign in
 * or read values back go through gConnection, and signIn leaves its recordset in gUser. The
 * destructor closes gUser before the connection it was opened on.
 */
#include "PartnersFixture.h"

#include "DatabaseProbe.h"

#include "common/Globals.h"

#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Field.h>
#include <Recordset.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace partnerstest {

namespace {

// The schema is run once per program; each test writes the file's bytes afresh. (The temporary
// folders of one test are gone in the next, so the bytes are kept, not a file.)
const QByteArray &templateDatabase()
{
    static const QByteArray bytes = [] {
        QFile schema(QStringLiteral(VYX_SCHEMA_DIR "/main.sql"));
        if (!schema.open(QIODevice::ReadOnly))
            throw std::runtime_error("main.sql not found");
        // Declared before created, so the file is closed before the folder is removed; Windows
        // will not delete a file that is still open.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("dbVyxKasse50.mdb"));
        ado::createDatabase(file, QString::fromUtf8(schema.readAll()));
        QFile created(file);
        if (!created.open(QIODevice::ReadOnly))
            throw std::runtime_error("template database not written");
        return created.readAll();
    }();
    return bytes;
}

} // namespace

PartnersTest::PartnersTest()
{
    gAppName = QStringLiteral("Vyx Group Tessaro");
    gSystem = std::make_shared<VyxUtils::CSystem>();
    gColor = std::make_shared<VyxUtils::CColor>();
    gRechte.fill(false);
    gRechteTemp = RechteTempRecord{};
    gPersonalDetail = PersonalDetailRecord{};
    gUser.reset();
    const QString folder = env.path(QStringLiteral("Firma/"));
    // mkpath also creates Firma itself, which must exist before the database file can be written
    // into it.
    QDir().mkpath(folder + QStringLiteral("PicturePersonal"));
    gPicturePersonalPath = folder + QStringLiteral("PicturePersonal/");
    const QString database = folder + QStringLiteral("dbVyxKasse50.mdb");
    QFile file(database);
    // The count is compared too, so a short write stops the test here instead of leaving a
    // truncated database to be opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(templateDatabase()) != templateDatabase().size())
        throw std::runtime_error("test database not written");
    file.close();
    gConnection = std::make_shared<ado::Connection>();
    gConnection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + database);
}

PartnersTest::~PartnersTest()
{
    gPersonalDetail = PersonalDetailRecord{};
    gKelvane.reset();
    if (gUser) {
        gUser->Close();
        gUser.reset();
    }
    gConnection->Close();
    gConnection.reset();
    gPicturePersonalPath.clear();
    gSystem.reset();
    gColor.reset();
}

void PartnersTest::addPersonal(int nr, const QString &login, const ado::Variant &gruppe, const ado::Variant &pin,
                               int gesperrt)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Anrede, Name, LoginName, UserGruppe, "
                                        "PIN, IsGesperrt) VALUES (?, 'Frau', ?, ?, ?, ?, ?);"),
                         {nr, login, login, gruppe, pin, gesperrt});
}

void PartnersTest::addGruppe(const QString &name, const QStringList &rechte)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbRechte (Bezeichnung) VALUES (?);"), {name});
    for (const QString &recht : rechte) {
        // A column name cannot be bound as a parameter, so it is joined into the text and must be
        // a real column of tbRechte. -1 is Jet's True.
        gConnection->Execute(QStringLiteral("UPDATE tbRechte SET ") + recht + QStringLiteral("=-1 WHERE Bezeichnung=?;"),
                             {name});
    }
}

// The staff row must be added first: for an unknown nr gUser is still set, but its recordset holds
// no row.
void PartnersTest::signIn(int nr)
{
    gUser = std::make_shared<ado::Recordset>();
    gUser->Open(QStringLiteral("SELECT * FROM tbPersonal WHERE PersonalNr=?;"), gConnection, ado::adOpenStatic,
                ado::adLockReadOnly, {nr});
}

QString PartnersTest::value(const QString &sql, const ado::ParameterList &params) const
{
    return vyxtest::firstValue(*gConnection, sql, params);
}

QStringList PartnersTest::protokoll() const
{
    return vyxtest::protokollRows(*gConnection);
}

} // namespace partnerstest
