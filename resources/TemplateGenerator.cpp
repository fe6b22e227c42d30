// Build tool: turns the schema and seed SQL of this folder into the template databases and
// archives the program folder ships. Run by the build, never by the program.
//
//   vyx_make_templates mdb <out.mdb> <script.sql>...
//   vyx_make_templates defdb <out.zip> <script.sql>...          (dbVyxKasse50.mdb)
//   vyx_make_templates demodb <out.zip> <script.sql>...         (plus PictureArtikel/)
//   vyx_make_templates config <out.zip> <order.sql> <settings.sql> <file>...
//
// Archives carry the installation's default archive password.

#include <Connection.h>
#include <DatabaseFile.h>
#include <Recordset.h>
#include <ZipArchive.h>

#include <Error.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

[[noreturn]] void die(const QString &message)
{
    std::fprintf(stderr, "vyx_make_templates: %s\n", qPrintable(message));
    std::exit(1);
}

QString readScripts(const QStringList &paths)
{
    QString script;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            die(QStringLiteral("cannot read %1").arg(path));
        script += QString::fromUtf8(file.readAll());
        script += QLatin1Char('\n');
    }
    return script;
}

void makeDatabase(const QString &path, const QStringList &scripts)
{
    QFile::remove(path);
    try {
        ado::createDatabase(path, readScripts(scripts));
    } catch (const platform::Error &e) {
        die(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what())));
    }
}

QString jetConnectionString(const QString &path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Jet OLEDB:Database Password=")
        .arg(path);
}

// A product picture of our own: a tile in the product group's colour with the article name.
void drawArticlePicture(const QString &path, const QString &name, const QString &group)
{
    const uint hue = qHash(group) % 360;
    QImage image(240, 180, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(hue), 60, 245));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(int(hue), 150, 200));
    painter.drawRoundedRect(QRectF(20, 20, 200, 100), 18, 18);
    painter.setBrush(QColor::fromHsv(int(hue), 200, 150));
    painter.drawEllipse(QPointF(120, 70), 30, 30);
    painter.setPen(QColor(40, 40, 40));
    QFont font = painter.font();
    font.setPixelSize(15);
    painter.setFont(font);
    painter.drawText(QRectF(8, 126, 224, 50), Qt::AlignCenter | Qt::TextWordWrap, name);
    painter.end();
    if (!image.save(path, "PNG"))
        die(QStringLiteral("cannot write %1").arg(path));
}

void drawArticlePictures(const QString &databasePath, const QString &pictureFolder)
{
    QDir().mkpath(pictureFolder);
    try {
        auto connection = std::make_shared<ado::Connection>(jetConnectionString(databasePath));
        connection->Open();
        {
            ado::Recordset articles;
            articles.Open(QStringLiteral("SELECT FileName, Bezeichnung, WarenGruppe FROM tbArtikel ORDER BY EAN;"),
                          connection, ado::adOpenStatic, ado::adLockReadOnly);
            for (; !articles.Eof(); articles.MoveNext()) {
                const QString fileName = articles.Fields("FileName").Value().toString();
                if (fileName.isEmpty())
                    continue;
                drawArticlePicture(pictureFolder + QLatin1Char('/') + fileName,
                                   articles.Fields("Bezeichnung").Value().toString(),
                                   articles.Fields("WarenGruppe").Value().toString());
            }
        }
        connection->Close();
    } catch (const platform::Error &e) {
        die(QString::fromUtf8(e.what()));
    }
}

void pack(const QString &archivePath, const QString &folder)
{
    platform::zip::ZipOptions options;
    options.password = QString::fromLatin1(platform::zip::Constants::DefaultArchivePassword);
    options.compressionLevel = 9;
    QFile::remove(archivePath);
    const platform::zip::ZipStatus status = platform::zip::CompressFolder(archivePath, folder, QStringLiteral("*"), true, options);
    if (!status)
        die(status.message);
}

// A file of the program folder: read by every account of the machine, whatever the umask and
// unlike what the program makes for a company.
void ship(const QString &path)
{
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                         | QFileDevice::ReadOther))
        die(QStringLiteral("cannot set the permissions of %1").arg(path));
}

} // namespace

int main(int argc, char *argv[])
{
    // The pictures are drawn without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3)
        die(QStringLiteral("usage: vyx_make_templates mdb|defdb|demodb|config <output> <input>..."));
    const QString mode = args.at(0);
    const QString output = QFileInfo(args.at(1)).absoluteFilePath();
    const QStringList inputs = args.mid(2);
    QDir().mkpath(QFileInfo(output).absolutePath());

    if (mode == QLatin1String("mdb")) {
        makeDatabase(output, inputs);
        ship(output);
        return 0;
    }

    QTemporaryDir work;
    if (!work.isValid())
        die(QStringLiteral("cannot create a temporary folder"));
    const QString folder = work.path();

    if (mode == QLatin1String("defdb") || mode == QLatin1String("demodb")) {
        const QString database = folder + QStringLiteral("/dbVyxKasse50.mdb");
        makeDatabase(database, inputs);
        if (mode == QLatin1String("demodb"))
            drawArticlePictures(database, folder + QStringLiteral("/PictureArtikel"));
    } else if (mode == QLatin1String("config")) {
        if (inputs.size() < 2)
            die(QStringLiteral("config needs order.sql and settings.sql"));
        makeDatabase(folder + QStringLiteral("/Order.mdb"), {inputs.at(0)});
        makeDatabase(folder + QStringLiteral("/Settings.mdb"), {inputs.at(1)});
        for (const QString &file : inputs.mid(2)) {
            if (!QFile::copy(file, folder + QLatin1Char('/') + QFileInfo(file).fileName()))
                die(QStringLiteral("cannot copy %1").arg(file));
        }
    } else {
        die(QStringLiteral("unknown mode %1").arg(mode));
    }
    pack(output, folder);
    ship(output);
    return 0;
}
