/*
 * Keeps the service's access code in a file of its own. LoadOrCreateAccessCode reads an existing
 * file after refusing one open to group or others. With no file, it makes a random code in a new
 * file only the owner can read or write. Failures come back as an empty code with a message for
 * the user, not as an exception. SameCode is the comparison every API request goes through.
 */
#include "service/AccessCode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>

namespace veltra::service {
namespace {

constexpr int kCodeLength = 20;
// Letters and digits that cannot be mistaken for each other when read off a screen.
constexpr char kAlphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";

QByteArray NewCode()
{
    QByteArray code;
    for (int i = 0; i < kCodeLength; ++i)
        code += kAlphabet[QRandomGenerator::system()->bounded(int(sizeof kAlphabet - 1))];
    return code;
}

bool Readable(const QByteArray& code)
{
    // A file with fewer than 8 characters, or any character that is not a letter or digit, counts
    // as holding no code. An empty or damaged file is therefore reported rather than used.
    if (code.size() < 8)
        return false;
    for (char c : code)
        if (!QChar::isLetterOrNumber(c))
            return false;
    return true;
}

} // namespace

QString DefaultAccessCodePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/veltra/remote-access-code");
}

AccessCode LoadOrCreateAccessCode(const QString& path)
{
    QFile file(path);
    if (file.exists()) {
        const QFile::Permissions others =
            QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
        // Any read or write bit for group or others refuses the file, even if the code in it would
        // read correctly.
        if (file.permissions() & others)
            return {{},
                    path + QStringLiteral(" may be read by other users; remove it and a new "
                                          "access code is made")};
        if (!file.open(QIODevice::ReadOnly))
            return {{}, QStringLiteral("Cannot read ") + path + ": " + file.errorString()};
        // At most 256 bytes are read. trimmed drops the newline written after the code when the
        // file was made.
        const QByteArray code = file.read(256).trimmed();
        if (!Readable(code))
            return {{}, path + QStringLiteral(" holds no access code")};
        return {code, {}};
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return {{}, QStringLiteral("Cannot make the folder of ") + path};
    // Made with its final rights, never readable by others for a moment; two programs making
    // it at once: the second reads what the first wrote.
    QFile out(path);
    const QByteArray code = NewCode();
    // NewOnly fails when the file already exists. In that case another program made it first, and
    // the call reads that file instead of writing a second code.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        return out.exists()
                   ? LoadOrCreateAccessCode(path)
                   : AccessCode{{},
                                QStringLiteral("Cannot write ") + path + ": " + out.errorString()};
    // After a short write or failed flush, the partial file is removed. The next start then makes
    // a fresh code instead of refusing a truncated one.
    if (out.write(code + '\n') != code.size() + 1 || !out.flush()) {
        const QString error = out.errorString();
        out.close();
        out.remove();
        return {{}, QStringLiteral("Cannot write ") + path + ": " + error};
    }
    return {code, {}};
}

bool SameCode(const QByteArray& given, const QByteArray& code)
{
    // Every byte of the longer one is looked at, whatever differs first.
    const qsizetype n = std::max(given.size(), code.size());
    // Different lengths already count as a mismatch. The shorter side is padded with zero bytes so
    // the loop still reads every byte of the longer one.
    unsigned differ = given.size() == code.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i)
        differ |= unsigned(i < given.size() ? uchar(given[i]) : 0) ^
                  unsigned(i < code.size() ? uchar(code[i]) : 0);
    // An empty stored code never matches, not even an empty given code, so a failed load cannot
    // open the service.
    return differ == 0 && !code.isEmpty();
}

} // namespace veltra::service
