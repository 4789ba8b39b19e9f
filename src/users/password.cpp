/*
 * Turns a user ID and password into one normalised text, hashes it with libsodium and checks later
 * entries against the stored string. Hashing and verifying both go through PasswordText, so a
 * change to its rules would stop existing hashes from matching.
 */
#include "users/password.h"

#include "platform/error.h"

#include <sodium.h>

namespace strovel {

namespace {

// Moderate cost: a login or a save stays well under a second, as interactive use needs.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void EnsureSodium() {
    // sodium_init returns 1 when the library is already initialised, so calling this before each
    // operation is fine; only a negative result is a failure.
    if (sodium_init() < 0) throw StrovelError(7, "The password library could not be initialised.", "modUsers");
}

} // namespace

QString PasswordText(const QString& userId, const QString& password) {
    // The cut comes before the trim, so leading blanks use up some of the 16 characters. User
    // "ANNA" with " secret " gives "ANNASECRET".
    return userId + password.left(giPASSWORD_MAX_LENGTH).trimmed().toUpper();
}

QString HashPassword(const QString& userId, const QString& password) {
    EnsureSodium();
    const QByteArray text = PasswordText(userId, password).toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, text.constData(), static_cast<unsigned long long>(text.size()), kOpsLimit, kMemLimit) !=
        0)
        throw StrovelError(7, "Out of memory while hashing the password.", "modUsers");
    return QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString& stored) {
    // The size must be below crypto_pwhash_STRBYTES because that constant counts the terminating
    // zero.
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX)) &&
           stored.size() < static_cast<qsizetype>(crypto_pwhash_STRBYTES);
}

bool VerifyPassword(const QString& storedHash, const QString& userId, const QString& password) {
    EnsureSodium();
    const QByteArray stored = storedHash.toLatin1();
    if (stored.isEmpty() || stored.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES)) return false;
    const QByteArray text = PasswordText(userId, password).toUtf8();
    // The salt and cost limits are read from the stored string, so hashes made under other limits
    // still verify.
    return crypto_pwhash_str_verify(stored.constData(), text.constData(),
                                    static_cast<unsigned long long>(text.size())) == 0;
}

} // namespace strovel
